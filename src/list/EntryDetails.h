#pragma once

struct FileEntry;
class FileSystem;
struct Workspace;

// Reads an entry's size and times, if not read yet. An item that is gone
// keeps no size and no times.
void ReadEntryDetails(FileSystem& fs, FileEntry& entry);
// The same for every row, with progress: before a column shows them or a
// sort orders by them.
void ReadAllEntryDetails(Workspace& ws);
