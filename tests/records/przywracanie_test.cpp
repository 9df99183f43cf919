// Restore of deleted work stations and released employees, and the permanent purge.

#include "OsobyFixture.h"
#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/structure/KluczeStruktury.h"
#include "core/settings/LayoutPersistence.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/restore/TfrmPrzywracanie.h"
#include "ui_TfrmPrzywracanie.h"
#include "support/SkladnikFormy.h"

#include <QAction>
#include <QListWidget>
#include <QRadioButton>

namespace brym::test {
namespace {

// Deletion moment stamped on stations 2 and 10 in SetUp. Its date also ends the station and
// enterprise periods of 102 and 103, and the restore and purge tests rely on that shared day. The
// listings show it as the leading "2024-05-01".
const QDateTime kUsuniecie(QDate(2024, 5, 1), QTime(0, 0));
// Release day of 100, and the end of 101's first period at station 11. The choice test picks
// exactly this date, and the lists print it as "2024-05-03".
const QDateTime kZwolnienie(QDate(2024, 5, 3), QTime(0, 0));

// Returns the display texts of all rows in row order, so a test can compare a whole list with
// exact strings, including their double and trailing spaces.
QStringList teksty(const QListWidget *lista)
{
    QStringList wynik;
    for (int i = 0; i < lista->count(); ++i)
        wynik << lista->item(i)->text();
    return wynik;
}

// Element 1 at the top; element 2 under it and station 10 under 2, both deleted on
// 1 May; station 11 under 1 in use. Person 100 left station 11 on 3 May; 101 left it and
// came back; 102 and 103 were released from station 10 with its deletion (102 also left
// it once before); 103 is employed in the enterprise again.
class PrzywracanieTest : public ::testing::Test {
protected:
    // The data is inserted after the static caches are reset, so nothing from a previous test is
    // seen. The window is built last, so its Przygotuj reads the rows made here.
    void SetUp() override
    {
        ensureRecordsApplication();
        // Switched back off in TearDown, so the setting holds only for this fixture's tests.
        ustawPominUklad(true);
        ASSERT_TRUE(t.isValid());
        FormatyProgramu::reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        // The first test shows the window's date range starting from this date: dDo equals it, and
        // dOd is 2024-04-10.
        brym::Sesja::setDataOdniesienia(kDzis);
        dodajElement(t, 1, 0, 0, 0);
        dodajElement(t, 2, 1, 1, 0);
        dodajElement(t, 10, 2, 2, 1);
        dodajElement(t, 11, 1, 1, 1);
        // Only 2 and 10 are marked deleted, with the same timestamp. Element 1 and station 11 stay
        // in use, so OStrukt ends up with four rows in all.
        for (int id : {2, 10})
            ASSERT_TRUE(t.exec("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = ?", {kUsuniecie, id}));
        dodajOsobe(t, 100, 1, "Nowak");
        dodajOsobe(t, 101, 1, "Lis");
        dodajOsobe(t, 102, 4, "Łapa");
        dodajOsobe(t, 103, 2, "Kos");
        przypisz(t, 100, 11, QDate(2020, 1, 1), kZwolnienie.date());
        przypisz(t, 101, 11, QDate(2020, 1, 1), kZwolnienie.date());
        // This open assignment from 6 May is the reason 101 is missing from the released list,
        // although his first period ended on the release day.
        przypisz(t, 101, 11, QDate(2024, 5, 6));
        // This earlier period, closed long before the deletion, must stay closed when station 10
        // is restored.
        przypisz(t, 102, 10, QDate(2019, 1, 1), QDate(2020, 4, 20));
        przypisz(t, 102, 10, QDate(2021, 1, 1), kUsuniecie.date());
        przypisz(t, 103, 10, QDate(2021, 1, 1), kUsuniecie.date());
        // Enterprise periods. 101 gets none, and 103 gets a second, open one from 2 May. An open
        // period is written with a null date variant, not an invalid QDate.
        for (const auto &[osoba, od, doDnia] : {std::tuple{100, QDate(2020, 1, 1), kZwolnienie.date()},
                                                 {102, QDate(2019, 1, 1), kUsuniecie.date()},
                                                 {103, QDate(2021, 1, 1), kUsuniecie.date()},
                                                 {103, QDate(2024, 5, 2), QDate()}})
            ASSERT_TRUE(t.insert("OStanZatr", {{"IdPrac", osoba}, {"DataZatr", od},
                                               {"DataZwol", doDnia.isValid() ? QVariant(doDnia) : QVariant(QMetaType(QMetaType::QDate))}}));
        // Built after all rows exist, so Przygotuj lists them.
        okno = std::make_unique<TfrmPrzywracanie>();
    }
    void TearDown() override
    {
        // The window goes first, before the structure and session resets and before the layout
        // setting is restored.
        okno.reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        ustawPominUklad(false);
    }
    // The Id of each entry of one of the window's lists, in list order.
    QList<int> osoby(TfrmPrzywracanie::Lista l)
    {
        QList<int> wynik;
        for (const TDelItems &e : okno->lista(l))
            wynik << e.Id;
        return wynik;
    }
    // The first row of the result. QList::value gives an empty list when the query returns no row.
    QVariantList wiersz(const QString &sql, const QVariantList &wartosci = {}) { return t.rows(sql, wartosci).value(0); }

