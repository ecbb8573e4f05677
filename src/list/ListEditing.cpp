#include "ListEditing.h"

#include "PathPieces.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "Columns.h"
#include "ListControl.h"
#include "Workspace.h"

void RestoreNames(Workspace& ws) {
    ListControl& list = ws.list;
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemText(i, ColNewName, list.GetItemText(i, ColCurrentName));
        FileEntry& entry = *list.GetItemData(i);
        entry.lacksInfo = false;
        if (entry.folderFromTemplate) {
            list.SetItemText(i, ColFolder, PathFolder(entry.path));
            entry.folderFromTemplate = false;
        }
    }
    list.SetRedraw(true);
}

namespace {
// Exchanges everything two rows hold, their selection and focus marks
// included. The moves scroll once, to the last row they moved.
void ExchangeRows(ListControl& list, int a, int b) {
    const bool selectedA = list.IsSelected(a), selectedB = list.IsSelected(b);
    const int focused = list.GetFocused();
    list.SwapRowContents(a, b);
    list.SetSelected(a, selectedB);
    list.SetSelected(b, selectedA);
    if (focused == a)
        list.SetFocused(b, true);
    if (focused == b)
        list.SetFocused(a, true);
}
}  // namespace

namespace {
std::vector<int> SelectedRows(const ListControl& list) {
    std::vector<int> rows;
    for (int i = list.GetNextSelected(-1); i >= 0; i = list.GetNextSelected(i))
        rows.push_back(i);
    return rows;
}

// Above this many selected rows a move is one reordering of the whole list;
// below it, row swaps are cheaper.
constexpr size_t kSwapLimit = 64;

// Moves every selected row one place by `step` (-1 up, +1 down), taking them
// from the far end first, exactly as swapping each with its neighbour would.
void MoveSelected(Workspace& ws, int step) {
    ListControl& list = ws.list;
    const int count = list.GetItemCount();
    std::vector<int> rows = SelectedRows(list);
    if (rows.empty())
        return;
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    if (rows.front() + step < 0 || rows.front() + step >= count)
        return;  // one is at the end already
    if (rows.size() <= kSwapLimit) {
        for (int row : rows)
            ExchangeRows(list, row, row + step);
    } else {
        std::vector<int> order(count);
        std::iota(order.begin(), order.end(), 0);
        for (int row : rows)
            std::swap(order[row], order[row + step]);
        list.Reorder(order);  // selection and focus stay with their rows
    }
    list.EnsureVisible(rows.back() + step);
}
}  // namespace

void MoveSelectedUp(Workspace& ws) {
    MoveSelected(ws, -1);
}

void MoveSelectedDown(Workspace& ws) {
    MoveSelected(ws, +1);
}

void DeleteSelectedRows(Workspace& ws) {
    if (ws.list.DeleteSelectedItems() > 0)
        UpdateItemCount(ws, ws.list.GetItemCount());
}
