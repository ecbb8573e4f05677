#include "ReadingCosts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "Jamo.h"
#include "LentObjects.h"
#include "StrictConverter.h"
#include "SyllableModel.h"

namespace {

constexpr double kImpossible = std::numeric_limits<double>::infinity();

QChar At(const QString& text, qsizetype i) {
    return i >= 0 && i < text.size() ? text[i] : QChar();
}

bool IsLatinLetter(QChar c) {
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

bool IsPrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

// Korean: a symbol of KS X 1001 (·, 「, ※) in a name, and Hangul glued to a
// Latin letter, on each side where it is.
constexpr double kKoreanSymbol = 2;
constexpr double kHangulGluedToLatin = 2;

// Alphabets, for each character outside ASCII: a letter; one straight after
// another such character; a capital straight after a small letter; a letter
// beside a letter of another script; a symbol (¸ · ± ¼ ²), more inside a
// word; a control or format character, never typed in a name.
constexpr double kLetter = 4;
constexpr double kAfterNonAscii = 2;
constexpr double kCapitalAfterSmall = 3;
constexpr double kBesideOtherScript = 6;
constexpr double kSymbol = 8;
constexpr double kSymbolInsideWord = 3;
constexpr double kControl = 12;

// Japanese: the least a byte of Shift-JIS costs (a kana of two bytes; a
// half-width katakana is one byte at 4.5 or more).
constexpr double kKanaPerByte = 2.8;

// Half-width katakana, as old Japanese systems wrote names: each kana, once
// more for each run of them (a name is seldom written so), its punctuation
// (｡｢｣､･), and a kana in a place Japanese never puts it.
constexpr double kHalfWidthKana = 4.5;
constexpr double kHalfWidthRun = 3;
constexpr double kHalfWidthPunctuation = 8;
constexpr double kMisplacedKana = 6;

// Chinese: a character outside the ideographs (full-width punctuation).
constexpr double kChineseSymbol = 9;

bool IsAlphabetLetter(QChar c) {
    if (!c.isLetter())
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Latin || script == QChar::Script_Cyrillic ||
           script == QChar::Script_Greek;
}

bool IsHanzi(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

bool IsHalfWidthKana(char32_t c) {
    return c >= 0xFF66 && c <= 0xFF9F;
}
bool IsAnyOf(char32_t c, std::u16string_view set) {
    return set.find(char16_t(c)) != std::u16string_view::npos;
}

// A half-width katakana after `before`. CP949's Hangul read as Shift-JIS
// gives runs of them at random: ｰ｡ｴｲ for 가눠, ｽﾟｱﾟ for 쌩긋. Japanese opens
// no word with a small kana, ｰ, ﾝ or a sound mark, puts ﾞ and ﾟ only on the
// kana that take them, and ｬｭｮ only after an i-sound (or ﾃ, ﾌ in loanwords).
double HalfWidthKanaCost(char32_t c, char32_t before) {
    if (!IsHalfWidthKana(c))
        return kHalfWidthPunctuation;  // ｡｢｣､･
    if (!IsHalfWidthKana(before))
        return kHalfWidthKana + kHalfWidthRun + (IsAnyOf(c, u"ｧｨｩｪｫｬｭｮｯｰﾝﾞﾟ") ? kMisplacedKana : 0);
    const bool placed = c == u'ﾞ' ? IsAnyOf(before, u"ｳｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ")
                        : c == u'ﾟ'          ? IsAnyOf(before, u"ﾊﾋﾌﾍﾎ")
                        : IsAnyOf(c, u"ｬｭｮ") ? IsAnyOf(before, u"ｷｼﾁﾆﾋﾐﾘﾃﾌﾞﾟ")
                                             : true;
    return kHalfWidthKana + (placed ? 0 : kMisplacedKana);
}

// Shift-JIS by its rows: kana are the likeliest, then the first level of
// kanji (2,965 in common use), the second level, the symbols of row 1 to 8,
// and last the vendors' additions.
double JapaneseCharacterCost(char32_t c, int byteCount, unsigned value, char32_t before) {
    if (c < 0x80)
        return 0;
    if (IsPrivateUse(c))
        return kImpossible;
    if (byteCount == 1)
        return c >= 0xFF61 && c <= 0xFF9F ? HalfWidthKanaCost(c, before) : kImpossible;
    if ((value >= 0x829F && value <= 0x82F1) || (value >= 0x8340 && value <= 0x8396))
        return 5.6;
    if (value >= 0x889F && value <= 0x9872)
        return 9.0;
    if (value >= 0x989F && value <= 0xEAA4)
        return 11.3;
    if (value >= 0x8140 && value <= 0x84BE)
        return 8;
    return 14;
}

double ChineseCost(const StrictConverter& converter, const QByteArray& bytes) {
    // One decoding of the whole name: far quicker than a character at a time.
    const std::optional<QString> text = converter.Decode(bytes);
    if (!text)
        return kImpossible;
    double cost = 0;
    const char16_t* const units = reinterpret_cast<const char16_t*>(text->constData());
    for (qsizetype i = 0; i < text->size(); ++i) {
        const char16_t c = units[i];
        if (IsHanzi(c)) {
            qsizetype end = i + 1;
            while (end < text->size() && IsHanzi(units[end]))
                ++end;
            cost += ChineseWords().WordCost(std::u16string_view(units + i, end - i));
            i = end - 1;
        } else if (IsPrivateUse(c) || QChar::isSurrogate(c)) {
            return kImpossible;
        } else if (c >= 0x80) {
            cost += kChineseSymbol;
        }
    }
    return cost;
}

double JapaneseCost(const StrictConverter& converter, const QByteArray& bytes) {
    double cost = 0;
    qsizetype at = 0;
    char32_t before = 0;
    const bool read = converter.ForEachCharacter(bytes, [&](char32_t c, int byteCount) {
        const unsigned value =
            byteCount == 2 ? unsigned(uchar(bytes[at])) << 8 | uchar(bytes[at + 1]) : 0;
        cost += JapaneseCharacterCost(c, byteCount, value, before);
        at += byteCount;
        before = c;
    });
    return read ? cost : kImpossible;
}

// The code pages a name's bytes may come from, with ICU's names: Windows'
// own tables for GBK, Big5 and Shift-JIS, and the DOS and Windows pages of
// Western and Central Europe and of Cyrillic.
struct OtherPages {
    StrictConverter gbk{"windows-936-2000"};
    StrictConverter big5{"windows-950-2000"};
    StrictConverter shiftJis{"ibm-943_P15A-2003"};
    StrictConverter alphabets[7] = {
        StrictConverter{"ibm-437"},      StrictConverter{"ibm-850"},
        StrictConverter{"ibm-852"},      StrictConverter{"ibm-866"},
        StrictConverter{"windows-1250"}, StrictConverter{"windows-1251"},
        StrictConverter{"windows-1252"}};
};

}  // namespace

double KoreanTextCost(const QString& text) {
    double cost = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsHangulSyllable(text[i].unicode())) {
            if (text[i].unicode() >= 0x80)
                cost += kKoreanSymbol;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsHangulSyllable(text[end].unicode()))
            ++end;
        if (IsLatinLetter(At(text, i - 1)))
            cost += kHangulGluedToLatin;
        if (IsLatinLetter(At(text, end)))
            cost += kHangulGluedToLatin;
        cost += KoreanWords().WordCost(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()) + i, end - i));
        i = end - 1;
    }
    return cost;
}

