#include "UserFolders.h"

#include <windows.h>

#include <shlobj.h>  // after windows.h, which it builds on

#include "WindowsCalls.h"

namespace {
// A known folder of the user's; empty when the system has none to give.
QString KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = FromWindowsPath(path, qsizetype(wcslen(path)));
    ::CoTaskMemFree(path);  // given even when the call fails
    return folder;
}
}  // namespace

QString DefaultJournalFolder() {
    return KnownFolder(FOLDERID_LocalAppData) + QStringLiteral("/Morvantix");
}

QString DefaultPresetFolder() {
    return KnownFolder(FOLDERID_RoamingAppData) + QStringLiteral("/Morvantix/presets");
}
