// Faults of the disk and of the plan: whatever happens, no file is lost or
// overwritten, nothing temporary is left, every failure is reported and every
// row matches the disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>

#include "Columns.h"
#include "EntryRows.h"
#include "FuseServer.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "RenamePlan.h"
#include "TextExchange.h"
#include "TransformCommands.h"
#include "UndoApply.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// (content, mode, modification time) of every file below a folder, as a sorted list.
std::vector<std::tuple<QByteArray, unsigned, long>> Fingerprint(const QString& root) {
    // Each file gives one (content, mode, time) entry and its path is left out, so two
    // fingerprints are equal when the same contents, modes and times exist anywhere below root,
    // however the files were renamed or moved.
    std::vector<std::tuple<QByteArray, unsigned, long>> prints;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // A path that vanishes between listing and lstat is skipped rather than failing the test.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QFile file(path);
        // Links are not followed: a link contributes its target text, so a dangling link still
        // counts, and a file that cannot be opened contributes empty content.
        const QByteArray content = S_ISLNK(st.st_mode) ? QFile::symLinkTarget(path).toUtf8()
                                   : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                    : QByteArray();
        // A link's own time is recorded as 0, so only its target and mode are compared.
        prints.emplace_back(content, st.st_mode, S_ISLNK(st.st_mode) ? 0 : st.st_mtim.tv_sec);
    }
    // Sorting makes the result independent of iteration order, e.g. after a swap of a and b the
    // list is the same.
    std::sort(prints.begin(), prints.end());
    return prints;
}

bool Exists(const QString& path) {
    struct stat st;
    // lstat rather than stat, so a dangling link counts as existing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Every row's entry names something on disk, and its texts say the same;
// `gone` is a path removed behind the program's back.
void ExpectRowsMatchDisk(RenamePlan& p, const QString& gone = {}) {
    // For each row, the stored path must exist and the current-name column must equal
    // PathStem(path, true) of that path.
    for (int i = 0; i < p.list.GetItemCount(); ++i) {
        const QString& path = p.list.GetItemData(i)->path;
        // The row of a file deleted outside the program keeps its old path, so it is exempt.
        if (path == gone)
            continue;
        EXPECT_TRUE(Exists(path)) << path.toStdString();
        EXPECT_EQ(p.list.GetItemText(i, ColCurrentName), PathStem(path, true));
    }
}

void ExpectNoTemporaryLeft(const QString& root) {
    // Only files are listed, and any file whose path contains ".morvantix-" counts as a leftover
    // temporary.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().contains(".morvantix-")) << it.filePath().toStdString();
}

bool PrivateMounts() {
    // Only the variable's presence matters, not its value.
    return qEnvironmentVariableIsSet("MORVANTIX_PRIVATE_MOUNTS");
}

// Expands to an if with GTEST_SKIP, so it must stand as the first statement of a test body, before
// anything is mounted.
#define REQUIRE_PRIVATE_MOUNTS()                                                      \
    if (!PrivateMounts())                                                             \
    GTEST_SKIP() << "needs a mount namespace of its own (root, or unshare allowed); " \
                    "tests/fault/run-private.sh gives one"

// Unmounts whatever is mounted at a folder when it goes, the test passed or
// failed; declared after the TestDir that holds the folder, it goes first,
// so that the folder can be removed.
class Unmount {
  public:
    // Encoded once, so the destructor hands umount2 the same bytes with no conversion.
    explicit Unmount(const QString& at) : m_at(QFile::encodeName(at)) {}
    // MNT_DETACH detaches even a busy mount; the result is ignored, so nothing happens visibly
    // when nothing is mounted there.
    ~Unmount() { ::umount2(m_at.constData(), MNT_DETACH); }
    // Not copyable, so exactly one object unmounts each folder.
    Unmount(const Unmount&) = delete;
    Unmount& operator=(const Unmount&) = delete;

  private:
    QByteArray m_at;
};

// A FAT image served by fusefat, in the foreground as the test's own child:
// unmounted and its server ended when it goes, the test passed or failed.
class FatMount {
  public:
    // The lambda is handed to FuseServer as the readiness check: statfs on the mount point reports
    // FUSE_SUPER_MAGIC only once a FUSE file system is mounted there.
    FatMount(const QString& image, const QString& mountPoint)
        : m_server(QStringLiteral("fusefat"), {"-f", "-o", "rw+", image, mountPoint}, mountPoint,
                   [=] {
                       struct statfs fs;
                       return ::statfs(QFile::encodeName(mountPoint).constData(), &fs) == 0 &&
                              fs.f_type == FUSE_SUPER_MAGIC;
                   }) {}
    bool Mounted() const { return m_server.Mounted(); }

  private:
    FuseServer m_server;
};

// The folder is created first because mount needs an existing directory; size is the mount data,
// e.g. "size=64k" caps the tmpfs at 64 KiB.
void MountTmpfs(const QString& at, const char* size) {
    QDir().mkpath(at);
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, size), 0)
        << std::strerror(errno);
}

