#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

#include "Columns.h"
#include "CommandIds.h"
#include "EntryRows.h"
#include "MainDialog.h"
#include "QtPrinters.h"
#include "ReportView.h"
#include "ScriptedPrompts.h"
#include "TestDir.h"
#include "ViewFlags.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct Window {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog dialog{&prompts, &clipboard};

    void Add(const QString& path, std::uint64_t size = 0, bool folder = false) {
        auto entry = std::make_unique<FileEntry>();
        entry->path = path;
        entry->size = size;
        entry->isFolder = folder;
        InsertEntryRow(dialog.Ws(), std::move(entry));
    }
    bool Enabled(int id) { return dialog.Action(id)->isEnabled(); }
    QStringList MenuTexts(int menu) const {
        QStringList texts;
        for (QAction* a : dialog.menuBar()->actions().at(menu)->menu()->actions())
            texts.push_back(a->isSeparator() ? "-" : a->text());
        return texts;
    }
};

TEST(MainWindow, MenusCarryTheirExactTexts) {
    Window w;
    EXPECT_EQ(w.dialog.windowTitle(), "Morvantix");
    const QList<QAction*> bar = w.dialog.menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar[0]->text(), U("파일(&F)"));
    EXPECT_EQ(bar[1]->text(), U("편집(&E)"));
    EXPECT_EQ(bar[2]->text(), U("보기(&V)"));
    EXPECT_EQ(bar[3]->text(), U("기능(&T)"));
    EXPECT_EQ(bar[4]->text(), U("도구(&O)"));
    EXPECT_EQ(bar[5]->text(), U("버전(H)"));
    EXPECT_EQ(w.MenuTexts(0),
              QStringList(
                  {U("경로목록에 파일 추가하기\tCtrl+O"), "-", U("실제 파일 변경\tCtrl+S"),
                   U("원래 이름으로\tCtrl+Z"), U("마지막 변경 되돌리기"),
                   U("경로목록 지우기\tCtrl+L"), U("경로목록 정렬\tCtrl+A"), "-",
                   U("클립보드로 바꿀이름 복사\tCtrl+C"), U("문서파일로 바꿀이름 저장\tCtrl+X"),
                   "-", U("클립보드로 경로목록 복사\tCtrl+Shift+C"),
                   U("문서파일로 경로목록 저장\tCtrl+Shift+X"), "-", U("바꿀이름 불러오기\tCtrl+V"),
                   U("경로목록 불러오기\tCtrl+Shift+V"), "-", U("종료(&X)\tEsc")}));
    EXPECT_EQ(w.MenuTexts(1),
              QStringList({U("위로 올림\t<"), U("아래로 내림\t>"), "-", U("직접 바꾸기")}));
    EXPECT_EQ(w.MenuTexts(2), QStringList({U("전체 경로 표시"), U("파일 크기 표시"),
                                           U("변경 시각 표시"), U("생성 시각 표시")}));
    EXPECT_EQ(w.MenuTexts(3).size(), 19);
    EXPECT_EQ(w.MenuTexts(3).last(), U("경로 통일하기"));
}

TEST(MainWindow, ToolbarsHoldTenButtonsInOrderWithTooltips) {
    Window w;
    auto ids = [&](QToolBar* bar) {
        QStringList order;
        for (QAction* a : bar->actions())
            order.push_back(a->isSeparator() ? "-" : a->toolTip());
        return order;
    };
    EXPECT_EQ(ids(w.dialog.ToolbarEdit()),
              QStringList({U("실제 파일 변경"), "-", U("문자열 바꾸기"), U("앞이름 붙이기"),
                           U("뒷이름 붙이기"), "-", U("이름 지우기"), U("위치 지우기"),
                           U("묶인곳 지우기"), "-", U("숫자만 남기기"), U("자리수 맞추기"),
                           U("번호 붙이기")}));
    EXPECT_EQ(ids(w.dialog.ToolbarList()),
              QStringList({U("원래 이름으로"), "-", U("경로목록 지우기"), U("직접 바꾸기"),
                           U("경로목록 정렬"), "-", U("경로명 앞에"), U("경로명 뒤에"),
                           U("경로 통일하기"), "-", U("확장자 삭제"), U("확장자 추가"),
                           U("확장자 변경")}));
    for (QAction* a : w.dialog.ToolbarEdit()->actions()) {
        if (a->isSeparator())
            continue;
        EXPECT_FALSE(a->icon().isNull());
    }
}

