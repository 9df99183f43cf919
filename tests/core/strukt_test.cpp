/*
 * Tests TStrukt and TStanowisko against the test database. The tests cover the list of a station's
 * employees on a reference date and saving an element together with its station row. Saving is
 * tried as an insert, an update, a re-insert after deletion, a failure that leaves nothing behind,
 * and inside a caller's open transaction. Further tests cover the default station when no row
 * exists, and a description read that fails instead of coming back shortened. The fixture opens
 * the database, resets the tree and session state, and fixes the session's reference date, the
 * computer name PC-A and the program clock. osoba and przydzial insert a person and an assignment,
 * with a missing end date stored as NULL.
 */
#include "core/settings/ProgramState.h"
#include "core/login/Sesja.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "platform/SqlRun.h"
#include "support/BlobReadFault.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using brym::test::TestDatabase;

namespace {

const QDate kDzien(2024, 3, 15);
const QDateTime kTeraz(QDate(2024, 3, 20), QTime(10, 30, 0));

// Midnight of the given day, the form the date columns are compared in.
QDateTime o(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

class StruktTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.isValid());
        tdb.open();
        brym::StrukturaDrzewa::reset();
        brym::Sesja::reset();
        brym::Sesja::setDataOdniesienia(kDzien);
        brym::ProgramState::setComputerName(QStringLiteral("PC-A"));
        brym::ProgramState::setClock([] { return kTeraz; });
    }
    void TearDown() override { brym::ProgramState::reset(); }

    void osoba(int id, const QString &nazwisko, const QString &imie)
    {
        ASSERT_TRUE(tdb.insert("ODanOs", {{"IdOsoby", id}, {"Nazwisko", nazwisko}, {"Imie", imie}}));
    }
    void przydzial(int osoba, int stanowisko, const QDate &od, const QDate &doDnia = {})
    {
        ASSERT_TRUE(tdb.insert("OPracow", {{"IdPrac", osoba}, {"IdStan", stanowisko},
                                           {"DataZatr", o(od)},
                                           {"DataZak", doDnia.isValid() ? QVariant(o(doDnia))
                                                                        : QVariant(QMetaType(QMetaType::QDateTime))}}));
    }

    TestDatabase tdb;
};

TEST_F(StruktTest, EmployeesOnTheReferenceDateInclusiveAtBothEndsBySurnameThenName)
{
    struct Case {
        int id;
        const char *nazwisko;
        const char *imie;
        QDate od;
        QDate doDnia;
    };
    // Each row tests one edge: both ends of the period count as employed on the reference date.
    // Person 6 has two open assignments at the same station.
    const Case cases[] = {
        {1, "Zieliński", "Adam", kDzien, kDzien.addDays(5)},          // starts on d
        {2, "Łącka", "Ewa", kDzien.addDays(-10), kDzien},             // ends on d
        {3, "Nowak", "Jan", kDzien.addDays(1), {}},                   // starts the day after
        {4, "Kowal", "Piotr", kDzien.addDays(-30), kDzien.addDays(-1)}, // ended the day before
        {5, "Lis", "Ola", kDzien.addDays(-100), {}},                  // open end
        {6, "Lis", "Anna", kDzien.addDays(-50), {}},                  // two open rows
        {6, "Lis", "Anna", kDzien.addDays(-20), {}},
    };
    for (const Case &c : cases) {
        // The person row is inserted only once, even when a person has two assignments.
        if (tdb.scalar("SELECT COUNT(*) FROM ODanOs WHERE IdOsoby = ?", {c.id}).toInt() == 0)
            osoba(c.id, QString::fromUtf8(c.nazwisko), QString::fromUtf8(c.imie));
        przydzial(c.id, 10, c.od, c.doDnia);
    }
    osoba(9, "Adamski", "Obcy");
    przydzial(9, 11, kDzien.addDays(-1)); // another station

    TStanowisko stanowisko(10, {}, {}, "N", 0, {}, 0, 0);
    QStringList lista;
    for (const TPracownikStanowiska &p : stanowisko.Pracownicy())
        lista << p.tekst + QLatin1Char('/') + QString::number(p.idOsoby);
    // Sorted by surname, then first name, with Łącka after Lis. Person 6 appears twice, once per
    // assignment, and person 9 at station 11 is left out.
    EXPECT_EQ(lista, (QStringList{"Lis Anna/6", "Lis Anna/6", "Lis Ola/5", "Łącka Ewa/2",
                                  "Zieliński Adam/1"}));

    // One day later, Nowak starts and Łącka has ended. Zieliński is still employed, so the list
    // has five entries.
    stanowisko.WczytajPracownikow(kDzien.addDays(1));
    EXPECT_EQ(stanowisko.Pracownicy().size(), 5) << "Nowak in, Łącka out";
}

