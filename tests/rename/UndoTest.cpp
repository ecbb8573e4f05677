// Taking an apply back: every name returns, rows follow, and whatever changed
// since fails alone with its reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdio>

#include "Columns.h"
#include "DiskChanges.h"
#include "DiskClock.h"
#include "JournalFormat.h"
#include "JournalStore.h"
#include "PathPieces.h"
#include "RenamePlan.h"
#include "StateHome.h"
#include "UndoApply.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Each test keeps its journals in a state folder of its own.
class Undo : public ::testing::Test {
  protected:
    TestDir state;
    QString Journals() const { return JournalsIn(state.Path()); }
    void SetUp() override { UseStateHome(state.Path()); }
    UndoReport Take(RenamePlan& p) {
        p.prompts.messageAnswers = {IDOK, IDOK};
        return UndoLastApply(p.ws, Journals());
    }
    static void ExpectRowsShow(RenamePlan& p, const QStringList& relative) {
        ASSERT_EQ(p.list.GetItemCount(), relative.size());
        for (int i = 0; i < relative.size(); ++i) {
            const QString path = p.dir / relative[i];
            EXPECT_EQ(p.list.GetItemData(i)->path, path) << i;
            EXPECT_EQ(p.list.GetItemText(i, ColCurrentName), PathStem(path, true)) << i;
            EXPECT_EQ(p.list.GetItemText(i, ColNewName), PathStem(path, true)) << i;
            EXPECT_EQ(p.list.GetItemText(i, ColFolder), PathFolder(path)) << i;
        }
    }
};

TEST_F(Undo, AfterANormalApplyEveryNameAndRowReturns) {
    RenamePlan p({"a.txt", "sub/b.txt", "c.jpg"});
    const auto before = p.dir.Snapshot();
    p.SetNames({"x.txt", "y.txt", "z.png"});
    ASSERT_EQ(p.Apply().renamed, 3);
    const UndoReport r = Take(p);
    EXPECT_EQ(r.undone, 3);
    EXPECT_EQ(p.prompts.messages.at(p.prompts.messages.size() - 2).buttons, Buttons::OkCancel);
    EXPECT_TRUE(p.prompts.messages.at(p.prompts.messages.size() - 2)
                    .text.endsWith(U("파일 이름 3개를 원래대로 되돌리시겠습니까?")));
    EXPECT_EQ(p.Report(), U("파일 이름 3개를 원래대로 되돌렸습니다."));
    EXPECT_EQ(p.dir.Snapshot(), before);
    ExpectRowsShow(p, {"a.txt", "sub/b.txt", "c.jpg"});
}

TEST_F(Undo, CancelAtTheQuestionChangesNothing) {
    RenamePlan p({"a.txt"});
    p.SetNames({"b.txt"});
    p.Apply();
    const auto after = p.dir.Snapshot();
    p.prompts.messageAnswers = {IDCANCEL};
    EXPECT_FALSE(UndoLastApply(p.ws, Journals()).attempted);
    EXPECT_EQ(p.dir.Snapshot(), after);
    // Still there to be taken back.
    EXPECT_EQ(Take(p).undone, 1);
    EXPECT_TRUE(p.dir.Exists("a.txt"));
}

TEST_F(Undo, AfterAPartlyFailedApplyOnlyTheDoneRenamesReturn) {
    RenamePlan p({"a.txt", "b.txt"});
    p.dir.File("taken.txt", "precious");
    p.SetNames({"taken.txt", "b2.txt"});
    const ApplyReport applied = p.Apply();
    ASSERT_EQ(applied.renamed, 1);
    EXPECT_EQ(Take(p).undone, 1);
    EXPECT_EQ(p.Report(), U("파일 이름 1개를 원래대로 되돌렸습니다."));
    EXPECT_EQ(p.dir.Read("a.txt"), "content of a.txt");
    EXPECT_EQ(p.dir.Read("b.txt"), "content of b.txt");
    EXPECT_EQ(p.dir.Read("taken.txt"), "precious");
    EXPECT_FALSE(p.dir.Exists("b2.txt"));
}

TEST_F(Undo, AFolderAndItsFilesRenamedInOnePass) {
    RenamePlan p({"box/", "box/in.txt", "box/deep/", "box/deep/f.txt"}, /*addFolders=*/true);
    const auto before = p.dir.Snapshot();
    p.SetNames({"crate", "out.txt", "shallow", "g.txt"});
    ASSERT_EQ(p.Apply().renamed, 4);
    EXPECT_EQ(p.dir.Read("crate/shallow/g.txt"), "content of box/deep/f.txt");
    EXPECT_EQ(Take(p).undone, 4);
    EXPECT_EQ(p.dir.Snapshot(), before);
    ExpectRowsShow(p, {"box", "box/in.txt", "box/deep", "box/deep/f.txt"});
}

