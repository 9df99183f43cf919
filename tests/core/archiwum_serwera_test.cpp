// "Zapis do Archiwum" of a database reached through a server, made by another computer (a
// second program process) on the test's server: names only in the working database's
// folder, an existing database replaced only on "yes" and never while open elsewhere, no
// backup file left on the server (not even by a copy killed half-way), an archive only its
// owners may read.

#include "core/connection/ArchiwumBazy.h"
#include "platform/firebird/FbApi.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using brym::test::FirebirdServer;
using brym::test::kWaitMs;
using brym::test::Peer;
using brym::test::TestDatabase;

namespace {

// The messages as the peer writes them ("\n\r" as "|").
const QString kZlaLokalizacja = QStringLiteral("message Błąd ! Proszę wybrać nastepującą lokalizację: |");
// (The peer's lines come without their trailing blanks.)
const QString kZapisacNaIstniejacy = QStringLiteral("message Czy zapisać na istniejący plik ?");
const QString kKopiowanieZakonczone = QStringLiteral("message Kopiowanie zakończone pomyślnie");
const QString kOtwarta =
    QStringLiteral("message Błąd podczas operacji zapisywania bazy!  plik docelowy jest otwartą bazą danych");

TEST(ArchiwumSerwera, ANameIsTakenOnlyInTheWorkingDatabasesFolder)
{
    const struct {
        const char *nazwa;
        const char *plik;
    } cases[] = {
        {"ryzarch.gdb", "/data/ryzarch.gdb"},
        {"  ryzarch.gdb ", "/data/ryzarch.gdb"},
        {"/data/ryzarch.gdb", "/data/ryzarch.gdb"},
        {"/data/../data/a.gdb", "/data/a.gdb"},
        {"sub/../a.gdb", "/data/a.gdb"},
        {"../x.fdb", ""},
        {"/etc/x.fdb", ""},
        {"/data/sub/x.gdb", ""},
        {"/DATA/x.gdb", ""},
        {"..", ""},
        {"/data/", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nazwa);
        EXPECT_EQ(brym::plikNaSerwerze(QStringLiteral("srv/3051:/data/brym.fdb"), QString::fromUtf8(c.nazwa)),
                  QString::fromUtf8(c.plik));
    }
    // A Windows server: backslashes, names without regard to case.
    const QString windows = QStringLiteral("srv:C:\\Dane\\brym.gdb");
    EXPECT_EQ(brym::plikNaSerwerze(windows, "ryzarch.gdb"), "C:\\Dane\\ryzarch.gdb");
    EXPECT_EQ(brym::plikNaSerwerze(windows, "c:\\dane\\ryzarch.gdb"), "C:\\Dane\\ryzarch.gdb");
    EXPECT_EQ(brym::plikNaSerwerze(windows, "..\\ryzarch.gdb"), "");
    EXPECT_EQ(brym::plikNaSerwerze(windows, "D:\\Dane\\ryzarch.gdb"), "");
}

// The answer lines of a computer, one text for a readable failure.
std::string tekst(const QStringList &linie)
{
    return linie.join(QStringLiteral(" / ")).toStdString();
}

QByteArray zawartosc(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below the folders, by path.
QStringList pliki(const QStringList &foldery)
{
    QStringList wynik;
    for (const QString &folder : foldery) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            wynik << it.next();
    }
    wynik.sort();
    return wynik;
}

// The working database on the test's server and a computer working on it as the program
// does (its settings in its own folder).
class ArchiwumSerweraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.isValid());
        ASSERT_TRUE(tdb.exec("INSERT INTO PPrmJon (Id) VALUES (7)"));
    }
    // Starts the server and the computer (after the database is filled).
    void uruchom()
    {
        tdb.closeAll();
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        nowyKomputer();
    }
    void nowyKomputer()
    {
        const QString home = server.folder() + QStringLiteral("/pc-a");
        ASSERT_TRUE(QDir().mkpath(home));
        QFile otva(home + QStringLiteral("/otva.ini"));
        ASSERT_TRUE(otva.open(QIODevice::WriteOnly));
        otva.write("[Database]\nAliasName=BRYM\n");
        otva.close();
        QFile aliasy(home + QStringLiteral("/aliases.ini"));
        ASSERT_TRUE(aliasy.open(QIODevice::WriteOnly));
        aliasy.write(("[BRYM]\nSERVER NAME=" + server.connectionString(tdb.path()) + "\n").toUtf8());
        aliasy.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRYM_HOME"), home);
        env.insert(QStringLiteral("BRYM_COMPUTERNAME"), QStringLiteral("PC-A"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        komputer = std::make_unique<Peer>(QStringList{QStringLiteral("--settings")}, env);
        ASSERT_TRUE(komputer->ready) << komputer->greeting.toStdString();
    }
    QString wFolderze(const QString &nazwa) const { return tdb.folder() + u'/' + nazwa; }
    // The rows of PPrmJon in a database of the folder, read through the server.
    QString wiersze(const QString &nazwa)
    {
        Peer czytelnik({server.connectionString(wFolderze(nazwa)), QStringLiteral("PC-C")});
        EXPECT_TRUE(czytelnik.ready) << czytelnik.greeting.toStdString();
        const QStringList odp = czytelnik.send(QStringLiteral("count PPrmJon"));
        return odp.value(0);
    }

    TestDatabase tdb;
    FirebirdServer server;
    std::unique_ptr<Peer> komputer;
};

// The files below the folders, the client library's lock files aside.
QStringList plikiSerwera(const QStringList &foldery)
{
    QStringList wynik = pliki(foldery);
    wynik.removeIf([](const QString &p) { return p.contains(QStringLiteral("/lock/")); });
    return wynik;
}

TEST_F(ArchiwumSerweraTest, AnExistingDatabaseIsReplacedOnlyOnYesAndNeverWhileOpenNoBackupLeft)
{
    ASSERT_NO_FATAL_FAILURE(uruchom());
    const QStringList przed = plikiSerwera({tdb.folder(), server.folder()});
    const QString archiwum = wFolderze(QStringLiteral("ryzarch.gdb"));

    // Names leading out of the working database's folder, or at the working database.
    QTemporaryDir gdzieIndziej;
    for (const QString &nazwa : {QStringLiteral("../x.fdb"), gdzieIndziej.filePath(QStringLiteral("x.fdb"))}) {
        SCOPED_TRACE(nazwa.toStdString());
        EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive ") + nazwa)), tekst({kZlaLokalizacja + tdb.folder(), "done"}));
    }
    EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive ") + QFileInfo(tdb.path()).fileName())), tekst({kOtwarta, "done"}));
    EXPECT_EQ(tekst(plikiSerwera({tdb.folder(), server.folder(), gdzieIndziej.path()})), tekst(przed));

    EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive ryzarch.gdb"))), tekst({kKopiowanieZakonczone, "done"}));
    ASSERT_TRUE(QFile::exists(archiwum));
    EXPECT_FALSE(QFileInfo(archiwum).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_EQ(wiersze(QStringLiteral("ryzarch.gdb")), "1");

    // "No": asked, and the archive is not even opened.
    const QByteArray stare = zawartosc(archiwum);
    EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive ryzarch.gdb no"))), tekst({kZapisacNaIstniejacy, "done"}));
    EXPECT_EQ(zawartosc(archiwum), stare);

    // Open on another computer: refused, not even asked; the archive kept.
    {
        Peer inny({server.connectionString(archiwum), QStringLiteral("PC-B")});
        ASSERT_TRUE(inny.ready) << inny.greeting.toStdString();
        EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive ryzarch.gdb yes"))), tekst({kOtwarta, "done"}));
        EXPECT_EQ(inny.send(QStringLiteral("count PPrmJon")), QStringList{"1"});
    }

    // "Yes" with nobody on it: made anew.
    EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive ryzarch.gdb yes"))), tekst({kZapisacNaIstniejacy, kKopiowanieZakonczone, "done"}));
    EXPECT_EQ(wiersze(QStringLiteral("ryzarch.gdb")), "1");

    // Only the archive is new: no backup file on the server's side.
    QStringList oczekiwane = przed;
    oczekiwane << archiwum;
    oczekiwane.sort();
    EXPECT_EQ(tekst(plikiSerwera({tdb.folder(), server.folder()})), tekst(oczekiwane));
}

// A copy killed half-way leaves no backup file, and the server lets the half-made archive go
// in its own time: it keeps it, and the next copy asks before it replaces it, or it removes
// it (seen with copies killed early), and the next copy makes one without asking.
TEST_F(ArchiwumSerweraTest, ACopyKilledHalfWayLeavesNoBackupBehind)
{
    ASSERT_NO_FATAL_FAILURE(uruchom());
    // Enough rows for a copy that takes a while, written through the server.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), "Wypelnienie");
        db.setDatabaseName(server.connectionString(tdb.path()));
        db.setUserName(TestDatabase::kUser);
        db.setPassword(TestDatabase::kPassword);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        ASSERT_TRUE(TestDatabase::exec(db, "CREATE TABLE Wypelnienie (A INTEGER, B VARCHAR(200))"));
        ASSERT_TRUE(TestDatabase::exec(db, "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300000) DO "
                                           "BEGIN INSERT INTO Wypelnienie VALUES (:I, LPAD('', 150, 'x') || :I); "
                                           "I = I + 1; END END"));
        db.close();
    }
    QSqlDatabase::removeDatabase("Wypelnienie");
    const QStringList przed = plikiSerwera({tdb.folder(), server.folder()});
    const QString archiwum = wFolderze(QStringLiteral("duza.gdb"));
    const qint64 pelna = QFileInfo(tdb.path()).size();

    // Killed while the server writes the archive's rows.
    komputer->post(QStringLiteral("archive duza.gdb"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(archiwum).size() > pelna / 8; }, kWaitMs))
        << tekst(komputer->answer());
    komputer->kill();
    EXPECT_LT(QFileInfo(archiwum).size(), pelna) << "killed before the copy ended";

    // The server lets the half-made archive go, whichever way, and no backup is left.
    brym::fb::PathState zostalo = brym::fb::PathState::OpenDatabase;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString blad = brym::stanPlikuNaSerwerze(server.connectionString(tdb.path()), archiwum, &zostalo);
            EXPECT_EQ(blad, QString());
            return !blad.isEmpty() || zostalo != brym::fb::PathState::OpenDatabase;
        },
        kWaitMs))
        << "the server still has the half-made archive open";
    ASSERT_NE(zostalo, brym::fb::PathState::OpenDatabase);
    const bool zachowane = zostalo == brym::fb::PathState::Taken;
    QStringList oczekiwane = przed;
    if (zachowane)
        oczekiwane << archiwum;
    oczekiwane.sort();
    EXPECT_EQ(tekst(plikiSerwera({tdb.folder(), server.folder()})), tekst(oczekiwane));

    // The next computer is asked before it replaces the half-made archive; with none left,
    // it is not asked.
    komputer.reset();
    ASSERT_NO_FATAL_FAILURE(nowyKomputer());
    QStringList odpowiedz{kKopiowanieZakonczone, "done"};
    if (zachowane)
        odpowiedz.prepend(kZapisacNaIstniejacy);
    EXPECT_EQ(tekst(komputer->send(QStringLiteral("archive duza.gdb yes"))), tekst(odpowiedz));
    EXPECT_EQ(wiersze(QStringLiteral("duza.gdb")), "1");
    oczekiwane = przed;
    oczekiwane << archiwum;
    oczekiwane.sort();
    EXPECT_EQ(tekst(plikiSerwera({tdb.folder(), server.folder()})), tekst(oczekiwane));
}

} // namespace
