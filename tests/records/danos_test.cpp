/*
 * Exercises the persons window TfrmDanOs against a test database: the order and filters of its
 * lists, the editing, checking and posting of person rows in the grid, deletes and releases, and
 * its work inside a caller's open transaction. For each test, the DanOs fixture builds a fresh
 * database, an environment for the user admin and a window; the included fixture's helpers add
 * elements, persons, assignments and employment periods before pokaz prepares, shows and picks a
 * list. Cells are written through the visible model's setData, and its false result marks a
 * refusal. MessageRecorder keeps each message the window shows and answers its questions as
 * scripted. Some tests drive the shown window with real key and mouse events, and a few check the
 * person editor TfrmDanOsOgr and the assignments memo TfrmPrzypPrac against the same data.
 */
#include "OsobyFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/WierszeTekstu.h"
#include "records/persons/PolaOsoby.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/employment/TfrmPrzypPrac.h"
#include "support/Need.h"
#include "support/PolishOrder.h"
#include "core/formats/PolskiPorzadek.h"
#include "support/RowTexts.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace brym;
using namespace brym::test;

namespace {

// Rows as texts, NULL as "<null>".
QStringList teksty(const QList<QVariantList> &rows) { return rowTexts(rows, QStringLiteral("<null>")); }

// Gives each test its own database, program connection, message recorder and persons window.
// Members are built in declaration order, so the connection is made on t and the window last; the
// window is destroyed first, while the connection and the recorder still exist.
class DanOs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no test works on an
        // invalid database.
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        // The user name admin is the one the tests later expect in UzytkINSERT and UzytkUPDATE.
        noweSrodowisko(program.db(), QStringLiteral("admin"));
        okno = std::make_unique<TfrmDanOs>();
    }
    // Prepares the list with editing available; false is the unavailable flag, as
    // ViewOnlyAndEditingUnavailable shows. FormShow loads the window and ustawListe picks the
    // list, 0 being all persons.
    void pokaz(int lista = 0)
    {
        okno->przygotujListe(false);
        okno->FormShow();
        okno->ustawListe(lista);
    }
    // Visible row of the person with this IDOSOBY, or -1 when he is not listed, as the delete test
    // expects after a delete.
    int wiersz(int id) { return okno->modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), id); }
    // A new grid row with surname, first name and PESEL typed, not yet posted.
    void dopiszOsobe()
    {
        okno->bDodajClick();
        // The new row becomes the current one, so its index is read back rather than assumed.
        const int w = okno->biezacyWiersz();
        EXPECT_TRUE(wpisz(w, 1, QStringLiteral("Dudek")));
        EXPECT_TRUE(wpisz(w, 2, QStringLiteral("Jan")));
        EXPECT_TRUE(wpisz(w, 3, QStringLiteral("44051401359")));
    }
    // Writes as the grid's editor would. The result is false when the window refuses the value,
    // and the refusal's message goes to wiadomosci.
    bool wpisz(int w, int kolumna, const QString &tekst)
    {
        QueryTableModel *m = okno->modelWidoczny();
        return m->setData(m->index(w, kolumna), tekst);
    }

    // Declared before program, which is built on it.
    TestDatabase t;
    // The program's connection on t; its db() also serves as the caller's connection in the
    // transaction tests.
    PolaczenieProgramu program{t};
    // Collects what the window shows and gives the scripted answers to its questions.
    MessageRecorder wiadomosci;
    // Made in SetUp; some tests reset it to see what the window does when it goes.
    std::unique_ptr<TfrmDanOs> okno;
};

// The grid of all persons and the list of the employed give the Polish order of the
// program's own sort, whatever order the persons were written in.
TEST_F(DanOs, GridListsPersonsInPolishOrder)
{
    // Every person is assigned to element 10 from 2000 on, so the list of the employed holds every
    // name, as the list of all does.
    dodajElement(t, 10, 0, 0, 1);
    QStringList wstawiane = kNazwiskaPolskie;
    // Reversed, then rotated so that the first five names go to the end: the written order is
    // neither the sorted order nor its reverse. The rotation needs at least five names.
    std::reverse(wstawiane.begin(), wstawiane.end());
    std::rotate(wstawiane.begin(), wstawiane.begin() + 5, wstawiane.end());
    for (int i = 0; i < wstawiane.size(); ++i) {
        dodajOsobe(t, i + 1, 1, wstawiane.at(i));
        przypisz(t, i + 1, 10, QDate(2000, 1, 1));
    }
    QStringList program = wstawiane;
    // The fixture's list is first checked against the program's own comparison, so the grid is
    // compared with an order the sort really gives.
    std::stable_sort(program.begin(), program.end(),
                     [](const QString &a, const QString &b) { return polskiPorzadek().compare(a, b) < 0; });
    ASSERT_EQ(program, kNazwiskaPolskie);
    // 0 is the list of all persons, 1 the list of the employed.
    for (int lista : {0, 1}) {
        SCOPED_TRACE(lista);
        pokaz(lista);
        QStringList siatka;
        for (int w = 0; w < okno->modelWidoczny()->rowCount(); ++w)
            siatka << okno->modelWidoczny()->value(w, QStringLiteral("NAZWISKO")).toString();
        EXPECT_EQ(siatka, kNazwiskaPolskie) << siatka.join(", ").toStdString();
    }
}

// Person 1 has an ended assignment, so his delete is refused. Person 2 has only an employment
// period, so he is deleted together with that period and his row leaves the grid.
TEST_F(DanOs, DeleteRefusedForPastAssignmentDoneWithoutOne)
{
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    dodajOsobe(t, 2, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1), QDate(2021, 1, 1));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{1, QDate(2020, 1, 1)}, {2, QDate(2020, 1, 1)}}));
    pokaz();
    // No answer is scripted here; the refusal is the last message whatever was asked before it.
    okno->ustawBiezacyWiersz(wiersz(1));
    okno->bUsunClick();
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Brak możliwości usunięcia pracownika - jest/był zatrudniony na stanowisku !!!"));
    okno->ustawBiezacyWiersz(wiersz(2));
    okno->bUsunClick();
    EXPECT_EQ(t.rows(QStringLiteral("SELECT IdOsoby FROM ODanOs ORDER BY 1")), (QList<QVariantList>{{1}}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE IdPrac = 2")).toInt(), 0);
    EXPECT_EQ(wiersz(2), -1);
}

// Release (bUsun_jk) is refused in two ways. Person 1 has neither an assignment nor a period and
// is not employed now. Person 2 has an open assignment and an open period and must first be taken
// off the station.
TEST_F(DanOs, ReleaseRefusals)
{
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    dodajOsobe(t, 2, 1);
    przypisz(t, 2, 10, QDate(2020, 1, 1));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{2, QDate(2020, 1, 1)}}));
    pokaz();
    const struct { int id; QString tekst; } przypadki[] = {
        {1, QStringLiteral("Ta osoba nie jest aktualnie zatrudniona.")},
        {2, QStringLiteral("Nie można zwolnić tej osoby ponieważ jest ona aktualnie zatrudniona na stanowisku.\n\rProszę sprawdzić opcję - Przypisanie.")},
    };
    for (const auto &p : przypadki) {
        okno->ustawBiezacyWiersz(wiersz(p.id));
        okno->bUsun_jkClick();
        EXPECT_EQ(wiadomosci.last(), p.tekst);
    }
}

TEST_F(DanOs, DuplicateIdentifiersRefusedAndNothingStored)
{
    const QDateTime chwila(QDate(2024, 5, 10), QTime(8, 15, 0));
    // Fixes the time the update is stamped with, checked below as DataUPDATE.
    const StalyZegar zegar(chwila);
    // 7 shows all three identifiers in the grid, so NEP in column 0, PESEL in column 3 and NIP in
    // column 8 are all editable.
    srodowiskoOsob().identPracow = 7;
    ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"), {{"IdOsoby", 1}, {"Nazwisko", "A"}, {"Imie", "A"}, {"Plec", 1},
                                                    {"TypDok", 0}, {"Pesel", "44051401359"}, {"NIP", "222"}, {"NEP", "333"}}));
    dodajOsobe(t, 2, 1, QStringLiteral("B"), QStringLiteral("999"));
    pokaz();
    // Each of person 1's identifiers typed into person 2's row is refused with its own message.
    const struct { int kolumna; QString wartosc; QString tekst; } przypadki[] = {
        {3, "44051401359", "Pracownik o takim numerem PESEL istnieje już w bazie danych"},
        {8, "222", "Pracownik o takim numerem NIP istnieje już w bazie danych"},
        {0, "333", "Pracownik o takim numerem NEP istnieje już w bazie danych"},
    };
    const int w = wiersz(2);
    for (const auto &p : przypadki) {
        // Cleared so that last() can only be this case's message.
        wiadomosci.clear();
        EXPECT_FALSE(wpisz(w, p.kolumna, p.wartosc));
        EXPECT_EQ(wiadomosci.last(), p.tekst);
    }
    // A NIP holding quotes is stored character for character. The refused values leave person 2's
    // PESEL at 999 and his NEP null.
    EXPECT_TRUE(wpisz(w, 8, QStringLiteral("1' OR '1'='1")));
    EXPECT_TRUE(okno->tbDanOsPost());
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT Pesel, NIP, NEP FROM ODanOs WHERE IdOsoby = 2"))),
              QStringList{QStringLiteral("999|1' OR '1'='1|<null>")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT UzytkUPDATE FROM ODanOs WHERE IdOsoby = 2")).toString(), "admin");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT DataUPDATE FROM ODanOs WHERE IdOsoby = 2")).toDateTime(), chwila);
}

