#include "JournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <algorithm>
#include <cerrno>

#include "NativePath.h"
#include "PathPieces.h"
#include "RegularFile.h"

JournalFile::~JournalFile() {
    Close();
}

void JournalFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);  // the lock goes with the descriptor
    m_fd = -1;
}

namespace {
int LockOrClose(int& fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    const int error = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    ::close(fd);
    fd = -1;
    return error;
}
}  // namespace

int JournalFile::Create(const QString& path) {
    Close();
    m_path = path;
    m_fd = ::open(EncodeNativePath(path).constData(),
                  O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return errno;
    return LockOrClose(m_fd);
}

int JournalFile::Open(const QString& path) {
    Close();
    m_path = path;
    // O_NONBLOCK until it is known to be a regular file: a FIFO or a device
    // put in a journal's place must neither block nor be read without end.
    m_fd = ::open(EncodeNativePath(path).constData(),
                  O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return errno;
    int error = CheckRegularFile(m_fd, kMaxJournalBytes);
    if (error == 0 && ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error != 0) {
        Close();
        return error;
    }
    return LockOrClose(m_fd);
}

int JournalFile::Append(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

int JournalFile::CutTo(qint64 size) {
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return errno;
    if (st.st_size <= size)
        return 0;
    return ::ftruncate(m_fd, size) == 0 ? 0 : errno;
}

int JournalFile::Sync() {
    return ::fdatasync(m_fd) == 0 ? 0 : errno;
}

int JournalFile::SyncFolder() {
    const qsizetype slash = LastSeparatorAt(m_path);
    const QByteArray folder =
        EncodeNativePath(slash > 0 ? m_path.left(slash) : QStringLiteral("/"));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

QByteArray JournalFile::ReadAll() {
    QByteArray all;
    char buffer[1 << 16];
    for (off_t at = 0; at < kMaxJournalBytes;) {
        const ssize_t n =
            ::pread(m_fd, buffer, std::min<off_t>(sizeof buffer, kMaxJournalBytes - at), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return all;
        all.append(buffer, n);
        at += n;
    }
    return all;  // the rest, past the limit, is no journal this program wrote
}
