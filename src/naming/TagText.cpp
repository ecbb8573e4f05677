#include "TagText.h"

namespace {
bool IsBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Code points that are no text: U+FFFD (what a decoder puts for bytes that
// were not text, such as a camera's stray byte after its make) and the
// noncharacters (U+FDD0–U+FDEF, and the last two of every plane).
bool IsNotText(char32_t c) {
    return c == 0xFFFD || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

bool IsLineBreakLike(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}
}  // namespace

QString CleanTagText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            if (!IsNotText(QChar::surrogateToUcs4(c, text[i + 1].unicode()))) {
                clean += text[i];
                clean += text[i + 1];
            }
            ++i;
        } else if (QChar::isSurrogate(c) || IsNotText(c)) {
            continue;  // a raw byte of a name, or no character at all
        } else if (c == 0) {
            clean += QChar(0x2400);  // SYMBOL FOR NULL
        } else if (c == u'/') {
            clean += QChar(0xFF0F);  // FULLWIDTH SOLIDUS
        } else if (IsLineBreakLike(c)) {
            clean += u' ';
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsBidiControl(c)) {
            continue;
        } else {
            clean += QChar(c);
        }
    }
    qsizetype start = 0;
    while (start < clean.size() && (clean[start] == u'.' || clean[start].isSpace()))
        ++start;
    return clean.mid(start).trimmed();
}
