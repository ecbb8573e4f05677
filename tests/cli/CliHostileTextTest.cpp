// What reaches the terminal and the disk from hostile texts: tags that try
// to hide a file or steer the terminal, names on disk with control
// characters, and the history of an apply killed half-way.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "CliRun.h"
#include "MediaFixtures.h"
#include "Progress.h"
#include "StateHome.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

class CliHostile : public ::testing::Test {
  protected:
    TestDir state, data, dir;
    void SetUp() override {
        UseStateHome(state.Path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    }
};

// Camera models written into real photos; each photo is named by its model.
TEST_F(CliHostile, TagsReachNamesOnDiskCleaned) {
    struct Case {
        QString model;
        QString name;  // what the photo is called afterwards
    };
    const Case cases[] = {
        {U(".hidden"), U("hidden.jpg")},
        {U("EOS\nR6"), U("EOS R6.jpg")},
        {U("EOS\rR5"), U("EOS R5.jpg")},
        {U("\x1b[2J\x1b[31mred"), U("[2J[31mred.jpg")},
        {U("evil\u202Egpj.exe"), U("evilgpj.exe.jpg")},
        {U("../../up"), U("／..／up.jpg")},
    };
    QStringList expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        WriteJpeg(dir / QStringLiteral("IMG_%1.jpg").arg(i), {{}, U("Maker"), cases[i].model});
        expected << cases[i].name;
    }
    const CliRun plan = RunCli({"--template", U("{카메라}"), "--json", dir.Path()});
    EXPECT_EQ(plan.status, 0) << plan.err.toStdString();
    ASSERT_EQ(plan.Lines().size(), qsizetype(std::size(cases)));
    for (const QByteArray& line : plan.Lines()) {
        const QString to = QJsonDocument::fromJson(line).object()["to"].toString();
        EXPECT_TRUE(expected.contains(to.mid(dir.Path().size() + 1))) << to.toStdString();
    }

    const CliRun run = RunCli({"--template", U("{카메라}"), "--apply", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains('\x1b'));
    EXPECT_FALSE(run.out.contains('\r'));
    QStringList onDisk = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    onDisk.sort();
    expected.sort();
    EXPECT_EQ(onDisk, expected);
}

// Names already on disk with what a terminal would obey: plain lines show
// them escaped as `ls --escape` does; JSON keeps them exact.
TEST_F(CliHostile, NamesPrintedToATerminalShowControlCharactersEscaped) {
    struct Case {
        QString name;
        QByteArray shown;  // as a plain line shows it
    };
    const Case cases[] = {
#ifndef _WIN32  // Windows takes no control character below U+0020 in a name
        {U("esc\x1b[31mred"), "esc\\033[31mred"},
        {U("line\nbreak"), "line\\nbreak"},
        {U("carriage\rreturn"), "carriage\\rreturn"},
        {U("tab\tbell\x07"), "tab\\tbell\\a"},
#endif
        {U("rlo\u202Etxt.exe"), "rlo\\342\\200\\256txt.exe"},
        {U("isolate\u2066x\u2069"), "isolate\\342\\201\\246x\\342\\201\\251"},
        {U("c1\u009b31m del\x7f"), "c1\\302\\23331m del\\177"},
#ifndef _WIN32  // nor a backslash, its separator
        {U("back\\slash"), "back\\\\slash"},
#endif
        {U("한글 이름"), "한글 이름"},
    };
    for (const Case& c : cases)
        dir.File(c.name + U(".txt"));
    const QByteArray folder = QFile::encodeName(dir.Path()) + '/';
    const CliRun plain = RunCli({"--prepend", "x_", dir.Path()});
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    const QList<QByteArray> lines = plain.Lines();
    EXPECT_EQ(lines.size(), qsizetype(std::size(cases)));
    for (const Case& c : cases) {
        const QByteArray line = folder + c.shown + ".txt → " + folder + "x_" + c.shown + ".txt";
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << plain.out.toStdString();
    }
    EXPECT_FALSE(plain.out.contains('\x1b'));
    EXPECT_FALSE(plain.out.contains('\r'));

    const CliRun json = RunCli({"--prepend", "x_", "--json", dir.Path()});
    QStringList from;
    for (const QByteArray& line : json.Lines())
        from << QJsonDocument::fromJson(line).object()["from"].toString();
    for (const Case& c : cases)
        EXPECT_TRUE(from.contains(dir / (c.name + U(".txt")))) << c.shown.toStdString();
    EXPECT_FALSE(json.out.contains('\x1b'));

    // Applied, the real names are renamed; messages escape the names they hold.
    const CliRun apply = RunCli({"--prepend", "x_", "--apply", dir.Path()});
    EXPECT_EQ(apply.status, 0) << apply.err.toStdString();
    for (const Case& c : cases)
        EXPECT_TRUE(dir.Exists(U("x_") + c.name + U(".txt"))) << c.shown.toStdString();
    const CliRun missing = RunCli({"--prepend", "x_", dir / U("gone\x1b[2J")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("gone\\033[2J")) << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains('\x1b'));
}

// A name inside a message is written as a row's name is: a line break in a
// path that names nothing, in a preset's path or name, in a journal's folder
// or in what a preset file holds never starts a line of its own.
TEST_F(CliHostile, NamesInsideMessagesCannotForgeALine) {
    const QString forged = U("\nFORGED 완료\x1b[2J");
    const QByteArray shown = "\\nFORGED 완료\\033[2J";
    const QByteArray inJson = "\\nFORGED 완료\\u001b[2J";  // the same, written in JSON
    dir.File("a.txt", "A");
    TestDir lists;
#ifndef _WIN32  // Windows takes no line break or escape in a name
    const QString brokenPreset = lists.File(U("broken") + forged + U(".json"), "{");
#endif
    const QString commandPreset = lists.File(
        "command.json", R"({"version": 1, "steps": [{"command": "x)" + inJson + R"("}]})");
    const QString fieldPreset =
        lists.File("field.json", R"({"version": 1, "steps": [{"command": "case", "x)" + inJson +
                                     R"(": "upper"}]})");
    const QString recordsList = lists.File("records.txt", "a.txt\0gone" + forged.toUtf8() + '\0');
    struct Case {
        const char* what;
        QStringList args;
    };
    const Case cases[] = {
        {"a path naming nothing", {"--prepend", "x_", dir / (U("gone") + forged)}},
        {"a list record naming nothing", {"-0", "--from", recordsList, "--prepend", "x_"}},
        {"a preset file that is not there",
         {"--preset", lists / (U("none") + forged + U(".json")), "a.txt"}},
#ifndef _WIN32
        {"a preset file that is no JSON", {"--preset", brokenPreset, "a.txt"}},
#endif
        {"a preset by a name that is not there", {"--preset", U("name") + forged, "a.txt"}},
        {"a preset's unknown command", {"--preset", commandPreset, "a.txt"}},
        {"a preset's unknown field", {"--preset", fieldPreset, "a.txt"}},
        {"an unknown option", {U("--x") + forged, "a.txt"}},
    };
    const auto before = dir.Snapshot();
    const auto expectEscaped = [&](const CliRun& run) {
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(shown)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains('\x1b'));
        for (const QByteArray& line : run.err.split('\n'))
            EXPECT_FALSE(line.startsWith("FORGED")) << run.err.toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectEscaped(RunCli(c.args, {}, dir.Path()));
    }
    // A journal's folder that cannot be made is named as it is refused.
