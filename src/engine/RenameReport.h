#pragma once

#include <QString>
#include <vector>

#include "RenameEngine.h"

// The report lists this many failures by name; a box of a hundred thousand
// lines could not be read, nor even shown in reasonable time.
inline constexpr size_t kShownFailures = 200;

// The failure lines of a pass ("old -> new <what> 실패 (reason).") for the
// first kShownFailures failed steps, a count of the rest, and a line for the
// steps left when the pass was stopped. Empty when nothing failed.
// `sinceRenamed`: the steps take back an earlier pass.
QString FailureLines(const RenameRun& run, const QString& what, bool sinceRenamed);
