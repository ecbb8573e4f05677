#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "ErrorText.h"
#include "NativePath.h"

int CheckRegularFile(int fd, qint64 limit) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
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
    *error = CheckRegularFile(fd, limit);
    if (*error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        *error = errno;
    if (*error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes) {
    int error = 0;
    const int fd = OpenRegularFile(path, limit, &error);
    if (fd < 0)
        return error;
    bytes->clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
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

QString ReadProblem(int error) {
    switch (error) {
        case kNotRegularFile:
            return QStringLiteral("일반 파일이 아님 (FIFO나 장치 등)");
        case kFileTooLarge:
            return QStringLiteral("파일이 너무 큼");
        case EISDIR:
            return QStringLiteral("파일이 아니라 폴더임");
        case ELOOP:
            return QStringLiteral("심볼릭 링크임");
        case ENAMETOOLONG:
            return QStringLiteral("경로가 너무 김");
        default:
            return SystemErrorText(error);
    }
}
