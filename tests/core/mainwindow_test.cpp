#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/login/PolitykaHasel.h"
#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/settings/RejestracjaPodgladu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TPrawaDostepu.h"
#include "core/structure/TStrukt.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TfrmProgres.h"
#include "core/structure/TfrmStanowiska.h"
#include "core/structure/TfrmtvStrukt.h"
#include "locks_fixture.h"
#include "ui_TfrmStanowiska.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include "support/FolderTestu.h"
#include "support/Login.h"
#include "support/QtApplication.h"
#include "support/SkladnikFormy.h"

using namespace brym;
using brym::test::ProgramDatabaseTest;

namespace {

void app() { brym::test::ensureApplication(); }

// Builds a rights set with every entry at 2 except the named ones, each found by its position in
// TPrawaDostepu::nazwy().
TPrawaDostepu prawa(std::initializer_list<std::pair<const char *, int>> wartosci)
{
    QList<int> lista(TPrawaDostepu::kLiczba, 2);
    for (auto [nazwa, wartosc] : wartosci)
        lista[TPrawaDostepu::nazwy().indexOf(QLatin1String(nazwa))] = wartosc;
    return TPrawaDostepu(lista);
}

// Each case lowers one right and expects exactly the listed buttons to be disabled and every other
// button enabled. For example, AOSOB 1 disables only import, while AOSOB 0 also disables
// employment and personal data.
TEST(MainWindowRights, DisableButtonsByTheUsersRights)
{
    app();
    TfrmStanowiska okno;
    struct Case {
        const char *prawo;
        int wartosc;
        QList<QPushButton *> wylaczone;
    };
    const Case cases[] = {
        {"AZAKL", 0, {SKLADNIK(&okno, TfrmStanowiska, bStrukt), SKLADNIK(&okno, TfrmStanowiska, bZal)}},
        {"AZAKL", 1, {}},
        {"AZAWODY", 0, {SKLADNIK(&okno, TfrmStanowiska, bZawody)}},
        {"AOSOB", 0, {SKLADNIK(&okno, TfrmStanowiska, bZatrudnienie), SKLADNIK(&okno, TfrmStanowiska, bDaneOs), SKLADNIK(&okno, TfrmStanowiska, bImport)}},
        {"AOSOB", 1, {SKLADNIK(&okno, TfrmStanowiska, bImport)}},
        {"AWydruk", 0, {SKLADNIK(&okno, TfrmStanowiska, bWydruki)}},
        {"AWydruk", 1, {}},
    };
    const QList<QPushButton *> wszystkie = {SKLADNIK(&okno, TfrmStanowiska, bStrukt), SKLADNIK(&okno, TfrmStanowiska, bZal), SKLADNIK(&okno, TfrmStanowiska, bDaneOs), SKLADNIK(&okno, TfrmStanowiska, bImport), SKLADNIK(&okno, TfrmStanowiska, bZawody),
                                            SKLADNIK(&okno, TfrmStanowiska, bZatrudnienie), SKLADNIK(&okno, TfrmStanowiska, bWydruki), SKLADNIK(&okno, TfrmStanowiska, bDodOper), SKLADNIK(&okno, TfrmStanowiska, bRyzyko),
                                            SKLADNIK(&okno, TfrmStanowiska, bHelp), SKLADNIK(&okno, TfrmStanowiska, bKoniec)};
    for (const Case &c : cases) {
        okno.UstawPrawa(prawa({{c.prawo, c.wartosc}}));
        for (QPushButton *b : wszystkie)
            EXPECT_EQ(b->isEnabled(), !c.wylaczone.contains(b))
                << c.prawo << "=" << c.wartosc << " " << b->objectName().toStdString();
    }
}

// BRYM_HOME points the window at a settings file that gives the tree 420 of the window's 900
// pixels. The splitter must keep 420 and still leave the employee list more than 100.
TEST(MainWindowLayout, ARestoredTreeWidthLeavesTheEmployeeListItsShare)
{
    app();
    QTemporaryDir home;
    qputenv("BRYM_HOME", home.path().toUtf8());
    QFile plik(home.filePath("zavevuziz.ini"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("[frmStanowiska]\nfrmStanowiska.ClassName=TfrmStanowiska\nfrmStanowiska.Top=10\nfrmStanowiska.Left=10\n"
               "frmStanowiska.Width=900\nfrmStanowiska.Height=600\ntvStruktPrzeds.ClassName=QTreeWidget\n"
               "tvStruktPrzeds.Top=0\ntvStruktPrzeds.Left=0\ntvStruktPrzeds.Width=420\ntvStruktPrzeds.Height=500\n");
    plik.close();
    {
        TfrmStanowiska okno;
        okno.layout()->activate();
        const QList<int> szerokosci = SKLADNIK(&okno, TfrmStanowiska, Splitter1)->sizes();
        ASSERT_EQ(szerokosci.size(), 2);
        EXPECT_EQ(szerokosci[0], 420);
        EXPECT_GT(szerokosci[1], 100) << "the employee list is not squeezed out";
    }
    brym::test::przywrocFolderProgramu();
}

class MainWindowTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        app();
        ProgramDatabaseTest::SetUp();
        // Lock rows and sessions written by the window carry the name PC-A.
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        brym::opcjeModulu() = OpcjeModulu();
        FormatyProgramu::reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, "
                         "AZAKL, AOSOB, AZAWODY, AWydruk, AOsobWysw) VALUES (7, 'jan', 'Jan', 'Nowak', ?, ?, 2, 2, 2, 2, 2)",
                         {ZakodujHaslo("Tajne123"), clock.addDays(-3)}));
        // All seeded dates lie well before the fixture clock, so both employees count as employed
        // on station 10.
        const QDateTime dawno(QDate(2020, 1, 1), QTime(0, 0));
        ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                         "VALUES (1, 0, 0, 0, 'A', 'Zakład', ?)", {dawno}));
        ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                         "VALUES (10, 1, 1, 1, 'S1', 'Tokarnia', ?)", {dawno}));
        ASSERT_TRUE(exec("INSERT INTO OStanow (Id) VALUES (10)"));
        ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (1, 'Łącka', 'Ewa', '1', 'n1', 'e1')"));
        ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (2, 'Lis', 'Jan', '2', 'n2', 'e2')"));
        ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (1, 10, ?)", {dawno}));
        ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (2, 10, ?)", {dawno}));
        ASSERT_TRUE(exec("INSERT INTO OStanZatr (IdPrac, DataZatr) VALUES (1, ?)", {dawno}));
        ASSERT_TRUE(exec("INSERT INTO OStanZatr (IdPrac, DataZatr) VALUES (2, ?)", {dawno}));

        // TearDown undoes this in reverse: the window goes first, then the global frmLogowanie
        // pointer is cleared before the login form it may refer to is destroyed.
        ASSERT_TRUE(brym::test::logIn(logowanie, "jan", "Tajne123"));
        okno = std::make_unique<TfrmStanowiska>();
        okno->FormShow();
    }
    void TearDown() override
    {
        okno.reset();
        frmLogowanie = nullptr;
        logowanie.reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        ProgramDatabaseTest::TearDown();
    }
    // Walks every node and selects the one whose structure Id matches, then runs the click handler
    // as a user's click would. With no match, the handler runs on the current selection.
    void wybierz(int id)
    {
        for (QTreeWidgetItemIterator it(okno->tvStruktPrzeds()); *it; ++it)
            if (StrukturaDrzewa::strukt(*it)->Id == id)
                okno->tvStruktPrzeds()->setCurrentItem(*it);
        okno->tvStruktPrzedsClick();
    }
    int blokady() { return scalar("SELECT COUNT(*) FROM AdminBlock").toInt(); }

    std::unique_ptr<TfrmLogowanie> logowanie;
    std::unique_ptr<TfrmStanowiska> okno;
};

