#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the built morvantix-cli, with its journals and presets in the
// test's own folders (XDG_STATE_HOME and XDG_DATA_HOME as the test set them).
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QList<QByteArray> Lines() const;
};

// `timeoutMs`: a run that takes longer is killed and its status is -2 (a
// reader that blocks fails its test rather than hanging it).
CliRun RunCli(const QStringList& args, const QByteArray& input = {},
              const QString& workingFolder = {}, int timeoutMs = -1);
