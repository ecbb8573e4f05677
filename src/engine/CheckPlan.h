#pragma once

#include <QString>
#include <vector>

// The first thing wrong with a plan, in row order: a row with no name, or a
// row whose target equals the target of an earlier row, letter case folded
// (FoldedHash::FoldUnit: A-Z, or all of it as Windows compares names).
struct PlanProblem {
    enum Kind { None, EmptyName, Duplicate };
    Kind kind = None;
    int row = -1;      // the failing row
    int earlier = -1;  // for Duplicate: the earlier row with the same target
};

struct PlannedRow {
    QString folder;
    QString name;
};

// Checks the plan without joining any text: the target folder + "/" + name of
// every row is hashed and compared in place, case folded, in a flat table.
PlanProblem CheckPlan(const std::vector<PlannedRow>& plan);
// The same, and fills `targets` with folder + "/" + name of every row before
// the failing one (of every row when the plan is sound).
PlanProblem CheckPlan(const std::vector<PlannedRow>& plan, std::vector<QString>* targets);