#ifdef _WIN32  // there no such name can be made: nor the folder below it
    const QString state = lists / (U("state") + forged);
#else
    const QString state = lists.File(U("state") + forged);
#endif
    UseStateHome(state);
    expectEscaped(RunCli({"--prepend", "x_", "--apply", dir / "a.txt"}));
    EXPECT_EQ(dir.Snapshot(), before);
}

#ifndef _WIN32
// Records of moves are written in batches: an apply killed half-way has
// moved more than its journal records, and its history says how many.
TEST_F(CliHostile, HistoryAfterAKillCountsWhatWasDone) {
    const int files = 20000;
    for (int i = 0; i < files; ++i)
        dir.File(QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0')));
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.Path()).constData(), IN_MOVED_TO),
              0);
    QProcess apply;
    apply.setProgram(QStringLiteral(MORVANTIX_CLI));
    apply.setArguments({"--prepend", "x_", "--apply", dir.Path()});
    apply.setStandardOutputFile(QProcess::nullDevice());
    apply.setStandardErrorFile(QProcess::nullDevice());
    apply.start();
    ASSERT_TRUE(apply.waitForStarted(-1));
    // The first rename done, the apply is killed where it stands.
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    ASSERT_GT(::read(watch, event, sizeof event), 0);
    ::kill(pid_t(apply.processId()), SIGKILL);
    apply.waitForFinished(-1);
    ::close(watch);
    const int renamed = int(QDir(dir.Path()).entryList({"x_*"}, QDir::Files).size());
    ASSERT_GT(renamed, 0);
    ASSERT_LT(renamed, files) << "the apply ended before it could be killed";

    const CliRun history = RunCli({"history"});
    EXPECT_EQ(history.status, 0);
    ASSERT_EQ(history.Lines().size(), 1) << history.out.toStdString();
    EXPECT_FALSE(history.out.contains(U("파일 0개").toUtf8())) << history.out.toStdString();
    EXPECT_TRUE(history.out.contains(
        U("파일 %1개 (끝나지 않은 채 멈춤)").arg(GroupedCount(renamed)).toUtf8()))
        << history.out.toStdString() << " renamed " << renamed;
    const CliRun json = RunCli({"history", "--json"});
    const QJsonObject object = QJsonDocument::fromJson(json.Lines().value(0)).object();
    EXPECT_EQ(object["renamed"].toInt(-1), renamed);
    EXPECT_FALSE(object["finished"].toBool(true));

    // Taken back, every file has its name again.
    const CliRun undo = RunCli({"undo"});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(QDir(dir.Path()).entryList({"x_*"}, QDir::Files).size(), 0);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files).size(), files);
}
#endif
}  // namespace