TEST(MainWindow, ColumnsAndWidths) {
    Window w;
    QHeaderView* header = w.dialog.View()->header();
    const char* headers[] = {"현재이름", "바꿀이름", "파일위치", "전체경로",
                             "파일크기", "변경시각", "생성시각"};
    const int widths[] = {150, 150, 100, 0, 0, 0, 0};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(w.dialog.List().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  U(headers[c]));
        EXPECT_EQ(header->sectionSize(c), widths[c]) << c;
    }
}

TEST(MainWindow, LayoutHoldsAtAnySize) {
    Window w;
    w.dialog.show();
    for (QSize size : {QSize(640, 480), QSize(300, 200), QSize(1200, 900)}) {
        w.dialog.resize(size);
        QApplication::processEvents();
        const int W = w.dialog.Client()->width(), H = w.dialog.Client()->height();
        EXPECT_EQ(w.dialog.ToolbarEdit()->geometry(), QRect(0, 0, 44, H - 20));
        EXPECT_EQ(w.dialog.ToolbarList()->geometry(), QRect(W - 44, 0, 44, H - 20));
        EXPECT_EQ(w.dialog.View()->geometry(), QRect(44, 0, W - 88, H - 20));
        EXPECT_EQ(w.dialog.Status()->geometry(), QRect(0, H - 18, W, 18));
    }
    EXPECT_EQ(w.dialog.Status()->alignment(), Qt::AlignCenter);
}

TEST(MenuState, FollowsRowsAndSelection) {
    Window w;
    EXPECT_EQ(w.dialog.Status()->text(), "");
    for (int id : {ID_APPLY_RENAMES, ID_CLEAR_LIST, ID_LOAD_NAMES, ID_EXT_CHANGE, ID_EDIT_DIRECT,
                   ID_MOVE_UP})
        EXPECT_FALSE(w.Enabled(id)) << id;
    for (int id : {ID_ADD_FILES, ID_LOAD_PATHS, ID_APP_VERSION, ID_VIEW_SIZE})
        EXPECT_TRUE(w.Enabled(id)) << id;

    w.Add("/a/one.txt");
    w.Add("/a/two.txt");
    QApplication::processEvents();
    EXPECT_EQ(w.dialog.Status()->text(), U("2 개"));
    EXPECT_TRUE(w.Enabled(ID_APPLY_RENAMES));
    EXPECT_TRUE(w.Enabled(ID_LOAD_NAMES));
    EXPECT_FALSE(w.Enabled(ID_EDIT_DIRECT));

    // Selecting a row, as the mouse does, offers the selection commands at once.
    w.dialog.List().SetSelected(1, true);
    QApplication::processEvents();
    EXPECT_TRUE(w.Enabled(ID_EDIT_DIRECT));
    EXPECT_TRUE(w.Enabled(ID_MOVE_DOWN));

    w.dialog.OnCommand(ID_CLEAR_LIST);
    EXPECT_EQ(w.dialog.Status()->text(), "");
    EXPECT_FALSE(w.Enabled(ID_APPLY_RENAMES));
    EXPECT_FALSE(w.Enabled(ID_EDIT_DIRECT));
}

TEST(ViewOptions, ShowHideAndFill) {
    Window w;
    w.Add("/a/one.txt", 3000000000ULL);
    w.Add("/a/two.txt", 5);
    w.dialog.OnCommand(ID_VIEW_SIZE);
    EXPECT_TRUE(w.dialog.Action(ID_VIEW_SIZE)->isChecked());
    EXPECT_EQ(w.dialog.List().GetColumnWidth(ColSize), 80);
    EXPECT_EQ(w.dialog.View()->header()->sectionSize(ColSize), 80);
    EXPECT_EQ(w.dialog.List().GetItemText(0, ColSize), "3000000000");
    EXPECT_EQ(w.dialog.List().GetItemText(1, ColSize), "5");

    w.dialog.OnCommand(ID_VIEW_SIZE);
    EXPECT_FALSE(w.dialog.Action(ID_VIEW_SIZE)->isChecked());
    EXPECT_EQ(w.dialog.List().GetColumnWidth(ColSize), 0);
    EXPECT_EQ(w.dialog.List().GetItemText(0, ColSize), "3000000000");  // texts stay

    // Shown again over texts still there: the last row's text counts as filled.
    w.dialog.List().SetItemText(0, ColSize, "stale");
    w.dialog.OnCommand(ID_VIEW_SIZE);
    EXPECT_EQ(w.dialog.List().GetItemText(0, ColSize), "stale");

    w.dialog.OnCommand(ID_VIEW_FULLPATH);
    EXPECT_EQ(w.dialog.List().GetColumnWidth(ColFullPath), 120);
    EXPECT_EQ(w.dialog.List().GetItemText(1, ColFullPath), "/a/two.txt");
}

