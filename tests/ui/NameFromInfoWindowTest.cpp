// "정보로 이름 짓기" through the window, and its dialog's live preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "Columns.h"
#include "CommandIds.h"
#include "MainDialog.h"
#include "MediaFixtures.h"
#include "ScriptedPrompts.h"
#include "TemplateDialog.h"
#include "TemplatePlan.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

TEST(NameFromInfoWindow, PhotosByDateTakenScreenshotMarkedAndApplied) {
    TestDir d;
    WriteJpeg(d / "IMG_0001.JPG", {"2024:05:01 14:30:12", "Canon", "EOS R6", 0});
    d.File("IMG_0001.CR2", QByteArray("II*\0", 4) + QByteArray(32, '\x02'));
    WriteJpeg(d / "DSC_0002.JPG", {"2024:05:01 13:00:00", "NIKON", "Z6", 0});
    WritePng(d / "shot.png");
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    window.DropPaths({d / "IMG_0001.JPG", d / "IMG_0001.CR2", d / "DSC_0002.JPG", d / "shot.png"});
    ListControl& list = window.List();

    prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"),
                           [](TemplateRequest& r) { r.m_strShift = "+1:00"; });
    ASSERT_TRUE(window.OnCommand(ID_NAME_FROM_INFO));
    QStringList names;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names.push_back(list.GetItemText(i, ColNewName));
    // Dropped files come in path order.
    EXPECT_EQ(names, QStringList({"20240501_140000.JPG", "20240501_153012.CR2",
                                  "20240501_153012.JPG", "shot.png"}));
    // The screenshot is a hint, not a problem: counted, tinted, explained.
    EXPECT_EQ(window.Status()->text(), U("4 개 · 바뀔 이름 3개 · 문제 0개 · 정보 없음 1개"));
    const QModelIndex shot = list.index(3, ColNewName);
    EXPECT_TRUE(list.data(shot, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(list.data(shot, Qt::ToolTipRole).toString().contains(U("정보 없음")));

    // The apply goes on despite the hint (the scripted answers confirm).
    window.OnCommand(ID_APPLY_RENAMES);
    EXPECT_TRUE(d.Exists("20240501_153012.JPG"));
    EXPECT_TRUE(d.Exists("20240501_153012.CR2"));
    EXPECT_TRUE(d.Exists("20240501_140000.JPG"));
    EXPECT_TRUE(d.Exists("shot.png"));

    // "원래 이름으로" takes the hint away with the names.
    window.OnCommand(ID_RESTORE_NAMES);
    EXPECT_EQ(window.Status()->text(), U("4 개 · 바뀔 이름 0개 · 문제 0개"));
}

// The dialog shows the planned names and the rows lacking as the template is typed.
TEST(TemplateDialog, PreviewFollowsTheTypedTemplate) {
    MediaRecord song;
    song.kind = MediaKind::Audio;
    song.artist = U("아이유");
    song.title = U("밤편지");
    std::vector<TemplateRow> rows(2);
    rows[0].name = "a.mp3";
    rows[0].media = &song;
    rows[1].name = "b.mp3";
    rows[0].modified = rows[1].modified = rows[0].created = rows[1].created = 0;
    TemplateRequest request;
    request.preview = [&](const TemplateRequest& answers) {
        TemplatePreview preview;
        TemplateOptions options;
        options.pairs = answers.m_bPairs;
        const auto plan = PlanFromTemplate(rows, answers.m_strTemplate, options);
        if (const QString* error = std::get_if<QString>(&plan))
            preview.error = *error;
        else {
            for (const QString& name : std::get<TemplatePlan>(plan).names)
                preview.names.push_back(name);
            preview.lackingRows = std::get<TemplatePlan>(plan).lackingRows;
        }
        return preview;
    };
    TemplateDialog dialog(request);
    dialog.show();
    EXPECT_TRUE(dialog.Pairs()->isChecked());  // "짝 파일 함께" is on by default
    EXPECT_EQ(dialog.Pairs()->text(), U("짝 파일 함께"));
    // Typed in two strokes, as an input method commits Hangul.
    dialog.Template()->insert(U("{아티스트} - "));
    dialog.Template()->insert(U("{제목}"));
    QTRY_COMPARE(dialog.PreviewBox()->toPlainText(), U("아이유 - 밤편지.mp3\nb.mp3"));
    EXPECT_EQ(dialog.Lacking()->text(), U("정보가 없는 항목: 1개"));
    EXPECT_TRUE(dialog.Error()->isHidden());

    dialog.Template()->setText(U("{날짜}"));
    QTRY_VERIFY(dialog.Error()->isVisible());
    EXPECT_TRUE(dialog.Error()->text().contains(U("{날짜}")));

    dialog.Template()->setText(U("{제목}"));
    dialog.Shift()->setText("+9:00");
    dialog.Missing()->setCurrentIndex(2);
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(request.m_strTemplate, U("{제목}"));
    EXPECT_EQ(request.m_strShift, "+9:00");
    EXPECT_EQ(request.m_nMissing, 2);
    EXPECT_TRUE(request.m_bPairs);
}

// A burst of one second and a name already taken on disk, through the window.
TEST(NameFromInfoWindow, ABurstOfOneSecondIsNumberedAndApplied) {
    TestDir d;
    for (const char* name : {"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"})
        WriteJpeg(d / name, {"2024:05:01 14:30:12", "Canon", "R6", 0});
    WriteJpeg(d / "IMG_4.jpg", {"2024:04:01 09:00:00", "Canon", "R6", 0});
    d.File("20240401_090000.jpg", "named last month, not listed");
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    window.DropPaths({d / "IMG_1.jpg", d / "IMG_2.jpg", d / "IMG_3.jpg", d / "IMG_4.jpg"});

    // Without numbers the clashes are problems the window counts.
    prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"),
                           [](TemplateRequest& r) { r.m_bDedupe = false; });
    ASSERT_TRUE(window.OnCommand(ID_NAME_FROM_INFO));
    EXPECT_EQ(window.Status()->text(), U("4 개 · 바뀔 이름 4개 · 문제 4개"));
    // The tool's command numbers them.
    ASSERT_TRUE(window.OnCommand(ID_NUMBER_CLASHES));
    EXPECT_EQ(window.Status()->text(), U("4 개 · 바뀔 이름 4개 · 문제 0개"));
    ASSERT_TRUE(window.OnCommand(ID_RESTORE_NAMES));

    // By default the template numbers them itself.
    prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"));
    ASSERT_TRUE(window.OnCommand(ID_NAME_FROM_INFO));
    EXPECT_EQ(window.Status()->text(), U("4 개 · 바뀔 이름 4개 · 문제 0개"));
    window.OnCommand(ID_APPLY_RENAMES);
    for (const char* name : {"20240501_143012.jpg", "20240501_143012_1.jpg",
                             "20240501_143012_2.jpg", "20240401_090000_1.jpg"})
        EXPECT_TRUE(d.Exists(name)) << name;
    EXPECT_EQ(d.Read("20240401_090000.jpg"), "named last month, not listed");
}

