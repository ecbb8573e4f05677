/*
 * Splits path texts into folder, stem, whole name and extension with PathFolder, PathStem and
 * PathExtension, driven by a table of cases. The second argument tells whether the entry is a
 * folder. True makes the whole last piece the name, with no extension.
 */
#include <gtest/gtest.h>

#include "PathPieces.h"

namespace {
struct PiecesCase {
    const char* name;
    const char* text;
    const char* folder;
    const char* stem;
    const char* wholeName;
    const char* extension;
};

// Only the last dot after the last separator starts an extension. A name made of a leading dot and
// text gets an empty stem, and a trailing dot is itself the extension.
const PiecesCase kCases[] = {
    {"FileInFolder", "/dir/name.txt", "/dir", "name", "name.txt", ".txt"},
    {"FileAtRoot", "/file.txt", "", "file", "file.txt", ".txt"},
    {"TwoExtensions", "archive.tar.gz", "", "archive.tar", "archive.tar.gz", ".gz"},
    {"NoDot", "README", "", "README", "README", ""},
    {"LeadingDotOnly", ".profile", "", "", ".profile", ".profile"},
    {"TrailingDot", "name.", "", "name", "name.", "."},
    {"DotInFolderOnly", "/my.dir/README", "/my.dir", "README", "README", ""},
    {"DotBeforeSeparator", "a.b/c", "a.b", "c", "c", ""},
    {"Hangul", "/사진/여름 휴가.jpg", "/사진", "여름 휴가", "여름 휴가.jpg", ".jpg"},
};

class PathPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(PathPieces, SplitsAsTheTableSays) {
    const PiecesCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(PathFolder(text), QString::fromUtf8(c.folder));
    EXPECT_EQ(PathStem(text, false), QString::fromUtf8(c.stem));
    EXPECT_EQ(PathStem(text, true), QString::fromUtf8(c.wholeName));
    EXPECT_EQ(PathExtension(text, false), QString::fromUtf8(c.extension));
    // Stem and extension of a file give back its whole name.
    EXPECT_EQ(PathStem(text, false) + PathExtension(text, false), PathStem(text, true));
}

// Each case's name becomes its test name suffix.
INSTANTIATE_TEST_SUITE_P(Table, PathPieces, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathPieces, FolderEntryHasNoExtension) {
    EXPECT_EQ(PathStem("/work/photos.old", true), "photos.old");
    EXPECT_EQ(PathExtension("/work/photos.old", true), "");
    EXPECT_EQ(PathFolder("/work/photos.old"), "/work");
}
}  // namespace
