#include <gtest/gtest.h>

#include "PathPieces.h"

// Which paths are whole, how far their root reaches (".." never climbs above
// it), and how a typed path's separators are read, on the platform built for.
namespace {

struct RootCase {
    const char* path;
    qsizetype rootSize;  // 0: relative to some folder
};

#ifdef _WIN32
const RootCase kRoots[] = {
    {"C:/", 3},
    {"c:/Users/사용자", 3},
    {"//server/share", 14},
    {"//server/share/사진/a.jpg", 15},
    {"C:relative", 0},  // the drive's own folder
    {"/from-this-drive", 0},
    {"//server", 0},  // no share
    {"//server/", 0},
    {"///share", 0},
    {"사진/a.jpg", 0},
    {"", 0},
};
const struct {
    const char* typed;
    const char* program;
} kTyped[] = {
    {"C:\\Users\\사진\\a.jpg", "C:/Users/사진/a.jpg"},
    {"\\\\server\\share\\a", "//server/share/a"},
    {"C:/already/so", "C:/already/so"},
};
#else
const RootCase kRoots[] = {
    {"/", 1},          {"/home/사용자", 1}, {"//twice", 1}, {"C:/not-a-drive", 0},
    {"사진/a.jpg", 0}, {"./a", 0},          {"", 0},
};
const struct {
    const char* typed;
    const char* program;
} kTyped[] = {
    {"/tmp/back\\slash", "/tmp/back\\slash"},  // a name's own character on Linux
    {"C:\\Users", "C:\\Users"},
};
#endif

TEST(WholePath, RootsAreMeasuredAndTheRestIsRelative) {
    for (const RootCase& c : kRoots) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WholePathRootSize(path), c.rootSize);
        EXPECT_EQ(IsWholePath(path), c.rootSize > 0);
    }
}

TEST(WholePath, TypedSeparatorsAreReadAsThePlatformReadsThem) {
    for (const auto& c : kTyped) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(PathInProgramForm(QString::fromUtf8(c.typed)), QString::fromUtf8(c.program));
    }
}

}  // namespace
