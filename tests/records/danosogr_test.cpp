/*
 * Tests for the person-data window TfrmDanOsOgr, which validates what is typed into its grid and
 * writes a person, a station assignment and an employment period to the database. Each test
 * prepares the window with przygotuj: mode 0 for a new person, or mode 1 with a map of the
 * person's fields under upper-case keys. It then fills fields by number with ustawWartosc, picks a
 * station with kliknijWezel and calls FormCloseQuery. A false result means the save was refused
 * and the reason is in the message recorder. The tests then read ODanOs, OPracow, OStanZatr and
 * OZatrudn directly to see what was or was not written.
 */
#include "OsobyFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/Messages.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "support/Need.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include <tuple>

using namespace brym;
using namespace brym::test;

namespace {

// The fixture gives each test a fresh test database and window, plus a shared persons environment
// holding user "kadra" and a two-node station tree: 1, with 10 under it.
class DanOsOgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        // The environment is shared state that the window reads, so every test changes it through
        // srodowiskoOsob() and TearDown detaches it again.
        SrodowiskoOsob &e = noweSrodowisko(t.db(), QStringLiteral("kadra"));
        e.aOsobWysw = 0;
        e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {10, 1, 1, 1, "S", "Spawacz", {}}};
        // Each node of drzewo is also written to the test database with the same numbers, so the
        // tree the window shows and the tables agree.
        dodajElement(t, 1, 0, 0, 0);
        dodajElement(t, 10, 1, 1, 1);
    }
    // TearDown runs before the members are destroyed, so the shared environment lets go of the
    // database handle while t still exists.
    void TearDown() override { srodowiskoOsob().db = QSqlDatabase(); }
    // Fields 2, 3 and 4 are surname, first name and PESEL, the three that the refusal checks look
    // at.
    void wypelnij(const QString &nazwisko, const QString &imie, const QString &pesel)
    {
        okno.ustawWartosc(2, nazwisko);
        okno.ustawWartosc(3, imie);
        okno.ustawWartosc(4, pesel);
    }
    // The table name is pasted into the SQL text, so it must be one of the literal names the tests
    // pass.
    int liczba(const char *tabela) { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(); }

    // Members are built in declaration order, so this member makes sure the application exists
    // before the database, the recorder and the window are constructed.
    struct Aplikacja { Aplikacja() { ensureRecordsApplication(); } } aplikacja;
    TestDatabase t;
    MessageRecorder wiadomosci;
    TfrmDanOsOgr okno;
};

TEST_F(DanOsOgr, RefusalsWriteNothing)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Stary"), QStringLiteral("44051401359"));
    // The seeded person holds PESEL 44051401359, so the fourth case is a duplicate; the fifth sets
    // unik to 0 and is refused even with a PESEL filled.
    const struct { bool stanowisko; int unik; QString nazwisko, pesel; QString tekst; } przypadki[] = {
        {false, 1, "Nowak", "80010112340", "Pracownik nie przypisany do stanowiska !"},
        {true, 1, "Nowak", "", "Proszę uzupełnić pole wymagane: PESEL"},
        {true, 1, "", "80010112340", "Pola: Nazwisko i Imię muszą być wypełnione !"},
        {true, 1, "Nowak", "44051401359", "Pracownik o identyfikatorze Pesel : 44051401359 - istnieje już w bazie danych systemu !"},
        {true, 0, "Nowak", "80010112340", "Proszę wskazać numer jednoznacznie identyfikujący pracownika!"},
    };
    for (const auto &p : przypadki) {
        srodowiskoOsob().unikPracow = p.unik;
        // The window is prepared again for each case, so values typed for one case do not carry
        // into the next.
        okno.przygotuj(0, {}, false);
        if (p.stanowisko) {
            ASSERT_TRUE(okno.kliknijWezel(10));
        }
        wypelnij(p.nazwisko, QStringLiteral("Jan"), p.pesel);
        EXPECT_FALSE(okno.FormCloseQuery());
        EXPECT_EQ(wiadomosci.last(), p.tekst);
    }
    // After five refusals only the seeded person is present, and no assignment or period has been
    // written.
    EXPECT_EQ(liczba("ODanOs"), 1);
    EXPECT_EQ(liczba("OPracow") + liczba("OStanZatr"), 0);
}

