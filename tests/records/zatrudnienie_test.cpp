// The employment window of a work station on a real database: new rows and their refusals,
// the yearly staffing rows, release and removal, OK and Cancel in the window's transaction,
// the change flag, and the station's edit session against a second computer.

#include "OsobyFixture.h"

#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/settings/ProgramState.h"
#include "core/login/PolitykaHasel.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TfrmStanowiska.h"
#include "core/structure/TStrukt.h"
#include "platform/BgrColor.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "records/employment/TfrmZatrudnienie.h"
#include "support/Login.h"
#include "support/RowTexts.h"
#include "ui_TfrmZatrudnienie.h"
#include "support/SkladnikFormy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace brym;
using namespace brym::test;

namespace {

// Error shown when the chosen person has no open period in the enterprise.
const QString kNieZatrudniony = QStringLiteral(
    "Brak możliwości zatrudnienia tego pracownika (nie jest on aktualnie zatrudniony w przedsiębiorstwie)."
    " W celu jego ponownego zatrudnienia należy w oknie z danymi osobowymi pracowników dwukrotnie kliknąć"
    " na odpowiadającą mu pozycję.");
// Second question when the release would leave the person on no visible station. The \r\n breaks
// are part of the text.
const QString kJedynePrzypisanie = QStringLiteral(
    "Wybranego pracownika należy najpierw zatrudnić na innym stanowisku\r\na potem dopiero zwolnić z"
    " aktualnie wybranego stanowiska !!!\r\n\r\nPracownik będzie niedostępny, czy mimo to zwolnić ?");
// Second question for removing an assignment that starts before the station's last assessment
// session, with "\n\r" in the order the program writes it.
const QString kUsunPoSesji = QStringLiteral(
    "Czy na pewno usunąć informacje o danym pracowniku ze stanowiska ?\n\r(Usunięcie może wpłynąć na zmianę"
    " oceny ryzyka zawodowego na stanowisku !!!)");

// Station 10 under element 1; the reference date kDzis (10.05.2024).
class Zatrudnienie : public ::testing::Test {
protected:
    // Builds station 10 under element 1 in both the database and the user's tree, then creates a
    // fresh window. The dd.MM.yyyy format is what the message texts and the setData strings below
    // rely on.
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
        // Module options go back to their defaults, because some tests change KZS.
        brym::opcjeModulu() = OpcjeModulu();
        SrodowiskoOsob &e = noweSrodowisko(program.db(), QStringLiteral("admin"));
        dodajElement(t, 1, 0, 0, 0);
        dodajElement(t, 10, 1, 1, 1);
        // The tree holds elements 1 and 10, matching the rows added to the database just above.
        e.drzewo = {{1, 0, 0, 0, "1", "E1", {}}, {10, 1, 1, 1, "10", "E10", {}}};
        e.wybranyWezel = 1;
        okno = std::make_unique<TfrmZatrudnienie>();
    }
    void TearDown() override
    {
        // The window goes before the chooser that frmDanOs points at.
        okno.reset();
        delete frmDanOs;
        FormatyProgramu::reset();
    }
    // A person with an open period in the enterprise.
    void osoba(int id, int plec, const QString &nazwisko = {})
    {
        dodajOsobe(t, id, plec, nazwisko);
        // The period from 2019-01-01 has no end, so the person counts as employed in the
        // enterprise at kDzis.
        ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{id, QDate(2019, 1, 1)}}));
    }
    // The chooser picks the person from the list of all persons (0: the user cancels it).
    void wybieraj(int id)
    {
        // Replaces the window's chooser runner. It shows the list of all persons, makes the row of
        // id current and accepts it, or cancels when id is 0.
        okno->uruchomWybor = [id](QDialog *d) {
            auto *wybor = static_cast<TfrmDanOs *>(d);
            wybor->FormShow();
            wybor->ustawListe(0);
            if (id == 0) {
                static_cast<QDialog *>(wybor)->done(QDialog::Rejected);
                return int(QDialog::Rejected);
            }
            wybor->ustawBiezacyWiersz(wybor->modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), id));
            static_cast<QDialog *>(wybor)->done(QDialog::Accepted);
            return int(QDialog::Accepted);
        };
    }
    // Grid row of a person, or a negative value once the person is gone from the grid.
    int wiersz(int id) { return okno->rpPracow()->findRow(QStringLiteral("IDPRAC"), id); }
    // Rows of a statement on the fixture's connection as texts, NULL as "<null>".
    QStringList wiersze(const char *sql) { return rowTexts(t.rows(QLatin1String(sql)), QStringLiteral("<null>")); }
    // What another computer sees of the tables the window writes.
    QStringList stan()
    {
        // A separate connection sees only what has been committed, so equal snapshots before and
        // after show that the window's transaction wrote nothing visible.
        QSqlDatabase inny = t.open(QStringLiteral("Inny"));
        QStringList out;
        for (const char *sql : {"SELECT IdPrac, IdStan, DataZatr, DataZak, IdZawod, SzkWstepne, SzkOkres FROM OPracow"
                                " ORDER BY 1, 2, 3",
                                "SELECT IdStan, Rok, Mezczyzni, Kobiety, Mlodociani, Nocni FROM OZatrudn ORDER BY 1, 2",
                                "SELECT IdOsoby, Nazwisko FROM ODanOs ORDER BY 1",
                                "SELECT IdPrac, DataZatr, DataZwol FROM OStanZatr ORDER BY 1, 2",
                                "SELECT Id, ZmStrZatr FROM OStanow ORDER BY 1"}) {
            out << rowTexts(TestDatabase::rows(inny, QLatin1String(sql)), QStringLiteral("<null>"));
            // The separator keeps each table's rows apart, so a row cannot move between tables
            // without changing the list.
            out << QStringLiteral("--");
        }
        return out;
    }

    TestDatabase t;
    PolaczenieProgramu program{t};
    MessageRecorder wiadomosci;
    std::unique_ptr<TfrmZatrudnienie> okno;
};