// A new row without a PESEL is refused and writes nothing. Once a PESEL is typed, the post writes
// the person stamped by admin, with sex 1 and no birth date, and an open employment period for his
// new Id starting 2024-05-10.
TEST_F(DanOs, GridInsertWritesPersonAndPeriodAndNeedsIdentifier)
{
    pokaz();
    okno->bDodajClick();
    const int w = okno->biezacyWiersz();
    ASSERT_GE(w, 0);
    EXPECT_TRUE(wpisz(w, 1, QStringLiteral("Żółkiewski")));
    EXPECT_TRUE(wpisz(w, 2, QStringLiteral("Łukasz")));
    EXPECT_FALSE(okno->tbDanOsPost());
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Proszę uzupełnić pole wymagane: PESEL"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
    EXPECT_TRUE(wpisz(w, 3, QStringLiteral("80010112340")));
    EXPECT_FALSE(wpisz(w, 6, QStringLiteral("31.02.1980")));   // no date: refused, value kept
    EXPECT_TRUE(okno->tbDanOsPost());
    // The write assigns the Id, so it is read back to build the expected period row.
    const QVariant id = t.scalar(QStringLiteral("SELECT IdOsoby FROM ODanOs"));
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT Nazwisko, Imie, Pesel, Plec, DataUr, UzytkINSERT FROM ODanOs"))),
              QStringList{QStringLiteral("Żółkiewski|Łukasz|80010112340|1|<null>|admin")});
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT IdPrac, CAST(DataZatr AS DATE), DataZwol FROM OStanZatr"))),
              QStringList{id.toString() + QStringLiteral("|2024-05-10|<null>")});
}

// Person 1 has only an ended period. Double-clicking his row asks to employ him again, and a yes
// opens a period starting kDzis. A second double-click finds that open period and asks nothing.
TEST_F(DanOs, EmployAgainAsksAndWritesPeriod)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr", "DataZwol"}, {{1, QDate(2010, 1, 1), QDate(2011, 1, 1)}}));
    pokaz();
    okno->ustawBiezacyWiersz(wiersz(1));
    // The yes answers the single question the first double-click asks.
    wiadomosci.scriptAnswers({Answer::Yes});
    okno->grDanOsDblClick();
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Zatrudnić ponownie osobę\r\nI1 Nowak?"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE IdPrac = 1 AND DataZwol IS NULL AND DataZatr = ?"), {kDzis}).toInt(), 1);
    wiadomosci.clear();
    okno->grDanOsDblClick();   // an open period now: nothing asked
    EXPECT_TRUE(wiadomosci.messages().isEmpty());
}

// Runs the restricted list on two fresh databases, with 401 and 402 stations under the root. The
// first must build the list without a temporary table and the second through one, and both must
// list the same persons.
TEST(DanOsLista, RestrictedListSameWithInlineAndTemporaryTable)
{
    ensureRecordsApplication();
    MessageRecorder wiadomosci;
    for (int n : {401, 402}) {
        TestDatabase baza;
        ASSERT_TRUE(baza.isValid());
        PolaczenieProgramu program(baza);
        // Empty user name; aOsobWysw 0 gives the list limited to persons on stations of the tree.
        SrodowiskoOsob &e = noweSrodowisko(program.db(), {});
        e.aOsobWysw = 0;
        e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}};
        QList<QVariantList> stanowiska;
        for (int i = 0; i < n; ++i) {
            e.drzewo.append({100 + i, 1, 1, 1, QString::number(i), QStringLiteral("S%1").arg(i), {}});
        }
        ASSERT_TRUE(baza.insertRows(QStringLiteral("ODanOs"), {"IdOsoby", "Nazwisko", "Imie", "Plec", "TypDok"},
                                    {{1, "A", "A", 1, 0}, {2, "B", "B", 1, 0}, {3, "C", "C", 1, 0}}));
        // A is on the first station and B on the last, so both ends of the station list are looked
        // at. C is on 5000, outside the tree, and must not be listed.
        ASSERT_TRUE(baza.insertRows(QStringLiteral("OPracow"), {"IdPrac", "IdStan", "DataZatr"},
                                    {{1, 100, QDate(2020, 1, 1)}, {2, 100 + n - 1, QDate(2020, 1, 1)}, {3, 5000, QDate(2020, 1, 1)}}));
        TfrmDanOs o;
        o.przygotujListe(false);
        o.FormShow();
        o.ustawListe(0);
        // 401 stations fit the list written into the query; 402 need the temporary table.
        EXPECT_EQ(o.tabelaTymczasowa().isEmpty(), n == 401);
        QStringList nazwiska;
        for (int r = 0; r < o.modelWidoczny()->rowCount(); ++r)
            nazwiska << o.modelWidoczny()->value(r, QStringLiteral("NAZWISKO")).toString();
        EXPECT_EQ(nazwiska, (QStringList{"A", "B"})) << n << wiadomosci.texts().join("|").toStdString();
    }
}

// aOsob 1 gives a read-only grid. aOsob 2 with the unavailable flag shows the status text and is
// read-only too. aOsob 2 without the flag is editable. The grid colour follows: F3F3F3 whenever
// editing is off, FFFFDF when it is on.
TEST_F(DanOs, ViewOnlyAndEditingUnavailable)
{
    const struct { int aOsob; bool niedostepna; QString status; bool edytowalna; QColor kolor; } przypadki[] = {
        {1, false, {}, false, QColor(0xF3, 0xF3, 0xF3)},
        {2, true, QStringLiteral("Opcja modyfikacji i dodawania danych tymczasowo niedostępna. Spróbuj później."), false, QColor(0xF3, 0xF3, 0xF3)},
        {2, false, {}, true, QColor(0xFF, 0xFF, 0xDF)},
    };
    for (const auto &p : przypadki) {
        srodowiskoOsob().aOsob = p.aOsob;
        TfrmDanOs o;
        o.przygotujListe(p.niedostepna);
        o.FormShow();
        o.ustawListe(0);
        EXPECT_EQ(o.tekstStatusu(), p.status);
        EXPECT_EQ(o.edytowalna(), p.edytowalna);
        EXPECT_EQ(o.kolorSiatki(), p.kolor);
    }
}

// The filter matches the start of the surname whatever the case of Polish letters: ŁU finds
// Łukasiewicz and łuczak, but not Lis.
TEST_F(DanOs, NameFilterIsCaseInsensitiveForPolishLetters)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Łukasiewicz"));
    dodajOsobe(t, 2, 1, QStringLiteral("Lis"));
    dodajOsobe(t, 3, 1, QStringLiteral("łuczak"));
    dodajOsobe(t, 4, 1, QStringLiteral("Kałuża")); // holds the text, but not at the start
    pokaz();
    // The box is ticked and its handler is then called directly, so the filter fields are switched
    // on before the text is set.
    need(okno->findChild<QCheckBox *>(QStringLiteral("cbFiltr")))->setChecked(true);
    okno->cbFiltrClick();
    need(okno->findChild<QLineEdit *>(QStringLiteral("eFiltr")))->setText(QStringLiteral("ŁU"));
    okno->bPokazClick();
    QStringList nazwiska;
    for (int r = 0; r < okno->modelWidoczny()->rowCount(); ++r)
        nazwiska << okno->modelWidoczny()->value(r, QStringLiteral("NAZWISKO")).toString();
    // Sorted here because only the set of matches is checked, not the grid's order.
    nazwiska.sort();
    EXPECT_EQ(nazwiska, (QStringList{"Łukasiewicz", "łuczak"}));
}

