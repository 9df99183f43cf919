// Releases of edit sessions and function locks made while the link to the database is lost
// (the Firebird server stopped): the program goes on without an error, and the rows are let
// go as soon as the database answers again, for another computer to take. The program runs
// in this process through a private server; a connection of the test plays the other
// computer (PC-B).

#include "core/connection/Blokady.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/ProgramState.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "support/FirebirdServer.h"
#include "support/QtApplication.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace brym;
using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

class LocksOutage : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        QCoreApplication::processEvents(); // nothing left over from an earlier test
        ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
        ASSERT_TRUE(tdb.isValid());
        ASSERT_TRUE(tdb.exec("INSERT INTO OStanow (Id) VALUES (10)"));
        ASSERT_TRUE(tdb.exec("INSERT INTO OStanow (Id) VALUES (11)"));
        ASSERT_TRUE(tdb.exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie) VALUES (7, 'Nowak', 'Jan')"));
        tdb.closeAll(); // from here on only the server opens the file
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        ProgramState::reset();
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        ProgramState::setClock([this] { return clock; });
        ASSERT_EQ(otworzPolaczenie(server.connectionString(tdb.path())), QString());
        b = polacz(QStringLiteral("PC-B"));
        ASSERT_TRUE(b.isOpen()) << b.lastError().text().toStdString();
    }
    void TearDown() override
    {
        zamknijPolaczenie();
        for (const QString &nazwa : std::exchange(polaczenia, {})) {
            QSqlDatabase::database(nazwa, false).close();
            QSqlDatabase::removeDatabase(nazwa);
        }
        b = QSqlDatabase();
        ProgramState::reset();
    }
    // A connection of the test through the server.
    QSqlDatabase polacz(const QString &nazwa)
    {
        fb::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(fb::kDriverName), nazwa);
        polaczenia << nazwa;
        db.setDatabaseName(server.connectionString(tdb.path()));
        db.setUserName(QLatin1String(TestDatabase::kUser));
        db.setPassword(QLatin1String(TestDatabase::kPassword));
        db.open();
        return db;
    }
    // The program takes station 10, person 7 and full access to personal data; przedPrzerwa
    // runs; the server stops; the program's windows release all three without an error (at
    // czasZwolnienia); the server starts again.
    void zwolnijPodczasPrzerwy(const std::function<void()> &przedPrzerwa = {})
    {
        ASSERT_FALSE(ZablokujStanowisko(10));
        ASSERT_FALSE(ZablokujOsobe(7));
        ASSERT_FALSE(ZablokujFunkcje(kRodzajModulu, kFunkcja, 0));
        ASSERT_EQ(trzymaA().size(), 3);
        if (przedPrzerwa)
            ASSERT_NO_FATAL_FAILURE(przedPrzerwa());
        server.stop();
        clock = clock.addSecs(60);
        czasZwolnienia = clock;
        EXPECT_NO_THROW(OdblokujStanowisko(10));
        EXPECT_NO_THROW(OdblokujOsobe(7));
        EXPECT_NO_THROW(OdblokujFunkcje(kRodzajModulu, kFunkcja));
        EXPECT_EQ(Blokady(PolaczenieBlokadBezOdnowienia(), "PC-A", false).zalegle(), 3);
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        clock = clock.addSecs(60);
    }
    // An administrator ends PC-A's sessions and deletes its locks (PC-A is not told).
    void zakonczSesjeA()
    {
        ASSERT_TRUE(TestDatabase::exec(b, "UPDATE OStanow SET CzasZak = CURRENT_TIMESTAMP WHERE Id = 10"));
        ASSERT_TRUE(TestDatabase::exec(b, "UPDATE ODanOs SET CzasZak = CURRENT_TIMESTAMP WHERE IdOsoby = 7"));
        ASSERT_TRUE(TestDatabase::exec(b, "DELETE FROM AdminBlock"));
    }
    static QSqlDatabase PolaczenieBlokadBezOdnowienia()
    {
        return QSqlDatabase::database(QLatin1String(kPolaczenieBlokad), false);
    }
    QList<QVariantList> rows(const QString &sql) { return TestDatabase::rows(b, sql); }
    // What PC-A still holds: open sessions of station 10 and person 7, and its function locks.
    QList<QVariantList> trzymaA()
    {
        return rows("SELECT 'stanowisko', Id FROM OStanow WHERE Id = 10 AND CompName = 'PC-A' AND CzasZak IS NULL "
                    "UNION ALL SELECT 'osoba', IdOsoby FROM ODanOs WHERE CompName = 'PC-A' AND CzasZak IS NULL "
                    "UNION ALL SELECT 'funkcja', FunkBlok FROM AdminBlock WHERE CompName = 'PC-A'");
    }

    TestDatabase tdb;
    FirebirdServer server;
    QSqlDatabase b;
    QStringList polaczenia;
    MessageRecorder messages;
    QDateTime clock{QDate(2024, 5, 6), QTime(10, 20, 30)};
    QDateTime czasZwolnienia;
    static constexpr int kFunkcja = kBlokDaneOsoboweWszystkie;
};

