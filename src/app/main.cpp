#include <QApplication>
#include <QIcon>

#include "MainDialog.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvantix"));
    QApplication::setApplicationVersion(QStringLiteral("08.02.10"));
    // File-type icons come from the freedesktop theme; desktops without one of
    // their own get Adwaita, which the install brings.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    MainDialog window;
    window.show();
    return app.exec();
}
