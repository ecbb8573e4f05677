#include "WindowsFileSystem.h"

#include <QRandomGenerator>
#include <cerrno>

#include "WindowsCalls.h"

// The no-replace move of a listed item on Windows: the folders reached
// without reparse points, the item looked at just before and just after the
// move, a change of case alone made through a unique name, and the copy
// across volumes. MoveFileExW is no atomic no-replace rename everywhere
// (Wine checks the target, then renames): the look after the move is what
// catches an item slipped in between.

namespace {

// Where the folder part of a path ends, the root kept whole ("C:/").
QStringView FolderOf(QStringView path, qsizetype cut) {
    return cut == 2 && path.size() > 2 && path[1] == u':' ? path.left(3) : path.left(cut);
}

// How many leading characters of `folder` name its volume ("C:", "//host/share"):
// the components below it are the ones that may be reparse points.
qsizetype VolumePartOf(QStringView folder) {
    if (folder.size() >= 2 && folder[1] == u':')
        return 2;
    if (folder.size() >= 2 && (folder[0] == u'/' || folder[0] == u'\\') &&
        (folder[1] == u'/' || folder[1] == u'\\')) {
        int slashes = 0;
        for (qsizetype i = 2; i < folder.size(); ++i)
            if ((folder[i] == u'/' || folder[i] == u'\\') && ++slashes == 2)
                return i;
        return folder.size();
    }
    return 0;
}

}  // namespace

int WindowsFileSystem::MoveFileNoReplace(const QString& from, const QString& to) {
    const std::wstring wideFrom = WidePath(from), wideTo = WidePath(to);
    // Without MOVEFILE_REPLACE_EXISTING: an item at `to` stays (183 or 80),
    // and without MOVEFILE_COPY_ALLOWED another volume is ours to handle.
    return ::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0) ? 0 : LastErrno();
}

int WindowsFileSystem::CheckFolderWithoutReparsePoints(QStringView folder) {
    constexpr auto kFresh = std::chrono::milliseconds(100);
    const auto now = std::chrono::steady_clock::now();
    if (m_checked.path == folder && now - m_checked.at < kFresh)
        return 0;
    // Each component is looked at without being followed: a junction or a
    // link (and, under Wine, a Linux link to a folder) shows as a reparse
    // point. Windows offers no opening relative to a folder that refuses
    // them on the way, so the look after the move stays the last word.
    for (qsizetype at = VolumePartOf(folder); at < folder.size();) {
        qsizetype next = at + 1;
        while (next < folder.size() && folder[next] != u'/' && folder[next] != u'\\')
            ++next;
        if (next > at + 1) {
            const std::wstring wide = WidePath(folder.left(next));
            const DWORD attributes = ::GetFileAttributesW(wide.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return LastErrno();
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return ELOOP;
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return ENOTDIR;
        }
        at = next;
    }
    m_checked = {folder.toString(), now};
    return 0;
}

int WindowsFileSystem::MoveChangingCase(const QString& from, const QString& to) {
    // Windows finds a name whatever its case, so renaming to the same name
    // in another case is no rename at all to some file systems (Wine says it
    // was done and leaves the name as it was). Through a unique name beside
    // it, it is two plain renames.
    int error = EEXIST;
    QString temporary;
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        temporary = from + QStringLiteral(".morvantix-%1")
                               .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
        error = MoveFileNoReplace(from, temporary);
    }
    if (error)
        return error;
    error = MoveFileNoReplace(temporary, to);
    if (error)
        MoveFileNoReplace(temporary, from);  // back under its own name
    return error;
}

int WindowsFileSystem::MoveNoReplace(const QString& from, const QString& to) {
    return MoveListed(from, to, FileIdentity{});
}

int WindowsFileSystem::MoveListed(const QString& from, const QString& to,
                                  const FileIdentity& expected, MoveNotes* notes) {
    const qsizetype fromCut = LastSlashAt(from), toCut = LastSlashAt(to);
    if (fromCut < 0 || toCut < 0 || fromCut == from.size() - 1 || toCut == to.size() - 1)
        return ENOENT;
    const QStringView fromFolder = FolderOf(from, fromCut), toFolder = FolderOf(to, toCut);
    if (const int error = CheckFolderWithoutReparsePoints(fromFolder))
        // A reparse point where the listed folder was: the path now leads elsewhere.
        return error == ELOOP ? kChangedSinceAdded : error;
    const bool sameFolder = SameNameToWindows(fromFolder, toFolder);
    if (!sameFolder)
        if (const int error = CheckFolderWithoutReparsePoints(toFolder))
            return error;

    // The source must still be the listed item: looked at just before its move.
    FileStat before;
    bool reparsePoint = false;
    {
        Handle item(OpenItem(from, FILE_READ_ATTRIBUTES));
        if (!item.valid())
            return LastErrno();
        if (!StatOfHandle(item.get(), &before, &reparsePoint))
            return LastErrno();
    }
    if (expected.IsKnown() && !before.Holds(expected))
        return kChangedSinceAdded;
    if (notes)
        notes->item = before.Identity();

    const QStringView fromName = QStringView(from).mid(fromCut + 1);
    const QStringView toName = QStringView(to).mid(toCut + 1);
    const bool caseOnly = sameFolder && fromName != toName && SameNameToWindows(fromName, toName);
    int error = caseOnly ? MoveChangingCase(from, to) : MoveFileNoReplace(from, to);
    if (error == EXDEV && !before.isFolder && !reparsePoint)
        return CopyAcrossVolumes(from, to, notes);
    if (error)
        return error;

    if (expected.IsKnown()) {
        // Another program may have put a new item under the source's name
        // since it was looked at: the item moved is looked at once more, and
        // anything but the listed one goes straight back.
        const std::optional<FileStat> moved = Stat(to);
        if (moved && !moved->Holds(expected)) {
            const int back = caseOnly ? MoveChangingCase(to, from) : MoveFileNoReplace(to, from);
            if (back != 0 && notes) {
                notes->otherItemLeft = true;
                notes->item = moved->Identity();
            }
            return kChangedSinceAdded;
        }
        if (moved && notes)
            notes->item = moved->Identity();
    }
    if (before.isFolder)
        m_checked = {};  // a moved folder changes what paths name
    return 0;
}
