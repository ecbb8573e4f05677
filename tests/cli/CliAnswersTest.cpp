// Every answer a command takes is checked once, whichever door it came
// through: an option of morvantix-cli or a step of a preset file. A wrong one
// is refused with its reason in Korean, and nothing on disk moves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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

class CliAnswers : public ::testing::Test {
  protected:
    TestDir state, data, dir, elsewhere;
    void SetUp() override {
        UseStateHome(state.Path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    }
    bool NoJournal() const { return QDir(state.Path()).isEmpty(); }
    // A preset file of one step, written as a user might write it by hand.
    QString Preset(const QByteArray& step) {
        return data.File("preset.json", "{\"version\": 1, \"steps\": [" + step + "]}");
    }
};

TEST_F(CliAnswers, AWrongOptionIsAUsageErrorWithItsReasonAndMovesNothing) {
    dir.File("a.txt");
    dir.File("b.txt");
    struct Case {
        QStringList args;
        const char* reason;
    };
    const Case cases[] = {
        // Out of range: refused, never cut down to what fits.
        {{"--number", "3000000000", "1", "3"}, "시작값은 0부터 2,147,483,647까지"},
        {{"--number", "-1", "1", "3"}, "시작값은 0부터"},
        {{"--number", "0", "0", "3"}, "증가값은 1부터"},
        {{"--number", "0", "-5", "3"}, "증가값은 1부터"},
        {{"--number", "0", "3000000000", "3"}, "증가값은 1부터"},
        {{"--number", "0", "1", "0"}, "자리수는 1부터 255까지"},
        {{"--number", "0", "1", "256"}, "자리수는 1부터 255까지"},
        {{"--number", "0", "1", "99999999999999999999"}, "정수로"},
        // The template's {번호}, checked as its dialog checks it.
        {{"--template", U("{번호}"), "--start", "9223372036854775807"}, "시작값은 0부터"},
        {{"--template", U("{번호}"), "--step", "-5"}, "증가값은 1부터"},
        {{"--template", U("{번호}"), "--step", "0"}, "증가값은 1부터"},
        {{"--template", U("{번호}"), "--digits", "0"}, "자리수는 1부터"},
        // A date format of quoted letters shows no date.
        {{"--template", U("{찍은날짜:'yyyy'}")}, "날짜 형식이 잘못되었습니다"},
        {{"--template", U("{수정날짜:'MM''dd'}")}, "날짜 형식이 잘못되었습니다"},
        {{"--regex", "(", "x"}, "정규식이 올바르지 않습니다"},
    };
    const auto before = dir.Snapshot();
    for (const Case& c : cases) {
        const QStringList args = QStringList(c.args) << "--apply" << dir.Path();
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(B(U(c.reason)))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_TRUE(NoJournal());

    // What the checks let through still works, up to the edge of the range.
    const CliRun edge =
        RunCli({"--number", "2147483647", "2147483647", "1", "--template",
                U("{이름}_{찍은날짜:'y'yy}"), "--missing", "modified", dir / "a.txt"});
    EXPECT_EQ(edge.status, 0) << edge.err.toStdString();
}

TEST_F(CliAnswers, AWrongAnswerInAPresetFileIsRefusedWithItsReasonAndMovesNothing) {
    dir.File("a.txt");
    dir.File("b.txt");
    elsewhere.File("not-a-folder.txt");
    struct Case {
        QByteArray step;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"command": "unify-folder", "folder": "sorted"})", "전체 경로"},
        {R"({"command": "unify-folder", "folder": ""})", "지정되지 않았습니다"},
        {R"({"command": "unify-folder", "folder": ")" + B(elsewhere / "none") + "\"}",
         "찾을 수 없습니다"},
        {R"({"command": "unify-folder", "folder": ")" + B(elsewhere / "not-a-folder.txt") + "\"}",
         "폴더가 아닙니다"},
        {R"({"command": "number", "digits": "3", "start": "3000000000"})", "시작값은 0부터"},
        {R"({"command": "number", "digits": "3", "start": "1", "step": 3000000000})",
         "증가값은 1부터"},
        {R"({"command": "name-from-info", "template": "{번호}", "start": "9223372036854775807"})",
         "시작값은 0부터"},
        {R"({"command": "name-from-info", "template": "{번호}", "step": "-5"})", "증가값은 1부터"},
        {R"({"command": "name-from-info", "template": "{번호}", "step": "0"})", "증가값은 1부터"},
        {R"({"command": "name-from-info", "template": "{찍은날짜:'yyyy'}"})", "날짜 형식"},
        {R"({"command": "regex", "pattern": "(", "replacement": "x"})", "정규식이 올바르지"},
    };
    const auto before = dir.Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.toStdString());
        const CliRun run = RunCli({"--preset", Preset(c.step), "--apply", dir.Path()});
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(B(U(c.reason)))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_TRUE(NoJournal());
}

