#include "FileSystem.h"

#include <cerrno>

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