double AlphabetTextCost(const QString& text) {
    double cost = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            continue;
        const QChar before = At(text, i - 1), after = At(text, i + 1);
        if (before.unicode() >= 0x80)
            cost += kAfterNonAscii;
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format) {
            cost += kControl;
        } else if (IsAlphabetLetter(c)) {
            cost += kLetter;
            if (c.isUpper() && before.isLower())
                cost += kCapitalAfterSmall;
            for (QChar beside : {before, after})
                if (beside.isLetter() && beside.script() != c.script())
                    cost += kBesideOtherScript;
        } else {
            cost += kSymbol;
            if (before.isLetter() && after.isLetter())
                cost += kSymbolInsideWord;
        }
    }
    return cost;
}

bool OtherCodePageAsLikely(const QByteArray& bytes, double cost) {
    const Lent<OtherPages> lent;
    const OtherPages& pages = *lent;
    if (ChineseCost(pages.gbk, bytes) <= cost || ChineseCost(pages.big5, bytes) <= cost)
        return true;
    // The least any reading of the bytes outside ASCII costs: kana of two bytes
    // in Shift-JIS; in a single-byte page a letter each, and one after another.
    qsizetype nonAscii = 0, nonAsciiPairs = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (uchar(bytes[i]) >= 0x80) {
            ++nonAscii;
            if (i > 0 && uchar(bytes[i - 1]) >= 0x80)
                ++nonAsciiPairs;
        }
    if (nonAscii * kKanaPerByte <= cost && JapaneseCost(pages.shiftJis, bytes) <= cost)
        return true;
    if (nonAscii * kLetter + nonAsciiPairs * kAfterNonAscii > cost)
        return false;  // most real Korean names end here, with no decoding
    for (const StrictConverter& page : pages.alphabets)
        if (std::optional<QString> text = page.Decode(bytes);
            text && AlphabetTextCost(*text) <= cost)
            return true;
    return false;
}