TEST_F(DanOsOgr, NewPersonWritesPersonAssignmentAndPeriod)
{
    okno.przygotuj(0, {}, false);
    ASSERT_TRUE(okno.kliknijWezel(10));
    wypelnij(QStringLiteral("Kowalska"), QStringLiteral("Anna"), QStringLiteral("85020212345"));
    okno.ustawWartosc(5, QStringLiteral("kobieta"));
    okno.ustawWartosc(13, QStringLiteral("Długa"));
    okno.ustawDateZatr(QDate(2024, 2, 1));
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    const auto osoba = t.rows(QStringLiteral("SELECT IdOsoby, Nazwisko, Imie, Pesel, Plec, TypPrac, TypSlBhp, KompSlBhp, UzytkINSERT, Ulica FROM ODanOs"));
    ASSERT_EQ(osoba.size(), 1);
    const int id = osoba[0][0].toInt();
    EXPECT_GT(id, 0);
    // Columns 1 to 8 hold, in order: the typed text, "kobieta" stored as Plec 2, TypPrac 1 as the
    // default for a new person, two zeros, and the environment's user as the inserting user.
    EXPECT_EQ(osoba[0].mid(1, 8), (QVariantList{"Kowalska", "Anna", "85020212345", 2, 1, 0, 0, "kadra"}));
    EXPECT_EQ(osoba[0][9].toString(), QStringLiteral("Długa"));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT IdPrac, IdStan, CAST(DataZatr AS DATE) FROM OPracow WHERE DataZak IS NULL")),
              (QList<QVariantList>{{id, 10, QDate(2024, 2, 1)}}));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT IdPrac, CAST(DataZatr AS DATE), Stat FROM OStanZatr WHERE DataZwol IS NULL")),
              (QList<QVariantList>{{id, QDate(2024, 2, 1), 1}}));
}

TEST_F(DanOsOgr, FailureInThirdStatementLeavesNothing)
{
    // Inserts into OStanZatr are made to fail, and the test expects the helper's error text to
    // reach the message.
    wstawianieZawodzi(t, "OStanZatr");
    okno.przygotuj(0, {}, false);
    ASSERT_TRUE(okno.kliknijWezel(10));
    wypelnij(QStringLiteral("Kowalska"), QStringLiteral("Anna"), QStringLiteral("85020212345"));
    EXPECT_FALSE(okno.FormCloseQuery());
    EXPECT_TRUE(wiadomosci.last().contains(QStringLiteral("blad testowy")));
    // The person and assignment rows were written before the failing period insert, so zero rows
    // in all three tables shows they were undone together.
    EXPECT_EQ(liczba("ODanOs") + liczba("OPracow") + liczba("OStanZatr"), 0);
}

TEST_F(DanOsOgr, ModifyMovesPeriodBackOnlyForEarlierStart)
{
    const QDateTime chwila(QDate(2024, 5, 10), QTime(8, 15, 0));
    const StalyZegar zegar(chwila);
    // The cases run in order on the same rows: 2019 moves the 2020 period back to 2019, then 2021
    // leaves it at 2019 because it is later.
    const struct { QDate nowa; QDate okres; } przypadki[] = {
        {QDate(2019, 6, 1), QDate(2019, 6, 1)},   // earlier: the period moves back
        {QDate(2021, 6, 1), QDate(2019, 6, 1)},   // later: the period stays
    };
    dodajOsobe(t, 1, 2, QStringLiteral("Nowak"), QStringLiteral("555"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    // The period starts on the same date as the assignment, 2020-01-01, so only an earlier new
    // date can move it.
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{1, QDate(2020, 1, 1)}}));
    for (const auto &p : przypadki) {
        const QVariantMap osoba{{"IDOSOBY", 1}, {"NAZWISKO", "Nowak"}, {"IMIE", "Ewa"}, {"PESEL", "555"},
                                {"PLEC", 2}, {"TYPDOK", 0}, {"TYPPRAC", 0}, {"TYPSLBHP", 0}, {"KOMPSLBHP", 0}};
        okno.przygotuj(1, osoba, false);
        EXPECT_EQ(okno.wybraneStanowisko(), 10);
        okno.ustawDateZatr(p.nowa);
        ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
        // The assignment always takes the typed date, while the period follows only when the date
        // moves back.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT CAST(DataZatr AS DATE) FROM OPracow WHERE IdPrac = 1")).toDate(), p.nowa);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT CAST(DataZatr AS DATE) FROM OStanZatr WHERE IdPrac = 1")).toDate(), p.okres);
    }
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT UzytkUPDATE FROM ODanOs WHERE IdOsoby = 1")).toString(), "kadra");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT DataUPDATE FROM ODanOs WHERE IdOsoby = 1")).toDateTime(), chwila);
}

