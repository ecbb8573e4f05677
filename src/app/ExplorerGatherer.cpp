#include "ExplorerGatherer.h"

#include <QApplication>
#include <QLocalSocket>
#include <memory>

#include "ExplorerMessage.h"
#include "MainDialog.h"

namespace {
// A sender that has not finished its message by then is let go.
constexpr int kSenderWaitMs = 10000;

void Answer(QLocalSocket& socket, char answer) {
    QObject::disconnect(&socket, &QLocalSocket::readyRead, nullptr,
                        nullptr);  // nothing more is read
    socket.write(&answer, 1);
    socket.disconnectFromServer();  // once the answer is written
}
}  // namespace

ExplorerGatherer::ExplorerGatherer(MainDialog& window, std::chrono::milliseconds quiet)
    : m_window(window) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    connect(&m_quiet, &QTimer::timeout, this, &ExplorerGatherer::AddBatch);
    connect(&m_server, &QLocalServer::newConnection, this, &ExplorerGatherer::TakeConnections);
}

bool ExplorerGatherer::Listen(const QString& serverName) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Only the holder of the lock listens, so a name left on disk is a
    // crashed window's (Linux; Windows' pipes go with their process).
    QLocalServer::removeServer(serverName);
    return m_server.listen(serverName);
}

void ExplorerGatherer::Gather(const QStringList& paths) {
    m_pending += paths;
    m_quiet.start();
}

void ExplorerGatherer::TakeConnections() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        socket->setReadBufferSize(64 * 1024);  // the rest waits in the system until read
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, received] { Read(*socket, *received); });
        QTimer::singleShot(kSenderWaitMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            Read(*socket, *received);
    }
}

void ExplorerGatherer::Read(QLocalSocket& socket, QByteArray& received) {
    // Never more than one message and a read's worth held for a sender.
    received += socket.read(kMaxExplorerMessage + 1 - received.size());
    const ExplorerMessage message = DecodeExplorerPaths(received);
    switch (message.state) {
        case ExplorerMessage::State::Incomplete:
            return;
        case ExplorerMessage::State::Refused:
            Answer(socket, kExplorerRefused);
            return;
        case ExplorerMessage::State::Whole:
            Answer(socket, kExplorerTaken);
            Gather(message.paths);
            return;
    }
}

void ExplorerGatherer::AddBatch() {
    if (m_pending.isEmpty())
        return;
    // Not in the middle of another question, nor of the batch before.
    if (m_adding || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        m_quiet.start();
        emit BatchHeld();
        return;
    }
    const QStringList batch = std::exchange(m_pending, {});
    m_adding = true;
    if (m_window.isMinimized())
        m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
    m_window.DropPaths(batch);
    m_adding = false;
    emit BatchAdded(int(batch.size()));
    if (!m_pending.isEmpty())
        m_quiet.start();
}
