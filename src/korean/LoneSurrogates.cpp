#include "LoneSurrogates.h"

#include <cstdint>

namespace {
// Planes 15 and 16 are private use: 64 blocks of 2,048 code points.
constexpr char32_t kPrivateFirst = 0xF0000, kBlockSize = 0x800;
constexpr int kBlocks = 64;

// One bit for each private-use block the text has a character in.
std::uint64_t BlocksUsed(QStringView text) {
    std::uint64_t used = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (!text[i].isHighSurrogate() || !text[i + 1].isLowSurrogate())
            continue;
        const char32_t c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if (c >= kPrivateFirst)
            used |= std::uint64_t(1) << ((c - kPrivateFirst) / kBlockSize);
        ++i;
    }
    return used;
}
}  // namespace

bool IsLoneSurrogate(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

bool HasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isSurrogate() && IsLoneSurrogate(text, i))
            return true;
    return false;
}

std::optional<char32_t> FreeStandInBase(QStringView text, QStringView other) {
    const std::uint64_t used = BlocksUsed(text) | BlocksUsed(other);
    // The last block first: the one furthest from any character in use.
    for (int block = kBlocks - 1; block >= 0; --block)
        if (!(used & (std::uint64_t(1) << block)))
            return kPrivateFirst + char32_t(block) * kBlockSize;
    return std::nullopt;
}

QString WithStandIns(QStringView text, char32_t base) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSurrogate() && IsLoneSurrogate(text, i)) {
            const char32_t standIn = base + (text[i].unicode() - 0xD800);
            out += QChar(QChar::highSurrogate(standIn));
            out += QChar(QChar::lowSurrogate(standIn));
        } else {
            out += text[i];
        }
    }
    return out;
}

QString WithoutStandIns(const QString& text, char32_t base) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            if (c >= base && c < base + kBlockSize) {
                out += QChar(char16_t(0xD800 + (c - base)));
            } else {
                out += text[i];
                out += text[i + 1];
            }
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}