// Node 1 is an element, not a station, so the list starts empty. The list is sorted with Polish
// rules: "Lis Jan" comes before "Łącka Ewa" because Ł sorts after L.
TEST_F(MainWindowTest, ShowsTheTreeTheDateAndTheEmployeesOfTheSelectedStation)
{
    EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, eData)->text(), FormatyProgramu::formatDate(QDate::currentDate()));
    EXPECT_EQ(okno->tvStruktPrzeds()->topLevelItemCount(), 1);
    EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, lbPracownicy)->count(), 0) << "the first node is not a station";
    wybierz(10);
    ASSERT_EQ(SKLADNIK(okno, TfrmStanowiska, lbPracownicy)->count(), 2);
    EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, lbPracownicy)->item(0)->text(), "Lis Jan");
    EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, lbPracownicy)->item(1)->text(), "Łącka Ewa");
    ASSERT_NE(okno->wybraneStanowisko(), nullptr);
    EXPECT_EQ(okno->wybraneStanowisko()->Id, 10);

    // Changing the date format takes effect only once PokazDate redraws the field.
    brym::ZastosujFormatDaty("dd.MM.yyyy");
    okno->PokazDate();
    EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, eData)->text(), QDate::currentDate().toString("dd.MM.yyyy"));
}

// On an element both buttons warn and stop before any lock is taken or the station session is
// touched.
TEST_F(MainWindowTest, EmploymentOnAnElementAsksForAStationAndTakesNoLock)
{
    wybierz(1);
    okno->bZatrudnienieClick();
    okno->bZalClick();
    ASSERT_EQ(messages.texts(), QStringList({" Wybierz stanowisko ", " Wybierz stanowisko "}));
    EXPECT_EQ(messages.messages().first().kind, MessageKind::Warning);
    EXPECT_EQ(blokady(), 0);
    EXPECT_TRUE(scalar("SELECT CompName FROM OStanow WHERE Id = 10").isNull());
}

