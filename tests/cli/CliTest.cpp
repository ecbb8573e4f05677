// morvantix-cli end to end: the built program on temporary folders.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "CliRun.h"
#include "StateHome.h"
#include "TestDir.h"

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

QByteArray B(const QString& s) {
    return s.toUtf8();
}

class Cli : public ::testing::Test {
  protected:
    TestDir state, data, dir;
    void SetUp() override {
        UseStateHome(state.Path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    }
};

TEST_F(Cli, ADryRunListsThePlanAndRenamesNothing) {
    dir.File("b.jpg", "B");
    dir.File("a.jpg", "A");
    dir.File("note.txt", "N");
    const auto before = dir.Snapshot();
    const CliRun run = RunCli({"--ext", "png", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.Lines(), QList<QByteArray>({B(dir / "a.jpg") + " → " + B(dir / "a.png"),
                                              B(dir / "b.jpg") + " → " + B(dir / "b.png"),
                                              B(dir / "note.txt") + " → " + B(dir / "note.png")}));
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_TRUE(QDir(state.Path()).isEmpty());  // no journal either
}

#ifndef _WIN32
TEST_F(Cli, BrokenKoreanNamesAreMendedAndTheCountIsOnlyTold) {
    // 회의록 as the raw CP949 bytes an archive leaves; 방각하 read as CP437 by an unpacker.
    const QByteArray raw = QFile::encodeName(dir.Path()) + "/\xC8\xB8\xC0\xC7\xB7\xCF.hwp";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "raw", 3), 3);
    ::close(fd);
    dir.File(U("╣µ░ó╟╧.txt"), "437");
    // European names that decode cleanly as CP949 (뢬and, No뎛, 탆_scale) stay.
    const char* const european[] = {"Åland.txt", "Noël", "µm_scale", "España.pdf", "Über.docx"};
    for (const char* name : european)
        dir.File(U(name), name);
    const CliRun run = RunCli({"--fix-hangul", "--apply", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(B(U("2개"))));
    EXPECT_EQ(dir.Read(U("회의록.hwp")), "raw");
    EXPECT_EQ(dir.Read(U("방각하.txt")), "437");
    for (const char* name : european)
        EXPECT_EQ(dir.Read(U(name)), name);
    EXPECT_EQ(dir.Snapshot().size(), 7u);
}
#endif

TEST_F(Cli, OperationsRunInTheOrderGivenOnRelativePaths) {
    dir.File("IMG_2.JPG");
    dir.File("IMG_1.JPG");
    const CliRun run = RunCli({"--replace", "IMG_", "", "--prepend", "_", "--number", "1", "1", "3",
                               "--before", "--case", "ext-lower", "--apply", "."},
                              {}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(dir.Exists("001_1.jpg"));
    EXPECT_TRUE(dir.Exists("002_2.jpg"));
    EXPECT_EQ(dir.Snapshot().size(), 2u);
}

TEST_F(Cli, ExitStatusesSayWhatHappened) {
    dir.File("a.jpg");
    dir.File("a.png");  // .jpg -> .png meets it
    dir.File("ok/c.txt");
    dir.File("presets-broken.json", "{\"version\": 1, \"steps\": [{\"command\": \"zap\"}]}");
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--apply", dir / "ok"}, 0},                  // nothing to do
        {{"--bogus", dir / "ok"}, 2},                  // unknown option
        {{"--replace", "a"}, 2},                       // too few values
        {{"--number", "1", "x", "3", dir / "ok"}, 2},  // bad number
        {{"--case", "sideways", dir / "ok"}, 2},       // bad choice
        {{"--regex", "(", "x", dir / "ok"}, 2},        // the command refuses the pattern
        {{"--preset", "none-such", dir / "ok"}, 2},    // no such preset
        {{"--ext", "png"}, 2},                         // no paths
        {{"--ext", "png", dir / "missing"}, 1},        // unreadable input
        {{"--from", dir / "missing.txt", "--ext", "png"}, 1},
        {{"--preset", dir / "presets-broken.json", dir / "ok"}, 1},  // damaged preset
        {{"--ext", "png", dir / "a.jpg"}, 3},                        // dry run with a problem
        {{"--ext", "png", "--apply", dir / "a.jpg", dir / "ok"}, 3},
    };
    const auto before = dir.Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status == 2)
            EXPECT_TRUE(run.err.size() > 0);
    }
    EXPECT_EQ(dir.Snapshot(), before);  // nothing renamed by any of them

    const CliRun help = RunCli({"--help"});
    EXPECT_TRUE(help.out.startsWith(B(U("사용법: morvantix-cli"))));
    const CliRun problem = RunCli({"--ext", "png", "--apply", dir / "a.jpg"});
    EXPECT_EQ(problem.Lines().size(), 1);
    EXPECT_TRUE(problem.out.contains(B(U("(문제: "))));
}

