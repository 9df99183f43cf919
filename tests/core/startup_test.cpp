/*
 * Tests the program's start-up against a test database. It checks which settings file the
 * arguments choose, and how a locked, outdated, empty or unreachable database ends the run with
 * its messages. It also covers closing this computer's sessions and locks, automatic login, and
 * the order in which resident windows are created. The fixture points BRYM_HOME at a temporary
 * folder holding an aliases file and three settings files, fixes the computer name and the program
 * clock, and opens a connection of its own through which tests insert and check rows. run() drives
 * the whole start-up with a login callback that only records being shown and cancels; tests that
 * need only the preparation call inicjalizuj directly.
 */
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/PolitykaHasel.h"
#include "core/settings/ProgramState.h"
#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/ApplicationTexts.h"
#include "platform/Messages.h"
#include "support/FolderTestu.h"
#include "support/QtApplication.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/QStringPrinting.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace brym;
using brym::test::TestDatabase;
using brym::test::writeFile;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        ASSERT_TRUE(tdb.isValid());
        // The reset comes first, so the clock installed next is not wiped before the test runs.
        ProgramState::reset();
        // The lambda captures this and reads the clock member on each call, so a test that changes
        // clock changes what the program sees from then on.
        ProgramState::setClock([this] { return clock; });
        qputenv("BRYM_HOME", home.path().toUtf8());
        qputenv("BRYM_COMPUTERNAME", "PC-A");
        // Alias Karty names the test database. Alias Brak names a file in the empty temporary
        // folder, which the unreachable-database test relies on.
        writeFile(home.filePath("aliases.ini"),
                  "[Karty]\nSERVER NAME=" + tdb.path().toUtf8() + "\n[Brak]\nSERVER NAME="
                      + home.filePath("brak.fdb").toUtf8() + "\n");
        // Only the plain settings file and the files for 1 and 7 exist, all naming alias Karty. A
        // first argument of 3 therefore finds no file.
        for (const char *name : {"otva.ini", "otva_1.ini", "otva_7.ini"})
            writeFile(home.filePath(name), "[Database]\nAliasName=Karty\n");
        // Set-up rows and checks go through this connection, named Fixture, rather than through
        // the program's own.
        fx = tdb.open("Fixture");
        ASSERT_TRUE(fx.isOpen());
    }
    void TearDown() override
    {
        // The start-up is ended before the test database closes its connections, and the program
        // state is reset after both.
        Startup::zakoncz();
        tdb.closeAll();
        ProgramState::reset();
        brym::test::przywrocFolderProgramu();
        qunsetenv("BRYM_COMPUTERNAME");
    }
    bool exec(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::exec(fx, sql, params);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::scalar(fx, sql, params);
    }
    void addUser(int id, const QString &name, const QString &password)
    {
        // The password is stored through ZakodujHaslo, with the fixture clock as the time of the
        // last password change. The rights columns are fixed at 2.
        ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, AZAKL, AOsobWysw, "
                         "ZmianaHasla) VALUES (?, ?, 'Anna', 'Kowalska', ?, 2, 2, ?)",
                         {id, name, ZakodujHaslo(password), clock}));
    }
    // Runs the whole start-up; records whether the login window would have been shown.
    int run(const QStringList &args)
    {
        Startup s(args);
        // The callback gets the login dialog but never shows it. It marks the window as wanted and
        // answers Rejected, as if the user had cancelled, so no modal loop blocks the test.
        const int status = s.uruchom([this](QDialog *) {
            loginShown = true;
            return int(QDialog::Rejected);
        });
        // The progress steps are copied while the Startup object still exists.
        steps = s.krokiPostepu();
        return status;
    }

    TestDatabase tdb;
    QTemporaryDir home;
    QSqlDatabase fx;
    MessageRecorder messages;
    QDateTime clock{QDate(2024, 5, 6), QTime(10, 0)};
    bool loginShown = false;
    QList<int> steps;
};