TEST_F(MainWindowTest, EmploymentOnAStationOpensItsWindowUnderTheLocksAndReleasesThem)
{
    QList<QVariantList> otwarte;
    int blokadyWOknie = -1;
    Openers::registerOpener(opener::kZatrudnienie, [&](QWidget *, const QVariantList &args) {
        otwarte << args;
        blokadyWOknie = blokady();
        return QVariant();
    });
    wybierz(10);
    okno->bZatrudnienieClick();
    Openers::unregisterOpener(opener::kZatrudnienie);
    EXPECT_EQ(otwarte, QList<QVariantList>({{10}}));
    EXPECT_EQ(blokadyWOknie, 1) << "the full personal-data lock (AOsobWysw 2)";
    EXPECT_EQ(blokady(), 0);
    EXPECT_EQ(scalar("SELECT CompName FROM OStanow WHERE Id = 10").toString(), "PC-A");
    EXPECT_FALSE(scalar("SELECT CzasZak FROM OStanow WHERE Id = 10").isNull()) << "session released";
}

// UnikPracow picks the identifying number: 1 PESEL, 2 NIP, 3 NEP, as the cases show. Empty or
// blank values count only for employed persons, a duplicate counts even against a dismissed
// person, and empty values are never duplicates. A refused pre-check shows its message, opens
// nothing and leaves no lock.
TEST_F(MainWindowTest, ImportPreChecksRefuseWithTheirMessagesAndLeaveNoLock)
{
    const QString koniec = "\n\rProszę zmienić opcję 'pole (numer) jednoznacznie identyfikujące pracownika', w oknie 'Dodatkowe czynności administracyjne'";
    auto puste = [&](const QString &c) {
        return "Nie można wczytać danych osobowych.\n\rNumer " + c
               + " nie może jednoznacznie identyfikować pracownika, ponieważ zawiera wartości puste!" + koniec;
    };
    auto powtorzone = [&](const QString &c) {
        return "Nie można wczytać danych osobowych.\n\rNumer " + c
               + " nie może jednoznacznie identyfikować pracownika, ponieważ nie zawiera wartości unikalnych!" + koniec;
    };
    struct Case {
        const char *co;
        int unik;
        QStringList zmiany;
        QString komunikat; // empty: the import window opens
    };
    const Case cases[] = {
        {"employed person without NIP", 2, {"UPDATE ODanOs SET NIP = NULL WHERE IdOsoby = 2"}, puste("NIP")},
        {"employed person with a blank NEP", 3, {"UPDATE ODanOs SET NEP = '  ' WHERE IdOsoby = 1"}, puste("NEP")},
        {"dismissed person without PESEL is not counted", 1,
         {"UPDATE ODanOs SET PESEL = NULL WHERE IdOsoby = 2", "UPDATE OStanZatr SET DataZwol = DataZatr WHERE IdPrac = 2"}, {}},
        {"shared PESEL with a dismissed person", 1,
         {"UPDATE ODanOs SET PESEL = '1' WHERE IdOsoby = 2", "UPDATE OStanZatr SET DataZwol = DataZatr WHERE IdPrac = 2"},
         powtorzone("PESEL")},
        {"two empty NIPs are not duplicates", 2,
         {"UPDATE ODanOs SET NIP = '' WHERE IdOsoby IN (1, 2)", "UPDATE OStanZatr SET DataZwol = DataZatr"}, {}},
        {"all filled and unique", 1, {}, {}},
    };
    int otwarcia = 0;
    Openers::registerOpener(opener::kImport, [&](QWidget *, const QVariantList &) {
        ++otwarcia;
        return QVariant();
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.co);
        // Each case starts from unique, filled numbers for everyone and nobody dismissed, then
        // applies its own changes.
        ASSERT_TRUE(exec("UPDATE ODanOs SET PESEL = IdOsoby, NIP = 'n' || IdOsoby, NEP = 'e' || IdOsoby"));
        ASSERT_TRUE(exec("UPDATE OStanZatr SET DataZwol = NULL"));
        for (const QString &zmiana : c.zmiany)
            ASSERT_TRUE(exec(zmiana));
        brym::opcjeModulu().UnikPracow = c.unik;
        messages.clear();
        const int przed = otwarcia;
        okno->bImportClick();
        if (c.komunikat.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
            EXPECT_EQ(otwarcia, przed + 1);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{c.komunikat});
            EXPECT_EQ(otwarcia, przed);
        }
        EXPECT_EQ(blokady(), 0);
    }
    Openers::unregisterOpener(opener::kImport);

    // Another computer working with all persons blocks the import; nothing of ours is left.
    ASSERT_TRUE(exec("INSERT INTO AdminBlock (CompName, CzasRozp, RodzBlok, FunkBlok) VALUES ('PC-B', ?, 5, 2)", {clock}));
    messages.clear();
    okno->bImportClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().startsWith("Dostęp do wybranej funkcji został zablokowany  o godzinie "));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock WHERE CompName = 'PC-A'").toInt(), 0);
}

