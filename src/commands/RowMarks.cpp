#include "RowMarks.h"

#include <vector>

#include "Columns.h"
#include "ListControl.h"

namespace {

// Whether `path` is `folder` + "/" + `name`: the row stays where it is.
bool StaysPut(const QString& path, const QString& folder, const QString& name) {
    return path.size() == folder.size() + 1 + name.size() && path[folder.size()] == u'/' &&
           QStringView(path).right(name.size()) == name &&
           QStringView(path).left(folder.size()) == folder;
}

}  // namespace

PlanSummary MarkRows(ListControl& list, FolderNames& disk, const std::function<void()>& tick) {
    const int n = list.GetItemCount();
    std::vector<PlanMarkRow> rows;
    rows.reserve(n);
    // The planned folders the marking will list: those of rows that move,
    // each once. Rows come folder by folder, and one folder's rows share
    // one text: within a run, a row is looked at only until one moves.
    std::vector<QString> folders;
    const QString* run = nullptr;
    bool runListed = false;
    for (int i = 0; i < n; ++i) {
        if (tick && (i & 4095) == 0)
            tick();
        const QString& folder = list.GetItemText(i, ColFolder);
        const QString& name = list.GetItemText(i, ColNewName);
        const QString& path = list.GetItemData(i)->path;
        rows.push_back({&folder, &name, &path});
        if (!run || (folder.constData() != run->constData() && folder != *run)) {
            run = &folder;
            runListed = false;
        }
        if (!runListed && !StaysPut(path, folder, name)) {
            folders.push_back(folder);
            runListed = true;
        }
    }
    disk.ListAhead(folders);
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