// Folders top/b (holding the listed zz.txt) and top/c (holding another):
// b becomes z and c becomes b before the file's turn; the listed file is
// renamed where it now is, and c's file is never touched.
TEST_F(Undo, AFolderRenamedEarlierInThePassTakesItsListedFileAlong) {
    RenamePlan p({"top/b/", "top/c/", "top/b/zz.txt"}, /*addFolders=*/true);
    p.dir.File("top/c/zz.txt", "c's own");
    const auto before = p.dir.Snapshot();
    p.SetNames({"z", "b", "g.txt"});
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 3);
    EXPECT_EQ(p.dir.Read("top/z/g.txt"), "content of top/b/zz.txt");
    EXPECT_EQ(p.dir.Read("top/b/zz.txt"), "c's own");
    EXPECT_FALSE(p.dir.Exists("top/z/zz.txt"));
    EXPECT_EQ(p.list.GetItemData(2)->path, p.dir / "top/z/g.txt");
    EXPECT_EQ(Take(p).undone, 3);
    EXPECT_EQ(p.dir.Snapshot(), before);
}

TEST_F(Undo, ACaseOnlyRename) {
    RenamePlan p({"abc.txt"});
    p.SetNames({"ABC.txt"});
    ASSERT_EQ(p.Apply().renamed, 1);
    EXPECT_EQ(Take(p).undone, 1);
    EXPECT_TRUE(p.dir.Lists("abc.txt"));
    EXPECT_FALSE(p.dir.Lists("ABC.txt"));
    ExpectRowsShow(p, {"abc.txt"});
}

TEST_F(Undo, WhatChangedSinceFailsWithItsReasonAndTheRestReturns) {
    RenamePlan p({"a.txt", "b.txt", "c.txt"});
    p.SetNames({"a2.txt", "b2.txt", "c2.txt"});
    ASSERT_EQ(p.Apply().renamed, 3);
    ASSERT_TRUE(QFile::rename(p.dir / "a2.txt", p.dir / "a3.txt"));  // renamed again
    // Replaced the way editors save: a new file renamed over the old one
    // (made first, so that it cannot get the freed inode number back).
    p.dir.File("b2.new", "a new file");
    ASSERT_TRUE(RenameOver(p.dir / "b2.new", p.dir / "b2.txt"));
    const UndoReport r = Take(p);
    EXPECT_EQ(r.undone, 1);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(p.Report(),
              U("파일 이름 1개를 원래대로 되돌렸습니다.\n") +
                  QStringLiteral("%1 -> %2 되돌리기 실패 (이름을 바꾼 뒤에 바뀐 항목).\n")
                      .arg(p.dir / "b2.txt", p.dir / "b.txt") +
                  QStringLiteral("%1 -> %2 되돌리기 실패 (찾을 수 없음).\n")
                      .arg(p.dir / "a2.txt", p.dir / "a.txt") +
                  U("되돌리지 못한 항목은 다음에 다시 되돌릴 수 있습니다."));
    EXPECT_EQ(p.dir.Read("c.txt"), "content of c.txt");
    EXPECT_EQ(p.dir.Read("a3.txt"), "content of a.txt");
    EXPECT_EQ(p.dir.Read("b2.txt"), "a new file");
    EXPECT_FALSE(p.dir.Exists("a.txt") || p.dir.Exists("b.txt"));
    ExpectRowsShow(p, {"a2.txt", "b2.txt", "c.txt"});

    // The apply is not forgotten while a row may still go back: once a2.txt
    // is where the apply left it, the next undo returns it. The replaced b2.txt
    // can never go back, so that undo closes the apply.
    ASSERT_TRUE(QFile::rename(p.dir / "a3.txt", p.dir / "a2.txt"));
    const UndoReport again = Take(p);
    EXPECT_EQ(again.undone, 1);
    EXPECT_EQ(again.failed, 1);
    EXPECT_EQ(p.dir.Read("a.txt"), "content of a.txt");
    EXPECT_FALSE(p.Report().contains(U("다음에 다시"))) << p.Report().toStdString();
    p.prompts.messageAnswers = {IDOK};
    EXPECT_FALSE(UndoLastApply(p.ws, Journals()).attempted);
    EXPECT_EQ(p.prompts.messages.back().text, U("되돌릴 변경이 없습니다."));
}

TEST_F(Undo, SuccessiveUndosGoNewestFirstAlsoAfterARestart) {
    {
        RenamePlan p({"one.txt"});
        p.SetNames({"two.txt"});
        p.Apply();
        p.SetNames({"three.txt"});
        p.Apply();
        EXPECT_EQ(Take(p).undone, 1);
        EXPECT_TRUE(p.dir.Exists("two.txt"));
        // The program closes and starts again: a list of its own, the same journals.
        TestWorkspace restarted;
        restarted.prompts.messageAnswers = {IDOK, IDOK};
        EXPECT_EQ(UndoLastApply(restarted.ws, Journals()).undone, 1);
        EXPECT_TRUE(p.dir.Exists("one.txt"));
        EXPECT_FALSE(p.dir.Exists("two.txt"));
        restarted.prompts.messageAnswers = {IDOK};
        EXPECT_FALSE(UndoLastApply(restarted.ws, Journals()).attempted);
        EXPECT_EQ(restarted.prompts.messages.back().text, U("되돌릴 변경이 없습니다."));
    }
}

