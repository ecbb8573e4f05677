/*
 * Unit tests for the pure string helpers behind renaming: replacing text, handling extensions,
 * taking a folder's name, deleting a range or an enclosed part, keeping and padding digits,
 * formatting numbers and shortening paths. Table-driven tests stream each case's name so a failure
 * shows which one.
 */
#include <gtest/gtest.h>

#include "NameOps.h"
#include "QtPrinters.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Matching is case-sensitive, and runs left to right without overlap. Inserted text is never
// searched again: "aaa" with "aa" gives "ba", and "a" to "aa" stops at "aa". An empty search
// string leaves the text as it is.
TEST(ReplaceAll, EveryOccurrenceLeftToRightNeverTheReplacement) {
    EXPECT_EQ(ReplaceAll("a.jpg.jpg", "jpg", "png"), "a.png.png");
    EXPECT_EQ(ReplaceAll("A.JPG", "jpg", "png"), "A.JPG");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("a", "a", "aa"), "aa");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("abc", "abc", ""), "");
}

// The extension starts at the last dot, so "archive.tar.gz" gets the suffix before ".gz". A folder
// has no extension, so the suffix goes at the end. ".profile" has an empty stem, so the suffix
// goes first.
TEST(InsertBeforeExtension, GoesBetweenStemAndExtension) {
    EXPECT_EQ(InsertBeforeExtension("photo.jpg", "_1", false), "photo_1.jpg");
    EXPECT_EQ(InsertBeforeExtension("archive.tar.gz", "_1", false), "archive.tar_1.gz");
    EXPECT_EQ(InsertBeforeExtension("README", "_1", false), "README_1");
    EXPECT_EQ(InsertBeforeExtension("My.Docs", "_1", true), "My.Docs_1");
    EXPECT_EQ(InsertBeforeExtension(".profile", "_1", false), "_1.profile");
}

// Empty input gives no extension. Otherwise exactly one leading dot is added if it is missing, and
// nothing is trimmed, so " txt" becomes ". txt".
TEST(ExtensionOps, TypedExtensionGetsOneDot) {
    EXPECT_FALSE(TypedExtension("").has_value());
    EXPECT_EQ(*TypedExtension("txt"), ".txt");
    EXPECT_EQ(*TypedExtension(".txt"), ".txt");
    EXPECT_EQ(*TypedExtension("."), ".");
    EXPECT_EQ(*TypedExtension(" txt"), ". txt");
}

struct ExtCase {
    const char* name;
    bool folder;
    const char* deleted;
    const char* changedToPng;
};
// A folder's dot is never treated as an extension, and a dot-file's whole name counts as its
// extension.
const ExtCase kExtCases[] = {
    {"photo.jpg", false, "photo", "photo.png"},
    {"archive.tar.gz", false, "archive.tar", "archive.tar.png"},
    {"README", false, "README", "README.png"},
    {".profile", false, "", ".png"},
    {"My.Docs", true, "My.Docs", "My.Docs.png"},
    {"Trip", true, "Trip", "Trip.png"},
};

TEST(ExtensionOps, DeleteAndChange) {
    for (const ExtCase& c : kExtCases) {
        EXPECT_EQ(DeleteExtension(c.name, c.folder), U(c.deleted)) << c.name;
        EXPECT_EQ(ChangeExtension(c.name, ".png", c.folder), U(c.changedToPng)) << c.name;
    }
    // Each call strips only the last extension, so stripping twice takes "archive.tar.gz" to
    // "archive".
    EXPECT_EQ(DeleteExtension(DeleteExtension("archive.tar.gz", false), false), "archive");
}

// Takes the parent path and returns its last component with the case kept. An empty parent means
// there is no folder name to use.
TEST(FolderNameOf, LastComponentOrPassOver) {
    EXPECT_EQ(*FolderNameOf("/Music/Live"), "Live");
    EXPECT_EQ(*FolderNameOf("/MUSIC/LIVE"), "LIVE");
    EXPECT_EQ(*FolderNameOf("/Photos"), "Photos");
    EXPECT_FALSE(FolderNameOf("").has_value());  // a file at the root
}

struct RangeCase {
    const char* name;
    int from, upto;
    bool fromEnd;
    const char* stem;
};
// Positions count from one on "abcdef", and 0 for upto means to the end. TwoToThree removes "bc",
// giving "adef". An upto past the end is clamped, and a start past the end (7) removes nothing.
// With fromEnd, upto is a count taken off the end.
const RangeCase kRanges[] = {
    {"TwoToThree", 2, 3, false, "adef"}, {"UpToTwo", 0, 2, false, "cdef"},
    {"FromThree", 3, 0, false, "ab"},    {"BeyondEnd", 4, 99, false, "abc"},
    {"LastOnly", 6, 6, false, "abcde"},  {"FromPastEnd", 7, 0, false, "abcdef"},
    {"FromFive", 5, 0, false, "abcd"},   {"EndTwo", 0, 2, true, "abcd"},
    {"EndAll", 0, 6, true, ""},          {"EndMore", 0, 60, true, ""},
};

