#pragma once

#include <QRegularExpression>
#include <QString>
#include <vector>

struct Workspace;

// What a regular-expression pass did.
struct RegexPassResult {
    bool stopped = false;     // the user stopped it: no row changed
    std::vector<int> gaveUp;  // rows the engine gave up on, first to last
};

// Every row's planned name with the pattern's matches replaced, on the stem
// alone or on the whole name, one row after another. It can be stopped from
// the progress display, and then no row changes; a row the engine gives up
// on keeps its name. `pattern` must be valid and not empty.
RegexPassResult RegexPass(Workspace& ws, const QRegularExpression& pattern,
                          const QString& replacement, bool wholeName);

// Tells which rows the pattern could not be applied to: how many, and the
// first few planned names. Nothing when there are none.
void TellGaveUpRows(Workspace& ws, const std::vector<int>& rows);

// How much of a planned name SplitName takes as the stem, without copying it.
qsizetype StemLength(const QString& name, bool isFolder);