// The filter typed key by key: a longer prefix looks only at the rows the shorter one kept,
// a shorter one or the other field brings back what it matches.
TEST_F(DanOs, NameFilterKeyByKey)
{
    // The PESELs 71, 72, 81 and 7 are chosen for the PESEL prefix steps below.
    dodajOsobe(t, 1, 1, QStringLiteral("Łukasiewicz"), QStringLiteral("71"));
    dodajOsobe(t, 2, 1, QStringLiteral("Łuczak"), QStringLiteral("72"));
    dodajOsobe(t, 3, 1, QStringLiteral("Łata"), QStringLiteral("81"));
    dodajOsobe(t, 4, 1, QStringLiteral("Kowal"), QStringLiteral("7"));
    pokaz();
    need(okno->findChild<QCheckBox *>(QStringLiteral("cbFiltr")))->setChecked(true);
    okno->cbFiltrClick();
    auto widoczne = [&] {
        QStringList nazwiska;
        for (int r = 0; r < okno->modelWidoczny()->rowCount(); ++r)
            nazwiska << okno->modelWidoczny()->value(r, QStringLiteral("NAZWISKO")).toString();
        nazwiska.sort();
        return nazwiska;
    };
    const struct {
        const char *tekst;
        bool pesel;
        QStringList wynik;
    } klawisze[] = {
        {"ł", false, {"Łata", "Łuczak", "Łukasiewicz"}},
        {"łu", false, {"Łuczak", "Łukasiewicz"}},
        {"łuk", false, {"Łukasiewicz"}},
        {"łukx", false, {}},
        {"ł", false, {"Łata", "Łuczak", "Łukasiewicz"}},
        {"7", true, {"Kowal", "Łuczak", "Łukasiewicz"}},
        {"72", true, {"Łuczak"}},
        {"", true, {"Kowal", "Łata", "Łuczak", "Łukasiewicz"}},
    };
    auto *pesel = need(okno->findChild<QRadioButton *>(QStringLiteral("rbPesel")));
    auto *nazwisko = need(okno->findChild<QRadioButton *>(QStringLiteral("rbNazwisko")));
    auto *filtr = need(okno->findChild<QLineEdit *>(QStringLiteral("eFiltr")));
    // Each step picks the field, sets the text and shows again. Traced: łukx empties the list, and
    // going back to ł returns all three Ł names. PESEL 7 matches 7, 71 and 72 but not 81; 72 keeps
    // only Łuczak; an empty text lists all four persons.
    for (const auto &k : klawisze) {
        (k.pesel ? pesel : nazwisko)->setChecked(true);
        filtr->setText(QString::fromUtf8(k.tekst));
        okno->bPokazClick();
        EXPECT_EQ(widoczne(), k.wynik) << k.tekst;
    }
}

} // namespace

namespace {

// The employment window keeps a transaction open on the shared connection while the
// window chooses a person: lists with a temporary Id table and grid writes run inside it.
TEST_F(DanOs, ChooserAndWritesWorkInsideTheCallersOpenTransaction)
{
    // 402 stations make a normal list use a temporary Id table, as the restricted-list test shows,
    // so the chooser's lack of one means something here.
    SrodowiskoOsob &e = srodowiskoOsob();
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}};
    for (int i = 0; i < 402; ++i)
        e.drzewo.append({100 + i, 1, 1, 1, QString::number(i), QStringLiteral("S%1").arg(i), {}});
    e.wybranyWezel = 1;   // a station: the chooser lists its parent's persons
    dodajOsobe(t, 11, 1, QStringLiteral("Adamski"));
    dodajOsobe(t, 12, 1, QStringLiteral("Bury"));
    dodajOsobe(t, 13, 1, QStringLiteral("Cichy"));
    // Person 11 is on station 100, the first; person 12 is on station 501, the last. Person 13 is
    // on none.
    przypisz(t, 11, 100, QDate(2020, 1, 1));
    przypisz(t, 12, 501, QDate(2020, 1, 1));
    // A second connection sees only committed rows, so it tells whether the window committed
    // anything.
    QSqlDatabase inny = t.open(QStringLiteral("Inny"));
    auto osob = [&](const QSqlDatabase &db) { return TestDatabase::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(); };

    QSqlDatabase karty = program.db();
    // The caller's transaction, on the same connection the window uses.
    ASSERT_TRUE(karty.transaction());
    // The chooser keeps only the persons the predicate accepts. 12 is refused and 13 is not on a
    // station, which leaves Adamski alone.
    okno->przygotujWybor([](int id) { return id != 12; });   // person 12 is on the station already
    okno->FormShow();
    EXPECT_EQ(okno->zrodlo(), TfrmDanOs::Zrodlo::qryGetIdPrac);
    EXPECT_TRUE(okno->tabelaTymczasowa().isEmpty()) << "no Id table beside the caller's transaction";
    ASSERT_EQ(okno->modelWidoczny()->rowCount(), 1);
    EXPECT_EQ(okno->modelWidoczny()->value(0, QStringLiteral("NAZWISKO")).toString(), QStringLiteral("Adamski"));

    // Back to the list of all persons, where a row can be added and posted.
    okno->ustawListe(0);
    okno->bDodajClick();
    const int w = okno->biezacyWiersz();
    EXPECT_TRUE(wpisz(w, 1, QStringLiteral("Dudek")));
    EXPECT_TRUE(wpisz(w, 2, QStringLiteral("Jan")));
    EXPECT_TRUE(wpisz(w, 3, QStringLiteral("44051401359")));
    EXPECT_TRUE(okno->tbDanOsPost()) << wiadomosci.texts().join('|').toStdString();
    EXPECT_EQ(osob(karty), 4);
    EXPECT_EQ(osob(inny), 3) << "not committed by the window";
    // The rollback takes away both the window's person and the period written with him, which
    // shows the window wrote both inside the caller's transaction.
    ASSERT_TRUE(karty.rollback());
    EXPECT_EQ(osob(inny), 3);
    EXPECT_EQ(TestDatabase::scalar(inny, QStringLiteral("SELECT COUNT(*) FROM OStanZatr")).toInt(), 0);
}

// A delete that fails leaves the person and his periods and releases the session it took;
// a session that cannot be taken for a database error deletes nothing and releases nothing.
TEST_F(DanOs, FailedDeleteKeepsEverythingAndReleasesOnlyItsOwnSession)
{
    // With this exception and trigger, every delete from ODanOs fails in the database with the
    // text blad testowy.
    ASSERT_TRUE(t.exec(QStringLiteral("CREATE EXCEPTION E_TEST 'blad testowy'")));
    ASSERT_TRUE(t.exec(QStringLiteral("CREATE TRIGGER T_TEST FOR ODanOs BEFORE DELETE AS BEGIN EXCEPTION E_TEST; END")));
    dodajOsobe(t, 1, 1);
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{1, QDate(2020, 1, 1)}}));
    // In the first case the lock callback returns false without throwing, and the failed delete
    // must release Id 1. In the second the lock throws a database error, and nothing may be
    // released.
    const struct { const char *co; bool sesjaZawodzi; QList<int> zwolnione; } przypadki[] = {
        {"the delete fails", false, {1}},
        {"the session fails", true, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        QList<int> zwolnione;
        // Set again for each case. The lambdas capture the case and the list by reference, and
        // both live through bUsunClick.
        srodowiskoOsob().zablokujOsobe = [&](int) -> bool {
            if (p.sesjaZawodzi)
                throw SqlFailure(QSqlError(QStringLiteral("sesja"), {}, QSqlError::StatementError), {});
            return false;
        };
        srodowiskoOsob().odblokujOsobe = [&](int id) { zwolnione << id; };
        pokaz();
        okno->ustawBiezacyWiersz(wiersz(1));
        wiadomosci.clear();
        // Yes to the delete question, so the error message comes after it.
        wiadomosci.scriptAnswers({Answer::Yes});
        okno->bUsunClick();
        ASSERT_FALSE(wiadomosci.messages().isEmpty());
        EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Error);
        EXPECT_EQ(zwolnione, p.zwolnione);
        // In both cases the person, his period and his grid row stay.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 1);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr")).toInt(), 1);
        EXPECT_GE(wiersz(1), 0);
    }
}

TEST_F(DanOs, EditorNotOpenedWhenTheSessionCannotBeTaken)
{
    // aOsobWysw 0 with a tree of root 1 and station 10, to which person 1 is assigned, so he
    // appears in the restricted list.
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsobWysw = 0;
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {10, 1, 1, 1, "S", "Spawacz", {}}};
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    bool zwolniona = false;
    // The lock throws, so modifying must stop before the editor opens. It shows an error naming
    // the failure, and since no session was taken, none is released.
    e.zablokujOsobe = [](int) -> bool {
        throw SqlFailure(QSqlError(QStringLiteral("sesja"), {}, QSqlError::StatementError), {});
    };
    e.odblokujOsobe = [&](int) { zwolniona = true; };
    pokaz(0);
    okno->ustawBiezacyWiersz(wiersz(1));
    okno->bModyfClick();
    ASSERT_FALSE(wiadomosci.messages().isEmpty());
    EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Error);
    EXPECT_TRUE(wiadomosci.last().contains(QStringLiteral("sesja")));
    EXPECT_FALSE(zwolniona);
}

} // namespace

