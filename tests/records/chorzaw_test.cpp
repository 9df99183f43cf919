// The occupational disease record and the choice of its work station, on a real database.

#include "OsobyFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/Messages.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/shared/QueryTableModel.h"
#include "records/persons/TfrmChorZawRent.h"
#include "records/persons/TfrmDanOs.h"
#include "records/employment/TfrmWybMiejscZatr.h"
#include "ui_TfrmChorZawRent.h"
#include "ui_TfrmWybMiejscZatr.h"
#include "support/SkladnikFormy.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

using namespace brym;
using namespace brym::test;

namespace {

// Fixture on a real database with a root element 1 and stations 10, 11 and 12 under it. Person 1
// holds station 10 alone; person 2 held 10 until the end of 2020 and holds 11 since 2021. Both
// dialogs' static uruchom hooks are replaced, so no modal loop runs. A test steers the list with
// wybor and the record window with wOknie, and reads the show counters.
class ChorZaw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.isValid());
        // The program connection in member program already exists here, because members are built
        // before SetUp runs.
        noweSrodowisko(program.db(), QStringLiteral("admin"));
        dodajElement(t, 1, 0, 0, 0);
        // Stations are of type 1, so dodajElement also adds their OStanow rows. Their codes
        // K10..K12 are what the list hook matches by prefix.
        for (int stan : {10, 11, 12})
            dodajElement(t, stan, 1, 1, 1, QStringLiteral("K%1").arg(stan));
        dodajOsobe(t, 1, 1, QStringLiteral("Jeden"));
        dodajOsobe(t, 2, 1, QStringLiteral("Dwa"));
        // Only person 1 gets a rank, which the window shows in eStop.
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET StopSl = 'kapral' WHERE IdOsoby = 1")));
        przypisz(t, 1, 10, QDate(2020, 1, 1));
        // Person 2's ended assignment still appears in the list next to the current one, as
        // TwoAssignments expects both K10 and K11.
        przypisz(t, 2, 10, QDate(2019, 1, 1), QDate(2020, 12, 31));
        przypisz(t, 2, 11, QDate(2021, 1, 1));
        // The list: shown when asked, and the row with the station wybor chosen (none: Cancel).
        TfrmWybMiejscZatr::uruchom = [this](QDialog *d) {
            auto *lista = static_cast<TfrmWybMiejscZatr *>(d);
            ++listaPokazana;
            pozycjeListy.clear();
            for (int i = 0; i < SKLADNIK(lista, TfrmWybMiejscZatr, lbMiejsc)->count(); ++i)
                pozycjeListy << SKLADNIK(lista, TfrmWybMiejscZatr, lbMiejsc)->item(i)->text();
            okPrzedWyborem = SKLADNIK(lista, TfrmWybMiejscZatr, bOK)->isEnabled();
            // Result 0 is set first, so a click on a disabled OK, when no row matched, returns 0
            // and the caller sees no choice.
            d->setResult(0);
            for (int i = 0; i < SKLADNIK(lista, TfrmWybMiejscZatr, lbMiejsc)->count(); ++i)
                if (pozycjeListy.at(i).startsWith(QStringLiteral("K%1 ").arg(wybor)))
                    SKLADNIK(lista, TfrmWybMiejscZatr, lbMiejsc)->setCurrentRow(i);
            SKLADNIK(lista, TfrmWybMiejscZatr, bOK)->click();   // ends the list only when a row is chosen
            return d->result();
        };
        // The record's window: what the user does in it.
        TfrmChorZawRent::uruchom = [this](QDialog *d) {
            ++oknoPokazane;
            // The result starts at 0, so a window whose OK is refused or never clicked reports
            // itself not accepted.
            d->setResult(0);
            if (wOknie)
                wOknie();
            return d->result();
        };
    }
    // The hooks are static and shared by every test, so the exec-based defaults are put back.
    // Otherwise a later test would reach a lambda capturing a destroyed fixture.
    void TearDown() override
    {
        TfrmWybMiejscZatr::uruchom = [](QDialog *d) { return d->exec(); };
        TfrmChorZawRent::uruchom = [](QDialog *d) { return d->exec(); };
        // The formats are reset because DateSavedUnderEachFormat changes the short date format and
        // separator.
        FormatyProgramu::reset();
    }

    // Valid values in every checked field.
    void wypelnij()
    {
        // The date is written through the program's current format, so it parses whatever format a
        // test has set.
        SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->setText(FormatyProgramu::formatDate(QDate(2024, 3, 5)));
        // The decimal point is a dot; OkChecks shows "12,5" refused.
        SKLADNIK(&okno, TfrmChorZawRent, eProcUszZdr)->setText(QStringLiteral("12.5"));
        SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->setText(QStringLiteral("12345.67"));
        // The due date is optional; left empty, it is stored as NULL.
        SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->clear();
    }
    // Dates are cast to DATE so stored timestamps compare as QDate. Rows are ordered by IDOsob for
    // a stable comparison.
    QList<QVariantList> rekordy()
    {
        return t.rows(QStringLiteral(
            "SELECT IDOsob, IDStan, CAST(DataChor AS DATE), NazChor, NrStatChor, TypChor, SkutChor, ProcUszZdr,"
            " GrupRent, KwotOdszk, Wnioski, DzialNapr, CAST(TermReal AS DATE) FROM OOsChorZawRent ORDER BY IDOsob"));
    }

    // Declared first so the application exists before the database, the connection and the window
    // widgets are built.
    struct Aplikacja { Aplikacja() { ensureRecordsApplication(); } } aplikacja;
    TestDatabase t;
    // Built after t and destroyed before it, so the program's connections close while the test
    // database still exists.
    PolaczenieProgramu program{t};
    MessageRecorder wiadomosci;
    TfrmChorZawRent okno;
    // The station code the list hook chooses; 0 chooses none.
    int wybor = 0;
    int listaPokazana = 0;
    QStringList pozycjeListy;
    // Read before the hook selects a row, to see OK's state with nothing chosen.
    bool okPrzedWyborem = true;
    int oknoPokazane = 0;
    // Runs while the record window is shown. Empty leaves the window unaccepted.
    std::function<void()> wOknie;
};

