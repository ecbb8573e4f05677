#include "FileSystem.h"

#include <cerrno>

#include "PathPieces.h"

void FileSystem::ExamineFiles(const QString& folder, const std::vector<QStringView>& names,
                              const std::function<bool(size_t, const FileStat&)>& found) {
    const QStringView separator = folder.endsWith(kPathSeparator) ? u"" : u"/";
    for (size_t i = 0; i < names.size(); ++i)
        if (const std::optional<FileStat> st = Stat(JoinedExactly(folder, separator, names[i]));
            st && !found(i, *st))
            return;
}

int FileSystem::MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                           MoveNotes* notes) {
    const std::optional<FileStat> st = Stat(from);
    if (expected.IsKnown()) {
        if (!st)
            return ENOENT;
        if (!st->Holds(expected))
            return kChangedSinceAdded;
    }
    if (notes && st)
        notes->item = st->Identity();
    return MoveNoReplace(from, to);
}
