#include "ExplorerHandOff.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

#include "ExplorerMessage.h"

ExplorerMeeting UserExplorerMeeting() {
    // The home folder tells users apart on both systems; Windows' pipe names
    // are shared by every user of the machine.
    const QByteArray user =
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString name = QStringLiteral("morvantix-explorer-") + QString::fromLatin1(user);
    return {name, QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock")};
}

HandOff HandPathsTo(const QString& serverName, const QStringList& paths, int answerWaitMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(2000))
        return HandOff::NoWindow;
    socket.write(EncodeExplorerPaths(paths));
    socket.flush();
    const QDeadlineTimer deadline(answerWaitMs);
    while (socket.bytesAvailable() == 0) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return HandOff::Refused;
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == kExplorerTaken ? HandOff::Taken : HandOff::Refused;
}

ExplorerRole JoinOrGather(const ExplorerMeeting& meeting, const QStringList& paths, int waitMs) {
    ExplorerRole role;
    auto lock = std::make_unique<QLockFile>(meeting.lockPath);
    // The window keeps the lock however long it stays open; a lock left by a
    // process that ended is taken over all the same.
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        switch (HandPathsTo(meeting.serverName, paths)) {
            case HandOff::Taken:
                role.handedOver = true;
                return role;
            case HandOff::Refused:
                return role;
            case HandOff::NoWindow:
                break;
        }
        if (lock->tryLock(0)) {
            role.gathering = std::move(lock);
            return role;
        }
        if (lock->error() != QLockFile::LockFailedError || deadline.hasExpired())
            return role;
        QThread::msleep(50);  // the first process of the selection is opening its window
    }
}
