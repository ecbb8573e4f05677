#include "MadeFolders.h"

#include <cerrno>

#include "FileSystem.h"
#include "PathPieces.h"
#include "RenameEngine.h"

int MakeTargetFolders(FileSystem& fs, RenameLog* log, int index, const QString& from,
                      const QString& to) {
    const QString source = PathFolder(from), target = PathFolder(to);
    if (target.size() <= source.size() + 1 || target[source.size()] != kPathSeparator ||
        !target.startsWith(source))
        return 0;
    if (const std::optional<FileStat> st = fs.Stat(target))
        return st->isFolder ? 0 : ENOTDIR;
    for (qsizetype at = source.size(); at < target.size();) {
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
