#include "ReadOnlyFile.h"

#include <windows.h>
#include <algorithm>

#include "WindowsCalls.h"

namespace {
std::int64_t NanosecondsSince1970(const FILETIME& time) {
    constexpr std::int64_t k1601To1970 = 116444736000000000;  // in 100 ns steps
    const std::int64_t steps = (std::int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (steps - k1601To1970) * 100;
}

bool StampOfHandle(HANDLE file, FileStamp* stamp, bool* folder) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return false;
    *folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    *stamp = {info.dwVolumeSerialNumber,
              (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
              (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
              NanosecondsSince1970(info.ftLastWriteTime)};
    return true;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}  // namespace

bool StampOfPath(const QString& path, FileStamp* stamp) {
    // No access asked: only the item's information, folders too.
    const HANDLE file = ::CreateFileW(WidePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool folder = false;
    const bool known = StampOfHandle(file, stamp, &folder);
    ::CloseHandle(file);
    return known;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_native != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_native));
}

bool ReadOnlyFile::Open(const QString& path) {
    // Sharing everything: the user's other programs may rename or change the file meanwhile.
    const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool folder = false;
    if (::GetFileType(file) != FILE_TYPE_DISK || !StampOfHandle(file, &m_stamp, &folder) ||
        folder) {
        ::CloseHandle(file);
        m_stamp = {};
        return false;
    }
    m_native = reinterpret_cast<std::intptr_t>(file);
    return true;
}

std::int64_t ReadOnlyFile::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) const {
    // The offset rides in the OVERLAPPED: no shared file position between threads.
    OVERLAPPED at{};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD got = 0;
    const DWORD asked = DWORD(std::min<std::int64_t>(count, std::int64_t(1) << 30));
    if (::ReadFile(reinterpret_cast<HANDLE>(m_native), buffer, asked, &got, &at))
        return got;
    return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}
