#pragma once

#include <vector>

#include "RenameEngine.h"

struct Workspace;

// After a pass over one step per row: a renamed row shows its new path and
// name; a row below a renamed folder gets the folder's new path, and its
// planned folder follows when it lay below the renamed folder too.
void WriteBackIntoRows(Workspace& ws, const std::vector<RenameStep>& steps, const RenameRun& run);

// After moves of items that rows may show (`moves` holds every move made,
// files and folders): each row follows its item. A row whose name changed
// shows the new name as present and planned name.
void FollowMovesInRows(Workspace& ws, const MoveHistory& moves);