    // Declared before polaczenie, which is built from it, so the database exists first and is
    // destroyed last.
    TestDatabase t;
    PolaczenieProgramu polaczenie{t};
    MessageRecorder messages;
    std::unique_ptr<TfrmPrzywracanie> okno;
};

TEST_F(PrzywracanieTest, ListsShowDeletedStationsAndReleasedEmployeesOfTheRange)
{
    okno->Przygotuj("jan");
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, dDo)->date(), kDzis);
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, dOd)->date(), QDate(2024, 4, 10));
    // Element 2 was deleted too, yet only station 10 is listed. Each entry reads: the date, two
    // spaces, "E" with the id, and the id in brackets.
    EXPECT_EQ(teksty(SKLADNIK(okno, TfrmPrzywracanie, lbStanow)), QStringList{"2024-05-01  E10  [10] "});
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->currentRow(), 0);
    EXPECT_EQ(osoby(TfrmPrzywracanie::Pracownicy), QList<int>{100}); // 101 works there again
    EXPECT_EQ(teksty(SKLADNIK(okno, TfrmPrzywracanie, lbPracow)), QStringList{"2024-05-03  Nowak I100 (P100) E11  [11] "});
    QList<int> zeStanowiskiem = osoby(TfrmPrzywracanie::ZatrudnieniStanowisk);
    std::sort(zeStanowiskiem.begin(), zeStanowiskiem.end());
    EXPECT_EQ(zeStanowiskiem, QList<int>({102, 103}));
    // Button 1 switches the order, so the name comes first and the release date follows it.
    SKLADNIK(okno, TfrmPrzywracanie, rgSortPrac)->button(1)->click();
    EXPECT_EQ(teksty(SKLADNIK(okno, TfrmPrzywracanie, lbPracow)), QStringList{"Nowak I100 (P100) 2024-05-03  E11  [11] "});
    EXPECT_TRUE(SKLADNIK(okno, TfrmPrzywracanie, lPracow)->text().startsWith("Lista zwolnionych pracowników (nazwisko, imię,  (pesel)"));

    // A range without items.
    SKLADNIK(okno, TfrmPrzywracanie, dOd)->setDate(QDate(2020, 1, 1));
    SKLADNIK(okno, TfrmPrzywracanie, dDo)->setDate(QDate(2020, 2, 1));
    ASSERT_TRUE(SKLADNIK(okno, TfrmPrzywracanie, bZakresDat)->isEnabled());
    // Here dOd and dDo enclose no deletion. The click clears both lists, gives the message once
    // and leaves bZakresDat disabled.
    okno->bZakresDatClick();
    EXPECT_EQ(messages.texts(), QStringList{" Brak danych do przywrócenia, \r usuniętych w zadanym przedziale dat."});
    EXPECT_FALSE(SKLADNIK(okno, TfrmPrzywracanie, bZakresDat)->isEnabled());
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->count() + SKLADNIK(okno, TfrmPrzywracanie, lbPracow)->count(), 0);

    // Stations under an element hidden from the user are never listed, nor their people.
    StrukturaDrzewa::listaUkrytych() = QStringList{"2,"};
    okno->Przygotuj("jan");
    EXPECT_TRUE(okno->lista(TfrmPrzywracanie::Stanowiska).isEmpty());
    EXPECT_TRUE(okno->lista(TfrmPrzywracanie::ZatrudnieniStanowisk).isEmpty());
    EXPECT_EQ(osoby(TfrmPrzywracanie::Pracownicy), QList<int>{100});
}

