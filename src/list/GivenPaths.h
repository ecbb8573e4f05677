#pragma once

#include <QString>
#include <optional>

#include "AddFiles.h"
#include "FileIdentity.h"

struct Workspace;

// What a path given to be added names: the path with the links of its folder
// part resolved (renames later refuse links on the way), and what it is.
struct GivenItem {
    QString path;
    FileStat st;
};

// A path as given (a drop, an argument): taken less trailing separators, and
// only when whole. "dir/." and "dir/.." are the folders they name, never
// entries called "." or ".." that a rename would then try to move.
std::optional<GivenItem> FindGiven(Workspace& ws, const QString& given);

// A line of a path list as written (less its line end), else trimmed; a
// relative one lies below rules.relativeTo when that is given. `*reason`
// says why a line that names something is not taken.
std::optional<GivenItem> FindGivenLine(Workspace& ws, QString line, const PathLineRules& rules,
                                       QString* reason);