TEST_F(StruktTest, SavesANewStationWithItsElementAndReadsBackQuotedTexts)
{
    TStrukt s;
    s.Id = 40;
    s.IDRodzStrukt = 2;
    s.NrPoz = 1;
    s.TypStrukt = 1;
    // The apostrophes and the SQL-like description must come back verbatim, showing that the texts
    // are not pasted into the statement.
    s.SkrotNazwa = "Spawalnia 'A'";
    s.Nazwa = "Spawalnia";
    s.Kod = "S'1";
    s.Adres = "ul. O'Hary 5";
    s.Miejscow = "Łódź";
    s.Stanowisko()->Lokalizacja = "hala O'Briena";
    s.Stanowisko()->NumerRej = "R'7";
    s.Stanowisko()->Opis = "opis; DROP TABLE OStrukt; --'";
    s.Zapisz();

    const auto row = tdb.rows("SELECT SkrotNazwa, Kod, Adres, Miejscow, DataUtw, DataUsun, Stat "
                              "FROM OStrukt WHERE Id = 40");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toString(), "Spawalnia 'A'");
    EXPECT_EQ(row[0][1].toString(), "S'1");
    EXPECT_EQ(row[0][2].toString(), "ul. O'Hary 5");
    EXPECT_EQ(row[0][3].toString(), "Łódź");
    // With no DataUtw set, the element's creation date is the session's reference date.
    EXPECT_EQ(row[0][4].toDateTime(), o(kDzien)) << "no creation date: the reference date";
    EXPECT_TRUE(row[0][5].isNull());
    EXPECT_EQ(row[0][6].toInt(), 1);

    const auto st = tdb.rows("SELECT Lokalizacja, NumerRej, MaKontyn, Opis, CompName, CzasRozp, CzasZak "
                             "FROM OStanow WHERE Id = 40");
    ASSERT_EQ(st.size(), 1);
    EXPECT_EQ(st[0][0].toString(), "hala O'Briena");
    EXPECT_EQ(st[0][1].toString(), "R'7");
    EXPECT_EQ(st[0][2].toString(), "N");
    EXPECT_EQ(st[0][3].toString(), "opis; DROP TABLE OStrukt; --'");
    EXPECT_EQ(st[0][4].toString(), "PC-A");
    // The new station row gets the computer name and starts and ends its session at the program
    // clock.
    EXPECT_EQ(st[0][5].toDateTime(), kTeraz) << "a new station starts with a closed session";
    EXPECT_EQ(st[0][6].toDateTime(), kTeraz);
    EXPECT_EQ(s.Stanowisko()->Id, 40);

    // A fresh object with only the Id set loads its station from the database on the first
    // Stanowisko call.
    TStrukt wczytany;
    wczytany.Id = 40;
    EXPECT_EQ(wczytany.Stanowisko()->Lokalizacja, "hala O'Briena");
    EXPECT_TRUE(wczytany.Stanowisko()->Zapisany);
}

