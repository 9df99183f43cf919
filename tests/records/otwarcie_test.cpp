// The personal-data window as the main window opens it: the environment it is given, the
// function locks held while it is open, and the person edit sessions between two computers.

#include "OsobyFixture.h"

#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/login/PolitykaHasel.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/Messages.h"
#include "records/attachments/OtwarcieZalacznikow.h"
#include "records/attachments/TfrmZalaczniki.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/transfer/OtwarcieImportu.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/transfer/TfrmWczytZatr.h"
#include "support/Login.h"
#include "support/Need.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmStanowiska.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace brym;
using namespace brym::test;

namespace {

// The fixed moment the program clock returns once SetUp installs it, so lock times and the
// password-change date set in zaloguj are the same on every run.
const QDateTime kTeraz(QDate(2024, 5, 6), QTime(10, 20, 30));
// The refusal shown when a second computer holds a person's edit session. Its time is kTeraz in
// the short date format SetUp sets. The tests compare it with EXPECT_EQ, so the double space and
// the "\n\r" breaks must match exactly.
const QString kOsobaZablokowana = QStringLiteral(
    "Dostęp do rekordu danych osobowych został zablokowany  o godzinie 06.05.2024 10:20:30\n\r"
    "przez użytkownika pracującego na komputerze PC-B.\n\rPonów próbę później.");

// This program runs as computer PC-A with a logged-in user "jan" and its main window; the
// fixture connection plays computer PC-B.
class OtwarcieDanych : public ::testing::Test {
protected:
    // Global program state is reset before anything is seeded, because earlier tests in the same
    // process may have left a clock, options, a structure tree or a session behind. A failed
    // ASSERT here ends SetUp early, and gtest then skips the test body.
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        ProgramState::reset();
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        ProgramState::setClock([] { return kTeraz; });
        FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
        // The options go back to their default-constructed state, so a test that changes them does
        // not affect the next one.
        brym::opcjeModulu() = OpcjeModulu();
        StrukturaDrzewa::reset();
        Sesja::reset();
        srodowiskoOsob() = SrodowiskoOsob{};
        // A second connection to the same test database stands for the other computer. Whatever it
        // locks is stored under the name PC-B, which is how the tests tell its locks and sessions
        // from this program's.
        pcB = t.open(QStringLiteral("PC-B"), QStringLiteral("PC-B"));
        ASSERT_TRUE(pcB.isOpen());
        // Seeds root element 1 with station 10 under it, person 1 assigned to station 10 from
        // 2020, and person 2 assigned nowhere. Both persons then get an open enterprise period
        // from 2020 in OStanZatr.
        dodajElement(t, 1, 0, 0, 0, QStringLiteral("A"));
        dodajElement(t, 10, 1, 1, 1, QStringLiteral("S1"));
        dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
        dodajOsobe(t, 2, 2, QStringLiteral("Wolna"));   // no assignment: can be deleted
        przypisz(t, 1, 10, QDate(2020, 1, 1));
        ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"},
                                 {{1, QDate(2020, 1, 1)}, {2, QDate(2020, 1, 1)}}));
        // The stub stands in for showing the modal window. It checks that the dialog is the global
        // frmDanOs the tests drive, marks the window as opened and runs wOknie as the user's
        // actions. It then returns Rejected, so the button's code carries on as if the user had
        // closed the window.
        zarejestrujOknaDanychOsobowych([this](QDialog *okno) {
            EXPECT_EQ(okno, frmDanOs);
            otwarte = true;
            if (wOknie)
                wOknie();
            return int(QDialog::Rejected);
        });
    }
    // The opener is unregistered first, so nothing can reach the lambda that captures this fixture
    // after the fixture ends. Deleting the global windows does nothing when a test never created
    // them, because they are null.
    void TearDown() override
    {
        Openers::unregisterOpener(opener::kDaneOsobowe);
        glowne.reset();
        // The global login pointer is cleared before the login window it may refer to is
        // destroyed.
        frmLogowanie = nullptr;
        logowanie.reset();
        delete frmDanOs;
        delete frmDanOsOgr;
        StrukturaDrzewa::reset();
        Sesja::reset();
        FormatyProgramu::reset();
        ProgramState::reset();
    }
    // Logs "jan" in with the rights given and shows the main window.
    void zaloguj(int aOsobWysw, int aOsob = 2)
    {
        // The user row always has id 7 and is inserted rather than updated, so calling zaloguj
        // again needs wyloguj first. Only AOSOB and AOsobWysw vary; the other rights are fixed at
        // 2, and the password change lies three days before kTeraz.
        ASSERT_TRUE(t.exec(QStringLiteral(
            "INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, AZAKL, AOSOB, "
            "AZAWODY, AWydruk, AOsobWysw) VALUES (7, 'jan', 'Jan', 'Kowal', ?, ?, 2, ?, 2, 2, ?)"),
            {ZakodujHaslo(QStringLiteral("Tajne123")), kTeraz.addDays(-3), aOsob, aOsobWysw}));
        ASSERT_TRUE(logIn(logowanie, QStringLiteral("jan"), QStringLiteral("Tajne123")));
        // The main window is also published through the global frmStanowiska, so code that reaches
        // it that way finds this instance. FormShow builds its structure tree from the seeded
        // elements.
        glowne = std::make_unique<TfrmStanowiska>();
        frmStanowiska = glowne.get();
        glowne->FormShow();
    }
    // Undoes zaloguj in the same order as TearDown and clears the opened flag, so each loop case
    // checks its own opening. It also works before the first login, when the pointers are empty
    // and the table has no rows.
    void wyloguj()
    {
        glowne.reset();
        frmLogowanie = nullptr;
        logowanie.reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        otwarte = false;
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM APRAWADOSTEPU")));
    }
    // Lists the function locks as "computer:kind:function" strings, such as "PC-A:5:2". They are
    // ordered by computer and function, so the lists compare equal whatever order the rows were
    // written in.
    QStringList blokady()
    {
        QStringList out;
        for (const QVariantList &r : t.rows(QStringLiteral(
                 "SELECT CompName, RodzBlok, FunkBlok FROM AdminBlock ORDER BY CompName, FunkBlok")))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    // The row of a person in the person window's visible model; the tests treat a negative value
    // as not found.
    int wiersz(int id) { return frmDanOs->modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), id); }

    TestDatabase t;
    // Members are built in declaration order, so this connection is made only after t exists.
    PolaczenieProgramu program{t};
    QSqlDatabase pcB;
    MessageRecorder wiadomosci;
    std::unique_ptr<TfrmLogowanie> logowanie;
    std::unique_ptr<TfrmStanowiska> glowne;
    bool otwarte = false;
    std::function<void()> wOknie;   // what the user does while the window is open
};