// Person 5 has only a closed period. Person 6 starts on the station on 2024-06-01, after kDzis, so
// the person is not in the grid but is still refused, with that date in the message.
TEST_F(Zatrudnienie, NewRowIsRefusedWithItsTextAndNothingIsKept)
{
    dodajOsobe(t, 5, 1, QStringLiteral("Bezokresu"));   // his only period in the enterprise is closed
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr", "DataZwol"},
                             {{5, QDate(2019, 1, 1), QDate(2020, 1, 1)}}));
    osoba(6, 2, QStringLiteral("Pozniej"));
    przypisz(t, 6, 10, QDate(2024, 6, 1));   // starts after the reference date: not in the grid
    const struct { const char *co; int id; QString tekst; } przypadki[] = {
        {"no open period in the enterprise", 5, kNieZatrudniony},
        {"employed on the station later", 6, QStringLiteral("Ta osoba jest już zatrudniona na stanowisku w dniu: 01.06.2024")},
    };
    // Snapshot of all assignments, compared after both refusals.
    const QStringList przed = wiersze("SELECT IdPrac, IdStan, DataZatr, DataZak FROM OPracow ORDER BY 1, 2, 3");
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        okno->przygotuj(10);
        wiadomosci.clear();
        wybieraj(p.id);
        okno->bDodajClick();
        ASSERT_EQ(wiadomosci.messages().size(), 1) << wiadomosci.texts().join('|').toStdString();
        EXPECT_EQ(wiadomosci.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(wiadomosci.messages()[0].text, p.tekst);
        EXPECT_EQ(wiadomosci.messages()[0].caption, QStringLiteral("Zatrudnienie na stanowisku"));
        EXPECT_EQ(okno->rpPracow()->rowCount(), 0);
        EXPECT_FALSE(okno->rpPracow()->hasChanges());
        // A commit with nothing to write succeeds. Person 6 keeps only the row added by przypisz,
        // and person 5 has none.
        ASSERT_TRUE(okno->zatwierdz());
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE IdPrac = ?"), {p.id}).toInt(),
                  p.id == 6 ? 1 : 0);
    }
    EXPECT_EQ(wiersze("SELECT IdPrac, IdStan, DataZatr, DataZak FROM OPracow ORDER BY 1, 2, 3"), przed);
}

// The 2023 row is stored and 2024 is missing. The window adds 2024 as a new row counted from the
// assignments. Person 3's row ends on 2024-03-01, so the 2024 count keeps persons 1 and 2:
// MEZCZYZNI 1, KOBIETY 1, MLODOCIANI 0, NOCNI 0, total 2.
TEST_F(Zatrudnienie, StationWithoutTheCurrentYearGetsItsRowCountedFromTheDatabase)
{
    osoba(1, 1);
    osoba(2, 2);
    osoba(3, 4);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    przypisz(t, 2, 10, QDate(2021, 1, 1));
    przypisz(t, 3, 10, QDate(2021, 1, 1), QDate(2024, 3, 1));   // gone before the year ends
    ASSERT_TRUE(t.insertRows(QStringLiteral("OZatrudn"), {"IDStan", "Rok", "Mezczyzni", "Kobiety", "Mlodociani", "Nocni"},
                             {{10, 2023, 1, 1, 1, 2}}));
    // Cancel runs first, so the OK pass starts from an unchanged database and writes the same new
    // row.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const QStringList przed = stan();
        okno->przygotuj(10);
        CachedRowsModel *lata = okno->rpZatrudnienie();
        ASSERT_EQ(lata->rowCount(), 2);
        const int w = lata->findRow(QStringLiteral("ROK"), 2024);
        ASSERT_EQ(w, 1);
        // The 2024 row is new in the cache until OK writes it.
        EXPECT_EQ(lata->stan(w), CachedRowsModel::Stan::Nowy);
        EXPECT_EQ(lata->data(lata->index(w, 1)).toString(), "2");
        EXPECT_EQ(std::tuple(lata->value(w, "MEZCZYZNI").toInt(), lata->value(w, "KOBIETY").toInt(),
                             lata->value(w, "MLODOCIANI").toInt(), lata->value(w, "NOCNI").toInt()),
                  std::tuple(1, 1, 0, 0));
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, eWszyscy)->text(), "2");
        // Yes answers a question asked on leaving the window; in the Cancel pass it is the close
        // question.
        wiadomosci.scriptAnswers({Answer::Yes});
        ASSERT_TRUE(ok ? okno->zatwierdz() : okno->anuluj());
        if (ok) {
            EXPECT_EQ(wiersze("SELECT Rok, Mezczyzni, Kobiety, Mlodociani, Nocni FROM OZatrudn ORDER BY Rok"),
                      QStringList({"2023|1|1|1|2", "2024|1|1|0|0"}))
                << "the juvenile ended in 2024: counted in 2023, not in 2024";
            EXPECT_EQ(wiadomosci.last(), "Koniec procedury.");
        } else {
            EXPECT_EQ(stan(), przed);
            EXPECT_EQ(wiadomosci.messages().last().caption, "Zamknąć okno ?");
        }
        // Both OK and Cancel end the window's transaction.
        EXPECT_FALSE(okno->transakcjaOtwarta());
    }
}

