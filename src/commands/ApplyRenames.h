#pragma once

#include <QString>
#include <vector>

struct Workspace;

struct RenameFailure {
    int row;
    QString from;
    QString to;
    int error;  // errno of the failed move, or kChangedSinceAdded
};

struct ApplyReport {
    bool attempted = false;  // false: cancelled, or the plan check stopped it
    int renamed = 0;
    std::vector<RenameFailure> failures;
    int notAttempted = 0;  // rows left when the user stopped the pass
};

// "실제 파일 변경": confirm, check the plan, journal it, rename row by row
// without ever replacing anything, update the rows, and report once.
ApplyReport ApplyRenames(Workspace& ws);
