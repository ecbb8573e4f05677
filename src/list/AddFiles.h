#pragma once

#include <QStringList>
#include <functional>
#include <vector>

struct Workspace;

// The order new rows come in: full-path order, as the window shows them, or
// as the disk listed them, for a caller to whom no order matters until it
// sorts them itself (SortRowsFrom, BatchOrder.h): sorting a large batch takes
// a collation key per path.
enum class AddedOrder { Sorted, AsListed };

// Adds the given paths as one batch: existing paths only, each folder either
// as an entry of its own or by every file below it (asked once per batch),
// paths already listed skipped. The new rows come at the end in full-path order
// (or as listed: `order`).
// `missing`, when given, hears the index of each path that names nothing.
void AddBatch(Workspace& ws, const QStringList& paths, std::vector<qsizetype>* missing = nullptr,
              AddedOrder order = AddedOrder::Sorted);
// How the lines of a path list are taken.
struct PathLineRules {
    // NUL-separated records: taken exactly as written, never trimmed.
    bool exact = false;
    // A whole folder path with its links resolved (the command line's working
    // folder): relative lines lie below it, and no line may add it or a
    // folder above it. Empty: relative lines name nothing (the window).
    QString relativeTo;
};
// The same for the lines of a path list, read one at a time from `nextLine`
// (false when there are no more; an empty line is a blank line and is left
// out): each line is taken exactly as written first; only when no such item
// exists is its trimmed form tried. Lines that name nothing are counted and
// the first few named afterwards. `paths`, given beside the list (the
// command line's arguments), come first in the same batch, taken as AddBatch
// takes them, with `missing` as AddBatch has it.
void AddPathLines(Workspace& ws, const std::function<bool(QString*)>& nextLine,
                  const PathLineRules& rules = {}, const QStringList& paths = {},
                  std::vector<qsizetype>* missing = nullptr, AddedOrder order = AddedOrder::Sorted);
// "경로목록에 파일 추가하기": picks files in the open dialog and adds them.
void OnAddFiles(Workspace& ws);
