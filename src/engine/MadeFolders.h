#pragma once

#include <QString>

#include "JournalFormat.h"

class FileSystem;
class RenameLog;

// Folders an apply makes for its targets, and their removal when it is taken back.

// MakeTargetFolders could not record a folder it made.
inline constexpr int kFolderUnrecorded = -1;

// Makes the folders missing between `from`'s folder and `to`'s when the
// target lies below the item's own folder (as a template's folders do; a
// target anywhere else gets no folder made). With a `log`, each folder is
// announced before it is made (under a unique name beside it, then renamed)
// and recorded with its identity before anything moves into it. 0, an errno
// value (the step fails), or kFolderUnrecorded.
int MakeTargetFolders(FileSystem& fs, RenameLog* log, int index, const QString& from,
                      const QString& to);

// Removes the folders the journal's apply made, newest first, each only while
// it is the folder made and empty: one that holds anything now stays. A
// folder a crash left under its unique first name is removed too while
// empty. The number removed.
int RemoveMadeFolders(FileSystem& fs, const Journal& journal);
