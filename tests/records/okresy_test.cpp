// Periods of employment in the enterprise: the date rules as a table of period sets, and the
// window over a real database (OK writes and recounts in one transaction or not at all, the
// edits survive a refusal and a failure, the arrow keys never leave a typed edit).

#include "OsobyFixture.h"

#include "core/settings/LayoutPersistence.h"
#include "core/widgets/TBitBtnWithColor.h"
#include "platform/Messages.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "records/employment/TfrmOStanZatr.h"
#include "support/Need.h"
#include "support/RowTexts.h"
#include "support/SkladnikFormy.h"

#include "ui_TfrmOStanZatr.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>

using namespace brym;
using namespace brym::test;

namespace {

using Okres = TfrmOStanZatr::Okres;

QDate d(int r, int m, int dz) { return QDate(r, m, dz); }

// The messages are compared in full, spacing and line breaks included. kPoOdniesieniu carries the
// reference date 2024-05-10, which the date table pairs with kDzis.
const QString kDwaOtwarte = QStringLiteral("Błąd danych: dopuszczalny jest tylko jeden rekord z pustą datą zwolnienia");
const QString kRelacje = QStringLiteral(" Błąd danych: \r\n Złe relacje pomiędzy datami: zatrudnienia, zwolnienia");
const QString kPoOdniesieniu = QStringLiteral(
    " Błąd danych: \r\n Data zwolnienia nie może być większa od daty odniesienia. \r\n Data odniesienia: 2024-05-10 )");
const QString kTeSameDaty = QStringLiteral(" Błąd danych: \r\n Nie mogą się powtarzać takie same daty zatrudnienia zatrudnienia.");
const QString kZachodzenie = QStringLiteral(
    " Błąd danych: \r\n Niejednoznaczne okresy zatrudnienia - zachodzenie okresów zatrudnienia");
const QString kPrzypisania = QStringLiteral(
    " Błąd danych: \r\n Niezgodność dat zatrudnienia na stanowiskach z datami zatrudnienia w przedsiębiorstwie\r\n"
    " Sprawdź przypisanie wybranej osoby do stanowisk");

// Rows as texts, NULL as "-".
QStringList teksty(const QList<QVariantList> &rows) { return rowTexts(rows, QStringLiteral("-")); }

// Fixture for the employment-periods window on a test database holding station 10 and person 1.
// The messages the window shows are collected in wiadomosci.
class Okresy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        // The global person environment is pointed at this test's database and user.
        noweSrodowisko(t.db(), QStringLiteral("admin"));
        dodajElement(t, 10, 0, 0, 1);
        dodajOsobe(t, 1, 1, QStringLiteral("Nowak"), QStringLiteral("80010112345"));
    }
    // The global environment's database handle is cleared so no later test uses this test's
    // connection.
    void TearDown() override { srodowiskoOsob().db = QSqlDatabase(); }

    // Person 1: periods [2020-01-01, 2022-12-31] and [2023-01-01, open], on station 10 since
    // 2023-01-01; the station's staffing row of 2023 is stale (nobody counted).
    void zatrudniony()
    {
        // An end date of NULL is passed as a null QDate variant, which gives the period with no
        // end.
        ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr", "DataZwol"},
                                 {{1, d(2020, 1, 1), d(2022, 12, 31)}, {1, d(2023, 1, 1), QVariant(QMetaType(QMetaType::QDate))}}));
        przypisz(t, 1, 10, d(2023, 1, 1));
        // The 2023 staffing row starts with every count at 0. A successful OK recounts it to 1 men
        // (see mezczyzni2023), and a refusal or failure leaves it at 0.
        ASSERT_TRUE(t.insertRows(QStringLiteral("OZatrudn"), {"IDStan", "Rok", "Mezczyzni", "Kobiety", "Mlodociani"},
                                 {{10, 2023, 0, 0, 0}}));
    }
    // The periods ordered by start, with a NULL end shown as "-", so a whole table compares as one
    // list.
    QStringList okresyWBazie()
    {
        return teksty(t.rows(QStringLiteral(
            "SELECT IdPrac, CAST(DataZatr AS DATE), CAST(DataZwol AS DATE) FROM OStanZatr ORDER BY DataZatr")));
    }
    int mezczyzni2023() { return t.scalar(QStringLiteral("SELECT Mezczyzni FROM OZatrudn WHERE IDStan = 10 AND Rok = 2023")).toInt(); }
    // The person data handed to the window. Which of PESEL, NIP and NEP appears in the number
    // label depends on identPracow (see PersonLabelsAndRights).
    QVariantMap osoba() const
    {
        return {{"IDOSOBY", 1}, {"NAZWISKO", "Nowak"}, {"IMIE", "Jan"}, {"PESEL", "80010112345"},
                {"NIP", "111"}, {"NEP", "N-7"}};
    }
    // Edits go through the model's setData. It returns false for a cell that cannot be edited,
    // which the release test relies on.
    bool wpisz(int w, int k, const QString &tekst)
    {
        QueryTableModel *m = okno.model();
        return m->setData(m->index(w, k), tekst);
    }
    // The edits of the failure tests: the first period ends earlier, a new one before it.
    void edytuj()
    {
        ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), false));
        // The window lists the newest period first, so row 1 is the 2020 period and the new row is
        // appended as row 2.
        ASSERT_EQ(okno.model()->rowCount(), 2);
        ASSERT_TRUE(wpisz(1, 1, QStringLiteral("2022-06-30")));
        okno.dodajOkres();
        ASSERT_TRUE(wpisz(2, 0, QStringLiteral("2019-01-01")));
        ASSERT_TRUE(wpisz(2, 1, QStringLiteral("2019-12-31")));
    }
    // Reads start and end as displayed, joined by "|". An open end shows as empty text.
    QStringList wOknie() const
    {
        QStringList l;
        for (int w = 0; w < okno.model()->rowCount(); ++w)
            l << okno.model()->data(okno.model()->index(w, 0)).toString() + QLatin1Char('|')
                     + okno.model()->data(okno.model()->index(w, 1)).toString();
        return l;
    }

    // This member is declared first, so the application exists before t, wiadomosci and okno are
    // constructed; members are built in declaration order.
    struct Aplikacja { Aplikacja() { ensureRecordsApplication(); } } aplikacja;
    TestDatabase t;
    MessageRecorder wiadomosci;
    TfrmOStanZatr okno;
};

