#pragma once

#include <QString>
#include <memory>

#include "FileEntry.h"

struct Workspace;

// Appends a row for `entry` at the end of the list and shows the new count;
// returns the row's index.
int InsertEntryRow(Workspace& ws, std::unique_ptr<FileEntry> entry);
// The same without the count, for batches that show it once at their end.
int AppendEntryRow(Workspace& ws, std::unique_ptr<FileEntry> entry);
// Frees every entry and removes every row.
void ClearList(Workspace& ws);
// The text of optional column 3 to 6 for an entry.
QString OptionalColumnText(const FileEntry& entry, int column);
// Rewrites a row's names, folder, icon and full path after its entry was
// renamed to folder + "/" + name (the entry's path already says so).
void RefreshRenamedRow(Workspace& ws, int row, const QString& folder, const QString& name);