// A first argument of 1 or 7 picks its numbered file. 0, 10, a letter or no argument keep
// otva.ini, and the arguments after the first do not change the choice.
TEST_F(StartupTest, SettingsFileChosenByTheFirstArgument)
{
    struct Case {
        QStringList args;
        const char *file;
    } cases[] = {
        {{"0"}, "otva.ini"}, {{"10"}, "otva.ini"}, {{"a"}, "otva.ini"},
        {{}, "otva.ini"},    {{"7"}, "otva_7.ini"}, {{"1", "", "2"}, "otva_1.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each case starts from a reset state, so a settings file opened by the previous case
        // cannot be mistaken for this one.
        ProgramState::reset();
        Startup s(c.args);
        s.inicjalizuj();
        ASSERT_TRUE(MyIniFile);
        EXPECT_EQ(MyIniFile->fileName(), home.filePath(c.file));
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_FALSE(ProgramState::zakonczenieZadane());
        EXPECT_TRUE(s.wymagaOknaLogowania());
        EXPECT_EQ(ProgramState::computerName(), "PC-A");
        EXPECT_EQ(ProgramState::wersjaBazy(), "8.5");
    }
}

TEST_F(StartupTest, MissingNumberedSettingsFileEndsCleanlyWithItsMessageOnly)
{
    // The run ends with status 1 after the one message, yet the plain settings file is still
    // opened.
    EXPECT_EQ(run({"3"}), 1);
    EXPECT_EQ(messages.texts(), QStringList({"Brak pliku konfiguracyjnego : otva_3.ini"}));
    EXPECT_EQ(MyIniFile->fileName(), home.filePath("otva.ini")); // falls back, still opens
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(ResidentWindows::utworzone().isEmpty());
}

TEST_F(StartupTest, LockedDatabaseAndWrongVersionShowBothMessagesThenEnd)
{
    // Both checks run: the locked message comes first, and the version message follows instead of
    // being cut off by the first failure.
    ASSERT_TRUE(exec("UPDATE ADostep SET Blokada = 1, Wersja = 'brym84'"));
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(messages.texts(),
              QStringList({"Baza danych została zablokowana\r\nSkontaktuj się z administratorem",
                           "Nieprawidłowa wersja bazy danych\r\nSkontaktuj się z administratorem"}));
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(ResidentWindows::utworzone().isEmpty());
}

TEST_F(StartupTest, EmptyDatabaseStateCountsAsWrongVersion)
{
    // With no row in ADostep, only the version message appears, not the locked one.
    ASSERT_TRUE(exec("DELETE FROM ADostep"));
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(messages.texts(),
              QStringList({"Nieprawidłowa wersja bazy danych\r\nSkontaktuj się z administratorem"}));
}

TEST_F(StartupTest, DatabaseThatCannotBeOpenedGivesOneMessageAndAnEnd)
{
    writeFile(home.filePath("otva.ini"), "[Database]\nAliasName=Brak\n");
    EXPECT_EQ(run({}), 1);
    ASSERT_EQ(messages.texts().size(), 1);
    // The fixed prefix is followed by the database engine's own error text, hence the length
    // check.
    EXPECT_TRUE(messages.last().startsWith("Brak dostępu do bazy danych; Skontaktuj się z administratorem \n\r"));
    EXPECT_GT(messages.last().size(), 70); // followed by the engine's text
    EXPECT_FALSE(loginShown);

    Startup::zakoncz(); // a new run of the program
    ProgramState::reset();
    messages.clear();
    // A Database section with no AliasName gives a message ending in the alias error.
    writeFile(home.filePath("otva.ini"), "[Database]\n");
    EXPECT_EQ(run({}), 1);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().endsWith("Invalid alias name"));
}

