#include <gtest/gtest.h>

#include "NativePath.h"

namespace {

struct BytesCase {
    const char* label;
    QByteArray bytes;
    QString shown;  // what a person sees
};

class NativePathRoundTrip : public testing::TestWithParam<BytesCase> {};

TEST_P(NativePathRoundTrip, BytesComeBackExactlyAndShowWithAStandIn) {
    const BytesCase& c = GetParam();
    const QString text = DecodeNativePath(c.bytes);
    EXPECT_EQ(EncodeNativePath(text), c.bytes);
    EXPECT_EQ(NativeLength(text), c.bytes.size());
    // Into a buffer: the same bytes, and -1 once the zero after them does not fit.
    char buffer[64];
    ASSERT_EQ(EncodeNativeInto(text, buffer, c.bytes.size() + 1), c.bytes.size());
    EXPECT_EQ(QByteArray(buffer, c.bytes.size()), c.bytes);
    EXPECT_EQ(EncodeNativeInto(text, buffer, c.bytes.size()), -1);
    EXPECT_EQ(DisplayPath(text), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NativePathRoundTrip,
    testing::Values(
        BytesCase{"ascii", "plain.txt", "plain.txt"},
        BytesCase{"hangul", "\xed\x95\x9c\xea\xb8\x80.txt", QString::fromUtf8("한글.txt")},
        BytesCase{"astral", "\xf0\x9f\x98\x80", QString::fromUtf8("\xf0\x9f\x98\x80")},
        BytesCase{"lone invalid byte", "x\xff.txt", QString::fromUtf8("x\xef\xbf\xbd.txt")},
        BytesCase{"truncated sequence", "only\xc3\x28.txt",
                  QString::fromUtf8("only\xef\xbf\xbd(.txt")},
        BytesCase{"two bad bytes", "\xfe\xff", QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd")},
        BytesCase{"overlong slash", "a\xc0\xaf", QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd")},
        BytesCase{"encoded surrogate", "\xed\xb2\x80",
                  QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd")},
        BytesCase{"latin-1 name", "caf\xe9", QString::fromUtf8("caf\xef\xbf\xbd")}),
    [](const testing::TestParamInfo<BytesCase>& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(NativePath, ARawByteAndTheReplacementCharacterStayTwoNames) {
    const QString raw = DecodeNativePath("x\xff.txt");
    const QString replacement = DecodeNativePath("x\xef\xbf\xbd.txt");
    EXPECT_NE(raw, replacement);
    EXPECT_EQ(DisplayPath(raw), DisplayPath(replacement));
    EXPECT_TRUE(HasRawBytes(raw));
    EXPECT_FALSE(HasRawBytes(replacement));
}

TEST(NativePath, TextBuiltAroundRawBytesKeepsThem) {
    // Name operations work on the text; the raw byte travels with it.
    const QString name = DecodeNativePath("x\xff.txt");
    EXPECT_EQ(EncodeNativePath(QStringLiteral("new_") + name), QByteArray("new_x\xff.txt"));
    EXPECT_EQ(EncodeNativePath(name.left(2) + QStringLiteral(".md")), QByteArray("x\xff.md"));
}

TEST(NativePath, EncodingIntoABufferStopsWhereTheBytesAndTheirZeroDoNotFit) {
    char buffer[6];
    const QString name = DecodeNativePath("\xed\x95\x9c\xff");  // 3 + 1 bytes
    EXPECT_EQ(EncodeNativeInto(name, buffer, sizeof buffer), 4);
    EXPECT_EQ(QByteArray(buffer), QByteArray("\xed\x95\x9c\xff"));
    EXPECT_EQ(EncodeNativeInto(name + u'a', buffer, 5), -1);
    EXPECT_EQ(EncodeNativeInto(name + u'a', buffer, 6), 5);
}

TEST(NativePath, AStraySurrogateTypedByHandIsWrittenAsTheReplacementCharacter) {
    const QString typed = QString(QChar(0xD800)) + u'a';
    EXPECT_EQ(EncodeNativePath(typed), QByteArray("\xef\xbf\xbd"
                                                  "a"));
    char buffer[8];
    for (const QString& stray : {typed, QString(QChar(0xDBFF)), QString(QChar(0xDC00)) + u'b'}) {
        const QByteArray bytes = EncodeNativePath(stray);
        ASSERT_EQ(EncodeNativeInto(stray, buffer, sizeof buffer), bytes.size());
        EXPECT_EQ(QByteArray(buffer), bytes);
    }
}

}  // namespace
