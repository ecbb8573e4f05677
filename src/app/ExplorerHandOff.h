#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// Explorer starts one process for each item of a selection its verb runs on
// (a command-line verb does so even with MultiSelectModel=Player). Each
// process, started with --explorer, hands its items to the one window that
// gathers them, or becomes that window when there is none yet.

// The local server's name and the lock beside it for this user: each user's
// selections gather in that user's own window.
struct ExplorerMeeting {
    QString serverName;
    QString lockPath;
};
ExplorerMeeting UserExplorerMeeting();

enum class HandOff {
    Taken,     // the gathering window has the paths
    NoWindow,  // nobody listens
    Refused,   // a window listened but did not take them (or never answered)
};
// Sends `paths` to the window listening on `serverName` and waits for its answer.
HandOff HandPathsTo(const QString& serverName, const QStringList& paths, int answerWaitMs = 20000);

struct ExplorerRole {
    bool handedOver = false;  // the gathering window took the paths: nothing more to do
    // Held for as long as this process's window lives: it gathers, and listens.
    std::unique_ptr<QLockFile> gathering;
    // Neither: this process opens a window of its own with its paths.
};
// Hands the paths over, or takes the lock and gathers. The first process of
// a selection takes a moment to listen: the others try again until
// `waitMs` has passed, then open windows of their own.
ExplorerRole JoinOrGather(const ExplorerMeeting& meeting, const QStringList& paths,
                          int waitMs = 10000);
