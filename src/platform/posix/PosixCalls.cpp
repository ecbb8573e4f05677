#include "PosixCalls.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QList>
#include <cerrno>
#include <vector>

// The kernel does it in one call where it can; older kernels get the same
// walk one component at a time.
int OpenFolderWithoutLinks(const QByteArray& folder) {
    struct open_how how = {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, folder.constData(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS)
        return static_cast<int>(fd);
    if (!folder.startsWith('/')) {
        errno = ENOENT;
        return -1;
    }
    int current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : folder.split('/')) {
        if (current < 0)
            return -1;
        if (part.isEmpty() || part == ".")
            continue;
        const int next =
            ::openat(current, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(current);
        current = next;
        errno = error;
    }
    return current;
}

int CheckListedItem(int folder, const char* name, const FileIdentity& expected, unsigned* mode,
                    FileIdentity* found) {
    struct statx sx;
    // Type, inode and birth never change for an item: what the file system
    // knows of it suffices, without asking a share's server once more. A
    // stamp (a disk without births) is asked of the server: another program
    // may have put another file under the name. The same one call either way.
    const int sync = expected.HasStamp() ? AT_STATX_SYNC_AS_STAT : AT_STATX_DONT_SYNC;
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | sync,
                STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME, &sx) != 0)
        return errno;
    const std::int64_t birth =
        sx.stx_mask & STATX_BTIME ? Nanoseconds(sx.stx_btime) : FileEntry::kNoTime;
    const FileIdentity item = Stamped({DeviceOf(sx), sx.stx_ino, FileEntry::kNoTime, birth},
                                      S_ISDIR(sx.stx_mode), Nanoseconds(sx.stx_mtime), sx.stx_size);
    if (!expected.Accepts(item.device, item.inode, birth, &item))
        return kChangedSinceAdded;
    *mode = sx.stx_mode;
    *found = item;
    return 0;
}

FileIdentity IdentityOfOpenFile(int fd) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH,
                STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME, &sx) != 0)
        return {};
    return Stamped({DeviceOf(sx), sx.stx_ino, FileEntry::kNoTime,
                    sx.stx_mask & STATX_BTIME ? Nanoseconds(sx.stx_btime) : FileEntry::kNoTime},
                   S_ISDIR(sx.stx_mode), Nanoseconds(sx.stx_mtime), sx.stx_size);
}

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

bool ForEachDirectoryEntry(
    int fd,
    const std::function<void(const char* name, std::uint64_t inode, unsigned char type)>& visit) {
    std::vector<char> block(64 * 1024);
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (long at = 0; at < got;) {
            const auto* item = reinterpret_cast<const DirectoryEntry*>(block.data() + at);
            at += item->length;
            const char* name = item->name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            visit(name, item->inode, item->type);
        }
    }
}
