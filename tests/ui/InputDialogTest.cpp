/*
 * Exercises InputDialog through RunAs, which queues the user's actions to run once the modal loop
 * has started, with DoModal returning the button result. SetTexts picks the layout: labels show
 * one or two edits, and both labels empty show only the option list; the results land in
 * m_strValue1, m_strValue2 and m_nOption.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "InputDialog.h"
#include "Prompts.h"
#include "QtPrinters.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Runs the dialog and, once it is up, acts on it as a user would.
int RunAs(InputDialog& dialog, const std::function<void(InputDialog&)>& user) {
    // A zero-delay timer fires only after DoModal has entered its event loop, so the actions meet
    // a shown dialog.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        user(dialog);
        if (dialog.isVisible())
            dialog.reject();  // never leave a test waiting
    });
    return dialog.DoModal();
}

TEST(InputDialog, TwoEditsTypeTabAndEnter) {
    InputDialog d;
    // The prompt comes first, then the two edit labels; both labels are set, so both edits show.
    d.SetTexts(U("이름에 들어있는 문자열을 바꿉니다."), U("를"), U("으로"));
    const int result = RunAs(d, [](InputDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("입력창"));
        EXPECT_TRUE(d.Value1()->isVisible());
        EXPECT_TRUE(d.Value2()->isVisible());
        EXPECT_FALSE(d.Options()->isVisible());
        // Focus starts in the first edit, so typing and Tab need no clicks.
        EXPECT_EQ(QApplication::focusWidget(), d.Value1());
        QTest::keyClicks(QApplication::focusWidget(), " jpg");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.Value2());
        QTest::keyClicks(QApplication::focusWidget(), "png ");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_strValue1, " jpg");  // exactly as typed
    EXPECT_EQ(d.m_strValue2, "png ");
    // With no option list the option result stays at -1.
    EXPECT_EQ(d.m_nOption, -1);
}

TEST(InputDialog, PrefilledValueIsSelectedSoTypingReplacesIt) {
    InputDialog d;
    // An empty second label hides the second edit.
    d.SetTexts(U("a.txt 를"), U("으로"), "");
    d.SetValues("a.txt", "hidden");
    const int result = RunAs(d, [](InputDialog& d) {
        EXPECT_FALSE(d.Value2()->isVisible());
        EXPECT_EQ(d.Value1()->selectedText(), "a.txt");
        QTest::keyClicks(d.Value1(), "b.txt");
        QTest::keyClick(d.Value1(), Qt::Key_Enter);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_strValue1, "b.txt");
    EXPECT_EQ(d.m_strValue2, "hidden");  // a hidden edit returns its initial text
}

TEST(InputDialog, OptionsAloneWhenBothLabelsAreEmpty) {
    InputDialog d;
    d.SetTexts(U("정렬 기준 설정"), "", "");
    for (int i = 0; i < 10; ++i)
        d.m_options.push_back(QStringLiteral("option %1").arg(i));
    const int result = RunAs(d, [](InputDialog& d) {
        EXPECT_FALSE(d.Value1()->isVisible());
        EXPECT_FALSE(d.Value2()->isVisible());
        EXPECT_TRUE(d.Options()->isVisible());
        // The list opens on its first entry and takes the focus.
        EXPECT_EQ(d.Options()->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), d.Options());
        // Directly under the prompt, where the edits would be.
        EXPECT_LT(d.Options()->geometry().top(), d.Prompt()->geometry().bottom() + 20);
        // Picks the last of the ten options, index 9, which m_nOption then reports.
        d.Options()->setCurrentIndex(9);
        QTest::keyClick(d.Options(), Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_nOption, 9);
}

TEST(InputDialog, EscCancelsAndKeepsTheValues) {
    InputDialog d;
    d.SetTexts("p", "l1", "");
    d.SetValues("before", "");
    const int result = RunAs(d, [](InputDialog& d) {
        QTest::keyClicks(d.Value1(), "typed");
        QTest::keyClick(d.Value1(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Cancelling leaves the members at the values set before the dialog ran, dropping what was
    // typed.
    EXPECT_EQ(d.m_strValue1, "before");
}
}  // namespace
