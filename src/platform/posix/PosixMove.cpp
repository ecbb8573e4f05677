#include "FileSystem.h"

#include "FileCopy.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "PosixCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>

// The no-replace move of a listed item: the folders it uses, opened without
// links and kept for the next move of the pass; the check of the item before
// and after; the ways around file systems that refuse the no-replace flag;
// and the copy across disks.

struct PosixFileSystem::OpenFolder {
    QString path;
    int fd = -1;
    std::chrono::steady_clock::time_point used;
    ~OpenFolder() {
        if (fd >= 0)
            ::close(fd);
    }
};

PosixFileSystem::PosixFileSystem() = default;
PosixFileSystem::~PosixFileSystem() = default;

void PosixFileSystem::ForgetFolders() {
    for (auto& slot : m_cached)
        slot.reset();
}

// A folder opened for the previous move is used again only moments later,
// within one pass over the rows: long enough apart, anything may have moved.
// Every move of a folder forgets them all, since it changes what paths name.
PosixFileSystem::OpenFolder* PosixFileSystem::OpenFolderOf(QStringView folder, int* error,
                                                           const OpenFolder* inUse) {
    constexpr auto kFresh = std::chrono::milliseconds(100);
    const auto now = std::chrono::steady_clock::now();
    for (auto& slot : m_cached) {
        if (slot && slot->path == folder && now - slot->used < kFresh) {
            slot->used = now;
            return slot.get();
        }
    }
    const int fd = OpenFolderWithoutLinks(EncodeNativePath(folder.toString()));
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    auto& oldest = !m_cached[0]                             ? m_cached[0]
                   : !m_cached[1]                           ? m_cached[1]
                   : m_cached[0].get() == inUse             ? m_cached[1]
                   : m_cached[1].get() == inUse             ? m_cached[0]
                   : m_cached[0]->used <= m_cached[1]->used ? m_cached[0]
                                                            : m_cached[1];
    oldest = std::make_unique<OpenFolder>();
    oldest->path = folder.toString();
    oldest->fd = fd;
    oldest->used = now;
    return oldest.get();
}