// A photo, a raw pair and a sidecar pair of one second, and a numbered name
// already on disk: each pair takes one number, the first free for all its
// files, by the template's numbering and by the tool's alike.
TEST(NameFromInfoWindow, PairsOfOneSecondTakeOneNumberTogetherAndAreApplied) {
    TestDir d;
    const PhotoTags second{"2024:05:01 14:30:12", "Canon", "R6", 0};
    WriteJpeg(d / "A.JPG", second);
    d.File("B.CR2", QByteArray("II*\0", 4) + QByteArray(32, '\x02'));
    WriteJpeg(d / "B.JPG", second);
    WriteJpeg(d / "C.JPG", second);
    d.File("C.xmp", "<x/>");
    d.File("20240501_143012_1.CR2", "not listed");
    const auto before = d.Snapshot();
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    window.DropPaths({d / "A.JPG", d / "B.CR2", d / "B.JPG", d / "C.JPG", d / "C.xmp"});
    ListControl& list = window.List();
    const auto names = [&] {
        QStringList planned;
        for (int i = 0; i < list.GetItemCount(); ++i)
            planned.push_back(list.GetItemText(i, ColNewName));
        return planned;
    };
    const QStringList numbered = {"20240501_143012.JPG", "20240501_143012_2.CR2",
                                  "20240501_143012_2.JPG", "20240501_143012_1.JPG",
                                  "20240501_143012_1.xmp"};

    prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"),
                           [](TemplateRequest& r) { r.m_bDedupe = false; });
    ASSERT_TRUE(window.OnCommand(ID_NAME_FROM_INFO));
    EXPECT_EQ(window.Status()->text(), U("5 개 · 바뀔 이름 5개 · 문제 3개"));
    ASSERT_TRUE(window.OnCommand(ID_NUMBER_CLASHES));
    EXPECT_EQ(names(), numbered);
    ASSERT_TRUE(window.OnCommand(ID_RESTORE_NAMES));

    prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"));
    ASSERT_TRUE(window.OnCommand(ID_NAME_FROM_INFO));
    EXPECT_EQ(names(), numbered);
    EXPECT_EQ(window.Status()->text(), U("5 개 · 바뀔 이름 5개 · 문제 0개"));
    window.OnCommand(ID_APPLY_RENAMES);
    EXPECT_EQ(d.Snapshot(), AfterMoves(before, {{"A.JPG", numbered[0]},
                                                {"B.CR2", numbered[1]},
                                                {"B.JPG", numbered[2]},
                                                {"C.JPG", numbered[3]},
                                                {"C.xmp", numbered[4]}}));
}