// Mode 1: the station is the latest open assignment in the tree (a later closed one or one
// outside the tree does not count); a date left alone is not rewritten; a change of sex
// recounts the yearly staffing of the person's stations; a birth date that is no date is
// refused and nothing is written.
TEST_F(DanOsOgr, ModifyTakesLatestOpenAssignmentAndRecountsOnSexChange)
{
    srodowiskoOsob().drzewo.append({11, 1, 1, 1, "T", "Tokarz", {}});
    dodajElement(t, 11, 1, 1, 1);
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"), QStringLiteral("555"));
    const QDateTime poczatek(QDate(2020, 1, 1), QTime(8, 30));
    ASSERT_TRUE(t.insert(QStringLiteral("OPracow"), {{"IdPrac", 1}, {"IdStan", 10}, {"DataZatr", poczatek}}));
    przypisz(t, 1, 11, QDate(2022, 1, 1), QDate(2023, 1, 1));   // later, but closed
    przypisz(t, 1, 77, QDate(2021, 1, 1));                      // open, not in the tree
    // There is one man on station 10 for 2022; after the change to female the counts become 0 men
    // and 1 woman.
    ASSERT_TRUE(t.insert(QStringLiteral("OZatrudn"), {{"IDStan", 10}, {"Rok", 2022}, {"Mezczyzni", 1}}));
    const QVariantMap osoba{{"IDOSOBY", 1}, {"NAZWISKO", "Nowak"}, {"IMIE", "Ewa"}, {"PESEL", "555"},
                            {"PLEC", 1}, {"TYPDOK", 0}, {"TYPPRAC", 0}, {"TYPSLBHP", 0}, {"KOMPSLBHP", 0}};

    okno.przygotuj(1, osoba, false);
    EXPECT_EQ(okno.wybraneStanowisko(), 10);
    EXPECT_EQ(okno.dataZatr(), QDate(2020, 1, 1));
    // 31 February is not a real date, so the save is refused and the first name still shows the
    // seeded "I1".
    okno.ustawWartosc(7, QStringLiteral("31.02.1980"));
    EXPECT_FALSE(okno.FormCloseQuery());
    EXPECT_EQ(wiadomosci.last(), QStringLiteral(" Niepoprawny format daty !!!\n\r Prawidłowy format daty : ")
                                     + FormatyProgramu::shortDateFormat());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Imie FROM ODanOs WHERE IdOsoby = 1")).toString(), QStringLiteral("I1"));

    // Clearing the birth date removes the reason for refusal, so the same prepared window can now
    // be saved.
    okno.ustawWartosc(7, QString());
    okno.ustawWartosc(5, QStringLiteral("kobieta"));
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT DataZatr FROM OPracow WHERE IdStan = 10")).toDateTime(), poczatek);
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Imie, Plec FROM ODanOs WHERE IdOsoby = 1")),
              (QList<QVariantList>{{"Ewa", 2}}));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Mezczyzni, Kobiety FROM OZatrudn WHERE IDStan = 10 AND Rok = 2022")),
              (QList<QVariantList>{{0, 1}}));
}

} // namespace