// For 2023 a row counts when it is open on 31 December. An end on 2024-01-01 counts and an end on
// 2023-12-31 does not, so the end day is excluded. A start on 31 December counts; a start on 1
// January 2024 does not.
TEST_F(Zatrudnienie, YearCountsThoseEmployedOnItsLastDay)
{
    osoba(1, 1);
    okno->przygotuj(10);
    const struct { const char *co; QDate od, doDnia; int liczba; } przypadki[] = {
        {"ends on 1 January of the next year", QDate(2020, 1, 1), QDate(2024, 1, 1), 1},
        {"ends on 31 December", QDate(2020, 1, 1), QDate(2023, 12, 31), 0},
        {"no end", QDate(2020, 1, 1), QDate(), 1},
        {"starts on 31 December", QDate(2023, 12, 31), QDate(), 1},
        {"starts on 1 January of the next year", QDate(2024, 1, 1), QDate(), 0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each case counts only its own single assignment.
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow")));
        przypisz(t, 1, 10, p.od, p.doDnia);
        const TfrmZatrudnienie::LiczbyRoku l = okno->LiczZatrudnionychWRoku(2023);
        // Person 1 has plec 1 and falls under mezczyzni, so both counts equal the case's number.
        EXPECT_EQ(std::tuple(l.ogolem, l.mezczyzni), std::tuple(p.liczba, p.liczba));
    }
}

// Person 1 is also on station 20, which is not in the user's tree. Person 2 is also on station 11,
// which is. With aOsobWysw 0, only person 1 gets the second question.
TEST_F(Zatrudnienie, ReleaseFromTheOnlyVisibleStationAsksAndNoKeepsHimEmployed)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsobWysw = 0;
    dodajElement(t, 11, 1, 1, 1);
    dodajElement(t, 20, 0, 0, 1);   // not in the user's tree
    e.drzewo.append({11, 1, 1, 1, "11", "E11", {}});
    osoba(1, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    przypisz(t, 1, 20, QDate(2020, 1, 1));
    osoba(2, 1);
    przypisz(t, 2, 10, QDate(2020, 1, 1));
    przypisz(t, 2, 11, QDate(2020, 1, 1));   // another visible station
    const struct { const char *co; int id; QList<Answer> odpowiedzi; QStringList pytania; bool zwolniony; } przypadki[] = {
        {"only visible station, No", 1, {Answer::Yes, Answer::No}, {"Zwolnić pracownika?", kJedynePrzypisanie}, false},
        {"only visible station, Yes", 1, {Answer::Yes, Answer::Yes}, {"Zwolnić pracownika?", kJedynePrzypisanie}, true},
        {"another visible station", 2, {Answer::Yes}, {"Zwolnić pracownika?"}, true},
        {"not confirmed", 2, {Answer::No}, {"Zwolnić pracownika?"}, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        okno->przygotuj(10);
        okno->ustawBiezacyWiersz(wiersz(p.id));
        wiadomosci.clear();
        wiadomosci.scriptAnswers(p.odpowiedzi);
        okno->bUsunClick();
        EXPECT_EQ(wiadomosci.texts(), p.pytania);
        if (p.pytania.size() > 1) {
            EXPECT_EQ(wiadomosci.messages()[1].caption, "Zwolnić pracownika ?");
        }
        // A release sets DATAZAK in the cache to kDzis; a refusal leaves it NULL, compared here as
        // an empty QDate.
        const QVariant koniec = okno->rpPracow()->value(wiersz(p.id), "DATAZAK");
        EXPECT_EQ(koniec.isNull() ? QDate() : koniec.toDate(), p.zwolniony ? kDzis : QDate());
        wiadomosci.scriptAnswers({Answer::Yes});
        // Cancelling with Yes drops the case's change, so the next case starts from the stored
        // rows.
        ASSERT_TRUE(okno->anuluj());
    }
}

// The session dated 2022-01-01 lies after person 1's start in 2020 and before person 2's start in
// 2023, so only person 1's removal asks a second time.
TEST_F(Zatrudnienie, RemovalOfAnAssignmentFromBeforeTheLastAssessmentAsksAgain)
{
    dodajSesje(t, 1, 10, QDate(2022, 1, 1), true);
    osoba(1, 1);
    osoba(2, 2);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    przypisz(t, 2, 10, QDate(2023, 1, 1));
    const struct { const char *co; int id; QList<Answer> odpowiedzi; int pytan; bool usuniety; } przypadki[] = {
        {"before the session, No the second time", 1, {Answer::Yes, Answer::No}, 2, false},
        {"before the session, Yes twice", 1, {Answer::Yes, Answer::Yes}, 2, true},
        {"after the session", 2, {Answer::Yes}, 1, true},
        {"not confirmed", 2, {Answer::No}, 1, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        okno->przygotuj(10);
        okno->ustawBiezacyWiersz(wiersz(p.id));
        wiadomosci.clear();
        wiadomosci.scriptAnswers(p.odpowiedzi);
        // bUsun_jkClick removes the row from the grid, whereas bUsunClick releases it with an end
        // date.
        okno->bUsun_jkClick();
        ASSERT_EQ(wiadomosci.messages().size(), p.pytan);
        EXPECT_EQ(wiadomosci.messages()[0].text, "Usunąć pracownika ze stanowiska?");
        if (p.pytan > 1) {
            EXPECT_EQ(wiadomosci.messages()[1].text, kUsunPoSesji);
            EXPECT_EQ(wiadomosci.messages()[1].caption, "Usuwanie danych pracownika");
        }
        EXPECT_EQ(wiersz(p.id) < 0, p.usuniety);
        // eWszyscy follows the grid: 2 persons, or 1 after a removal.
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, eWszyscy)->text(), p.usuniety ? "1" : "2");
        wiadomosci.scriptAnswers({Answer::Yes});
        ASSERT_TRUE(okno->anuluj());
    }
}

// Cancel after every kind of change, a person added in the chooser included.
TEST_F(Zatrudnienie, CancelLeavesTheDatabaseExactlyAsBefore)
{
    osoba(1, 1);
    osoba(2, 2);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    // Occupation 711 is the first entry of the DBLNewZaw list used below.
    ASSERT_TRUE(t.insertRows(QStringLiteral("DNewZawody2010"), {"Id", "NrPoz", "Kod", "Nazwa"},
                             {{711, 4, "711101", "Murarz"}}));
    // The chooser's new person takes its Id from GenIdOsoby; starting at 100 keeps it clear of
    // persons 1 and 2.
    ASSERT_TRUE(t.exec(QStringLiteral("SET GENERATOR GenIdOsoby TO 100")));
    const QStringList przed = stan();
    okno->przygotuj(10);
    // In the chooser the user adds a new person first and then picks the one he meant.
    okno->uruchomWybor = [](QDialog *d) {
        auto *wybor = static_cast<TfrmDanOs *>(d);
        wybor->FormShow();
        wybor->ustawListe(0);
        wybor->bDodajClick();
        QueryTableModel *m = wybor->modelWidoczny();
        const int w = wybor->biezacyWiersz();
        EXPECT_TRUE(m->setData(m->index(w, 1), QStringLiteral("Dudek")));
        EXPECT_TRUE(m->setData(m->index(w, 2), QStringLiteral("Jan")));
        EXPECT_TRUE(m->setData(m->index(w, 3), QStringLiteral("44051401359")));
        EXPECT_TRUE(wybor->tbDanOsPost());
        wybor->ustawBiezacyWiersz(m->findRow(QStringLiteral("IDOSOBY"), 2));
        static_cast<QDialog *>(wybor)->done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
    okno->bDodajClick();
    ASSERT_GE(wiersz(2), 0) << wiadomosci.texts().join('|').toStdString();
    // The chooser wrote Dudek inside the window's transaction: the window's connection sees him,
    // while the other connection does not.
    EXPECT_EQ(stan(), przed) << "nobody else sees the chooser's write";
    EXPECT_EQ(sqlScalar(program.db(), QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE Nazwisko = 'Dudek'")).toInt(), 1);
    okno->ustawBiezacyWiersz(wiersz(1));
    SKLADNIK(okno, TfrmZatrudnienie, cbSzkWstepne)->click();
    SKLADNIK(okno, TfrmZatrudnienie, DBLNewZaw)->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, the signal the window reacts to, so it is
    // emitted by hand.
    emit SKLADNIK(okno, TfrmZatrudnienie, DBLNewZaw)->activated(0);
    EXPECT_EQ(okno->rpPracow()->value(wiersz(1), "IDZAWOD").toInt(), 711);
    EXPECT_EQ(okno->rpPracow()->value(wiersz(1), "SZKWSTEPNE").toString(), "t");
    // Third kind of change: an end date set directly on the row.
    EXPECT_TRUE(okno->ustawPole(wiersz(1), "DATAZAK", QDateTime(QDate(2024, 5, 1), QTime(0, 0))));
    // No keeps the window and its transaction open with every edit.
    wiadomosci.scriptAnswers({Answer::No});
    EXPECT_FALSE(okno->anuluj()) << "No keeps the window open";
    EXPECT_TRUE(okno->transakcjaOtwarta());
    wiadomosci.scriptAnswers({Answer::Yes});
    ASSERT_TRUE(okno->anuluj());
    // Yes rolls back the edits, the new assignment and Dudek.
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE Nazwisko = 'Dudek'")).toInt(), 0);
}

// A user who sees a part of the structure with more than 400 stations: the chooser makes no Id
// table beside the window's transaction (its drop would wait for that transaction), and the
// window commits or rolls back only its own work.
TEST_F(Zatrudnienie, ChooserOfARestrictedUserWithManyStationsWorksInsideTheWindow)
{
    // 402 more stations, Ids 100 to 501, make the tree larger than the 400 the comment above
    // speaks of. Person 7's only station, 300, is among them, so the chooser lists exactly that
    // person.
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsobWysw = 0;
    for (int i = 0; i < 402; ++i)
        e.drzewo.append({100 + i, 1, 1, 1, QString::number(i), QStringLiteral("S%1").arg(i), {}});
    osoba(7, 1, QStringLiteral("Daleki"));
    przypisz(t, 7, 300, QDate(2020, 1, 1));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const QStringList przed = stan();
        okno->przygotuj(10);
        QStringList lista;
        okno->uruchomWybor = [&lista](QDialog *d) {
            auto *wybor = static_cast<TfrmDanOs *>(d);
            wybor->FormShow();
            wybor->ustawListe(0);   // "zatrudnione": persons on the stations of the user's structure
            // No temporary Id table: its later drop would wait for the window's open transaction.
            EXPECT_TRUE(wybor->tabelaTymczasowa().isEmpty());
            for (int i = 0; i < wybor->modelWidoczny()->rowCount(); ++i)
                lista << wybor->modelWidoczny()->value(i, QStringLiteral("NAZWISKO")).toString();
            wybor->ustawBiezacyWiersz(0);
            static_cast<QDialog *>(wybor)->done(QDialog::Accepted);
            return int(QDialog::Accepted);
        };
        // Cancel runs first, so in the OK pass the list again holds only Daleki.
        okno->bDodajClick();
        EXPECT_EQ(lista, QStringList{"Daleki"});
        ASSERT_GE(wiersz(7), 0) << wiadomosci.texts().join('|').toStdString();
        wiadomosci.scriptAnswers({Answer::Yes});
        ASSERT_TRUE(ok ? okno->zatwierdz() : okno->anuluj());
        if (ok) {
            // OK adds station 10 beside the existing station 300 row.
            EXPECT_EQ(wiersze("SELECT IdPrac, IdStan FROM OPracow ORDER BY IdStan"), QStringList({"7|10", "7|300"}));
        } else {
            EXPECT_EQ(stan(), przed);
        }
    }
}

TEST_F(Zatrudnienie, OkWritesTheRowsTheYearlyCountsAndTheChangeFlag)
{
    // A session on 2024-01-15 makes Adam's removal, from before it, ask twice.
    dodajSesje(t, 1, 10, QDate(2024, 1, 15), true);
    osoba(1, 1, QStringLiteral("Adam"));
    osoba(2, 2, QStringLiteral("Beata"));
    osoba(3, 2, QStringLiteral("Cecylia"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    przypisz(t, 3, 10, QDate(2021, 1, 1));
    okno->przygotuj(10);
    wybieraj(2);
    okno->bDodajClick();
    ASSERT_GE(wiersz(2), 0) << wiadomosci.texts().join('|').toStdString();
    okno->ustawBiezacyWiersz(wiersz(2));
    // Beata's periodic training flag is set, stored as "t".
    SKLADNIK(okno, TfrmZatrudnienie, cbSzkOkres)->click();
    // The man's row goes (before the session: asked twice); Cecylia's start moves.
    okno->ustawBiezacyWiersz(wiersz(1));
    wiadomosci.scriptAnswers({Answer::Yes, Answer::Yes});
    // The keyboard delete removes Adam's row, as bUsun_jkClick does, after the two questions.
    okno->DBGrid1CtrlDelete();
    ASSERT_LT(wiersz(1), 0);
    CachedRowsModel *m = okno->rpPracow();
    // Column 4 holds the start date; Cecylia moves from 01.01.2021 to 01.02.2021.
    ASSERT_TRUE(m->setData(m->index(wiersz(3), 4), QStringLiteral("01.02.2021")));
    EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, eWszyscy)->text(), "2");
    EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, eKobiety)->text(), "2");
    // The flag stays 0 until OK writes.
    EXPECT_EQ(flaga(t, 10), 0);

    wiadomosci.clear();
    ASSERT_TRUE(okno->zatwierdz()) << wiadomosci.texts().join('|').toStdString();
    // The first report names the station, then under 1) the keys as stored for Adam and Cecylia's
    // old start, and under 2) the keys written. The second report has nothing under 3) and the
    // 2024 year row under 4).
    ASSERT_EQ(wiadomosci.texts().size(), 3);
    EXPECT_EQ(wiadomosci.texts()[0],
              "OStrukt.Id: 10\n\rOSTANOW.Id: 10\n\r1)\n\r"
              "IdStan: 10  IdPrac: 1  DataZatr: 01.01.2020\n\rIdStan: 10  IdPrac: 3  DataZatr: 01.01.2021\n\r"
              "2)\n\rIdStan: 10  IdPrac: 3  DataZatr: 01.02.2021\n\rIdStan: 10  IdPrac: 2  DataZatr: 10.05.2024\n\r");
    EXPECT_EQ(wiadomosci.texts()[1], "3)\n\r4)\n\rIdStan: 10  Rok: 2024\n\r");
    EXPECT_EQ(wiadomosci.texts()[2], "Koniec procedury.");
    // Beata starts on kDzis with only the periodic flag; Cecylia keeps her flags with the new
    // start.
    EXPECT_EQ(wiersze("SELECT IdPrac, CAST(DataZatr AS DATE), DataZak, SzkWstepne, SzkOkres, IdUmowy FROM OPracow"
                      " ORDER BY IdPrac"),
              QStringList({"2|2024-05-10|<null>|n|t|0", "3|2021-02-01|<null>|n|n|0"}));
    // Only the 2024 row is written: two women and no man.
    EXPECT_EQ(wiersze("SELECT Rok, Mezczyzni, Kobiety, Mlodociani, Nocni FROM OZatrudn"), QStringList{"2024|0|2|0|0"});
    EXPECT_EQ(flaga(t, 10), 1) << "no man at the session date any more";
}

TEST_F(Zatrudnienie, FailureDuringTheApplyLeavesNothingWrittenAndKeepsTheEdits)
{
    osoba(1, 1);
    osoba(2, 2);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    // Inserting the year row into OZatrudn fails, after the assignment writes have run.
    wstawianieZawodzi(t, "OZatrudn");   // the last write of the apply fails
    const QStringList przed = stan();
    okno->przygotuj(10);
    wybieraj(2);
    okno->bDodajClick();
    okno->ustawBiezacyWiersz(wiersz(1));
    wiadomosci.scriptAnswers({Answer::Yes});
    okno->bUsun_jkClick();
    wiadomosci.clear();
    // The failed apply returns false and shows the database error last.
    EXPECT_FALSE(okno->zatwierdz());
    ASSERT_FALSE(wiadomosci.messages().isEmpty());
    EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Error);
    EXPECT_TRUE(wiadomosci.last().contains("blad testowy")) << wiadomosci.last().toStdString();
    // Nothing reached the database: the other connection sees the starting state.
    EXPECT_EQ(stan(), przed);
    // The transaction and the cached edits survive, so the user can retry OK or cancel.
    EXPECT_TRUE(okno->transakcjaOtwarta());
    EXPECT_TRUE(okno->rpPracow()->hasChanges());
    EXPECT_GE(wiersz(2), 0);
    EXPECT_LT(wiersz(1), 0);
    wiadomosci.scriptAnswers({Answer::Yes});
    // Cancel after the failure still leaves the database as it was.
    ASSERT_TRUE(okno->anuluj());
    EXPECT_EQ(stan(), przed);
}