TEST_F(Okresy, DateRulesAsATableOfPeriodSets)
{
    const QDate brak;
    const struct {
        const char *opis;
        int tryb;
        QList<Okres> okresy;
        QList<Okres> przypisania;
        QString tekst;
    } przypadki[] = {
        {"two open periods", 0, {{d(2010, 1, 1), brak}, {d(2015, 1, 1), brak}}, {}, kDwaOtwarte},
        {"end after the reference date", 0, {{d(2020, 1, 1), d(2024, 5, 11)}}, {}, kPoOdniesieniu},
        {"end on the reference date passes", 0, {{d(2020, 1, 1), d(2024, 5, 10)}}, {}, {}},
        {"end before start", 0, {{d(2020, 2, 1), d(2020, 1, 31)}}, {}, kRelacje},
        {"empty start", 0, {{brak, d(2020, 1, 31)}}, {}, kRelacje},
        {"a one-day period passes", 0, {{d(2020, 2, 1), d(2020, 2, 1)}}, {}, {}},
        {"equal starts", 0, {{d(2020, 1, 1), d(2020, 6, 30)}, {d(2020, 1, 1), brak}}, {}, kTeSameDaty},
        {"an open period starting inside a closed one", 0, {{d(2024, 1, 1), d(2024, 3, 31)}, {d(2024, 3, 1), brak}}, {}, kZachodzenie},
        {"a period ending after the next one starts", 0, {{d(2020, 1, 1), d(2020, 6, 30)}, {d(2020, 3, 1), d(2020, 12, 31)}}, {}, kZachodzenie},
        {"a nested period passes", 0, {{d(2023, 1, 1), d(2023, 12, 31)}, {d(2023, 3, 1), d(2023, 6, 30)}}, {}, {}},
        {"a period starting on the day the other ends passes", 0, {{d(2020, 1, 1), d(2020, 6, 30)}, {d(2020, 6, 30), brak}}, {}, {}},
        {"an overlap behind a nested period", 0,
         {{d(2010, 1, 1), d(2020, 12, 31)}, {d(2012, 1, 1), d(2013, 12, 31)}, {d(2015, 1, 1), brak}}, {}, kZachodzenie},
        {"assignment outside every period", 0, {{d(2020, 1, 1), d(2020, 12, 31)}, {d(2022, 1, 1), brak}},
         {{d(2021, 3, 1), d(2021, 4, 1)}}, kPrzypisania},
        {"open assignment in a closed period", 0, {{d(2020, 1, 1), d(2020, 12, 31)}}, {{d(2020, 2, 1), brak}}, kPrzypisania},
        {"assignment ending after its period", 0, {{d(2020, 1, 1), d(2020, 12, 31)}}, {{d(2020, 2, 1), d(2021, 1, 1)}}, kPrzypisania},
        {"assignments inside periods pass", 0, {{d(2020, 1, 1), d(2020, 12, 31)}, {d(2022, 1, 1), brak}},
         {{d(2020, 1, 1), d(2020, 12, 31)}, {d(2022, 2, 1), brak}}, {}},
        {"release: an earlier assignment is not checked", 1, {{d(2022, 1, 1), d(2024, 4, 30)}},
         {{d(2019, 1, 1), brak}, {d(2022, 2, 1), d(2024, 4, 30)}}, {}},
        {"all periods: the same earlier assignment is", 0, {{d(2022, 1, 1), d(2024, 4, 30)}},
         {{d(2019, 1, 1), brak}, {d(2022, 2, 1), d(2024, 4, 30)}}, kPrzypisania},
        {"release: a later assignment ending after the typed end", 1, {{d(2022, 1, 1), d(2024, 3, 31)}},
         {{d(2022, 2, 1), d(2024, 4, 30)}}, kPrzypisania},
    };
    // Each case starts with no assignments, then gives person 1 the case's assignments on station
    // 10. SprawdzDaty returns an empty text when the periods pass and the error text otherwise.
    // tryb 0 checks all periods and tryb 1 a release.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow")));
        for (const Okres &a : p.przypisania)
            przypisz(t, 1, 10, a.od, a.doDnia);
        // Example "an overlap behind a nested period": sorted by start, 2012–2013 ends before 2015
        // begins, yet 2015 still starts inside 2010–2020. Comparing each period only with the one
        // just before it would miss this overlap, and the expected result is kZachodzenie.
        EXPECT_EQ(TfrmOStanZatr::SprawdzDaty(t.db(), 1, p.okresy, p.tryb, kDzis), p.tekst);
    }
}

