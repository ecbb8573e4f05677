#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "Columns.h"
#include "CommandIds.h"
#include "MainDialog.h"
#include "QtPrinters.h"
#include "ScriptedPrompts.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct Window {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog dialog{&prompts, &clipboard};

    ListControl& List() { return dialog.List(); }
    QString Status() const { return dialog.Status()->text(); }
    QVariant Cell(int row, int role) { return List().data(List().index(row, ColNewName), role); }
    bool Tinted(int row) { return Cell(row, Qt::BackgroundRole).isValid(); }
};

TEST(ToolsMenu, StandsAfterTheFunctionsMenuWithPicturesAndTooltips) {
    Window w;
    QMenu* menu = w.dialog.menuBar()->actions().at(4)->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->toolTipsVisible());
    QStringList texts;
    for (QAction* a : menu->actions()) {
        texts.push_back(a->text());
        if (a->isSeparator())
            continue;
        EXPECT_NE(a->toolTip(), a->text()) << a->text().toStdString();
        if (a->text().startsWith(U("프리셋")))
            continue;
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        EXPECT_FALSE(a->isEnabled());  // nothing to act on yet
    }
    EXPECT_EQ(texts,
              QStringList({U("정규식 바꾸기"), U("대소문자 바꾸기"), U("한글 자모 합치기 (NFC)"),
                           U("정보로 이름 짓기"), U("깨진 한글 이름 고치기"), U("한자를 한글로"),
                           U("로마자로 바꾸기"), U("겹치는 이름에 번호 붙이기"), QString(),
                           U("프리셋 저장…"), U("프리셋 적용…")}));
    EXPECT_EQ(w.dialog.Action(ID_REGEX_REPLACE), menu->actions()[0]);
    EXPECT_EQ(w.dialog.Action(ID_COMPOSE_NFC), menu->actions()[2]);
    EXPECT_EQ(w.dialog.Action(ID_NAME_FROM_INFO), menu->actions()[3]);
    EXPECT_EQ(w.dialog.Action(ID_ROMANIZE), menu->actions()[6]);
    EXPECT_EQ(w.dialog.Action(ID_NUMBER_CLASHES), menu->actions()[7]);
    EXPECT_TRUE(menu->actions()[8]->isSeparator());
    // Presets can be picked, and deleted, with an empty list.
    EXPECT_EQ(w.dialog.Action(ID_APPLY_PRESET), menu->actions()[10]);
    EXPECT_TRUE(w.dialog.Action(ID_APPLY_PRESET)->isEnabled());
}

TEST(PlanMarksInWindow, RowsAndStatusFollowEveryCommand) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("b.txt");
    d.File("taken.txt");
    Window w;
    w.dialog.DropPaths({a, b});
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 0개 · 문제 0개"));
    EXPECT_FALSE(w.Tinted(0));

    // Both rows aim at one name: both marked, with the reason in the tooltip.
    w.prompts.AnswerInput("^.$", "same", 0);
    w.dialog.OnCommand(ID_REGEX_REPLACE);
    EXPECT_EQ(w.List().GetItemText(1, ColNewName), "same.txt");
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 2개 · 문제 2개"));
    EXPECT_TRUE(w.Tinted(0));
    EXPECT_EQ(w.Cell(1, Qt::BackgroundRole).value<QColor>(), QColor(255, 214, 214));
    EXPECT_EQ(w.Cell(1, Qt::ToolTipRole).toString(),
              U("다른 항목과 바꿀 이름이 같습니다. (영문 대소문자 구별 없음)"));

    // A name already on disk marks only its row.
    w.prompts.AnswerInput("same", "taken", 0);
    w.dialog.OnCommand(ID_REGEX_REPLACE);
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 2개 · 문제 2개"));
    w.dialog.OnCommand(ID_RESTORE_NAMES);
    w.List().SetSelected(0, true);
    w.prompts.AnswerInput("taken.txt");
    w.dialog.OnListDblClk();
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 1개 · 문제 1개"));
    EXPECT_EQ(w.Cell(0, Qt::ToolTipRole).toString(),
              U("같은 이름의 파일이나 폴더가 이미 있습니다."));
    EXPECT_FALSE(w.Tinted(1));

    // The marks only inform: the apply still runs, and that row fails there.
    w.prompts.messageAnswers = {IDOK, IDOK};
    w.dialog.OnCommand(ID_APPLY_RENAMES);
    EXPECT_TRUE(w.prompts.messages.back().text.contains(U("변경 실패")))
        << w.prompts.messages.back().text.toStdString();
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 1개 · 문제 1개"));

    // Restoring clears every mark.
    w.dialog.OnCommand(ID_RESTORE_NAMES);
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 0개 · 문제 0개"));
    EXPECT_FALSE(w.Tinted(0));
}

TEST(PlanMarksInWindow, ListingsAreReadAgainAfterAnApply) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("b.txt");
    Window w;
    w.dialog.DropPaths({a, b});
    w.List().SetSelected(1, true);
    w.prompts.AnswerInput("c.txt");
    w.dialog.OnListDblClk();  // b.txt -> c.txt
    w.prompts.messageAnswers = {IDOK, IDOK};
    w.dialog.OnCommand(ID_APPLY_RENAMES);
    ASSERT_TRUE(d.Exists("c.txt"));
    // b.txt is free now; a stale listing would still call it taken.
    w.List().ClearSelection();
    w.List().SetSelected(0, true);
    w.prompts.AnswerInput("b.txt");
    w.dialog.OnListDblClk();
    EXPECT_EQ(w.Status(), U("2 개 · 바뀔 이름 1개 · 문제 0개"));
}

TEST(PlanMarksInWindow, DecomposedHangulIsAHintAndComposingClearsIt) {
    TestDir d;
    const QString nfd = QString::fromUtf16(u"\u1112\u1161\u11AB\u1100\u1173\u11AF.txt");
    const QString path = d.File(nfd);
    Window w;
    w.dialog.DropPaths({path});
    EXPECT_EQ(w.Status(), U("1 개 · 바뀔 이름 0개 · 문제 0개 · 풀어쓴 한글 1개"));
    EXPECT_EQ(w.Cell(0, Qt::BackgroundRole).value<QColor>(), QColor(255, 243, 196));
    w.prompts.AcceptChecklist();
    w.dialog.OnCommand(ID_COMPOSE_NFC);
    EXPECT_EQ(w.List().GetItemText(0, ColNewName), U("한글.txt"));
    // The present name still holds the jamo until the apply.
    EXPECT_EQ(w.Status(), U("1 개 · 바뀔 이름 1개 · 문제 0개 · 풀어쓴 한글 1개"));
    w.prompts.messageAnswers = {IDOK, IDOK};
    w.dialog.OnCommand(ID_APPLY_RENAMES);
    EXPECT_TRUE(d.Exists(U("한글.txt")));
    EXPECT_EQ(w.Status(), U("1 개 · 바뀔 이름 0개 · 문제 0개"));
    EXPECT_FALSE(w.Tinted(0));
}
}  // namespace
