#pragma once
// A private Firebird server on the loopback interface for tests that play several
// computers, started and stopped by tests/scripts/firebird_server.sh (its own
// configuration and security database in a temporary folder), and the peer program
// (tests/tools/locks_peer) that plays one more computer.
//
//   FirebirdServer server;
//   ASSERT_TRUE(server.start()) << server.output.toStdString();
//   Peer a({server.connectionString(path), "PC-A"});
//   EXPECT_EQ(a.send("station 10"), QStringList{"taken"});

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brym::test {

// How long a test waits for another process or the server to reach a state (an answer, a
// start, a file let go) before it gives up. Generous: a busy machine is slow, and a wait
// that ends as soon as the state is there costs nothing when all goes well.
inline constexpr int kWaitMs = 120000;

// A TCP port free on 127.0.0.1 just now (0 when none could be found).
int freeLoopbackPort();

class FirebirdServer {
public:
    enum Users {
        WithProgramUser, // SYSDBA (password masterkey) and the program's user OTVA
        SysdbaOnly,      // SYSDBA alone: the program's user is left to the test
    };
    enum SecurityAccess {
        RemoteSecurity,   // the security database may be attached through the network
        NoRemoteSecurity, // refused, as a freshly installed Debian server has it
    };
    static constexpr const char *kSysdbaPassword = "masterkey";

    FirebirdServer() = default;
    ~FirebirdServer() { stop(); }
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // Starts the server on a free port (after stop(), the same server again on its port);
    // false with the script's text in output.
    bool start(Users users = WithProgramUser, SecurityAccess security = RemoteSecurity);
    void stop();

    int port() const { return port_; }
    // A folder of the test's own beside the server's files (say, for database files).
    QString folder() const { return dir_.path(); }
    // "127.0.0.1/<port>:<path>"
    QString connectionString(const QString &path) const;

    QString output;

private:
    QTemporaryDir dir_;
    bool started_ = false;
    int port_ = 0;
};

// One computer: the peer program, answering one line per command ("message <text>" lines
// first, then the result).
class Peer {
public:
    explicit Peer(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    ~Peer();
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // Sends a command; returns its answer lines (messages, then the result).
    QStringList send(const QString &command);
    // Sends a command without waiting, so that two computers run theirs at the same time.
    void post(const QString &command);
    QStringList answer();
    // Ends the program at once, as a computer switched off in the middle of its work.
    void kill();

    // The first line: "ready", or "error <text>".
    QString greeting;
    bool ready = false;

private:
    QString readLine();
    QProcess process_;
};

} // namespace brym::test