TEST_F(Zatrudnienie, StartDateOfAnotherRowOfThePersonIsRefusedAndTheOldValueStays)
{
    osoba(1, 1);
    // The closed 2020 row is not shown at kDzis, yet its key (person, station, start) is taken.
    przypisz(t, 1, 10, QDate(2020, 1, 1), QDate(2020, 12, 31));   // not shown at the reference date
    przypisz(t, 1, 10, QDate(2022, 1, 1));
    okno->przygotuj(10);
    CachedRowsModel *m = okno->rpPracow();
    ASSERT_EQ(m->rowCount(), 1);
    const QModelIndex data = m->index(0, 4);
    // Moving the open row's start to 01.01.2020 would duplicate that key, so it is refused with a
    // message, and the old value and clean cache stay.
    EXPECT_FALSE(m->setData(data, QStringLiteral("01.01.2020")));
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Ten pracownik jest już zatrudniony na tym stanowisku z tą data zatrudnienia !"});
    EXPECT_EQ(m->data(data).toString(), "01.01.2022");
    EXPECT_FALSE(m->hasChanges());
    EXPECT_TRUE(m->setData(data, QStringLiteral("01.03.2022")));
    // Returning to its own stored date is not taken as a duplicate.
    EXPECT_TRUE(m->setData(data, QStringLiteral("01.01.2022"))) << "back to its own stored date";
    ASSERT_TRUE(okno->zatwierdz());
    // The commit keeps both rows, the hidden one included.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow")).toInt(), 2);
}