// A window that returns true makes the tree be read again, showing the renamed station and the new
// top-level node. One that returns false leaves the tree as it was. In both cases station 10 stays
// selected, by Id, with its two employees.
TEST_F(MainWindowTest, AfterTheEditorOrAChangedOperationTheTreeIsReadAgainAndTheNodeReselectedById)
{
    struct Case {
        const char *co;
        QString okno;
        QVariant wynik;
        bool odczytane; // the tree shows the database again
    };
    const Case cases[] = {
        {"editor confirmed", opener::kStrukturaEdytor, true, true},
        {"editor cancelled", opener::kStrukturaEdytor, false, false},
        {"operation with a change", opener::kAdministracja, true, true},
        {"operation without a change", opener::kAdministracja, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.co);
        const QString nazwa = QStringLiteral("Tokarnia %1").arg(++n);
        Openers::registerOpener(c.okno, [&](QWidget *, const QVariantList &) {
            // Meanwhile the database changed: a new first element and the station renamed.
            EXPECT_TRUE(exec("UPDATE OStrukt SET SkrotNazwa = ? WHERE Id = 10", {nazwa}));
            EXPECT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                             "VALUES (?, 0, 0, 0, '0', 'Nowy', ?)", {100 + n, QDateTime(QDate(2020, 1, 1), QTime(0, 0))}));
            return c.wynik;
        });
        wybierz(10);
        const QString przed = okno->wybranyWezel()->text(0);
        c.okno == opener::kStrukturaEdytor ? okno->bStruktClick() : okno->bAdministracjaClick();
        Openers::unregisterOpener(c.okno);
        QTreeWidgetItem *wybrany = okno->wybranyWezel();
        ASSERT_NE(wybrany, nullptr);
        EXPECT_EQ(StrukturaDrzewa::strukt(wybrany)->Id, 10);
        EXPECT_EQ(okno->tvStruktPrzeds()->currentItem(), wybrany);
        EXPECT_EQ(wybrany->text(0), c.odczytane ? "[S1] " + nazwa : przed);
        // Each pass inserts one top-level node. After a reread the tree holds the original node
        // plus n new ones; otherwise the last pass's node is not shown yet. For example: pass 1
        // gives 2, pass 2 stays 2, pass 3 gives 4.
        EXPECT_EQ(okno->tvStruktPrzeds()->topLevelItemCount(), c.odczytane ? n + 1 : n);
        EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, lbPracownicy)->count(), 2);
        EXPECT_EQ(blokady(), 0);
    }
}