namespace {

// The grid shows the identifiers in use and the service values only with "Operacyjni"; a
// coded cell gets its drop-down list over it, with the cell's width and the cell's item.
TEST_F(DanOsOgr, ColumnsByOptionsAndListsOverCodedCells)
{
    // With ident 1 fields 1 and 9 are hidden (15 columns); with ident 6 field 4 is hidden (16
    // columns); with ident 7 and operacyjni all 21 fields are shown.
    const struct { int ident; bool operacyjni; QList<int> mapa; } przypadki[] = {
        {1, false, {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}},
        {6, false, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {7, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    };
    for (const auto &p : przypadki) {
        srodowiskoOsob().identPracow = p.ident;
        srodowiskoOsob().operacyjni = p.operacyjni;
        okno.przygotuj(0, {}, false);
        EXPECT_EQ(okno.mapaKolumn(), p.mapa) << p.ident;
        QTableWidget *g = okno.findChild<QTableWidget *>(QStringLiteral("strGrdMain"));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->columnCount(), p.mapa.size());
        // Field 7 moves with the map, to column 5 for idents 1 and 6 and to column 6 for ident 7,
        // so its title is found through indexOf.
        EXPECT_EQ(need(g->horizontalHeaderItem(int(p.mapa.indexOf(7))))->text(), QStringLiteral("Data urodzenia"));
    }
    // The window must be shown for isVisible and the cells' visual rectangles to report real
    // values.
    okno.resize(1400, 600);
    okno.show();
    QTableWidget *g = okno.findChild<QTableWidget *>(QStringLiteral("strGrdMain"));
    ASSERT_NE(g, nullptr);
    // The document type is set to "Paszport" first so its list opens on that item, stored as code
    // "2".
    okno.ustawWartosc(16, QStringLiteral("Paszport"));
    const struct { int indeks; const char *lista; QString tekst; QString kod; } listy[] = {
        {5, "cbPlec", "mężczyzna", "1"}, {16, "cbTypDok", "Paszport", "2"}, {21, "cbKompSluzb", "", "0"},
    };
    for (const auto &l : listy) {
        const int kol = int(okno.mapaKolumn().indexOf(l.indeks));
        g->setCurrentCell(0, kol);
        auto *c = okno.findChild<QComboBox *>(QString::fromLatin1(l.lista));
        ASSERT_NE(c, nullptr) << l.lista;
        EXPECT_TRUE(c->isVisible()) << l.lista;
        // Each list must cover its cell exactly, so it takes both the cell's position and its
        // width.
        EXPECT_EQ(c->geometry(), g->visualRect(g->model()->index(0, kol))) << l.lista;
        EXPECT_EQ(c->currentText(), l.tekst) << l.lista;
        EXPECT_EQ(need(g->item(0, kol))->text(), l.tekst) << l.lista;
        // The cell shows the item text while the stored value is the code, for example "mężczyzna"
        // shown and "1" stored.
        EXPECT_EQ(okno.wartosc(l.indeks), l.kod) << l.lista;
    }
    // Moving to the surname column, which has no coded values, must hide every list.
    g->setCurrentCell(0, int(okno.mapaKolumn().indexOf(2)));
    for (const char *lista : {"cbPlec", "cbTypDok", "cbTypPrac", "cbTypSluzb", "cbKompSluzb"})
        EXPECT_FALSE(need(okno.findChild<QComboBox *>(QString::fromLatin1(lista)))->isVisible()) << lista;
    okno.hide();
}

// Identifiers go to the database as values: an NEP that reads like a condition is just an
// NEP, neither taken for an existing person nor breaking the statement.
TEST_F(DanOsOgr, IdentifierIsABoundValue)
{
    srodowiskoOsob().identPracow = 5;
    srodowiskoOsob().unikPracow = 3;
    dodajOsobe(t, 500, 1, QStringLiteral("Stary"), QStringLiteral("44051401359"));
    // The existing person's NEP is set so that a condition-like NEP, if pasted into SQL, would
    // match this row.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET NEP = 'N-500'")));
    okno.przygotuj(0, {}, false);
    ASSERT_TRUE(okno.kliknijWezel(10));
    // In this setting an empty PESEL does not stop the save, and the apostrophe in the surname is
    // a second quoting check.
    wypelnij(QStringLiteral("O'Brien"), QStringLiteral("Jan"), QString());
    okno.ustawWartosc(pola::NEP, QStringLiteral("1' OR '1'='1"));
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    // Exactly one new row holds both texts unchanged, so neither string was taken as SQL.
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Nazwisko, NEP FROM ODanOs WHERE IdOsoby <> 500")),
              (QList<QVariantList>{{"O'Brien", "1' OR '1'='1"}}));
}

} // namespace

