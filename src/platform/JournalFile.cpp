#include "JournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <cerrno>

#include "NativePath.h"
#include "PathPieces.h"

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
    m_fd = ::open(EncodeNativePath(path).constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0)
        return errno;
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
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return all;
        all.append(buffer, n);
        at += n;
    }
}

QString DefaultJournalFolder() {
    QString base = DecodeNativePath(qgetenv("XDG_STATE_HOME"));
    if (!base.startsWith(u'/')) {
        const QByteArray home = qgetenv("HOME");
        base = (home.startsWith('/') ? DecodeNativePath(home) : QDir::homePath()) +
               QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/morvantix");
}
