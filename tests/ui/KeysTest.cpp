#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QtTest/QTest>

#include "Columns.h"
#include "CommandIds.h"
#include "EntryRows.h"
#include "MainDialog.h"
#include "QtPrinters.h"
#include "ReportView.h"
#include "ScriptedPrompts.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct Keys {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog dialog{&prompts, &clipboard};
    QWidget* view = dialog.View();

    explicit Keys(int rows = 0) {
        for (int i = 0; i < rows; ++i) {
            auto entry = std::make_unique<FileEntry>();
            entry->path = QStringLiteral("/k/%1.txt").arg(i);
            InsertEntryRow(dialog.Ws(), std::move(entry));
        }
    }
    // Ctrl held, the letter pressed and released, then Ctrl released.
    void Chord(Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier) {
        const auto mods = Qt::ControlModifier | extra;
        QTest::keyPress(view, key, mods);
        QTest::keyRelease(view, key, mods);
    }
    QStringList Names() {
        QStringList names;
        for (int i = 0; i < dialog.List().GetItemCount(); ++i)
            names.push_back(dialog.List().GetItemText(i, ColCurrentName));
        return names;
    }
};

TEST(Keys, CtrlLettersDoNothingOnAnEmptyList) {
    Keys k;
    for (Qt::Key key :
         {Qt::Key_S, Qt::Key_Z, Qt::Key_L, Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V})
        k.Chord(key);
    EXPECT_TRUE(k.prompts.messages.empty());
    EXPECT_TRUE(k.prompts.inputs.empty());
    EXPECT_TRUE(k.prompts.titles.isEmpty());
    EXPECT_FALSE(k.clipboard.text.has_value());
}

