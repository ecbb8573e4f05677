#pragma once

#include <QString>

#include "JournalFile.h"
#include "UserFolders.h"

struct Workspace;

struct UndoReport {
    bool attempted = false;  // false: nothing to take back, cancelled, or an unreadable journal
    int undone = 0;
    int failed = 0;
    int notAttempted = 0;
};

// "마지막 변경 되돌리기": takes back the newest apply not yet taken back, after
// asking; rows still in the list go back to their former paths and names.
UndoReport UndoLastApply(Workspace& ws, const QString& journalFolder = DefaultJournalFolder());

// At start: for each apply (or undo) that a crash cut short, asks whether to
// take it back or leave things as they are, and closes its journal either
// way. Also reports journals that cannot be read, once.
void RecoverUnfinishedApplies(Workspace& ws, const QString& journalFolder = DefaultJournalFolder());
