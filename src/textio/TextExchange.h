#pragma once

#include <QString>

#include "PathListLines.h"

struct Workspace;

enum ExportMode { CopyNames = 0, SaveNames = 1, CopyPaths = 2, SavePaths = 3 };

// The planned names or the full paths of every row, one line each, to the
// clipboard or to a text file.
void ExportList(Workspace& ws, int mode);
// "바꿀이름 불러오기": the lines of a file become the planned names of rows 0..k.
void OnLoadNames(Workspace& ws);
// "경로목록 불러오기": the lines of a file are added as paths, as one batch.
void OnLoadPaths(Workspace& ws);

// Writes the text file whole or not at all; the file it replaces stays intact
// until the new one is complete.
bool WriteTextFile(const QString& path, const QString& text);

enum class ReadResult { Read, CannotOpen, TooLarge };
// Reads a text file into `text`, refusing what cannot be a list: a regular
// file of at most kMaxListFileBytes only. `*error`: why not, for ReadProblem.
ReadResult ReadTextFile(const QString& path, QString* text, int* error = nullptr);
