#pragma once

#include <QRegularExpression>
#include <QString>

struct Workspace;

// Every row's planned name with the pattern's matches replaced, on the stem
// alone or on the whole name. A long list is worked on two threads, each
// with its half of the rows; the names are set in row order either way.
// `pattern` must be valid and not empty.
void RegexPass(Workspace& ws, const QRegularExpression& pattern, const QString& replacement,
               bool wholeName);

// How much of a planned name SplitName takes as the stem, without copying it.
qsizetype StemLength(const QString& name, bool isFolder);
