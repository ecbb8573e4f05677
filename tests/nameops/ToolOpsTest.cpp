#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "RegexReplacer.h"
#include "ToolOps.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// A name as the system hands over bytes that are not UTF-8: 0xE9 and 0xFF raw.
QString Raw(const char16_t* s) {
    return QString::fromUtf16(s);
}
// "한글" written as a Mac writes it: each syllable as separate jamo.
const QString kHangulNfd = Raw(u"\u1112\u1161\u11AB\u1100\u1173\u11AF");
const QString kHangulNfc = U("한글");

struct RegexCase {
    const char* name;
    const char* pattern;
    const char* replacement;
    const char* expected;
};

TEST(RegexReplace, ReplacesEveryMatchWithGroups) {
    const RegexCase cases[] = {
        {"IMG_0001", "IMG_(\\d+)", "photo-\\1", "photo-0001"},
        {"2008-07-14 trip", "(\\d{4})-(\\d\\d)-(\\d\\d)", "\\3.\\2.\\1", "14.07.2008 trip"},
        {"a1b22c333", "\\d+", "#", "a#b#c#"},
        {"사진 001", "사진", "그림", "그림 001"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},  // an empty pattern changes nothing
        {"aaa", "^", "_", "_aaa"},
        {"Track 7", "(\\w+) (\\d)", "\\2 \\1", "7 Track"},
    };
    for (const RegexCase& c : cases)
        EXPECT_EQ(
            RegexReplacer(QRegularExpression(U(c.pattern)), U(c.replacement)).Replace(U(c.name)),
            U(c.expected))
            << c.name << " / " << c.pattern;
}

TEST(RegexReplace, BadPatternNamesThePosition) {
    EXPECT_FALSE(PatternError(QRegularExpression("a(b)")));
    const std::optional<QString> open = PatternError(QRegularExpression("ab(c"));
    ASSERT_TRUE(open);
    EXPECT_EQ(*open, U("정규식이 올바르지 않습니다. 4번째 글자 부근을 확인해 주세요."));
    const std::optional<QString> star = PatternError(QRegularExpression("*x"));
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->contains(U("1번째"))) << star->toStdString();
    // A bad pattern applied anyway leaves the name alone.
    EXPECT_EQ(RegexReplacer(QRegularExpression("(b"), "x").Replace("abc"), "abc");
}

TEST(RegexReplace, KeepsRawBytesAndStillMatchesAroundThem) {
    const QString name = Raw(u"caf\xDCE9 2020");
    EXPECT_EQ(RegexReplacer(QRegularExpression("\\d+"), "#").Replace(name), Raw(u"caf\xDCE9 #"));
    EXPECT_EQ(RegexReplacer(QRegularExpression("^caf"), "Caf").Replace(name),
              Raw(u"Caf\xDCE9 2020"));
    // A raw byte caught in a group comes back as the same byte.
    EXPECT_EQ(
        RegexReplacer(QRegularExpression("(.)(.)-(.)"), "\\3\\2\\1").Replace(Raw(u"a\xDCFF-b")),
        Raw(u"b\xDCFF"
            u"a"));
    // Real characters beyond the BMP are untouched by the stand-ins.
    EXPECT_EQ(RegexReplacer(QRegularExpression("x"), "y").Replace(Raw(u"\xDCE9\U0001F600x")),
              Raw(u"\xDCE9\U0001F600y"));
}

struct CaseCase {
    const char* in;
    LetterCase letterCase;
    const char* expected;
};

