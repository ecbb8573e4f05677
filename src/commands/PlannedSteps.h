#pragma once

#include <vector>

#include "CheckPlan.h"
#include "RenameEngine.h"

class ListControl;

// Checks the plan of the list's rows and makes one step per row: the row's
// item to go to its planned folder + "/" + name. `plan` holds each row's
// planned folder and name, in row order. `steps` is filled only when the
// plan has no problem.
PlanProblem CheckAndMakeSteps(const ListControl& list, const std::vector<PlannedRow>& plan,
                              std::vector<RenameStep>* steps);
