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

namespace {
// The icon for the extension of a name or path, read in place.
int IconOf(Workspace& ws, QStringView text, bool isFolder) {
    if (!ws.icons.Shows())
        return -1;
    const qsizetype dot = ExtensionDotAt(text, isFolder);
    return ws.icons.IconIndexFor(dot < 0 ? QStringView() : text.mid(dot), isFolder);
}
}  // namespace

int InsertEntryRow(Workspace& ws, std::unique_ptr<FileEntry> entry) {
    const int row = AppendEntryRow(ws, std::move(entry));
    UpdateItemCount(ws, ws.list.GetItemCount());
    return row;
}

int AppendEntryRow(Workspace& ws, std::unique_ptr<FileEntry> entry) {
    // The pieces are read off the path in place; only the name gets a text of
    // its own. Rows of one folder share one folder text.
    const QString& path = entry->path;
    const qsizetype slash = LastSeparatorAt(path);
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const QStringView folderPart = slash < 0 ? QStringView() : QStringView(path).left(slash);
    const int count = ws.list.GetItemCount();
    const QString folder = count > 0 && ws.list.GetItemText(count - 1, ColFolder) == folderPart
                               ? ws.list.GetItemText(count - 1, ColFolder)
                               : folderPart.toString();
    const int image = IconOf(ws, path, entry->isFolder);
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
    ws.list.SetImage(row, IconOf(ws, name, e.isFolder));
    ws.list.SetItemText(row, ColNewName, name);
    if (ws.list.GetItemText(row, ColFolder) != folder)
        ws.list.SetItemText(row, ColFolder, folder);
    if (TestFlagBit(ws.ViewFlags, ColFullPath))
        ws.list.SetItemText(row, ColFullPath, e.path);
}
