/*
 * Tests PlatformFileSystem::MoveNoReplace, which returns 0 on success or an errno value, against
 * real files in a fresh TestDir. Subclasses override the protected RenameNoReplace hook so that
 * the first-choice rename refuses its flag (EINVAL) or claims to cross devices (EXDEV), which
 * sends the move down its fallback paths. The checks are the same on each path: the target is
 * never replaced, and contents, mode, modification time, link count and leftover entries are as
 * expected. A last test compares SameIgnoringCase with Qt's case-insensitive compare.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

#include "EnginePass.h"
#include "FileSystem.h"
#include "TestDir.h"

namespace {
// lstat describes a symlink itself rather than its target; if the call fails, st stays
// zero-filled.
struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

TEST(MoveNoReplace, NeverOverwrites) {
    TestDir d;
    PlatformFileSystem fs;
    d.File("a", "A");
    d.File("b", "B");
    // EEXIST comes back as the return value, and both files keep their own contents.
    EXPECT_EQ(fs.MoveNoReplace(d / "a", d / "b"), EEXIST);
    EXPECT_EQ(d.Read("a"), "A");
    EXPECT_EQ(d.Read("b"), "B");
}

TEST(MoveNoReplace, RenamesFoldersAndMovesBetweenFolders) {
    TestDir d;
    PlatformFileSystem fs;
    d.File("dir/in.txt", "x");
    d.Folder("other");
    EXPECT_EQ(fs.MoveNoReplace(d / "dir", d / "renamed"), 0);
    EXPECT_EQ(fs.MoveNoReplace(d / "renamed/in.txt", d / "other/in.txt"), 0);
    EXPECT_EQ(d.Read("other/in.txt"), "x");
    EXPECT_EQ(fs.MoveNoReplace(d / "missing", d / "x"), ENOENT);
}

TEST(MoveNoReplace, RenamesALinkAsItself) {
    TestDir d;
    PlatformFileSystem fs;
    // The link points at "nowhere", so it dangles; S_ISLNK on the moved name shows the link itself
    // was renamed and its target was not followed.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(d / "dangling").constData()), 0);
    EXPECT_EQ(fs.MoveNoReplace(d / "dangling", d / "moved"), 0);
    EXPECT_TRUE(S_ISLNK(StatOf(d / "moved").st_mode));
}

// A file system whose rename refuses the no-replace flag, as NFS does.
class NoFlagFileSystem : public PlatformFileSystem {
  protected:
    // Every rename with the flag is refused with EINVAL, so every move in this test takes the
    // fallback path.
    int RenameNoReplace(int, const char*, int, const char*) override { return EINVAL; }
};

TEST(MoveNoReplace, WithoutTheFlagFilesGoByLinkAndNothingIsReplaced) {
    TestDir d;
    NoFlagFileSystem fs;
    d.File("a", "A");
    d.File("b", "B");
    d.Folder("dir");
    EXPECT_EQ(fs.MoveNoReplace(d / "a", d / "b"), EEXIST);
    EXPECT_EQ(d.Read("b"), "B");
    EXPECT_EQ(fs.MoveNoReplace(d / "a", d / "c"), 0);
    EXPECT_EQ(d.Read("c"), "A");
    EXPECT_FALSE(d.Exists("a"));
    // A link count of 1 shows the source name is gone and only the target name is left.
    EXPECT_EQ(StatOf(d / "c").st_nlink, 1u);
    // Folders also move under the fallback, and an existing target still gives EEXIST.
    EXPECT_EQ(fs.MoveNoReplace(d / "dir", d / "b"), EEXIST);
    EXPECT_EQ(fs.MoveNoReplace(d / "dir", d / "dir2"), 0);
}

// Pretends the first rename crosses file systems, so the copy path runs.
class CrossDeviceFileSystem : public PlatformFileSystem {
  public:
    // Only the first call returns EXDEV; each later call goes to the real rename.
    bool crossed = false;

  protected:
    int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) override {
        if (!crossed) {
            crossed = true;
            return EXDEV;
        }
        return PlatformFileSystem::RenameNoReplace(fromFolder, from, toFolder, to);
    }
};

TEST(MoveNoReplace, AcrossDevicesCopiesDataModeAndTimesThenRemovesTheSource) {
    TestDir d;
    CrossDeviceFileSystem fs;
    d.File("src/a.bin", QByteArray(200000, 'z'));
    // Mode 0640 and the set modification time must both survive the copy; masking with 07777 keeps
    // only the permission and special bits.
    ASSERT_EQ(::chmod(QFile::encodeName(d / "src/a.bin").constData(), 0640), 0);
    d.SetModified("src/a.bin", 1204880701);
    d.Folder("dst");
    EXPECT_EQ(fs.MoveNoReplace(d / "src/a.bin", d / "dst/b.bin"), 0);
    EXPECT_FALSE(d.Exists("src/a.bin"));
    EXPECT_EQ(d.Read("dst/b.bin"), QByteArray(200000, 'z'));
    const struct stat st = StatOf(d / "dst/b.bin");
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1204880701);
    EXPECT_EQ(d.Snapshot().size(), 1u);  // no temporary file left behind
}

TEST(MoveNoReplace, AcrossDevicesNeverReplacesTheTarget) {
    TestDir d;
    CrossDeviceFileSystem fs;
    d.File("a", "A");
    d.File("b", "B");
    EXPECT_EQ(fs.MoveNoReplace(d / "a", d / "b"), EEXIST);
    EXPECT_EQ(d.Read("a"), "A");
    EXPECT_EQ(d.Read("b"), "B");
    // Two entries means no temporary copy is left once the move is refused.
    EXPECT_EQ(d.Snapshot().size(), 2u);
}

TEST(MoveNoReplace, AFolderAcrossDevicesFails) {
    TestDir d;
    CrossDeviceFileSystem fs;
    d.File("dir/x", "x");
    // A folder is not copied across devices: EXDEV is returned, and the folder and its file stay
    // in place.
    EXPECT_EQ(fs.MoveNoReplace(d / "dir", d / "dir2"), EXDEV);
    EXPECT_EQ(d.Read("dir/x"), "x");
}
}  // namespace

namespace {

// The overlap's quick answer to "a change of letter case alone?" agrees
// with Qt's full comparison, on the pairs that could fool a shortcut.
TEST(SameIgnoringCase, AgreesWithQtIgnoringCase) {
    // The pairs trip up shortcuts: ß against SS changes the length, the Kelvin sign U+212A has
    // lower case k, U+01C5 is a title-case letter, U+10400 and U+10428 are a case pair stored as
    // surrogate pairs, and dotless ı stands against I.
    const char* const pairs[][2] = {
        {"/d/a.jpg", "/d/a.png"},
        {"/d/a.JPG", "/d/a.jpg"},
        {"/d/a.jpg", "/d/a.jpg"},
        {"/d/Straße", "/d/STRASSE"},
        {"/d/\u212A.txt", "/d/k.txt"},
        {"/d/\u212A.txt", "/d/x.txt"},
        {"/d/\u01C5", "/d/\u01C6"},
        {"/d/\U00010400", "/d/\U00010428"},
        {"/d/\u0131", "/d/I"},
        {"/d/x1", "/d/X2"},
        {"/d/\uC0AC\uC9C4.jpg", "/d/\uC0AC\uC9C4.JPG"},
        {"/d/a-", "/d/A_"},
    };
    for (const auto& pair : pairs) {
        const QString a = QString::fromUtf8(pair[0]), b = QString::fromUtf8(pair[1]);
        EXPECT_EQ(SameIgnoringCase(a, b), a.compare(b, Qt::CaseInsensitive) == 0)
            << pair[0] << " / " << pair[1];
        // Both orders are checked, since a shortcut could answer differently depending on which
        // string comes first.
        EXPECT_EQ(SameIgnoringCase(b, a), b.compare(a, Qt::CaseInsensitive) == 0)
            << pair[1] << " / " << pair[0];
    }
}

}  // namespace