TEST(ChangeCase, EveryScriptWithCase) {
    const CaseCase cases[] = {
        {"Hello World", LetterCase::Upper, "HELLO WORLD"},
        {"Hello World", LetterCase::Lower, "hello world"},
        {"hello wORLD", LetterCase::Title, "Hello World"},
        {"ΑΘΗΝΑ", LetterCase::Lower, "αθηνα"},
        {"москва", LetterCase::Upper, "МОСКВА"},
        {"straße", LetterCase::Upper, "STRASSE"},
        {"éCOLE à paris", LetterCase::Title, "École À Paris"},
        {"한글 name", LetterCase::Upper, "한글 NAME"},
        {"한글abc", LetterCase::Title, "한글abc"},  // no break between Hangul and Latin
        {"don't stop", LetterCase::Title, "Don't Stop"},
        {"2nd_take-one", LetterCase::Title, "2nd_Take-One"},
        {"𐐨𐐩", LetterCase::Upper, "𐐀𐐁"},  // Deseret, beyond the BMP
        {"", LetterCase::Upper, ""},
    };
    for (const CaseCase& c : cases)
        EXPECT_EQ(ChangeCase(U(c.in), c.letterCase), U(c.expected)) << c.in;
}

TEST(ChangeCase, KeepsRawBytes) {
    // Qt's own mapping would turn each raw byte into U+FFFD.
    EXPECT_EQ(ChangeCase(Raw(u"caf\xDCE9 bar"), LetterCase::Upper), Raw(u"CAF\xDCE9 BAR"));
    EXPECT_EQ(ChangeCase(Raw(u"CAF\xDCE9 BAR"), LetterCase::Lower), Raw(u"caf\xDCE9 bar"));
    // A raw byte inside a word is a letter of it, not a word break.
    EXPECT_EQ(ChangeCase(Raw(u"r\xDCE9sum\xDCE9 X"), LetterCase::Title),
              Raw(u"R\xDCE9sum\xDCE9 X"));
    EXPECT_EQ(ChangeCase(Raw(u"\xDCFF"), LetterCase::Title), Raw(u"\xDCFF"));
}

struct NameCaseCase {
    const char* name;
    bool isFolder;
    LetterCase letterCase;
    NamePart part;
    const char* expected;
};

TEST(ChangeNameCase, StemExtensionOrBoth) {
    const NameCaseCase cases[] = {
        {"My Photo.JPG", false, LetterCase::Upper, NamePart::Stem, "MY PHOTO.JPG"},
        {"My Photo.JPG", false, LetterCase::Lower, NamePart::Extension, "My Photo.jpg"},
        {"My Photo.JPG", false, LetterCase::Lower, NamePart::Both, "my photo.jpg"},
        {"my photo.jpg", false, LetterCase::Title, NamePart::Both, "My Photo.Jpg"},
        {"archive.tar.gz", false, LetterCase::Upper, NamePart::Extension, "archive.tar.GZ"},
        {".profile", false, LetterCase::Upper, NamePart::Stem, ".profile"},  // empty stem
        {".profile", false, LetterCase::Upper, NamePart::Extension, ".PROFILE"},
        {"My.Docs", true, LetterCase::Upper, NamePart::Stem, "MY.DOCS"},  // a folder: all stem
        {"My.Docs", true, LetterCase::Upper, NamePart::Extension, "My.Docs"},
        {"README", false, LetterCase::Lower, NamePart::Extension, "README"},
    };
    for (const NameCaseCase& c : cases)
        EXPECT_EQ(ChangeNameCase(U(c.name), c.isFolder, c.letterCase, c.part), U(c.expected))
            << c.name;
}

TEST(ComposeNfc, ComposesMacNamesAndLeavesTheRest) {
    EXPECT_EQ(ComposeNfc(kHangulNfd + ".txt"), kHangulNfc + ".txt");
    EXPECT_EQ(ComposeNfc(Raw(u"Cafe\u0301")), U("Café"));
    for (const char* plain : {"한글.txt", "plain.txt", "", ".profile"})
        EXPECT_EQ(ComposeNfc(U(plain)), U(plain));
    // Raw bytes stay, and the jamo around them still compose.
    EXPECT_EQ(ComposeNfc(Raw(u"\u1112\u1161\xDCE9\u1100\u1173\u11AF")), Raw(u"하\xDCE9글"));
}
}  // namespace
