#include "StateHome.h"

#include <QtGlobal>

#include "NativePath.h"

#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>

void UseStateHome(const QString& folder) {
    // Set as UTF-16: the 8-bit environment would lose a Hangul folder name.
    const std::wstring wide = QString(folder).replace(u'/', u'\\').toStdWString();
    ::_wputenv_s(L"LOCALAPPDATA", wide.c_str());
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", wide.c_str());
}

QString JournalsIn(const QString& folder) {
    return folder + QStringLiteral("/Morvantix");
}
#else
void UseStateHome(const QString& folder) {
    qputenv("XDG_STATE_HOME", EncodeNativePath(folder));
}

QString JournalsIn(const QString& folder) {
    return folder + QStringLiteral("/morvantix");
}
#endif
