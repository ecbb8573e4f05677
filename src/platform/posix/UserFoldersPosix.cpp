#include "UserFolders.h"

#include <QDir>

#include "NativePath.h"

QString DefaultJournalFolder() {
    QString base = DecodeNativePath(qgetenv("XDG_STATE_HOME"));
    if (!base.startsWith(u'/')) {
        const QByteArray home = qgetenv("HOME");
        base = (home.startsWith('/') ? DecodeNativePath(home) : QDir::homePath()) +
               QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/morvantix");
}

QString DefaultPresetFolder() {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base =
        QDir::isAbsolutePath(data) ? data : QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/morvantix/presets");
}
