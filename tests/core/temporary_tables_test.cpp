// The temporary tables of Id lists and printout orders on a real database: rows private to
// the connection that wrote them, several held at once on one connection, a failure right
// after the filling leaving nothing, the tables a database lacks created when it is
// opened, and the tables of the earlier form dropped unless another connection uses them.

#include "core/connection/GlownaBazaDanych.h"
#include "core/startup/Startup.h"
#include "core/connection/TabeleTymczasowe.h"
#include "locks_fixture.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "support/FolderTestu.h"
#include "support/QtApplication.h"
#include "support/TemporaryTables.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

using namespace brym;
using brym::test::ProgramDatabaseTest;
using brym::test::TestDatabase;
using brym::test::persistentTempTables;
using brym::test::tablesLeft;

namespace {

using Wiersze = QList<QVariantList>;

class TabeleTymczasoweTest : public ProgramDatabaseTest {
protected:
    void TearDown() override
    {
        ustawPoWypelnieniuTabeli(nullptr);
        ProgramDatabaseTest::TearDown();
    }
    static Wiersze pozycje(const QSqlDatabase &db, const QString &tabela)
    {
        return TestDatabase::rows(db, "SELECT Id, Poz FROM " + tabela + " ORDER BY Poz");
    }
};

TEST_F(TabeleTymczasoweTest, TwoConnectionsFillingAtOnceSeeOnlyTheirOwnRows)
{
    const QSqlDatabase karty = GlownaBazaDanych();
    ZajetaTabela a(KsztaltTabeli::IdPoz, karty, {{10, 1}, {20, 2}});
    ZajetaTabela b(KsztaltTabeli::IdPoz, fx, {{77, 1}});
    // The same table of the schema on each connection, each with its own rows.
    EXPECT_EQ(a.nazwa(), b.nazwa());
    EXPECT_EQ(pozycje(karty, a.nazwa()), Wiersze({{10, 1}, {20, 2}}));
    EXPECT_EQ(pozycje(fx, b.nazwa()), Wiersze({{77, 1}}));
    a.zwolnij();
    EXPECT_EQ(pozycje(karty, b.nazwa()), Wiersze());
    EXPECT_EQ(pozycje(fx, b.nazwa()), Wiersze({{77, 1}})) << "one connection's clearing leaves the other's rows";
}

TEST_F(TabeleTymczasoweTest, OneConnectionHoldsSeveralTablesOfAShapeUntilAllAreTaken)
{
    const QSqlDatabase karty = GlownaBazaDanych();
    std::vector<std::unique_ptr<ZajetaTabela>> wziete;
    QSet<QString> nazwy;
    for (int n = 1; n <= kTabelJednegoKsztaltu; ++n) {
        wziete.push_back(std::make_unique<ZajetaTabela>(KsztaltTabeli::IdPom, karty, Wiersze{{n}}));
        nazwy.insert(wziete.back()->nazwa());
    }
    EXPECT_EQ(nazwy.size(), kTabelJednegoKsztaltu);
    for (const auto &t : wziete)
        EXPECT_EQ(TestDatabase::rows(karty, "SELECT COUNT(*) FROM " + t->nazwa()), Wiersze({{1}}));
    try {
        ZajetaTabela nadmiar(KsztaltTabeli::IdPom, karty, {{99}});
        ADD_FAILURE() << "a ninth table of one shape";
    } catch (const SqlFailure &f) {
        EXPECT_EQ(f.text(), "Brak wolnej tabeli tymczasowej");
    }
    // The other shape and the other connection are not held up.
    ZajetaTabela inny(KsztaltTabeli::IdPoz, karty, {{1, 1}});
    ZajetaTabela obok(KsztaltTabeli::IdPom, fx, {{5}});
    const QString druga = wziete[1]->nazwa();
    wziete[1].reset();
    ZajetaTabela znowu(KsztaltTabeli::IdPom, karty, {{42}});
    EXPECT_EQ(znowu.nazwa(), druga);
    EXPECT_EQ(TestDatabase::rows(karty, "SELECT IdPom FROM " + druga), Wiersze({{42}}));
}

TEST_F(TabeleTymczasoweTest, FailureRightAfterTheFillingLeavesNothingAndFreesTheTable)
{
    const QSqlDatabase karty = GlownaBazaDanych();
    QString wypelniona;
    ustawPoWypelnieniuTabeli([&](const QString &nazwa) {
        wypelniona = nazwa;
        EXPECT_EQ(TestDatabase::scalar(karty, "SELECT COUNT(*) FROM " + nazwa).toInt(), 3);
        throw std::runtime_error("przerwano");
    });
    EXPECT_THROW(ZajetaTabela(KsztaltTabeli::IdPoz, karty, {{1, 1}, {2, 2}, {3, 3}}), std::runtime_error);
    ASSERT_FALSE(wypelniona.isEmpty());
    EXPECT_EQ(tablesLeft(karty), QStringList());
    ustawPoWypelnieniuTabeli(nullptr);
    ZajetaTabela nastepna(KsztaltTabeli::IdPoz, karty, {{9, 1}});
    EXPECT_EQ(nastepna.nazwa(), wypelniona);
    EXPECT_EQ(pozycje(karty, nastepna.nazwa()), Wiersze({{9, 1}}));
}

TEST_F(TabeleTymczasoweTest, ADatabaseWithoutTheTablesGetsThemWhenOpened)
{
    zamknijPolaczenie();
    for (KsztaltTabeli k : {KsztaltTabeli::IdPom, KsztaltTabeli::IdPoz})
        for (int n = 1; n <= kTabelJednegoKsztaltu; ++n)
            ASSERT_TRUE(exec("DROP TABLE " + nazwaTabeliTymczasowej(k, n)));
    const auto globalne = [&] {
        return scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_TYPE IN (4, 5)"
                      " AND RDB$RELATION_NAME STARTING WITH 'TEMP'").toInt();
    };
    ASSERT_EQ(globalne(), 0);
    ASSERT_EQ(otworzPolaczenie(tdb.path()), QString());
    EXPECT_EQ(globalne(), 2 * kTabelJednegoKsztaltu);
    const qlonglong przed = scalar("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").toLongLong();
    ASSERT_EQ(otworzPolaczenie(tdb.path()), QString());
    // Opened again: nothing to create, so no change of the schema (only the look-ups of the
    // tables and of a locale collation to move off).
    EXPECT_LE(scalar("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").toLongLong() - przed, 4);
    EXPECT_EQ(globalne(), 2 * kTabelJednegoKsztaltu);
    TabelaTymczasowa t("4,5,6");
    EXPECT_EQ(TestDatabase::rows(GlownaBazaDanych(), "SELECT IdPom FROM " + t.nazwa() + " ORDER BY 1"),
              Wiersze({{4}, {5}, {6}}));
}