namespace {

// Modifying a person to another person's identifier is refused and writes nothing.
TEST_F(DanOsOgr, ModifyToAnotherPersonsIdentifierRefused)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"), QStringLiteral("555"));
    dodajOsobe(t, 2, 1, QStringLiteral("Inny"), QStringLiteral("44051401359"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    okno.przygotuj(1, {{"IDOSOBY", 1}, {"NAZWISKO", "Nowak"}, {"IMIE", "I1"}, {"PESEL", "555"}, {"PLEC", 1},
                       {"TYPDOK", 0}, {"TYPPRAC", 0}, {"TYPSLBHP", 0}, {"KOMPSLBHP", 0}}, false);
    // Person 2 already holds this PESEL, so the change must be refused and person 1 keep "555".
    okno.ustawWartosc(4, QStringLiteral("44051401359"));
    EXPECT_FALSE(okno.FormCloseQuery());
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Pracownik o identyfikatorze Pesel : 44051401359 - istnieje już w bazie danych systemu !"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Pesel FROM ODanOs WHERE IdOsoby = 1")).toString(), QStringLiteral("555"));
}

// A person's row another computer is changing: the editor's write meets a busy server and
// says so with the busy-server message, as the grid does; the typed values stay for another
// try and nothing is written.
TEST_F(DanOsOgr, BusyPersonRowGivesTheBusyServerMessage)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"), QStringLiteral("555"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    QSqlDatabase b = t.open(QStringLiteral("PC-B"), QStringLiteral("PC-B"));
    // The second connection keeps an uncommitted update open, which holds the person's row while
    // the window tries to write it.
    ASSERT_TRUE(b.transaction());
    ASSERT_TRUE(TestDatabase::exec(b, QStringLiteral("UPDATE ODanOs SET Imie = 'Inny' WHERE IdOsoby = 1")));
    okno.przygotuj(1, {{"IDOSOBY", 1}, {"NAZWISKO", "Nowak"}, {"IMIE", "I1"}, {"PESEL", "555"}, {"PLEC", 1},
                       {"TYPDOK", 0}, {"TYPPRAC", 0}, {"TYPSLBHP", 0}, {"KOMPSLBHP", 0}}, false);
    okno.ustawWartosc(2, QStringLiteral("Nowakowska"));
    EXPECT_FALSE(okno.FormCloseQuery());
    // texts() must hold exactly this one message, with no database error shown next to it.
    EXPECT_EQ(wiadomosci.texts(), QStringList{QStringLiteral("Server bazy danych zajęty! Spróbuj powtórzyć operację")});
    EXPECT_EQ(okno.wartosc(2), QStringLiteral("Nowakowska"));
    // Once the lock is released, the unchanged surname shows that the window wrote nothing.
    b.rollback();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 1")).toString(), QStringLiteral("Nowak"));
}

} // namespace