TEST_F(Okresy, ValidOkWritesTheChangesWithTheNewPeriodsPersonAndRecounts)
{
    zatrudniony();
    edytuj();
    EXPECT_TRUE(okno.zmieniony());
    // Row 0 is the open 2023 period, row 1 the shortened one and row 2 the added one.
    EXPECT_EQ(wOknie(), (QStringList{"2023-01-01|", "2020-01-01|2022-06-30", "2019-01-01|2019-12-31"}));
    // FormCloseQuery is the OK path. It validates, writes the periods, recounts and returns true.
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    EXPECT_EQ(okresyWBazie(), (QStringList{"1|2019-01-01|2019-12-31", "1|2020-01-01|2022-06-30", "1|2023-01-01|-"}));
    EXPECT_EQ(mezczyzni2023(), 1);
    // After the write the window no longer counts as changed.
    EXPECT_FALSE(okno.zmieniony());
    EXPECT_TRUE(wiadomosci.messages().isEmpty());
}

TEST_F(Okresy, AnInsertedRowIsAChangeAndBelongsToThePersonShown)
{
    ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), false));
    EXPECT_EQ(okno.model()->rowCount(), 0);
    // The Insert key on the grid adds a row, just as dodajOkres does.
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(SKLADNIK(&okno, TfrmOStanZatr, dbDaty), &insert);
    ASSERT_EQ(okno.model()->rowCount(), 1);
    EXPECT_TRUE(okno.zmieniony());
    // The new row is tied to the person shown, without anything being typed.
    EXPECT_EQ(okno.model()->value(0, QStringLiteral("IDPRAC")).toInt(), 1);
    // Nothing typed: the new row has no start and is refused.
    EXPECT_FALSE(okno.FormCloseQuery());
    EXPECT_EQ(wiadomosci.last(), kRelacje);
    ASSERT_TRUE(wpisz(0, 0, QStringLiteral("2024-02-01")));
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    EXPECT_EQ(okresyWBazie(), QStringList{"1|2024-02-01|-"});
}