namespace {

// Surnames of the visible rows, in grid order.
QStringList nazwiskaListy(const TfrmDanOs &o)
{
    QStringList n;
    for (int r = 0; r < o.modelWidoczny()->rowCount(); ++r)
        n << o.modelWidoczny()->value(r, QStringLiteral("NAZWISKO")).toString();
    return n;
}

// A user who sees all persons: which persons each list shows, its caption, whether the four
// editing buttons are on, and the person read back when the window closes. Adamski is on a
// station of the chosen element, Daleki on a station outside the tree, Bury has an open
// period in the enterprise and only an ended assignment, Cichy nothing at all.
TEST_F(DanOs, ListsOfAllPersonsUser)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {10, 1, 1, 1, "S", "Spawacz", {}}};
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"));
    dodajOsobe(t, 2, 1, QStringLiteral("Bury"));
    dodajOsobe(t, 3, 1, QStringLiteral("Cichy"));
    dodajOsobe(t, 4, 1, QStringLiteral("Daleki"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    przypisz(t, 2, 10, QDate(2020, 1, 1), QDate(2021, 1, 1));
    // Daleki therefore counts as employed on list 1, but station 20 is not in the tree, so the
    // structure list leaves him out.
    przypisz(t, 4, 20, QDate(2020, 1, 1), kDzis.addDays(1));   // ends after the reference date
    // Bury's open period without a current assignment puts him on the list of persons not assigned
    // to stations.
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{2, QDate(2020, 1, 1)}}));
    // For each case: the list index; the chosen node (-1 for none, 0 giving the caption F Firma);
    // the data source; the surnames; the group box caption; whether the add, delete and release
    // buttons are on; and the Id read back on close.
    const struct {
        const char *co;
        int lista, wezel;
        TfrmDanOs::Zrodlo zrodlo;
        QStringList osoby;
        QString tytul;
        bool cztery;
        int ostatnia;   // Id of the last person listed
    } przypadki[] = {
        {"wszystkie", 0, 0, TfrmDanOs::Zrodlo::tbDanOs, {"Adamski", "Bury", "Cichy", "Daleki"},
         " Dane osobowe wszystkich pracowników ", true, 4},
        {"zatrudnione", 1, 0, TfrmDanOs::Zrodlo::qryIdZatr, {"Adamski", "Daleki"},
         " Dane osobowe pracowników zatrudnionych na stanowiskach z dostępnej struktury organizacyjnej ", false, 4},
        {"ze struktury", 2, 0, TfrmDanOs::Zrodlo::qryGetIdPrac, {"Adamski"},
         " Dane osobowe pracowników zatrudnionych w: F Firma ", false, 1},
        {"ze struktury without a node falls back", 2, -1, TfrmDanOs::Zrodlo::tbDanOs,
         {"Adamski", "Bury", "Cichy", "Daleki"}, " Dane osobowe wszystkich pracowników ", true, 4},
        {"bez przydziału", 3, 0, TfrmDanOs::Zrodlo::qryIdPrac, {"Bury"},
         " Dane osobowe pracowników nie przypisanych do stanowisk ", false, 2},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        e.wybranyWezel = p.wezel;
        pokaz(p.lista);
        EXPECT_EQ(okno->zrodlo(), p.zrodlo);
        EXPECT_EQ(nazwiskaListy(*okno), p.osoby);
        EXPECT_EQ(need(okno->findChild<QGroupBox *>(QStringLiteral("rgDanOsob")))->title(), p.tytul);
        for (const char *b : {"bDodaj", "bUsun", "bUsun_jk"})
            EXPECT_EQ(need(okno->findChild<QPushButton *>(QString::fromLatin1(b)))->isEnabled(), p.cztery) << b;
        // The cursor goes to the last listed row, so wybranaOsoba after reject must be that
        // person's Id, for example 1 for the structure list holding only Adamski.
        okno->ustawBiezacyWiersz(p.osoby.size() - 1);
        okno->reject();
        EXPECT_EQ(okno->wybranaOsoba(), p.ostatnia);
    }
    // No list may have shown any message.
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
}

// The type filter on the check boxes and the name filter on the PESEL, combined.
TEST_F(DanOs, TypeAndPeselFilters)
{
    srodowiskoOsob().operacyjni = true;
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"), QStringLiteral("8001"));
    dodajOsobe(t, 2, 1, QStringLiteral("Bury"), QStringLiteral("8002"));
    dodajOsobe(t, 3, 1, QStringLiteral("Cichy"), QStringLiteral("9080")); // "80" not at the start
    // Persons 2 and 3 become TypPrac 1 and are listed under cbOperacyjni; person 1 stays under
    // cbCywilni.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET TypPrac = 1 WHERE IdOsoby IN (2, 3)")));
    pokaz();
    auto *cywilni = okno->findChild<QCheckBox *>(QStringLiteral("cbCywilni"));
    auto *operacyjni = okno->findChild<QCheckBox *>(QStringLiteral("cbOperacyjni"));
    ASSERT_TRUE(cywilni && operacyjni);
    const struct { bool c, o; QString pesel; QStringList osoby; } przypadki[] = {
        {true, true, {}, {"Adamski", "Bury", "Cichy"}},
        {true, false, {}, {"Adamski"}},
        {false, true, {}, {"Bury", "Cichy"}},
        {false, false, {}, {"Adamski", "Bury", "Cichy"}},
        {false, true, "80", {"Bury"}},
        {true, true, "80", {"Adamski", "Bury"}},
    };
    // Both boxes off shows everyone, as both on does. The PESEL prefix then narrows the list: 80
    // keeps 8001 and 8002 but not 9080.
    for (const auto &p : przypadki) {
        cywilni->setChecked(p.c);
        operacyjni->setChecked(p.o);
        okno->TypPracFiltr();
        // Unticked in the cases without a PESEL, so the previous case's PESEL filter does not
        // carry over.
        need(okno->findChild<QCheckBox *>(QStringLiteral("cbFiltr")))->setChecked(!p.pesel.isEmpty());
        okno->cbFiltrClick();
        if (!p.pesel.isEmpty()) {
            need(okno->findChild<QRadioButton *>(QStringLiteral("rbPesel")))->setChecked(true);
            need(okno->findChild<QLineEdit *>(QStringLiteral("eFiltr")))->setText(p.pesel);
            okno->bPokazClick();
        }
        EXPECT_EQ(nazwiskaListy(*okno), p.osoby) << p.c << p.o << p.pesel.toStdString();
    }
}

// A grid insert whose period cannot be written leaves no person behind and says why.
TEST_F(DanOs, GridInsertFailingOnThePeriodLeavesNothing)
{
    // Inserts into OStanZatr are made to fail with a text holding blad testowy, so the person's
    // insert must be undone along with the failed period.
    wstawianieZawodzi(t, "OStanZatr");
    pokaz();
    dopiszOsobe();
    EXPECT_FALSE(okno->tbDanOsPost());
    ASSERT_FALSE(wiadomosci.messages().isEmpty());
    EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Error);
    EXPECT_TRUE(wiadomosci.last().contains(QStringLiteral("blad testowy")));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
}

// A birth date that is no date is refused with the window's date message and the old value
// kept; pasted text longer than its column is cut to the column's length.
TEST_F(DanOs, GridRefusesNoDateAndOverLongTextKeepingTheValue)
{
    // Fixes the date format that the refusal message names; it is reset before the select below.
    FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
    pokaz();
    const int w = wiersz(1);
    // A valid date is accepted first, so the refused date after it must leave 1980-03-01 in place.
    EXPECT_TRUE(wpisz(w, 6, QStringLiteral("01.03.1980")));
    EXPECT_FALSE(wpisz(w, 6, QStringLiteral("31.02.1980")));
    ASSERT_FALSE(wiadomosci.messages().isEmpty());
    EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Warning);
    EXPECT_EQ(wiadomosci.last(), QStringLiteral(" Niepoprawny format daty !!!\n\r Prawidłowy format daty : dd.MM.yyyy"));
    // A text longer than its column is refused with a message, not cut.
    EXPECT_FALSE(wpisz(w, 1, QString(100, QChar(u'Ż'))));
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Wpisany tekst jest za długi: pole \"Nazwisko\" mieści najwyżej 50 znaków."));
    // Exactly 50 characters, the limit the message names, is accepted.
    EXPECT_TRUE(wpisz(w, 1, QString(50, QChar(u'Ż'))));
    // Street text longer than its column is refused, so the stored street stays null.
    EXPECT_FALSE(wpisz(w, 12, QStringLiteral("Ulica o nazwie znacznie dłuższej niż trzydzieści dwa znaki")));
    EXPECT_TRUE(okno->tbDanOsPost());
    FormatyProgramu::reset();
    const auto r = t.rows(QStringLiteral("SELECT Nazwisko, Ulica, CAST(DataUr AS DATE) FROM ODanOs WHERE IdOsoby = 1"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toString(), QString(50, QChar(u'Ż')));
    EXPECT_TRUE(r[0][1].isNull());
    EXPECT_EQ(r[0][2].toDate(), QDate(1980, 3, 1));
}