// Passes every call through, with a hook before each move.
class HookedFileSystem : public PosixFileSystem {
  public:
    // Gets a 1-based count of moves across both overrides; a non-zero return is used as the move's
    // errno and the real move is skipped.
    std::function<int(int call, const QString& from, const QString& to)> beforeMove;
    // Both move entry points are hooked, so the count covers every move whichever one the plan
    // uses.
    int MoveNoReplace(const QString& from, const QString& to) override {
        if (beforeMove)
            if (int error = beforeMove(++m_calls, from, to))
                return error;
        return PosixFileSystem::MoveNoReplace(from, to);
    }
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                   MoveNotes* notes) override {
        if (beforeMove)
            if (int error = beforeMove(++m_calls, from, to))
                return error;
        return PosixFileSystem::MoveListed(from, to, expected, notes);
    }

  private:
    // Shared by both overrides and never reset, so call numbers run across the whole Apply.
    int m_calls = 0;
};

TEST(Faults, TargetAppearingBetweenCheckAndRenameIsNeverOverwritten) {
    HookedFileSystem fs;
    RenamePlan p({"a.txt"}, false, &fs);
    // Creating a file at the target just before the move makes it appear after the plan found the
    // target free; the move must then refuse with EEXIST.
    fs.beforeMove = [&](int, const QString&, const QString& to) {
        QFile intruder(to);
        EXPECT_TRUE(intruder.open(QIODevice::WriteOnly));
        intruder.write("intruder");
        return 0;
    };
    p.SetNames({"b.txt"});
    const ApplyReport r = p.Apply();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, EEXIST);
    // The source keeps its content and the intruder is not replaced.
    EXPECT_EQ(p.dir.Read("a.txt"), "content of a.txt");
    EXPECT_EQ(p.dir.Read("b.txt"), "intruder");
    ExpectRowsMatchDisk(p);
}

struct CycleCase {
    const char* name;
    QStringList files;
    QStringList plan;
    // Expected count of successful renames; each remaining file must give exactly one failure.
    int renamed;
};

TEST(Faults, SwapsCyclesAndChainsLoseNothing) {
    // In a swap or cycle every target is another listed file still present, so nothing moves; in a
    // chain only moves whose target has already been freed succeed.
    const CycleCase cases[] = {
        {"Swap", {"a", "b"}, {"b", "a"}, 0},
        {"ThreeCycle", {"a", "b", "c"}, {"b", "c", "a"}, 0},
        {"ChainForward", {"a", "b"}, {"b", "c"}, 1},   // b->c goes, a->b finds b still there
        {"ChainBackward", {"b", "a"}, {"c", "b"}, 2},  // b->c first frees b for a
    };
    for (const CycleCase& c : cases) {
        RenamePlan p(c.files);
        const auto before = Fingerprint(p.dir.Path());
        p.SetNames(c.plan);
        const ApplyReport r = p.Apply();
        EXPECT_EQ(r.renamed, c.renamed) << c.name;
        // E.g. ChainForward: 2 files minus 1 renamed gives 1 failure.
        EXPECT_EQ(static_cast<int>(r.failures.size()), c.files.size() - c.renamed) << c.name;
        // In every case, contents, modes and times are neither lost nor duplicated.
        EXPECT_EQ(Fingerprint(p.dir.Path()), before) << c.name;
        ExpectRowsMatchDisk(p);
    }
}

