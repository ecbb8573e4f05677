#pragma once

#include <QString>
#include <functional>
#include <span>
#include <vector>

class FolderNames;
struct Workspace;

// One row as the numbering of clashing names sees it.
struct ClashRow {
    QString folder;       // the planned folder
    QString name;         // the planned name; numbered in place
    const QString* path;  // the present full path
    bool isFolder = false;
};

// "겹치는 이름에 번호 붙이기": a row whose target an earlier row already
// takes, or that an item on disk holds which no earlier row moves away, gets
// "_1", "_2", ... before its extension: the first number that no planned
// name, no name taken so far and no name on disk has. Rows in order; targets
// compared as the marks compare them (planned ones with A-Z folded, the disk
// exactly). Each target folder is listed once through `disk`. Returns the
// rows numbered. `tick`, when given, is called every few thousand rows.
std::vector<int> NumberClashingNames(std::span<ClashRow> rows, FolderNames& disk,
                                     const std::function<void()>& tick = {});

// The same over the list's planned names; the rows numbered.
std::vector<int> NumberListClashes(Workspace& ws, FolderNames& disk);

// The handler of "겹치는 이름에 번호 붙이기".
void OnNumberClashes(Workspace& ws);
