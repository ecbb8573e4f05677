// The file that was listed is the one renamed, whatever its bytes and
// whatever happened on disk since it was added; otherwise its row fails.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QDir>
#include <QFile>
#include <map>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "Columns.h"
#include "DiskClock.h"
#include "FileSystem.h"
#include "NativePath.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "TransformCommands.h"

namespace {

#ifndef _WIN32
// Names as raw bytes: Linux keeps any byte but / and NUL in a name.
QByteArray Native(const TestDir& d) {
    // Gives the folder's path as raw bytes, so names can be joined to it byte for byte without
    // going through QString.
    return EncodeNativePath(d.Path());
}

void WriteRaw(const QByteArray& path, const QByteArray& content) {
    // O_EXCL makes the call fail if the name already exists, so each case starts from fresh files.
    // A failed ASSERT here returns only from this helper.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
    ::close(fd);
}

// Every item of a folder by its exact bytes, with its content.
std::map<QByteArray, QByteArray> RawSnapshot(const QByteArray& folder) {
    std::map<QByteArray, QByteArray> items;
    // Every entry is opened as a file. One that cannot be opened is recorded with empty content
    // rather than skipped.
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name = e->d_name;
        if (name == "." || name == "..")
            continue;
        QByteArray content;
        const int fd = ::open((folder + '/' + name).constData(), O_RDONLY);
        char buffer[256];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            content.append(buffer, n);
        if (fd >= 0)
            ::close(fd);
        items[name] = content;
    }
    ::closedir(dir);
    return items;
}

#endif

ApplyReport Apply(TestWorkspace& t) {
    // Both message prompts the apply may raise are answered OK beforehand.
    t.prompts.messageAnswers = {IDOK, IDOK};
    return ApplyRenames(t.ws);
}

#ifndef _WIN32
struct RawCase {
    const char* label;
    std::vector<QByteArray> names;
};

class RawByteNames : public testing::TestWithParam<RawCase> {};

TEST_P(RawByteNames, AddPrependAndApplyRenamesEachFileAsItself) {
    TestDir d;
    TestWorkspace t;
    std::map<QByteArray, QByteArray> expected;
    QStringList paths;
    int n = 0;
    for (const QByteArray& name : GetParam().names) {
        // Each file gets distinct content, so the snapshot shows which file ended under which
        // name.
        const QByteArray content = "content " + QByteArray::number(++n);
        WriteRaw(Native(d) + '/' + name, content);
        // The row is added by its decoded path. The rename can only land on the right bytes if
        // decoding and encoding give back the same bytes.
        paths.push_back(DecodeNativePath(Native(d) + '/' + name));
        expected["p_" + name] = content;
    }
    AddBatch(t.ws, paths);
    ASSERT_EQ(t.list.GetItemCount(), static_cast<int>(GetParam().names.size()));
    t.prompts.AnswerInput(QStringLiteral("p_"));
    OnPrependText(t.ws);
    const ApplyReport r = Apply(t);
    EXPECT_TRUE(r.failures.empty());
    // Keys are exact bytes, so a byte lost or replaced in the round trip shows up as a wrong or
    // missing key.
    EXPECT_EQ(RawSnapshot(Native(d)), expected);
    // The rows now name the renamed files, byte for byte.
    for (int i = 0; i < t.list.GetItemCount(); ++i)
        EXPECT_TRUE(expected.count(EncodeNativePath(t.list.GetItemText(i, ColCurrentName))));
}

// The label names each case. Cases with two names expect two separate renamed files, so the names
// must stay distinct after decoding.
INSTANTIATE_TEST_SUITE_P(
    Names, RawByteNames,
    testing::Values(RawCase{"LoneInvalidByte", {"only\xc3\x28.txt"}},
                    RawCase{"ByteBesideItsReplacement", {"x\xff.txt", "x\xef\xbf\xbd.txt"}},
                    RawCase{"TwoBadBytes", {"\xfe\xff.bin"}},
                    RawCase{"ValidUtf8", {"\xed\x95\x9c\xea\xb8\x80.txt", "plain.txt"}}),
    [](const testing::TestParamInfo<RawCase>& info) { return std::string(info.param.label); });
#endif

#ifndef _WIN32
TEST(ListedItem, AFolderSwappedForALinkAfterAddingFailsAndNothingMoves) {
    TestDir d;
    d.File("t/inside/f.txt", "listed");
    d.File("t/outside/f.txt", "other");
    TestWorkspace t;
    // Only the file under t/inside is listed. The file under t/outside is a decoy that the path
    // will reach later.
    AddBatch(t.ws, {d / "t/inside/f.txt"});
    t.SetNames({QStringLiteral("g.txt")});
    ASSERT_TRUE(QDir().rename(d / "t/inside", d / "t/moved"));
    // The link's relative target resolves inside t/, so d/t/inside/f.txt now reaches the other
    // file. The apply must see the identity differs and move neither.
    ASSERT_EQ(::symlink("outside", EncodeNativePath(d / "t/inside").constData()), 0);

    const ApplyReport r = Apply(t);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, kChangedSinceAdded);
    EXPECT_EQ(d.Read("t/outside/f.txt"), "other");
    EXPECT_EQ(d.Read("t/moved/f.txt"), "listed");
    EXPECT_FALSE(d.Exists("t/outside/g.txt"));
    EXPECT_FALSE(d.Exists("t/moved/g.txt"));
}
#endif

