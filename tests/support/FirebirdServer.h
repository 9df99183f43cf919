#pragma once
// A private Firebird server on the loopback interface for one test, started and stopped by
// the project's script (tests/scripts/firebird_server.sh), stopped on every path.
//
//   FirebirdServer server;
//   ASSERT_TRUE(server.start()) << server.output.toStdString();
//   const QString connection = server.connectionString(tdb.path()); // "127.0.0.1/port:/path"
//   server.stop(); server.start();   // the same server (port, users) again

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brym::test {

// A TCP port of the loopback interface that nothing listens on at the moment.
inline int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

class FirebirdServer {
public:
    static QString script() { return QStringLiteral(BRYM_SOURCE_DIR "/tests/scripts/firebird_server.sh"); }

    // Starts the server on port (a free one on the first start when 0; the same port on a
    // start after stop()).
    bool start(int port = 0)
    {
        if (port > 0)
            m_port = port;
        else if (m_port == 0)
            m_port = freeLoopbackPort();
        if (m_port <= 0)
            return false;
        QProcess p;
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), dir.path(), QString::number(m_port)});
        started = p.waitForFinished(60000) && p.exitCode() == 0;
        output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return started;
    }
    void stop()
    {
        if (!started)
            return;
        started = false;
        QProcess p;
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("stop"), dir.path()});
        p.waitForFinished(30000);
    }
    ~FirebirdServer() { stop(); }

    int port() const { return m_port; }
    // The connection string of a database file through this server.
    QString connectionString(const QString &path) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
    }

    QTemporaryDir dir;
    bool started = false;
    QString output;

private:
    int m_port = 0;
};

} // namespace brym::test
