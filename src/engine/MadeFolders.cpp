#include "MadeFolders.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

#include "FileSystem.h"
#include "PathPieces.h"
#include "RenameEngine.h"

namespace {

// Makes `folder` under a unique name beside it first, announced in the
// journal before: a folder a crash leaves there is found by that name, which
// no other program would make, whether its identity got recorded or not.
// Then it gets its own name, never taking one another program made meanwhile.
int MakeRecordedFolder(FileSystem& fs, RenameLog& log, int index, const QString& folder) {
    const QString temporary =
        JoinPath(PathFolder(folder),
                 QStringLiteral(".morvantix-folder-%1.tmp")
                     .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0')));
    if (!log.FolderToMake(index, folder, temporary))
        return kFolderUnrecorded;
    if (const int error = fs.MakeFolder(temporary))
        return error;
    const std::optional<FileStat> made = fs.Stat(temporary);
    if (!made || !made->isFolder)
        return ENOENT;
    if (!log.FolderMade(index, folder, made->Identity()))
        return kFolderUnrecorded;
    if (const int error = fs.MoveListed(temporary, folder, made->Identity())) {
        fs.RemoveEmptyFolder(temporary, made->Identity());
        return error;  // EEXIST too: another program made it meanwhile, it is not ours
    }
    return 0;
}

}  // namespace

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
        if (const int error =
                log ? MakeRecordedFolder(fs, *log, index, folder) : fs.MakeFolder(folder))
            return error;
    }
    return 0;
}

int RemoveMadeFolders(FileSystem& fs, const Journal& journal) {
    int removed = 0;
    for (auto it = journal.madeFolders.rbegin(); it != journal.madeFolders.rend(); ++it) {
        if (!it->temporary.isEmpty()) {
            // Still under the unique name a crash left it with: ours, known or not.
            const std::optional<FileStat> st = fs.Stat(it->temporary);
            if (st && st->isFolder && (!it->identity.IsKnown() || st->Holds(it->identity)))
                removed += fs.RemoveEmptyFolder(it->temporary, st->Identity()) == 0;
        }
        if (it->identity.IsKnown())
            removed += fs.RemoveEmptyFolder(it->path, it->identity) == 0;
    }
    return removed;
}
