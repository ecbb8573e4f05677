#pragma once

struct Workspace;

// "원래 이름으로": every planned name back to the present name.
void RestoreNames(Workspace& ws);
// "위로 올림" / "아래로 내림": every selected row one place, blocks staying
// together; nothing moves when a selected row is already at that end.
void MoveSelectedUp(Workspace& ws);
void MoveSelectedDown(Workspace& ws);
// The Delete key: removes every selected row and frees its entry.
void DeleteSelectedRows(Workspace& ws);