// What the user typed into a cell stays in its editor when the value is refused.
TEST_F(DanOs, RefusedTypedTextComesBackInTheCellsEditor)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
    okno->przygotujListe(false);
    // Shown and sized so the grid opens real cell editors.
    okno->resize(1000, 600);
    okno->show();
    auto *g = okno->findChild<QTableView *>(QStringLiteral("grDanOs"));
    ASSERT_TRUE(g);
    const QModelIndex komorka = g->model()->index(wiersz(1), 1);
    g->setCurrentIndex(komorka);
    // Opens the line editor on the surname cell.
    g->edit(komorka);
    auto *edytor = qobject_cast<QLineEdit *>(g->indexWidget(komorka));
    ASSERT_TRUE(edytor);
    const QString dlugie(60, QChar(u'x'));
    edytor->setText(dlugie);
    // Emits the delegate's signals in the order a finished edit does: commit first, then close the
    // editor.
    QMetaObject::invokeMethod(g->itemDelegate(), "commitData", Q_ARG(QWidget *, edytor));
    QMetaObject::invokeMethod(g->itemDelegate(), "closeEditor", Q_ARG(QWidget *, edytor));
    // Two rounds of events, so that work posted during the first round also runs before the cell's
    // editor is looked up again.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Only one message: 60 letters are more than the surname column holds.
    EXPECT_EQ(wiadomosci.texts().size(), 1);
    auto *znowu = qobject_cast<QLineEdit *>(g->indexWidget(komorka));
    ASSERT_TRUE(znowu);
    EXPECT_EQ(znowu->text(), dlugie);
    EXPECT_EQ(okno->modelWidoczny()->value(wiersz(1), QStringLiteral("NAZWISKO")).toString(), QStringLiteral("Nowak"));
    // Drops the pending edit so the window can be hidden.
    okno->tbDanOsCancel();
    okno->hide();
}

// A tab, a control or a format character typed into a cell is refused with the field named,
// the text typed comes back in the cell's editor and the person's row keeps its value; a
// soft hyphen and Polish letters are stored.
TEST_F(DanOs, GridRefusesCharactersTheFilesCannotHold)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
    okno->przygotujListe(false);
    okno->resize(1000, 600);
    okno->show();
    auto *g = need(okno->findChild<QTableView *>(QStringLiteral("grDanOs")));
    // pola indexes start at 1 and grid columns at 0, hence indeks - 1 below. Each case is refused
    // with a warning that names the field's title and the character zakazanyZnak finds, except the
    // soft hyphen case, which is stored.
    const struct {
        int indeks;
        QString tekst;
        bool przyjety;
    } przypadki[] = {
        {pola::Nazwisko, "Jan\tKowalski", false},
        {pola::Imie, "Ja\u200Bn", false},
        {pola::Ulica, "Dłu\u0085ga", false},
        {pola::MiejsceUr, "Łódź\u2028Bałuty", false},
        // at the edges, where a trim would drop them unseen; a paragraph separator anywhere
        {pola::Nazwisko, "\tKowalski", false},
        {pola::Nazwisko, "Kowalski\t", false},
        {pola::Imie, "\u2028Jan", false},
        {pola::Ulica, "Długa\u0085", false},
        {pola::MiejsceUr, "\u2029Łódź", false},
        {pola::MiejsceUr, "Łódź\u2029", false},
        {pola::Nazwisko, "Kowal\u00ADska-Żółć", true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        const PoleOsoby &pole = poleOsoby(p.indeks);
        // The person's column is read before and after, so a refusal is shown to leave the
        // database as it was.
        const QString sql = QStringLiteral("SELECT ") + pole.kolumna + QStringLiteral(" FROM ODanOs WHERE IdOsoby = 1");
        const QVariant przed = t.scalar(sql);
        wiadomosci.clear();
        const QModelIndex komorka = g->model()->index(wiersz(1), p.indeks - 1);
        g->setCurrentIndex(komorka);
        g->edit(komorka);
        auto *edytor = need(qobject_cast<QLineEdit *>(g->indexWidget(komorka)));
        edytor->setText(p.tekst);
        QMetaObject::invokeMethod(g->itemDelegate(), "commitData", Q_ARG(QWidget *, edytor));
        QMetaObject::invokeMethod(g->itemDelegate(), "closeEditor", Q_ARG(QWidget *, edytor));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (!p.przyjety) {
            ASSERT_EQ(wiadomosci.messages().size(), 1);
            EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Warning);
            EXPECT_EQ(wiadomosci.last(), QStringLiteral("Wpisanego tekstu nie można zapisać w polu \"%1\": %2.")
                                             .arg(pole.tytul, zakazanyZnak(p.tekst)));
            auto *znowu = need(qobject_cast<QLineEdit *>(g->indexWidget(komorka)));
            EXPECT_EQ(znowu->text(), p.tekst);
            // Closes the editor that came back with the refused text before the next case opens
            // one.
            QMetaObject::invokeMethod(g->itemDelegate(), "closeEditor", Q_ARG(QWidget *, znowu));
            QCoreApplication::processEvents();
        } else {
            EXPECT_TRUE(wiadomosci.texts().isEmpty());
        }
        // The post succeeds in both kinds of case; after a refusal there is nothing new to write.
        EXPECT_TRUE(okno->tbDanOsPost());
        EXPECT_EQ(t.scalar(sql), p.przyjety ? QVariant(p.tekst) : przed);
    }
    okno->hide();
}

// A PESEL must be 11 digits; a wrong check digit asks, old records may hold such numbers.
TEST_F(DanOs, PeselCases)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"), QStringLiteral("44051401359"));
    pokaz();
    const int w = wiersz(1);
    const struct {
        const char *pesel;
        QList<Answer> odpowiedzi;
        bool przyjety;
        const char *wiadomosc; // empty: none
    } przypadki[] = {
        {"12345abcde", {}, false, "Numer PESEL musi składać się z 11 cyfr."},
        {"1234567890", {}, false, "Numer PESEL musi składać się z 11 cyfr."},
        {"440514013590", {}, false, "Numer PESEL musi składać się z 11 cyfr."},
        {"4405140135 ", {}, false, "Numer PESEL musi składać się z 11 cyfr."},
        {"80010112340", {}, true, ""},
        {"80010112345", {Answer::Yes}, true, "Cyfra kontrolna numeru PESEL 80010112345 jest niepoprawna.\n\rCzy mimo to zapisać ten numer?"},
        {"80010112346", {Answer::No}, false, "Cyfra kontrolna numeru PESEL 80010112346 jest niepoprawna.\n\rCzy mimo to zapisać ten numer?"},
    };
    // Each case starts with no messages and its own answers, and the model's value changes only
    // when the number is taken. The case with a trailing space is eleven characters long and is
    // still refused, so no trimming happens before the digit check.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.pesel);
        wiadomosci.clear();
        wiadomosci.scriptAnswers(p.odpowiedzi);
        const QString przed = okno->modelWidoczny()->value(w, QStringLiteral("PESEL")).toString();
        EXPECT_EQ(wpisz(w, 3, QString::fromUtf8(p.pesel)), p.przyjety);
        EXPECT_EQ(wiadomosci.texts(), QString::fromUtf8(p.wiadomosc).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(p.wiadomosc)});
        EXPECT_EQ(okno->modelWidoczny()->value(w, QStringLiteral("PESEL")).toString(), p.przyjety ? QString::fromUtf8(p.pesel) : przed);
    }
    // The last number taken, 80010112345 answered yes, is the one posted; 80010112346 was answered
    // no and changed nothing.
    EXPECT_TRUE(okno->tbDanOsPost());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Pesel FROM ODanOs WHERE IdOsoby = 1")).toString(), QStringLiteral("80010112345"));
}

// A restricted user's list through a temporary Id table clears the list it wrote before it
// writes the next one, and the last when the window goes.
TEST_F(DanOs, TemporaryTableClearedBeforeTheNextIsFilled)
{
    // 402 stations and aOsobWysw 0 make each list go through a temporary Id table of 402 rows, as
    // many as the stations.
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsobWysw = 0;
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}};
    for (int i = 0; i < 402; ++i)
        e.drzewo.append({100 + i, 1, 1, 1, QString::number(i), QStringLiteral("S%1").arg(i), {}});
    e.wybranyWezel = 0;
    // Rows as the program's connection, which wrote them, sees them.
    auto wiersze = [&](const QString &nazwa) {
        return sqlScalar(GlownaBazaDanych(), QStringLiteral("SELECT COUNT(*) FROM ") + nazwa).toInt();
    };
    pokaz(0);
    QString poprzednia = okno->tabelaTymczasowa();
    ASSERT_FALSE(poprzednia.isEmpty());
    EXPECT_EQ(wiersze(poprzednia), 402);
    // Lists 1, 0 and 1 after 0. Whenever the table name changes, the table written before must
    // already be empty; the same name may be reused.
    for (int lista : {1, 0, 1}) {
        okno->ustawListe(lista);
        const QString nowa = okno->tabelaTymczasowa();
        ASSERT_FALSE(nowa.isEmpty());
        EXPECT_EQ(wiersze(nowa), 402);
        if (nowa != poprzednia) {
            EXPECT_EQ(wiersze(poprzednia), 0) << poprzednia.toStdString();
        }
        poprzednia = nowa;
    }
    // Destroying the window must empty the last table as well.
    okno.reset();
    EXPECT_EQ(wiersze(poprzednia), 0);
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
}

