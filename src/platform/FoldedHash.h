#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "WindowsNames.h"

// FNV-1a over UTF-16 units with letter case folded, and the finalizer that
// spreads such a hash over every bit a table's index uses. One unit at a
// time, so a text hashed in pieces hashes as the joined text does.
namespace FoldedHash {

inline constexpr std::uint64_t kStart = 14695981039346656037ULL;
inline constexpr std::uint64_t kPrime = 1099511628211ULL;

// A-Z folded; under Windows' rules every unit its table upper-cases, the
// way Windows compares names.
inline char16_t FoldUnit(char16_t u) {
    if (u >= 0x80 && WindowsNames::InForce())
        u = WindowsNames::Upcase(u);
    return u >= u'A' && u <= u'Z' ? u + 32 : u;
}

// Whether two texts are one with their units folded.
inline bool SameFolded(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    if (a.data() == b.data())
        return true;  // one shared text
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldUnit(a[i].unicode()) != FoldUnit(b[i].unicode()))
            return false;
    return true;
}

// The text with every unit folded: one key for all the spellings SameFolded joins.
inline QString FoldedText(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[i] = QChar(FoldUnit(text[i].unicode()));
    return folded;
}

inline std::uint64_t AddUnit(std::uint64_t h, char16_t u) {
    return (h ^ FoldUnit(u)) * kPrime;
}

inline std::uint64_t Add(std::uint64_t h, QStringView text) {
    for (const QChar c : text)
        h = AddUnit(h, c.unicode());
    return h;
}

inline std::uint64_t Of(QStringView text) {
    return Add(kStart, text);
}

// The 64-bit finalizer of MurmurHash3.
inline std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

}  // namespace FoldedHash