TEST_F(Okresy, RefusedOkWritesNothingAndKeepsTheEditsInTheOpenWindow)
{
    zatrudniony();
    const QStringList przed = okresyWBazie();
    ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), false));
    okno.show();
    // Clearing the 2020 period's end leaves two periods with no end.
    ASSERT_TRUE(wpisz(1, 1, QString()));   // a second open period
    okno.setResult(-1);
    // The real OK button is clicked. The refusal must keep the dialog open rather than only return
    // false.
    need(okno.findChild<TBitBtnWithColor *>(QStringLiteral("bOK")))->click();
    EXPECT_EQ(wiadomosci.last(), kDwaOtwarte);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.result(), -1);
    // The refused edit is still in the window, so the user can correct it.
    EXPECT_EQ(wOknie(), (QStringList{"2023-01-01|", "2020-01-01|"}));
    EXPECT_TRUE(okno.zmieniony());
    EXPECT_EQ(okresyWBazie(), przed);
    // The staffing count is untouched because validation fails before anything is written.
    EXPECT_EQ(mezczyzni2023(), 0);
}

TEST_F(Okresy, FailureDuringTheApplyRollsBackAndKeepsTheEdits)
{
    const struct {
        const char *opis;
        QString przygotowanie;
        QString usuniecie;   // what makes the next OK pass, empty: none
        QString tekst;
    } przypadki[] = {
        {"insert of the new period",
         "CREATE TRIGGER T_TEST FOR OStanZatr BEFORE INSERT AS BEGIN EXCEPTION E_TEST; END",
         "DROP TRIGGER T_TEST", "blad testowy"},
        {"staffing recount",
         "CREATE TRIGGER T_TEST FOR OZatrudn BEFORE UPDATE AS BEGIN EXCEPTION E_TEST; END",
         "DROP TRIGGER T_TEST", "blad testowy"},
        {"a period changed by another computer",
         "UPDATE OStanZatr SET DataZwol = '2022-11-30' WHERE DataZatr = '2020-01-01'", {},
         "Okres zatrudnienia został zmieniony lub usunięty przez innego użytkownika."},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case starts from the same data, so the window's three rows are the same every time.
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OStanZatr")) && t.exec(QStringLiteral("DELETE FROM OPracow"))
                    && t.exec(QStringLiteral("DELETE FROM OZatrudn")));
        zatrudniony();
        edytuj();
        // The exception object outlives the cases, so it is created only if it is missing.
        if (!t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_TEST'")).toInt()) {
            ASSERT_TRUE(t.exec(QStringLiteral("CREATE EXCEPTION E_TEST 'blad testowy'")));
        }
        ASSERT_TRUE(t.exec(p.przygotowanie));
        // The state before OK is read after the setup, so the third case's change counts as part
        // of it.
        const QStringList przed = okresyWBazie();
        okno.show();
        okno.setResult(-1);
        wiadomosci.clear();
        need(okno.findChild<TBitBtnWithColor *>(QStringLiteral("bOK")))->click();
        // A failure gives exactly one error message, and the window stays open with its result
        // unset.
        ASSERT_EQ(wiadomosci.messages().size(), 1);
        EXPECT_EQ(wiadomosci.messages().first().kind, MessageKind::Error);
        EXPECT_TRUE(wiadomosci.last().contains(p.tekst)) << wiadomosci.last().toStdString();
        EXPECT_TRUE(okno.isVisible());
        EXPECT_EQ(okno.result(), -1);
        // Neither the periods nor the recount keep partial changes: the whole transaction is
        // rolled back.
        EXPECT_EQ(okresyWBazie(), przed);
        EXPECT_EQ(mezczyzni2023(), 0);
        EXPECT_TRUE(okno.zmieniony());
        EXPECT_EQ(wOknie(), (QStringList{"2023-01-01|", "2020-01-01|2022-06-30", "2019-01-01|2019-12-31"}));
        if (!p.usuniecie.isEmpty()) {   // the edits kept are written once the cause is gone
            ASSERT_TRUE(t.exec(p.usuniecie));
            need(okno.findChild<TBitBtnWithColor *>(QStringLiteral("bOK")))->click();
            EXPECT_EQ(okno.result(), QDialog::Accepted);
            // A second OK with the kept edits writes them all and recounts.
            EXPECT_EQ(okresyWBazie(), (QStringList{"1|2019-01-01|2019-12-31", "1|2020-01-01|2022-06-30", "1|2023-01-01|-"}));
            EXPECT_EQ(mezczyzni2023(), 1);
        }
        // The dialog is hidden so the next case can show it again.
        okno.hide();
    }
}

