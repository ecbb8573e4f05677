#include "WindowsCalls.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "ErrorText.h"

namespace {
bool IsSlash(QChar c) {
    return c == u'/' || c == u'\\';
}
}  // namespace

std::wstring WidePath(QStringView path) {
    std::wstring wide;
    wide.reserve(path.size() + 8);
    qsizetype from = 0;
    int rootParts = -1;  // the parts no ".." goes above; -1: the path is taken as it is
    if (path.size() >= 4 && IsSlash(path[0]) && IsSlash(path[1]) && path[2] == u'?' &&
        IsSlash(path[3])) {
        wide = L"\\\\?\\";  // already Windows' own long form
        from = 4;
    } else if (path.size() >= 3 && path[1] == u':' && IsSlash(path[2])) {
        wide = L"\\\\?\\";
        rootParts = 1;  // the drive
    } else if (path.size() >= 3 && IsSlash(path[0]) && IsSlash(path[1]) && !IsSlash(path[2])) {
        wide = L"\\\\?\\UNC\\";
        from = 2;
        rootParts = 2;  // server and share
    }
    if (rootParts < 0) {
        // The long form takes the path as it is: no '/' is turned into '\'
        // for us, and a trailing separator would name an empty last component.
        qsizetype to = path.size();
        while (to - from > 1 && IsSlash(path[to - 1]))
            --to;
        for (qsizetype i = from; i < to; ++i)
            wide += IsSlash(path[i]) ? L'\\' : static_cast<wchar_t>(path[i].unicode());
        return wide;
    }
    // Windows works out "." and ".." by the text of an ordinary path, but
    // not in the long form: done here as it would, so that "C:\a\..\b" is
    // C:\b and "C:\a\." is C:\a, never a name "." or "..".
    std::vector<QStringView> parts;
    for (qsizetype at = from; at < path.size();) {
        qsizetype end = at;
        while (end < path.size() && !IsSlash(path[end]))
            ++end;
        const QStringView part = path.mid(at, end - at);
        if (part == u".." && qsizetype(parts.size()) > rootParts)
            parts.pop_back();
        else if (!part.isEmpty() && part != u"." && part != u"..")
            parts.push_back(part);
        at = end + 1;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            wide += L'\\';
        for (const QChar c : parts[i])
            wide += static_cast<wchar_t>(c.unicode());
    }
    if (qsizetype(parts.size()) == rootParts && rootParts == 1)
        wide += L'\\';  // "C:\" is the drive's root; "\\?\C:" alone is not
    return wide;
}

QString FromWide(const wchar_t* text, qsizetype length) {
    // QString keeps UTF-16 units as they are: no unit is replaced.
    static_assert(sizeof(wchar_t) == sizeof(QChar));
    return QString(reinterpret_cast<const QChar*>(text), length);
}

QString FromWindowsPath(const wchar_t* text, qsizetype length) {
    QString path = FromWide(text, length);
    if (path.startsWith(QStringLiteral("\\\\?\\UNC\\")))
        path = QStringLiteral("\\\\") + path.mid(8);
    else if (path.startsWith(QStringLiteral("\\\\?\\")))
        path = path.mid(4);
    path.replace(u'\\', u'/');
    return path;
}

int ErrnoOf(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
            return EBUSY;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return EINVAL;
        case ERROR_NO_UNICODE_TRANSLATION:
            return EILSEQ;
        case ERROR_CANT_RESOLVE_FILENAME:
        case ERROR_NOT_A_REPARSE_POINT:
            return ELOOP;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_CALL_NOT_IMPLEMENTED:
            return ENOTSUP;
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
            return EIO;
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_SEM_TIMEOUT:
            return ENOTCONN;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
            return ENODEV;
        case ERROR_OPERATION_ABORTED:
            return ECANCELED;
        default:
            return kWindowsError + int(code & 0xFFFF);
    }
}

int LastErrno() {
    return ErrnoOf(::GetLastError());
}

bool SameNameToWindows(QStringView a, QStringView b) {
    return ::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.utf16()), int(a.size()),
                                  reinterpret_cast<const wchar_t*>(b.utf16()), int(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

qsizetype LastSlashAt(QStringView path) {
    for (qsizetype at = path.size(); at-- > 0;)
        if (IsSlash(path[at]))
            return at;
    return -1;
}

HANDLE OpenItem(QStringView path, DWORD access) {
    const std::wstring wide = WidePath(path);
    return ::CreateFileW(
        wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::int64_t NanosecondsOf(const LARGE_INTEGER& time) {
    if (time.QuadPart == 0)
        return FileEntry::kNoTime;                                // the file system keeps none
    constexpr std::int64_t kFrom1601To1970 = 116444736000000000;  // in 100 ns
    return (time.QuadPart - kFrom1601To1970) * 100;
}

std::int64_t BirthOf(bool isFolder, const LARGE_INTEGER& created, const LARGE_INTEGER& written) {
    if (isFolder && created.QuadPart == written.QuadPart)
        return FileEntry::kNoTime;
    return NanosecondsOf(created);
}

void SetIdentity(FileStat* st, std::uint64_t volumeSerial, const FILE_ID_128& id) {
    std::uint64_t low, high;
    std::memcpy(&low, id.Identifier, 8);
    std::memcpy(&high, id.Identifier + 8, 8);
    // Wine gives the volume serial 0 on every Linux mount but the root's,
    // so there two items of two mounts may share serial and number: what
    // still tells them apart is the creation time, compared with the number
    // on every check (Wine gives the modification time for it: a file
    // written since it was added then counts as another item, the safe
    // mistake).
    st->device = volumeSerial ^ (high * 0x9E3779B97F4A7C15ull);
    st->inode = low;
}

bool StatOfHandle(HANDLE handle, FileStat* st, bool* reparsePoint) {
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard))
        return false;
    FILE_ID_INFO id;
    if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        SetIdentity(st, id.VolumeSerialNumber, id.FileId);
    } else {
        // Older systems and some file systems answer only the 64-bit index.
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(handle, &info))
            return false;
        FILE_ID_128 wide{};
        const std::uint64_t index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        std::memcpy(wide.Identifier, &index, 8);
        SetIdentity(st, info.dwVolumeSerialNumber, wide);
    }
    const bool reparse = basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (reparsePoint)
        *reparsePoint = reparse;
    // A link or junction is an item of its own, never a folder to go into.
    st->isFolder = standard.Directory && !reparse;
    st->size = st->isFolder ? 0 : std::uint64_t(standard.EndOfFile.QuadPart);
    st->modified = NanosecondsOf(basic.LastWriteTime);
    st->created = BirthOf(st->isFolder, basic.CreationTime, basic.LastWriteTime);
    st->detailed = true;
    return true;
}
