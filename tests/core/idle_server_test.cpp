// A Firebird 3 server unloads its engine about 60 s after its last attachment goes; with a
// collation on an ICU locale in use it then crashed at the next ordered query. The persons in
// Polish order, a quiet spell past the unload, the same list again: the server answers, and
// answers the same. Slow (the quiet spell): registered apart, label "slow".

#include "core/formats/PolskiPorzadek.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "platform/firebird/FbApi.h"

using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

const QStringList kOsoby = {
    QStringLiteral("Adamczyk"), QStringLiteral("Ąbek"),  QStringLiteral("Lis"),   QStringLiteral("łuczak"),
    QStringLiteral("Łukasik"),  QStringLiteral("Sowa"),  QStringLiteral("Świątek"), QStringLiteral("Zając"),
    QStringLiteral("Źrebiec"),  QStringLiteral("Żak"),
};

// The list by name as a computer reads it: attached, read, detached (the server is left with
// no attachment), one "surname/SURNAME" per person. The error text when the server fails.
std::string listaWgNazwisk(const QString &polaczenie)
{
    static int n = 0;
    const QString nazwa = QStringLiteral("idle_%1").arg(n++);
    QStringList wynik;
    {
        brym::fb::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), nazwa);
        db.setDatabaseName(polaczenie);
        db.setUserName(QString::fromLatin1(TestDatabase::kUser));
        db.setPassword(QString::fromLatin1(TestDatabase::kPassword));
        if (!db.open())
            return db.lastError().text().toStdString();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Nazwisko, UPPER(Nazwisko) FROM ODanOs ORDER BY ")
                    + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
                    + QStringLiteral(", IdOsoby")))
            wynik = QStringList{q.lastError().text()};
        while (q.next())
            wynik << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nazwa);
    return wynik.join(QStringLiteral(", ")).toStdString();
}

TEST(SlowServerIdle, PolishOrderedListAnswersAfterTheEngineWasUnloaded)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    QStringList wstawiane = kOsoby, wiersze;
    std::reverse(wstawiane.begin(), wstawiane.end());
    for (const QString &n : wstawiane)
        ASSERT_TRUE(tdb.insert(QStringLiteral("ODanOs"), {{QStringLiteral("Nazwisko"), n}, {QStringLiteral("Imie"), QStringLiteral("Jan")}}));
    for (const QString &n : kOsoby)
        wiersze << n + QLatin1Char('/') + n.toUpper();
    const std::string oczekiwane = wiersze.join(QStringLiteral(", ")).toStdString();
    tdb.closeAll();

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    const QString polaczenie = server.connectionString(tdb.path());
    ASSERT_EQ(listaWgNazwisk(polaczenie), oczekiwane);
    // Past the unload of the engine (about 60 s after the last detach).
    QThread::sleep(75);
    EXPECT_EQ(listaWgNazwisk(polaczenie), oczekiwane);
    // Still the same server: a crashed one would take no new attachment.
    EXPECT_EQ(listaWgNazwisk(polaczenie), oczekiwane);
}

} // namespace
