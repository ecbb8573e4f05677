#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

class MainDialog;
class QLocalSocket;

// The window's side of Explorer's verb: listens for the items of the other
// processes of a selection and adds everything that arrived close together
// to the window as one batch (one folder question, one sorted addition).
class ExplorerGatherer : public QObject {
    Q_OBJECT
  public:
    // A batch is added once nothing new has arrived for `quiet`.
    ExplorerGatherer(MainDialog& window, std::chrono::milliseconds quiet);

    // Listens on `serverName`, which only this user may reach. False when
    // the name cannot be had: the window then has its own items alone.
    bool Listen(const QString& serverName);
    // Items of the batch being gathered (this process's own, or a sender's).
    void Gather(const QStringList& paths);

  signals:
    void BatchAdded(int paths);
    // The window was in a dialog when the batch was due: it waits its turn.
    void BatchHeld();

  private:
    void TakeConnections();
    void Read(QLocalSocket& socket, QByteArray& received);
    void AddBatch();

    MainDialog& m_window;
    QLocalServer m_server;
    QTimer m_quiet;
    QStringList m_pending;
    bool m_adding = false;
};