TEST_F(PrzywracanieTest, ChoosingWithoutSelectionOrMatchingDateIsRefused)
{
    okno->Przygotuj("jan");
    // With no row selected, the choice is refused with a message.
    SKLADNIK(okno, TfrmPrzywracanie, lbPracow)->setCurrentRow(-1);
    okno->bNewPokazClick();
    EXPECT_EQ(messages.last(), "Nie wybrano pozycji na liście");
    // Button 1 switches to choosing by date. The list is then disabled and dtDataPracow decides. 4
    // May matches no release, so nothing changes and zmieniono stays false.
    SKLADNIK(okno, TfrmPrzywracanie, rgTypPracow)->button(1)->click();
    EXPECT_FALSE(SKLADNIK(okno, TfrmPrzywracanie, lbPracow)->isEnabled());
    SKLADNIK(okno, TfrmPrzywracanie, dtDataPracow)->setDate(QDate(2024, 5, 4));
    okno->bNewPokazClick();
    EXPECT_EQ(messages.last(), "Nie spełnione kryterium daty !");
    EXPECT_FALSE(okno->zmieniono());

    messages.scriptAnswers({Answer::Yes});
    // 3 May is 100's release day. After the scripted Yes, his row moves from lbPracow to
    // lbPrzPracow, but the database is written only by Zatwierdz.
    SKLADNIK(okno, TfrmPrzywracanie, dtDataPracow)->setDate(kZwolnienie.date());
    okno->bNewPokazClick();
    EXPECT_EQ(messages.messages().last().text, "Czy przywrócić elementy usunięte dnia: 2024-05-03");
    EXPECT_EQ(messages.messages().last().caption, "Przywrócić element?");
    EXPECT_TRUE(okno->zmieniono());
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbPracow)->count(), 0);
    EXPECT_EQ(teksty(SKLADNIK(okno, TfrmPrzywracanie, lbPrzPracow)), QStringList{"2024-05-03  Nowak I100 (P100) E11  [11] "});

    okno->Zatwierdz();
    EXPECT_TRUE(wiersz("SELECT DataZak FROM OPracow WHERE IdPrac = 100").value(0).isNull());
    EXPECT_TRUE(wiersz("SELECT DataZwol FROM OStanZatr WHERE IdPrac = 100").value(0).isNull());
}

TEST_F(PrzywracanieTest, AStationComesBackWithItsParentAndTheEmploymentClosedWithIt)
{
    // The session falls on 5 May, after the deletion. flaga(t, 10) reads 1 only after the restore
    // brings back 102 and 103.
    dodajSesje(t, 1, 10, QDate(2024, 5, 5), true); // after the deletion: nobody counted then
    okno->Przygotuj("jan");
    // Checked, so the people whose station periods closed on the deletion day come back with the
    // station. This is why lbPrzPracow gets two rows, for 102 and 103.
    SKLADNIK(okno, TfrmPrzywracanie, cbZatrudn)->setChecked(true);
    messages.scriptAnswers({Answer::Yes});
    okno->bPrzywrocStanowClick();
    EXPECT_EQ(messages.texts(), QStringList{"Czy przywrócić element : 2024-05-01  E10  [10] "});
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->count(), 0);
    EXPECT_EQ(teksty(SKLADNIK(okno, TfrmPrzywracanie, lbPrzStanow)), QStringList{"2024-05-01  E10  [10] "});
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbPrzPracow)->count(), 2);

    okno->Zatwierdz();
    // The four rows are 1, 11, and 10 with its parent 2. Element 2 was not chosen, but it returns
    // because 10 hangs under it.
    EXPECT_EQ(t.rows("SELECT Id FROM OStrukt WHERE Usuniety = 0 AND DataUsun IS NULL ORDER BY Id").size(), 4);
    // Exactly the rows closed on the deletion day.
    const auto wiersze = t.rows("SELECT IdPrac, DataZatr, DataZak FROM OPracow WHERE IdStan = 10 ORDER BY IdPrac, DataZatr");
    // The rows are 102's two periods and 103's one. The first row ended on 2020-04-20, not on the
    // deletion day, so it keeps its end date.
    ASSERT_EQ(wiersze.size(), 3);
    EXPECT_EQ(wiersze[0].value(2).toDate(), QDate(2020, 4, 20));
    EXPECT_TRUE(wiersze[1].value(2).isNull());
    EXPECT_TRUE(wiersze[2].value(2).isNull());
    // 102's period closed that day is open again; 103 already has an open one.
    EXPECT_TRUE(wiersz("SELECT DataZwol FROM OStanZatr WHERE IdPrac = 102").value(0).isNull());
    // 103 already holds the open period from 2 May. The count shows exactly one open period, not a
    // second one.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OStanZatr WHERE IdPrac = 103 AND DataZwol IS NULL").toInt(), 1);
    EXPECT_EQ(flaga(t, 10), 1); // a juvenile and a woman counted at the session now
}

