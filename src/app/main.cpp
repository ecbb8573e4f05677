#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "CommandLine.h"
#include "ExplorerGatherer.h"
#include "ExplorerHandOff.h"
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
    "  --version  버전 / version\n"
    "  --explorer 경로...  탐색기의 \"Morvantix로 이름 바꾸기\"가 쓰는 시작: 함께 고른 항목은\n"
    "             한 창에 한 번에 추가됩니다 / Explorer's verb: the items chosen together\n"
    "             are added to one window at once\n";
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
    const CommandLine line = ParseCommandLine(arguments(), EncodeNativePath(WorkingFolder()));
    // Explorer's verb starts one process for each item chosen: all but the
    // first hand theirs to the first one's window and end here.
    ExplorerRole explorer;
    const ExplorerMeeting meeting = UserExplorerMeeting();
    if (line.fromExplorer && !line.paths.isEmpty()) {
        explorer = JoinOrGather(meeting, line.paths);
        if (explorer.handedOver)
            return 0;
    }
    MainDialog window;
    const std::unique_ptr<QSettings> settings = UserSettings();
    RestoreWindowSettings(window, *settings);
    std::unique_ptr<ExplorerGatherer> gatherer;
    if (explorer.gathering) {
        gatherer = std::make_unique<ExplorerGatherer>(window, std::chrono::seconds(1));
        if (!gatherer->Listen(meeting.serverName))
            std::fputs("morvantix: 탐색기에서 고른 다른 항목을 받을 수 없습니다.\n", stderr);
    }
    window.show();
    if (gatherer)
        gatherer->Gather(line.paths);
    else if (!line.paths.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.DropPaths(line.paths); });
    const int result = app.exec();
    SaveWindowSettings(window, *settings);
    return result;
}
