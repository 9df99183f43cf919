// The cost analysis on two computers at once through a Firebird server on the loopback
// interface: while the other computer's run is stopped with its tables filled, this one sees
// none of its rows and runs its own over the same tables; killed there (SIGKILL), the other
// computer leaves no table and no row behind.

#include "core/connection/GlownaBazaDanych.h"
#include "core/connection/TabeleTymczasowe.h"
#include "platform/SqlRun.h"
#include "printouts/costs/AnalizaKosztow.h"
#include "support/FirebirdServer.h"
#include "support/QtApplication.h"
#include "support/TemporaryTables.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace brym;
using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

const QString kPeer = QStringLiteral(BRYM_BINARY_DIR "/tests/analiza_peer");

QString readLine(QProcess &p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(30000))
            return QStringLiteral("(no answer) ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readLine()).trimmed();
}

TEST(AnalizaDwaKomputery, OtherComputersRowsAreNotSeenAndAKilledRunLeavesNothing)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird")))
        << "no Firebird server installed (scripts/deps.sh installs it)";
    ASSERT_TRUE(QFile::exists(kPeer)) << "build the analiza_peer tool first";
    brym::test::ensureApplication();

    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    // Four stations, each with benefits in 2024.
    for (int id : {10, 11, 12, 13}) {
        ASSERT_TRUE(tdb.insert("OStrukt", {{"Id", id}, {"IDRodzStrukt", 0}, {"NrPoz", 0}, {"TypStrukt", 1},
                                           {"Kod", QString::number(id)}, {"SkrotNazwa", QString::number(id)},
                                           {"DataUtw", QDateTime(QDate(2000, 1, 1), QTime(0, 0))}}));
        ASSERT_TRUE(tdb.insert("OZ10", {{"IdStan", id}, {"Rok", 2024}, {"WKoszZasZak", 10.0 * id}}));
    }
    tdb.closeAll(); // from here on only the server opens the file

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    const QString polaczenie = server.connectionString(tdb.path());

    QProcess inny;
    inny.setProcessChannelMode(QProcess::SeparateChannels);
    inny.start(kPeer, {polaczenie, QStringLiteral("10,11,12")});
    const QString e = readLine(inny), c = readLine(inny);
    ASSERT_TRUE(e.startsWith("filled ")) << e.toStdString();
    ASSERT_EQ(c.section(' ', 2), "3") << c.toStdString();
    ASSERT_EQ(readLine(inny), "waiting");
    const QString tabelaE = e.section(' ', 1, 1), tabelaC = c.section(' ', 1, 1);

    // This computer, meanwhile: nothing of the other's rows, and its own run over the same
    // tables sees only its own.
    ASSERT_EQ(otworzPolaczenie(polaczenie), QString());
    EXPECT_EQ(brym::test::tablesLeft(GlownaBazaDanych()), QStringList());
    {
        TRpAnalizaKoszt raport;
        AnalizaKosztow analiza(raport);
        AnalizaKosztow::Wybor w;
        w.od = QDate(2024, 1, 1);
        w.doDnia = QDate(2024, 12, 31);
        w.dataOdniesienia = QDate(2024, 12, 31);
        w.listaStanowisk = "13,12";
        TransakcjaOdczytu transakcja;
        ASSERT_TRUE(analiza.przygotuj(w)) << analiza.blad().toStdString();
        const QSqlDatabase db = GlownaBazaDanych();
        EXPECT_EQ(TestDatabase::rows(db, "SELECT Id, Poz FROM " + tabelaE + " ORDER BY Poz"),
                  QList<QVariantList>({{13, 1}, {12, 2}}));
        EXPECT_EQ(TestDatabase::rows(db, "SELECT Id FROM " + tabelaC + " ORDER BY Id"),
                  QList<QVariantList>({{12}, {13}}));
        analiza.zakoncz();
    }

    // The other computer dies in the middle of its run.
    inny.kill();
    ASSERT_TRUE(inny.waitForFinished(10000));
    EXPECT_EQ(inny.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(brym::test::tablesLeft(GlownaBazaDanych()), QStringList());
    // A third computer, started afresh, finds nothing either and runs to the end.
    QProcess trzeci;
    trzeci.start(kPeer, {polaczenie, QStringLiteral("11")});
    const QString pierwsza = readLine(trzeci);
    EXPECT_EQ(pierwsza.section(' ', 2), "1") << pierwsza.toStdString();
    readLine(trzeci);
    ASSERT_EQ(readLine(trzeci), "waiting");
    trzeci.write("go\n");
    EXPECT_EQ(readLine(trzeci), "done");
    EXPECT_TRUE(trzeci.waitForFinished(10000));
    zamknijPolaczenie();
    server.stop();

    // Read back through the embedded engine: no table of a run in the database.
    EXPECT_EQ(brym::test::persistentTempTables(tdb.db()), QStringList());
    tdb.closeAll();
}

} // namespace
