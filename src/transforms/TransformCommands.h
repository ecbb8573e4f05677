#pragma once

#include <QString>

struct Workspace;

// The commands of the "기능(&T)" menu and "직접 바꾸기". Each asks what it
// needs and rewrites the planned names (or, for OnUnifyFolder, the planned
// folders) of every row; none of them touches the disk.
void OnReplaceText(Workspace& ws);
void OnPrependText(Workspace& ws);
void OnAppendText(Workspace& ws);
void OnExtDelete(Workspace& ws);
void OnExtAdd(Workspace& ws);
void OnExtChange(Workspace& ws);
void OnEditDirect(Workspace& ws);
void OnFolderBefore(Workspace& ws);
void OnFolderAfter(Workspace& ws);
void OnDeleteName(Workspace& ws);
void OnDeleteRange(Workspace& ws);
void OnDeleteEnclosed(Workspace& ws);
void OnKeepDigits(Workspace& ws);
void OnPadDigits(Workspace& ws);
void OnAddNumbers(Workspace& ws);
void OnUnifyFolder(Workspace& ws);

// Planned name of `row` := stem + text + extension.
void InsertBeforeExtension(Workspace& ws, int row, const QString& text);