TEST_F(Zatrudnienie, ViewOnlyRightsLeaveNoWayToWrite)
{
    // With aOsob 1 every editing control is disabled, no cell is editable, and the click handlers
    // do nothing.
    srodowiskoOsob().aOsob = 1;
    osoba(1, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    okno->przygotuj(10);
    for (QWidget *w : {static_cast<QWidget *>(SKLADNIK(okno, TfrmZatrudnienie, bDodaj)), static_cast<QWidget *>(SKLADNIK(okno, TfrmZatrudnienie, bUsun)),
                       static_cast<QWidget *>(SKLADNIK(okno, TfrmZatrudnienie, bUsun_jk)), static_cast<QWidget *>(SKLADNIK(okno, TfrmZatrudnienie, cbFiltr)),
                       static_cast<QWidget *>(SKLADNIK(okno, TfrmZatrudnienie, cbSzkWstepne)), static_cast<QWidget *>(SKLADNIK(okno, TfrmZatrudnienie, DBLNewZaw))})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(okno->rpPracow()->flags(okno->rpPracow()->index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(okno->rpZatrudnienie()->flags(okno->rpZatrudnienie()->index(0, 5)) & Qt::ItemIsEditable);
    okno->bDodajClick();
    okno->bUsunClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    EXPECT_FALSE(okno->rpPracow()->hasChanges());
}

// KZS 0 lists DZawody. The filter text matches names and codes as plain text: "%" and "_" are not
// wildcards, and the quote causes no error. So "%" finds only "Stolarz %'x", "_" finds nothing,
// "222" matches code 7222022 and "7" matches every code.
TEST_F(Zatrudnienie, OccupationFilterTakesTheTextLiterally)
{
    ASSERT_TRUE(t.insertRows(QStringLiteral("DZawody"), {"Id", "Kod", "Nazwa"},
                             {{1, "7111011", "Murarz"}, {2, "7222022", "Stolarz %'x"}, {3, "7333033", "Zbrojarz"}}));
    brym::opcjeModulu().KZS = 0;
    okno->przygotuj(10);
    EXPECT_EQ(okno->listaZawodow().size(), 3);
    SKLADNIK(okno, TfrmZatrudnienie, cbFiltr)->click();
    EXPECT_TRUE(SKLADNIK(okno, TfrmZatrudnienie, eFiltr)->isVisibleTo(okno.get()));
    const struct { const char *filtr; QList<int> ids; } przypadki[] = {
        {"%'x", {2}}, {"rz", {1, 2, 3}}, {"_", {}}, {"%", {2}}, {"222", {2}}, {"7", {1, 2, 3}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.filtr);
        SKLADNIK(okno, TfrmZatrudnienie, eFiltr)->setText(QString::fromUtf8(p.filtr));
        okno->bPokazClick();
        QList<int> ids;
        for (const auto &z : okno->listaZawodow())
            ids << z.first;
        EXPECT_EQ(ids, p.ids);
    }
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
    // Unticking the filter shows all three occupations again.
    SKLADNIK(okno, TfrmZatrudnienie, cbFiltr)->click();
    EXPECT_EQ(okno->listaZawodow().size(), 3);
}

TEST_F(Zatrudnienie, ShowsTheClassificationsListTheTrainingsAndItsNames)
{
    EXPECT_EQ(okno->objectName(), "frmZatrudnienie");
    EXPECT_EQ(okno->windowTitle(), "Zatrudnienie na stanowisku");
    EXPECT_EQ(okno->property("HelpContext").toInt(), 32000);
    EXPECT_EQ(okno->width(), 720);
    EXPECT_EQ(okno->minimumHeight(), 590);
    // In the list for KZS 1, "Grupa" is left out and "Murarz" is shown as name with code in
    // brackets.
    ASSERT_TRUE(t.insertRows(QStringLiteral("DNewZawody"), {"Id", "NrPoz", "Kod", "Nazwa"},
                             {{1, 4, "711101", "Murarz"}, {2, 3, "7111", "Grupa"}}));
    // KZS 0 enables DBLZaw and disables DBLNewZaw; KZS 1 and 2 do the reverse. The enabled list
    // gets base colour 0xDFFFFF and the other 0xF3F3F3. With operacyjni set, both training check
    // boxes are hidden, and cbSzkPodst is always hidden.
    const struct { int kzs; bool operacyjni; bool siedem; const char *lKZS; QStringList lista; } przypadki[] = {
        {0, false, true, "(obow. od 2010-07)", {}},
        {1, false, false, "(obow. do 2010-06)", {"Murarz ( 711101 )"}},
        {2, true, false, "(obow. od 2010-07)", {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.kzs);
        brym::opcjeModulu().KZS = p.kzs;
        srodowiskoOsob().operacyjni = p.operacyjni;
        okno->przygotuj(10);
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, DBLZaw)->isEnabled(), p.siedem);
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, DBLNewZaw)->isEnabled(), !p.siedem);
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, DBLZaw)->palette().color(QPalette::Base), colorFromBgr(p.siedem ? 0xDFFFFF : 0xF3F3F3));
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, DBLNewZaw)->palette().color(QPalette::Base), colorFromBgr(p.siedem ? 0xF3F3F3 : 0xDFFFFF));
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, lKZS)->text(), p.lKZS);
        QStringList lista;
        for (const auto &z : okno->listaZawodow())
            lista << z.second;
        if (p.kzs == 1) {
            EXPECT_EQ(lista, p.lista);
        }
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, cbSzkWstepne)->isVisibleTo(okno.get()), !p.operacyjni);
        EXPECT_EQ(SKLADNIK(okno, TfrmZatrudnienie, cbSzkOkres)->isVisibleTo(okno.get()), !p.operacyjni);
        EXPECT_FALSE(SKLADNIK(okno, TfrmZatrudnienie, cbSzkPodst)->isVisibleTo(okno.get()));
        // Each case's window is cancelled so that the next przygotuj starts afresh.
        wiadomosci.scriptAnswers({Answer::Yes});
        ASSERT_TRUE(okno->anuluj());
    }
}

