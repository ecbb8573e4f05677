#include "RegularFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <cerrno>

#include "ErrorText.h"
#include "NativePath.h"

namespace {
// kKernelFile on the file systems whose files the kernel makes up as they
// are read, else 0 (or an errno value).
int KernelFileCheck(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return errno;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case SELINUX_MAGIC:
        case SMACK_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case BINFMTFS_MAGIC:
            return kKernelFile;
        default:
            return 0;
    }
}
}  // namespace

int CheckRegularFile(int fd, qint64 limit) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    if (const int error = KernelFileCheck(fd))
        return error;
    return st.st_size > limit ? kFileTooLarge : 0;
}

int OpenRegularFile(const QString& path, qint64 limit, int* error, bool noFollow) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0);
    const int fd = ::open(EncodeNativePath(path).constData(), flags);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    // Left non-blocking: a disk's files read the same, and a file that
    // would make its reader wait says so at once.
    *error = CheckRegularFile(fd, limit);
    if (*error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void CloseRegularFile(int fd) {
    ::close(fd);
}

qint64 OpenFileSize(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

qint64 ReadSome(int fd, char* buffer, qint64 size, int* error) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size_t(size));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            *error = errno == EAGAIN || errno == EWOULDBLOCK ? kWouldWait : errno;
            return -1;
        }
    }
}

int ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes) {
    int error = 0;
    const int fd = OpenRegularFile(path, limit, &error);
    if (fd < 0)
        return error;
    bytes->clear();
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = ReadSome(fd, buffer, sizeof buffer, &error);
        if (n <= 0)
            break;
        if (bytes->size() + n > limit) {  // it grew while we read
            error = kFileTooLarge;
            break;
        }
        bytes->append(buffer, n);
    }
    ::close(fd);
    if (error != 0)
        bytes->clear();
    return error;
}
