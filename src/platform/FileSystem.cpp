#include "FileSystem.h"

#include "NativePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <random>

namespace {

std::int64_t Nanoseconds(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileStat FromStatx(const struct statx& sx) {
    FileStat st;
    st.isFolder = S_ISDIR(sx.stx_mode);
    st.size = sx.stx_size;
    st.modified = Nanoseconds(sx.stx_mtime);
    if (sx.stx_mask & STATX_BTIME)
        st.created = Nanoseconds(sx.stx_btime);
    st.device = (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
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

QByteArray FolderOf(const QByteArray& path) {
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

// Creates a new, empty file with a unique name in `folder`; the file is
// created exclusively, so nothing that exists is ever opened.
int CreateTemporary(const QByteArray& folder, QByteArray* name) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        *name = folder + "/.morvantix-" + suffix + ".part";
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int CopyData(int in, int out) {
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return errno;
        break;  // not offered between these file systems: plain read and write
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, n - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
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
    const QByteArray native = EncodeNativePath(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct statx sx;
        if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
            continue;
        visit(DecodeNativePath(name), FromStatx(sx));
    }
    ::closedir(dir);
    return true;
}

int PosixFileSystem::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int PosixFileSystem::CopyAcrossDevices(const char* from, const char* to) {
    Fd in(::open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0)
        return errno;
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EXDEV;  // only regular files are copied across

    QByteArray temporary;
    Fd out(CreateTemporary(FolderOf(to), &temporary));
    if (out.get() < 0)
        return errno;
    auto fail = [&](int error) {
        ::unlink(temporary.constData());
        return error;
    };
    if (int error = CopyData(in.get(), out.get()))
        return fail(error);
    if (::fchown(out.get(), st.st_uid, st.st_gid) != 0) {
        // Only the owner's own id can be kept by an unprivileged user.
    }
    if (::fchmod(out.get(), st.st_mode & 07777) != 0)
        return fail(errno);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return fail(errno);
    if (::fsync(out.get()) != 0)
        return fail(errno);
    if (::close(out.release()) != 0)
        return fail(errno);

    int error = RenameNoReplace(temporary.constData(), to);
    if (error == EINVAL)
        error = ::link(temporary.constData(), to) == 0 ? 0 : errno;
    ::unlink(temporary.constData());  // after link() the temporary name is a second link
    if (error)
        return error;
    // The copy is complete under its new name; only now does the source go.
    if (::unlink(from) != 0) {
        error = errno;
        ::unlink(to);
        return error;
    }
    return 0;
}

int PosixFileSystem::MoveNoReplace(const QString& fromPath, const QString& toPath) {
    const QByteArray from = EncodeNativePath(fromPath);
    const QByteArray to = EncodeNativePath(toPath);
    if (from.isEmpty() || to.isEmpty())
        return ENOENT;
    int error = RenameNoReplace(from.constData(), to.constData());
    if (error == 0)
        return 0;

    struct stat source;
    if (::lstat(from.constData(), &source) != 0)
        return errno;

    if (error == EINVAL) {
        // The file system refuses the no-replace flag (NFS, some FUSE).
        struct stat target;
        if (::lstat(to.constData(), &target) == 0)
            return EEXIST;
        if (!S_ISDIR(source.st_mode)) {
            // A hard link never replaces anything and is atomic.
            if (::link(from.constData(), to.constData()) == 0) {
                if (::unlink(from.constData()) == 0)
                    return 0;
                const int unlinkError = errno;
                ::unlink(to.constData());
                return unlinkError;
            }
            if (errno == EEXIST)
                return EEXIST;
        }
        // Folders, or no hard links here: check, then rename. Something created at
        // the target between the check and the rename would be replaced; this is
        // the one such window, and only on file systems that offer nothing better.
        if (::lstat(to.constData(), &target) == 0)
            return EEXIST;
        return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (error == EXDEV && S_ISREG(source.st_mode))
        return CopyAcrossDevices(from.constData(), to.constData());
    return error;
}

int FileSystem::MoveListed(const QString& from, const QString& to, const FileIdentity& expected) {
    if (expected.IsKnown()) {
        const std::optional<FileStat> st = Stat(from);
        if (!st)
            return ENOENT;
        if (st->Identity() != expected)
            return kChangedSinceAdded;
    }
    return MoveNoReplace(from, to);
}

FileSystem& SystemFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}
