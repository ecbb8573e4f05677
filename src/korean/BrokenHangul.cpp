#include "BrokenHangul.h"

#include <unicode/ucnv.h>

#include <QByteArray>

#include "Jamo.h"
#include "NativePath.h"

namespace {

// An ICU converter that stops at the first byte or character it cannot map,
// where the default would put a substitute in and go on.
class StrictConverter {
  public:
    explicit StrictConverter(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(name, &status);
        if (U_FAILURE(status)) {
            m_converter = nullptr;
            return;
        }
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    }
    ~StrictConverter() {
        if (m_converter)
            ucnv_close(m_converter);
    }
    StrictConverter(const StrictConverter&) = delete;
    StrictConverter& operator=(const StrictConverter&) = delete;

    std::optional<QString> Decode(const QByteArray& bytes) const {
        if (!m_converter)
            return std::nullopt;
        ucnv_reset(m_converter);
        // CP949 never gives more UTF-16 units than bytes; one more for the end.
        QString text(bytes.size() + 1, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            ucnv_toUChars(m_converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                          bytes.constData(), int32_t(bytes.size()), &status);
        if (U_FAILURE(status) || length > text.size())
            return std::nullopt;
        text.truncate(length);
        return text;
    }

    std::optional<QByteArray> Encode(const QString& text) const {
        if (!m_converter)
            return std::nullopt;
        ucnv_reset(m_converter);
        // A single-byte code page gives one byte a UTF-16 unit; one more for the end.
        QByteArray bytes(text.size() + 1, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_fromUChars(m_converter, bytes.data(), int32_t(bytes.size()),
                                               reinterpret_cast<const UChar*>(text.constData()),
                                               int32_t(text.size()), &status);
        if (U_FAILURE(status) || length > bytes.size())
            return std::nullopt;
        bytes.truncate(length);
        return bytes;
    }

  private:
    UConverter* m_converter = nullptr;
};

// ICU's "windows-949" is the Windows table with the Unified Hangul Code;
// "ibm-437" is the DOS code page archive tools fall back to; "EUC-KR" holds
// only KS X 1001, whose 2,350 syllables are nearly all of real Korean text;
// "windows-1252" is how raw bytes from a Western Windows read.
struct Converters {
    StrictConverter cp949{"windows-949"};
    StrictConverter cp437{"ibm-437"};
    StrictConverter eucKr{"EUC-KR"};
    StrictConverter cp1252{"windows-1252"};
};

const Converters& ThreadConverters() {
    // A converter keeps state while it works, so each thread has its own.
    thread_local const Converters converters;
    return converters;
}

bool IsOrdinaryPunctuation(char16_t c) {
    switch (QChar::category(c)) {
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
        case QChar::Separator_Space:
            return true;
        default:
            return false;
    }
}

// Hangul syllables, printable ASCII and punctuation, with one syllable at least.
bool IsCleanHangulName(const QString& text) {
    bool hangul = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (IsHangulSyllable(u))
            hangul = true;
        else if (u >= 0x80 ? !IsOrdinaryPunctuation(u) : u < 0x20 || u == 0x7F)
            return false;
    }
    return hangul;
}

std::optional<QByteArray> EncodeLatin1(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u > 0xFF)
            return std::nullopt;
        bytes[i] = char(u);
    }
    return bytes;
}

std::optional<QString> CleanCp949(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return std::nullopt;
    std::optional<QString> text = ThreadConverters().cp949.Decode(*bytes);
    if (!text || !IsCleanHangulName(*text))
        return std::nullopt;
    return text;
}

bool HasNonAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