TEST_F(LocksOutage, OwedReleasesAreDoneByWhatFirstReachesTheDatabase)
{
    struct Przypadek {
        const char *nazwa;
        std::function<void()> dzialanie;
    };
    // A window's copy of the shared connection, taken before the server stopped.
    QSqlDatabase karty = GlownaBazaDanych();
    const auto oknoIPetla = [&] {
        EXPECT_EQ(sqlScalar(karty, "SELECT COUNT(*) FROM OStanow").toInt(), 2);
        QCoreApplication::processEvents();
    };
    // One outage after another in the same run.
    const Przypadek przypadki[] = {
        {"a window's statement, then the event loop", oknoIPetla},
        {"the same after another outage", oknoIPetla},
        {"the next take", [] { EXPECT_FALSE(ZablokujStanowisko(11)); }},
        // As the personal-data window asks for full access: silently, this computer's own
        // locks counted too. What it owed is done first, so the full access is given.
        {"a silent take of the function released",
         [] { EXPECT_FALSE(BlokadaFunkcji(kRodzajModulu, kFunkcja, 2).zablokowana()); }},
        {"the end of the program", [] { zamknijPolaczenie(); }},
    };
    for (const Przypadek &p : przypadki) { // the end of the program last
        SCOPED_TRACE(p.nazwa);
        ASSERT_NO_FATAL_FAILURE(zwolnijPodczasPrzerwy());
        p.dzialanie();
        EXPECT_EQ(trzymaA(), QList<QVariantList>());
        // A session ends when it was released, not when the release reached the database.
        EXPECT_EQ(rows("SELECT CzasZak FROM OStanow WHERE Id = 10 "
                       "UNION ALL SELECT CzasZak FROM ODanOs WHERE IdOsoby = 7"),
                  QList<QVariantList>({{czasZwolnienia}, {czasZwolnienia}}));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
        Blokady pcB(b, "PC-B", false);
        EXPECT_FALSE(pcB.zablokujStanowisko(10));
        EXPECT_FALSE(pcB.zablokujOsobe(7));
        EXPECT_FALSE(pcB.zablokujFunkcje(kRodzajModulu, kFunkcja, 0));
        pcB.odblokujStanowisko(10);
        pcB.odblokujOsobe(7);
        pcB.odblokujFunkcje(kRodzajModulu, kFunkcja);
        if (polaczenieOtwarte())
            OdblokujStanowisko(11);
    }
}