TEST_F(OtwarcieDanych, ButtonOpensTheWindowWithTheMainWindowsStateAndTheOptions)
{
    OpcjeModulu &opcje = brym::opcjeModulu();
    opcje.IdentPracow = 6;
    opcje.UnikPracow = 3;
    opcje.Operacyjni = true;
    zaloguj(2, 1);
    SrodowiskoOsob widziane;
    // The environment is copied while the window is open, because the button may change it once
    // the window closes.
    wOknie = [&] { widziane = srodowiskoOsob(); };
    glowne->bDaneOsClick();
    ASSERT_TRUE(otwarte);
    EXPECT_TRUE(widziane.db.isOpen());
    EXPECT_EQ(widziane.dataOdniesienia, glowne->dataOdniesienia());
    EXPECT_EQ(widziane.uzytkownik, QStringLiteral("jan"));
    EXPECT_EQ(std::tuple(widziane.aOsobWysw, widziane.aOsob), std::tuple(2, 1));
    EXPECT_EQ(std::tuple(widziane.identPracow, widziane.unikPracow, widziane.operacyjni),
              std::tuple(6, 3, true));
    QStringList wezly;
    for (const WezelStruktury &w : widziane.drzewo)
        wezly << QStringLiteral("%1/%2/%3/%4/%5 %6").arg(w.id).arg(w.idRodzica).arg(w.nrPoz).arg(w.typ)
                     .arg(w.kod, w.skrotNazwa);
    EXPECT_EQ(wezly, (QStringList{"1/0/0/0/A E1", "10/1/1/1/S1 E10"}));
    // The value is an index into drzewo, so 0 names element 1.
    EXPECT_EQ(widziane.wybranyWezel, 0) << "the main window selects its first node";
    EXPECT_TRUE(widziane.zablokujOsobe && widziane.odblokujOsobe);
}

