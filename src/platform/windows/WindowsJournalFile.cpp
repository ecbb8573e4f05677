#include "JournalFile.h"

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <QDir>
#include <algorithm>
#include <cerrno>

#include "PathPieces.h"
#include "RegularFile.h"
#include "WindowsCalls.h"

// m_fd is a C runtime descriptor over the file's handle, as on Linux; the
// calls below go to the handle itself.

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The lock is one byte far past anything a journal holds: Windows' locks
// keep other programs from the bytes they cover, and this one only from
// taking the lock, as flock does on Linux; another program may still read
// the journal (history). Every opening shares reading and writing, so that
// a second window meets the lock (busy) rather than a sharing violation,
// which would read as a damaged journal and set a live one aside.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kLockOffsetHigh = 0x40000000;

int LockOrClose(int& fd) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    if (::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &at))
        return 0;
    const DWORD code = ::GetLastError();
    ::_close(fd);  // the lock goes with the handle
    fd = -1;
    return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? EWOULDBLOCK : ErrnoOf(code);
}

int Adopt(HANDLE handle, int* fd) {
    if (handle == INVALID_HANDLE_VALUE)
        return LastErrno();
    *fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (*fd < 0) {
        ::CloseHandle(handle);
        return EMFILE;
    }
    return 0;
}

}  // namespace

JournalFile::~JournalFile() {
    Close();
}

void JournalFile::Close() {
    if (m_fd >= 0)
        ::_close(m_fd);
    m_fd = -1;
}

int JournalFile::Create(const QString& path) {
    Close();
    m_path = path;
    const std::wstring wide = WidePath(path);
    // CREATE_NEW: never an item that is there already (80).
    if (const int error = Adopt(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                                &m_fd))
        return error;
    return LockOrClose(m_fd);
}

int JournalFile::Open(const QString& path) {
    Close();
    m_path = path;
    const std::wstring wide = WidePath(path);
    if (const int error =
            Adopt(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                  &m_fd))
        return error;
    FILE_BASIC_INFO basic;
    int error = 0;
    if (!::GetFileInformationByHandleEx(HandleOf(m_fd), FileBasicInfo, &basic, sizeof basic))
        error = LastErrno();
    else if (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        error = ELOOP;
    else
        error = CheckRegularFile(m_fd, kMaxJournalBytes);
    if (error != 0) {
        Close();
        return error;
    }
    return LockOrClose(m_fd);
}

int JournalFile::Append(const QByteArray& bytes) {
    const HANDLE handle = HandleOf(m_fd);
    // Only this program writes while it holds the lock: the end is where
    // the next record goes.
    LARGE_INTEGER end{};
    if (!::SetFilePointerEx(handle, end, nullptr, FILE_END))
        return LastErrno();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteFile(handle, data, DWORD(std::min<qsizetype>(left, 1 << 30)), &written,
                         nullptr))
            return LastErrno();
        data += written;
        left -= written;
    }
    return 0;
}

int JournalFile::CutTo(qint64 size) {
    const HANDLE handle = HandleOf(m_fd);
    LARGE_INTEGER current;
    if (!::GetFileSizeEx(handle, &current))
        return LastErrno();
    if (current.QuadPart <= size)
        return 0;
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = size;
    return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) ? 0
                                                                                     : LastErrno();
}

int JournalFile::Sync() {
    return ::FlushFileBuffers(HandleOf(m_fd)) ? 0 : LastErrno();
}

int JournalFile::SyncFolder() {
    // NTFS logs a new name in its folder with the file's own metadata; a
    // folder's handle is flushed where the system allows it (Wine: an fsync
    // of the folder), and a refusal says nothing is left to do.
    const qsizetype slash = LastSeparatorAt(m_path);
    if (slash <= 0)
        return 0;
    const std::wstring wide = WidePath(QStringView(m_path).left(slash));
    Handle folder(::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid())
        return 0;
    ::FlushFileBuffers(folder.get());
    return 0;
}

QByteArray JournalFile::ReadAll() {
    const HANDLE handle = HandleOf(m_fd);
    QByteArray all;
    char buffer[1 << 16];
    for (qint64 at = 0; at < kMaxJournalBytes;) {
        // A positioned read: where the last write left the file does not matter.
        OVERLAPPED from{};
        from.Offset = DWORD(at);
        from.OffsetHigh = DWORD(at >> 32);
        DWORD got = 0;
        if (!::ReadFile(handle, buffer,
                        DWORD(std::min<qint64>(sizeof buffer, kMaxJournalBytes - at)), &got,
                        &from) ||
            got == 0)
            return all;
        all.append(buffer, got);
        at += got;
    }
    return all;  // the rest, past the limit, is no journal this program wrote
}
