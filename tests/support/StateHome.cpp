#include "StateHome.h"

#include <QtGlobal>

#include "NativePath.h"

#ifdef _WIN32
void UseStateHome(const QString& folder) {
    qputenv("LOCALAPPDATA", QString(folder).replace(u'/', u'\\').toLocal8Bit());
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