// The openers take the user from the session, which outlives the login window, and the
// station selected in the main window from its button: the person windows get its node, the
// attachments window its short name.
TEST_F(OtwarcieDanych, OpenersTakeTheSessionAndTheSelectedStation)
{
    // The login window is destroyed straight after login, to show that the openers read the user
    // from the session alone.
    zaloguj(0, 1);
    frmLogowanie = nullptr;
    logowanie.reset();
    QTreeWidget *drzewo = glowne->tvStruktPrzeds();
    // The first top-level item is element 1, and its first child is station 10, as the next
    // assertion confirms.
    drzewo->setCurrentItem(need(drzewo->topLevelItem(0))->child(0));
    ASSERT_EQ(need(StrukturaDrzewa::strukt(glowne->wybranyWezel()))->Id, 10);

    SrodowiskoOsob widziane;
    wOknie = [&] { widziane = srodowiskoOsob(); };
    glowne->bDaneOsClick();
    ASSERT_TRUE(otwarte);
    // Index 1 in the environment's node list is station 10, the second of the two nodes.
    EXPECT_EQ(widziane.wybranyWezel, 1);
    EXPECT_EQ(widziane.uzytkownik, QStringLiteral("jan"));
    EXPECT_EQ(std::tuple(widziane.aOsobWysw, widziane.aOsob), std::tuple(0, 1));

    QString tytul;
    zarejestrujZalaczniki([&](QDialog *okno) {
        tytul = okno->windowTitle();
        return int(QDialog::Rejected);
    });
    glowne->bZalClick();
    // TearDown removes only the personal-data opener, so this test unregisters the attachments
    // opener and deletes that window itself.
    Openers::unregisterOpener(opener::kZalaczniki);
    delete frmZalaczniki;
    EXPECT_EQ(tytul.toStdString(), " Załączniki do stanowiska: E10");
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
}