// An open assignment starting inside a closed period of the person in the enterprise.
TEST_F(Zatrudnienie, StartInsideAClosedPeriodInTheEnterpriseIsReported)
{
    // Person 1 has a period 2019 to 2021 and an open one from 2022. A start of 01.06.2020 falls in
    // the closed period: the date is accepted but reported. 01.03.2022 lies in the open period and
    // gives no message.
    dodajOsobe(t, 1, 1, QStringLiteral("Lis"));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr", "DataZwol"},
                             {{1, QDate(2019, 1, 1), QDate(2021, 1, 1)}, {1, QDate(2022, 1, 1), QVariant()}}));
    przypisz(t, 1, 10, QDate(2022, 1, 1));
    okno->przygotuj(10);
    CachedRowsModel *m = okno->rpPracow();
    EXPECT_TRUE(m->setData(m->index(0, 4), QStringLiteral("01.06.2020")));
    EXPECT_EQ(wiadomosci.texts(), QStringList{
        " Błąd danych: \r\n Niezgodność daty zatrudnienia na stanowisku z okresem zatrudnienia w przedsiębiorstwie"
        "\r\n Sprawdź zatrudnienie Lis I1 w oknie danych osobowych"});
    wiadomosci.clear();
    EXPECT_TRUE(m->setData(m->index(0, 4), QStringLiteral("01.03.2022")));
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
}