// The assignments memo: each assignment under the path of its station's parents, indented by
// three spaces a level, the latest first, an open one without an end date.
TEST_F(DanOs, AssignmentsMemoShowsPathsAndDates)
{
    // Elements 1, 2 and 10 make the path E1, E2, E10, while 11 stands alone. The open 2021
    // assignment on E11 comes first, then 2019 to 2020 on E10 under its parents. The leading empty
    // string is there because the text starts with a line break, and each entry ends with the dash
    // line.
    FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    dodajElement(t, 1, 0, 0, 0);
    dodajElement(t, 2, 1, 1, 0);
    dodajElement(t, 10, 2, 2, 1);
    dodajElement(t, 11, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    przypisz(t, 1, 10, QDate(2019, 2, 1), QDate(2020, 3, 4));
    przypisz(t, 1, 11, QDate(2021, 5, 6));
    TfrmPrzypPrac memo;
    // Reads person 1's assignments straight from the test database.
    memo.wypelnij(t.db(), 1);
    FormatyProgramu::reset();
    const QString kreska = QStringLiteral(" --------------------------------------------------------------------- ");
    EXPECT_EQ(memo.tekst().split(QLatin1Char('\n')),
              (QStringList{QString(), QStringLiteral("   E11"), QStringLiteral("   06.05.2021 - "), kreska,
                           QStringLiteral("E1"), QStringLiteral("   E2"), QStringLiteral("      E10"),
                           QStringLiteral("      01.02.2019 - 04.03.2020"), kreska}));
}

} // namespace

namespace {

// Inside the caller's open transaction a write that fails undoes its own statements only:
// the caller's earlier work stays and commits, the half-written person does not.
TEST_F(DanOs, FailedWriteInsideTheCallersTransactionUndoesOnlyItself)
{
    // The caller adds assignment 7 in its own transaction before the window's write fails. After
    // the commit that row exists and no person does.
    wstawianieZawodzi(t, "OStanZatr");
    pokaz();
    QSqlDatabase karty = program.db();
    ASSERT_TRUE(karty.transaction());
    ASSERT_TRUE(TestDatabase::exec(karty, QStringLiteral("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (7, 10, ?)"),
                                   {kDzis}));
    dopiszOsobe();
    EXPECT_FALSE(okno->tbDanOsPost());
    EXPECT_TRUE(wiadomosci.last().contains(QStringLiteral("blad testowy")));
    EXPECT_EQ(TestDatabase::scalar(karty, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
    ASSERT_TRUE(karty.commit());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
    EXPECT_EQ(t.rows(QStringLiteral("SELECT IdPrac FROM OPracow")), (QList<QVariantList>{{7}}));
}

} // namespace

namespace {

// Surname and first name are required in the grid as in the person editor.
TEST_F(DanOs, GridPostNeedsSurnameAndFirstName)
{
    pokaz();
    // First without the surname (column 1), then without the first name (column 2). The PESEL is
    // valid each time, so only the missing name causes the refusal.
    for (int brak : {1, 2}) {
        okno->bDodajClick();
        const int w = okno->biezacyWiersz();
        for (int kolumna : {1, 2, 3}) {
            if (kolumna != brak) {
                EXPECT_TRUE(wpisz(w, kolumna, kolumna == 3 ? QStringLiteral("44051401359") : QStringLiteral("X%1").arg(kolumna)));
            }
        }
        EXPECT_FALSE(okno->tbDanOsPost());
        EXPECT_EQ(wiadomosci.last(), QStringLiteral("Pola: Nazwisko i Imię muszą być wypełnione !"));
        okno->bUsunClick();   // drops the unposted row
    }
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
}

} // namespace

namespace {

// The grid and the person editor show a person's values in the same columns under the same
// titles, with the same texts: the identifiers by those in use, the service values only with
// the section "Operacyjni".
TEST_F(DanOs, GridAndPersonEditorShowTheSameColumns)
{
    FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"),
        {{"IdOsoby", 1}, {"Nazwisko", "Nowak"}, {"Imie", "Anna"}, {"Pesel", "801"}, {"Plec", 3},
         {"DataUr", QDate(1980, 3, 1)}, {"NIP", "555"}, {"KodPocz", "00-950"}, {"TypDok", 2},
         {"TypPrac", 1}, {"StopSl", "kapitan"}, {"TypSlBhp", 1}, {"KompSlBhp", 2}, {"NEP", "N7"}}));
    const QStringList tytuly{"NEP", "Nazwisko", "Imię", "PESEL", "Płeć", "Imię ojca", "Data urodzenia",
                             "Miejsce urodzenia", "NIP", "Kod", "Miejscowość", "Województwo", "Ulica",
                             "Nr domu", "Nr miesz.", "Typ dokumentu", "Nr dokumentu", "Typ Pracownika",
                             "Stopień służbowy", "Typ służby bhp", "Kompetencje"};
    // Hidden grid columns by identPracow, traced from the table: with 1 only PESEL of the three
    // identifiers shows, with 6 NEP and NIP, with 4 only NEP, and with 7 all three. Columns 17 to
    // 20 show only with operacyjni.
    const struct { int ident; bool operacyjni; QList<int> ukryte; } przypadki[] = {
        {1, false, {0, 8, 17, 18, 19, 20}},
        {6, false, {3, 17, 18, 19, 20}},
        {4, true, {3, 8}},
        {7, true, {}},
    };
    auto *g = okno->findChild<QTableView *>(QStringLiteral("grDanOs"));
    TfrmDanOsOgr edytor;
    auto *e = edytor.findChild<QTableWidget *>(QStringLiteral("strGrdMain"));
    ASSERT_TRUE(g && e);
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.ident);
        srodowiskoOsob().identPracow = p.ident;
        srodowiskoOsob().operacyjni = p.operacyjni;
        pokaz();
        QueryTableModel *m = okno->modelWidoczny();
        const int w = wiersz(1);
        QVariantMap osoba;
        // The editor gets the grid row's fields by name, so both show the same person.
        for (const QString &f : m->fields())
            osoba.insert(f, m->value(w, f));
        edytor.przygotuj(1, osoba, false);
        QStringList oczekiwane, siatka, wSiatce, wEdytorze;
        for (int k = 0; k < tytuly.size(); ++k) {
            if (!p.ukryte.contains(k))
                oczekiwane << tytuly.at(k);
            // Hidden columns are left out of the grid's titles and texts, which must match the
            // editor's columns one for one.
            if (!g->isColumnHidden(k)) {
                siatka << m->headerData(k, Qt::Horizontal).toString();
                wSiatce << m->index(w, k).data().toString();
            }
        }
        QStringList tytulyEdytora;
        for (int k = 0; k < e->columnCount(); ++k) {
            tytulyEdytora << need(e->horizontalHeaderItem(k))->text();
            wEdytorze << need(e->item(0, k))->text();
        }
        EXPECT_EQ(siatka, oczekiwane);
        EXPECT_EQ(tytulyEdytora, oczekiwane);
        EXPECT_EQ(wEdytorze, wSiatce);
    }
    FormatyProgramu::reset();
}

} // namespace