// The preview colours the rows the list would mark; the picker puts a field at the cursor.
TEST(TemplateDialog, PreviewMarksClashesAndMissingFieldsAndThePickerInsertsFields) {
    TemplateRequest request;
    request.m_strTemplate = U("{이름}");
    request.preview = [](const TemplateRequest& answers) {
        TemplatePreview preview;
        preview.names = {"a", "b", "c"};
        preview.clashing = {false, !answers.m_bDedupe, false};
        preview.lacking = {false, false, true};
        return preview;
    };
    TemplateDialog dialog(request);
    dialog.show();
    EXPECT_TRUE(dialog.Dedupe()->isChecked());
    EXPECT_EQ(dialog.Dedupe()->text(), U("이름이 겹치면 _1, _2 붙이기"));
    EXPECT_EQ(dialog.PreviewBox()->extraSelections().size(), 1);
    dialog.Dedupe()->setChecked(false);
    QTRY_COMPARE(dialog.PreviewBox()->extraSelections().size(), 2);
    const auto marked = dialog.PreviewBox()->extraSelections();
    EXPECT_EQ(marked[0].cursor.block().text(), "b");
    EXPECT_EQ(marked[1].cursor.block().text(), "c");
    EXPECT_NE(marked[0].format.background(), marked[1].format.background());

    // The picker lists every field with an example and inserts at the cursor.
    QMenu* menu = dialog.FieldPicker()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->actions().size(), 19);
    dialog.Template()->setCursorPosition(0);
    for (QAction* action : menu->actions())
        if (action->text().startsWith(U("{찍은날짜:yyyyMMdd_HHmmss_zzz}"))) {
            EXPECT_TRUE(action->text().contains(U("20240501_143012_120")));
            action->trigger();
        }
    EXPECT_EQ(dialog.Template()->text(), U("{찍은날짜:yyyyMMdd_HHmmss_zzz}{이름}"));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(request.m_bDedupe);
}
}  // namespace

#include <QPushButton>

#include "MessageDialog.h"
#include "ModalDriver.h"

namespace {
// The real dialog in the real window: a {번호} out of range is said in red
// while it is typed, and 확인 on it is refused with the same words; no row
// changes. The command line and presets refuse the same (CliAnswersTest).
TEST(TemplateDialog, NumbersOutOfRangeAreSaidAsTypedAndRefused) {
    struct Case {
        QLineEdit* (TemplateDialog::*edit)() const;
        const char* typed;
        const char* reason;
    };
    const Case cases[] = {
        {&TemplateDialog::Start, "9223372036854775807", "시작값은 0부터"},
        {&TemplateDialog::Step, "-5", "증가값은 1부터"},
        {&TemplateDialog::Step, "0", "증가값은 1부터"},
        {&TemplateDialog::Template, "{찍은날짜:'yyyy'}", "날짜 형식이 잘못되었습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestDir d;
        d.File("a.txt");
        d.File("b.txt");
        MainDialog window;
        window.DropPaths({d / "a.txt", d / "b.txt"});
        QString shownError, told;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<TemplateDialog*>(modal)) {
                dialog->Template()->setText(U("{번호}_{이름}"));
                (dialog->*c.edit)()->setText(U(c.typed));
                QTRY_VERIFY(dialog->Error()->isVisible());
                shownError = dialog->Error()->text();
                dialog->accept();
                return;
            }
            auto* box = qobject_cast<MessageDialog*>(modal);
            ASSERT_NE(box, nullptr);
            told = box->Text();
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == U("확인"))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        window.OnCommand(ID_NAME_FROM_INFO);
        EXPECT_TRUE(shownError.contains(U(c.reason))) << shownError.toStdString();
        EXPECT_EQ(told, shownError);
        const ListControl& list = window.List();
        EXPECT_EQ(list.GetItemText(0, ColNewName), "a.txt");
        EXPECT_EQ(list.GetItemText(1, ColNewName), "b.txt");
    }
}
}  // namespace
