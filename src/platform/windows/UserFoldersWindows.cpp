#include "UserFolders.h"

#include <windows.h>

#include <shlobj.h>  // after windows.h, which it builds on

#include <QDir>

#include "PathPieces.h"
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

// %LOCALAPPDATA% or %APPDATA% as the environment gives it, as every program
// the user starts from a console sees it; the known folder when the variable
// is unset or not a whole path.
QString UserFolder(const char* variable, REFKNOWNFOLDERID id) {
    const QString fromEnvironment = QDir::fromNativeSeparators(qEnvironmentVariable(variable));
    return IsWholePath(fromEnvironment) ? fromEnvironment : KnownFolder(id);
}
}  // namespace

QString DefaultJournalFolder() {
    return UserFolder("LOCALAPPDATA", FOLDERID_LocalAppData) + QStringLiteral("/Morvantix");
}

QString DefaultPresetFolder() {
    return UserFolder("APPDATA", FOLDERID_RoamingAppData) + QStringLiteral("/Morvantix/presets");
}
