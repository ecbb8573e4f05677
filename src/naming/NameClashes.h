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
    // Rows sharing a value of 0 or more move together (a raw photo, its JPEG
    // and its sidecar) and take one number; -1: the row alone.
    int pair = -1;
};

// "겹치는 이름에 번호 붙이기": a row whose target an earlier row already
// takes, or that an item on disk holds which no earlier row moves away, gets
// "_1", "_2", ... before its extension: the first number that no planned
// name, no name taken so far and no name on disk has. A pair is numbered
// where its first row stands, all its rows with the one number that is free
// for each of them, when any of them clashes. Targets compared as the marks
// compare them (planned ones case folded, the disk as SameOnDisk). Returns the
// rows numbered, in order. `tick`, when given, is called every few thousand
// rows. Linear in the rows, however many share a name.
std::vector<int> NumberClashingNames(std::span<ClashRow> rows, FolderNames& disk,
                                     const std::function<void()>& tick = {});

// Pairs the rows that move together as the list shows them: files in one
// folder sharing a stem (IMG_1.CR2, IMG_1.JPG, IMG_1.xmp) that are planned
// into one folder with one stem. `tick` as for the numbering.
void PairRowsMovingTogether(std::span<ClashRow> rows, const std::function<void()>& tick = {});

// The same over the list's planned names, its pairs together; the rows numbered.
std::vector<int> NumberListClashes(Workspace& ws, FolderNames& disk);

// The handler of "겹치는 이름에 번호 붙이기".
void OnNumberClashes(Workspace& ws);
