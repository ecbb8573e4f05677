#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "FolderPicker.h"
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

TEST(FolderPicker, CancelGivesNothing) {
    FolderPicker picker(QString::fromUtf8("경로 선택"));
    QTimer::singleShot(0, [&] { picker.reject(); });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
}
}  // namespace
