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
// "ibm-437" is the DOS code page archive tools fall back to.
struct Converters {
    StrictConverter cp949{"windows-949"};
    StrictConverter cp437{"ibm-437"};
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
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

}  // namespace

std::optional<QString> MendBrokenHangul(const QString& name) {
    if (!HasNonAscii(name))
        return std::nullopt;  // most names: nothing to mend
    if (HasRawBytes(name))
        return CleanCp949(EncodeNativePath(name));  // the exact bytes the system holds
    // Byte E6 of CP437 is read as MICRO SIGN by most unpackers (and by Unicode's
    // own table), as GREEK SMALL LETTER MU by ICU's converter: take either.
    QString asIcuReads = name;
    asIcuReads.replace(QChar(0x00B5), QChar(0x03BC));
    if (auto text = CleanCp949(ThreadConverters().cp437.Encode(asIcuReads)))
        return text;
    return CleanCp949(EncodeLatin1(name));
}

bool HangulGluedBetweenLatin(const QString& text) {
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!IsHangulSyllable(text[i].unicode()) || !IsLatinLetter(text[i - 1]))
            continue;
        qsizetype end = i;
        while (end < text.size() && IsHangulSyllable(text[end].unicode()))
            ++end;
        if (end < text.size() && IsLatinLetter(text[end]))
            return true;
        i = end;
    }
    return false;
}
