#include "StrictConverter.h"

StrictConverter::StrictConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    m_converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
        m_converter = nullptr;
        return;
    }
    ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
}

StrictConverter::~StrictConverter() {
    if (m_converter)
        ucnv_close(m_converter);
}

std::optional<QString> StrictConverter::Decode(const QByteArray& bytes) const {
    if (!m_converter)
        return std::nullopt;
    ucnv_reset(m_converter);
    // These code pages never give more UTF-16 units than bytes; one more for the end.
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

std::optional<QByteArray> StrictConverter::Encode(const QString& text) const {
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

bool StrictConverter::ForEachCharacter(const QByteArray& bytes,
                                       const std::function<void(char32_t, int)>& visit) const {
    if (!m_converter)
        return false;
    ucnv_reset(m_converter);
    const char* source = bytes.constData();
    const char* const end = source + bytes.size();
    while (source < end) {
        const char* const start = source;
        UErrorCode status = U_ZERO_ERROR;
        const UChar32 c = ucnv_getNextUChar(m_converter, &source, end, &status);
        if (U_FAILURE(status))
            return false;
        visit(char32_t(c), int(source - start));
    }
    return true;
}