TEST(Keys, CtrlOAndCtrlShiftVWorkOnAnEmptyList) {
    Keys k;
    k.Chord(Qt::Key_O);
    k.Chord(Qt::Key_O, Qt::ShiftModifier);
    k.Chord(Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(k.prompts.titles,
              QStringList({U("이름 붙일 파일 불러오기"), U("이름 붙일 파일 불러오기"),
                           U("파일에서 경로목록 읽어 추가하기")}));
}

TEST(Keys, CtrlLettersActOnReleaseWithRows) {
    Keys k(3);
    QTest::keyPress(k.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(k.clipboard.text.has_value());  // nothing on the press
    QTest::keyRelease(k.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(*k.clipboard.text, "0.txt\r\n1.txt\r\n2.txt\r\n");
    k.Chord(Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(*k.clipboard.text, "/k/0.txt\r\n/k/1.txt\r\n/k/2.txt\r\n");

    k.prompts.messageAnswers = {IDCANCEL};
    k.Chord(Qt::Key_S, Qt::ShiftModifier);  // Shift changes nothing here
    EXPECT_EQ(k.prompts.messages.back().text, U("실제 파일 이름을 변경하시겠습니까?"));

    k.prompts.CancelInput();
    k.Chord(Qt::Key_A);
    EXPECT_EQ(k.prompts.inputs.back().m_strPrompt, U("정렬 기준 설정"));

    k.Chord(Qt::Key_X);
    k.Chord(Qt::Key_X, Qt::ShiftModifier);
    k.Chord(Qt::Key_V);
    EXPECT_EQ(k.prompts.titles.mid(0, 3),
              QStringList({U("파일명 저장"), U("경로명 저장"), U("바꿀 파일 이름 불러오기")}));

    k.dialog.List().SetItemText(0, ColNewName, "planned");
    k.Chord(Qt::Key_Z);
    EXPECT_EQ(k.dialog.List().GetItemText(0, ColNewName), "0.txt");

    k.Chord(Qt::Key_L);
    EXPECT_EQ(k.dialog.List().GetItemCount(), 0);
}

TEST(Keys, ReleasingCtrlFirstDoesNothing) {
    Keys k(2);
    QTest::keyPress(k.view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(k.view, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(k.view, Qt::Key_C, Qt::NoModifier);
    EXPECT_FALSE(k.clipboard.text.has_value());
}

TEST(Keys, CtrlAPressSelectsNothing) {
    Keys k(3);
    k.dialog.List().SetSelected(1, true);
    QTest::keyPress(k.view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(k.dialog.List().IsSelected(0));
    EXPECT_FALSE(k.dialog.List().IsSelected(2));
}

TEST(Keys, DeleteRemovesSelectedRowsWithAnyModifier) {
    for (Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier}) {
        Keys k(5);
        k.dialog.List().SetSelected(1, true);
        k.dialog.List().SetSelected(3, true);
        QTest::keyPress(k.view, Qt::Key_Delete, mods);
        EXPECT_EQ(k.Names(), QStringList({"0.txt", "2.txt", "4.txt"}));
    }
    Keys k(1);
    k.dialog.List().SetSelected(0, true);
    QTest::keyPress(k.view, Qt::Key_Delete);
    EXPECT_FALSE(k.dialog.Action(ID_APPLY_RENAMES)->isEnabled());  // the last row went
}

TEST(Keys, CommaAndFullStopMoveOnPress) {
    Keys k(4);
    k.dialog.List().SetSelected(2, true);
    QTest::keyPress(k.view, Qt::Key_Comma);
    EXPECT_EQ(k.Names(), QStringList({"0.txt", "2.txt", "1.txt", "3.txt"}));
    QTest::keyPress(k.view, Qt::Key_Less, Qt::ShiftModifier);
    EXPECT_EQ(k.Names(), QStringList({"2.txt", "0.txt", "1.txt", "3.txt"}));
    QTest::keyPress(k.view, Qt::Key_Greater, Qt::ShiftModifier);
    QTest::keyPress(k.view, Qt::Key_Period);
    EXPECT_EQ(k.Names(), QStringList({"0.txt", "1.txt", "2.txt", "3.txt"}));
}

// The list moves as a report list does: Home and End to the first and last
// row whatever column is current, Left and Right only scroll.
TEST(Keys, HomeEndGoToTheEndsAndLeftRightKeepTheRow) {
    Keys k(30);
    k.dialog.resize(300, 200);  // narrower than the columns: there is something to scroll
    k.dialog.show();
    QApplication::processEvents();
    auto* report = static_cast<ReportView*>(k.view);
    report->setCurrentIndex(k.dialog.List().index(5, ColFolder));
    QTest::keyClick(k.view, Qt::Key_End);
    EXPECT_EQ(report->currentIndex().row(), 29);
    EXPECT_TRUE(k.dialog.List().IsSelected(29));
    QTest::keyClick(k.view, Qt::Key_Home);
    EXPECT_EQ(report->currentIndex().row(), 0);
    EXPECT_TRUE(k.dialog.List().IsSelected(0));
    EXPECT_FALSE(k.dialog.List().IsSelected(29));
    const QModelIndex before = report->currentIndex();
    const int scrolled = report->horizontalScrollBar()->value();
    ASSERT_GT(scrolled, 0);  // the folder column is current and shown
    QTest::keyClick(k.view, Qt::Key_Left);
    EXPECT_EQ(report->currentIndex(), before);
    EXPECT_LT(report->horizontalScrollBar()->value(), scrolled);
    QTest::keyClick(k.view, Qt::Key_Right);
    EXPECT_EQ(report->currentIndex(), before);
    EXPECT_EQ(report->horizontalScrollBar()->value(), scrolled);
    QTest::keyClick(k.view, Qt::Key_Down);
    EXPECT_EQ(report->currentIndex().row(), 1);
}

TEST(Keys, EnterDoesNothingAndEscCloses) {
    Keys k(2);
    k.dialog.show();
    QTest::keyPress(k.view, Qt::Key_Return);
    EXPECT_TRUE(k.dialog.isVisible());
    EXPECT_EQ(k.dialog.List().GetItemCount(), 2);
    QTest::keyPress(k.view, Qt::Key_Escape);
    EXPECT_FALSE(k.dialog.isVisible());
    EXPECT_EQ(k.dialog.List().GetItemCount(), 0);
}
}  // namespace