TEST(Faults, FolderRowAfterItsFilesRenamesEverything) {
    // The folder's row comes after its file's row; the file is renamed inside box, then box
    // becomes crate, which gives 2 renames.
    RenamePlan p({"box/in.txt", "box/"}, /*addFolders=*/true);
    const auto before = Fingerprint(p.dir.Path());
    p.SetNames({"out.txt", "crate"});
    EXPECT_EQ(p.Apply().renamed, 2);
    EXPECT_EQ(p.dir.Read("crate/out.txt"), "content of box/in.txt");
    EXPECT_EQ(Fingerprint(p.dir.Path()), before);
    ExpectRowsMatchDisk(p);
    // The file row's folder column follows the folder's rename.
    EXPECT_EQ(p.list.GetItemText(0, ColFolder), p.dir / "crate");
    // Applying again finds nothing to do: the rows know where their files are.
    EXPECT_EQ(p.Apply().renamed, 0);
    // The report is still the completion message although nothing was renamed.
    EXPECT_EQ(p.Report(), U("파일 이름을 변경하였습니다."));
}

TEST(Faults, NestedFoldersRenamedInnerFirstThenOuter) {
    // Rows: inner file, inner folder, outer folder; the three names apply in that order.
    RenamePlan p({"a/b/f.txt", "a/b/", "a/"}, /*addFolders=*/true);
    p.SetNames({"g.txt", "c", "d"});
    EXPECT_EQ(p.Apply().renamed, 3);
    EXPECT_EQ(p.dir.Read("d/c/g.txt"), "content of a/b/f.txt");
    // The row paths follow both folder renames: f.txt ends under d/c, not under a/b or d/b.
    EXPECT_EQ(p.list.GetItemData(0)->path, p.dir / "d/c/g.txt");
    EXPECT_EQ(p.list.GetItemData(1)->path, p.dir / "d/c");
    ExpectRowsMatchDisk(p);
}

TEST(Faults, MissingSourceAndLinksAsLinks) {
    RenamePlan p({"gone.txt", "target.txt", "real/"});
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(p.dir / "dangling").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(p.dir / "real").constData(),
                        QFile::encodeName(p.dir / "to-folder").constData()),
              0);
    AddBatch(p.ws, {p.dir / "dangling", p.dir / "to-folder"});
    // The empty folder real/ contributes no row.
    ASSERT_EQ(p.list.GetItemCount(),
              4);  // gone, target, dangling, to-folder (the folder's files: none)
    // Removed after listing, so its row still names it.
    QFile::remove(p.dir / "gone.txt");
    QStringList names = p.Column(ColNewName);
    for (QString& n : names)
        n = "r-" + n;
    p.SetNames(names);
    const ApplyReport r = p.Apply();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, ENOENT);
    // The dangling link is moved as a link with its target text unchanged; symLinkTarget resolves
    // "nowhere" against the link's folder.
    EXPECT_EQ(QFile::symLinkTarget(p.dir / "r-dangling"), p.dir / "nowhere");
    EXPECT_TRUE(QFileInfo(p.dir / "r-to-folder").isSymLink());
    // Renaming the link to the folder moved the link, not the folder it points to.
    EXPECT_TRUE(QFileInfo(p.dir / "real").isDir());  // the link's target stays
    ExpectRowsMatchDisk(p, p.dir / "gone.txt");
}

TEST(Faults, LongNamesAndTrailingSpaces) {
    // 85 syllables of 3 UTF-8 bytes each make 255 bytes, the longest name Linux file systems
    // usually accept; one more syllable makes 258 bytes and gives ENAMETOOLONG.
    const QString syllables85 = QString(85, QChar(0xAC00));  // 255 bytes in UTF-8
    RenamePlan p({"a", "b", "c"});
    // The trailing space is kept as part of the name.
    p.SetNames({syllables85, syllables85 + QChar(0xAC01), "ends in space "});
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 2);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, ENAMETOOLONG);
    EXPECT_TRUE(Exists(p.dir / syllables85));
    EXPECT_TRUE(Exists(p.dir / "ends in space "));
    // b's rename failed, so b is unchanged.
    EXPECT_EQ(p.dir.Read("b"), "content of b");
    ExpectRowsMatchDisk(p);
}

