/*
 * Checks moving selected rows up or down by one, restoring planned names, and deleting selected
 * rows, on workspaces of a few rows or of three hundred. A table of MoveCase entries drives the
 * block moves. A large case compares one move against swapping each selected row with its
 * neighbour one by one. A move carries the whole row: entry, texts, picture, selection and focus.
 */
#include <gtest/gtest.h>

#include "Columns.h"
#include "ListEditing.h"
#include "TestWorkspace.h"

namespace {
struct MoveCase {
    const char* name;
    bool up;
    std::vector<int> selected;
    QString order;  // row names after the move, rows named 0..5
    std::vector<int> selectedAfter;
};

// A selected block moves past its neighbour as one. When row 0 is selected an up move moves no row
// at all, and the same holds for a down move when the last row is selected, so {0, 5} stays put
// either way.
const MoveCase kMoves[] = {
    {"BlockUp", true, {2, 3}, "023145", {1, 2}},
    {"ApartUp", true, {1, 3}, "103245", {0, 2}},
    {"TopSelectedNothingMovesUp", true, {0, 5}, "012345", {0, 5}},
    {"BlockDown", false, {2, 3}, "014235", {3, 4}},
    {"ApartDown", false, {0, 3}, "102435", {1, 4}},
    {"LastSelectedNothingMovesDown", false, {0, 5}, "012345", {0, 5}},
    {"NoSelection", false, {}, "012345", {}},
};

class MoveRows : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRows, MovesBlocksAsOne) {
    const MoveCase& c = GetParam();
    TestWorkspace t;
    for (int i = 0; i < 6; ++i)
        t.AddEntry(QStringLiteral("/d/%1").arg(i));
    t.list.ClearSelection();
    for (int row : c.selected)
        t.list.SetSelected(row, true);
    // The rows are named 0 to 5, so joining the name column gives the order string to compare.
    c.up ? MoveSelectedUp(t.ws) : MoveSelectedDown(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName).join(""), c.order);
    EXPECT_EQ(t.Selected(), c.selectedAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveRows, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveRows, EverythingTravelsWithTheRow) {
    TestWorkspace t;
    t.AddEntry("/d/a.txt");
    t.AddEntry("/d/b", true);
    t.list.SetItemText(1, ColNewName, "planned");
    t.list.SetItemText(1, ColSize, "123");
    const int folderImage = t.list.GetImage(1);
    FileEntry* entry = t.list.GetItemData(1);
    t.Select({1});
    t.list.SetFocused(1, true);
    MoveSelectedUp(t.ws);
    EXPECT_EQ(t.list.GetItemData(0), entry);
    EXPECT_EQ(t.list.GetItemText(0, ColNewName), "planned");
    EXPECT_EQ(t.list.GetItemText(0, ColSize), "123");
    EXPECT_EQ(t.list.GetImage(0), folderImage);
    EXPECT_TRUE(t.list.IsFocused(0));
    EXPECT_EQ(t.list.GetItemText(1, ColCurrentName), "a.txt");
}

TEST(MoveRows, SingleRowNeverMoves) {
    TestWorkspace t;
    t.AddEntry("/d/only");
    t.Select({0});
    MoveSelectedUp(t.ws);
    MoveSelectedDown(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"only"}));
}

TEST(RestoreNames, EveryRowSelectedOrNot) {
    TestWorkspace t;
    t.AddEntry("/d/a.txt");
    t.AddEntry("/d/b.txt");
    t.SetNames({"x", "y"});
    t.Select({0});
    // Every row's new name goes back to its current name, even though only row 0 is selected.
    RestoreNames(t.ws);
    EXPECT_EQ(t.Column(ColNewName), QStringList({"a.txt", "b.txt"}));
}

TEST(DeleteSelectedRows, RemovesAllSelectedAndShowsTheCount) {
    TestWorkspace t;
    for (int i = 0; i < 5; ++i)
        t.AddEntry(QStringLiteral("/d/%1").arg(i));
    t.counts.clear();
    t.Select({1, 3, 4});
    DeleteSelectedRows(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"0", "2"}));
    EXPECT_EQ(t.counts.back(), 2);

    t.counts.clear();
    t.list.ClearSelection();
    // With nothing selected, no count is reported at all.
    DeleteSelectedRows(t.ws);
    EXPECT_TRUE(t.counts.empty());
}
}  // namespace

namespace {
// Many selected rows go through one reordering; the result is the swaps' result.
TEST(MoveRows, ManySelectedRowsMoveAsTheSwapsWould) {
    TestWorkspace t;
    const int n = 300;
    for (int i = 0; i < n; ++i)
        t.AddEntry(QStringLiteral("/d/%1").arg(i));
    t.list.ClearSelection();
    std::vector<bool> selected(n, false);
    for (int i = 10; i < 110; ++i)
        selected[i] = true;  // a block of 100
    for (int i = 150; i < 290; i += 3)
        selected[i] = true;  // and scattered rows
    for (int i = 0; i < n; ++i)
        if (selected[i])
            t.list.SetSelected(i, true);
    t.list.SetFocused(150, true);

    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i)
        expected[i] = i;
    // The expected result comes from swapping each selected row with the row above, in ascending
    // order. The block 10..109 rises one row, row 9 drops to 109, and each scattered row from 150
    // to 287 swaps with the row above it.
    for (int i = 0; i < n; ++i)
        if (selected[i])
            std::swap(expected[i], expected[i - 1]);
    MoveSelectedUp(t.ws);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(t.list.GetItemText(i, ColCurrentName), QString::number(expected[i])) << i;
    EXPECT_TRUE(t.list.IsSelected(9));
    EXPECT_FALSE(t.list.IsSelected(109));
    // The focused row 150 is selected, so focus moves with it to 149. Moving down then restores
    // the first order and the focus.
    EXPECT_EQ(t.list.GetFocused(), 149);

    MoveSelectedDown(t.ws);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(t.list.GetItemText(i, ColCurrentName), QString::number(i));
    EXPECT_EQ(t.list.GetFocused(), 150);
}
}  // namespace
