/*
 * Checks the text-file layer: writing text as a UTF-16 little-endian stream led by its byte-order
 * mark, reading it back while guessing UTF-8, CP949 or single-byte text, walking tokens, and
 * splitting text into trimmed non-blank lines.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TextFormat.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

TEST(EncodeTextFile, ByteOrderMarkThenUtf16LittleEndian) {
    const QByteArray bytes = EncodeTextFile("a.txt\r\nb.txt\r\nc.txt\r\n");
    // 21 characters at two bytes each, plus the two-byte mark, give 44 bytes.
    EXPECT_EQ(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), QByteArray("\xff\xfe"
                                        "a\0",
                                        4));
    // Even empty text gets the mark, so the output is never empty.
    EXPECT_EQ(EncodeTextFile(""), QByteArray("\xff\xfe", 2));
    EXPECT_EQ(EncodeTextFile(U("가")), QByteArray("\xff\xfe\x00\xac", 4));
}

TEST(DecodeTextFile, RoundTripsUtf16) {
    const QString text = U("사진 01.jpg\r\nphoto.png\r\n");
    EXPECT_EQ(DecodeTextFile(EncodeTextFile(text)), text);
}

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    const char* text;
};

// Fewer than three bytes decode to nothing; UTF-16 ends at the first zero character and drops an
// odd trailing byte; unmarked bytes holding zeros are read as single-byte text cut at the first
// zero.
TEST(DecodeTextFile, Table) {
    const DecodeCase cases[] = {
        {"Empty", QByteArray(), ""},
        {"OneByte", QByteArray("a"), ""},
        {"TwoBytes", QByteArray("ab"), ""},
        {"Utf16StopsAtZero",
         QByteArray("\xff\xfe"
                    "a\0\0\0b\0",
                    8),
         "a"},
        {"Utf16OddLength",
         QByteArray("\xff\xfe"
                    "a\0b",
                    5),
         "a"},
        {"Utf8", QByteArray("\xea\xb0\x80.txt"), "가.txt"},
        {"Utf8WithMark",
         QByteArray("\xef\xbb\xbf"
                    "abc"),
         "abc"},
        {"Cp949", QByteArray("\xb0\xa1\xb3\xaa.txt"), "가나.txt"},
        {"AnsiStopsAtZero", QByteArray("a\0b\0c\0", 6), "a"},  // UTF-16 without its mark
        {"Latin", QByteArray("plain"), "plain"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeTextFile(c.bytes), U(c.text)) << c.name;
}

TEST(NextToken, CutsAtTheSeparator) {
    QString token;
    // The returned index lies just past the separator, where the next call starts; -1 means the
    // token took the rest.
    EXPECT_EQ(NextToken("ab\ncd", 0, &token, "\n"), 3);
    EXPECT_EQ(token, "ab");
    EXPECT_EQ(NextToken("ab\ncd", 3, &token, "\n"), -1);
    EXPECT_EQ(token, "cd");
    EXPECT_EQ(NextToken("", 0, &token, "\n"), -1);
    EXPECT_EQ(token, "");
}

TEST(NonEmptyLines, TrimsAndSkipsBlankLines) {
    EXPECT_EQ(NonEmptyLines("a\r\n\r\n  b  \n\t\nc"), QStringList({"a", "b", "c"}));
    // Only the line feed splits; the trailing CR is trimmed as whitespace.
    EXPECT_EQ(NonEmptyLines("x\ry\r"), QStringList({"x\ry"}));  // CR alone is no line end
    EXPECT_EQ(NonEmptyLines(QString(QChar(0xfeff)) + "a"), QStringList({"a"}));
    EXPECT_TRUE(NonEmptyLines("").isEmpty());
}
}  // namespace

namespace {
TEST(NonEmptyLines, TenMillionBlankLinesGiveNoLine) {
    // Ten million line feeds still give no line, and a text line after them is found.
    const QString blank(10'000'000, u'\n');
    EXPECT_TRUE(NonEmptyLines(blank).isEmpty());
    EXPECT_EQ(NonEmptyLines(blank + "last"), QStringList({"last"}));
}
}  // namespace
