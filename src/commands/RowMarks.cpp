#include "RowMarks.h"

#include <vector>

#include "Columns.h"
#include "ListControl.h"

PlanSummary MarkRows(ListControl& list, FolderNames& disk, const std::function<void()>& tick) {
    const int n = list.GetItemCount();
    std::vector<PlanMarkRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (tick && (i & 4095) == 0)
            tick();
        rows.push_back({&list.GetItemText(i, ColFolder), &list.GetItemText(i, ColNewName),
                        &list.GetItemData(i)->path});
    }
    std::vector<std::uint8_t> marks;
    PlanSummary summary = MarkPlan(rows, disk, &marks, tick);
    // The template's hint is the item's, not the plan's: it stands beside the marks.
    for (int i = 0; i < n; ++i)
        if (list.GetItemData(i)->lacksInfo) {
            marks[i] |= PlanMark::kLacksInfo;
            ++summary.lackingInfo;
        }
    list.SetRowMarks(std::move(marks));
    return summary;
}
