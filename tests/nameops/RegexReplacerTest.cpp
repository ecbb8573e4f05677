#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Columns.h"
#include "LoneSurrogates.h"
#include "NativePath.h"
#include "QtPrinters.h"
#include "RegexPass.h"
#include "RegexReplacer.h"
#include "TestWorkspace.h"
#include "ToolCommands.h"
#include "ToolOps.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
QString Raw(const char16_t* s) {
    return QString::fromUtf16(s);
}

struct ReplaceCase {
    QString name;
    const char* pattern;
    QString replacement;
    QString expected;
};

TEST(RegexReplacer, ReplacesAsQtDoes) {
    const ReplaceCase cases[] = {
        {"IMG_0001 img_2", "(?i)img_(\\d+)", "p\\1", "p0001 p2"},
        {"abc", "x*", "-", "-a-b-c-"},       // an empty match between every two characters
        {"xax", "x*", "-", "--a--"},         // and right after each non-empty one
        {U("😀x😀"), "x*", "-", U("-😀--😀-")},  // a surrogate pair is one character
        {"aaa", "^", "_", "_aaa"},
        {"aaa", "$", "_", "aaa_"},
        {"ab", "\\b", "|", "|ab|"},
        {"ab", "(a)", "\\0x", "\\0xb"},       // \0 is no group: literal text
        {"ab", "(a)", "\\10", "a0b"},         // one group: \1 then a literal 0
        {"ab", "(a)", "\\\\1", "\\ab"},       // the first backslash stays, the second is \1
        {"ab", "(a)", "\\", "\\b"},           // a backslash at the end stays
        {"ab", "(a)", "\\2", "\\2b"},         // more than there are groups: literal
        {"ab", "(a)|(b)", "[\\2]", "[][b]"},  // a group that took no part is empty
        {"ab", "(a)", U("\\١"), "ab"},        // a digit of another script counts, as in Qt
        {"abcdefghijk", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "\\10\\1", "jak"},  // ten groups: \10
        {U("사진 001"), "사진", U("그림"), U("그림 001")},
        {U("2008-07-14 여행"), "(\\d{4})-(\\d\\d)-(\\d\\d)", "\\3.\\2.\\1", U("14.07.2008 여행")},
        // Decomposed Hangul: the composed syllable is not in it, its jamo are.
        {Raw(u"\u1112\u1161\u11AB"), "한", "X", Raw(u"\u1112\u1161\u11AB")},
        {Raw(u"\u1112\u1161\u11AB"), "\\x{1112}\\x{1161}", "X", Raw(u"X\u11AB")},
        {"a1b2", "(?<=a)\\d", "#", "a#b2"},
        {"a\r\nb", "(*CRLF)x*", "-", "-a-\r\n-b-"},  // CR LF is one place to stop
        {"a\r\nb", "x*", "-", "-a-\r-\n-b-"},
        // Raw bytes of a name match as characters and come back as they were.
        {Raw(u"caf\xDCE9"), "(.)", "[\\1]", Raw(u"[c][a][f][\xDCE9]")},
        {Raw(u"caf\xDCE9 2020"), "[^a-z]", "_", "caf______"},
        {Raw(u"\xDCE9\U0001F600x"), "x", "y", Raw(u"\xDCE9\U0001F600y")},
        {Raw(u"a\xDCFF-b"), "(.)(.)-(.)", "\\3\\2\\1",
         Raw(u"b\xDCFF"
             u"a")},
    };
    for (const ReplaceCase& c : cases) {
        RegexReplacer replacer(QRegularExpression(U(c.pattern)), c.replacement);
        EXPECT_EQ(replacer.Replace(c.name), c.expected)
            << c.pattern << " on " << c.name.toStdString();
    }
}