TEST_F(LocksOutage, OwedReleaseEndsOnlyWhatIsStillThisComputersOwn)
{
    ASSERT_NO_FATAL_FAILURE(zwolnijPodczasPrzerwy());
    // Before PC-A's next statement an administrator ends its sessions and locks; PC-B takes
    // the station and the function, another copy of the program under PC-A's name the person
    // and the function again.
    ASSERT_NO_FATAL_FAILURE(zakonczSesjeA());
    EXPECT_FALSE(Blokady(b, "PC-B", false).zablokujStanowisko(10));
    EXPECT_FALSE(Blokady(b, "PC-B", false).zablokujFunkcje(kRodzajModulu, kFunkcja, 0));
    Blokady drugaKopia(polacz(QStringLiteral("PC-A-2")), "PC-A", false);
    EXPECT_FALSE(drugaKopia.zablokujOsobe(7));
    EXPECT_FALSE(drugaKopia.zablokujFunkcje(kRodzajModulu, kFunkcja, 3));

    EXPECT_FALSE(ZablokujStanowisko(11)); // PC-A's next take does what it owed
    EXPECT_EQ(Blokady(PolaczenieBlokadBezOdnowienia(), "PC-A", false).zalegle(), 0);
    EXPECT_EQ(rows("SELECT CompName FROM OStanow WHERE Id = 10 AND CzasZak IS NULL"), QList<QVariantList>({{"PC-B"}}));
    EXPECT_EQ(rows("SELECT CompName FROM ODanOs WHERE IdOsoby = 7 AND CzasZak IS NULL"), QList<QVariantList>({{"PC-A"}}));
    EXPECT_EQ(rows("SELECT CompName FROM AdminBlock ORDER BY CompName"), QList<QVariantList>({{"PC-A"}, {"PC-B"}}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LocksOutage, OwedReleaseNeverEndsAnotherComputersSessionTakenBeforeIt)
{
    // An administrator ends PC-A's sessions and locks and PC-B takes all three, before PC-A's
    // windows let go of them during the outage: PC-B's sessions began before the release.
    ASSERT_NO_FATAL_FAILURE(zwolnijPodczasPrzerwy([&] {
        ASSERT_NO_FATAL_FAILURE(zakonczSesjeA());
        Blokady pcB(b, "PC-B", false);
        ASSERT_FALSE(pcB.zablokujStanowisko(10));
        ASSERT_FALSE(pcB.zablokujOsobe(7));
        ASSERT_FALSE(pcB.zablokujFunkcje(kRodzajModulu, kFunkcja, 0));
    }));

    EXPECT_FALSE(ZablokujStanowisko(11)); // PC-A's next take does what it owed
    EXPECT_EQ(Blokady(PolaczenieBlokadBezOdnowienia(), "PC-A", false).zalegle(), 0);
    EXPECT_EQ(rows("SELECT 'stanowisko', CompName FROM OStanow WHERE Id = 10 AND CzasZak IS NULL "
                   "UNION ALL SELECT 'osoba', CompName FROM ODanOs WHERE IdOsoby = 7 AND CzasZak IS NULL "
                   "UNION ALL SELECT 'funkcja', CompName FROM AdminBlock"),
              QList<QVariantList>({{"stanowisko", "PC-B"}, {"osoba", "PC-B"}, {"funkcja", "PC-B"}}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LocksOutage, ReleaseFailingOtherwiseIsReportedAndAnOwedOneStaysOwed)
{
    ASSERT_NO_FATAL_FAILURE(zwolnijPodczasPrzerwy());
    // A person's session cannot be ended for a reason other than the link.
    ASSERT_TRUE(TestDatabase::exec(b, "ALTER TABLE ODanOs ADD CONSTRAINT SesjaOtwarta CHECK (CzasZak IS NULL)"));
    EXPECT_FALSE(ZablokujStanowisko(11)); // does what it can, silently
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(trzymaA(), QList<QVariantList>({{"osoba", 7}}));
    EXPECT_EQ(Blokady(PolaczenieBlokadBezOdnowienia(), "PC-A", false).zalegle(), 1);
    // A release of the program failing so is reported as before.
    EXPECT_THROW(OdblokujOsobe(7), SqlFailure);

    // Once it can be done, the end of the program does it.
    ASSERT_TRUE(TestDatabase::exec(b, "ALTER TABLE ODanOs DROP CONSTRAINT SesjaOtwarta"));
    zamknijPolaczenie();
    EXPECT_EQ(trzymaA(), QList<QVariantList>());
}

TEST_F(LocksOutage, EndWhileTheServerIsStillDownLeavesTheRowsForTheNextStart)
{
    ASSERT_FALSE(ZablokujStanowisko(10));
    server.stop();
    EXPECT_NO_THROW(OdblokujStanowisko(10));
    EXPECT_NO_THROW(zamknijPolaczenie());
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    EXPECT_EQ(trzymaA(), QList<QVariantList>({{"stanowisko", 10}}));

    // The next start clears it; nothing owed by the earlier run reaches the new connections.
    ASSERT_EQ(otworzPolaczenie(server.connectionString(tdb.path())), QString());
    Blokady(PolaczenieBlokad(), "PC-A", false).wyczyscPozostalosci();
    EXPECT_EQ(trzymaA(), QList<QVariantList>());
    EXPECT_EQ(Blokady(PolaczenieBlokad(), "PC-A", false).zalegle(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