TEST_F(ChorZaw, OneAssignmentOpensWithoutTheList)
{
    // Person 1 has one assignment, so station 10 is taken without the list. eStan shows "code -
    // short name", and eDataChor is empty because no record exists yet.
    ASSERT_TRUE(okno.przygotuj(1));
    EXPECT_EQ(listaPokazana, 0);
    EXPECT_EQ(okno.stanowisko(), 10);
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eStan)->text(), QStringLiteral("K10 - E10"));
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eNazw)->text(), QStringLiteral("Jeden"));
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eImie)->text(), QStringLiteral("I1"));
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eStop)->text(), QStringLiteral("kapral"));
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), QString());
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
}

TEST_F(ChorZaw, TwoAssignmentsShowTheListWhoseCancelKeepsTheWindowClosed)
{
    // With wybor 0 the list ends without a choice, so a message is shown and the record window is
    // never opened.
    okno.WykonajForm(2);
    EXPECT_EQ(listaPokazana, 1);
    EXPECT_EQ(pozycjeListy, (QStringList{"K10 - E10", "K11 - E11"}));
    EXPECT_FALSE(okPrzedWyborem) << "OK of the list waits for a row";
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Nie dokonano wyboru stanowiska zatrudnienia !"});
    EXPECT_EQ(oknoPokazane, 0);

    wiadomosci.clear();
    wybor = 11;
    // The same person again, now with station 11 chosen.
    okno.WykonajForm(2);
    EXPECT_EQ(oknoPokazane, 1);
    EXPECT_EQ(okno.stanowisko(), 11);
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eStan)->text(), QStringLiteral("K11 - E11"));
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
}

// The record's station is given up; with one assignment left it is taken, with more the
// list is offered, and OK writes the station now chosen.
TEST_F(ChorZaw, RecordOfAStationNoLongerAssignedStillOpens)
{
    // Both persons get a record at station 12, which neither of them holds.
    for (int osoba : {1, 2})
        ASSERT_TRUE(t.insert(QStringLiteral("OOsChorZawRent"),
            {{"IDOsob", osoba}, {"IDStan", 12}, {"DataChor", QDate(2022, 6, 1)}, {"ProcUszZdr", 3.0},
             {"KwotOdszk", 100.0}, {"TypChor", 1}, {"GrupRent", 2}, {"DzialNapr", 1}}));
    // Person 1 has a single assignment left, so station 10 replaces 12 without the list.
    ASSERT_TRUE(okno.przygotuj(1));
    EXPECT_EQ(listaPokazana, 0);
    EXPECT_EQ(okno.stanowisko(), 10);

    wybor = 11;
    wOknie = [this] { SKLADNIK(&okno, TfrmChorZawRent, bOK)->click(); };
    // Person 2 has two assignments, so the list is offered and 11 is chosen. The record's stored
    // values are still loaded into the window.
    okno.WykonajForm(2);
    EXPECT_EQ(listaPokazana, 1);
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), QStringLiteral("2022-06-01"));
    // The stored codes map to controls: TypChor 1 to index 1, GrupRent 2 to "grupa II", DzialNapr
    // 1 to "Tak".
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, rgTypChor)->itemIndex(), 1);
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, cbGrupRent)->currentText(), QStringLiteral("grupa II"));
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, rgDzialNapr)->currentText(), QStringLiteral("Tak"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT IDStan FROM OOsChorZawRent WHERE IDOsob = 2")).toInt(), 11);
}

