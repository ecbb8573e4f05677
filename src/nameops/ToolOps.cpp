#include "ToolOps.h"

#include "LoneSurrogates.h"
#include "NameOps.h"

namespace {

// Applies `change` to each run between raw bytes and keeps the raw bytes
// where they are: Qt's case mapping would turn them into U+FFFD.
template <typename Change>
QString MapRuns(const QString& text, Change change) {
    if (!HasLoneSurrogate(text))
        return change(text);
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !(text[i].isSurrogate() && IsLoneSurrogate(text, i)))
            continue;
        if (i > start)
            out += change(text.mid(start, i - start));
        if (i < text.size())
            out += text[i];
        start = i + 1;
    }
    return out;
}

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// Upper-cases the first letter of each word of a text already in lower case.
// Words are runs of letters, marks and digits (an apostrophe between letters
// stays inside a word, as in "don't"); raw bytes count as letters of a word,
// since they are mostly letters of a legacy code page.
QString TitleWords(QString text) {
    bool inWord = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {  // most names: no table lookups
            const char16_t a = c.unicode();
            const bool letter = (a >= u'a' && a <= u'z') || (a >= u'A' && a <= u'Z');
            const bool wordChar = letter || (a >= u'0' && a <= u'9');
            if (a == u'\'' && inWord && i + 1 < n && text[i + 1].isLetter())
                continue;
            if (letter && !inWord && a >= u'a')
                text[i] = QChar(char16_t(a - 32));
            inWord = wordChar;
            continue;
        }
        if (c.isSurrogate() && IsLoneSurrogate(text, i)) {
            inWord = true;
            continue;
        }
        if (IsApostrophe(c) && inWord && i + 1 < n && text[i + 1].isLetter())
            continue;
        const bool pair = c.isHighSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        const bool wordChar = QChar::isLetterOrNumber(code) || QChar::isMark(code);
        if (wordChar && !inWord && QChar::isLetter(code)) {
            // Title case keeps a letter in its plane, so it takes the same units.
            const char32_t title = QChar::toTitleCase(code);
            if (title != code && QChar::requiresSurrogates(title) == pair) {
                if (pair) {
                    text[i] = QChar(QChar::highSurrogate(title));
                    text[i + 1] = QChar(QChar::lowSurrogate(title));
                } else {
                    text[i] = QChar(char16_t(title));
                }
            }
        }
        inWord = wordChar;
        if (pair)
            ++i;
    }
    return text;
}

}  // namespace

std::optional<QString> PatternError(const QRegularExpression& pattern) {
    if (pattern.isValid())
        return std::nullopt;
    const qsizetype length = pattern.pattern().size();
    const qsizetype at = std::max<qsizetype>(1, std::min(pattern.patternErrorOffset() + 1, length));
    return QStringLiteral("정규식이 올바르지 않습니다. %1번째 글자 부근을 확인해 주세요.").arg(at);
}

QString ChangeCase(const QString& text, LetterCase letterCase) {
    switch (letterCase) {
        case LetterCase::Upper:
            return MapRuns(text, [](const QString& run) { return run.toUpper(); });
        case LetterCase::Lower:
            return MapRuns(text, [](const QString& run) { return run.toLower(); });
        case LetterCase::Title:
            return TitleWords(MapRuns(text, [](const QString& run) { return run.toLower(); }));
    }
    return text;
}

QString ChangeNameCase(const QString& name, bool isFolder, LetterCase letterCase, NamePart part) {
    // An extension starts with its dot, which ends a word: the whole name at
    // once gives the same as stem and extension apart.
    if (part == NamePart::Both)
        return ChangeCase(name, letterCase);
    const NameParts parts = SplitName(name, isFolder);
    if (part == NamePart::Stem)
        return ChangeCase(parts.stem, letterCase) + parts.extension;
    return parts.stem + ChangeCase(parts.extension, letterCase);
}

QString ComposeNfc(const QString& text) {
    return MapRuns(text,
                   [](const QString& run) { return run.normalized(QString::NormalizationForm_C); });
}
