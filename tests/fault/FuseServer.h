#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <functional>

// A FUSE server run as the test's own child, serving at `mountPoint` until
// this goes: then the mount is detached (even while busy: this process keeps
// the last folder it moved in open) and the server is told to end and reaped,
// whatever the test did meanwhile.
class FuseServer {
  public:
    // Ready once `mounted` says so; each change of the mount table wakes the
    // wait, and a server that ends first ends it.
    FuseServer(const QString& program, const QStringList& arguments, const QString& mountPoint,
               const std::function<bool()>& mounted)
        : m_mountPoint(QFile::encodeName(mountPoint)) {
        const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(program, arguments);
        m_server.waitForStarted(-1);
        while (!(m_mounted = mounted()) && m_server.state() == QProcess::Running) {
            pollfd change{table, POLLPRI, 0};
            ::poll(&change, 1, 100);
            m_server.waitForFinished(0);
        }
        ::close(table);
    }
    ~FuseServer() {
        ::umount2(m_mountPoint.constData(), MNT_DETACH);
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(-1);
        }
    }
    FuseServer(const FuseServer&) = delete;
    FuseServer& operator=(const FuseServer&) = delete;
    bool Mounted() const { return m_mounted; }

  private:
    QByteArray m_mountPoint;
    QProcess m_server;
    bool m_mounted = false;
};
