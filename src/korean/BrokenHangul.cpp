#include "BrokenHangul.h"

#include <QByteArray>

#include "Jamo.h"
#include "LentObjects.h"
#include "NativePath.h"
#include "ReadingCosts.h"
#include "StrictConverter.h"

namespace {

// ICU's "windows-949" is the Windows table with the Unified Hangul Code;
// "ibm-437" is the DOS code page archive tools fall back to; "windows-1252"
// is how raw bytes from a Western Windows read.
struct Converters {
    StrictConverter cp949{"windows-949"};
    StrictConverter cp437{"ibm-437"};
    StrictConverter cp1252{"windows-1252"};
};

// The Korean reading must be this much likelier (in nats) than the name as it
// stands, and likelier than the bytes read in any other code page: where
// another reading is as likely, the name is left alone. Over other pages,
// each nat more halves the Chinese names mended by mistake and costs about
// one Korean name in a hundred; 2.5, chosen on the tuning half, mends more
// Korean names than 2 did before half-width katakana was weighed as Japanese,
// for no more Chinese names.
constexpr double kMarginOverName = 3;
constexpr double kMarginOverOtherPages = 2.5;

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

bool HasNonAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

// Raw bytes as a Western Windows would show them, for weighing only.
QString WesternReading(const QByteArray& bytes) {
    if (std::optional<QString> text = Lent<Converters>()->cp1252.Decode(bytes))
        return *text;
    return QString::fromLatin1(bytes);
}

}  // namespace

std::optional<QString> MendBrokenHangul(const QString& name) {
    if (!HasNonAscii(name))
        return std::nullopt;  // most names: nothing to mend
    std::optional<QString> best;
    double bestCost = 0;
    double asItStandsCost = 0;
    auto weigh = [&](const std::optional<QByteArray>& bytes) {
        if (!bytes)
            return;
        std::optional<QString> reading = Lent<Converters>()->cp949.Decode(*bytes);
        if (!reading || !IsCleanHangulName(*reading))
            return;
        const double cost = KoreanTextCost(*reading);
        if (asItStandsCost - cost < kMarginOverName || (best && cost >= bestCost))
            return;
        // Only a reading that could win pays for the other code pages.
        if (OtherCodePageAsLikely(*bytes, cost + kMarginOverOtherPages))
            return;
        best = std::move(reading);
        bestCost = cost;
    };
    if (HasRawBytes(name)) {
        const QByteArray bytes = EncodeNativePath(name);  // the exact bytes the system holds
        asItStandsCost = AlphabetTextCost(WesternReading(bytes));
        weigh(bytes);
    } else {
        asItStandsCost = AlphabetTextCost(name);
        // Byte E6 of CP437 is read as MICRO SIGN by most unpackers (and by Unicode's
        // own table), as GREEK SMALL LETTER MU by ICU's converter: take either.
        QString asIcuReads = name;
        asIcuReads.replace(QChar(0x00B5), QChar(0x03BC));
        weigh(Lent<Converters>()->cp437.Encode(asIcuReads));
        weigh(EncodeLatin1(name));
    }
    return best;
}
