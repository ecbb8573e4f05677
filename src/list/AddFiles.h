#pragma once

#include <QStringList>
#include <functional>

struct Workspace;

// Adds the given paths as one batch: existing paths only, each folder either
// as an entry of its own or by every file below it (asked once per batch),
// paths already listed skipped. The new rows come at the end in full-path order.
void AddBatch(Workspace& ws, const QStringList& paths);
// The same for the lines of a path list, read one at a time from `nextLine`
// (false when there are no more): each line is taken exactly as written
// first; only when no such item exists is its trimmed form tried. Lines that
// name nothing are counted and the first few named afterwards.
void AddPathLines(Workspace& ws, const std::function<bool(QString*)>& nextLine);
// "경로목록에 파일 추가하기": picks files in the open dialog and adds them.
void OnAddFiles(Workspace& ws);