// Restoring a released employee reopens the one enterprise period his release closed, not
// his earlier closed periods.
TEST_F(PrzywracanieTest, ARestoredEmployeeGetsBackOnlyThePeriodHisReleaseClosed)
{
    // An older closed period for 100. It must keep its end date, because only the period ending on
    // kZwolnienie is reopened.
    ASSERT_TRUE(t.insert("OStanZatr", {{"IdPrac", 100}, {"DataZatr", QDate(2010, 1, 1)}, {"DataZwol", QDate(2015, 6, 30)}}));
    okno->Przygotuj("jan");
    SKLADNIK(okno, TfrmPrzywracanie, lbPracow)->setCurrentRow(0);
    ASSERT_TRUE(SKLADNIK(okno, TfrmPrzywracanie, lbPracow)->currentItem()->text().contains("Nowak"));
    messages.scriptAnswers({Answer::Yes});
    okno->bNewPokazClick();
    okno->Zatwierdz();
    // The CAST makes the comparison go by date. The reopened period shows up as a null date
    // variant.
    EXPECT_EQ(t.rows("SELECT CAST(DataZatr AS DATE), CAST(DataZwol AS DATE) FROM OStanZatr WHERE IdPrac = 100 ORDER BY DataZatr"),
              (QList<QVariantList>{{QDate(2010, 1, 1), QDate(2015, 6, 30)}, {QDate(2020, 1, 1), QVariant(QMetaType(QMetaType::QDate))}}));
}

TEST_F(PrzywracanieTest, AFailingRestoreLeavesEverythingAsItWas)
{
    okno->Przygotuj("jan");
    SKLADNIK(okno, TfrmPrzywracanie, cbZatrudn)->setChecked(true);
    // Only stages the restore of station 10 with its people. The failure comes from Zatwierdz,
    // after the trigger below exists.
    okno->bPrzywrocStanowClick();
    ASSERT_TRUE(t.exec("CREATE EXCEPTION E_TEST 'blad testowy'"));
    // Every update of OStanZatr raises E_TEST, so Zatwierdz fails partway, after the writes to
    // other tables may already have run.
    ASSERT_TRUE(t.exec("CREATE TRIGGER T_TEST FOR OStanZatr BEFORE UPDATE AS BEGIN EXCEPTION E_TEST; END"));
    // runGuarded returns false when the call fails, and the exception text reaches the recorded
    // message.
    EXPECT_FALSE(runGuarded([this] { okno->Zatwierdz(); }));
    EXPECT_TRUE(messages.last().contains("blad testowy")) << messages.last().toStdString();
    // Both stations are still deleted, and the only open OPracow row is 101's from 6 May. Nothing
    // was kept, and no transaction is left open.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OStrukt WHERE Usuniety = 1").toInt(), 2);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OPracow WHERE DataZak IS NULL").toInt(), 1);
    EXPECT_FALSE(hasOpenTransaction(polaczenie.db()));
}

TEST_F(PrzywracanieTest, PathOfAStation)
{
    okno->Przygotuj("jan");
    okno->PokazPrzypClick();
    // The station's path from the top: one line per level, joined by CRLF, each level indented
    // four more spaces.
    EXPECT_EQ(messages.last(), "E1\r\n    E2\r\n        E10");
}

