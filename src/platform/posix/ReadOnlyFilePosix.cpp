#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace {
// O_NOATIME is for the file's owner; anyone else opens without it.
int OpenForReading(const QByteArray& path) {
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOATIME | O_NONBLOCK);
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return fd;
}

FileStamp StampOf(const struct stat& st) {
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}
}  // namespace

bool StampOfPath(const QString& path, FileStamp* stamp) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *stamp = StampOf(st);
    return true;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_native >= 0)
        ::close(int(m_native));
}

bool ReadOnlyFile::Open(const QString& path) {
    const int fd = OpenForReading(QFile::encodeName(path));
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_native = fd;
    m_stamp = StampOf(st);
    return true;
}

std::int64_t ReadOnlyFile::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) const {
    for (;;) {
        const ssize_t got = ::pread(int(m_native), buffer, size_t(count), offset);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}
