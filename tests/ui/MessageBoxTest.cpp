#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "EntryRows.h"
#include "MainDialog.h"
#include "MessageDialog.h"
#include "ModalDriver.h"
#include "Progress.h"
#include "QtPrompts.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

QPushButton* Button(QWidget* box, const QString& text) {
    for (QAbstractButton* b : static_cast<MessageDialog*>(box)->ButtonBox()->buttons())
        if (b->text() == text)
            return static_cast<QPushButton*>(b);
    return nullptr;
}

QString ShownText(QWidget* box) {
    if (auto* edit = box->findChild<QPlainTextEdit*>())
        return edit->toPlainText();
    if (auto* label = box->findChild<QLabel*>())
        return label->text();
    return {};
}

QString Lines(int count, const QString& line) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += line.arg(i) + u'\n';
    return text;
}

// Whatever the length, the box stands on the screen whole, shows the text as
// given, and its button is there to click.
TEST(MessageBox, FitsTheScreenWithItsButtonInReach) {
    struct Case {
        const char* what;
        QString text;
        bool scrolls;
    };
    const Case cases[] = {
        {"one line", U("파일 이름을 변경하였습니다."), false},
        {"100,000 failure lines",
         Lines(100000, U("/home/user/photos/%1.jpg -> /home/user/photos/new %1.jpg 변경 실패.")),
         true},
        {"one very long line", QString(5000, u'가'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtPrompts prompts(nullptr);
        bool fits = false, inReach = false, scrolls = !c.scrolls;
        QString shown;
        ModalDriver driver([&](QWidget* box) {
            const QRect screen = box->screen()->availableGeometry();
            fits = screen.contains(box->frameGeometry());
            QPushButton* ok = Button(box, U("확인"));
            ASSERT_NE(ok, nullptr);
            inReach = ok->isVisible() &&
                      screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
            scrolls = static_cast<MessageDialog*>(box)->Scrolls();
            shown = ShownText(box);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_EQ(prompts.MessageBox(c.text, Buttons::Ok, {}), IDOK);
        EXPECT_TRUE(fits);
        EXPECT_TRUE(inReach);
        EXPECT_EQ(scrolls, c.scrolls);
        EXPECT_EQ(shown, c.text);
    }
}

// Screen readers meet the box as they meet a QMessageBox: an alert that says
// its text. (Its announcement on showing goes through the platform's
// accessibility bridge, which the headless platform does not have.)
TEST(MessageBox, ScreenReadersMeetAnAlert) {
    for (const Buttons buttons : {Buttons::Ok, Buttons::YesNo}) {
        const QString text = U("이름을 바꿀까요?\n사진 01.jpg");
        MessageDialog box(nullptr, U("Morvantix"), text, buttons);
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), U("Morvantix"));
        EXPECT_EQ(alert->text(QAccessible::Value), text);
        EXPECT_GE(alert->childCount(), 2);  // the text and the buttons are still there
        MessageDialog untitled(nullptr, QString(), text, buttons);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&untitled)->text(QAccessible::Name), text);
    }
    // Other dialogs keep their own role.
    QDialog plain;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Dialog);
}

// Esc and the close box cancel wherever there is something to cancel; a box
// with 확인 alone takes them as 확인.
TEST(MessageBox, EscAndTheCloseBoxAnswer) {
    enum Act { Esc, CloseBox, Click };
    struct Case {
        Buttons buttons;
        Act act;
        const char* button;
        int expected;
    };
    const Case cases[] = {
        {Buttons::YesNo, Esc, nullptr, IDCANCEL},     {Buttons::YesNo, CloseBox, nullptr, IDCANCEL},
        {Buttons::YesNo, Click, "예(&Y)", IDYES},     {Buttons::YesNo, Click, "아니요(&N)", IDNO},
        {Buttons::OkCancel, Esc, nullptr, IDCANCEL},  {Buttons::OkCancel, Click, "확인", IDOK},
        {Buttons::OkCancel, Click, "취소", IDCANCEL}, {Buttons::Ok, Esc, nullptr, IDOK},
        {Buttons::Ok, CloseBox, nullptr, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.buttons) << " act " << c.act);
        QtPrompts prompts(nullptr);
        ModalDriver driver([&](QWidget* box) {
            if (c.act == Esc)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (c.act == CloseBox)
                box->close();
            else
                QTest::mouseClick(Button(box, U(c.button)), Qt::LeftButton);
        });
        EXPECT_EQ(prompts.MessageBox(U("질문"), c.buttons, {}), c.expected);
        EXPECT_EQ(driver.opened, 1);
    }
}

// A result shown at the end of a long pass stands alone: the progress box is
// gone before it opens, and the status line is back to the row count.
TEST(MessageBox, TheProgressBoxClosesBeforeAnyBoxOpens) {
    MainDialog window;
    window.show();
    auto entry = std::make_unique<FileEntry>();
    entry->path = QStringLiteral("/nowhere/a.txt");
    InsertEntryRow(window.Ws(), std::move(entry));
    bool progressShownBefore = false;
    int progressBoxesOpen = -1;
    QString statusUnderBox;
    ModalDriver driver([&](QWidget* box) {
        if (!qobject_cast<MessageDialog*>(box))
            return;
        progressBoxesOpen = 0;
        for (QProgressDialog* p : window.findChildren<QProgressDialog*>())
            progressBoxesOpen += p->isVisible();
        statusUnderBox = window.Status()->text();
        QTest::mouseClick(Button(box, U("확인")), Qt::LeftButton);
    });
    window.Ws().progress->Report(U("파일 이름 변경 중... 5 / 10"), 5, 10, true);
    progressShownBefore = !window.findChildren<QProgressDialog*>().isEmpty() &&
                          window.findChildren<QProgressDialog*>().front()->isVisible();
    window.Ws().prompts.MessageBox(U("파일 이름을 변경하였습니다."), Buttons::Ok);
    EXPECT_TRUE(progressShownBefore);
    EXPECT_EQ(progressBoxesOpen, 0);
    EXPECT_EQ(statusUnderBox, U("1 개"));
}
}  // namespace