TEST_F(PrzywracanieTest, PurgeIsOfferedOnlyToKadra)
{
    // Only the exact lowercase "kadra" shows the action. "KADRA" and the empty name do not.
    for (const char *uzytkownik : {"kadra", "jan", "KADRA", ""}) {
        okno->Przygotuj(uzytkownik);
        EXPECT_EQ(okno->akcjaUsunTrwale()->isVisible(), QString(uzytkownik) == "kadra") << uzytkownik;
    }
    messages.scriptAnswers({Answer::Yes});
    // The last Przygotuj used the empty name, so the click neither asks anything nor deletes
    // anything.
    okno->UsunTrwaleClick(); // not kadra: nothing asked, nothing deleted
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OStrukt WHERE Id = 10").toInt(), 1);
}

// Rows of station 10 in every table the purge empties, and rows that must stay.
class PurgeTest : public PrzywracanieTest {
protected:
    void SetUp() override
    {
        PrzywracanieTest::SetUp();
        // One row of station 10 in each table the purge empties. The OZALACZNIK row of type 1 and
        // the OZ10 row of station 11 must survive.
        ASSERT_TRUE(t.exec("INSERT INTO ADostepStrukt (IdUzytk, IdStrukt) VALUES (1, 10)"));
        ASSERT_TRUE(t.exec("INSERT INTO WZ10 (IDStrukt) VALUES (10)"));
        for (const char *tabela : {"OZ10", "OHalU", "OHalInfU", "OOswOlsn", "OOswNatz", "OCzStan"})
            ASSERT_TRUE(t.exec(QStringLiteral("INSERT INTO %1 (IdStan) VALUES (10)").arg(tabela)));
        ASSERT_TRUE(t.exec("INSERT INTO OZatrudn (IDStan, Rok) VALUES (10, 2023)"));
        ASSERT_TRUE(t.exec("INSERT INTO BHPDane (Id, IdStan) VALUES (1, 10)"));
        ASSERT_TRUE(t.exec("INSERT INTO BDSlad (IdStanow) VALUES (10)"));
        ASSERT_TRUE(t.exec("INSERT INTO OZALACZNIK (Id, IDTYP, TYP, NRZAL) VALUES (1, 10, 0, 1)"));
        ASSERT_TRUE(t.exec("INSERT INTO OZALACZNIK (Id, IDTYP, TYP, NRZAL) VALUES (2, 10, 1, 1)")); // another owner kind
        ASSERT_TRUE(t.exec("INSERT INTO OOsChorZawRent (IDOsob, IDStan) VALUES (102, 10)"));
        ASSERT_TRUE(t.exec("INSERT INTO OZ10 (IdStan) VALUES (11)"));
    }
    // Rows that refer to station 10, table by table.
    QStringList pozostale()
    {
        QStringList wynik;
        // The table and column pairs checked for station 10. OZALACZNIK is checked apart, because
        // its owner is given by TYP together with IDTYP.
        const std::pair<const char *, const char *> tabele[] = {
            {"ADostepStrukt", "IdStrukt"}, {"WZ10", "IDStrukt"}, {"OPracow", "IdStan"}, {"OZ10", "IdStan"},
            {"OHalU", "IdStan"}, {"OHalInfU", "IdStan"}, {"OOswOlsn", "IdStan"}, {"OOswNatz", "IdStan"},
            {"OCzStan", "IdStan"}, {"OZatrudn", "IDStan"}, {"BHPDane", "IdStan"}, {"BDSlad", "IdStanow"},
            {"OOsChorZawRent", "IDStan"}, {"OStanow", "Id"}, {"OStrukt", "Id"}};
        for (const auto &[tabela, kolumna] : tabele)
            if (t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 10").arg(tabela, kolumna)).toInt() > 0)
                wynik << tabela;
        if (t.scalar("SELECT COUNT(*) FROM OZALACZNIK WHERE TYP = 0 AND IDTYP = 10").toInt() > 0)
            wynik << "OZALACZNIK";
        return wynik;
    }
};

TEST_F(PurgeTest, RemovesEveryRowOfTheStationAndSkipsAMissingTable)
{
    // The purge still succeeds without this table. Exactly two messages result: the question and
    // the confirmation.
    ASSERT_TRUE(t.exec("DROP TABLE OHCAs")); // a sibling module's table this database lacks
    okno->Przygotuj("kadra");
    messages.scriptAnswers({Answer::Yes});
    okno->UsunTrwaleClick();
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0].text,
              "Czy usunąć trwale element struktury organizacyjnej: \r\n2024-05-01  E10  [10] ?");
    EXPECT_EQ(messages.messages()[0].caption, "Usunąć trwale element?");
    EXPECT_EQ(messages.last(), "Wskazany element struktury organizacyjnej został trwale usunięty z bazy danych");
    EXPECT_EQ(pozostale(), QStringList());
    // What is left is the type 1 attachment and station 11's OZ10 row.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OZALACZNIK").toInt(), 1);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OZ10").toInt(), 1);
    // Station 10 was the only deleted station, so the purge empties both the list and the people
    // listed with it.
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->count(), 0);
    EXPECT_TRUE(okno->lista(TfrmPrzywracanie::Stanowiska).isEmpty());
    EXPECT_TRUE(okno->lista(TfrmPrzywracanie::ZatrudnieniStanowisk).isEmpty());
}