TEST_F(Okresy, UpAndDownAreSwallowedAndNeverDropATypedEdit)
{
    zatrudniony();
    ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), false));
    okno.show();
    QTableView *siatka = SKLADNIK(&okno, TfrmOStanZatr, dbDaty);
    siatka->setFocus();
    const QModelIndex komorka = okno.model()->index(1, 1);
    siatka->setCurrentIndex(komorka);
    // With no editor open, Up and Down are swallowed and the current cell stays on row 1.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {   // no editor: the row stays
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(siatka, &e);
        EXPECT_EQ(siatka->currentIndex(), komorka);
    }
    siatka->edit(komorka);
    // A QPointer turns null if the editor is deleted, so the check after each key shows that the
    // key did not close the edit.
    QPointer<QLineEdit> edytor = siatka->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(edytor);
    edytor->setText(QStringLiteral("2022-06-30"));
    // Down on the last row must neither commit the edit nor move the cursor.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(edytor, &e);
        ASSERT_TRUE(edytor);
        EXPECT_TRUE(edytor->isVisible());
        EXPECT_EQ(edytor->text(), QStringLiteral("2022-06-30"));
        EXPECT_EQ(siatka->currentIndex(), komorka);
    }
    // Down on the last row did not append a row.
    EXPECT_EQ(okno.model()->rowCount(), 2);
    // OK takes the edit still open.
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    EXPECT_EQ(okresyWBazie(), (QStringList{"1|2020-01-01|2022-06-30", "1|2023-01-01|-"}));
}

TEST_F(Okresy, CancelWithChangesAsksAndNoKeepsTheWindowOpen)
{
    zatrudniony();
    const QStringList przed = okresyWBazie();
    ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), false));
    okno.show();
    ASSERT_TRUE(wpisz(1, 1, QStringLiteral("2022-06-30")));
    // The first Cancel is answered No and the second Yes.
    wiadomosci.scriptAnswers({Answer::No, Answer::Yes});
    okno.setResult(-1);
    auto *anuluj = need(okno.findChild<TBitBtnWithColor *>(QStringLiteral("bAnuluj")));
    anuluj->click();
    // One question was asked for the first click: whether to cancel the changes.
    ASSERT_EQ(wiadomosci.messages().size(), 1);
    EXPECT_EQ(wiadomosci.messages().last().text, QStringLiteral("Chcesz anulować zmiany?"));
    EXPECT_EQ(wiadomosci.messages().last().caption, QStringLiteral("Anulować?"));
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(wOknie().value(1), QStringLiteral("2020-01-01|2022-06-30"));
    // After Yes the window closes as rejected and the edit is never written.
    anuluj->click();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Rejected);
    EXPECT_EQ(okresyWBazie(), przed);
    // Without changes neither button asks or writes.
    ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), false));
    wiadomosci.clear();
    EXPECT_TRUE(okno.zgodaNaAnulowanie());
    EXPECT_TRUE(okno.FormCloseQuery());
    EXPECT_TRUE(wiadomosci.messages().isEmpty());
    EXPECT_EQ(okresyWBazie(), przed);
}

