#pragma once

#include <QString>

// Why a move failed, in words a user understands: the errno value (or
// kChangedSinceAdded) of the failed move. `sinceRenamed`: the item was checked
// against the one renamed earlier (undo), not the one added to the list.
QString FailureReason(int error, bool sinceRenamed = false);
