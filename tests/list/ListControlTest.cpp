/*
 * Exercises the list control both as a row store and as a Qt item model. The row count and texts
 * it holds can run ahead of what views have been told while drawing is suspended. The tests check
 * selection walking, deleting scattered rows, and reordering with selection and focus. They also
 * check that folder texts shared between rows stay correct through each change.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Columns.h"
#include "ListControl.h"
#include "TestWorkspace.h"

namespace {
TEST(ListControl, SuspendedDrawingAnnouncesOnceOnResume) {
    TestWorkspace t;
    t.AddEntry("/a/0.txt");
    QSignalSpy inserted(&t.list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&t.list, &QAbstractItemModel::dataChanged);
    // While drawing is off, rows and texts change in the store only. GetItemCount sees 101 rows
    // while rowCount still reports the 1 row views knew, and resuming sends one rowsInserted and
    // one dataChanged for all of it.
    t.list.SetRedraw(false);
    for (int i = 1; i <= 100; ++i)
        t.AddEntry(QStringLiteral("/a/%1.txt").arg(i));
    for (int i = 0; i < 101; ++i)
        t.list.SetItemText(i, ColNewName, "n");
    EXPECT_EQ(t.list.GetItemCount(), 101);
    EXPECT_EQ(t.list.rowCount(), 1);  // views have not been told yet
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    t.list.SetRedraw(true);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(t.list.rowCount(), 101);
    EXPECT_EQ(t.list.data(t.list.index(100, ColCurrentName), Qt::DisplayRole).toString(),
              "100.txt");
}

TEST(ListControl, NextAndPreviousSelected) {
    TestWorkspace t;
    for (int i = 0; i < 8; ++i)
        t.AddEntry(QStringLiteral("/a/%1").arg(i));
    t.Select({1, 2, 6});
    // Both searches skip the given row itself and return -1 when no selected row is left. A start
    // of -1 searches from the top.
    EXPECT_EQ(t.list.GetNextSelected(-1), 1);
    EXPECT_EQ(t.list.GetNextSelected(1), 2);
    EXPECT_EQ(t.list.GetNextSelected(2), 6);
    EXPECT_EQ(t.list.GetNextSelected(6), -1);
    EXPECT_EQ(t.list.GetPrevSelected(7), 6);
    EXPECT_EQ(t.list.GetPrevSelected(6), 2);
    EXPECT_EQ(t.list.GetPrevSelected(1), -1);
}

TEST(ListControl, DeletingScatteredSelectionKeepsTheRestInOrder) {
    TestWorkspace t;
    for (int i = 0; i < 300; ++i)
        t.AddEntry(QStringLiteral("/a/%1").arg(i, 3, 10, QChar('0')));
    t.list.ClearSelection();
    for (int i = 0; i < 300; i += 2)
        t.list.SetSelected(i, true);  // 150 stretches
    t.list.SetFocused(7, true);
    EXPECT_EQ(t.list.DeleteSelectedItems(), 150);
    ASSERT_EQ(t.list.GetItemCount(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(t.list.GetItemData(i)->path,
                  QStringLiteral("/a/%1").arg(2 * i + 1, 3, 10, QChar('0')));
    // Rows 0, 2, 4 and 6 lie above the focused row 7 and are all deleted, so focus moves up by
    // four.
    EXPECT_EQ(t.list.GetFocused(), 3);  // "/a/007" is now row 3
    EXPECT_EQ(t.list.GetNextSelected(-1), -1);
}

TEST(ListControl, ReorderKeepsSelectionAndFocusWithTheRows) {
    TestWorkspace t;
    for (int i = 0; i < 5; ++i)
        t.AddEntry(QStringLiteral("/a/%1").arg(i));
    t.Select({0, 3});
    t.list.SetFocused(3, true);
    // Row i of the new order takes old row order[i]. Old rows 0 and 3 land at rows 4 and 1, and
    // selection and focus follow them.
    t.list.Reorder({4, 3, 2, 1, 0});
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"4", "3", "2", "1", "0"}));
    EXPECT_EQ(t.Selected(), std::vector<int>({1, 4}));
    EXPECT_EQ(t.list.GetFocused(), 1);
}

// Folder texts are kept once per text; each row must still show its own
// through reordering, swapping, deleting, renaming and emptying the list.
TEST(ListControl, FolderTextsStayWithTheirRows) {
    TestWorkspace t;
    const QStringList paths = {"/a/1", "/a/2", "/b/3", "/a/4", "/c/5", "/b/6"};
    for (const QString& path : paths)
        t.AddEntry(path);
    auto folders = [&] { return t.Column(ColFolder); };
    EXPECT_EQ(folders(), QStringList({"/a", "/a", "/b", "/a", "/c", "/b"}));
    t.list.Reorder({5, 4, 3, 2, 1, 0});
    EXPECT_EQ(folders(), QStringList({"/b", "/c", "/a", "/b", "/a", "/a"}));
    t.list.SwapRowContents(0, 1);
    EXPECT_EQ(folders(), QStringList({"/c", "/b", "/a", "/b", "/a", "/a"}));
    t.list.SetItemText(2, ColFolder, "/new");
    t.list.SetItemText(3, ColFolder, QString());
    EXPECT_EQ(folders(), QStringList({"/c", "/b", "/new", "", "/a", "/a"}));
    t.Select({0, 2});
    t.list.DeleteSelectedItems();
    EXPECT_EQ(folders(), QStringList({"/b", "", "/a", "/a"}));
    // After the list is emptied, a new row must show its own folder both through GetItemText and
    // through the model's data.
    t.list.DeleteAllItems();
    t.AddEntry("/d/7");
    EXPECT_EQ(folders(), QStringList({"/d"}));
    EXPECT_EQ(t.list.data(t.list.index(0, ColFolder), Qt::DisplayRole).toString(), "/d");
}
}  // namespace