TEST_F(ChorZaw, FirstSaveInsertsTheSecondUpdatesWithTheStationChosenAgain)
{
    wybor = 10;
    wOknie = [this] {
        wypelnij();
        // The apostrophe checks that text values reach the database intact.
        SKLADNIK(&okno, TfrmChorZawRent, eNazChor)->setText(QStringLiteral("Pylica O'Briena"));
        SKLADNIK(&okno, TfrmChorZawRent, eNrStatChor)->setText(QStringLiteral("J62"));
        SKLADNIK(&okno, TfrmChorZawRent, rgTypChor)->setItemIndex(1);
        SKLADNIK(&okno, TfrmChorZawRent, mSkutChor)->setPlainText(QStringLiteral("Duszność"));
        // Index 3 of the group box is stored as GrupRent 3 (element 8 of pierwszy).
        SKLADNIK(&okno, TfrmChorZawRent, cbGrupRent)->setCurrentIndex(3);
        SKLADNIK(&okno, TfrmChorZawRent, mWnioski)->setPlainText(QStringLiteral("Odciągi"));
        SKLADNIK(&okno, TfrmChorZawRent, rgDzialNapr)->setItemIndex(1);
        SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->setText(QStringLiteral("2025-01-31"));
        SKLADNIK(&okno, TfrmChorZawRent, bOK)->click();
    };
    okno.WykonajForm(2);
    ASSERT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.last().toStdString();
    // The element order follows the columns selected in rekordy.
    const QVariantList pierwszy{2, 10, QDate(2024, 3, 5), "Pylica O'Briena", "J62", 1, "Duszność", 12.5, 3,
                                12345.67, "Odciągi", 1, QDate(2025, 1, 31)};
    EXPECT_EQ(rekordy(), QList<QVariantList>{pierwszy});

    // Opened again, the amounts read as stored; the station is chosen anew with bWyb.
    wOknie = [this] {
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->text(), QStringLiteral("12345.67"));
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eProcUszZdr)->text(), QStringLiteral("12.5"));
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eStan)->text(), QStringLiteral("K10 - E10"));
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, mSkutChor)->toPlainText(), QStringLiteral("Duszność"));
        // wybor is changed inside the window, so the list opened by bWyb picks 11.
        wybor = 11;
        okno.bWybClick();
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eStan)->text(), QStringLiteral("K11 - E11"));
        SKLADNIK(&okno, TfrmChorZawRent, eNazChor)->setText(QStringLiteral("Pylica"));
        SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->clear();
        SKLADNIK(&okno, TfrmChorZawRent, bOK)->click();
    };
    okno.WykonajForm(2);
    EXPECT_EQ(listaPokazana, 2) << "the record's station is taken without the list, bWyb shows it";
    QVariantList drugi = pierwszy;
    drugi[1] = 11;
    drugi[3] = QStringLiteral("Pylica");
    // The due date was cleared, so the update stores NULL.
    drugi[12] = QVariant();
    const QList<QVariantList> po = rekordy();
    ASSERT_EQ(po.size(), 1);
    for (int i = 0; i < drugi.size(); ++i)
        EXPECT_EQ(po[0][i].isNull() ? QVariant() : po[0][i], drugi[i]) << i;
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
}