// Each path given is looked at once, where it is added: one that names
// nothing stops the run before anything moves, named as it was written,
// wherever it stands among the others and with or without a path list.
TEST_F(Cli, AMissingPathStopsTheRunAndIsNamedAsGiven) {
    dir.File("ok/a.jpg");
    dir.File("b.jpg");
    dir.File("list.txt", B(dir / "b.jpg") + "\n");
    const auto before = dir.Snapshot();
    const QStringList cases[] = {
        {"--ext", "png", "--apply", "ok", "gone.jpg"},
        {"--ext", "png", "--apply", "gone.jpg", "ok"},
        {"--ext", "png", "--apply", "--from", dir / "list.txt", "ok", "gone.jpg"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCli(args, {}, dir.Path());
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(B(U("찾을 수 없습니다: gone.jpg")))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(dir.Snapshot(), before);
    }
}

// A folder the system will not rename in, even for root: its rows fail at
// apply time, which no plan check can see.
class ImmutableFolder {
  public:
    explicit ImmutableFolder(const QString& path) : m_path(path) {
        m_set = QProcess::execute("chattr", {"+i", path}) == 0;
    }
    ~ImmutableFolder() {
        if (m_set)
            QProcess::execute("chattr", {"-i", m_path});
    }
    bool Set() const { return m_set; }

  private:
    QString m_path;
    bool m_set;
};

TEST_F(Cli, RowsThatFailAtApplyGiveFourAndTheirReason) {
    dir.File("free/a.txt");
    dir.File("stuck/b.txt");
    ImmutableFolder stuck(dir / "stuck");
    if (!stuck.Set())
        GTEST_SKIP() << "chattr +i is not available here";
    const CliRun run = RunCli({"--append", "-x", "--apply", "--json", dir.Path()});
    EXPECT_EQ(run.status, 4) << run.err.toStdString();
    EXPECT_TRUE(dir.Exists("free/a-x.txt"));
    EXPECT_TRUE(dir.Exists("stuck/b.txt"));
    const QList<QByteArray> lines = run.Lines();
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject renamed = QJsonDocument::fromJson(lines[0]).object();
    const QJsonObject failed = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(renamed["status"].toString(), "renamed");
    EXPECT_TRUE(renamed["reason"].isNull());
    EXPECT_EQ(failed["from"].toString(), dir / "stuck/b.txt");
    EXPECT_EQ(failed["status"].toString(), "failed");
    EXPECT_FALSE(failed["reason"].toString().isEmpty());
}

// Rows sent to the null device are not made, and the run ends without
// freeing its memory: the work, the messages, the status and the journal
// stay as they are when the rows are read.
TEST_F(Cli, RowsSentNowhereChangeNothingButTheirText) {
    dir.File("a.jpg");
    dir.File("b.jpg");
    dir.File("clash/c.jpg");
    dir.File("clash/c.png");
    struct Case {
        QStringList args;
        int status;
        const char* told;  // on standard error
        bool renamed;
    };
    const Case cases[] = {
        {{"--ext", "png", dir / "a.jpg"}, 0, "", false},  // a dry run
        {{"--ext", "png", "--apply", dir / "clash/c.jpg"}, 3, "문제가 있는 행이 1개", false},
        {{"--ext", "png", "--apply", dir / "a.jpg", dir / "b.jpg"},
         0,
         "파일 이름 2개를 변경하였습니다.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess run;
        run.setProgram(QStringLiteral(MORVANTIX_CLI));
        run.setArguments(c.args);
        run.setStandardOutputFile(QProcess::nullDevice());
        run.start();
        ASSERT_TRUE(run.waitForFinished(-1));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.status);
        EXPECT_TRUE(run.readAllStandardError().contains(B(U(c.told))));
        EXPECT_EQ(dir.Exists("a.png") && dir.Exists("b.png"), c.renamed);
    }
    // The apply's journal is whole: undo takes it back.
    const CliRun undo = RunCli({"undo"});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_TRUE(dir.Exists("a.jpg") && dir.Exists("b.jpg") && !dir.Exists("a.png"));
}

// Rows sent nowhere are added as the disk lists them; a plan whose names
// free each other in turn still runs in the window's order, each name freed
// before it is taken.
TEST_F(Cli, RowsSentNowhereStillFreeTheirNamesInTurn) {
    QStringList chain;  // y, xy, xxy, ...: each takes the name of the next
    for (QString name = QStringLiteral("y"); chain.size() < 12; name.prepend(u'x'))
        chain.push_back(dir.File(name, name.toUtf8()));
    dir.File("alone.txt");
    QProcess run;
    run.setProgram(QStringLiteral(MORVANTIX_CLI));
    run.setArguments({"--prepend", "x", "--apply", dir.Path()});
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start();
    ASSERT_TRUE(run.waitForFinished(-1));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(dir.Exists("xalone.txt"));
    EXPECT_FALSE(dir.Exists("y"));
    QString name = QStringLiteral("xy");
    for (int i = 0; i < 12; ++i, name.prepend(u'x')) {
        QFile file(dir / name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        EXPECT_EQ(file.readAll(), name.mid(1).toUtf8());  // the item once one name shorter
    }
}

#ifndef _WIN32  // Windows removes no folder a program works in
// Started in a folder removed meanwhile, "." names nothing, least of all the root.
TEST_F(Cli, ARelativePathInARemovedWorkingFolderIsRefused) {
    const QString gone = dir.Folder("gone");
    QProcess run;
    run.setProgram(QStringLiteral("/bin/sh"));
    run.setArguments({"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\" --ext png .", "sh", gone,
                      QStringLiteral(MORVANTIX_CLI)});
    run.start();
    ASSERT_TRUE(run.waitForFinished(-1));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(run.readAllStandardOutput().isEmpty());  // no plan of anything
    EXPECT_TRUE(run.readAllStandardError().contains(B(U("작업 폴더를 알 수 없어"))));
}
#endif

TEST_F(Cli, UndoTakesBackTheNewestApplyAndHistoryListsIt) {
    dir.File("a.txt", "A");
    dir.File("sub/b.txt", "B");
    const auto before = dir.Snapshot();
    EXPECT_EQ(RunCli({"--prepend", "new-", "--apply", dir.Path()}).status, 0);
    EXPECT_TRUE(dir.Exists("new-a.txt") && dir.Exists("sub/new-b.txt"));
    const CliRun history = RunCli({"history"});
    EXPECT_EQ(history.status, 0);
    ASSERT_EQ(history.Lines().size(), 1);
    EXPECT_TRUE(history.out.contains(B(U("파일 2개"))));

    const CliRun undo = RunCli({"undo"});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_TRUE(RunCli({"history"}).out.isEmpty());
    const CliRun nothing = RunCli({"undo"});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_TRUE(nothing.err.contains(B(U("되돌릴 변경이 없습니다."))));
}

#ifndef _WIN32
// A name in Latin-1, as old archives leave them: not UTF-8.
TEST_F(Cli, NamesThatAreNotUtf8KeepTheirBytesThroughPlanApplyAndJson) {
    const QByteArray folder = QFile::encodeName(dir.Path());
    const QByteArray raw = folder + "/caf\xe9 \xff.jpg";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    // Paths on standard input, NUL-separated, relative to the working folder.
    const QByteArray input = QByteArray("caf\xe9 \xff.jpg") + '\0';
    const CliRun plan = RunCli({"--from", "-", "-0", "--ext", "png", "--json"}, input, dir.Path());
    EXPECT_EQ(plan.status, 0) << plan.err.toStdString();
    ASSERT_EQ(plan.Lines().size(), 1);
    const QByteArray line = plan.Lines()[0];
    EXPECT_TRUE(line.contains("caf\\udce9 \\udcff.jpg\"")) << line.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    EXPECT_EQ(object["status"].toString(), "planned");
    EXPECT_EQ(QByteArray::fromHex(object["from_bytes"].toString().toLatin1()), raw);
    EXPECT_EQ(QByteArray::fromHex(object["to_bytes"].toString().toLatin1()),
              folder + "/caf\xe9 \xff.png");

    // The plain plan writes the bytes as they are.
    const CliRun plain = RunCli({"--ext", "png", dir.Path()});
    EXPECT_EQ(plain.out, raw + " → " + folder + "/caf\xe9 \xff.png\n");

    const CliRun apply = RunCli({"--ext", "png", "--apply", "--json", dir.Path()});
    EXPECT_EQ(apply.status, 0) << apply.err.toStdString();
    EXPECT_EQ(::access((folder + "/caf\xe9 \xff.png").constData(), F_OK), 0);
    EXPECT_NE(::access(raw.constData(), F_OK), 0);
    EXPECT_TRUE(apply.out.contains("\"status\":\"renamed\""));
    EXPECT_EQ(RunCli({"undo"}).status, 0);
    EXPECT_EQ(::access(raw.constData(), F_OK), 0);
}
#endif

TEST_F(Cli, FoldersThemselvesWithFolders) {
    dir.File("album/a.txt");
    const CliRun run = RunCli({"--folders", "--append", "-2026", "--apply", dir / "album"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(dir.Exists("album-2026/a.txt"));
}

}  // namespace