TEST_F(StartupTest, ClearsOnlyThisComputersSessionsAndLocks)
{
    const QDateTime earlier(QDate(2024, 5, 1), QTime(8, 0));
    // Every table gets one row for PC-A, the fixture's computer, and one for PC-B, all started
    // before the fixture clock.
    for (auto [id, comp] : {std::pair{1, "PC-A"}, std::pair{2, "PC-B"}}) {
        ASSERT_TRUE(exec("INSERT INTO OStanow (Id, CompName, CzasRozp) VALUES (?, ?, ?)", {id, comp, earlier}));
        ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, CompName, CzasRozp) VALUES (?, 'N', 'I', ?, ?)",
                         {id, comp, earlier}));
        ASSERT_TRUE(exec("INSERT INTO AdminBlock (CompName, CzasRozp, RodzBlok, FunkBlok) VALUES (?, ?, 5, 1)",
                         {comp, earlier}));
    }
    // An unsynchronised row: the station trigger is off while sessions are closed.
    ASSERT_TRUE(exec("INSERT INTO ASYNSTANBAZY (DATASYNCHR) VALUES (NULL)"));
    // The redefined trigger stamps 99 on any updated row, so a firing would show in Blokada.
    ASSERT_TRUE(exec("ALTER TRIGGER Trig_OStanow_Up AS BEGIN NEW.Blokada = 99; END"));

    Startup s({});
    s.inicjalizuj();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(ProgramState::flagaTriggera());
    // PC-A's session is closed at the fixture clock yet keeps Blokada 0, so the trigger did not
    // fire during that update. PC-B's row is neither closed nor stamped.
    EXPECT_EQ(TestDatabase::rows(fx, "SELECT Id, CzasZak, Blokada FROM OStanow ORDER BY Id"),
              QList<QVariantList>({{1, clock, 0}, {2, QVariant(QMetaType(QMetaType::QDateTime)), 0}}));
    EXPECT_EQ(scalar("SELECT CzasZak FROM ODanOs WHERE IdOsoby = 1").toDateTime(), clock);
    EXPECT_TRUE(scalar("SELECT CzasZak FROM ODanOs WHERE IdOsoby = 2").isNull());
    // Only PC-B's lock survives.
    EXPECT_EQ(TestDatabase::rows(fx, "SELECT CompName FROM AdminBlock"), QList<QVariantList>({{"PC-B"}}));
    // The Firebird system table shows that the trigger is active again once start-up has finished.
    EXPECT_EQ(scalar("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TRIG_OSTANOW_UP'").toInt(), 0);
}

TEST_F(StartupTest, WithoutUnsynchronisedRowsTheTriggerStaysOnAndFires)
{
    // The only synchronisation row carries a date, so nothing counts as unsynchronised.
    ASSERT_TRUE(exec("INSERT INTO ASYNSTANBAZY (DATASYNCHR) VALUES (?)", {clock}));
    ASSERT_TRUE(exec("ALTER TRIGGER Trig_OStanow_Up AS BEGIN NEW.Blokada = 99; END"));
    ASSERT_TRUE(exec("INSERT INTO OStanow (Id, CompName) VALUES (1, 'PC-A')"));
    Startup s({});
    s.inicjalizuj();
    EXPECT_FALSE(ProgramState::flagaTriggera());
    // The start-up updated PC-A's row with the trigger still on, so the 99 stamp shows.
    EXPECT_EQ(scalar("SELECT Blokada FROM OStanow WHERE Id = 1").toInt(), 99);
}