namespace {

// sendEvent delivers the press at once and to w alone, with no release event.
void klawisz(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses and then releases the left button at the centre of the cell's rectangle on the viewport,
// where a table view takes its mouse events; the global position is mapped from the same point.
void kliknij(QTableView *g, int wiersz, int kolumna)
{
    const QPoint p = g->visualRect(g->model()->index(wiersz, kolumna)).center();
    for (QEvent::Type typ : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(typ, p, g->viewport()->mapToGlobal(p), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
}

// A typed row that cannot be stored, from its first refusal to Escape: each try to leave it
// (keyboard, mouse, closing the window, another list, another type filter) tells why once and
// keeps the cursor, the row and the list; Escape drops the row, and then the window closes.
TEST_F(DanOs, TypedRowThatCannotBeStoredIsKeptUntilEscape)
{
    srodowiskoOsob().operacyjni = true;
    // Two rows that cannot be stored: one with an empty surname, and one with a surname but no
    // PESEL. Each must be refused with its own message on every try to leave it.
    const struct { const char *co; QString nazwisko, pesel, tekst; } przypadki[] = {
        {"empty surname", "", "44051401359", "Pola: Nazwisko i Imię muszą być wypełnione !"},
        {"no PESEL", "Dudek", "", "Proszę uzupełnić pole wymagane: PESEL"},
    };
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        wiadomosci.clear();
        okno->przygotujListe(false);
        okno->resize(1000, 600);
        okno->show();
        ASSERT_TRUE(okno->isVisible());
        auto *g = okno->findChild<QTableView *>(QStringLiteral("grDanOs"));
        ASSERT_TRUE(g);
        okno->bDodajClick();
        const int w = okno->biezacyWiersz();
        // Adamski is row 0, so the new row is row 1.
        ASSERT_EQ(w, 1);
        EXPECT_TRUE(wpisz(w, 1, p.nazwisko));
        EXPECT_TRUE(wpisz(w, 2, QStringLiteral("Jan")));
        EXPECT_TRUE(wpisz(w, 3, p.pesel));
        // After each move there must be exactly the one refusal, the cursor and the selection must
        // still be on the new row, and both rows must still be in the model.
        auto jednaWiadomosc = [&](const char *ruch) {
            SCOPED_TRACE(ruch);
            EXPECT_EQ(wiadomosci.texts(), QStringList{p.tekst});
            wiadomosci.clear();
            EXPECT_EQ(okno->biezacyWiersz(), w);
            for (const QModelIndex &i : g->selectionModel()->selectedIndexes())
                EXPECT_EQ(i.row(), w);
            EXPECT_EQ(okno->modelWidoczny()->rowCount(), 2);
        };
        klawisz(g, Qt::Key_Up);
        jednaWiadomosc("key up");
        kliknij(g, 0, 1);
        jednaWiadomosc("click on another row");
        // close() returns false because the window refuses to close.
        EXPECT_FALSE(okno->close());
        EXPECT_TRUE(okno->isVisible());
        jednaWiadomosc("closing");
        auto *zatrudnione = okno->findChild<QRadioButton *>(QStringLiteral("rgFiltr1"));
        ASSERT_TRUE(zatrudnione);
        auto *wszystkie = okno->findChild<QRadioButton *>(QStringLiteral("rgFiltr0"));
        ASSERT_TRUE(wszystkie);
        // The click on list 1 is refused: list 0 stays checked and the source stays tbDanOs.
        zatrudnione->click();
        EXPECT_TRUE(wszystkie->isChecked());
        EXPECT_EQ(okno->zrodlo(), TfrmDanOs::Zrodlo::tbDanOs);
        jednaWiadomosc("another list");
        auto *cywilni = okno->findChild<QCheckBox *>(QStringLiteral("cbCywilni"));
        ASSERT_TRUE(cywilni);
        // The type box does toggle, but the row and the list stay.
        cywilni->click();
        EXPECT_TRUE(cywilni->isChecked());
        jednaWiadomosc("type filter");

        // Escape drops the new row without a message; after that the window closes, and only
        // Adamski is in the database.
        klawisz(g, Qt::Key_Escape);
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(okno->modelWidoczny()->rowCount(), 1);
        EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
        EXPECT_TRUE(okno->close());
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 1);
    }
}

// "Nowy" puts the cursor into the new row's first editable cell with the focus in the grid,
// so typing lands there. A new row nothing was typed into goes with the window, without a
// question, whether by Escape, "Zamknij" or the close box, and nothing is written.
TEST_F(DanOs, NewRowTakesTheTypingAndAnUntouchedOneGoesWithTheWindow)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"));
    okno->przygotujListe(false);
    okno->resize(1000, 600);
    auto *g = need(okno->findChild<QTableView *>(QStringLiteral("grDanOs")));
    auto *nowy = need(okno->findChild<QPushButton *>(QStringLiteral("bDodaj")));
    auto *zamknij = need(okno->findChild<QPushButton *>(QStringLiteral("bZamknij")));
    auto otworzINowy = [&] {
        okno->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        QTest::mouseClick(nowy, Qt::LeftButton);
        EXPECT_EQ(okno->modelWidoczny()->rowCount(), 2);
        EXPECT_EQ(okno->biezacyWiersz(), 1);
    };

    otworzINowy();
    EXPECT_EQ(okno->focusWidget(), g);
    // The first editable cell is the first visible column, which depends on the identifiers shown,
    // so it is looked up rather than fixed.
    int pierwsza = 0;
    while (g->isColumnHidden(pierwsza))
        ++pierwsza;
    EXPECT_EQ(g->currentIndex().column(), pierwsza);
    // Keys go to the window and reach whatever has the focus, here the new row's cell.
    for (const char znak : std::string("Kowalski"))
        QTest::keyClick(okno->windowHandle(), znak);
    // Return ends the edit; the typed surname stays in row 1 and no message is shown.
    QTest::keyClick(okno->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(g->currentIndex().data().toString(), "Kowalski");
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
    // A typed row: Escape puts it away and the window stays.
    QTest::keyClick(okno->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->modelWidoczny()->rowCount(), 1);

    // Three ways of closing, each tried on a new row that nothing was typed into.
    const struct { const char *co; std::function<void()> zamknij; } sposoby[] = {
        {"Escape", [&] { QTest::keyClick(okno->windowHandle(), Qt::Key_Escape); }},
        {"Zamknij", [&] { QTest::mouseClick(zamknij, Qt::LeftButton); }},
        {"close box", [&] { okno->close(); }},
    };
    for (const auto &s : sposoby) {
        SCOPED_TRACE(s.co);
        // Hidden first so that otworzINowy shows the window again.
        okno->hide();
        otworzINowy();
        s.zamknij();
        EXPECT_FALSE(okno->isVisible());
        EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 1);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr")).toInt(), 0);
    }
}

// Escape on an edited person puts his values back; the cursor is free again and nothing
// was written.
TEST_F(DanOs, EscapePutsAnEditedRowBack)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"));
    dodajOsobe(t, 2, 1, QStringLiteral("Bury"));
    pokaz();
    auto *g = okno->findChild<QTableView *>(QStringLiteral("grDanOs"));
    ASSERT_TRUE(g);
    okno->ustawBiezacyWiersz(wiersz(1));
    // Blanks the surname and changes the sex by its text; the coded Płeć column takes the text
    // kobieta.
    EXPECT_TRUE(wpisz(wiersz(1), 1, QString()));
    EXPECT_TRUE(wpisz(wiersz(1), 4, QStringLiteral("kobieta")));
    // Key down tries to leave the row and is refused because the surname is empty.
    klawisz(g, Qt::Key_Down);
    EXPECT_EQ(wiadomosci.texts(), QStringList{QStringLiteral("Pola: Nazwisko i Imię muszą być wypełnione !")});
    EXPECT_EQ(okno->biezacyWiersz(), wiersz(1));
    // Escape restores Adamski and mężczyzna, the text of his stored sex 1.
    klawisz(g, Qt::Key_Escape);
    EXPECT_EQ(okno->modelWidoczny()->value(wiersz(1), QStringLiteral("NAZWISKO")).toString(), QStringLiteral("Adamski"));
    EXPECT_EQ(okno->modelWidoczny()->index(wiersz(1), 4).data().toString(), QStringLiteral("mężczyzna"));
    klawisz(g, Qt::Key_Down);
    EXPECT_EQ(okno->biezacyWiersz(), wiersz(2));
    // No further message: the restored row can be left freely.
    EXPECT_EQ(wiadomosci.texts().size(), 1);
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT Nazwisko, Plec, UzytkUPDATE FROM ODanOs WHERE IdOsoby = 1"))),
              QStringList{QStringLiteral("Adamski|1|<null>")});
}

// A person's row another computer is changing: the grid's write and its delete meet a busy
// server and say so with the busy-server message, as every other window does; the typed row
// stays for another try and nothing is deleted.
TEST_F(DanOs, BusyPersonRowGivesTheBusyServerMessage)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"), QStringLiteral("44051401359"));
    pokaz();
    const QString zajety = QStringLiteral("Server bazy danych zajęty! Spróbuj powtórzyć operację");
    // A second connection named PC-B changes person 1's row and keeps its transaction open until
    // the rollback below.
    QSqlDatabase b = t.open(QStringLiteral("PC-B"), QStringLiteral("PC-B"));
    ASSERT_TRUE(b.transaction());
    ASSERT_TRUE(TestDatabase::exec(b, QStringLiteral("UPDATE ODanOs SET Imie = 'Inny' WHERE IdOsoby = 1")));

    okno->ustawBiezacyWiersz(wiersz(1));
    EXPECT_TRUE(wpisz(wiersz(1), 1, QStringLiteral("Adamczyk")));
    // The grid's write meets that change and fails with the busy-server text; the typed surname
    // stays in the model for another try.
    EXPECT_FALSE(okno->tbDanOsPost());
    EXPECT_EQ(wiadomosci.texts(), QStringList{zajety});
    EXPECT_EQ(okno->modelWidoczny()->value(wiersz(1), QStringLiteral("NAZWISKO")).toString(), QStringLiteral("Adamczyk"));
    // Cancelled so that the delete below starts from the stored row.
    okno->tbDanOsCancel();

    wiadomosci.clear();
    wiadomosci.scriptAnswers({Answer::Yes});
    okno->bUsunClick();
    // The delete asks first, is answered yes, then fails the same way, and the row stays listed.
    EXPECT_EQ(wiadomosci.texts(), (QStringList{QStringLiteral("Usunąć pracownika z bazy danych?"), zajety}));
    EXPECT_GE(wiersz(1), 0);
    b.rollback();
    // After PC-B's rollback the row is as first written: neither the grid's surname nor PC-B's
    // first name was stored.
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT Nazwisko, Imie FROM ODanOs"))), QStringList{QStringLiteral("Adamski|I1")});
}

