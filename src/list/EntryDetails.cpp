#include "EntryDetails.h"

#include "FileEntry.h"
#include "FileSystem.h"
#include "ListControl.h"
#include "Progress.h"
#include "Workspace.h"

void ReadEntryDetails(FileSystem& fs, FileEntry& entry) {
    if (entry.detailed)
        return;
    entry.detailed = true;
    const std::optional<FileStat> st = fs.Stat(entry.path);
    // Another item now at the path tells nothing of the one listed.
    const FileIdentity listed = IdentityOf(entry);
    if (!st || (listed.IsKnown() && !st->Holds(listed)))
        return;
    entry.size = st->size;
    entry.modified = st->modified;
    entry.created = st->created;
}

void ReadAllEntryDetails(Workspace& ws) {
    ListControl& list = ws.list;
    const int n = list.GetItemCount();
    ProgressTicker ticker(ws.progress, /*stoppable=*/false);
    for (int i = 0; i < n; ++i) {
        ReadEntryDetails(ws.fs, *list.GetItemData(i));
        ticker.Tick(i, n, [&] {
            return QStringLiteral("파일 정보 읽는 중... %1 / %2")
                .arg(GroupedCount(i), GroupedCount(n));
        });
    }
}
