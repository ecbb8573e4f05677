#include "RegularFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <cerrno>

#include "WindowsCalls.h"

// On Windows a reader gets a C runtime descriptor over the file's handle,
// as on Linux: its callers read and close it the same way. Devices (NUL,
// CON), pipes and folders are not files on a disk and are refused.

int CheckRegularFile(int fd, qint64 limit) {
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return EBADF;
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return kNotRegularFile;
    FILE_STANDARD_INFO standard;
    if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard))
        return LastErrno();
    if (standard.Directory)
        return EISDIR;
    return standard.EndOfFile.QuadPart > limit ? kFileTooLarge : 0;
}

int OpenRegularFile(const QString& path, qint64 limit, int* error, bool noFollow) {
    const std::wstring wide = WidePath(path);
    // Backup semantics: a folder opens too, and is then refused as one.
    const HANDLE handle = ::CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = LastErrno();
        return -1;
    }
    if (noFollow) {
        FILE_BASIC_INFO basic;
        if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
            (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            ::CloseHandle(handle);
            *error = ELOOP;
            return -1;
        }
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        *error = EMFILE;
        return -1;
    }
    *error = CheckRegularFile(fd, limit);
    if (*error != 0) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

void CloseRegularFile(int fd) {
    ::_close(fd);
}

qint64 OpenFileSize(int fd) {
    struct _stati64 st;
    return ::_fstati64(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

qint64 ReadSome(int fd, char* buffer, qint64 size, int* error) {
    // A file on a disk never makes its reader wait; standard input is read
    // as it comes, as Windows offers no reading that would not wait.
    const int n = ::_read(fd, buffer, unsigned(std::min<qint64>(size, 1 << 30)));
    if (n < 0) {
        *error = errno;
        return -1;
    }
    return n;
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
    ::_close(fd);
    if (error != 0)
        bytes->clear();
    return error;
}
