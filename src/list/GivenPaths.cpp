#include "GivenPaths.h"

#include "FileSystem.h"
#include "PathPieces.h"
#include "Workspace.h"

namespace {

// Paths are taken as given, less trailing separators; relative paths name
// nothing the user can see in the list and are left out.
QString NormalizedPath(const QString& given) {
    QString path = PathInProgramForm(given);
    while (path.size() > 1 && path.endsWith(kPathSeparator))
        path.chop(1);
    return IsWholePath(path) ? path : QString();
}

// The last part of a path, less trailing separators.
QStringView LastPart(const QString& path) {
    return QStringView(path).mid(path.lastIndexOf(kPathSeparator) + 1);
}

// True when `folder` is `base` or a folder above it. Both are whole paths
// with their links resolved, so that the text tells.
bool HoldsBase(const QString& folder, const QString& base) {
    if ((folder.size() == 1 && folder[0] == kPathSeparator) || folder == base)
        return true;
    return base.startsWith(folder) && base.size() > folder.size() &&
           base[folder.size()] == kPathSeparator;
}

}  // namespace

std::optional<GivenItem> FindGiven(Workspace& ws, const QString& given) {
    const QString path = NormalizedPath(given);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<FileStat> st = ws.fs.Stat(path);
    if (!st)
        return std::nullopt;
    // "dir/." and "dir/.." are the folders they name, never entries called
    // "." or ".." that a rename would then try to move.
    GivenItem found{ws.fs.ResolveFolderPart(path), *st};
    const QStringView last = LastPart(found.path);
    if (last == u"." || last == u"..")
        return std::nullopt;
    return found;
}

std::optional<GivenItem> FindGivenLine(Workspace& ws, QString line, const PathLineRules& rules,
                                       QString* reason) {
    if (!rules.exact && line.endsWith(u'\r'))
        line.chop(1);
    const auto placed = [&](const QString& typed) {
        const QString text = PathInProgramForm(typed);
        if (IsWholePath(text) || rules.relativeTo.isEmpty() || text.isEmpty())
            return text;
        return rules.relativeTo.endsWith(kPathSeparator) ? rules.relativeTo + text
                                                         : rules.relativeTo + kPathSeparator + text;
    };
    std::optional<GivenItem> found = FindGiven(ws, placed(line));
    if (!found && !rules.exact) {
        const QString trimmed = line.trimmed();
        if (trimmed != line)
            found = FindGiven(ws, placed(trimmed));
    }
    // A list read against a working folder never adds that folder or one
    // above it: a line gone wrong would take in every file below.
    if (found && found->st.isFolder && !rules.relativeTo.isEmpty() &&
        HoldsBase(found->path, rules.relativeTo)) {
        *reason = QStringLiteral("작업 폴더나 그 위의 폴더");
        return std::nullopt;
    }
    return found;
}