TEST_F(PurgeTest, ThePurgedHighestKeyIsNeverGivenAgainAndTheSiblingRowsStay)
{
    // Station 12, the highest key, deleted with a risk-assessment session and an accident record.
    dodajElement(t, 12, 1, 1, 1);
    ASSERT_TRUE(t.exec("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = 12", {kUsuniecie}));
    dodajSesje(t, 5, 12, QDate(2023, 1, 1), true);
    okno->Przygotuj("kadra");
    ASSERT_EQ(okno->lista(TfrmPrzywracanie::Stanowiska).size(), 2);
    // The list order is not assumed. The index is found by Id.
    const int indeks = okno->lista(TfrmPrzywracanie::Stanowiska).at(0).Id == 12 ? 0 : 1;
    SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->setCurrentRow(indeks);
    messages.scriptAnswers({Answer::Yes});
    okno->UsunTrwaleClick();
    ASSERT_EQ(t.scalar("SELECT COUNT(*) FROM OStrukt WHERE Id = 12").toInt(), 0);
    // The session row of station 12 is left in place.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OSesPom WHERE IdStan = 12").toInt(), 1);
    // The highest key still present drops to 11, yet OstatniKlucz keeps 12, the purged one.
    EXPECT_EQ(t.scalar("SELECT MAX(Id) FROM OStrukt").toInt(), 11);
    // The next key the structure editor gives is above every key ever given.
    EXPECT_EQ(KluczeStruktury::OstatniKlucz(polaczenie.db()), 12);

    // A database made before the mark existed gets it at its first purge.
    ASSERT_TRUE(t.exec("DROP SEQUENCE GenIdStrukt"));
    // Without the sequence, OstatniKlucz falls back to the highest key present, which is 11.
    EXPECT_EQ(KluczeStruktury::OstatniKlucz(polaczenie.db()), 11);
    // After the first purge only station 10 is left in the list.
    SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->setCurrentRow(0); // station 10
    messages.scriptAnswers({Answer::Yes});
    // Marking 11 deleted does not reach the list, which is not read again. The purge removes 10,
    // and the mark it creates stands at 11, the highest key still in OStrukt.
    ASSERT_TRUE(t.exec("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = 11", {kUsuniecie}));
    okno->UsunTrwaleClick();
    EXPECT_EQ(KluczeStruktury::OstatniKlucz(polaczenie.db()), 11);
}

TEST_F(PurgeTest, AFailingTableDeletesNothing)
{
    ASSERT_TRUE(t.exec("CREATE EXCEPTION E_TEST 'blad testowy'"));
    // Deleting from BHPDane raises E_TEST partway through the purge.
    ASSERT_TRUE(t.exec("CREATE TRIGGER T_TEST FOR BHPDane BEFORE DELETE AS BEGIN EXCEPTION E_TEST; END"));
    const QStringList przed = pozostale();
    okno->Przygotuj("kadra");
    messages.scriptAnswers({Answer::Yes});
    EXPECT_FALSE(runGuarded([this] { okno->UsunTrwaleClick(); }));
    EXPECT_TRUE(messages.last().contains("blad testowy")) << messages.last().toStdString();
    EXPECT_EQ(pozostale(), przed);
    // 16 entries: all fifteen listed tables plus OZALACZNIK held a row of station 10 before the
    // purge. All of them still hold it, and the station stays listed.
    EXPECT_EQ(przed.size(), 16);
    EXPECT_EQ(SKLADNIK(okno, TfrmPrzywracanie, lbStanow)->count(), 1);
}

} // namespace
} // namespace brym::test