// Where Qt can run a pattern itself (no raw bytes), every result must be its result.
TEST(RegexReplacer, AgreesWithQRegularExpressionOnEveryPair) {
    const char* patterns[] = {
        "\\d+",
        "x*",
        "^",
        "$",
        "\\b",
        "(?i)IMG",
        "(a)|(b)",
        "(?<=a)b",
        "a(?=b)",
        "(\\w)(\\w)?",
        "\\X",
        ".",
        "(?m)^",
        "(*CRLF)x*",
        "(*ANY)$",
        "a|",
        "(?:)",
        "[가-힣]+",
        "\\s",
        "(.)\\1",
        "(?<y>\\d)",
        "\\p{L}",
        "[^\\x00-\\x7F]",
    };
    const char* replacements[] = {"#", "\\1", "\\2\\1", "\\0", "\\10", "\\\\1", "\\", "", "<\\1>"};
    const QString names[] = {
        "",
        "abc",
        "IMG_0001 img",
        "a\r\nb\n",
        U("😀x😀"),
        U("한글 사진 01"),
        "aabbcc",
        "ab ab",
        "  ",
        Raw(u"\u1112\u1161\u11AB"),
        "x",
    };
    for (const char* p : patterns) {
        const QRegularExpression pattern(U(p));
        ASSERT_TRUE(pattern.isValid()) << p;
        for (const char* r : replacements) {
            RegexReplacer replacer(pattern, U(r));
            for (const QString& name : names)
                EXPECT_EQ(replacer.Replace(name), QString(name).replace(pattern, U(r)))
                    << p << " -> " << r << " on " << name.toStdString();
        }
    }
}

TEST(RegexReplacer, OnlyTheGivenStartIsSearched) {
    RegexReplacer replacer(QRegularExpression("\\d$"), "#");
    QString out = "untouched";
    // The pattern sees "a1" alone: its end is the end of the stem.
    EXPECT_EQ(replacer.Replace("a1.b2", 2, out), RegexOutcome::Changed);
    EXPECT_EQ(out, "a#.b2");
    out = "untouched";
    EXPECT_EQ(replacer.Replace("a1.b2", 0, out), RegexOutcome::Unchanged);
    EXPECT_EQ(replacer.Replace("abc", 3, out), RegexOutcome::Unchanged);
    EXPECT_EQ(out, "untouched");
    RegexReplacer lookahead(QRegularExpression("a(?=\\.)"), "#");
    EXPECT_EQ(lookahead.Replace("a.b"), "#.b");
    // Nothing beyond the stem to look at.
    EXPECT_EQ(lookahead.Replace("a.b", 1, out), RegexOutcome::Unchanged);
    // A match replaced by the same text leaves the name as it was.
    EXPECT_EQ(RegexReplacer(QRegularExpression("b"), "b").Replace("abc", 3, out),
              RegexOutcome::Unchanged);
}

TEST(RegexReplacer, BadOrEmptyPatternReplacesNothing) {
    for (const char* p : {"(b", "*x", "a{2,1}", "[z-a]", ""}) {
        RegexReplacer replacer(QRegularExpression(U(p)), "x");
        EXPECT_EQ(replacer.Replace("abc"), "abc") << p;
        QString out;
        EXPECT_EQ(replacer.Replace("abc", 3, out), RegexOutcome::Unchanged) << p;
    }
}

// Names as the system hands them over, bytes that are not all UTF-8. The
// first two hold characters of the last private-use plane next to raw bytes:
// U+10FFFD then a raw 0xFF, and U+10F800 then a raw 0x80.
struct BytesCase {
    QByteArray name;
    const char* pattern;
    const char* replacement;
    QByteArray expected;  // the name's own bytes: nothing may change
};

#ifndef _WIN32  // names of any bytes exist on Linux only
TEST(RegexReplacer, NamesKeepEveryByte) {
    const QByteArray privateThenFF("\xF4\x8F\xBF\xBD\xFF .txt");
    const QByteArray privateThen80("\xF4\x8F\xA0\x80\x80 .txt");
    const BytesCase cases[] = {
        {privateThenFF, "zzz", "x", privateThenFF},
        {privateThen80, "zzz", "x", privateThen80},
        {privateThenFF, "txt$", "md", QByteArray("\xF4\x8F\xBF\xBD\xFF .md")},
        {privateThen80, "^", "_", QByteArray("_\xF4\x8F\xA0\x80\x80 .txt")},
        // Each character alone: the private-use one, the raw byte, the rest.
        {privateThen80, "(.)", "[\\1]", QByteArray("[\xF4\x8F\xA0\x80][\x80][ ][.][t][x][t]")},
        {privateThenFF, "\\xFF", "y", privateThenFF},  // a raw byte is not U+00FF
        {QByteArray("caf\xE9 \xF3\xBF\xBF\xBD"), "caf", "Caf",
         QByteArray("Caf\xE9 \xF3\xBF\xBF\xBD")},
    };
    for (const BytesCase& c : cases) {
        const QString name = DecodeNativePath(c.name);
        RegexReplacer replacer(QRegularExpression(U(c.pattern)), U(c.replacement));
        QString out;
        const RegexOutcome outcome = replacer.Replace(name, name.size(), out);
        const bool same = c.expected == c.name;
        EXPECT_EQ(outcome, same ? RegexOutcome::Unchanged : RegexOutcome::Changed)
            << c.pattern << " on " << c.name.toHex(' ').toStdString();
        EXPECT_EQ(EncodeNativePath(same ? name : out).toHex(' ').toStdString(),
                  c.expected.toHex(' ').toStdString())
            << c.pattern << " on " << c.name.toHex(' ').toStdString();
    }
}
#endif