TEST_F(StruktTest, SaveUpdatesAnExistingRowAndInsertsAPurgedOneAgainUnderItsId)
{
    ASSERT_TRUE(tdb.insert("OStrukt", {{"Id", 5}, {"IDRodzStrukt", 0}, {"NrPoz", 0},
                                       {"TypStrukt", 1}, {"SkrotNazwa", "stara"},
                                       {"DataUtw", o(QDate(2020, 1, 1))}}));
    ASSERT_TRUE(tdb.insert("OStanow", {{"Id", 5}, {"Lokalizacja", "stara"}, {"Blokada", 3},
                                       {"CompName", "PC-B"}}));
    TStrukt s;
    s.Id = 5;
    s.TypStrukt = 1;
    s.SkrotNazwa = "nowa";
    s.DataUtw = o(QDate(2020, 1, 1));
    // This call loads the existing station row, so Blokada 3 is held by the object and written
    // back.
    s.Stanowisko()->Lokalizacja = "nowa";
    s.Zapisz();
    EXPECT_EQ(tdb.scalar("SELECT SkrotNazwa FROM OStrukt WHERE Id = 5").toString(), "nowa");
    EXPECT_EQ(tdb.scalar("SELECT Lokalizacja FROM OStanow WHERE Id = 5").toString(), "nowa");
    EXPECT_EQ(tdb.scalar("SELECT Blokada FROM OStanow WHERE Id = 5").toInt(), 3) << "carried";
    EXPECT_EQ(tdb.scalar("SELECT CompName FROM OStanow WHERE Id = 5").toString(), "PC-B")
        << "an update leaves the session alone";

    // Another computer purges both rows; saving puts them back under the same Id.
    ASSERT_TRUE(tdb.exec("DELETE FROM OStrukt WHERE Id = 5"));
    ASSERT_TRUE(tdb.exec("DELETE FROM OStanow WHERE Id = 5"));
    s.SkrotNazwa = "wstawiona";
    // Neither row exists any more, so the save inserts both under Id 5 with the values the object
    // still holds.
    s.Zapisz();
    EXPECT_EQ(tdb.scalar("SELECT SkrotNazwa FROM OStrukt WHERE Id = 5").toString(), "wstawiona");
    EXPECT_EQ(tdb.scalar("SELECT Lokalizacja FROM OStanow WHERE Id = 5").toString(), "nowa");
    EXPECT_EQ(tdb.scalar("SELECT Blokada FROM OStanow WHERE Id = 5").toInt(), 3);
}

TEST_F(StruktTest, AFailedStationSaveLeavesNoHalfWrittenElement)
{
    TStrukt s;
    s.Id = 41;
    s.TypStrukt = 1;
    s.SkrotNazwa = "za długi numer";
    // A registration number of 60 characters makes the station write fail after the element row.
    // The element row must not remain.
    s.Stanowisko()->NumerRej = QString(60, QLatin1Char('9')); // longer than the column
    EXPECT_THROW(s.Zapisz(), brym::SqlFailure);
    EXPECT_EQ(tdb.scalar("SELECT COUNT(*) FROM OStrukt WHERE Id = 41").toInt(), 0);
    EXPECT_EQ(tdb.scalar("SELECT COUNT(*) FROM OStanow WHERE Id = 41").toInt(), 0);
}

TEST_F(StruktTest, SaveJoinsTheCallersOpenTransaction)
{
    QSqlDatabase db = tdb.db();
    // The caller's transaction is left open around Zapisz, so the rollback also removes the
    // element row.
    ASSERT_TRUE(db.transaction());
    TStrukt s;
    s.Id = 42;
    s.SkrotNazwa = "w transakcji";
    s.Zapisz();
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(tdb.scalar("SELECT COUNT(*) FROM OStrukt WHERE Id = 42").toInt(), 0);
}

TEST_F(StruktTest, MissingStationRowGivesAnEmptyStation)
{
    TStrukt s;
    s.Id = 77;
    TStanowisko *st = s.Stanowisko();
    ASSERT_NE(st, nullptr);
    // With no station row, the station has Id -1, MaKontyn N, no continuation id and is not marked
    // as saved.
    EXPECT_EQ(st->Id, -1);
    EXPECT_EQ(st->MaKontyn, "N");
    EXPECT_EQ(st->IDKontynStan, 0);
    EXPECT_FALSE(st->Zapisany);
}

TEST_F(StruktTest, DescriptionReadInPartFailsInsteadOfComingBackShorter)
{
    // The description is far longer than any single read, so a read cut short would come back
    // shorter.
    const QString opis = QString(100000, QLatin1Char('o')) + QStringLiteral(" koniec");
    ASSERT_TRUE(tdb.insert("OStanow", {{"Id", 10}, {"Opis", opis}}));
    TStrukt s;
    s.Id = 10;
    {
        // The fault holds only within this block, and reading must throw rather than return part
        // of the text.
        const brym::test::BlobReadFault awaria;
        EXPECT_THROW(s.Stanowisko(), brym::SqlFailure);
    }
    tdb.closeAll(); // the failure marked the connection broken
    tdb.open();
    // After reconnecting, Stanowisko reads again instead of returning a result left by the failed
    // read.
    ASSERT_NE(s.Stanowisko(), nullptr);
    EXPECT_EQ(s.Stanowisko()->Opis, opis);
}

} // namespace
