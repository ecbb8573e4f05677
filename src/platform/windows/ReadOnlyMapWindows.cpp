#include "ReadOnlyMap.h"

#include <windows.h>

#include "ReadOnlyFile.h"

// Windows refuses to cut short a file while a view of it is mapped
// (SetEndOfFile fails), so a local file's pages are always there. A share's
// file may still fail a page (an in-page error, a fault): such files are not
// mapped, and the caller reads them instead.

namespace {
bool OnShare(HANDLE file) {
    // Only a file reached through a network redirector has a remote protocol.
    FILE_REMOTE_PROTOCOL_INFO protocol{};
    return ::GetFileInformationByHandleEx(file, FileRemoteProtocolInfo, &protocol,
                                          sizeof protocol) != 0;
}
}  // namespace

ReadOnlyMap::~ReadOnlyMap() {
    if (m_data)
        ::UnmapViewOfFile(m_data);
}

bool ReadOnlyMap::Map(const ReadOnlyFile& file, std::int64_t size) {
    const auto handle = reinterpret_cast<HANDLE>(file.Native());
    if (m_data || size <= 0 || OnShare(handle))
        return false;
    const HANDLE mapping = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping)
        return false;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, SIZE_T(size));
    ::CloseHandle(mapping);  // the view keeps the mapping for as long as it lives
    if (!view)
        return false;
    m_data = static_cast<unsigned char*>(view);
    m_size = size_t(size);
    return true;
}

bool TakeMapCutShort() {
    return false;
}