TEST(Faults, InjectedErrorsAreReportedAndThePassGoesOn) {
    HookedFileSystem fs;
    RenamePlan p({"1", "2", "3", "4"}, false, &fs);
    // The second and third moves fail with injected errors; the others go through.
    fs.beforeMove = [](int call, const QString&, const QString&) {
        return call == 2 ? EIO : call == 3 ? EACCES : 0;
    };
    p.SetNames({"x1", "x2", "x3", "x4"});
    const ApplyReport r = p.Apply();
    // Four moves, two injected failures: a failure does not stop the pass.
    EXPECT_EQ(r.renamed, 2);
    ASSERT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(r.failures[0].error, EIO);
    EXPECT_EQ(r.failures[1].error, EACCES);
    // Each failure becomes one Line with its source name, new name and error text, in the order
    // the failures occurred.
    EXPECT_EQ(p.Report(), p.Line("2", "x2", "입출력 오류") + p.Line("3", "x3", "권한 없음"));
    ExpectRowsMatchDisk(p);
}

TEST(Faults, ImmutableFolderRefusesAndTheRestIsDone) {
    // Setting FS_IMMUTABLE_FL requires root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting the immutable flag needs root";
    RenamePlan p({"locked/a", "free/b"});
    const int fd = ::open(QFile::encodeName(p.dir / "locked").constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        GTEST_SKIP() << "no file flags here";
    // Entries of an immutable folder cannot be renamed, which gives EPERM for locked/a only.
    flags |= FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        GTEST_SKIP() << "this file system has no immutable flag";
    p.SetNames({"a2", "b2"});
    const ApplyReport r = p.Apply();
    // The flag is cleared right after Apply, before any ASSERT can leave the test, so the test
    // folder can still be removed.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, EPERM);
    EXPECT_EQ(r.renamed, 1);
    ExpectRowsMatchDisk(p);
}

TEST(Faults, ReadOnlyMountRefusesAndTheRestIsDone) {
    REQUIRE_PRIVATE_MOUNTS();
    RenamePlan p({"ro/a", "rw/b"});
    // ro is bind-mounted onto itself, then remounted read-only; the second call is what makes only
    // this subtree read-only.
    const QByteArray ro = QFile::encodeName(p.dir / "ro");
    // Declared before the mounts, so it unmounts even when the second ASSERT fails.
    const Unmount unmount(p.dir / "ro");
    ASSERT_EQ(::mount(ro.constData(), ro.constData(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(nullptr, ro.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    p.SetNames({"a2", "b2"});
    const ApplyReport r = p.Apply();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, EROFS);
    EXPECT_EQ(r.renamed, 1);
    ExpectRowsMatchDisk(p);
}

TEST(Faults, CrossDeviceMoveKeepsContentModeAndTime) {
    REQUIRE_PRIVATE_MOUNTS();
    RenamePlan p({"src/photo.jpg"});
    // A tmpfs is another device, so a plain rename into it is refused and the move must copy.
    const QString elsewhere = p.dir / "tmpfs";
    const Unmount unmount(elsewhere);
    MountTmpfs(elsewhere, "size=1m");
    // The distinctive mode and time show in the fingerprint whether the copy kept them; since the
    // tmpfs lies below p.dir, the fingerprint still sees the file after it moves there.
    ASSERT_EQ(::chmod(QFile::encodeName(p.dir / "src/photo.jpg").constData(), 0604), 0);
    p.dir.SetModified("src/photo.jpg", 1204880701);
    const auto before = Fingerprint(p.dir.Path());
    // Answers the folder prompt that OnUnifyFolder raises, so every row is given elsewhere as its
    // folder.
    p.prompts.folderAnswers = {elsewhere};
    OnUnifyFolder(p.ws);
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(Fingerprint(p.dir.Path()), before);
    EXPECT_FALSE(Exists(p.dir / "src/photo.jpg"));
    EXPECT_TRUE(Exists(elsewhere + "/photo.jpg"));
    ExpectNoTemporaryLeft(p.dir.Path());
    ExpectRowsMatchDisk(p);
    // The copy is a new item on the other disk; its row knows it as its own.
    p.SetNames({"again.jpg"});
    EXPECT_EQ(p.Apply().renamed, 1);
    EXPECT_TRUE(Exists(elsewhere + "/again.jpg"));
    ExpectRowsMatchDisk(p);
}

TEST(Faults, DiskFullDuringACopyKeepsTheSourceAndGoesOn) {
    REQUIRE_PRIVATE_MOUNTS();
    RenamePlan p({"src/big.bin", "src/small.txt"});
    // 300 KiB is written into a 64 KiB tmpfs, so the copy must fail with ENOSPC.
    p.dir.File("src/big.bin", QByteArray(300 * 1024, 'b'));  // larger than the target disk
    const QString small = p.dir / "tiny";
    const Unmount unmount(small);
    MountTmpfs(small, "size=64k");
    const auto before = Fingerprint(p.dir.Path());
    p.prompts.folderAnswers = {small};
    OnUnifyFolder(p.ws);
    const ApplyReport r = p.Apply();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, ENOSPC);
    // The failure of big.bin does not stop small.txt from being moved.
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(p.dir.Read("src/big.bin"), QByteArray(300 * 1024, 'b'));
    EXPECT_TRUE(Exists(small + "/small.txt"));
    // The fingerprint is unchanged: big.bin stays in place and no partial copy remains.
    EXPECT_EQ(Fingerprint(p.dir.Path()), before);
    ExpectNoTemporaryLeft(p.dir.Path());
    ExpectRowsMatchDisk(p);
}

TEST(Faults, SavingOverAListThatCannotBeCompletedKeepsTheOldOne) {
    REQUIRE_PRIVATE_MOUNTS();
    TestDir d;
    const QString disk = d / "tiny";
    const Unmount unmount(disk);
    MountTmpfs(disk, "size=64k");
    QFile old(disk + "/names.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old list");
    old.close();
    TestWorkspace t;
    // The 2000 entries exceed the 64 KiB disk, so writing the list cannot complete.
    for (int i = 0; i < 2000; ++i)
        t.AddEntry(QStringLiteral("/x/a-long-enough-name-%1.txt").arg(i));
    t.prompts.saveAnswers = {disk + "/names.txt"};
    ExportList(t.ws, SaveNames);  // about 130 KiB: the disk fills half-way
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    // The single message reports the failed save.
    EXPECT_TRUE(t.prompts.messages[0].text.startsWith(U("파일을 저장하지 못했습니다.")));
    QFile check(disk + "/names.txt");
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old list");
    // Only names.txt remains: no temporary file is left beside it.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Faults, CaseOnlyRenameOnACaseInsensitiveDisk) {
    REQUIRE_PRIVATE_MOUNTS();
    // Skips the test when fusefat or mkfs.vfat is missing.
    if (QProcess::execute("sh", {"-c", "command -v fusefat && command -v mkfs.vfat"}) != 0)
        GTEST_SKIP() << "needs fusefat and mkfs.vfat (packages fusefat, dosfstools)";
    TestDir d;
    const QString image = d / "fat.img", mountPoint = d.Folder("fat");
    // Creates an image of 1024 blocks with a FAT file system on it.
    ASSERT_EQ(QProcess::execute("mkfs.vfat", {"-C", image, "1024"}), 0);
    // Declared after TestDir, so it goes first and the folder can then be removed.
    const FatMount fat(image, mountPoint);
    ASSERT_TRUE(fat.Mounted());
    QFile file(mountPoint + "/foo.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fat content");
    file.close();
    TestWorkspace t;
    AddBatch(t.ws, {mountPoint + "/foo.txt"});
    // Case-only rename: on FAT the target name already matches the source itself.
    t.SetNames({"FOO.TXT"});
    // Answers the two message prompts of ApplyRenames.
    t.prompts.messageAnswers = {IDOK, IDOK};
    const ApplyReport r = ApplyRenames(t.ws);
    const QStringList listed = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(t.prompts.messages.back().text, U("파일 이름을 변경하였습니다."));
    // Only the new spelling is listed, with no leftover.
    EXPECT_EQ(listed, QStringList({"FOO.TXT"}));
}
}  // namespace

namespace {
// Runs in a child process as the unprivileged user "nobody" (see below).
TEST(Faults, UnprivilegedChild) {
    // The variable is set only by the parent test below.
    const QString root = qEnvironmentVariable("MORVANTIX_UNPRIVILEGED_DIR");
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child of UnprivilegedUserMeetsAReadOnlyFolder";
    // As root, the folder's permissions would not refuse anything.
    ASSERT_NE(::geteuid(), 0u);
    TestWorkspace t;
    AddBatch(t.ws, {root + "/locked/a", root + "/open/b"});
    ASSERT_EQ(t.list.GetItemCount(), 2);
    t.SetNames({"a2", "b2"});
    t.prompts.messageAnswers = {IDOK, IDOK};
    const ApplyReport r = ApplyRenames(t.ws);
    ASSERT_EQ(r.failures.size(), 1u);
    // locked has mode 0555, so the unprivileged user may not rename inside it.
    EXPECT_EQ(r.failures[0].error, EACCES);
    EXPECT_EQ(r.renamed, 1);
    EXPECT_TRUE(Exists(root + "/locked/a"));
    EXPECT_TRUE(Exists(root + "/open/b2"));
}

TEST(Faults, UnprivilegedUserMeetsAReadOnlyFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a child as the user nobody";
    if (QProcess::execute("sh", {"-c", "command -v setpriv >/dev/null"}) != 0)
        GTEST_SKIP() << "needs setpriv (util-linux)";
    // A folder nobody may enter: /tmp itself is open to all.
    const QString root = QStringLiteral("/tmp/morvantix-unprivileged-%1").arg(::getpid());
    // Clears anything left at this path before the folders are created.
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root + "/locked") && QDir().mkpath(root + "/open"));
    for (const char* f : {"/locked/a", "/open/b"}) {
        QFile file(root + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ::chmod(QFile::encodeName(root).constData(), 0755);
    ::chmod(QFile::encodeName(root + "/locked").constData(), 0555);
    ::chmod(QFile::encodeName(root + "/locked/a").constData(), 0644);
    ::chmod(QFile::encodeName(root + "/open").constData(), 0777);

    // With the modes set above, root is 0755 so nobody can traverse it, locked is 0555 so nothing
    // inside can be renamed, and open is 0777 so b can be.
    const QString self = QCoreApplication::applicationFilePath();
    // Checks first that the user nobody can execute the test binary.
    if (QProcess::execute("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                      "test", "-x", self}) != 0) {
        QDir(root).removeRecursively();
        GTEST_SKIP() << "the user nobody cannot reach this test program where it was built";
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MORVANTIX_UNPRIVILEGED_DIR", root);
    // The child gets /tmp as its home.
    env.insert("HOME", "/tmp");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");  // the parent run checks for leaks
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", self,
                            "--gtest_filter=Faults.UnprivilegedChild"});
    // Waits at most 60 seconds for the child.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    // The folder is removed before the checks.
    QDir(root).removeRecursively();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is 0 even when the child skipped, so the PASSED line confirms that the child
    // test ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
}  // namespace

namespace {
TEST(Faults, UndoOfAMoveAcrossDisksBringsTheCopyBack) {
    REQUIRE_PRIVATE_MOUNTS();
    RenamePlan p({"src/photo.jpg", "src/note.txt"});
    const QString elsewhere = p.dir / "tmpfs";
    const Unmount unmount(elsewhere);
    MountTmpfs(elsewhere, "size=1m");
    p.dir.SetModified("src/photo.jpg", 1204880701);
    const auto before = Fingerprint(p.dir.Path());
    p.prompts.folderAnswers = {elsewhere};
    OnUnifyFolder(p.ws);
    // Both files are copied across to the tmpfs.
    ASSERT_EQ(p.Apply().renamed, 2);
    ASSERT_TRUE(Exists(elsewhere + "/photo.jpg"));
    // The copy on the other disk is another item; undo knows it as such.
    p.prompts.messageAnswers = {IDOK, IDOK};
    // Undo moves both copies back; an equal fingerprint shows that content, mode and time came
    // back.
    EXPECT_EQ(UndoLastApply(p.ws).undone, 2);
    EXPECT_EQ(p.Report(), U("파일 이름 2개를 원래대로 되돌렸습니다."));
    EXPECT_EQ(Fingerprint(p.dir.Path()), before);
    // The copy on the tmpfs is removed once it has been moved back.
    EXPECT_FALSE(Exists(elsewhere + "/photo.jpg"));
    ExpectNoTemporaryLeft(p.dir.Path());
    ExpectRowsMatchDisk(p);
}
}  // namespace
