// The tick-box dialog as a screen reader meets it: one option is a check box,
// and every row of a list of proposals says that it can be ticked and whether
// it is, through Qt's accessibility interfaces.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "ChecklistDialog.h"
#include "Prompts.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

int RunAs(ChecklistDialog& dialog, const std::function<void(ChecklistDialog&)>& user) {
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        user(dialog);
        if (dialog.isVisible())
            dialog.reject();  // never leave a test waiting
    });
    return dialog.DoModal();
}

struct Heard {
    QString name;
    bool checkable = false;
    bool checked = false;
};

// What the accessibility layer tells of each line of the dialog.
std::vector<Heard> HeardLines(ChecklistDialog& dialog) {
    std::vector<Heard> heard;
    if (QListWidget* list = dialog.Items()) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
        EXPECT_NE(view, nullptr);
        if (!view)
            return heard;
        for (int i = 0; i < view->childCount(); ++i) {
            QAccessibleInterface* row = view->child(i);
            if (!row || row->role() != QAccessible::ListItem)
                continue;
            heard.push_back({row->text(QAccessible::Name), bool(row->state().checkable),
                             bool(row->state().checked)});
        }
        return heard;
    }
    for (QCheckBox* box : dialog.Boxes()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(a->role(), QAccessible::CheckBox);
        heard.push_back(
            {a->text(QAccessible::Name), bool(a->state().checkable), bool(a->state().checked)});
    }
    return heard;
}

TEST(ChecklistDialog, OneOptionIsACheckBoxThatSaysItsState) {
    ChecklistDialog d;
    d.m_strPrompt = U("풀어쓴 한글(NFD)을 보통의 한글(NFC)로 합칩니다.");
    d.m_items = {U("자모 낱자 합치기")};
    d.m_checked = {false};
    const int result = RunAs(d, [](ChecklistDialog& d) {
        EXPECT_EQ(d.Items(), nullptr);  // no one-row list standing in for an option
        ASSERT_EQ(d.Boxes().size(), 1u);
        std::vector<Heard> heard = HeardLines(d);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].name, U("자모 낱자 합치기"));
        EXPECT_TRUE(heard[0].checkable);
        EXPECT_FALSE(heard[0].checked);
        EXPECT_EQ(QApplication::focusWidget(), d.Boxes()[0]);
        QTest::keyClick(d.Boxes()[0], Qt::Key_Space);  // ticked from the keyboard
        EXPECT_TRUE(HeardLines(d)[0].checked);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_checked, std::vector<bool>({true}));
}

TEST(ChecklistDialog, EveryProposalSaysItCanBeTickedAndWhetherItIs) {
    ChecklistDialog d;
    d.m_strPrompt = U("CP949로 저장된 이름을 한글로 고칩니다.");
    d.m_items = {U("a → 가"), U("b → 나"), U("c → 다")};
    d.m_checked = {true, false, true};
    d.m_bProposals = true;
    const int result = RunAs(d, [](ChecklistDialog& d) {
        ASSERT_NE(d.Items(), nullptr);
        EXPECT_TRUE(d.Boxes().empty());
        std::vector<Heard> heard = HeardLines(d);
        ASSERT_EQ(heard.size(), 3u);
        for (size_t i = 0; i < heard.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(heard[i].name, d.m_items[qsizetype(i)]);
            EXPECT_TRUE(heard[i].checkable);
            EXPECT_EQ(heard[i].checked, d.m_checked[i]);
        }
        // A tick changed from the keyboard is heard at once.
        d.Items()->setCurrentRow(1);
        QTest::keyClick(d.Items()->viewport(), Qt::Key_Space);
        EXPECT_TRUE(HeardLines(d)[1].checked);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_checked, std::vector<bool>({true, true, true}));
}
}  // namespace
