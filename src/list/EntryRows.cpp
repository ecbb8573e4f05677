#include "EntryRows.h"

#include "Columns.h"
#include "Format.h"
#include "IconCache.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "ViewFlags.h"
#include "Workspace.h"

QString OptionalColumnText(const FileEntry& entry, int column) {
    switch (column) {
        case ColFullPath:
            return entry.path;
        case ColSize:
            return FormatSize(entry.size);
        case ColModified:
            return FormatFileTime(entry.modified);
        case ColCreated:
            return FormatFileTime(entry.created);
        default:
            return {};
    }
}

int InsertEntryRow(Workspace& ws, std::unique_ptr<FileEntry> entry) {
    const int row = AppendEntryRow(ws, std::move(entry));
    UpdateItemCount(ws, ws.list.GetItemCount());
    return row;
}

int AppendEntryRow(Workspace& ws, std::unique_ptr<FileEntry> entry) {
    const QString name = PathStem(entry->path, true);
    QString folder = PathFolder(entry->path);
    // Rows of one folder share one folder text.
    const int count = ws.list.GetItemCount();
    if (count > 0 && ws.list.GetItemText(count - 1, ColFolder) == folder)
        folder = ws.list.GetItemText(count - 1, ColFolder);
    const int image =
        ws.icons.IconIndexFor(PathExtension(entry->path, entry->isFolder), entry->isFolder);
    const FileEntry& e = *entry;
    const int row = ws.list.AppendItem(std::move(entry), name, image);
    ws.list.SetItemText(row, ColNewName, name);  // shares the text of column 0
    ws.list.SetItemText(row, ColFolder, folder);
    for (int n = ColFullPath; n <= ColCreated; ++n)
        if (TestFlagBit(ws.ViewFlags, n))
            ws.list.SetItemText(row, n, OptionalColumnText(e, n));
    return row;
}

void ClearList(Workspace& ws) {
    ws.list.DeleteAllItems();  // frees every entry
    UpdateItemCount(ws, ws.list.GetItemCount());
}

void RefreshRenamedRow(Workspace& ws, int row, const QString& folder, const QString& name) {
    const FileEntry& e = *ws.list.GetItemData(row);
    ws.list.SetItemText(row, ColCurrentName, name);
    ws.list.SetImage(row, ws.icons.IconIndexFor(PathExtension(name, e.isFolder), e.isFolder));
    ws.list.SetItemText(row, ColNewName, name);
    ws.list.SetItemText(row, ColFolder, folder);
    if (TestFlagBit(ws.ViewFlags, ColFullPath))
        ws.list.SetItemText(row, ColFullPath, e.path);
}