TEST_F(StartupTest, AutomaticLoginShowsNoLoginWindowAndCreatesTheResidentWindowsInOrder)
{
    addUser(7, "jan", "tajne");
    // First argument 1 picks otva_1.ini and second argument 7 logs user 7 in without a window.
    // Status 0 means the run went on past login.
    EXPECT_EQ(run({"1", "7"}), 0);
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(frmLogowanie && frmLogowanie->prawa());
    EXPECT_EQ(frmLogowanie->idUzytkownika(), 7);
    // The password the login form holds is the plain text, not the encoded value stored in the
    // table.
    EXPECT_EQ(frmLogowanie->haslo(), "tajne");
    EXPECT_FALSE(frmLogowanie->isVisible());

    // The expected order is the groups' order with unregistered names left out; the created list
    // must match it exactly.
    QStringList expected;
    for (const QStringList &group : ResidentWindows::grupy())
        for (const QString &name : group)
            if (ResidentWindows::zarejestrowane(name))
                expected << name;
    EXPECT_EQ(ResidentWindows::utworzone(), expected);
    EXPECT_EQ(expected.first(), "TfrmStanowiska");
    EXPECT_TRUE(expected.contains("TfrmSort"));
    // One step per group, the bar full after the last.
    ASSERT_EQ(ResidentWindows::grupy().size(), 5);
    // Five groups give the steps 1 to 5.
    EXPECT_EQ(steps, QList<int>({1, 2, 3, 4, 5}));
    ASSERT_TRUE(frmStanowiska);
    EXPECT_EQ(ResidentWindows::okno("TfrmStanowiska"), frmStanowiska);
    EXPECT_EQ(frmStanowiska->objectName(), "frmStanowiska");
    // Each window's title is its caption alone. A window manager's title is the caption plus
    // " — " and the application's display name whenever the program sets one (the desktop
    // platforms append it; the offscreen one does not): none is set when the display name
    // still follows the application's name.
    frmStanowiska->show();
    ASSERT_TRUE(frmStanowiska->windowHandle());
    EXPECT_EQ(frmStanowiska->windowHandle()->title(), frmStanowiska->windowTitle());
    EXPECT_TRUE(frmStanowiska->windowTitle().startsWith(QStringLiteral("Moduł administracyjny systemu BRYM")));
    // The application title admin is not appended to the window's title.
    EXPECT_FALSE(frmStanowiska->windowHandle()->title().endsWith(QStringLiteral("admin")));
    const QString nazwa = QCoreApplication::applicationName();
    // Changing the application's name changes the display name, which proves no display name was
    // set of its own. The name is restored so later tests see it unchanged.
    QCoreApplication::setApplicationName(QStringLiteral("inna nazwa"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("inna nazwa"));
    QCoreApplication::setApplicationName(nazwa);
    frmStanowiska->hide();
    // Message boxes without a caption of their own keep the application title.
    EXPECT_EQ(applicationTitle(), "admin");
    for (QWidget *w : QApplication::topLevelWidgets()) // the information window is gone
        EXPECT_STRNE(w->metaObject()->className(), "TInformForm");
}

TEST_F(StartupTest, AutomaticLoginOfAnUnknownUserTellsTheUserThenEndsTheProgram)
{
    addUser(7, "jan", "tajne");
    // Id 999 has no user row, and x7 is not a number.
    for (const QStringList &args : {QStringList{"1", "999"}, QStringList{"1", "x7"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ProgramState::reset();
        messages.clear();
        EXPECT_EQ(run(args), 1);
        EXPECT_FALSE(loginShown);
        EXPECT_TRUE(ResidentWindows::utworzone().isEmpty());
        // The OK action ran on empty fields.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().caption, "UWAGA");
        // The warning is the one given for a wrong name or password. The name field stays empty
        // and the form gets no rights.
        EXPECT_EQ(messages.messages().first().text, "Niepoprawne HASŁO lub NAZWA");
        ASSERT_TRUE(frmLogowanie);
        EXPECT_EQ(frmLogowanie->eNazwa()->text(), "");
        EXPECT_FALSE(frmLogowanie->prawa());
    }
}

TEST_F(StartupTest, SecondArgumentWithoutTheFirstShowsTheLoginWindow)
{
    addUser(7, "jan", "tajne");
    // Without a first argument the second one does not log in, so the window is shown. The
    // callback cancels it, giving status 1.
    EXPECT_EQ(run({"", "7"}), 1); // the window is cancelled
    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(ResidentWindows::utworzone().isEmpty());
}

TEST_F(StartupTest, ArchiveArgumentOpensTheArchiveAliasAndSetsTheFlag)
{
    // The rewritten aliases file knows only BrymArch, so an open connection proves the archive
    // alias was used.
    writeFile(home.filePath("aliases.ini"), "[BrymArch]\nSERVER NAME=" + tdb.path().toUtf8() + "\n");
    Startup s({"0", "", "1"});
    s.inicjalizuj();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(ProgramState::archiwum());
    EXPECT_TRUE(polaczenieOtwarte());
    // The settings file still names Karty as the alias.
    EXPECT_EQ(MyIniFile->PobierzAlias(true), "Karty");
}

} // namespace

namespace {

TEST_F(StartupTest, TerminateRequestEndsTheNextMessageLoopWithAFailureStatus)
{
    // The request is made before any message loop runs. The loop started next must see it and
    // return 1 at once instead of waiting for events.
    ProgramState::zakonczProgram();
    EXPECT_TRUE(ProgramState::zakonczenieZadane());
    EXPECT_EQ(QApplication::exec(), 1);
}

} // namespace
