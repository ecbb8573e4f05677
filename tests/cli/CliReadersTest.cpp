// The files the command line reads (path lists, presets) go through the same
// readers as the window's, tried with what a hostile user or an unlucky one
// hands them: the built morvantix-cli on real temporary folders.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <map>

#include "CliRun.h"
#include "PresetStore.h"
#include "StateHome.h"
#include "TestDir.h"
#include "TextFormat.h"

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A run that takes longer than this has blocked on what it reads.
constexpr int kNoWaitMs = 60000;

class CliReaders : public ::testing::Test {
  protected:
    TestDir state, data, lists;
    void SetUp() override {
        UseStateHome(state.Path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    }
};

// The working folder's files; `renamed` of them get "2024_" before their
// names, and nothing else may move.
std::map<QString, QByteArray> Expected(std::map<QString, QByteArray> files,
                                       const QStringList& renamed) {
    for (const QString& name : renamed) {
        auto node = files.extract(name);
        const qsizetype slash = name.lastIndexOf(u'/') + 1;
        node.key() = name.left(slash) + "2024_" + name.mid(slash);
        files.insert(std::move(node));
    }
    return files;
}

void MakeTree(TestDir& work) {
    work.File("a.txt", "A");
    work.File("b.txt", "B");
    work.File("e f.txt", "EF");
    work.File("keep/c.txt", "C");
    work.File("keep/d.txt", "D");
}

TEST_F(CliReaders, PathListsWithCrLfAndBlankLinesRenameOnlyWhatTheyList) {
    struct Case {
        const char* what;
        QByteArray list;  // "@" stands for the working folder
        bool nul;
        int status;
        const char* said;  // in what the run says, or empty
        QStringList renamed;
    };
    const Case cases[] = {
        {"Windows lines, empty last line",
         "@/a.txt\r\n@/b.txt\r\n\r\n",
         false,
         0,
         "",
         {"a.txt", "b.txt"}},
        {"blank lines of CR, blanks and tabs",
         "\r\n  \r\n\t\r\n@/a.txt\r\n\r\n\r\n",
         false,
         0,
         "",
         {"a.txt"}},
        {"only blank lines", "\r\n\r\n \r\n", false, 0, "", {}},
        {"relative lines",
         "a.txt\r\n./b.txt\r\nkeep/../e f.txt\r\n\r\n",
         false,
         0,
         "",
         {"a.txt", "b.txt", "e f.txt"}},
        {"a blank behind a name", "@/a.txt \r\n", false, 0, "", {"a.txt"}},
        {"the working folder as a dot",
         "@/a.txt\r\n.\r\n",
         false,
         1,
         "작업 폴더나 그 위의 폴더",
         {}},
        {"the working folder as ./", "./\r\n", false, 1, "작업 폴더나 그 위의 폴더", {}},
        {"the working folder by way of a subfolder",
         "keep/..\r\n",
         false,
         1,
         "작업 폴더나 그 위의 폴더",
         {}},
        {"the parent folder", "..\r\n", false, 1, "작업 폴더나 그 위의 폴더", {}},
        {"the working folder written whole", "@\r\n", false, 1, "작업 폴더나 그 위의 폴더", {}},
        {"the root", "/\r\n", false, 1, "작업 폴더나 그 위의 폴더", {}},
        {"a line naming nothing",
         "@/a.txt\r\n@/missing.txt\r\n",
         false,
         1,
         "missing.txt (찾을 수 없음)",
         {}},
        {"NUL records with an empty one",
         QByteArray("a.txt\0\0keep/c.txt\0", 19),
         true,
         0,
         "",
         {"a.txt", "keep/c.txt"}},
        {"a NUL record of a lone CR", QByteArray("a.txt\0\r\0", 8), true, 1, "(찾을 수 없음)", {}},
        {"a NUL record of a dot", QByteArray(".\0", 2), true, 1, "작업 폴더나 그 위의 폴더", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir work;
        MakeTree(work);
        const auto before = work.Snapshot();
        QByteArray list = c.list;
        list.replace('@', QFile::encodeName(work.Path()));
        const QString listPath = lists.File(QStringLiteral("list.txt"), list);
        QStringList args{"--from", listPath, "--prepend", "2024_", "--apply"};
        if (c.nul)
            args.push_back("-0");
        const CliRun run = RunCli(args, {}, work.Path(), kNoWaitMs);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(U(c.said).toUtf8())) << run.err.toStdString();
        EXPECT_EQ(work.Snapshot(), Expected(before, c.renamed));
        EXPECT_TRUE(QDir(work.Path()).exists());
    }
}

TEST_F(CliReaders, ListsInUtf16AndOnStandardInputReadAsTheWindowReadsThem) {
    TestDir work;
    MakeTree(work);
    const auto before = work.Snapshot();
    lists.File("utf16.txt", EncodeTextFile(work / "a.txt" + "\r\n\r\n" + "e f.txt\r\n\r\n"));
    const CliRun utf16 =
        RunCli({"--from", lists / "utf16.txt", "--prepend", "2024_", "--apply"}, {}, work.Path());
    EXPECT_EQ(utf16.status, 0) << utf16.err.toStdString();
    EXPECT_EQ(work.Snapshot(), Expected(before, {"a.txt", "e f.txt"}));

    const CliRun piped = RunCli({"--from", "-", "--prepend", "2024_", "--apply"}, "b.txt\r\n\r\n",
                                work.Path(), kNoWaitMs);
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    EXPECT_EQ(work.Snapshot(), Expected(before, {"a.txt", "e f.txt", "b.txt"}));
}

#ifndef _WIN32
// What is no list file is refused at once with its reason in Korean.
TEST_F(CliReaders, WhatCannotBeAListOrAPresetIsRefusedWithAKoreanReason) {
    TestDir work;
    MakeTree(work);
    const auto before = work.Snapshot();
    ASSERT_EQ(::mkfifo(QFile::encodeName(lists / "fifo").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", lists / "zero.txt"));
    ASSERT_TRUE(QFile::link("/dev/zero", lists / "zero.json"));
    lists.Folder("folder.json");
    lists.SizedFile("huge.json", kMaxPresetBytes + 1);
    struct Case {
        QStringList args;
        const char* said;
    };
    const Case cases[] = {
        {{"--from", lists / "fifo"}, "일반 파일이 아님"},
        {{"--from", lists / "zero.txt"}, "일반 파일이 아님"},
        {{"--from", lists.Path()}, "폴더"},
        {{"--from", lists / "missing.txt"}, "찾을 수 없음"},
        {{"--preset", lists / "fifo", "a.txt"}, "일반 파일이 아님"},
        {{"--preset", lists / "zero.json", "a.txt"}, "일반 파일이 아님"},
        {{"--preset", lists / "folder.json", "a.txt"}, "폴더"},
        {{"--preset", lists / "huge.json", "a.txt"}, "너무 큼"},
        {{"--preset", lists / "missing.json", "a.txt"}, "찾을 수 없음"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(c.args + QStringList{"--prepend", "2024_", "--apply"}, {},
                                  work.Path(), kNoWaitMs);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        const QString said = QString::fromUtf8(run.err);
        EXPECT_TRUE(said.contains(U(c.said))) << said.toStdString();
        for (const char* english : {"directory", "No such", "file to open"})
            EXPECT_FALSE(said.contains(QLatin1String(english))) << said.toStdString();
    }
    EXPECT_EQ(work.Snapshot(), before);
}
#endif

#ifndef _WIN32
// A file the kernel makes up as it is read says it is regular and empty;
// /proc/kmsg then waits for the kernel's next message, for ever. Lists and
// presets there (and under /sys) are refused at once and named, while a
// list that is really empty reads as empty.
TEST_F(CliReaders, FilesTheKernelMakesUpAreRefusedWithoutWaiting) {
    const int kmsg = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (kmsg < 0)
        GTEST_SKIP() << "/proc/kmsg cannot be opened here (needs root with CAP_SYSLOG): "
                     << std::strerror(errno);
    ::close(kmsg);
    TestDir work;
    MakeTree(work);
    const auto before = work.Snapshot();
    const QString empty = lists.File("empty.txt", "");
    const char* refused = "커널이 만들어 내는 파일임";
    struct Case {
        QStringList args;
        const char* file;  // named in the message, or empty
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{"--from", "/proc/kmsg"}, "/proc/kmsg", 1, refused},
        {{"-0", "--from", "/proc/kmsg"}, "/proc/kmsg", 1, refused},
        {{"--preset", "/proc/kmsg", "a.txt"}, "/proc/kmsg", 1, refused},
        {{"--preset", "/sys/kernel/uevent_seqnum", "a.txt"},
         "/sys/kernel/uevent_seqnum",
         1,
         refused},
        {{"--from", empty}, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(c.args + QStringList{"--prepend", "2024_", "--apply"}, {},
                                  work.Path(), kNoWaitMs);
        ASSERT_NE(run.status, -2) << "the reader waited";
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        const QString said = QString::fromUtf8(run.err);
        EXPECT_TRUE(said.contains(U(c.said))) << said.toStdString();
        EXPECT_TRUE(said.contains(U(c.file))) << said.toStdString();
    }
    EXPECT_EQ(work.Snapshot(), before);
}
#endif

// "./", "dir/./" and ".//" mean the folder, as "." does: never an entry "."
// that a rename would try to move.
TEST_F(CliReaders, DotSlashPathsMeanTheFolderItself) {
    struct Case {
        const char* given;
        const char* from;  // the working folder, inside the test's folder
    };
    const Case cases[] = {
#ifndef _WIN32  // Windows renames no folder a program works in
        {"./", "album"},
        {".//", "album"},
#endif
        {"album/./", ""},
        {"./album/.", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TestDir dir;
        dir.File("album/a.txt", "A");
        const CliRun run = RunCli({"--folders", "--append", "_x", "--apply", c.given}, {},
                                  dir / QString::fromUtf8(c.from));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("/.")) << run.out.toStdString();
        EXPECT_EQ(dir.Snapshot(), (std::map<QString, QByteArray>{{"album_x/a.txt", "A"}}));
    }
}

}  // namespace
