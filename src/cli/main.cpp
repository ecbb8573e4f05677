// morvantix-cli: the renames of the window from the command line, with no
// display: the same adding, commands, engine and journal.
#include <QCoreApplication>
#include <cstdio>

#include "CliArguments.h"
#include "CliJournal.h"
#include "CliOutput.h"
#include "CliPrompts.h"
#include "CliRename.h"
#include "FreedMemory.h"
#include "MessageName.h"
#include "ProgramArguments.h"
#include "StandardStreams.h"
#include "Version.h"

int main(int argc, char** argv) {
    ReuseLargeBlocks();  // one run, then the end: no block needs to go back early
    QCoreApplication app(argc, argv);
    // Names in messages are escaped as the rows' names are, whichever layer
    // builds the message.
    SetMessageNameStyle(TerminalNameInMessage);
    ConsoleTakesUtf8();
    const CliArguments args = ParseArguments(ProgramArguments(argc, argv));
    if (args.mode == CliArguments::Mode::Help) {
        std::fputs(UsageText().toUtf8().constData(), stdout);
        return kDone;
    }
    if (args.mode == CliArguments::Mode::Version) {
        std::puts(MORVANTIX_VERSION_LINE);
        return kDone;
    }
    if (!args.problem.isEmpty()) {
        PrintError(args.problem);
        PrintError(QStringLiteral("도움말: morvantix-cli --help"));
        return kUsage;
    }
    if (!args.presetProblem.isEmpty()) {
        PrintError(args.presetProblem);
        return kError;
    }
    CliProgress::CatchInterrupt();
    switch (args.mode) {
        case CliArguments::Mode::Undo:
            return RunUndo();
        case CliArguments::Mode::History:
            return RunHistory(args.json);
        default:
            return RunRename(args);
    }
}
