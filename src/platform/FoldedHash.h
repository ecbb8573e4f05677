#pragma once

#include <QStringView>
#include <cstdint>

// FNV-1a over UTF-16 units with A-Z folded, and the finalizer that spreads
// such a hash over every bit a table's index uses. One unit at a time, so a
// text hashed in pieces hashes as the joined text does.
namespace FoldedHash {

inline constexpr std::uint64_t kStart = 14695981039346656037ULL;
inline constexpr std::uint64_t kPrime = 1099511628211ULL;

inline char16_t FoldUnit(char16_t u) {
    return u >= u'A' && u <= u'Z' ? u + 32 : u;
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