int PosixFileSystem::RenameNoReplace(int fromFolder, const char* from, int toFolder,
                                     const char* to) {
    return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int PosixFileSystem::CopyAcrossDevices(int fromFolder, const char* from, int toFolder,
                                       const char* to, MoveNotes* notes) {
    Fd in(::openat(fromFolder, from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0)
        return errno;
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EXDEV;  // only regular files are copied across

    QByteArray temporary;
    Fd out(CreateTemporary(toFolder, &temporary));
    if (out.get() < 0)
        return errno;
    auto fail = [&](int error) {
        ::unlinkat(toFolder, temporary.constData(), 0);
        return error;
    };
    if (int error = CopyData(in.get(), out.get()))
        return fail(error);
    mode_t mode = st.st_mode & 07777;
    if (::fchown(out.get(), st.st_uid, st.st_gid) != 0) {
        // Only root gives a file away: the group is kept where it may be, and
        // a set-id bit goes with an owner or group not kept, as `mv` does.
        if (::fchown(out.get(), uid_t(-1), st.st_gid) != 0)
            mode &= ~mode_t(S_ISGID);
        if (st.st_uid != ::geteuid())
            mode &= ~mode_t(S_ISUID);
    }
    if (::fchmod(out.get(), mode) != 0)
        return fail(errno);
    QStringList unkept;
    CopyAttributes(in.get(), out.get(), &unkept);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return fail(errno);
    if (::fsync(out.get()) != 0)
        return fail(errno);
    const FileIdentity copy = IdentityOfOpenFile(out.get());
    if (::close(out.release()) != 0)
        return fail(errno);

    int error = RenameNoReplace(toFolder, temporary.constData(), toFolder, to);
    if (error == EINVAL)
        error = ::linkat(toFolder, temporary.constData(), toFolder, to, 0) == 0 ? 0 : errno;
    ::unlinkat(toFolder, temporary.constData(), 0);  // after a link the temporary is a second name
    if (error)
        return error;
    // The copy is complete under its new name; only now does the source go,
    // once the caller knows which item the copy is.
    if (notes) {
        notes->item = copy;
        notes->unkeptAttributes = unkept;
        if (notes->copyMade && !notes->copyMade(copy)) {
            ::unlinkat(toFolder, to, 0);
            return ECANCELED;
        }
    }
    if (::unlinkat(fromFolder, from, 0) != 0) {
        error = errno;
        ::unlinkat(toFolder, to, 0);
        return error;
    }
    return 0;
}

int PosixFileSystem::MoveNoReplace(const QString& from, const QString& to) {
    return MoveListed(from, to, FileIdentity{});
}

int PosixFileSystem::MoveListed(const QString& fromPath, const QString& toPath,
                                const FileIdentity& expected, MoveNotes* notes) {
    // Folder texts find their open folders as they are; only the two last
    // components are turned into bytes, on the stack: a pass of a million
    // rows allocates nothing here.
    const qsizetype fromCut = LastSeparatorAt(fromPath), toCut = LastSeparatorAt(toPath);
    if (fromCut < 0 || toCut < 0 || fromCut == fromPath.size() - 1 || toCut == toPath.size() - 1)
        return ENOENT;
    const QStringView fromFolder =
        fromCut == 0 ? QStringView(u"/") : QStringView(fromPath).left(fromCut);
    const QStringView toFolder = toCut == 0 ? QStringView(u"/") : QStringView(toPath).left(toCut);
    char fromName[NAME_MAX + 1], toName[NAME_MAX + 1];
    if (EncodeNativeInto(QStringView(fromPath).mid(fromCut + 1), fromName, sizeof fromName) < 0)
        return ENOENT;  // no such name can exist
    if (EncodeNativeInto(QStringView(toPath).mid(toCut + 1), toName, sizeof toName) < 0)
        return ENAMETOOLONG;
    const char* from = fromName;
    const char* to = toName;
    int error = 0;
    // A reading of the folder serves moves within it; its descriptor is the
    // folder it was read from.
    FolderReading* reading = notes ? notes->reading : nullptr;
    if (reading && (toFolder != fromFolder || reading->Folder() != fromFolder))
        reading = nullptr;
    int fromDir = -1, toDir = -1;
    if (reading) {
        fromDir = toDir = reading->Descriptor();
    } else {
        const OpenFolder* fromOpen = OpenFolderOf(fromFolder, &error);
        if (!fromOpen)
            // A link where the listed folder was: the path now leads elsewhere.
            return error == ELOOP ? kChangedSinceAdded : error;
        fromDir = fromOpen->fd;
        const OpenFolder* toOpen =
            toFolder == fromFolder ? fromOpen : OpenFolderOf(toFolder, &error, fromOpen);
        if (!toOpen)
            return error;
        toDir = toOpen->fd;
    }

    // The source must still be the listed item: checked here, just before
    // its rename, in the folder the rename uses; or known from the reading
    // taken just before this folder's moves, and then checked after the move.
    unsigned mode = 0;
    FileIdentity found;
    const bool asRead = reading && expected.IsKnown() && reading->Device() == expected.device &&
                        reading->InodeOf(from) == expected.inode;
    if (!asRead) {
        if (const int problem = CheckListedItem(fromDir, from, expected, &mode, &found)) {
            if (reading && problem == kChangedSinceAdded)
                reading->Set(from, 0);  // not the listed item, whatever it is
            return problem;
        }
        if (notes)
            notes->item = found;
    }
    error = RenameNoReplace(fromDir, from, toDir, to);
    if (error == 0 && expected.IsKnown()) {
        // Another program may have put a new item under the source's name
        // since it was looked at (or read): the item moved is looked at once
        // more, and anything but the listed one goes straight back.
        unsigned movedMode = 0;
        FileIdentity moved;
        if (CheckListedItem(toDir, to, expected, &movedMode, &moved) == kChangedSinceAdded) {
            // Found as it is, to be taken back by undo should it have to stay.
            FileIdentity other;
            CheckListedItem(toDir, to, FileIdentity{}, &movedMode, &other);
            if (RenameNoReplace(toDir, to, fromDir, from) == 0) {
                if (reading)
                    reading->Set(from, other.inode);
            } else {
                if (reading)
                    reading->Set(from, 0);
                if (notes) {
                    notes->otherItemLeft = true;
                    notes->item = other;
                }
            }
            return kChangedSinceAdded;
        }
        if (asRead) {
            mode = movedMode;
            if (notes)
                notes->item = moved;
        }
    }
    if (asRead && error == EINVAL) {
        // The ways below want the item's type: looked at as without a reading.
        if (const int problem = CheckListedItem(fromDir, from, expected, &mode, &found))
            return problem;
        if (notes)
            notes->item = found;
    }
    const bool folder = S_ISDIR(mode);
    if (error == EINVAL) {
        // The file system refuses the no-replace flag (NFS, some FUSE).
        struct stat target;
        if (::fstatat(toDir, to, &target, AT_SYMLINK_NOFOLLOW) == 0)
            return EEXIST;
        error = -1;
        if (!folder) {
            // A hard link never replaces anything and is atomic.
            if (::linkat(fromDir, from, toDir, to, 0) == 0) {
                if (::unlinkat(fromDir, from, 0) == 0)
                    return 0;
                const int unlinkError = errno;
                ::unlinkat(toDir, to, 0);
                return unlinkError;
            }
            if (errno == EEXIST)
                return EEXIST;
        }
        // Folders, or no hard links here: check, then rename. Something created at
        // the target between the check and the rename would be replaced; this is
        // the one such window, and only on file systems that offer nothing better.
        if (::fstatat(toDir, to, &target, AT_SYMLINK_NOFOLLOW) == 0)
            return EEXIST;
        error = ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
    } else if (error == EXDEV && S_ISREG(mode)) {
        error = CopyAcrossDevices(fromDir, from, toDir, to, notes);
    }
    // The source name bears nothing now. The target is not noted: a later
    // move from it (a chain of names) looks at its item first, and a large
    // folder's reading stays as small as its listing.
    if (error == 0 && reading)
        reading->Set(from, 0);
    if (error == 0 && folder)
        ForgetFolders();
    return error;
}
