#pragma once

#include <QString>
#include <vector>

#include "RenameEngine.h"

// The report lists this many failures by name; a box of a hundred thousand
// lines could not be read, nor even shown in reasonable time.
inline constexpr size_t kShownFailures = 200;

// What a step done across disks could not keep, as its row says it:
// "확장 속성을 옮기지 못했습니다: user.a, system.posix_acl_access".
QString UnkeptNote(const QStringList& attributes);

// Why step `r` failed, as its row and the report say it: the reason, and
// where another item it moved now is, when it could not go back.
QString StepFailureText(const StepResult& r, bool sinceRenamed = false);

// The failure lines of a pass ("old -> new <what> 실패 (reason).") for the
// first kShownFailures failed steps, a count of the rest, and a line for the
// steps left when the pass was stopped; then a line for each step done whose
// extended attributes could not all be kept. Empty when nothing failed and
// everything was kept.
// `sinceRenamed`: the steps take back an earlier pass.
QString FailureLines(const RenameRun& run, const QString& what, bool sinceRenamed);
