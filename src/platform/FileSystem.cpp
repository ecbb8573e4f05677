#include "FileSystem.h"

#include "FileCopy.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "PosixCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <system_error>

namespace {

FileStat FromStatx(const struct statx& sx) {
    FileStat st;
    st.isFolder = S_ISDIR(sx.stx_mode);
    st.size = sx.stx_size;
    st.modified = Nanoseconds(sx.stx_mtime);
    if (sx.stx_mask & STATX_BTIME)
        st.created = Nanoseconds(sx.stx_btime);
    st.device = DeviceOf(sx);
    st.inode = sx.stx_ino;
    return st;
}

constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO;

class Fd {
  public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

  private:
    int m_fd;
};

// Splits an absolute path into its folder and its last component.
bool SplitPath(const QByteArray& path, QByteArray* folder, QByteArray* name) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || slash == path.size() - 1)
        return false;
    *folder = slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
    return true;
}

}  // namespace

std::optional<FileStat> PosixFileSystem::Stat(const QString& path) {
    struct statx sx;
    const QByteArray native = EncodeNativePath(path);
    if (native.isEmpty() || ::statx(AT_FDCWD, native.constData(),
                                    AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
        return std::nullopt;
    return FromStatx(sx);
}

namespace {
// One entry as getdents64 gives it.
struct DirectoryEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};
}  // namespace

bool PosixFileSystem::ListFolder(
    const QString& folder, const std::function<void(const QString&, const FileStat&)>& visit) {
    Fd fd(::open(EncodeNativePath(folder).constData(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return false;
    // The items of one folder are on the folder's own device (a mount point
    // below is the one exception, and it is a folder the walk opens itself).
    struct statx folderStat;
    if (::statx(fd.get(), "", AT_EMPTY_PATH, STATX_INO, &folderStat) != 0)
        return false;
    const std::uint64_t device = DeviceOf(folderStat);
    // The entries are read straight from the descriptor, in large blocks: on
    // a share, a stream of the folder costs no look at it beyond the one above.
    // The directory entry gives name, type and inode: enough to list and to
    // know the item again. Size and times are read when they are wanted.
    std::vector<char> block(64 * 1024);
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd.get(), block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (long at = 0; at < got;) {
            const auto* item = reinterpret_cast<const DirectoryEntry*>(block.data() + at);
            at += item->length;
            const char* name = item->name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            FileStat st;
            if (item->type == DT_UNKNOWN || item->type == DT_DIR) {
                // Folders are examined: a mount point shows the mounted root's identity.
                struct statx sx;
                if (::statx(fd.get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask,
                            &sx) != 0)
                    continue;
                st = FromStatx(sx);
            } else {
                st.detailed = false;
                st.device = device;
                st.inode = item->inode;
            }
            visit(DecodeNativePath(name), st);
        }
    }
    return true;
}

FolderReading::FolderReading(QString folder, int descriptor, std::uint64_t device)
    : m_folder(std::move(folder)), m_descriptor(descriptor), m_device(device) {}

FolderReading::~FolderReading() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

namespace {
std::uint64_t NameHash(std::string_view name) {
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    return hash ? hash : 1;  // 0 marks an empty slot
}
}  // namespace

FolderReading::Slot* FolderReading::Find(std::uint64_t hash) {
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.hash == hash || slot.hash == 0)
            return &slot;
    }
}

void FolderReading::Grow() {
    std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.hash)
            *Find(slot.hash) = slot;
}

std::uint64_t FolderReading::InodeOf(std::string_view name) const {
    const Slot* slot = const_cast<FolderReading*>(this)->Find(NameHash(name));
    return slot && slot->hash ? slot->inode : 0;
}

void FolderReading::Set(std::string_view name, std::uint64_t inode) {
    const std::uint64_t hash = NameHash(name);
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    Slot* slot = Find(hash);
    if (slot->hash == 0) {
        if (inode == 0)
            return;
        slot->hash = hash;
        ++m_used;
    }
    slot->inode = inode;
}

// One opening of the folder and its entries read in large blocks: on a
// share, a few round trips for the whole folder.
std::unique_ptr<FolderReading> PosixFileSystem::ReadFolder(const QString& folder) {
    Fd at(OpenFolderWithoutLinks(EncodeNativePath(folder)));
    if (at.get() < 0)
        return nullptr;
    struct statx sx;
    if (::statx(at.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0)
        return nullptr;
    Fd entries(::openat(at.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries.get() < 0)
        return nullptr;
    auto reading = std::make_unique<FolderReading>(folder, at.release(), DeviceOf(sx));
    std::vector<char> block(64 * 1024);
    for (;;) {
        const long got = ::syscall(SYS_getdents64, entries.get(), block.data(), block.size());
        if (got < 0)
            return nullptr;
        if (got == 0)
            break;
        for (long at = 0; at < got;) {
            const auto* e = reinterpret_cast<const DirectoryEntry*>(block.data() + at);
            at += e->length;
            const std::string_view name(e->name);
            if (name != "." && name != "..")
                reading->Set(name, e->inode);
        }
    }
    return reading;
}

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
            RenameNoReplace(toDir, to, fromDir, from);
            if (reading)
                reading->Set(from, moved.inode);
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

QString PosixFileSystem::ResolveFolderPart(const QString& path) {
    QByteArray folder, name;
    if (!SplitPath(EncodeNativePath(path), &folder, &name))
        return path;
    if (name == "." || name == "..") {
        // A dot names a folder by way of its parent: the whole path is that folder.
        char* real = ::realpath(EncodeNativePath(path).constData(), nullptr);
        if (!real)
            return path;
        const QString resolved = DecodeNativePath(QByteArrayView(real));
        ::free(real);
        return resolved;
    }
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return path;
    QByteArray resolved(real);
    ::free(real);
    if (!resolved.endsWith('/'))
        resolved += '/';
    return DecodeNativePath(resolved + name);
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

FileSystem& SystemFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

int FileSystem::MakeFolder(const QString& path) {
    return ::mkdir(EncodeNativePath(path).constData(), 0777) == 0 ? 0 : errno;
}

int FileSystem::RemoveEmptyFolder(const QString& path, const FileIdentity& identity) {
    const std::optional<FileStat> st = Stat(path);
    if (!st)
        return ENOENT;
    if (!st->isFolder || !st->Holds(identity))
        return kChangedSinceAdded;
    return ::rmdir(EncodeNativePath(path).constData()) == 0 ? 0 : errno;
}

int PosixFileSystem::RemoveEmptyFolder(const QString& path, const FileIdentity& identity) {
    // A folder kept open for the next move would outlive its name.
    ForgetFolders();
    return FileSystem::RemoveEmptyFolder(path, identity);
}
