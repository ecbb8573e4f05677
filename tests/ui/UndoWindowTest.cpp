// Undo and recovery through the real window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include "ApplyJournal.h"
#include "Columns.h"
#include "CommandIds.h"
#include "MainDialog.h"
#include "ScriptedPrompts.h"
#include "StateHome.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

class UndoWindow : public ::testing::Test {
  protected:
    TestDir state, dir;
    void SetUp() override { UseStateHome(state.Path()); }
};

TEST_F(UndoWindow, TheMenuCommandTakesTheApplyBackAndTheRowsFollow) {
    dir.File("a.txt", "A");
    dir.File("box/b.txt", "B");
    const auto before = dir.Snapshot();
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    QApplication::processEvents();  // the start-up look at the journals: nothing to ask
    EXPECT_TRUE(prompts.messages.empty());
    window.DropPaths({dir / "a.txt", dir / "box/b.txt"});
    ListControl& list = window.List();
    list.SetItemText(0, ColNewName, "x.txt");
    list.SetItemText(1, ColNewName, "y.txt");
    prompts.messageAnswers = {IDOK, IDOK};
    window.Action(ID_APPLY_RENAMES)->trigger();
    ASSERT_TRUE(dir.Exists("x.txt") && dir.Exists("box/y.txt"));

    QAction* undo = window.Action(ID_UNDO_APPLY);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->shortcut().isEmpty());
    prompts.messageAnswers = {IDOK, IDOK};
    undo->trigger();
    EXPECT_EQ(prompts.messages.back().text, U("파일 이름 2개를 원래대로 되돌렸습니다."));
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_EQ(list.GetItemText(0, ColCurrentName), "a.txt");
    EXPECT_EQ(list.GetItemText(1, ColNewName), "b.txt");
    EXPECT_EQ(list.GetItemData(1)->path, dir / "box/b.txt");
}

struct Crash {};
class CrashingFileSystem : public PlatformFileSystem {
  public:
    int movesLeft = 0;
    int MoveListed(const QString& from, const QString& to, const FileIdentity& id,
                   MoveNotes* notes) override {
        if (movesLeft-- == 0)
            throw Crash{};
        return PlatformFileSystem::MoveListed(from, to, id, notes);
    }
};

TEST_F(UndoWindow, AtStartAnApplyACrashCutShortIsOfferedBack) {
    std::vector<RenameStep> steps;
    for (const char* name : {"1", "2", "3"}) {
        const QString path = dir.File(name, name);
        steps.push_back(
            {path, path + "-new", SystemFileSystem().Stat(path)->Identity(), false, -1});
    }
    const auto before = dir.Snapshot();
    {
        const JournalStore store;
        ApplyJournal journal(store);
        CrashingFileSystem fs;
        fs.movesLeft = 2;
        RenameEngine engine(fs, nullptr, QString());
        engine.SetLog(&journal);
        EXPECT_THROW(engine.Run(steps), Crash);
    }
    ASSERT_TRUE(dir.Exists("2-new"));

    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    prompts.messageAnswers = {IDYES, IDOK};
    MainDialog window(&prompts, &clipboard);
    EXPECT_TRUE(prompts.messages.empty());  // nothing asked before the window is up
    QApplication::processEvents();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(prompts.messages[0].text.contains(U("되돌리시겠습니까?")));
    EXPECT_EQ(dir.Snapshot(), before);
}
}  // namespace
