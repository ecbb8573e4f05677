#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "FolderPicker.h"
#include "NameOps.h"
#include "Prompts.h"
#include "TestDir.h"

namespace {
TEST(FolderPicker, StatusFollowsTheSelectionAndOkReturnsThePath) {
    TestDir d;
    const QString folder = d.Folder("a folder with a rather long name inside");
    FolderPicker picker(QString::fromUtf8("경로 선택"));
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(picker.StatusLine()->text(), "");
        picker.SetSelection(folder);
        EXPECT_EQ(picker.StatusLine()->text(),
                  folder.size() > 35 ? folder.left(35) + "..." : folder);
        picker.accept();
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(picker.GetPath(), folder);
}

// The folders the picker's model has finished reading, in the background.
class FoldersRead {
  public:
    explicit FoldersRead(FolderPicker& picker)
        : m_spy(qobject_cast<QFileSystemModel*>(picker.Tree()->model()),
                &QFileSystemModel::directoryLoaded) {}
    bool Has(const QString& folder) const {
        for (const QList<QVariant>& signal : m_spy)
            if (signal.at(0).toString() == folder)
                return true;
        return false;
    }
    // Waits for each of `folders` to be read; false when one never is.
    bool WaitFor(const QStringList& folders) const {
        return QTest::qWaitFor(
            [&] {
                for (const QString& folder : folders)
                    if (!Has(folder))
                        return false;
                return true;
            },
            30000);
    }

  private:
    QSignalSpy m_spy;
};

QPushButton* ButtonNamed(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The view gives itself a current folder when it gets the focus and when the
// folders load; none of that may count as a choice, and 확인 then gives nothing.
TEST(FolderPicker, OpensWithNothingChosenAndOkAloneChoosesNothing) {
    FolderPicker picker(QString::fromUtf8("경로 선택"));
    const FoldersRead read(picker);
    QString statusWhenShown;
    bool selectionWhenShown = true;
    QTimer::singleShot(0, [&] {
        const auto close = qScopeGuard([&] {
            if (picker.isVisible())
                picker.reject();  // a failed check fails the test, never hangs it
        });
        picker.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        picker.Tree()->setFocus(Qt::TabFocusReason);
        // The folders below / and the home folder are read, and shown.
        ASSERT_TRUE(read.WaitFor({QDir::rootPath(), QDir::homePath()}));
        QApplication::processEvents();
        statusWhenShown = picker.StatusLine()->text();
        selectionWhenShown = picker.Tree()->selectionModel()->hasSelection();
        QPushButton* ok = ButtonNamed(&picker, QString::fromUtf8("확인"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(statusWhenShown, "");
    EXPECT_FALSE(selectionWhenShown);
    EXPECT_EQ(picker.GetPath(), "");
}

TEST(FolderPicker, AFolderClickedIsTheChoice) {
    TestDir d;
    const QString folder = d.Folder("picked");
    FolderPicker picker(QString::fromUtf8("경로 선택"));
    const FoldersRead read(picker);
    QTimer::singleShot(0, [&] {
        // Whatever a check finds, the dialog closes: a failed check must fail
        // the test, not leave it waiting on an open dialog.
        const auto close = qScopeGuard([&] {
            if (picker.isVisible())
                picker.reject();
        });
        picker.SetSelection(folder);  // brings the folder into view
        picker.Tree()->selectionModel()->clearSelection();
        // The folders are read in the background; on a busy machine that takes a while.
        ASSERT_TRUE(read.WaitFor({d.Path()}));
        const QPersistentModelIndex row(picker.Tree()->currentIndex());
        ASSERT_TRUE(row.isValid());
        // Folders listed meanwhile (a busy /tmp) push rows down: scroll until the row stays in
        // view.
        QRect cell;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                picker.Tree()->scrollTo(row);
                cell = picker.Tree()->visualRect(row);
                return picker.Tree()->viewport()->rect().contains(cell.center());
            },
            30000));
        ASSERT_TRUE(picker.Tree()->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(picker.Tree()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(picker.StatusLine()->text(), ShortenPath(folder));
        QTest::mouseClick(ButtonNamed(&picker, QString::fromUtf8("확인")), Qt::LeftButton);
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(picker.GetPath(), folder);
}

TEST(FolderPicker, CancelGivesNothing) {
    FolderPicker picker(QString::fromUtf8("경로 선택"));
    QTimer::singleShot(0, [&] { picker.reject(); });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
}
}  // namespace