TEST_F(Okresy, ReleaseShowsOnlyTheOpenPeriodWithItsStartFixed)
{
    zatrudniony();
    // The assignment now ends on the release day, so it does not end after the typed end.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OPracow SET DataZak = '2024-04-30'")));
    // Release mode shows only the open period.
    ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Zwolnienie, osoba(), false));
    EXPECT_EQ(wOknie(), QStringList{"2023-01-01|"});
    // Its start cannot be edited, either through the flags or through setData.
    EXPECT_FALSE(okno.model()->flags(okno.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(wpisz(0, 0, QStringLiteral("2023-02-01")));
    okno.dodajOkres();   // no new period while releasing
    EXPECT_EQ(okno.model()->rowCount(), 1);
    // Only the end date is typed, and OK writes it onto the open period.
    ASSERT_TRUE(wpisz(0, 1, QStringLiteral("2024-04-30")));
    ASSERT_TRUE(okno.FormCloseQuery()) << wiadomosci.last().toStdString();
    EXPECT_EQ(okresyWBazie(), (QStringList{"1|2020-01-01|2022-12-31", "1|2023-01-01|2024-04-30"}));
}

TEST_F(Okresy, PersonLabelsAndRights)
{
    const struct {
        int identPracow, aOsob;
        bool niedostepna;
        QString numer;
        bool edytowalna;
    } przypadki[] = {
        {7, 2, false, "(nep: N-7)", true},
        {3, 2, true, "(pesel: 80010112345)", false},
        {2, 1, false, "(nip: 111)", false},
        {0, 0, false, "", false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.numer.toStdString());
        srodowiskoOsob().identPracow = p.identPracow;
        srodowiskoOsob().aOsob = p.aOsob;
        ASSERT_TRUE(okno.przygotuj(TfrmOStanZatr::Wszystkie, osoba(), p.niedostepna));
        // The label ends with a space after the first name.
        EXPECT_EQ(SKLADNIK(&okno, TfrmOStanZatr, lDaneOs)->text(), QStringLiteral("Nowak Jan "));
        EXPECT_EQ(SKLADNIK(&okno, TfrmOStanZatr, lNumer)->text(), p.numer);
        EXPECT_EQ(okno.edytowalna(), p.edytowalna);
        // dodajOkres adds a row only when the window is editable.
        okno.dodajOkres();
        EXPECT_EQ(okno.model()->rowCount(), p.edytowalna ? 1 : 0);
    }
}

TEST(OknoOkresow, LayoutKeptColouredButtonsHelpContextAndFixedWidth)
{
    ensureRecordsApplication();
    // Removing the layout file first means only the geometry saved here can be restored.
    QFile::remove(plikUkladu());
    const QRect zapisana(12, 14, 387, 340);
    {
        TfrmOStanZatr w;
        w.setGeometry(zapisana);
    }
    TfrmOStanZatr w;
    EXPECT_EQ(w.objectName(), QStringLiteral("frmOStanZatr"));
    EXPECT_EQ(w.geometry(), zapisana);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Okresy zatrudnienia w przedsiębiorstwie"));
    EXPECT_EQ(w.property("HelpContext").toInt(), 32500);
    // The width is fixed at 387, and the height cannot go below 289.
    w.resize(100, 100);
    EXPECT_EQ(w.size(), QSize(387, 289));
    w.resize(600, 500);
    EXPECT_EQ(w.size(), QSize(387, 500));
    // Both buttons carry the same colour value.
    for (const char *nazwa : {"bOK", "bAnuluj"})
        EXPECT_EQ(need(w.findChild<TBitBtnWithColor *>(QString::fromLatin1(nazwa)))->color(), 12577264) << nazwa;
}

// The personal-data window's buttons open the periods of the current person: "Zatrudnienie"
// all of them, the release button only the open one.
TEST_F(Okresy, PersonalDataButtonsOpenThePeriodsOfTheCurrentPerson)
{
    zatrudniony();
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OPracow SET DataZak = '2024-04-30'")));
    TfrmDanOs danOs;
    // The personal-data window is prepared, shown and placed on person 1's row, so its buttons act
    // on that person.
    danOs.przygotujListe(false);
    danOs.FormShow();
    danOs.ustawListe(0);
    danOs.ustawBiezacyWiersz(danOs.modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), 1));
    // Each case gives the button to press, the mode the periods window must open in, and the rows
    // it must list.
    const struct { const char *co; std::function<void()> klik; int tryb; QStringList wiersze; } przypadki[] = {
        {"Zatrudnienie", [&] { danOs.bZatrudnienieClick(); }, TfrmOStanZatr::Wszystkie,
         {"2023-01-01|", "2020-01-01|2022-12-31"}},
        {"Zwolnij", [&] { danOs.bUsun_jkClick(); }, TfrmOStanZatr::Zwolnienie, {"2023-01-01|"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        // Yes answers the release confirmation; the Zatrudnienie button asks nothing.
        wiadomosci.scriptAnswers({Answer::Yes});   // "Zwolnić osobę ?"
        bool otwarte = false;
        // The click opens the periods dialog modally and does not return until it closes. This
        // timer runs inside that dialog's loop, checks the global frmOStanZatr and then rejects it
        // so the click returns.
        QTimer::singleShot(0, [&] {
            otwarte = frmOStanZatr->isVisible();
            EXPECT_EQ(frmOStanZatr->tryb(), p.tryb);
            EXPECT_EQ(frmOStanZatr->idPrac(), 1);
            // The first name comes from the list data set up by dodajOsobe, not from the osoba()
            // map.
            EXPECT_EQ(SKLADNIK(frmOStanZatr, TfrmOStanZatr, lDaneOs)->text(), QStringLiteral("Nowak I1 "));
            QStringList l;
            for (int w = 0; w < frmOStanZatr->model()->rowCount(); ++w)
                l << frmOStanZatr->model()->data(frmOStanZatr->model()->index(w, 0)).toString() + QLatin1Char('|')
                         + frmOStanZatr->model()->data(frmOStanZatr->model()->index(w, 1)).toString();
            EXPECT_EQ(l, p.wiersze);
            frmOStanZatr->reject();
        });
        p.klik();
        // otwarte shows that the timer really ran while the dialog was visible.
        EXPECT_TRUE(otwarte);
    }
}

} // namespace
