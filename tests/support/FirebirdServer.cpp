/*
 * Runs a private Firebird server through a bash script and drives the peer program over its
 * standard input and output. start picks a loopback port once, then passes the temporary folder,
 * the port and the optional words "bare" and "stock" to the script's start command. stop runs the
 * script's stop command only when server.pid exists in that folder. Peer starts the peer program
 * and reads its greeting line, then trades each command line for answer lines that end at the
 * first line not starting with "message ". Every wait has a time limit, so a stalled process gives
 * an empty line instead of a hang.
 */
#include "support/FirebirdServer.h"

#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brym::test {

namespace {
const QString kScript = QStringLiteral(BRYM_SOURCE_DIR "/tests/scripts/firebird_server.sh");
const QString kPeer = QStringLiteral(BRYM_BINARY_DIR "/tests/locks_peer");
} // namespace

// Binding to port 0 lets the kernel choose a free port, which getsockname then reports. The socket
// is closed before returning, so another process could take the port before the server binds it.
int freeLoopbackPort()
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

bool FirebirdServer::start(Users users, SecurityAccess security)
{
    if (port_ == 0) // a start after stop() keeps the port and the users
        port_ = freeLoopbackPort();
    if (port_ <= 0 || !dir_.isValid()) {
        output = QStringLiteral("no free port or temporary folder");
        return false;
    }
    QStringList args{kScript, QStringLiteral("start"), dir_.path(), QString::number(port_)};
    if (users == SysdbaOnly)
        args << QStringLiteral("bare");
    if (security == NoRemoteSecurity)
        args << QStringLiteral("stock");
    QProcess p;
    p.start(QStringLiteral("bash"), args);
    // The start only counts when the script exits normally with code 0 before kWaitMs runs out.
    started_ = p.waitForFinished(kWaitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    // Runs the stop command for anything the script left behind. That happens only if server.pid
    // was written.
    if (!started_)
        stop(); // whatever part of it did start
    return started_;
}

void FirebirdServer::stop()
{
    started_ = false;
    if (!QFile::exists(dir_.filePath(QStringLiteral("server.pid"))))
        return;
    QProcess p;
    p.start(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), dir_.path()});
    p.waitForFinished(kWaitMs);
}

QString FirebirdServer::connectionString(const QString &path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
}

Peer::Peer(const QStringList &arguments, const QProcessEnvironment &environment)
{
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setProcessEnvironment(environment);
    process_.start(kPeer, arguments);
    greeting = readLine();
    ready = greeting == QLatin1String("ready");
}

Peer::~Peer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.write("quit\n");
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished(1000);
    }
}

QStringList Peer::send(const QString &command)
{
    post(command);
    return answer();
}

void Peer::post(const QString &command)
{
    process_.write((command + QLatin1Char('\n')).toUtf8());
    // On its way now, not only when the answer is waited for.
    process_.waitForBytesWritten(10000);
}

void Peer::kill()
{
    process_.kill();
    process_.waitForFinished(10000);
}

QStringList Peer::answer()
{
    QStringList lines;
    for (;;) {
        const QString line = readLine();
        lines << line;
        // Stops at the first line without the "message " prefix. A timed-out readLine gives an
        // empty line, which also ends the answer.
        if (!line.startsWith(QLatin1String("message ")) || line.isEmpty())
            return lines;
    }
}

QString Peer::readLine()
{
    // Waits for a whole line. Partial output without a newline is not returned.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(kWaitMs))
            return QString();
    return QString::fromUtf8(process_.readLine()).trimmed();
}

} // namespace brym::test