// The journal holds whole paths, so an undo run from any folder finds the items.
TEST_F(CliAnswers, APresetsUnifyFolderApplyIsTakenBackFromAnotherWorkingFolder) {
    dir.File("in/a.txt", "A");
    dir.File("in/sub/b.txt", "B");
    const QString sorted = dir.Folder("sorted");
    const auto before = dir.Snapshot();
    const QString preset = Preset(R"({"command": "unify-folder", "folder": ")" + B(sorted) +
                                  R"(/"}, {"command": "prepend", "text": "x-"})");
    const CliRun run = RunCli({"--preset", preset, "--apply", "in"}, {}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(dir.Read("sorted/x-a.txt"), "A");
    EXPECT_EQ(dir.Read("sorted/x-b.txt"), "B");

    const CliRun undo = RunCli({"undo"}, {}, elsewhere.Path());
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_TRUE(RunCli({"history"}).out.isEmpty());
}

// An undo that cannot return a row keeps it to be taken back: the apply is
// not forgotten, and once the way is free the next undo returns it.
TEST_F(CliAnswers, AnUndoThatCouldNotReturnARowLeavesItUndoable) {
    dir.File("a.txt", "A");
    dir.File("b.txt", "B");
    ASSERT_EQ(RunCli({"--prepend", "x-", "--apply", dir.Path()}).status, 0);
    dir.File("b.txt", "in the way");  // b's old name taken meanwhile

    const CliRun first = RunCli({"undo"}, {}, elsewhere.Path());
    EXPECT_EQ(first.status, 4) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(B(U("같은 이름이 이미 있음")))) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(B(U("다음에 다시 되돌릴 수 있습니다"))));
    EXPECT_EQ(dir.Read("a.txt"), "A");
    EXPECT_EQ(dir.Read("x-b.txt"), "B");
    EXPECT_FALSE(RunCli({"history"}).out.isEmpty());  // still there to take back

    ASSERT_TRUE(QFile::remove(dir / "b.txt"));
    const CliRun second = RunCli({"undo"});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_EQ(dir.Read("b.txt"), "B");
    EXPECT_FALSE(dir.Exists("x-b.txt"));
    EXPECT_TRUE(RunCli({"history"}).out.isEmpty());
}

// A valid pattern too complex for one name: the other rows are renamed, as in
// the window, and the one given up on is named and keeps its name.
TEST_F(CliAnswers, APatternTooComplexForOneNameRenamesTheOthersAndNamesIt) {
    const QString hard = QString(25, u'a') + "b";  // "(a+)+$" backtracks to the engine's limit
    dir.File(hard + ".txt", "hard");
    dir.File("aaa.txt", "easy");
    dir.File("abc.txt", "none");
    const CliRun run = RunCli({"--regex", "(a+)+$", "x", "--apply", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(B(U("정규식이 너무 복잡해 다음 1개 항목에는 적용하지 못했습니다"))))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(B(hard + ".txt")));
    EXPECT_EQ(dir.Read("x.txt"), "easy");
    EXPECT_EQ(dir.Read(hard + ".txt"), "hard");
    EXPECT_EQ(dir.Read("abc.txt"), "none");
    EXPECT_EQ(dir.Snapshot().size(), 3u);
}

}  // namespace