bool IsLatinLetter(QChar c) {
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

QChar At(const QString& text, qsizetype i) {
    return i >= 0 && i < text.size() ? text[i] : QChar();
}

// How unlikely each reading is, in rough natural-log units (e^3 ≈ 20 to 1).
// Both readings keep the ASCII of the name, so only what differs is weighed.

// A syllable outside KS X 1001: about one in a thousand syllables of real text.
constexpr int kRareSyllable = 7;
// Hangul glued to a Latin letter, on each side where it is.
constexpr int kHangulGluedToLatin = 2;
// A symbol of KS X 1001 (·, 「, ※) in a Korean name.
constexpr int kKoreanSymbol = 2;

// An accented letter in a European word.
constexpr int kAccentedLetter = 1;
// A second non-ASCII character straight after another (ö after Ä, ç before ã).
constexpr int kNonAsciiAfterNonAscii = 2;
// A capital straight after a small letter, inside a word.
constexpr int kCapitalAfterSmall = 3;
// A symbol such as ¸ · ± ¼ ² or a letter of another script among Latin ones.
constexpr int kSymbol = 5;
// A symbol with letters on both sides.
constexpr int kSymbolInsideWord = 3;
// A control or format character (C1 controls, soft hyphen): never typed in a name.
constexpr int kControl = 8;

// The Korean reading must be this much likelier than the name as it stands.
constexpr int kMargin = 3;

bool IsCommonSyllable(char16_t c) {
    return ThreadConverters().eucKr.Encode(QString(QChar(c))).has_value();
}

// How unlikely the text is as a Korean name.
int KoreanCost(const QString& text) {
    int cost = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (!IsHangulSyllable(u)) {
            if (u >= 0x80)
                cost += kKoreanSymbol;
            continue;
        }
        if (IsLatinLetter(At(text, i - 1)))
            cost += kHangulGluedToLatin;
        qsizetype end = i;
        for (; end < text.size() && IsHangulSyllable(text[end].unicode()); ++end)
            if (!IsCommonSyllable(text[end].unicode()))
                cost += kRareSyllable;
        if (IsLatinLetter(At(text, end)))
            cost += kHangulGluedToLatin;
        i = end - 1;
    }
    return cost;
}

// How unlikely the text is as a name in a European language, as it stands.
int AsItStandsCost(const QString& text) {
    int cost = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            continue;
        const QChar before = At(text, i - 1);
        if (before.unicode() >= 0x80)
            cost += kNonAsciiAfterNonAscii;
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format) {
            cost += kControl;
        } else if (IsLatinLetter(c)) {
            cost += kAccentedLetter;
            if (c.isUpper() && before.isLower())
                cost += kCapitalAfterSmall;
        } else {
            cost += kSymbol;
            if (before.isLetter() && At(text, i + 1).isLetter())
                cost += kSymbolInsideWord;
        }
    }
    return cost;
}

// Raw bytes as a Western Windows would show them, for weighing only.
QString WesternReading(const QByteArray& bytes) {
    if (std::optional<QString> text = ThreadConverters().cp1252.Decode(bytes))
        return *text;
    return QString::fromLatin1(bytes);
}

}  // namespace

std::optional<QString> MendBrokenHangul(const QString& name) {
    if (!HasNonAscii(name))
        return std::nullopt;  // most names: nothing to mend
    std::optional<QString> best;
    int bestCost = 0;
    auto weigh = [&](std::optional<QString> reading) {
        if (!reading)
            return;
        const int cost = KoreanCost(*reading);
        if (!best || cost < bestCost) {
            best = std::move(reading);
            bestCost = cost;
        }
    };
    QString asItStands = name;
    if (HasRawBytes(name)) {
        const QByteArray bytes = EncodeNativePath(name);  // the exact bytes the system holds
        weigh(CleanCp949(bytes));
        asItStands = WesternReading(bytes);
    } else {
        // Byte E6 of CP437 is read as MICRO SIGN by most unpackers (and by Unicode's
        // own table), as GREEK SMALL LETTER MU by ICU's converter: take either.
        QString asIcuReads = name;
        asIcuReads.replace(QChar(0x00B5), QChar(0x03BC));
        weigh(CleanCp949(ThreadConverters().cp437.Encode(asIcuReads)));
        weigh(CleanCp949(EncodeLatin1(name)));
    }
    // A clean decode is not enough: propose only what is clearly the likelier.
    if (!best || AsItStandsCost(asItStands) - bestCost < kMargin)
        return std::nullopt;
    return best;
}
