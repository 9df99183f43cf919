// The tests' own server (tests/scripts/firebird_server.sh): a start is reported only when the
// server it started listens on its port. A port another process listens on (a server of
// another test that drew the same port while this one was stopped) fails the start with the
// holder named, instead of letting the test talk to the other process.

#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

// A socket of this process listening on 127.0.0.1:<port> for as long as the object lives.
class Listener {
public:
    explicit Listener(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(quint16(port));
        const int reuse = 1; // as servers do: the stopped server's closed connections linger
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
            && ::listen(fd_, 8) == 0;
    }
    ~Listener() { close(); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool listening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};

TEST(FirebirdServerScript, AStartOnAPortAnotherProcessListensOnFailsAndNamesIt)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    tdb.closeAll();
    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    server.stop();

    Listener other(server.port()); // takes the port while the server is stopped
    ASSERT_TRUE(other.listening());
    EXPECT_FALSE(server.start());
    EXPECT_TRUE(server.output.contains(QStringLiteral("is taken by another process (pid %1 ")
                                           .arg(QCoreApplication::applicationPid())))
        << server.output.toStdString();

    // The port free again: the same server starts there, and it is the one that answers.
    other.close();
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("BRYMFB"), QStringLiteral("script"));
    db.setDatabaseName(server.connectionString(tdb.path()));
    db.setUserName(QString::fromLatin1(TestDatabase::kUser));
    db.setPassword(QString::fromLatin1(TestDatabase::kPassword));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("script"));
}

} // namespace