TEST(ViewOptions, OneRowIsAlwaysRewritten) {
    Window w;
    w.Add("/a/one.txt", 7);
    w.dialog.List().SetItemText(0, ColSize, "stale");
    w.dialog.OnCommand(ID_VIEW_SIZE);
    EXPECT_EQ(w.dialog.List().GetItemText(0, ColSize), "7");
}

TEST(Commands, VersionMessage) {
    Window w;
    w.dialog.OnCommand(ID_APP_VERSION);
    ASSERT_EQ(w.prompts.messages.size(), 1u);
    EXPECT_EQ(w.prompts.messages[0].text, U("Morvantix 08.02.10 버전"));
}

TEST(Commands, EveryNumberReachesItsHandlerAndRefreshesTheState) {
    Window w;
    // Commands that ask through a dialog are cancelled; each still refreshes the state.
    for (int id = ID_APPLY_RENAMES; id <= ID_UNDO_APPLY; ++id) {
        w.prompts.messageAnswers = {IDCANCEL, IDCANCEL};
        w.prompts.inputAnswers.clear();
        for (int i = 0; i < 2; ++i)
            w.prompts.CancelInput();
        EXPECT_TRUE(w.dialog.OnCommand(id)) << id;
    }
    EXPECT_FALSE(w.dialog.OnCommand(40000));
    w.prompts.inputAnswers.clear();
}

TEST(Closing, EscFreesEveryEntryAndClosesTheWindow) {
    Window w;
    w.dialog.show();
    for (int i = 0; i < 20; ++i)
        w.Add(QStringLiteral("/a/%1").arg(i));
    w.dialog.OnCancel();
    EXPECT_EQ(w.dialog.List().GetItemCount(), 0);
    EXPECT_FALSE(w.dialog.isVisible());
}

TEST(Dropping, AddsLocalFilesAsOneBatch) {
    TestDir d;
    Window w;
    w.dialog.DropPaths({d.File("b.txt"), d.File("a.txt")});
    EXPECT_EQ(w.dialog.List().GetItemCount(), 2);
    EXPECT_EQ(w.dialog.List().GetItemText(0, ColCurrentName), "a.txt");
    EXPECT_TRUE(w.Enabled(ID_APPLY_RENAMES));
}
}  // namespace

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

namespace {
// Every glyph the window's font (with its fallbacks) uses for `text`; glyph 0
// is the missing-glyph box.
QList<quint32> GlyphsFor(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

TEST(Screen, HangulHasGlyphsAndTheWindowIsNotBlank) {
    Window w;
    w.Add(QString::fromUtf8("/사진/여름 휴가.jpg"));
    w.Add("/docs/report.txt");
    w.dialog.resize(640, 480);
    w.dialog.show();
    QApplication::processEvents();

    const QList<quint32> glyphs =
        GlyphsFor(U("현재이름 바꿀이름 파일위치"), w.dialog.View()->font());
    ASSERT_FALSE(glyphs.isEmpty());
    for (quint32 g : glyphs)
        EXPECT_NE(g, 0u) << "a Hangul syllable has no glyph: install fonts-nanum";

    const QImage shot = w.dialog.grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);  // text, icons and frames, not one flat colour
}
}  // namespace

namespace {
// Screen readers say each toolbar button by its command name alone, the same
// as its tooltip: no tab, no shortcut.
TEST(MainWindow, ToolbarButtonsHaveCleanAccessibleNames) {
    Window w;
    int buttons = 0;
    for (QToolBar* bar : {w.dialog.ToolbarEdit(), w.dialog.ToolbarList()}) {
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget* button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            const QString name = face->text(QAccessible::Name);
            EXPECT_EQ(name, a->toolTip());
            EXPECT_FALSE(name.contains(u'\t')) << name.toStdString();
            ++buttons;
        }
    }
    EXPECT_EQ(buttons, 20);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  w.dialog.ToolbarEdit()->widgetForAction(w.dialog.Action(ID_APPLY_RENAMES)))
                  ->text(QAccessible::Name),
              U("실제 파일 변경"));
}
}  // namespace
