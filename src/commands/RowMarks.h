#pragma once

#include <QString>
#include <functional>

#include "PlanMarks.h"

class ListControl;

// Marks the rows of the list with what will go wrong when the plan is applied.
PlanSummary MarkRows(ListControl& list, FolderNames& disk, const std::function<void()>& tick = {});