// Each check of OK with its text; a refusal writes nothing, keeps what was typed, and the
// later checks still run.
TEST_F(ChorZaw, OkChecksInTheirOrder)
{
    const struct {
        const char *opis;
        std::function<void()> zepsuj;
        QStringList teksty;
    } przypadki[] = {
        {"no station", [this] {
             // Once person 1's only assignment is deleted, bWyb finds nothing to choose and the
             // window is left without a station.
             ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = 1")));
             okno.bWybClick();
         }, {"Nie określone stanowisko pracy"}},
        {"no date", [this] { SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->clear(); }, {"Nie określona data choroby"}},
        {"date that is no date", [this] { SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->setText("2024-13-40"); }, {"Błędny format daty"}},
        {"percentage no number", [this] { SKLADNIK(&okno, TfrmChorZawRent, eProcUszZdr)->setText("12,5"); }, {"Błędny format liczby"}},
        {"percentage empty", [this] { SKLADNIK(&okno, TfrmChorZawRent, eProcUszZdr)->clear(); }, {"Błędny format liczby"}},
        {"amount empty", [this] { SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->clear(); }, {"Błędny format liczby"}},
        {"due date no date", [this] { SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->setText("jutro"); }, {"Błędny format daty"}},
        {"every check runs", [this] {
             SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->clear();
             SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->setText("x");
             SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->setText("x");
         }, {"Nie określona data choroby", "Błędny format liczby", "Błędny format daty"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Person 1's assignment is rebuilt for every case, because the "no station" case deletes
        // it. przygotuj then reloads the window from a clean state.
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = 1")));
        przypisz(t, 1, 10, QDate(2020, 1, 1));
        ASSERT_TRUE(okno.przygotuj(1));
        wypelnij();
        p.zepsuj();
        // Texts are taken after the breakage, to prove that a refused OK leaves them as typed.
        const QString data = SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), kwota = SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->text();
        wiadomosci.clear();
        // false is the refusal. Only the messages, the kept texts and the empty table tell what
        // was checked.
        EXPECT_FALSE(okno.FormCloseQuery());
        EXPECT_EQ(wiadomosci.texts(), p.teksty);
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), data);
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->text(), kwota);
        EXPECT_TRUE(rekordy().isEmpty());
    }
}

// A day typed in any of the program's date formats is stored as that day, shown again in
// the format, and an empty date is stored as none (as is the old day 0).
TEST_F(ChorZaw, DateSavedUnderEachFormatReadsBackAsTheSameDay)
{
    // The record starts with this stored TermReal, which przygotuj must show as an empty due date.
    ASSERT_TRUE(t.insert(QStringLiteral("OOsChorZawRent"),
        {{"IDOsob", 1}, {"IDStan", 10}, {"DataChor", QDate(2022, 6, 1)}, {"TermReal", QDate(1899, 12, 30)},
         {"ProcUszZdr", 0.0}, {"KwotOdszk", 0.0}}));
    const char *formaty[] = {"dd-MM-yyyy", "dd.MM.yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "yyyy.MM.dd", "yyyy/MM/dd"};
    const QDate dzien(2024, 3, 5), termin(2026, 11, 30);
    for (const char *f : formaty) {
        SCOPED_TRACE(f);
        const QString format = QString::fromLatin1(f);
        FormatyProgramu::setShortDateFormat(format);
        // For dd-first formats the separator is at index 2. For yyyy-first ones index 2 is a
        // letter, so index 4 is taken: "yyyy.MM.dd" gives '.'.
        FormatyProgramu::setDateSeparator(format.at(2).isLetter() ? format.at(4) : format.at(2));
        ASSERT_TRUE(okno.przygotuj(1));
        // On the first pass this is the stored day; afterwards it is the NULL set at the end of
        // the loop.
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->text(), QString());
        SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->setText(dzien.toString(format));
        ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT CAST(DataChor AS DATE) FROM OOsChorZawRent")).toDate(), dzien);
        EXPECT_TRUE(t.scalar(QStringLiteral("SELECT TermReal FROM OOsChorZawRent")).isNull());

        ASSERT_TRUE(okno.przygotuj(1));
        EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), dzien.toString(format));
        SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->setText(termin.toString(format));
        ASSERT_TRUE(okno.FormCloseQuery());
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT CAST(TermReal AS DATE) FROM OOsChorZawRent")).toDate(), termin);
        // Resets the due date, so the next format again starts from an empty one.
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OOsChorZawRent SET TermReal = NULL")));
    }
}

// The personal-data window's "Choroby" opens the record of its current person.
TEST_F(ChorZaw, PersonalDataButtonOpensTheCurrentPersonsRecord)
{
    TfrmDanOs dane;
    // The personal-data window is set up with its first list, and person 1's row is made current
    // by its IDOSOBY.
    dane.przygotujListe(false);
    dane.FormShow();
    dane.ustawListe(0);
    dane.ustawBiezacyWiersz(dane.modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), 1));
    QString pokazany;
    wOknie = [&] { pokazany = SKLADNIK(&okno, TfrmChorZawRent, eNazw)->text(); };
    // The record window opens through the hook, and wOknie reads the surname it was prepared with.
    dane.bChorZawClick();
    EXPECT_EQ(pokazany, QStringLiteral("Jeden"));
}