// Setting the global frmProgres makes showing the window run the tree build under the progress
// window. Maximum and position are both 2, one step per OStrukt row, and the window closes when
// done.
TEST_F(MainWindowTest, TreesAreBuiltAndCopiedUnderTheProgressWindow)
{
    TfrmProgres postep;
    frmProgres = &postep;
    okno->FormShow(); // the first showing puts the tree builders under the progress window
    EXPECT_EQ(postep.tytul(), "Wczytywanie struktury przedsiębiorstwa");
    EXPECT_EQ(postep.maksimum(), 2) << "the elements of OStrukt";
    EXPECT_EQ(postep.pozycja(), 2) << "one step per row read";
    EXPECT_FALSE(postep.isVisible()) << "closed when the tree is built";

    QTreeWidget kopia;
    StrukturaDrzewa::KopiujDrzewo(okno->tvStruktPrzeds(), &kopia);
    EXPECT_EQ(postep.tytul(), "Uzupełnianie informacji o strukturze przedsiębiorstwa");
    EXPECT_EQ(postep.maksimum(), 2);
    EXPECT_EQ(postep.pozycja(), 2);
    EXPECT_FALSE(postep.isVisible());
    // Cleared before the local progress window is destroyed at the end of the test.
    frmProgres = nullptr;
    EXPECT_EQ(StrukturaDrzewa::postep(), postep.postepDrzewa());
}

// One OZatrudn row for one station gives a single step under the verification title.
TEST_F(MainWindowTest, TheStaffingRecountRunsUnderTheProgressWindow)
{
    ASSERT_TRUE(exec("INSERT INTO OZatrudn (IDStan, Rok) VALUES (10, 2023)"));
    TfrmProgres postep;
    WeryfikujZatrudn(GlownaBazaDanych(), 0, postep.postepPrzeliczenia());
    EXPECT_EQ(postep.tytul(), "Weryfikacja danych o zatrudnieniu.");
    EXPECT_EQ(postep.maksimum(), 1) << "one step per work station";
    EXPECT_EQ(postep.pozycja(), 1);
    EXPECT_FALSE(postep.isVisible());
}

// The window is shown again with no registration installed. Once a callback is installed, the next
// showing calls it once. The empty callback afterwards keeps it from running in later tests.
TEST_F(MainWindowTest, TheFirstShowingRegistersThePreviewClassWhenOneIsInstalled)
{
    okno->FormShow(); // nothing installed: nothing happens
    int rejestracje = 0;
    ustawRejestracjePodgladu([&] { ++rejestracje; });
    okno->FormShow();
    ustawRejestracjePodgladu({});
    EXPECT_EQ(rejestracje, 1);
}

// The window's help topic is 12000. Help sends that topic to the opener, and destroying the window
// sends the close request. With no opener registered, destroying it records no message.
TEST_F(MainWindowTest, HelpShowsTheWindowsTopicAndIsClosedWithTheWindow)
{
    EXPECT_EQ(okno->property("HelpContext").toInt(), 12000);
    QList<QVariantList> prosby;
    Openers::registerOpener(opener::kPomoc, [&](QWidget *, const QVariantList &args) {
        prosby << args;
        return QVariant();
    });
    okno->bHelpClick();
    okno.reset();
    Openers::unregisterOpener(opener::kPomoc);
    EXPECT_EQ(prosby, QList<QVariantList>({{12000}, {opener::kPomocZamknij}}));

    // Without a help system nothing is said at the end.
    messages.clear();
    okno = std::make_unique<TfrmStanowiska>();
    okno.reset();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
}

