/*
 * Finds unpaired UTF-16 surrogates and maps each to a surrogate pair for a code point from
 * U+10F800, and back, so text holding raw bytes can pass through code that refuses malformed
 * UTF-16.
 */
#include "LoneSurrogates.h"

namespace {
// Lone units D800..DFFF, 2048 values, map onto 10F800..10FFFF, which ends at the last code point.
constexpr char32_t kStandInBase = 0x10F800;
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

QString WithStandIns(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSurrogate() && IsLoneSurrogate(text, i)) {
            // A lone DC80 becomes 0x10F800 + 0x480 = U+10FC80.
            const char32_t standIn = kStandInBase + (text[i].unicode() - 0xD800);
            out += QChar(QChar::highSurrogate(standIn));
            out += QChar(QChar::lowSurrogate(standIn));
        } else {
            out += text[i];
        }
    }
    return out;
}

QString WithoutStandIns(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            // Any pair at or above the base is turned back, whether or not WithStandIns made it.
            if (c >= kStandInBase) {
                out += QChar(char16_t(0xD800 + (c - kStandInBase)));
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
