// The import through a Firebird server that stops while the lines are read: the run ends at
// the first statement that meets the lost link (the block of new persons holding the line
// the server stopped at, or a line written alone), with the lost-link text once, tries no
// later line, and leaves nothing written; the import's function lock goes once the server is
// back.

#include "ImportFixture.h"

#include "core/connection/Blokady.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/transfer/ImportZatrudn.h"
#include "support/FirebirdServer.h"

#include <QBuffer>
#include <QFile>

using namespace brym;
using namespace brym::test;

namespace {

// Stops the server when line n is about to be handled, and notes every line handled.
struct Zatrzymanie : ObserwatorImportu {
    FirebirdServer *serwer = nullptr;
    int przy = 0;
    QList<int> wiersze;
    void wiersz(int n) override
    {
        wiersze << n;
        if (n == przy)
            serwer->stop();
    }
};

// A file of new persons on S1, its first line replaced by pierwsza when given; the server
// stops when line przy is about to be handled, and lines 1 to ostatni are handled.
struct PrzypadekZerwania {
    const char *opis;
    const char *pierwsza;
    int przy;
    int ostatni;
};

class ImportSerwer : public ::testing::TestWithParam<PrzypadekZerwania> {};

TEST_P(ImportSerwer, UtrataPolaczeniaKonczyImportNaPierwszymWierszu)
{
    const PrzypadekZerwania &c = GetParam();
    ensureRecordsApplication();
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    dodajElement(tdb, 1, 0, 0, 0, QStringLiteral("Z"));
    dodajElement(tdb, 10, 1, 1, 1, QStringLiteral("S1"));
    tdb.closeAll();

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    ProgramState::reset();
    ProgramState::setComputerName(QStringLiteral("PC-A"));
    ASSERT_EQ(otworzPolaczenie(server.connectionString(tdb.path())), QString());
    MessageRecorder komunikaty;
    QString dane;
    const int linii = 2 * ImportZatrudn::kWierszeBloku;
    for (int i = 1; i <= linii; ++i) {
        const QString nowa = QStringLiteral("S1,|,Osoba%1,Jan,9%2,1,,,,2023-01-01,,,,,,,,,,").arg(i).arg(i, 10, 10, QLatin1Char('0'));
        dane += (i == 1 && c.pierwsza ? QString::fromUtf8(c.pierwsza) : nowa) + QStringLiteral("\r\n");
    }
    {
        // As the main window runs the import: its lock, and the window's transaction.
        const BlokadaFunkcji blokada(kRodzajModulu, kBlokImport, 0);
        ASSERT_FALSE(blokada.zablokowana());
        QSqlDatabase db = GlownaBazaDanych();
        ASSERT_TRUE(db.transaction());
        ImportZatrudn import(ustawieniaImportu(db));
        Zatrzymanie zatrzymanie;
        zatrzymanie.serwer = &server;
        zatrzymanie.przy = c.przy;
        import.ustawObserwatora(&zatrzymanie);
        QBuffer bledy;
        bledy.open(QIODevice::WriteOnly);
        EXPECT_FALSE(import.ImportujPlik(dane.toUtf8(), bledy));
        EXPECT_EQ(import.przerwanie(), ImportZatrudn::Przerwanie::UtrataPolaczenia);
        EXPECT_TRUE(import.tekstPrzerwania().startsWith(connectionLostText() + QStringLiteral("\n\r")))
            << import.tekstPrzerwania().toStdString();
        QList<int> obsluzone;
        for (int n = 1; n <= c.ostatni; ++n)
            obsluzone << n;
        EXPECT_EQ(zatrzymanie.wiersze, obsluzone);
        EXPECT_TRUE(bledy.data().isEmpty()) << bledy.data().toStdString();
        EXPECT_EQ(import.odrzucone(), 0);

        ASSERT_TRUE(server.start()) << server.output.toStdString();
        db.rollback();
    }
    EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
    const QSqlDatabase db = GlownaBazaDanych();
    EXPECT_EQ(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
    EXPECT_EQ(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM OPracow")).toInt(), 0);
    EXPECT_EQ(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM AdminBlock")).toInt(), 0) << "the lock was released";
    srodowiskoOsob().db = QSqlDatabase();
    zamknijPolaczenie();
    ProgramState::reset();
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportSerwer,
    ::testing::Values(
        PrzypadekZerwania{"block", nullptr, 5, ImportZatrudn::kWierszeBloku},
        PrzypadekZerwania{"line without codes", "|,Bez,Jan,90000000001,1,,,,2023-01-01,,,,,,,,,,", 1, 1},
        PrzypadekZerwania{"line refused", "XX,|,Brak,Jan,90000000001,1,,,,2023-01-01,,,,,,,,,,", 1, 1}),
    [](const ::testing::TestParamInfo<PrzypadekZerwania> &i) { return nazwaPrzypadku(i.param.opis); });

} // namespace
