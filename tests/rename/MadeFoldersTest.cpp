// Folders typed in a name template: made by the apply (each journaled before
// anything moves in), removed by undo only when made by it and empty, and
// found again after a kill between making one and moving into it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AddFiles.h"
#include "ApplyJournal.h"
#include "ApplyRenames.h"
#include "Columns.h"
#include "FileSystem.h"
#include "InfoNaming.h"
#include "JournalFormat.h"
#include "JournalStore.h"
#ifndef _WIN32
#include "KilledApply.h"
#endif
#include "ListEditing.h"
#include "MediaFixtures.h"
#include "StateHome.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "UndoApply.h"

namespace {
QString U(const char* s) {
    // Makes the Korean literals in this file into QStrings.
    return QString::fromUtf8(s);
}

// Three parts split by '/', all from the same date field. The first two become year and month
// folders and the last the file name, as the test below expects.
const char kByMonth[] = "{찍은날짜:yyyy}/{찍은날짜:MM}/{찍은날짜:yyyyMMdd_HHmmss}";

bool IsFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

// The state folder is made the state home in SetUp, so journals land in it and Journals() finds
// them.
class MadeFolders : public ::testing::Test {
  protected:
    TestDir state, d;
    TestWorkspace t;
    QString Journals() const { return JournalsIn(state.Path()); }
    void SetUp() override {
        UseStateHome(state.Path());
        WriteJpeg(d / "IMG_1.jpg", {"2024:05:01 14:30:12", "Canon", "R6", 0});
        // IMG_1 and IMG_2 share a timestamp, so the second gets a _1 suffix. IMG_3 has a different
        // year and month.
        WriteJpeg(d / "IMG_2.jpg", {"2024:05:01 14:30:12", "Canon", "R6", 0});
        WriteJpeg(d / "IMG_3.jpg", {"2023:12:24 20:00:00", "Canon", "R6", 0});
        d.File("IMG_3.xmp", "sidecar");  // goes with its photo
        // Four rows in this order: the three photos, then the sidecar.
        AddBatch(t.ws, {d / "IMG_1.jpg", d / "IMG_2.jpg", d / "IMG_3.jpg", d / "IMG_3.xmp"});
    }
    void Plan() {
        t.prompts.AnswerTemplate(U(kByMonth));
        OnNameFromInfo(t.ws);
    }
    ApplyReport Apply() {
        t.prompts.messageAnswers = {IDOK, IDOK};
        // Both prompts an apply may raise are answered OK.
        return ApplyRenames(t.ws);
    }
    UndoReport Undo() {
        t.prompts.messageAnswers = {IDOK, IDOK};
        // Undo reads the journals from the same state folder the apply wrote to.
        return UndoLastApply(t.ws, Journals());
    }
};

TEST_F(MadeFolders, ATemplateMovesPhotosIntoYearAndMonthAndUndoRemovesTheFolders) {
    const auto before = d.Snapshot();
    Plan();
    EXPECT_EQ(t.Column(ColFolder),
              QStringList({d / "2024/05", d / "2024/05", d / "2023/12", d / "2023/12"}));
    EXPECT_EQ(t.Column(ColNewName), QStringList({"20240501_143012.jpg", "20240501_143012_1.jpg",
                                                 "20231224_200000.jpg", "20231224_200000.xmp"}));
    // 원래 이름으로 takes the folders back with the names.
    RestoreNames(t.ws);
    // Restoring names puts every row's folder back to d as well.
    EXPECT_EQ(t.Column(ColFolder), QStringList(4, d.Path()));
    Plan();
    ASSERT_EQ(Apply().renamed, 4) << t.prompts.messages.back().text.toStdString();
    EXPECT_EQ(d.Read("2024/05/20240501_143012.jpg"), before.at("IMG_1.jpg"));
    EXPECT_EQ(d.Read("2024/05/20240501_143012_1.jpg"), before.at("IMG_2.jpg"));
    EXPECT_EQ(d.Read("2023/12/20231224_200000.xmp"), "sidecar");
    // Each folder was journaled with its identity.
    const QStringList journals = JournalStore(Journals()).Journals();
    ASSERT_FALSE(journals.isEmpty());
    QFile file(journals[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Journal j = ReadJournal(file.readAll());
    // Four folders are made: 2024, 2024/05, 2023 and 2023/12. A parent is listed before its child.
    ASSERT_EQ(j.madeFolders.size(), 4u);
    EXPECT_EQ(j.madeFolders[0].path, d / "2024");
    EXPECT_EQ(j.madeFolders[1].path, d / "2024/05");
    const std::optional<FileStat> made = SystemFileSystem().Stat(d / "2024/05");
    ASSERT_TRUE(made);
    // The identity recorded must match the folder on disk, so undo can tell it is the one it made.
    EXPECT_TRUE(made->Holds(j.madeFolders[1].identity));

    EXPECT_EQ(Undo().undone, 4);
    EXPECT_EQ(d.Snapshot(), before);
    EXPECT_FALSE(d.Exists("2024"));
    EXPECT_FALSE(d.Exists("2023"));
}

TEST_F(MadeFolders, UndoKeepsAFolderThatHoldsSomethingElseAndOneItDidNotMake) {
    // 2023 is not journaled as made, so undo keeps it. 2023/12 was made and is empty after undo,
    // so it goes.
    d.Folder("2023");  // there before: never removed
    Plan();
    ASSERT_EQ(Apply().renamed, 4);
    // This file keeps 2024/05, and so 2024, from being removed while the photos still go back.
    d.File("2024/05/mine.txt", "put there since");
    EXPECT_EQ(Undo().undone, 4);
    EXPECT_TRUE(d.Exists("IMG_1.jpg"));
    EXPECT_TRUE(d.Exists("IMG_3.xmp"));
    EXPECT_EQ(d.Read("2024/05/mine.txt"), "put there since");
    EXPECT_TRUE(IsFolder(d / "2023"));
    EXPECT_FALSE(d.Exists("2023/12"));
}

TEST_F(MadeFolders, AFileWhereAFolderShouldBeFailsThatRowAlone) {
    // A file named 2023 blocks making that folder. Both rows bound for 2023/12 fail with ENOTDIR,
    // while the two 2024 photos still move.
    d.File("2023", "a file, not a folder");
    Plan();
    const ApplyReport report = Apply();
    EXPECT_EQ(report.renamed, 2);
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].error, ENOTDIR);
    EXPECT_EQ(d.Read("2023"), "a file, not a folder");
    EXPECT_TRUE(d.Exists("IMG_3.jpg"));
}

TEST(TemplateFolders, AnEmptyPartDotsOrALeadingSlashAreRefusedWithTheReason) {
    TestDir d;
    d.File("a.txt");
    TestWorkspace t;
    AddBatch(t.ws, {d / "a.txt"});
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"/{이름}", "'/'로 시작"},          {"a//{이름}", "폴더 이름이 없거나"},
        {"./{이름}", "폴더 이름이 없거나"}, {"{폴더}/../{이름}", "폴더 이름이 없거나"},
        {"{이름}/", "'/'로 끝납니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t.prompts.AnswerTemplate(U(c.text));
        OnNameFromInfo(t.ws);
        // Each refused template must give a message holding its reason and leave the folder column
        // as it was.
        ASSERT_FALSE(t.prompts.messages.empty());
        EXPECT_TRUE(t.prompts.messages.back().text.contains(U(c.reason)))
            << t.prompts.messages.back().text.toStdString();
        EXPECT_EQ(t.Column(ColFolder), QStringList({d.Path()}));
    }
    // A '/' from a field is no folder, and a date format's '/' neither.
    t.prompts.AnswerTemplate(U("x.y/{수정날짜:yyyy/MM}"));
    OnNameFromInfo(t.ws);
    EXPECT_EQ(t.Column(ColFolder), QStringList({d / "x.y"}));
    EXPECT_TRUE(t.Column(ColNewName)[0].contains(QChar(0xFF0F)))
        << t.Column(ColNewName)[0].toStdString();
}