namespace {

// Mode 1 takes the latest assignment on a station of the tree that holds on the reference
// date (kDzis): one ending after it counts, one ending on it or beginning after it does not.
// A new date moves that assignment and no other.
TEST_F(DanOsOgr, ModifyTakesTheAssignmentValidOnTheReferenceDate)
{
    srodowiskoOsob().drzewo.append({11, 1, 1, 1, "T", "Tokarz", {}});
    dodajElement(t, 11, 1, 1, 1);
    const struct {
        const char *co;
        QList<std::tuple<int, QDate, QDate>> przypisania;   // station, from, to
        int stanowisko;
        QDate od;
    } przypadki[] = {
        {"ends after the reference date", {{10, QDate(2020, 1, 1), kDzis.addDays(30)}}, 10, QDate(2020, 1, 1)},
        {"ends on the reference date", {{10, QDate(2020, 1, 1), kDzis}}, 0, kDzis},
        {"a later one begins after it", {{10, QDate(2021, 1, 1), kDzis.addDays(1)}, {11, kDzis.addDays(1), {}}},
         10, QDate(2021, 1, 1)},
        {"the latest of two valid", {{10, QDate(2019, 1, 1), {}}, {11, QDate(2022, 3, 1), kDzis.addYears(1)}},
         11, QDate(2022, 3, 1)},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        // Both tables are emptied on each case so that assignments from earlier cases do not
        // compete.
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM ODanOs")));
        dodajOsobe(t, 1, 1, QStringLiteral("Nowak"), QStringLiteral("555"));
        for (const auto &[stan, od, doDnia] : p.przypisania)
            przypisz(t, 1, stan, od, doDnia);
        okno.przygotuj(1, {{"IDOSOBY", 1}, {"NAZWISKO", "Nowak"}, {"IMIE", "I1"}, {"PESEL", "555"}, {"PLEC", 1},
                           {"TYPDOK", 0}, {"TYPPRAC", 0}, {"TYPSLBHP", 0}, {"KOMPSLBHP", 0}}, false);
        EXPECT_EQ(okno.wybraneStanowisko(), p.stanowisko);
        EXPECT_EQ(okno.dataZatr(), p.od);
        // With no valid assignment there is no station to move, and the date shows kDzis.
        if (p.stanowisko == 0)
            continue;
        const auto przed = t.rows(QStringLiteral("SELECT IdStan, DataZatr, DataZak FROM OPracow WHERE IdStan <> ? ORDER BY 1, 2"),
                                  {p.stanowisko});
        okno.ustawDateZatr(QDate(2018, 6, 1));
        ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
        EXPECT_EQ(t.rows(QStringLiteral("SELECT CAST(DataZatr AS DATE) FROM OPracow WHERE IdStan = ?"), {p.stanowisko}),
                  (QList<QVariantList>{{QDate(2018, 6, 1)}}));
        EXPECT_EQ(t.rows(QStringLiteral("SELECT IdStan, DataZatr, DataZak FROM OPracow WHERE IdStan <> ? ORDER BY 1, 2"),
                         {p.stanowisko}), przed);
    }
}

// Columns are wide enough, in the window's font, for their titles as the header draws them,
// for the drop-down lists of the coded values and for a whole PESEL.
TEST_F(DanOsOgr, ColumnsFitTitlesListsAndAWholePesel)
{
    srodowiskoOsob().identPracow = 7;
    srodowiskoOsob().operacyjni = true;
    // A large font makes the widths depend on the font, so the checks cannot pass on fixed widths.
    QFont duza = okno.font();
    duza.setPointSize(16);
    okno.setFont(duza);
    okno.przygotuj(0, {}, false);
    // An eleven-digit value is a whole PESEL, so the column must fit all of it.
    okno.ustawWartosc(pola::PESEL, QStringLiteral("88888888888"));
    auto *g = okno.findChild<QTableWidget *>(QStringLiteral("strGrdMain"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->columnCount(), pola::kLiczba);
    for (int k = 0; k < g->columnCount(); ++k) {
        SCOPED_TRACE(poleOsoby(k + 1).tytul.toStdString());
        // Each column must be at least as wide as the header needs for its title in this font.
        EXPECT_GE(g->columnWidth(k), g->horizontalHeader()->sectionSizeHint(k));
    }
    const struct { const char *nazwa; int indeks; } listy[] = {
        {"cbPlec", pola::Plec}, {"cbTypDok", pola::TypDok}, {"cbTypPrac", pola::TypPrac},
        {"cbTypSluzb", pola::TypSlBhp}, {"cbKompSluzb", pola::KompSlBhp},
    };
    for (const auto &[nazwa, indeks] : listy) {
        auto *lista = okno.findChild<QComboBox *>(QString::fromLatin1(nazwa));
        ASSERT_TRUE(lista) << nazwa;
        const int k = int(okno.mapaKolumn().indexOf(indeks));
        // The column must also fit the closed list, so the list never overflows the cell it
        // covers.
        EXPECT_GE(g->columnWidth(k), lista->sizeHint().width()) << nazwa;
    }
    EXPECT_GE(g->columnWidth(pola::PESEL - 1), static_cast<QAbstractItemView *>(g)->sizeHintForColumn(pola::PESEL - 1));
}

} // namespace
