#include "RowMoves.h"

#include "Columns.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "ViewFlags.h"
#include "Workspace.h"

namespace {
// The row's item now stands at `now` under its old name.
void MoveRowAlong(Workspace& ws, int row, const QString& now, const QString& plannedFolder) {
    FileEntry& entry = *ws.list.GetItemData(row);
    if (ws.list.GetItemText(row, ColFolder) != plannedFolder)
        ws.list.SetItemText(row, ColFolder, plannedFolder);
    entry.path = now;
    if (TestFlagBit(ws.ViewFlags, ColFullPath))
        ws.list.SetItemText(row, ColFullPath, now);
}
// Whether a row's item now bears exactly the planned name in the planned
// folder (no folder above it moved): its texts then stay the row's own.
bool TookItsPlannedName(const ListControl& list, const RenameStep& step, const RenameRun& run,
                        int row) {
    if (!run.folders.IsEmpty() || step.nameStart <= 0)
        return false;
    const QStringView to(step.to);
    return to.mid(step.nameStart) == list.GetItemText(row, ColNewName) &&
           to.left(step.nameStart - 1) == list.GetItemText(row, ColFolder);
}
}  // namespace

void WriteBackIntoRows(Workspace& ws, const std::vector<RenameStep>& steps, const RenameRun& run) {
    ListControl& list = ws.list;
    const int n = static_cast<int>(steps.size());
    for (int i = 0; i < n && i < list.GetItemCount(); ++i) {
        FileEntry& entry = *list.GetItemData(i);
        if (run.results[i].outcome == StepOutcome::Done) {
            // A move to another disk leaves a copy: a new item, now the row's own.
            const FileIdentity& moved = run.results[i].identity;
            if (moved.IsKnown() && moved != IdentityOf(entry)) {
                entry.device = moved.device;
                entry.inode = moved.inode;
                entry.addedAt = FileEntry::Now();
            }
            entry.path = RenameEngine::NowAt(run, steps, i);
            if (TookItsPlannedName(list, steps[i], run, i)) {
                // The planned texts, shared: a long list's rows take no new ones.
                const QString folder = list.GetItemText(i, ColFolder);
                const QString name = list.GetItemText(i, ColNewName);
                RefreshRenamedRow(ws, i, folder, name);
            } else {
                RefreshRenamedRow(ws, i, PathFolder(entry.path), PathStem(entry.path, true));
            }
            continue;
        }
        if (run.folders.IsEmpty())
            continue;
        const QString now = RenameEngine::NowAt(run, steps, i);
        if (now == entry.path)
            continue;
        const RenameStep& step = steps[i];
        const QString plannedFolder =
            step.nameStart > 0 ? step.to.left(step.nameStart - 1) : PathFolder(step.to);
        MoveRowAlong(ws, i, now, run.folders.Follow(plannedFolder, -1, true));
    }
}

void FollowMovesInRows(Workspace& ws, const MoveHistory& moves) {
    if (moves.IsEmpty())
        return;
    ListControl& list = ws.list;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        FileEntry& entry = *list.GetItemData(i);
        const QString now = moves.Follow(entry.path, -1, true);
        if (now == entry.path)
            continue;
        const QString folder = PathFolder(now), name = PathStem(now, true);
        if (name != PathStem(entry.path, true)) {
            entry.path = now;
            RefreshRenamedRow(ws, i, folder, name);
            continue;
        }
        const QString planned = list.GetItemText(i, ColFolder) == PathFolder(entry.path)
                                    ? folder
                                    : moves.Follow(list.GetItemText(i, ColFolder), -1, true);
        MoveRowAlong(ws, i, now, planned);
    }
}