// "Choroby" on a row with an unsaved edit stores the row first, so the record shows the
// surname just typed; a row that cannot be stored keeps the user in the list.
TEST_F(ChorZaw, PersonalDataButtonStoresTheEditedRowFirst)
{
    TfrmDanOs dane;
    dane.przygotujListe(false);
    dane.FormShow();
    dane.ustawListe(0);
    const int w = dane.modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), 1);
    dane.ustawBiezacyWiersz(w);
    QueryTableModel *m = dane.modelWidoczny();
    // Column 1 of the visible model is the surname, as the NAZWISKO read on the same row shows.
    ASSERT_TRUE(m->setData(m->index(w, 1), QStringLiteral("Jedynak")));
    QString pokazany;
    wOknie = [&] { pokazany = SKLADNIK(&okno, TfrmChorZawRent, eNazw)->text(); };
    dane.bChorZawClick();
    EXPECT_EQ(pokazany, QStringLiteral("Jedynak"));
    // The database already holds the new surname, so the row was stored before the record opened.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 1")).toString(), QStringLiteral("Jedynak"));

    // An empty surname makes the row impossible to store.
    ASSERT_TRUE(m->setData(m->index(w, 1), QString()));
    oknoPokazane = 0;
    wiadomosci.clear();
    dane.bChorZawClick();
    EXPECT_EQ(oknoPokazane, 0);
    EXPECT_EQ(wiadomosci.texts(), QStringList{QStringLiteral("Pola: Nazwisko i Imię muszą być wypełnione !")});
    EXPECT_EQ(m->value(w, QStringLiteral("NAZWISKO")).toString(), QString()); // the typed row stays
    // Cancels the edit still pending in the list.
    dane.tbDanOsCancel();
}

// Editing aids: a click into an empty date gives the reference date, a day picked goes into
// the edit, leaving a number edit with no number warns and comes back, and OK's own focus
// moves do not warn again.
TEST_F(ChorZaw, DateAndNumberEditingAids)
{
    ASSERT_TRUE(okno.przygotuj(1));
    okno.show();
    // A left press inside the edit's corner, sent directly without moving the cursor.
    QMouseEvent klik(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(SKLADNIK(&okno, TfrmChorZawRent, eDataChor), &klik);
    // The empty edit receives kDzis, the environment's reference date, in the current format.
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), QStringLiteral("2024-05-10"));
    QApplication::sendEvent(SKLADNIK(&okno, TfrmChorZawRent, eDataChor), &klik);   // a filled edit keeps its text
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), QStringLiteral("2024-05-10"));
    // A day picked in the calendar is copied as text into the due-date edit.
    SKLADNIK(&okno, TfrmChorZawRent, dtTermReal)->setDate(QDate(2025, 2, 3));
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eTermReal)->text(), QStringLiteral("2025-02-03"));

    SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->setText(QStringLiteral("12 zł"));
    // Tab is a user's move out of the edit, which warns; OtherFocusReason stands for OK's own
    // focus moves, which do not.
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk), &tab);
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Błędny format liczby"});
    // The edit keeps the bad text after the warning.
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk)->text(), QStringLiteral("12 zł"));
    wiadomosci.clear();
    QFocusEvent programu(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(SKLADNIK(&okno, TfrmChorZawRent, eKwotOdszk), &programu);
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    // A date typed without leading zeros is rewritten in full on leaving: 2024-3-5 becomes
    // 2024-03-05.
    SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->setText(QStringLiteral("2024-3-5"));
    QApplication::sendEvent(SKLADNIK(&okno, TfrmChorZawRent, eDataChor), &tab);
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eDataChor)->text(), QStringLiteral("2024-03-05"));
    okno.hide();
}

// A write the database refuses is shown; the window stays open with what was typed.
TEST_F(ChorZaw, RefusedWriteKeepsTheWindowAndItsValues)
{
    // A trigger makes every insert into the record table fail with "blad testowy".
    wstawianieZawodzi(t, "OOsChorZawRent");
    bool zamkniete = true;
    wOknie = [&] {
        wypelnij();
        SKLADNIK(&okno, TfrmChorZawRent, eNazChor)->setText(QStringLiteral("Pylica"));
        SKLADNIK(&okno, TfrmChorZawRent, bOK)->click();
        // The result is read while the window is still shown, to see whether OK accepted it.
        zamkniete = okno.result() == QDialog::Accepted;
    };
    // Person 1 has one assignment, so no list comes before the window.
    okno.WykonajForm(1);
    EXPECT_FALSE(zamkniete);
    ASSERT_EQ(wiadomosci.texts().size(), 1);
    EXPECT_TRUE(wiadomosci.last().contains(QStringLiteral("blad testowy"))) << wiadomosci.last().toStdString();
    EXPECT_EQ(SKLADNIK(&okno, TfrmChorZawRent, eNazChor)->text(), QStringLiteral("Pylica"));
    EXPECT_TRUE(rekordy().isEmpty());
}

} // namespace