// A coded cell is edited with a drop-down list of its texts: the list offers the column's
// texts, starts at the cell's text, and a choice stores the code; a text cell keeps the line
// editor.
TEST_F(DanOs, CodedCellsEditedWithListsOfTheirTexts)
{
    srodowiskoOsob().operacyjni = true;
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"), QStringLiteral("80010112345"));
    okno->przygotujListe(false);
    okno->resize(1200, 600);
    okno->show();
    auto *g = okno->findChild<QTableView *>(QStringLiteral("grDanOs"));
    ASSERT_TRUE(g);
    const int w = wiersz(1);
    // For each coded column: the grid column, the model field, the texts the list must offer in
    // order, the text it starts at, the text chosen and the code stored. For example, Płeć's third
    // text, kob. w ciąży, stores 3, while TypDok's third, Paszport, stores 2.
    const struct { int kolumna; const char *pole; QStringList pozycje; QString przed, wybor; int kod; } przypadki[] = {
        {4, "PLEC", {"mężczyzna", "kobieta", "kob. w ciąży", "młodociany", "młodociana"}, "mężczyzna", "kob. w ciąży", 3},
        {15, "TYPDOK", {" - ", "Dowód", "Paszport"}, " - ", "Paszport", 2},
        {17, "TYPPRAC", {"cywilny", "operacyjny"}, "cywilny", "operacyjny", 1},
        {19, "TYPSLBHP", {"", "etatowa", "nie etatowa"}, "", "nie etatowa", 2},
        {20, "KOMPSLBHP", {"", "posiada", "nie posiada"}, "", "posiada", 1},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.pole);
        const QModelIndex i = g->model()->index(w, p.kolumna);
        g->setCurrentIndex(i);
        g->edit(i);
        auto *lista = qobject_cast<QComboBox *>(g->indexWidget(i));
        ASSERT_TRUE(lista);
        QStringList pozycje;
        for (int k = 0; k < lista->count(); ++k)
            pozycje << lista->itemText(k);
        EXPECT_EQ(pozycje, p.pozycje);
        EXPECT_EQ(lista->currentText(), p.przed);
        lista->setCurrentIndex(lista->findText(p.wybor));
        // Emitting activated stands in for the user's pick; the cell and the model field must then
        // hold the choice.
        emit lista->activated(lista->currentIndex());
        EXPECT_EQ(i.data().toString(), p.wybor);
        EXPECT_EQ(okno->modelWidoczny()->value(w, QString::fromLatin1(p.pole)).toInt(), p.kod);
    }
    const QModelIndex nazwisko = g->model()->index(w, 1);
    g->setCurrentIndex(nazwisko);
    g->edit(nazwisko);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(g->indexWidget(nazwisko)));
    // Escape closes the surname editor without a change before the post.
    klawisz(g->indexWidget(nazwisko), Qt::Key_Escape);
    EXPECT_TRUE(okno->tbDanOsPost()) << wiadomosci.texts().join('|').toStdString();
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Plec, TypDok, TypPrac, TypSlBhp, KompSlBhp FROM ODanOs WHERE IdOsoby = 1")),
              (QList<QVariantList>{{3, 2, 1, 2, 1}}));
    okno->close();
}

// A view-only user can neither add nor modify on any list, whichever way the lists were
// switched, and the add and modify actions refuse him even when called.
TEST_F(DanOs, ViewOnlyUserCannotAddOrModifyOnAnyList)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsob = 1;
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {10, 1, 1, 1, "S", "Spawacz", {}}};
    e.wybranyWezel = 0;
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    int sesje = 0;
    // Counts the lock attempts; neither add nor modify may make one.
    e.zablokujOsobe = [&](int) { ++sesje; return true; };
    for (int widzi : {0, 2}) {
        SCOPED_TRACE(widzi);
        e.aOsobWysw = widzi;
        TfrmDanOs o;
        o.przygotujListe(false);
        o.FormShow();
        // Index of the employed list: 1 when the user sees all persons, 0 in the restricted case,
        // as the qryIdZatr assertion checks.
        const int zatrudnione = widzi == 2 ? 1 : 0;
        // With aOsobWysw 2 all four lists are walked through and back; with 0 only lists 0 and 1
        // are.
        const QList<int> listy = widzi == 2 ? QList<int>{0, 1, 2, 3, 1, 0} : QList<int>{0, 1, 0};
        for (int lista : listy) {
            SCOPED_TRACE(lista);
            o.ustawListe(lista);
            for (const char *b : {"bDodaj", "bModyf", "bUsun", "bUsun_jk"}) {
                auto *przycisk = o.findChild<QPushButton *>(QString::fromLatin1(b));
                ASSERT_TRUE(przycisk) << b;
                EXPECT_FALSE(przycisk->isEnabled()) << b;
            }
            EXPECT_FALSE(o.edytowalna());
        }
        o.ustawListe(zatrudnione);
        ASSERT_EQ(o.zrodlo(), TfrmDanOs::Zrodlo::qryIdZatr);
        o.ustawBiezacyWiersz(0);
        const int wiersze = o.modelWidoczny()->rowCount();
        // Were the person editor opened, its modal loop would end here and tell.
        bool edytor = false;
        // A zero-time single shot fires in the first event loop that runs. If the person editor's
        // modal loop were open, the shot would note that and reject the editor.
        QTimer zamknij;
        zamknij.setSingleShot(true);
        QObject::connect(&zamknij, &QTimer::timeout, [&] {
            if (frmDanOsOgr && frmDanOsOgr->isVisible()) {
                edytor = true;
                frmDanOsOgr->reject();
            }
        });
        zamknij.start(0);
        o.bDodajClick();
        o.bModyfClick();
        EXPECT_FALSE(edytor);
        EXPECT_EQ(sesje, 0);
        EXPECT_EQ(o.modelWidoczny()->rowCount(), wiersze);
    }
    // Deletes the editor reached through frmDanOsOgr so that it does not outlive the test.
    delete frmDanOsOgr;
}

// Columns are wide enough, in the window's font, for their titles as the header draws them,
// for the texts of every code and for a whole PESEL, NIP, postal code and date.
TEST_F(DanOs, ColumnsFitTitlesCodeTextsAndAWholePesel)
{
    // 7 and operacyjni together show every column, so every width is checked.
    srodowiskoOsob().identPracow = 7;
    srodowiskoOsob().operacyjni = true;
    for (int i = 1; i <= 5; ++i) {   // every code of every coded value
        // i from 1 to 5 gives Plec 1 to 5, and 0 to 2 for the codes taken modulo 3 or 2. The
        // postal code and the NIP are written from the digit i + 4, for example 55-555 and
        // 555-555-55-55 for i = 1.
        ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"),
            {{"IdOsoby", i}, {"Nazwisko", QStringLiteral("N%1").arg(i)}, {"Imie", "I"}, {"Plec", i},
             {"Pesel", QString(11, QChar(u'0' + i))}, {"TypDok", i % 3}, {"TypPrac", i % 2},
             {"TypSlBhp", i % 3}, {"KompSlBhp", i % 3}, {"KodPocz", QStringLiteral("%1%1-%1%1%1").arg(i + 4)},
             {"NIP", QStringLiteral("%1%1%1-%1%1%1-%1%1-%1%1").arg(i + 4)}, {"DataUr", QDate(1988, 8, 28)}}));
    }
    // A 16-point font makes the widths depend on the font and not only on the least widths in
    // pola.
    QFont duza = okno->font();
    duza.setPointSize(16);
    okno->setFont(duza);
    pokaz();
    auto *g = okno->findChild<QTableView *>(QStringLiteral("grDanOs"));
    ASSERT_TRUE(g);
    for (int k = 0; k < pola::kLiczba; ++k) {
        const PoleOsoby &pole = poleOsoby(k + 1);
        SCOPED_TRACE(pole.tytul.toStdString());
        // Column k shows field k + 1, and each column must be at least as wide as its header's
        // hint and its field's least width.
        EXPECT_GE(g->columnWidth(k), g->horizontalHeader()->sectionSizeHint(k));
        EXPECT_GE(g->columnWidth(k), pole.szerokosc);
        const bool staly = k + 1 == pola::PESEL || k + 1 == pola::NIP || k + 1 == pola::KodPocz
            || k + 1 == pola::DataUr;
        if (pole.kodowane() || staly) {
            // sizeHintForColumn is called through QAbstractItemView, where it is public;
            // QTableView's override is protected.
            EXPECT_GE(g->columnWidth(k), static_cast<QAbstractItemView *>(g)->sizeHintForColumn(k));
        }
    }
    // Column 18 is Stopień służbowy in title order.
    EXPECT_GT(g->horizontalHeader()->sectionSizeHint(18), poleOsoby(pola::StopSl).szerokosc)
        << "the font is large enough to need more than the least width";
}

} // namespace
