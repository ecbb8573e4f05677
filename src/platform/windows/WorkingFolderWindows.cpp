#include "WorkingFolder.h"

#include <windows.h>
#include <vector>

#include "WindowsCalls.h"

QString WorkingFolder() {
    // The folder may change between asking its length and reading it: asked again then.
    for (DWORD size = ::GetCurrentDirectoryW(0, nullptr); size > 0;) {
        std::vector<wchar_t> buffer(size);
        const DWORD written = ::GetCurrentDirectoryW(size, buffer.data());
        if (written == 0)
            break;
        if (written < size)
            return FromWindowsPath(buffer.data(), qsizetype(wcslen(buffer.data())));
        size = written;
    }
    return {};
}