// The main window's employment button (this computer, PC-A, with the user "jan" logged in):
// the window opens on the selected station under its edit session, which keeps a second
// computer out until the window closes.
TEST_F(Zatrudnienie, MainWindowsButtonOpensItUnderTheStationsSessionThatKeepsASecondComputerOut)
{
    ProgramState::reset();
    ProgramState::setComputerName(QStringLiteral("PC-A"));
    // The fixed clock supplies the session start, 06.05.2024 10:20:30, that the refusal text
    // quotes.
    StalyZegar zegar(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)));
    StrukturaDrzewa::reset();
    Sesja::reset();
    osoba(1, 1, QStringLiteral("Nowak"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    QSqlDatabase pcB = t.open(QStringLiteral("PC-B"), QStringLiteral("PC-B"));
    ASSERT_TRUE(t.exec(QStringLiteral(
        "INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, AZAKL, AOSOB, "
        "AZAWODY, AWydruk, AOsobWysw) VALUES (7, 'jan', 'Jan', 'Kowal', ?, ?, 2, 2, 2, 2, 2)"),
        {ZakodujHaslo(QStringLiteral("Tajne123")), QDateTime(QDate(2024, 5, 3), QTime(0, 0))}));
    std::unique_ptr<TfrmLogowanie> logowanie;
    ASSERT_TRUE(logIn(logowanie, QStringLiteral("jan"), QStringLiteral("Tajne123")));
    auto glowne = std::make_unique<TfrmStanowiska>();
    frmStanowiska = glowne.get();
    glowne->FormShow();
    // Selects the tree item of station 10, the station whose employment the button opens.
    for (QTreeWidgetItemIterator it(glowne->tvStruktPrzeds()); *it; ++it)
        if (StrukturaDrzewa::strukt(*it)->Id == 10)
            glowne->tvStruktPrzeds()->setCurrentItem(*it);
    glowne->tvStruktPrzedsClick();

    QStringList osoby;
    bool drugiOdmowiony = false;
    // Runs the window as the main window opens it: it must be frmZatrudnienie on station 10,
    // listing Nowak. While it is open, PC-B must be refused, and its own OK writes and closes it.
    zarejestrujOknoZatrudnienia([&](QDialog *d) {
        auto *o = static_cast<TfrmZatrudnienie *>(d);
        EXPECT_EQ(o, frmZatrudnienie);
        EXPECT_EQ(o->idStanowiska(), 10);
        for (int i = 0; i < o->rpPracow()->rowCount(); ++i)
            osoby << o->rpPracow()->value(i, QStringLiteral("NAZWISKO")).toString();
        drugiOdmowiony = Blokady(pcB, QStringLiteral("PC-B"), false).zablokujStanowisko(10);
        SKLADNIK(o, TfrmZatrudnienie, bOK)->click();   // the window's own OK: writes and closes
        return o->result();
    });
    glowne->bZatrudnienieClick();
    // The runner captures locals by reference, so it is removed before they go.
    Openers::unregisterOpener(opener::kZatrudnienie);

    EXPECT_EQ(osoby, QStringList{"Nowak"});
    EXPECT_TRUE(drugiOdmowiony);
    ASSERT_FALSE(wiadomosci.texts().isEmpty());
    // The refusal to PC-B is the first message and the apply's end message the last.
    EXPECT_EQ(wiadomosci.texts()[0],
        "Dostęp do danych o stanowisku został zablokowany  o godzinie 06.05.2024 10:20:30\n\r"
        "przez użytkownika pracującego na komputerze PC-A.\n\rPonów próbę później.");
    EXPECT_EQ(wiadomosci.last(), "Koniec procedury.");
    EXPECT_FALSE(okno->transakcjaOtwarta());
    // The window's OK wrote the station's year row.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OZatrudn WHERE IDStan = 10")).toInt(), 1);
    wiadomosci.clear();
    // PC-B now takes the session without a refusal text, so closing the window released it.
    EXPECT_FALSE(Blokady(pcB, QStringLiteral("PC-B"), false).zablokujStanowisko(10)) << "released with the window";
    EXPECT_TRUE(wiadomosci.texts().isEmpty());

    // The windows go before the global pointers to them are cleared, and the shared states are
    // reset for the next tests.
    glowne.reset();
    frmStanowiska = nullptr;
    frmLogowanie = nullptr;
    logowanie.reset();
    StrukturaDrzewa::reset();
    Sesja::reset();
    ProgramState::reset();
}

} // namespace
