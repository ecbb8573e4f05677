// The window and morvantix-cli share presets and one history of applies.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>

#include "CliRun.h"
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

// Each test gets its own state home, data home and file folder. SetUp sets both homes before any
// window or CLI run, so the window and RunCli read the same presets under data/morvantix/presets
// and the same apply history.
class WindowAndCli : public ::testing::Test {
  protected:
    TestDir state, data, dir;
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    void SetUp() override {
        UseStateHome(state.Path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    }
    void MakePhotos(const QString& folder) {
        // Three files per folder; only the two IMG_ names contain the text the tests replace.
        for (const char* name : {"IMG_0031.JPG", "IMG_0007.JPG", "scan 2.png"})
            dir.File(folder + u'/' + U(name));
    }
    // The files of a folder added as the window adds them: NO to the folder question.
    static void AddFolder(MainDialog& window, ScriptedPrompts& prompts, const QString& folder) {
        // IDNO answers the question the drop asks about the folder. The answers are cleared
        // afterwards so that a later message cannot use up a leftover one.
        prompts.messageAnswers = {IDNO};
        window.DropPaths({folder});
        prompts.messageAnswers.clear();
    }
    static QStringList Names(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(WindowAndCli, APresetSavedInTheWindowRenamesAnotherFolderToTheSameNames) {
    MakePhotos("week1");
    MakePhotos("week2");
    MainDialog window(&prompts, &clipboard);
    QApplication::processEvents();
    AddFolder(window, prompts, dir / "week1");

    prompts.AnswerInput("IMG_", U("사진 "));
    window.OnCommand(ID_REPLACE_TEXT);
    prompts.CancelInput();  // a dialog given up is no step
    window.OnCommand(ID_APPEND_TEXT);
    prompts.AnswerInput("3", "1", 1);  // 3 digits from 1, in front
    window.OnCommand(ID_ADD_NUMBERS);
    prompts.AnswerInput({}, {}, 4);  // extensions in lower case
    window.OnCommand(ID_CHANGE_CASE);
    // Three steps: replace, numbers and case. The cancelled append adds none.
    EXPECT_EQ(window.Steps().size(), 3u);

    prompts.AnswerInput(U("매주 사진"));
    window.OnCommand(ID_SAVE_PRESET);
    EXPECT_EQ(prompts.messages.back().text, U("'매주 사진' 프리셋을 저장하였습니다."));
    EXPECT_TRUE(QFile::exists(data / U("morvantix/presets/매주 사진.json")));
    QStringList planned;
    for (int row = 0; row < window.List().GetItemCount(); ++row)
        planned.push_back(window.List().GetItemText(row, ColNewName));
    // Worked example: "IMG_0007.JPG" becomes "사진 0007.JPG" after the replace, then "001사진
    // 0007.JPG" after the numbers (3 digits from 1, in front), then "001사진 0007.jpg" after the
    // extension is lower-cased.
    EXPECT_EQ(planned,
              QStringList({U("001사진 0007.jpg"), U("002사진 0031.jpg"), U("003scan 2.png")}));

    // The CLI finds the preset by the name it was saved under and applies it to week2.
    const CliRun run = RunCli({"--preset", U("매주 사진"), "--apply", dir / "week2"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Names() lists entries sorted by name, while the window keeps its own row order, so planned
    // is sorted before the two are compared.
    planned.sort();
    EXPECT_EQ(Names(dir / "week2"), planned);

    // 원래 이름으로 starts the steps afresh; the preset runs them again in the window.
    window.OnCommand(ID_RESTORE_NAMES);
    EXPECT_TRUE(window.Steps().empty());
    // Choice 0 in the preset dialog applies the preset; choice 1, below, deletes it.
    prompts.AnswerInput({}, {}, 0);  // "적용: 매주 사진"
    window.OnCommand(ID_APPLY_PRESET);
    EXPECT_EQ(window.Steps().size(), 3u);
    QStringList again;
    for (int row = 0; row < window.List().GetItemCount(); ++row)
        again.push_back(window.List().GetItemText(row, ColNewName));
    again.sort();
    EXPECT_EQ(again, planned);

    // The same dialog deletes a preset after asking.
    prompts.AnswerInput({}, {}, 1);  // "삭제: 매주 사진"
    // IDYES confirms the question asked before deleting.
    prompts.messageAnswers = {IDYES};
    window.OnCommand(ID_APPLY_PRESET);
    EXPECT_FALSE(QFile::exists(data / U("morvantix/presets/매주 사진.json")));
}

TEST_F(WindowAndCli, TheCommandLineTakesBackAnApplyMadeInTheWindow) {
    MakePhotos("p");
    const auto before = dir.Snapshot();
    MainDialog window(&prompts, &clipboard);
    QApplication::processEvents();
    AddFolder(window, prompts, dir / "p");
    prompts.AnswerInput("IMG", "DSC");
    window.OnCommand(ID_REPLACE_TEXT);
    // Each message the apply shows is answered OK.
    prompts.messageAnswers = {IDOK, IDOK};
    window.OnCommand(ID_APPLY_RENAMES);
    ASSERT_TRUE(dir.Exists("p/DSC_0007.JPG"));

    // The bare undo reads the shared history and takes back the window's apply, so the folder
    // matches its first snapshot again.
    const CliRun undo = RunCli({"undo"});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST_F(WindowAndCli, TheWindowTakesBackAnApplyMadeOnTheCommandLine) {
    MakePhotos("p");
    const auto before = dir.Snapshot();
    const CliRun run = RunCli({"--replace", "IMG", "DSC", "--apply", dir / "p"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_TRUE(dir.Exists("p/DSC_0031.JPG"));

    MainDialog window(&prompts, &clipboard);
    QApplication::processEvents();
    prompts.messageAnswers = {IDOK, IDOK};
    window.OnCommand(ID_UNDO_APPLY);
    // Two files changed, because only IMG_0031 and IMG_0007 contain "IMG"; "scan 2.png" kept its
    // name.
    EXPECT_EQ(prompts.messages.back().text, U("파일 이름 2개를 원래대로 되돌렸습니다."));
    EXPECT_EQ(dir.Snapshot(), before);
}

}  // namespace
