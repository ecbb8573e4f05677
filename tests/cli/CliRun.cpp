#include "CliRun.h"

#include <QProcess>

QList<QByteArray> CliRun::Lines() const {
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

CliRun RunCli(const QStringList& args, const QByteArray& input, const QString& workingFolder,
              int timeoutMs) {
    QProcess process;
    process.setProgram(QStringLiteral(MORVANTIX_CLI));
    process.setArguments(args);
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Wine now and then fails to start a program at all: it never ran, so
    // nothing is changed, and it is started again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        process.start();
        if (process.waitForStarted(-1))
            break;
    }
    process.write(input);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(timeoutMs);
    CliRun run;
    if (!finished) {
        process.kill();
        process.waitForFinished(-1);
        run.status = -2;
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
#ifdef _WIN32
    // A Windows program's text lines end in CR LF; the tests read them as lines.
    run.out.replace("\r\n", "\n");
    run.err.replace("\r\n", "\n");
#endif
    return run;
}
