// A share that keeps no birth time and numbers items by path: a file made
// again under the listed name, or another file moved into it, bears the
// listed file's number. Its row fails untouched, whichever door applied it.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "../cli/CliRun.h"
#include "AddFiles.h"
#include "ApplyRenames.h"
#include "Columns.h"
#include "FailureReason.h"
#include "FileSystem.h"
#include "FuseServer.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {

constexpr long kFuseMagic = 0x65735546;

// The share: `folder` served at `mountPoint` by path-number-fs, unmounted
// when it goes.
class PathNumberMount {
  public:
    PathNumberMount(const QString& folder, const QString& mountPoint,
                    const QStringList& action = {})
        : m_server(PATH_NUMBER_FS, QStringList{folder, mountPoint} + action, mountPoint, [=] {
              struct statfs st;
              return ::statfs(QFile::encodeName(mountPoint).constData(), &st) == 0 &&
                     st.f_type == kFuseMagic;
          }) {}
    bool Mounted() const { return m_server.Mounted(); }

  private:
    FuseServer m_server;
};

// What another program on the server does between adding and applying.
struct Change {
    const char* label;
    QStringList action;  // as path-number-fs takes it
    std::function<void(TestDir&)> make;
    QByteArray nowAtReport;  // what report.txt holds afterwards
};

const Change kChanges[] = {
    {"MadeAgain",
     {"remake", "share/report.txt"},
     [](TestDir& server) {
         ASSERT_TRUE(QFile::remove(server / "share/report.txt"));
         server.File("share/report.txt", "made again");
     },
     "made again"},
    {"AnotherMovedIn",
     {"replace", "share/report.txt", "elsewhere/other.txt"},
     [](TestDir& server) {
         ASSERT_EQ(::rename(QFile::encodeName(server / "elsewhere/other.txt").constData(),
                            QFile::encodeName(server / "share/report.txt").constData()),
                   0);
     },
     "other"},
};

// The server's files, less the journals.
std::map<QString, QByteArray> Files(const TestDir& server) {
    std::map<QString, QByteArray> files = server.Snapshot();
    std::erase_if(files, [](const auto& item) { return item.first.startsWith("state/"); });
    return files;
}

bool CanMount() {
    return ::geteuid() == 0 && ::access("/dev/fuse", R_OK | W_OK) == 0 &&
           qEnvironmentVariableIsSet("MORVANTIX_PRIVATE_MOUNTS");
}

void MakeServer(TestDir& server) {
    server.File("share/report.txt", "listed");
    server.File("share/keep.txt", "keep");
    server.File("elsewhere/other.txt", "other");
}

std::map<QString, QByteArray> Expected(const Change& change) {
    std::map<QString, QByteArray> files = {{"share/report.txt", change.nowAtReport},
                                           {"share/p_keep.txt", "keep"}};
    if (QByteArray(change.label) != "AnotherMovedIn")
        files["elsewhere/other.txt"] = "other";
    return files;
}

class ShareIdentity : public testing::TestWithParam<Change> {};

// The window's door, its folder added through the share's listing.
TEST_P(ShareIdentity, TheWindowRenamesOnlyTheListedFile) {
    if (!CanMount())
        GTEST_SKIP() << "needs root, /dev/fuse and a mount namespace of its own "
                        "(tests/fault/run-private.sh)";
    TestDir server, mount;
    MakeServer(server);
    PathNumberMount share(server.Path(), mount.Path());
    ASSERT_TRUE(share.Mounted());
    const std::optional<FileStat> st = SystemFileSystem().Stat(mount / "share/report.txt");
    ASSERT_TRUE(st);
    ASSERT_EQ(st->created, FileEntry::kNoTime) << "the share must keep no birth time";

    TestWorkspace t;
    t.prompts.messageAnswers = {IDNO};  // the folder's files, not the folder
    AddBatch(t.ws, {mount / "share"});
    ASSERT_EQ(t.list.GetItemCount(), 2);
    const std::uint64_t number = st->inode;
    GetParam().make(server);
    ASSERT_EQ(SystemFileSystem().Stat(mount / "share/report.txt")->inode, number)
        << "the share gives the new file the listed one's number";

    for (int i = 0; i < 2; ++i)
        t.list.SetItemText(i, ColNewName, "p_" + t.list.GetItemText(i, ColCurrentName));
    t.prompts.messageAnswers = {IDOK, IDOK};
    const ApplyReport r = ApplyRenames(t.ws);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, kChangedSinceAdded);
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(Files(server), Expected(GetParam()));
}

// The command line's door, its files named one by one; the server's change
// comes as the apply writes its journal, after adding and before any move.
TEST_P(ShareIdentity, TheCommandLineRenamesOnlyTheListedFile) {
    if (!CanMount())
        GTEST_SKIP() << "needs root, /dev/fuse and a mount namespace of its own "
                        "(tests/fault/run-private.sh)";
    TestDir server, mount;
    MakeServer(server);
    server.Folder("state");
    PathNumberMount share(server.Path(), mount.Path(), GetParam().action);
    ASSERT_TRUE(share.Mounted());
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(mount / "state"));
    const CliRun run = RunCli(
        {"--prepend", "p_", "--apply", mount / "share/report.txt", mount / "share/keep.txt"});
    qputenv("XDG_STATE_HOME", oldState);
    EXPECT_EQ(run.status, 4) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(FailureReason(kChangedSinceAdded).toUtf8()))
        << run.out.toStdString();
    EXPECT_EQ(Files(server), Expected(GetParam()));
    EXPECT_EQ(QDir(server / "state/morvantix").entryList({"*.journal"}, QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, ShareIdentity, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.label);
                         });

// Nothing changed: the same share renames every file, and undo takes each back.
TEST(ShareIdentityUnchanged, EveryFileIsRenamedAndTakenBack) {
    if (!CanMount())
        GTEST_SKIP() << "needs root, /dev/fuse and a mount namespace of its own "
                        "(tests/fault/run-private.sh)";
    TestDir server, mount, state;
    MakeServer(server);
    PathNumberMount share(server.Path(), mount.Path());
    ASSERT_TRUE(share.Mounted());
    const auto before = Files(server);
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.Path()));
    const CliRun run = RunCli(
        {"--prepend", "p_", "--apply", mount / "share/report.txt", mount / "share/keep.txt"});
    const auto renamed = Files(server);
    const CliRun undo = RunCli({"undo"});
    qputenv("XDG_STATE_HOME", oldState);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(renamed.count("share/p_report.txt") && renamed.count("share/p_keep.txt"));
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(Files(server), before);
}

}  // namespace
