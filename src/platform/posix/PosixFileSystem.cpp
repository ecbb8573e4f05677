#include "FileSystem.h"

#include "NativePath.h"
#include "PosixCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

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

bool PosixFileSystem::ListFolder(
    const QString& folder, const std::function<void(const QString&, const FileStat&)>& visit) {
    Fd fd(::open(EncodeNativePath(folder).constData(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return false;
    // The items of one folder are on the folder's own device (a mount point
    // below is the one exception, and it is a folder the walk opens itself).
    // An open folder's device never changes: what the kernel knows suffices,
    // without a trip to a share's server.
    struct statx folderStat;
    if (::statx(fd.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &folderStat) != 0)
        return false;
    const std::uint64_t device = DeviceOf(folderStat);
    // The entries are read straight from the descriptor, in large blocks: on
    // a share, a stream of the folder costs no look at it beyond the one above.
    // The directory entry gives name, type and inode: enough to list and to
    // know the item again. Size and times are read when they are wanted.
    return ForEachDirectoryEntry(
        fd.get(), [&](const char* name, std::uint64_t inode, unsigned char type) {
            FileStat st;
            if (type == DT_UNKNOWN || type == DT_DIR) {
                // Folders are examined: a mount point shows the mounted root's identity.
                struct statx sx;
                if (::statx(fd.get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask,
                            &sx) != 0)
                    return;
                st = FromStatx(sx);
            } else {
                st.detailed = false;
                st.device = device;
                st.inode = inode;
            }
            visit(DecodeNativePath(name), st);
        });
}

void PosixFileSystem::ExamineFiles(const QString& folder, const std::vector<QStringView>& names,
                                   const std::function<bool(size_t, const FileStat&)>& found) {
    Fd fd(::open(EncodeNativePath(folder).constData(),
                 O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return;
    char name[NAME_MAX + 1];
    for (size_t i = 0; i < names.size(); ++i) {
        if (EncodeNativeInto(names[i], name, sizeof name) < 0)
            continue;
        // The name's lookup, one trip to a share's server, brings what the
        // server holds of the item: asking again would be a second trip.
        // Were the answer older than the server's, a later look (which asks
        // the server) finds another stamp, and the row fails: the safe mistake.
        struct statx sx;
        if (::statx(fd.get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
                    kStatxMask, &sx) == 0 &&
            !found(i, FromStatx(sx)))
            return;
    }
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