TEST_F(Undo, TheLastTwentyJournalsAreKept) {
    RenamePlan p({"f0"});
    for (int i = 1; i <= 25; ++i) {
        p.SetNames({QStringLiteral("f%1").arg(i)});
        ASSERT_EQ(p.Apply().renamed, 1);
    }
    EXPECT_EQ(JournalStore(Journals()).Journals().size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Take(p).undone, 1);
    EXPECT_TRUE(p.dir.Exists("f5"));
    p.prompts.messageAnswers = {IDOK};
    EXPECT_FALSE(UndoLastApply(p.ws, Journals()).attempted);
}

// The disk hands the freed number of a deleted file to the next new one:
// the newcomer under the renamed name is another item, and stays.
TEST_F(Undo, ANewcomerWithTheRenamedFilesNumberIsNotTakenBack) {
    RenamePlan p({"a.txt", "b.txt"});
    p.SetNames({"x-a.txt", "x-b.txt"});
    ASSERT_EQ(p.Apply().renamed, 2);
    const FileStat renamed = *SystemFileSystem().Stat(p.dir / "x-a.txt");
    if (!WaitUntilTheDiskStampsBirthsAfter(p.dir, renamed.created))
        GTEST_SKIP() << "the file system keeps no birth times";
    ASSERT_TRUE(QFile::remove(p.dir / "x-a.txt"));
    p.dir.File("x-a.txt", "newcomer");
    if (SystemFileSystem().Stat(p.dir / "x-a.txt")->inode != renamed.inode)
        GTEST_SKIP() << "the file system gave the newcomer another number";
    const UndoReport r = Take(p);
    EXPECT_EQ(r.undone, 1);
    EXPECT_EQ(r.failed, 1);
    EXPECT_TRUE(
        p.Report().contains(QStringLiteral("%1 -> %2 되돌리기 실패 (이름을 바꾼 뒤에 바뀐 항목).")
                                .arg(p.dir / "x-a.txt", p.dir / "a.txt")))
        << p.Report().toStdString();
    EXPECT_EQ(p.dir.Read("x-a.txt"), "newcomer");
    EXPECT_FALSE(p.dir.Exists("a.txt"));
    EXPECT_EQ(p.dir.Read("b.txt"), "content of b.txt");
}

// A second window holds the newest journal (its recovery question is open):
// undo says so and touches neither it nor an older apply.
TEST_F(Undo, ANewestApplyBusyInAnotherWindowIsNotPassedOver) {
    RenamePlan p({"one.txt"});
    p.SetNames({"two.txt"});
    p.Apply();
    p.SetNames({"three.txt"});
    p.Apply();
    const QStringList journals = JournalStore(Journals()).Journals();
    ASSERT_EQ(journals.size(), 2);
    JournalFile otherWindow;
    ASSERT_EQ(otherWindow.Open(journals[0]), 0);
    const auto before = p.dir.Snapshot();
    const size_t asked = p.prompts.messages.size();
    p.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_FALSE(UndoLastApply(p.ws, Journals()).attempted);
    ASSERT_EQ(p.prompts.messages.size(), asked + 1);
    EXPECT_TRUE(
        p.Report().startsWith(U("마지막 변경을 다른 창에서 사용하고 있어 되돌리지 "
                                "않았습니다. 아무것도 바꾸지 않았습니다.")))
        << p.Report().toStdString();
    EXPECT_EQ(p.dir.Snapshot(), before);
    QFile older(journals[1]);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ReadJournal(older.readAll()).undoBegan);
    otherWindow.Close();
    EXPECT_EQ(Take(p).undone, 1);
    EXPECT_TRUE(p.dir.Exists("two.txt"));
}

// Another window's crash left an unfinished journal among the old ones:
// pruning keeps it for that window's recovery.
TEST_F(Undo, PruningNeverDeletesAnUnfinishedJournal) {
    RenamePlan p({"f0"});
    const FileEntry& e = *p.list.GetItemData(0);
    const std::vector<RenameStep> steps = {
        {e.path, p.dir / "elsewhere", {e.device, e.inode}, false, -1}};
    const QString unfinished = JournalStore(Journals()).Folder() + "/apply-000000000001.journal";
    QDir().mkpath(Journals());
    QFile file(unfinished);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(JournalPlan(steps, 1));
    file.close();
    for (int i = 1; i <= JournalStore::kKept + 2; ++i) {
        p.SetNames({QStringLiteral("f%1").arg(i)});
        ASSERT_EQ(p.Apply().renamed, 1);
    }
    const QStringList kept = JournalStore(Journals()).Journals();
    EXPECT_EQ(kept.size(), JournalStore::kKept + 1);
    EXPECT_EQ(kept.back(), unfinished);
}
}  // namespace