TEST_F(OtwarcieDanych, FunctionLocksWhileOpenByAccessAndEditingUnavailable)
{
    const QString zajete = QStringLiteral("Opcja modyfikacji i dodawania danych tymczasowo niedostępna. Spróbuj później.");
    const struct {
        const char *co;
        int aOsobWysw;
        bool innyKomputerEdytuje;
        QStringList wOknie;
        QString status;
    } przypadki[] = {
        {"all persons", 2, false, {"PC-A:5:2"}, {}},
        {"all persons, another computer edits", 2, true, {"PC-B:5:2"}, zajete},
        {"part of the structure", 0, false, {"PC-A:5:16"}, {}},
        {"view of the structure without a lock", 1, false, {}, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each case logs out and empties AdminBlock first, so users and locks from the previous
        // case cannot leak into it.
        wyloguj();
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM AdminBlock")));
        if (p.innyKomputerEdytuje) {
            // PC-B takes the all-persons function lock before this program logs in. The call is
            // expected to return false, and the lock then appears in the lists as "PC-B:5:2".
            ASSERT_FALSE(Blokady(pcB, QStringLiteral("PC-B"), false).zablokujFunkcje(kRodzajModulu, kBlokDaneOsoboweWszystkie, 0));
        }
        zaloguj(p.aOsobWysw);
        QStringList wOknieBlokady;
        QString status;
        // The stub never shows the dialog, so FormShow is called by hand. This lets the window set
        // its status text while the locks are being read.
        wOknie = [&] {
            wOknieBlokady = blokady();
            frmDanOs->FormShow();
            status = frmDanOs->tekstStatusu();
        };
        glowne->bDaneOsClick();
        EXPECT_TRUE(otwarte);
        EXPECT_EQ(wOknieBlokady, p.wOknie);
        EXPECT_EQ(status, p.status);
        // After the button returns, only PC-B's own lock may remain; every lock this program took
        // must be gone.
        EXPECT_EQ(blokady(), p.innyKomputerEdytuje ? QStringList{"PC-B:5:2"} : QStringList{})
            << "the button releases what it took";
        EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
    }
}

TEST_F(OtwarcieDanych, SecondComputersEditOfTheSamePersonIsRefused)
{
    // PC-B holds the edit sessions of both persons.
    for (int id : {1, 2})
        ASSERT_FALSE(Blokady(pcB, QStringLiteral("PC-B"), false).zablokujOsobe(id));
    const struct {
        const char *co;
        int aOsobWysw;
        int lista;
        int osoba;
        std::function<void()> klik;
    } przypadki[] = {
        {"delete in the list of all persons", 2, 0, 2, [] { frmDanOs->bUsunClick(); }},
        {"person editor of the restricted list", 0, 0, 1, [] { frmDanOs->bModyfClick(); }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        wyloguj();
        zaloguj(p.aOsobWysw);
        wiadomosci.clear();
        // A Yes is scripted so that a delete confirmation, if one is asked, is answered and the
        // code reaches the session check.
        wiadomosci.scriptAnswers({Answer::Yes});
        bool edytorOtwarty = false;
        wOknie = [&] {
            frmDanOs->FormShow();
            frmDanOs->ustawListe(p.lista);
            // An ASSERT inside the lambda returns only from the lambda, so a missing person makes
            // the later expectations fail rather than stopping the case here.
            ASSERT_GE(wiersz(p.osoba), 0);
            frmDanOs->ustawBiezacyWiersz(wiersz(p.osoba));
            // Should the editor open, it is closed at once and the test fails.
            QTimer::singleShot(0, [&] {
                if (QDialog *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    edytorOtwarty = true;
                    d->reject();
                }
            });
            p.klik();
            // This runs the zero-delay timer if no editor loop already did. An opened editor is
            // rejected inside its own loop; otherwise no modal widget is active and the flag stays
            // false.
            QCoreApplication::processEvents();
        };
        glowne->bDaneOsClick();
        EXPECT_EQ(wiadomosci.last(), kOsobaZablokowana);
        ASSERT_FALSE(wiadomosci.messages().isEmpty());
        EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Information);
        EXPECT_FALSE(edytorOtwarty);
        // The person's session row is still there and still belongs to PC-B, so the refused click
        // neither removed it nor took it over.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE IdOsoby = ?"), {p.osoba}).toInt(), 1);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT CompName FROM ODanOs WHERE IdOsoby = ?"), {p.osoba}).toString(),
                  QStringLiteral("PC-B"));
    }
    // Once PC-B lets go, this computer deletes the person and the session goes with the row.
    Blokady(pcB, QStringLiteral("PC-B"), false).odblokujOsobe(2);
    wyloguj();
    zaloguj(2);
    wiadomosci.clear();
    wiadomosci.scriptAnswers({Answer::Yes});
    wOknie = [&] {
        frmDanOs->FormShow();
        frmDanOs->ustawBiezacyWiersz(wiersz(2));
        frmDanOs->bUsunClick();
    };
    glowne->bDaneOsClick();
    // Only the confirmation appears, so no lock refusal followed, and the next check shows the
    // session row went with the deleted person.
    EXPECT_EQ(wiadomosci.texts(), QStringList{QStringLiteral("Usunąć pracownika z bazy danych?")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE IdOsoby = 2")).toInt(), 0);
}

// The import window and a changed administrative operation (the options) leave the main tree
// as the user had it: the expanded nodes stay expanded and the selected one selected.
TEST_F(OtwarcieDanych, TheMainTreeKeepsItsExpandedNodesAndSelectionAfterImportAndOptions)
{
    // A second branch, B to 20 to 30, puts the selection three levels deep, while element 1 is
    // expanded off the path to it.
    dodajElement(t, 2, 0, 0, 0, QStringLiteral("B"));
    dodajElement(t, 20, 2, 1, 0, QStringLiteral("B1"));
    dodajElement(t, 30, 20, 2, 1, QStringLiteral("B1S"));
    zaloguj(2);
    int importy = 0;
    zarejestrujOknaImportu([&](QDialog *okno) {
        EXPECT_EQ(okno, frmWczytZatr);
        ++importy;
        return int(QDialog::Rejected);
    });
    QTreeWidget *drzewo = glowne->tvStruktPrzeds();
    auto wezel = [&](int id) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(drzewo); *it; ++it)
            if (StrukturaDrzewa::strukt(*it)->Id == id)
                return *it;
        return nullptr;
    };
    // Renders the tree as "expanded ids / selected current". In "1,2,20 / 30 30", the first 30 is
    // the main window's selected node and the second is the tree's current item.
    auto stan = [&] {
        QStringList rozwiniete;
        for (QTreeWidgetItemIterator it(drzewo); *it; ++it)
            if ((*it)->isExpanded())
                rozwiniete << QString::number(StrukturaDrzewa::strukt(*it)->Id);
        const TStrukt *wybrany = StrukturaDrzewa::strukt(glowne->wybranyWezel());
        const TStrukt *biezacy = StrukturaDrzewa::strukt(drzewo->currentItem());
        return rozwiniete.join(',') + QStringLiteral(" / %1 %2").arg(wybrany ? wybrany->Id : -1).arg(biezacy ? biezacy->Id : -1);
    };
    // An empty text with MatchContains and MatchRecursive matches every item, so this collapses
    // the whole tree before the chosen nodes are expanded.
    for (QTreeWidgetItem *w : drzewo->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
        w->setExpanded(false);
    need(wezel(1))->setExpanded(true); // not on the way to the selected node
    need(wezel(2))->setExpanded(true);
    need(wezel(20))->setExpanded(true);
    drzewo->setCurrentItem(need(wezel(30)));
    // The click makes the main window take the current item as its selected node, so both halves
    // of the state read 30.
    glowne->tvStruktPrzedsClick();
    const QString przed = stan();
    ASSERT_EQ(przed, "1,2,20 / 30 30");

    glowne->bImportClick();
    EXPECT_EQ(importy, 1);
    EXPECT_EQ(stan().toStdString(), przed.toStdString()) << "after the import window";

    // The options changed the order of the structure: the tree is read again.
    Openers::registerOpener(opener::kAdministracja, [](QWidget *, const QVariantList &) { return QVariant(true); });
    brym::opcjeModulu().SortStrukList = true;
    glowne->bAdministracjaClick();
    Openers::unregisterOpener(opener::kAdministracja);
    EXPECT_EQ(stan().toStdString(), przed.toStdString()) << "after the options changed the tree";
    // No one is assigned to station 30, so after the tree is reread the kept selection's employee
    // list is empty.
    EXPECT_EQ(SKLADNIK(glowne, TfrmStanowiska, lbPracownicy)->count(), 0) << "the selected station has nobody";

    // TearDown removes only the personal-data opener, so these openers are unregistered here and
    // the global import window is deleted.
    Openers::unregisterOpener(opener::kImport);
    Openers::unregisterOpener(opener::kListaBledow);
    Openers::unregisterOpener(opener::kEksportZatrudnionych);
    delete frmWczytZatr;
}

} // namespace