// Each test gets its own BRYM_HOME folder holding a small script named "roviduv" that writes its
// arguments to a file; the window's modulUruchomiony signal is collected in uruchomione.
class SiblingStartTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        qputenv("BRYM_HOME", folder.path().toLocal8Bit());
        QFile skrypt(folder.filePath("roviduv"));
        ASSERT_TRUE(skrypt.open(QIODevice::WriteOnly));
        // The arguments go to a temporary file first and are then renamed, so argumenty.txt
        // appears only when complete and the poll never reads half a line.
        skrypt.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/argumenty.tmp\"\n"
                     "mv \"$(dirname \"$0\")/argumenty.tmp\" \"$(dirname \"$0\")/argumenty.txt\"\n");
        skrypt.close();
        skrypt.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QObject::connect(okno.get(), &TfrmStanowiska::modulUruchomiony, [this](const QString &p) { uruchomione << p; });
    }
    void TearDown() override
    {
        brym::test::przywrocFolderProgramu();
        MainWindowTest::TearDown();
    }
    // Waits up to 10 s, in 20 ms steps, for the script's file; it is removed after reading so the
    // next start is read afresh. It returns an empty string if the file never appears.
    QString argumenty()
    {
        QFile plik(folder.filePath("argumenty.txt"));
        QElapsedTimer czas;
        czas.start();
        while (!plik.exists() && czas.elapsed() < 10000)
            QThread::msleep(20);
        if (!plik.open(QIODevice::ReadOnly))
            return {};
        const QString tekst = QString::fromUtf8(plik.readAll()).trimmed();
        plik.close();
        plik.remove();
        return tekst;
    }
    // Starts the module from the program's event loop, as a button does. The loop's result:
    // 0 when this program was asked to end, -1 when it was left running.
    int zPetliProgramu(const QString &program)
    {
        QObject kontekst;
        // ModulClick runs inside the loop. The -1 exit is queued only after it, so if ModulClick
        // has asked the program to end, the loop has already returned 0. Both timers belong to
        // kontekst and die with it.
        QTimer::singleShot(0, &kontekst, [&] {
            okno->ModulClick(program);
            QTimer::singleShot(0, &kontekst, [] { QCoreApplication::exit(-1); });
        });
        return QCoreApplication::exec();
    }
    QTemporaryDir folder;
    QStringList uruchomione;
};

// The arguments end with the user id 7 and the archive flag, which follows
// ProgramState::setArchiwum. Each start emits the module's name.
TEST_F(SiblingStartTest, PassesTheUsersIdentityAndEndsThisProgram)
{
    EXPECT_TRUE(okno->ModulClick("roviduv"));
    EXPECT_EQ(argumenty(), "0 7 0");
    ProgramState::setArchiwum(true);
    EXPECT_TRUE(okno->ModulClick("roviduv"));
    EXPECT_EQ(argumenty(), "0 7 1");
    EXPECT_EQ(uruchomione, QStringList({"roviduv", "roviduv"}));
    EXPECT_EQ(zPetliProgramu("roviduv"), 0) << "this program is asked to end";
    EXPECT_EQ(argumenty(), "0 7 1");
}