TEST_F(TabeleTymczasoweTest, TablesOfTheEarlierFormAreDroppedUnlessInUse)
{
    // Left by killed copies: the original's "Temp<n>" and this program's earlier
    // "Temp<n>_<pid>_<no>", in the three shapes. Beside them tables that only look alike.
    const QStringList stare = {"TEMP1234567 (IdPom Integer)", "TEMP4567_321_2 (Id Integer, Poz Integer)",
                               "TEMP99 (Id Integer)", "TEMP555 (IdPom Integer)"};
    const QStringList obce = {"TEMPERATURY (IdPom Integer)", "TEMP12 (Id Integer, Nazwa VARCHAR(10))",
                              "TEMP7_X (IdPom Integer)"};
    {
        // The copy that made them is gone.
        QSqlDatabase zabity = tdb.open(QStringLiteral("Zabity"));
        for (const QString &t : stare + obce)
            ASSERT_TRUE(TestDatabase::exec(zabity, "CREATE TABLE " + t));
        ASSERT_TRUE(TestDatabase::exec(zabity, "INSERT INTO TEMP555 (IdPom) VALUES (1)"));
        zabity.close();
    }
    // Another computer still runs a printout over TEMP555.
    QSqlDatabase inny = tdb.open(QStringLiteral("Inny"));
    ASSERT_TRUE(inny.transaction());
    QSqlQuery uzywa(inny);
    ASSERT_TRUE(uzywa.exec("SELECT IdPom FROM TEMP555"));
    ASSERT_TRUE(uzywa.next());

    EXPECT_EQ(UsunStareTabele(PolaczenieBlokad()),
              QStringList({"TEMP1234567", "TEMP4567_321_2", "TEMP99"}));
    EXPECT_EQ(persistentTempTables(fx), QStringList({"TEMP12", "TEMP555", "TEMP7_X", "TEMPERATURY"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_TYPE IN (4, 5)"
                     " AND RDB$RELATION_NAME STARTING WITH 'TEMP'").toInt(),
              2 * kTabelJednegoKsztaltu)
        << "the global temporary tables stay";

    // Once the other computer is done, the next start-up drops it.
    uzywa.finish();
    uzywa = QSqlQuery();
    ASSERT_TRUE(inny.commit());
    inny.close();
    EXPECT_EQ(UsunStareTabele(PolaczenieBlokad()), QStringList({"TEMP555"}));
    EXPECT_EQ(persistentTempTables(fx), QStringList({"TEMP12", "TEMP7_X", "TEMPERATURY"}));
}

// The program's start-up is where the tables a killed copy left are dropped.
TEST_F(TabeleTymczasoweTest, StartUpDropsTheTablesAKilledCopyLeft)
{
    brym::test::ensureApplication();
    zamknijPolaczenie();
    {
        QSqlDatabase zabity = tdb.open(QStringLiteral("Zabity"));
        ASSERT_TRUE(TestDatabase::exec(zabity, "CREATE TABLE TEMP4711_99_1 (Id Integer, Poz Integer)"));
        ASSERT_TRUE(TestDatabase::exec(zabity, "CREATE TABLE TEMP815 (IdPom Integer)"));
        zabity.close();
    }
    QTemporaryDir home;
    const auto zapisz = [&](const char *nazwa, const QByteArray &tekst) {
        QFile f(home.filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tekst);
    };
    zapisz("aliases.ini", "[Karty]\nSERVER NAME=" + tdb.path().toUtf8() + "\n");
    zapisz("otva.ini", "[Database]\nAliasName=Karty\n");
    qputenv("BRYM_HOME", home.path().toUtf8());
    qputenv("BRYM_COMPUTERNAME", "PC-A");
    MessageRecorder komunikaty;
    {
        Startup s({});
        s.inicjalizuj();
    }
    EXPECT_EQ(komunikaty.texts(), QStringList());
    EXPECT_EQ(persistentTempTables(fx), QStringList());
    Startup::zakoncz();
    brym::test::przywrocFolderProgramu();
    qunsetenv("BRYM_COMPUTERNAME");
}

} // namespace
