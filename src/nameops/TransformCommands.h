#pragma once

#include <QString>
#include <cstdint>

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

// The numbers of "번호 붙이기": `width` digits counting from `start` by `step`,
// in front of the stem or behind it, starting again in each folder when asked.
struct Numbering {
    int width = 1;
    std::int64_t start = 0;
    std::int64_t step = 1;
    bool inFront = false;
    bool perFolder = false;
};
void NumberRows(Workspace& ws, const Numbering& numbering);

// Planned name of `row` := stem + text + extension.
void InsertBeforeExtension(Workspace& ws, int row, const QString& text);
