#include "OwnFiles.h"

#include <windows.h>
#include <cerrno>

#include "WindowsCalls.h"

namespace {
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

int MakePrivateFolder(const QString& folder) {
    // Each part from the top. A part that cannot be made may be one that is
    // there already (a drive, a share): only the folder asked for decides.
    DWORD failed = 0;
    for (qsizetype at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != u'/')
            continue;
        const std::wstring part = WidePath(folder.left(at));
        if (!::CreateDirectoryW(part.c_str(), nullptr) && !IsFolder(part))
            failed = ::GetLastError();
    }
    const std::wstring path = WidePath(folder);
    if (IsFolder(path))
        return 0;
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return ENOTDIR;
    return ErrnoOf(failed ? failed : ::GetLastError());
}

void RemoveOwnFile(const QString& path) {
    ::DeleteFileW(WidePath(path).c_str());
}

void RenameOwnFile(const QString& from, const QString& to) {
    ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING);
}
