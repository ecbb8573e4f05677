#include "ListEditing.h"

#include "Columns.h"
#include "ListControl.h"
#include "Workspace.h"

void RestoreNames(Workspace& ws) {
    ListControl& list = ws.list;
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemText(i, ColNewName, list.GetItemText(i, ColCurrentName));
    list.SetRedraw(true);
}

namespace {
// The swap without scrolling; the moves scroll once, to the last row they moved.
void ExchangeRows(ListControl& list, int a, int b) {
    const bool selectedA = list.IsSelected(a), selectedB = list.IsSelected(b);
    const int focused = list.GetFocused();
    list.SwapRowContents(a, b);
    list.SetSelected(a, selectedB);
    list.SetSelected(b, selectedA);
    if (focused == a) list.SetFocused(b, true);
    if (focused == b) list.SetFocused(a, true);
}
}  // namespace

void SwapRows(Workspace& ws, int a, int b) {
    ExchangeRows(ws.list, a, b);
    ws.list.EnsureVisible(b);
}

void MoveSelectedUp(Workspace& ws) {
    ListControl& list = ws.list;
    int lastTarget = -1;
    for (int i = list.GetNextSelected(-1); i >= 0; i = list.GetNextSelected(i)) {
        if (i == 0) break;
        ExchangeRows(list, i, i - 1);
        lastTarget = i - 1;
    }
    if (lastTarget >= 0) list.EnsureVisible(lastTarget);
}

void MoveSelectedDown(Workspace& ws) {
    ListControl& list = ws.list;
    const int count = list.GetItemCount();
    if (count == 0 || list.IsSelected(count - 1)) return;
    int lastTarget = -1;
    for (int i = list.GetPrevSelected(count - 1); i >= 0; i = list.GetPrevSelected(i)) {
        ExchangeRows(list, i, i + 1);
        lastTarget = i + 1;
    }
    if (lastTarget >= 0) list.EnsureVisible(lastTarget);
}

void DeleteSelectedRows(Workspace& ws) {
    if (ws.list.DeleteSelectedItems() > 0) UpdateItemCount(ws, ws.list.GetItemCount());
}
