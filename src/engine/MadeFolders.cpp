#include "MadeFolders.h"

#include <algorithm>
#include <cerrno>

#include "FileSystem.h"
#include "PathPieces.h"
#include "RenameEngine.h"

int MakeTargetFolders(FileSystem& fs, RenameLog* log, int index, const QString& from,
                      const QString& to) {
    // Looked at in place first: nearly every step stays in its folder or goes beside it.
    const qsizetype sourceEnd = std::max<qsizetype>(LastSeparatorAt(from), 0);
    const qsizetype targetEnd = std::max<qsizetype>(LastSeparatorAt(to), 0);
    if (targetEnd <= sourceEnd + 1 || to[sourceEnd] != kPathSeparator ||
        QStringView(to).left(sourceEnd) != QStringView(from).left(sourceEnd))
        return 0;
    const QString target = to.left(targetEnd);
    if (const std::optional<FileStat> st = fs.Stat(target))
        return st->isFolder ? 0 : ENOTDIR;
    for (qsizetype at = sourceEnd; at < target.size();) {
        qsizetype next = target.indexOf(kPathSeparator, at + 1);
        if (next < 0)
            next = target.size();
        const QString folder = target.left(next);
        at = next;
        if (const std::optional<FileStat> st = fs.Stat(folder)) {
            if (!st->isFolder)
                return ENOTDIR;
            continue;
        }
        if (const int error = fs.MakeFolder(folder))
            return error;  // EEXIST too: another program made it meanwhile, it is not ours
        const std::optional<FileStat> made = fs.Stat(folder);
        if (!made || !made->isFolder)
            return ENOENT;
        if (log && !log->FolderMade(index, folder, made->Identity()))
            return kFolderUnrecorded;
    }
    return 0;
}

int RemoveMadeFolders(FileSystem& fs, const Journal& journal) {
    int removed = 0;
    for (auto it = journal.madeFolders.rbegin(); it != journal.madeFolders.rend(); ++it)
        removed += fs.RemoveEmptyFolder(it->path, it->identity) == 0;
    return removed;
}