#ifndef _WIN32
// Stops the process for good before its first move of an item (a folder made
// gets its own name by a move too: that one goes on), once the parent is told.
class StoppingFileSystem : public PlatformFileSystem {
  public:
    // Write end of the pipe that KillApplyWhenItSignals hands over. The parent reads it to know
    // when to kill.
    int pipe = -1;
    int MoveListed(const QString& from, const QString& to, const FileIdentity& id,
                   MoveNotes* notes) override {
        // Moves of the temporary folder names pass, so folders get made and named. Only the first
        // move of a listed item stops.
        if (from.contains(QStringLiteral(".morvantix-folder-")))
            return PlatformFileSystem::MoveListed(from, to, id, notes);
        // The parent is told, and the process then blocks until killed. If telling fails it exits
        // with 3.
        if (::write(pipe, "!", 1) != 1)
            ::_exit(3);
        for (;;)
            ::pause();
        return PlatformFileSystem::MoveListed(from, to, id, notes);
    }
};

TEST_F(MadeFolders, AKillBetweenMakingAFolderAndMovingIntoItLeavesNoFolderAfterTheNextStart) {
    const auto before = d.Snapshot();
    Plan();
    std::vector<RenameStep> steps;
    for (int i = 0; i < t.list.GetItemCount(); ++i) {
        const FileEntry& e = *t.list.GetItemData(i);
        // Steps are built from the rows: current path to folder plus new name, with the identity
        // kept at adding, and none marked as folders.
        steps.push_back(
            {e.path, t.list.GetItemText(i, ColFolder) + u'/' + t.list.GetItemText(i, ColNewName),
             IdentityOf(e), false, -1});
    }
    // The engine runs in a separate process with a journal, so a kill leaves the journal and the
    // made folders behind.
    ASSERT_TRUE(KillApplyWhenItSignals([&](int pipe) {
        StoppingFileSystem fs;
        fs.pipe = pipe;
        const JournalStore store(Journals());
        ApplyJournal journal(store);
        RenameEngine engine(fs, nullptr, QString());
        engine.SetLog(&journal);
        engine.Run(steps);
    }));
    EXPECT_TRUE(IsFolder(d / "2024/05"));  // made, nothing in it yet

    TestWorkspace fresh;
    // A fresh start finds the unfinished journal. With nothing moved there is nothing to ask, and
    // it removes the folders it made.
    RecoverUnfinishedApplies(fresh.ws, Journals());
    EXPECT_TRUE(fresh.prompts.messages.empty());  // nothing moved: nothing to ask
    EXPECT_FALSE(d.Exists("2024"));
    EXPECT_EQ(d.Snapshot(), before);
    // Four entries remain: the three photos and the sidecar, with no folder left.
    EXPECT_EQ(QDir(d.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
}
#endif

}  // namespace