// A program missing from the folder returns false, emits nothing, does not end the loop and shows
// no message.
TEST_F(SiblingStartTest, AMissingProgramLeavesTheWindowAsItWas)
{
    EXPECT_FALSE(okno->ModulClick("virevar"));
    EXPECT_TRUE(uruchomione.isEmpty());
    EXPECT_EQ(zPetliProgramu("virevar"), -1) << "the program goes on";
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace

namespace {

// The editor builds its own tree (and with it the node list); cancelled, it leaves the main
// tree as the user had it: the same nodes, expanded as they were, the same one selected.
TEST_F(MainWindowTest, ACancelledEditorKeepsTheTreesExpandedNodesAndSelection)
{
    // The editor's Przygotuj builds its own tree while the main tree's top node is expanded and
    // station 10 selected; the database is then renamed behind both.
    QTreeWidget *tree = okno->tvStruktPrzeds();
    QTreeWidgetItem *zaklad = tree->topLevelItem(0);
    ASSERT_TRUE(zaklad);
    zaklad->setExpanded(true);
    wybierz(10);
    QTreeWidgetItem *wybrany = okno->wybranyWezel();
    ASSERT_TRUE(wybrany);
    TfrmtvStrukt edytor;
    Openers::registerOpener(opener::kStrukturaEdytor, [&](QWidget *, const QVariantList &) {
        edytor.Przygotuj(); // a tree of its own from the database
        EXPECT_TRUE(exec("UPDATE OStrukt SET SkrotNazwa = 'Zmieniona' WHERE Id = 10")); // not by the editor
        return QVariant(false);
    });
    okno->bStruktClick();
    Openers::unregisterOpener(opener::kStrukturaEdytor);

    // Cancelling keeps the very same item objects, their expansion and the selection, and the old
    // name shows because nothing is reread. WezelRodzica again finds nodes in the main tree.
    EXPECT_EQ(tree->topLevelItem(0), zaklad);
    EXPECT_TRUE(zaklad->isExpanded());
    EXPECT_EQ(okno->wybranyWezel(), wybrany);
    EXPECT_EQ(tree->currentItem(), wybrany);
    EXPECT_EQ(wybrany->text(0), "[S1] Tokarnia");
    EXPECT_EQ(SKLADNIK(okno, TfrmStanowiska, lbPracownicy)->count(), 2);
    EXPECT_EQ(StrukturaDrzewa::WezelRodzica(tree, 1, 1), zaklad) << "the node list is the main tree's again";
    EXPECT_EQ(blokady(), 0);
}

// A name wider than the tree makes it scroll sideways, in the main window and in the editor.
TEST_F(MainWindowTest, LongNamesScrollSidewaysInBothTrees)
{
    // A station name far wider than the tree makes it scroll sideways rather than cut the name.
    const QString dluga = "Wydział " + QString(85, QChar(0x017B)) + " koniec"; // the column holds 100
    ASSERT_TRUE(exec("UPDATE OStrukt SET SkrotNazwa = ? WHERE Id = 10", {dluga}));
    okno->OdswiezDrzewo(10);
    okno->resize(700, 540);
    okno->show();
    TfrmtvStrukt edytor;
    edytor.Przygotuj();
    edytor.resize(600, 500);
    edytor.show();
    // Both the main window's tree and the editor's tree must be wider than their viewport, show
    // the whole text in column 0, have a horizontal scroll range and never elide.
    for (QTreeWidget *tree : {okno->tvStruktPrzeds(), edytor.tvStrukt()}) {
        SCOPED_TRACE(tree->objectName().toStdString());
        tree->expandAll();
        QApplication::processEvents();
        const int szerokosc = tree->fontMetrics().horizontalAdvance("[S1] " + dluga);
        ASSERT_LT(tree->viewport()->width(), szerokosc);
        EXPECT_GE(tree->columnWidth(0), szerokosc) << "the text is not cut";
        EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(tree->textElideMode(), Qt::ElideNone);
    }
}

// Restored from a place off the screen, the main window shows wholly on the screen, its
// status bar too, once the window system has framed it (the frame is not known before).
TEST_F(MainWindowTest, RestoredFromOffTheScreenItShowsWhollyWithItsStatusBar)
{
    // The old window is destroyed only after BRYM_HOME points at the temporary folder, so the
    // layout it saves does not touch the program's settings; the file is then rewritten.
    QTemporaryDir home;
    qputenv("BRYM_HOME", home.path().toUtf8());
    okno.reset(); // saves its own layout as it goes
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QFile plik(home.filePath("zavevuziz.ini"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    // Top lies 300 pixels below the screen's available area and the height equals that area's full
    // height, so the window must be moved up for both its frame and its status bar to fit.
    plik.write(QStringLiteral("[frmStanowiska]\nfrmStanowiska.Top=%1\nfrmStanowiska.Left=%2\n"
                              "frmStanowiska.Width=%3\nfrmStanowiska.Height=%4\n")
                   .arg(a.top() + a.height() + 300)
                   .arg(a.left() + 10)
                   .arg(std::min(900, a.width() - 20))
                   .arg(a.height())
                   .toUtf8());
    plik.close();
    okno = std::make_unique<TfrmStanowiska>();
    okno->FormShow();
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // Until the window system adds its frame, frameGeometry equals geometry, so the wait lasts
    // until the frame exists and lies inside the available area.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return okno->frameGeometry() != okno->geometry() && a.contains(okno->frameGeometry());
    })) << "frame " << okno->frameGeometry().y() << " + " << okno->frameGeometry().height();
    const QStatusBar *pasek = okno->statusBar();
    EXPECT_TRUE(a.contains(QRect(pasek->mapToGlobal(QPoint()), pasek->size())));
    brym::test::przywrocFolderProgramu();
}

} // namespace