TEST(DeleteRange, PositionsFromOne) {
    for (const RangeCase& c : kRanges)
        EXPECT_EQ(DeleteRange("abcdef", c.from, c.upto, c.fromEnd), U(c.stem)) << c.name;
    // Positions count characters, so Hangul syllables count one each.
    EXPECT_EQ(DeleteRange(U("가나다라"), 2, 3, false), U("가라"));
}

// The checks run in order: negative values first, then start after end, then the rule that
// deleting from the end needs only the second value. That is why (1, 2, true) fails only on the
// last check. No value means the range is valid.
TEST(DeleteRange, ChecksInOrder) {
    EXPECT_EQ(*CheckDeleteRange(0, 0, false), "");
    EXPECT_EQ(*CheckDeleteRange(-1, 2, false), U("음수값이나 잘못된 값이 입력되었습니다."));
    EXPECT_EQ(*CheckDeleteRange(1, -2, true), U("음수값이나 잘못된 값이 입력되었습니다."));
    EXPECT_EQ(*CheckDeleteRange(5, 3, false), U("시작점이 끝점보다 뒤에 있습니다."));
    EXPECT_EQ(*CheckDeleteRange(1, 2, true), U("맨 뒤에서부터 삭제할때는 '~까지'만 필요합니다."));
    EXPECT_FALSE(CheckDeleteRange(5, 0, false).has_value());
    EXPECT_FALSE(CheckDeleteRange(0, 2, true).has_value());
}

// Deletes from the first opener to the first closer after it. In "a(b(c)d)e" that removes "(b(c)",
// leaving "ad)e". A closer before the opener, or a missing closer, leaves the text unchanged.
TEST(DeleteEnclosed, FirstPartOnlyNoNesting) {
    EXPECT_EQ(DeleteEnclosed("song (live) (remix)", '(', ')'), "song  (remix)");
    EXPECT_EQ(DeleteEnclosed("a(b(c)d)e", '(', ')'), "ad)e");
    EXPECT_EQ(DeleteEnclosed("a(b", '(', ')'), "a(b");
    EXPECT_EQ(DeleteEnclosed("a)b(c", '(', ')'), "a)b(c");
    EXPECT_EQ(DeleteEnclosed("a_b_c_d", '_', '_'), "ac_d");
    EXPECT_EQ(DeleteEnclosed("Old (2007)", '(', ')'), "Old ");
}

// Only ASCII digits count, so the full-width digit is dropped.
TEST(DigitOps, KeepDigits) {
    EXPECT_EQ(KeepDigits("p1-b2 (3)"), "123");
    EXPECT_EQ(KeepDigits("report.r2"), "2");
    EXPECT_EQ(KeepDigits("notes"), "");
    EXPECT_EQ(KeepDigits(U("１2")), "2");
}

// Pads one run of digits: the last run, or the first when the flag is set. "a1b22c333" at width 4
// pads 333 to 0333. A run already at the width, or a name with no digits, is unchanged.
TEST(DigitOps, PadOneRun) {
    EXPECT_EQ(PadDigits("a1b22c333", 4, false), "a1b22c0333");
    EXPECT_EQ(PadDigits("a1b22c333", 4, true), "a0001b22c333");
    EXPECT_EQ(PadDigits("track7", 3, true), "track007");
    EXPECT_EQ(PadDigits("7 dwarfs", 3, true), "007 dwarfs");
    EXPECT_EQ(PadDigits("01 - intro", 3, false), "001 - intro");
    EXPECT_EQ(PadDigits("123", 2, false), "123");
    EXPECT_EQ(PadDigits("song", 2, false), "song");
    EXPECT_EQ(PadDigits("Disc 2", 2, false), "Disc 02");
}

// Zeros are added up to the width, longer numbers are never cut, and values beyond int range are
// accepted.
TEST(NumberText, ZerosUpToWidthNeverCut) {
    EXPECT_EQ(NumberText(1, 3), "001");
    EXPECT_EQ(NumberText(10, 1), "10");
    EXPECT_EQ(NumberText(0, 2), "00");
    EXPECT_EQ(NumberText(2147483648LL, 3), "2147483648");
}

// Up to 35 characters pass through unchanged. A longer path keeps its first 35 and gains "...", 38
// in all.
TEST(ShortenPath, ThirtyFiveCharactersThenDots) {
    const QString fits = "/Projects/2008/Photos/Holiday 12345";
    ASSERT_EQ(fits.size(), 35);
    EXPECT_EQ(ShortenPath(fits), fits);
    const QString longer = "/Projects/2008/Photos/Holiday in the mountains";
    EXPECT_EQ(ShortenPath(longer), "/Projects/2008/Photos/Holiday in th...");
    EXPECT_EQ(ShortenPath(longer).size(), 38);
}
}  // namespace