TEST(RegexReplacer, ReplacementGoesInAsItsOwnCharacters) {
    // Characters of the last private-use plane in the replacement stay
    // themselves beside the name's raw bytes.
    const QString replacement = Raw(u"\U0010F8E9\U0010FFFD");
    RegexReplacer replacer(QRegularExpression("caf"), replacement);
    EXPECT_EQ(replacer.Replace(Raw(u"caf\xDCE9")), replacement + Raw(u"\xDCE9"));
    EXPECT_EQ(replacer.Replace("cafe"), replacement + "e");
}

struct StemCase {
    const char* name;
    bool isFolder;
    qsizetype stem;
};

TEST(RegexReplacer, StemLengthIsWhereTheExtensionBegins) {
    const StemCase cases[] = {
        {"photo.jpg", false, 5}, {"archive.tar.gz", false, 11}, {".profile", false, 0},
        {"noext", false, 5},     {"My.Docs", true, 7},          {"a.b/c", false, 5},
        {"", false, 0},          {"trailing.", false, 8},
    };
    for (const StemCase& c : cases)
        EXPECT_EQ(StemLength(c.name, c.isFolder), c.stem) << c.name;
}

// A long list comes out exactly as one replace per row, each row with its
// own name and kind, reporting as it goes and offering to stop.
TEST(RegexPass, LongListMatchesRowByRowReplace) {
    TestWorkspace t;
    StoppingProgress progress(1000000);
    t.ws.progress = &progress;
    const int rows = 5000;
    t.list.SetRedraw(false);
    for (int i = 0; i < rows; ++i) {
        const bool folder = i % 7 == 0;
        QString name = QStringLiteral("사진_%1_v%2.jpg").arg(i).arg(i % 3);
        if (i % 11 == 0)
            name = Raw(u"caf\xDCE9_") + QString::number(i) + ".txt";
        if (i % 13 == 0)
            name = QStringLiteral("plain");
        t.AddEntry("/p/" + name, folder);
    }
    t.list.SetRedraw(true);
    const QRegularExpression pattern("(\\d+)");
    const QStringList before = t.Column(ColNewName);
    RegexReplacer oracle(pattern, "n\\1");

    for (bool wholeName : {false, true}) {
        t.SetNames(before);
        const RegexPassResult result = RegexPass(t.ws, pattern, "n\\1", wholeName);
        EXPECT_FALSE(result.stopped);
        EXPECT_TRUE(result.gaveUp.empty());
        const QStringList after = t.Column(ColNewName);
        ASSERT_EQ(after.size(), rows);
        for (int i = 0; i < rows; ++i) {
            const QString& name = before[i];
            const bool folder = t.list.GetItemData(i)->isFolder;
            const qsizetype stem = wholeName ? name.size() : StemLength(name, folder);
            // Qt itself where it can; a name with raw bytes through one replacer.
            const QString expected =
                (HasLoneSurrogate(name) ? oracle.Replace(name.left(stem))
                                        : name.left(stem).replace(pattern, "n\\1")) +
                name.mid(stem);
            ASSERT_EQ(after[i], expected) << "row " << i << (wholeName ? " whole" : " stem");
        }
    }
    ASSERT_FALSE(progress.dones.empty());
    for (std::int64_t done : progress.dones)
        EXPECT_LE(done, rows);
    // The search can be stopped; writing the names back cannot.
    EXPECT_TRUE(progress.stoppable.front());
    EXPECT_FALSE(progress.stoppable.back());
    EXPECT_EQ(progress.finished, 2);
}

}  // namespace
