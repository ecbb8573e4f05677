#pragma once

// Text to and from a code page through ICU, the way a Korean Windows (or an
// unpacker reading its names) wrote and read it: for making broken names.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <QByteArray>
#include <QString>

inline QByteArray Encode(const char* codePage, const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    QByteArray bytes(text.size() * 4, '\0');
    const int32_t n = ucnv_convert(codePage, "UTF-16LE", bytes.data(), int32_t(bytes.size()),
                                   reinterpret_cast<const char*>(text.utf16()),
                                   int32_t(text.size() * 2), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << codePage;
    bytes.truncate(n);
    return bytes;
}

inline QString Decode(const char* codePage, const QByteArray& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    QByteArray utf16(bytes.size() * 4 + 2, '\0');
    const int32_t n = ucnv_convert("UTF-16LE", codePage, utf16.data(), int32_t(utf16.size()),
                                   bytes.constData(), int32_t(bytes.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << codePage;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), n / 2);
}
