#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "CommandLine.h"
#include "MainDialog.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "ProgramArguments.h"
#include "QtTranslations.h"
#include "Version.h"
#include "WindowSettings.h"
#include "WorkingFolder.h"

namespace {
const char kHelp[] =
    "사용법: morvantix [경로...]\n"
    "Usage: morvantix [PATH...]\n"
    "\n"
    "파일과 폴더의 이름을 한꺼번에 바꿉니다. 주어진 경로는 창이 열릴 때 목록에 추가됩니다.\n"
    "Renames files and folders in one confirmed step. Paths given are added to the list\n"
    "when the window opens.\n"
    "\n"
    "  --help     이 도움말 / this help\n"
    "  --version  버전 / version\n";
}  // namespace

int main(int argc, char* argv[]) {
    // The platform's bytes of each argument (Windows' from its UTF-16 command
    // line), a path's separators in the program's form.
    const auto arguments = [&] {
        QList<QByteArray> args;
        for (const QString& arg : ProgramArguments(argc, argv))
            args.push_back(EncodeNativePath(PathInProgramForm(arg)));
        return args;
    };
    switch (ParseCommandLine(arguments(), {}).action) {
        case CommandLine::Action::Help:
            std::fputs(kHelp, stdout);
            return 0;
        case CommandLine::Action::Version:
            std::puts(MORVANTIX_VERSION_LINE);
            return 0;
        case CommandLine::Action::Run:
            break;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvantix"));
    QApplication::setApplicationVersion(QStringLiteral(MORVANTIX_VERSION));
    InstallQtKorean();
    // File-type icons come from the freedesktop theme; desktops without one of
    // their own get Adwaita, which the install brings.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    // Paths given (a file manager's "Open With" passes them absolute, a shell
    // relative) are added as one batch; Qt has taken its own options out of argv.
    const QStringList paths =
        ParseCommandLine(arguments(), EncodeNativePath(WorkingFolder())).paths;
    MainDialog window;
    const std::unique_ptr<QSettings> settings = UserSettings();
    RestoreWindowSettings(window, *settings);
    window.show();
    if (!paths.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.DropPaths(paths); });
    const int result = app.exec();
    SaveWindowSettings(window, *settings);
    return result;
}