TEST(ListedItem, AFileReplacedAfterAddingFailsAndTheNewFileKeepsItsName) {
    TestDir d;
    d.File("report.txt", "listed");
    d.File("keep.txt", "keep");
    TestWorkspace t;
    // Rows follow the order added: keep.txt is row 0 and report.txt row 1, which is why row 1's
    // addedAt is used below.
    AddBatch(t.ws, {d / "keep.txt", d / "report.txt"});
    // The new file may get the old one's number; its birth then tells them
    // apart, once the coarse clock the disk stamps births with has passed the
    // moment of adding.
    if (!WaitUntilTheDiskStampsBirthsAfter(d, t.list.GetItemData(1)->addedAt))
        GTEST_SKIP() << "the file system keeps no birth times";
    ASSERT_TRUE(QFile::remove(d / "report.txt"));
    d.File("report.txt", "a new file");
    // Names go to rows in order: keep.txt to kept.txt, report.txt to final.txt.
    t.SetNames({QStringLiteral("kept.txt"), QStringLiteral("final.txt")});

    const ApplyReport r = Apply(t);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, kChangedSinceAdded);
    EXPECT_EQ(d.Read("report.txt"), "a new file");
    EXPECT_FALSE(d.Exists("final.txt"));
    EXPECT_EQ(d.Read("kept.txt"), "keep");  // the rest of the pass goes on
}

#ifndef _WIN32
TEST(ListedItem, ANameLongerThanTheSystemTakesFailsAndTheFileStays) {
    TestDir d;
    d.File("a.txt", "a");
    PlatformFileSystem fs;
    // MoveListed is called directly with an empty identity. It returns an errno value, and 0 on
    // success; 256 one-byte characters exceed the 255-byte limit.
    EXPECT_EQ(fs.MoveListed(d / "a.txt", d / QString(256, u'x'), {}), ENAMETOOLONG);
    // 85 Hangul syllables are 255 bytes, the most a name may have; 86 are too many.
    const QString longest(85, u'한');
    EXPECT_EQ(fs.MoveListed(d / "a.txt", d / longest, {}), 0);
    // 86 syllables are 258 bytes, so the move is refused and the file keeps the 255-byte name.
    EXPECT_EQ(fs.MoveListed(d / longest, d / (longest + u'글'), {}), ENAMETOOLONG);
    EXPECT_EQ(d.Read(longest), "a");
}
#endif

#ifndef _WIN32
TEST(ListedItem, APathAddedThroughALinkedFolderIsKeptByItsRealFolder) {
    TestDir d;
    d.File("real/f.txt", "f");
    ASSERT_EQ(::symlink("real", EncodeNativePath(d / "link").constData()), 0);
    TestWorkspace t;
    AddBatch(t.ws, {d / "link/f.txt"});
    ASSERT_EQ(t.list.GetItemCount(), 1);
    // The stored path goes through the real folder, not the link, so the rename happens under
    // real/.
    EXPECT_EQ(t.list.GetItemData(0)->path, QFileInfo(d / "real").canonicalFilePath() + "/f.txt");
    t.SetNames({QStringLiteral("g.txt")});
    EXPECT_TRUE(Apply(t).failures.empty());
    EXPECT_EQ(d.Read("real/g.txt"), "f");
}
#endif

#ifndef _WIN32
TEST(ListedItem, TheFolderListingRecordsTheSameIdentityAsExaminingTheFile) {
    TestDir d;
    d.File("top/a.txt");
    d.File("top/sub/b.txt");
    d.Folder("top/empty");
    ASSERT_EQ(::symlink("a.txt", EncodeNativePath(d / "top/link").constData()), 0);
    TestWorkspace t;
    // The one prompt this add raises is answered No. Three rows result.
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "top"});
    ASSERT_EQ(t.list.GetItemCount(), 3);
    PlatformFileSystem fs;
    for (int i = 0; i < t.list.GetItemCount(); ++i) {
        const FileEntry& e = *t.list.GetItemData(i);
        const std::optional<FileStat> st = fs.Stat(e.path);
        ASSERT_TRUE(st) << e.path.toStdString();
        // The device and inode kept while listing the folder must equal what a fresh Stat of each
        // path reports.
        EXPECT_EQ((FileIdentity{e.device, e.inode}), st->Identity()) << e.path.toStdString();
    }
}
#endif

}  // namespace
