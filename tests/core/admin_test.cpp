// The administrative operations: buttons by rights, the archive copy and the work on an
// archive, the paths and date dialogs, and the function locks of two computers.

#include "core/connection/ArchiwumBazy.h"
#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/Openers.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/settings/TMyIniFile.h"
#include "core/startup/DemoSetup.h"
#include "core/login/TPrawaDostepu.h"
#include "core/admin/TfrmAdministracja.h"
#include "core/admin/TfrmDatyDialogi.h"
#include "core/admin/TfrmPath.h"
#include "core/structure/TfrmStanowiska.h"
#include "locks_fixture.h"
#include "platform/AliasRegistry.h"
#include "platform/Dialogs.h"
#include "support/FolderTestu.h"
#include "support/FirebirdServer.h"
#include "support/QStringPrinting.h"
#include "support/QtApplication.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmAdministracja.h"
#include "ui_TfrmDataWydr.h"
#include "ui_TfrmPath.h"
#include "ui_TfrmStanBazy.h"
#include "ui_TfrmStanowiska.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using brym::Messages;
using brym::StrukturaDrzewa;
using brym::test::TestDatabase;

namespace {

// The texts the user is shown here, word for word: a change to the window's own text is caught.
const QString kBrakSciezki =
    QStringLiteral("Skontaktuj się z administratorem, \n\rw celu ustalenia ścieżki dostępu do bazy danych!");
const QString kNiezgodnoscNazw = QStringLiteral(
    "Niezgodność nazw plików baz danych. !!! \n\rAktualnie używana baza ma inną nazwę niż nazwa umieszczona w "
    "ścieżce dostępu");
// The tests append the working database's folder to this text, since the window names the folder
// the file must be chosen from.
const QString kZlaLokalizacja = QStringLiteral("Błąd ! Proszę wybrać nastepującą lokalizację: \n\r");
const QString kZapisacNaIstniejacy = QStringLiteral("Czy zapisać na istniejący plik ? ");
const QString kKopiowanieZakonczone = QStringLiteral("Kopiowanie zakończone pomyślnie");
const QString kBladZapisu = QStringLiteral("Błąd podczas operacji zapisywania bazy!  ");
const QString kTytulOdczytu = QStringLiteral("Odtwórz następującą bazę danych: ");
// The trailing spaces are part of the text. Tests append the folder and "\n\r", and the engine's
// reason follows, so they compare with startsWith and contains rather than equality.
const QString kBladOtwarcia = QStringLiteral(
    "Próba otwarcia pliku nie powiodła się. \n\rProszę wybrać bazę z podanej lokalizacji : \n\r            ");
const QString kZlaWersja = QStringLiteral("Nieprawidłowa wersja wybranej bazy danych !!!");
const QString kPracaNaArchiwum = QStringLiteral(" Uwaga ! Od tej chwili pracujesz na archiwalnej bazie!");
const QString kPowrotZakonczony = QStringLiteral("Powrót do bieżącej bazy danych zakończony pomyślnie!");
// The name the server test expects the text dialog to be pre-filled with.
const QString kNazwaArchiwum = QStringLiteral("ryzarch.gdb");
const QString kBlednaSciezka = QStringLiteral("Błąd! Niepoprawna ścieżka dostepu: \n\r");
const QString kSkontaktujSie = QStringLiteral(
    "Skontaktuj się z administratorem systemu, \n\rw celu ustalenia prawidłowej ścieżki dostępu do bazy danych!");
const QString kDataPozniejsza = QStringLiteral("Data jest późniejsza od bieżącej");

} // namespace

namespace {

// Builds a rights set with kLiczba entries, all 0 except the named ones. Each value lands at the
// index its name has in TPrawaDostepu::nazwy(). For example, prawa({{"AOSOB", 2}}) gives zeros
// with a 2 at AOSOB's position.
TPrawaDostepu prawa(std::initializer_list<std::pair<const char *, int>> wartosci)
{
    QList<int> lista(TPrawaDostepu::kLiczba, 0);
    for (const auto &[nazwa, wartosc] : wartosci)
        lista[int(TPrawaDostepu::nazwy().indexOf(QString::fromLatin1(nazwa)))] = wartosc;
    return TPrawaDostepu(lista);
}

TEST(AdministracjaRights, ButtonsAreEnabledByTheRights)
{
    brym::test::ensureApplication();
    TfrmAdministracja okno;
    // Enabled, in this order: bOchrony bZapZatr bWeryfikuj bPrzywroc bSciezka bDoArch bZArch bPowrot bAbi.
    struct Case {
        const char *opis;
        TPrawaDostepu prawa;
        const char *uzytkownik;
        const char *wlaczone;
    };
    // Each string has one character per button in the order listed above, '1' meaning enabled. For
    // example, "000010110" for archive view enables bSciezka, bZArch and bPowrot. The
    // "kadra"/"Kadra" pair expects bAbi only for the exact lowercase user name.
    const Case cases[] = {
        {"no rights", prawa({}), "jan", "000000000"},
        {"protective measures", prawa({{"AOCHRONY", 1}}), "jan", "100000000"},
        {"persons view, kadra", prawa({{"AOSOB", 1}}), "kadra", "000000001"},
        {"persons full", prawa({{"AOSOB", 2}}), "jan", "011000000"},
        {"persons full, kadra", prawa({{"AOSOB", 2}}), "kadra", "011000001"},
        {"persons full, Kadra", prawa({{"AOSOB", 2}}), "Kadra", "011000000"},
        {"kadra without persons", prawa({}), "kadra", "000000000"},
        {"restore", prawa({{"APrzywroc", 1}}), "jan", "000100000"},
        {"archive view", prawa({{"AARCHIWUM", 1}}), "jan", "000010110"},
        {"archive full", prawa({{"AARCHIWUM", 2}}), "jan", "000011110"},
    };
    // One window serves all cases, so each UstawPrawa must also disable what the previous case
    // enabled.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opis);
        okno.UstawPrawa(c.prawa, QString::fromLatin1(c.uzytkownik));
        QString stan;
        for (QWidget *b : {SKLADNIK(&okno, TfrmAdministracja, bOchrony), SKLADNIK(&okno, TfrmAdministracja, bZapZatr), SKLADNIK(&okno, TfrmAdministracja, bWeryfikuj), SKLADNIK(&okno, TfrmAdministracja, bPrzywroc), SKLADNIK(&okno, TfrmAdministracja, bSciezka), SKLADNIK(&okno, TfrmAdministracja, bDoArch),
                           SKLADNIK(&okno, TfrmAdministracja, bZArch), SKLADNIK(&okno, TfrmAdministracja, bPowrot), SKLADNIK(&okno, TfrmAdministracja, bAbi)})
            stan += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(stan, QString::fromLatin1(c.wlaczone));
        // Buttons no right governs are expected enabled in every case.
        for (QWidget *b : {SKLADNIK(&okno, TfrmAdministracja, bStanBazy), SKLADNIK(&okno, TfrmAdministracja, bSort), SKLADNIK(&okno, TfrmAdministracja, bDataWydr), SKLADNIK(&okno, TfrmAdministracja, bOK)})
            EXPECT_TRUE(b->isEnabled());
    }
}

TEST(ArchiwumBazy, ConnectionStringsAndTheHeaderOfAFrozenCopy)
{
    EXPECT_EQ(brym::plikPolaczenia("/a/b.gdb"), "/a/b.gdb");
    // A "host/port:" prefix is stripped to leave the file path.
    EXPECT_EQ(brym::plikPolaczenia("srv/3051:/a/b.gdb"), "/a/b.gdb");
    // The colon after a drive letter is not taken as a server separator; the path comes back
    // whole.
    EXPECT_EQ(brym::plikPolaczenia("C:\\a\\b.gdb"), "C:\\a\\b.gdb");
    EXPECT_EQ(brym::zmienPlikPolaczenia("srv:/a/b.gdb", "/a/c.gdb"), "srv:/a/c.gdb");
    EXPECT_EQ(brym::zmienPlikPolaczenia("/a/b.gdb", "/a/c.gdb"), "/a/c.gdb");
    EXPECT_TRUE(brym::bazaNaTymKomputerze("/a/b.gdb"));
    // A localhost server prefix still counts as this computer; only another host name does not.
    EXPECT_TRUE(brym::bazaNaTymKomputerze("localhost/3051:/a/b.gdb"));
    EXPECT_FALSE(brym::bazaNaTymKomputerze("inny-serwer-xyz:/a/b.gdb"));
    EXPECT_EQ(brym::nazwaPlikuSciezki("C:\\Dane\\RYZYKO01.GDB"), "RYZYKO01.GDB");

    // A 64-byte header with byte 0 set to 1 and a flag at byte 43. oczyscStanKopii is expected to
    // clear byte 43 and leave byte 42 untouched.
    QByteArray naglowek(64, '\0');
    naglowek[0] = 1;
    naglowek[42] = 0x12;
    naglowek[43] = 0x04; // frozen
    ASSERT_TRUE(brym::oczyscStanKopii(naglowek.data(), naglowek.size()));
    EXPECT_EQ(naglowek[42], 0x12);
    EXPECT_EQ(naglowek[43], 0x00);
    QByteArray inny(64, '\0');
    // With byte 0 set to 5 the header is refused. A length of 40, which does not reach byte 43, is
    // refused too.
    inny[0] = 5;
    EXPECT_FALSE(brym::oczyscStanKopii(inny.data(), inny.size()));
    EXPECT_FALSE(brym::oczyscStanKopii(naglowek.data(), 40));
}

// Runs isql-fb on a database file; returns its standard output.
QString isql(const QString &plik, const QString &wejscie)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    // Without isql-fb a marker text is returned, so the callers' comparisons fail instead of the
    // process failing.
    if (program.isEmpty())
        return QStringLiteral("isql-fb missing");
    QProcess p;
    // The test database's credentials and the UTF8 character set are passed, so Polish names
    // survive the round trip.
    p.start(program, {"-q", "-ch", "UTF8", "-user", TestDatabase::kUser, "-password", TestDatabase::kPassword, plik});
    p.write(wejscie.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    // Standard error is appended so an engine error shows up in the failing assertion's output.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// The administrative operations on a fresh database reached through the alias "BRYM" of
// aliases.ini in the program's folder, with the settings file there and the main window.
class AdministracjaTest : public brym::test::ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        // BRYM_HOME is set before the base SetUp and before the alias registry is saved, so
        // aliases.ini and otva.ini land in this test's temporary folder.
        qputenv("BRYM_HOME", home.path().toUtf8());
        brym::ustawPominUklad(true);
        ProgramDatabaseTest::SetUp();
        // Set before any lock is taken, so the lock rows of this side are written as "PC-A".
        brym::ProgramState::setComputerName(QStringLiteral("PC-A"));
        brym::FormatyProgramu::reset();
        brym::AliasRegistry aliasy;
        aliasy.add(QStringLiteral("BRYM"), tdb.path());
        ASSERT_TRUE(aliasy.save());
        QFile plik(home.filePath("otva.ini"));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("[Database]\nAliasName=BRYM\n");
        plik.close();
        ini = std::make_unique<TMyIniFile>(home.filePath("otva.ini"));
        MyIniFile = ini.get();
        // An empty text means the switch to the alias succeeded.
        ASSERT_EQ(brym::przelaczPolaczenie(QStringLiteral("BRYM")), QString());
        glowne = std::make_unique<TfrmStanowiska>();
        // The global main-window pointer is set because the administration window updates the main
        // window through it.
        frmStanowiska = glowne.get();
        okno = std::make_unique<TfrmAdministracja>();
        // Every dialog the window would run modally is taken as accepted without being shown.
        TfrmAdministracja::uruchomOkno() = [](QDialog *) { return int(QDialog::Accepted); };
    }
    void TearDown() override
    {
        // Real modal runs are put back so later tests in the binary are not affected.
        TfrmAdministracja::uruchomOkno() = [](QDialog *o) { return o->exec(); };
        okno.reset();
        // The global pointer is cleared before the main window is destroyed, so it never points at
        // a destroyed window.
        frmStanowiska = nullptr;
        glowne.reset();
        MyIniFile = nullptr;
        StrukturaDrzewa::reset();
        brym::Sesja::reset();
        brym::ProgramState::setArchiwum(false);
        ProgramDatabaseTest::TearDown();
        brym::ustawPominUklad(false);
        brym::test::przywrocFolderProgramu();
    }
    // GLOBAL/path is the saved database path the copy and the archive opening compare the working
    // database against.
    void ustawSciezke(const QString &sciezka) { ini->ZapiszStr("GLOBAL", "path", sciezka); }
    QString archiwum() const { return QDir(tdb.folder()).filePath("ryzarch.gdb"); }
    // An archive made by the program's own copy.
    void zrobArchiwum()
    {
        ustawSciezke(tdb.path());
        dialogi.queueAnswers({archiwum()});
        okno->bDoArchClick();
        // A failure here returns only from this helper, not from the calling test.
        ASSERT_EQ(messages.last(), kKopiowanieZakonczone);
        messages.clear();
    }

    QTemporaryDir home;
    std::unique_ptr<TMyIniFile> ini;
    std::unique_ptr<TfrmStanowiska> glowne;
    std::unique_ptr<TfrmAdministracja> okno;
    brym::DialogRecorder dialogi;
};

TEST_F(AdministracjaTest, CopyWithoutADatabasePathOrWithAnotherFileNameIsRefused)
{
    okno->bDoArchClick(); // no saved path, and the alias's folder is not the program's
    EXPECT_EQ(messages.texts(), QStringList{kBrakSciezki});
    okno->bZArchClick();
    EXPECT_EQ(messages.last(), kBrakSciezki);

    QTemporaryDir inny;
    const QString obcy = inny.filePath("inna.gdb");
    // An empty file with another file name. Because the saved path's file name differs from the
    // database's, the copy is refused before any dialog opens.
    QFile(obcy).open(QIODevice::WriteOnly);
    ustawSciezke(obcy);
    messages.clear();
    okno->bDoArchClick();
    EXPECT_EQ(messages.texts(), QStringList{kNiezgodnoscNazw});
    EXPECT_TRUE(dialogi.calls().isEmpty());
}

TEST_F(AdministracjaTest, CopyUnderAnOpenWriteTransactionIsAValidDatabaseWithTheSameRows)
{
    ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, SkrotNazwa, DataUtw) "
                     "VALUES (1, 0, 0, 0, 'Zakład', ?)", {clock}));
    ASSERT_TRUE(exec("INSERT INTO PPrmJon (Id) VALUES (7)"));
    // An older archive that a failed copy must not destroy; the new one replaces it.
    QFile stare(archiwum());
    ASSERT_TRUE(stare.open(QIODevice::WriteOnly));
    stare.write("stare archiwum");
    stare.close();
    // Another computer is writing while the copy is made.
    QSqlDatabase inny = tdb.open(QStringLiteral("Inny"));
    ASSERT_TRUE(inny.transaction());
    ASSERT_TRUE(TestDatabase::exec(inny, "INSERT INTO PPrmJon (Id) VALUES (8)"));

    ustawSciezke(tdb.path());
    dialogi.queueAnswers({archiwum()});
    // Answers the overwrite question with Yes.
    messages.scriptAnswers({brym::Answer::Yes});
    okno->bDoArchClick();
    ASSERT_EQ(dialogi.calls().size(), 1);
    EXPECT_EQ(dialogi.calls().at(0).kind, "save");
    EXPECT_EQ(dialogi.calls().at(0).dir, archiwum());
    EXPECT_EQ(messages.texts(), QStringList({kZapisacNaIstniejacy,
                                             kKopiowanieZakonczone}));
    // The other transaction can still commit after the copy.
    EXPECT_TRUE(inny.commit());

    const QString zliczenie = QStringLiteral("SELECT COUNT(*) FROM OStrukt; SELECT COUNT(*) FROM PPrmJon;\n");
    const QString kopia = isql(archiwum(), zliczenie);
    EXPECT_FALSE(kopia.contains("delta")) << kopia.toStdString();
    // One row in each table: the uncommitted row 8 is not in the copy, and no error mentioning a
    // delta file appears.
    EXPECT_EQ(kopia.simplified(), QString("COUNT ===================== 1 COUNT ===================== 1")) << kopia.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PPrmJon").toInt(), 2); // the working database goes on
    // MON$BACKUP_STATE 0 is the normal state the copy must leave the database in.
    EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 0);
    const QStringList pozostale = QDir(tdb.folder()).entryList(QDir::Files);
    // Only the database and the archive remain in the folder.
    EXPECT_EQ(pozostale.size(), 2) << pozostale.join(' ').toStdString(); // no temporary file left
}

// The archive holds the database's names and PESEL numbers: "Zapis do Archiwum" gives it
// the database's permissions and group, never more, whatever the umask and whatever an
// older archive it replaces allowed (umask 0 here: a file made with the system's default
// of 0666 would be readable by everyone).
TEST_F(AdministracjaTest, TheArchiveIsAsReadableAsTheDatabaseNeverMore)
{
    // With umask 0, files get exactly the mode they are created with, so any permission the
    // archive has comes from the code under test.
    const mode_t umaskPrzed = ::umask(0);
    struct Przypadek {
        mode_t baza;
        bool stareArchiwum; // an earlier archive readable by everyone
    } przypadki[] = {{0660, false}, {0600, true}, {0640, false}, {0660, true}};
    ustawSciezke(tdb.path());
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(QString::number(p.baza, 8).toStdString() + (p.stareArchiwum ? " over an open archive" : ""));
        QFile::remove(archiwum());
        if (p.stareArchiwum) {
            QFile stare(archiwum());
            ASSERT_TRUE(stare.open(QIODevice::WriteOnly));
            stare.write("stare archiwum");
            stare.close();
            ASSERT_EQ(::chmod(QFile::encodeName(archiwum()).constData(), 0666), 0);
            // Answers the overwrite question each case with an old archive raises.
            messages.scriptAnswers({brym::Answer::Yes});
        }
        ASSERT_EQ(::chmod(QFile::encodeName(tdb.path()).constData(), p.baza), 0);
        dialogi.queueAnswers({archiwum()});
        okno->bDoArchClick();
        ASSERT_EQ(messages.last(), kKopiowanieZakonczone);
        messages.clear();
        struct stat baza {}, kopia {};
        ASSERT_EQ(::stat(QFile::encodeName(tdb.path()).constData(), &baza), 0);
        ASSERT_EQ(::stat(QFile::encodeName(archiwum()).constData(), &kopia), 0);
        // The mask 07777 drops the file-type bits; the archive's mode must equal the database's
        // exactly, never the looser 0666 of the old file.
        EXPECT_EQ(kopia.st_mode & 07777, p.baza);
        EXPECT_EQ(kopia.st_gid, baza.st_gid);
        // The copy is still a database the engine opens, with the fixture's empty table.
        EXPECT_EQ(isql(archiwum(), "SELECT COUNT(*) FROM PPrmJon;\n").simplified(),
                  QString("COUNT ===================== 0"));
    }
    ::umask(umaskPrzed);
}

// No half-made copy is readable by anyone else: while the archive is written, every file of
// its folder other than the database is its owner's alone (umask 0, a database readable by
// everyone); the complete copy gets the database's permissions; a failed write leaves the
// older archive and no temporary file.
TEST(ArchiwumBazy, WhileWrittenTheCopyIsTheOwnersAlone)
{
    const mode_t umaskPrzed = ::umask(0);
    QTemporaryDir katalog;
    const QString wzor = katalog.filePath("baza.fdb");
    const QString cel = katalog.filePath("ryzarch.gdb");
    {
        QFile plik(wzor);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("baza");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(wzor).constData(), 0666), 0);
    // Lists every file in the folder, hidden ones included, other than the database, that has any
    // permission beyond owner read and write.
    const auto obce = [&] {
        QStringList wynik;
        for (const QFileInfo &f : QDir(katalog.path()).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName() != "baza.fdb" && (f.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner
                                                                   | QFile::ReadUser | QFile::WriteUser)))
                wynik << f.fileName();
        return wynik;
    };
    int zapisy = 0;
    // The writer writes three 64 KiB blocks, flushing each so the file is on disk when the lambda
    // checks permissions mid-write.
    EXPECT_EQ(brym::zapiszJakPlik(cel, wzor, [&](QFileDevice &plik) {
                  for (int i = 0; i < 3; ++i) {
                      plik.write(QByteArray(1 << 16, 'x'));
                      plik.flush();
                      EXPECT_EQ(obce(), QStringList());
                      ++zapisy;
                  }
                  // An empty text reports success to zapiszJakPlik.
                  return QString();
              }),
              QString());
    EXPECT_EQ(zapisy, 3);
    // 3 << 16 is 196608 bytes, the three blocks.
    EXPECT_EQ(QFileInfo(cel).size(), 3 << 16);
    // The database's permissions (0666 here) are applied only once the copy is complete.
    EXPECT_EQ(QFileInfo(cel).permissions(), QFileInfo(wzor).permissions());

    // A writer returning a non-empty text makes zapiszJakPlik fail and return that text.
    EXPECT_EQ(brym::zapiszJakPlik(cel, wzor, [](QFileDevice &plik) {
                  plik.write("pol");
                  return QStringLiteral("przerwane");
              }),
              "przerwane");
    // The older 196608-byte archive is left as it was.
    EXPECT_EQ(QFileInfo(cel).size(), 3 << 16);
    // Only the two original files remain, so the failed temporary file is gone.
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"baza.fdb", "ryzarch.gdb"}));

    // A link named is followed: its target gets the copy, the link stays.
    const QString lacze = katalog.filePath("lacze.gdb");
    ASSERT_TRUE(QFile::link(cel, lacze));
    EXPECT_EQ(brym::zapiszJakPlik(lacze, wzor, [](QFileDevice &plik) {
                  plik.write("nowe");
                  return QString();
              }),
              QString());
    EXPECT_TRUE(QFileInfo(lacze).isSymLink());
    // The link's target now holds the 4 bytes "nowe", and the link itself is still a link.
    EXPECT_EQ(QFileInfo(cel).size(), 4);
    ::umask(umaskPrzed);
}

// A copy killed between freezing the database and letting it go leaves it frozen for good
// (a delta file growing, every later copy failing). The next copy, holding the copy's lock,
// lets it go and copies; the database ends in its normal state.
TEST_F(AdministracjaTest, ACopyEndsAFrozenStateNoOtherCopyHolds)
{
    ASSERT_TRUE(exec("INSERT INTO PPrmJon (Id) VALUES (7)"));
    // BEGIN BACKUP puts the database in the frozen state, which the next line checks as state 1.
    ASSERT_TRUE(exec("ALTER DATABASE BEGIN BACKUP")); // from outside, nobody copying
    ASSERT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 1);
    // This row is written while frozen, so the copy must still contain it.
    ASSERT_TRUE(exec("INSERT INTO PPrmJon (Id) VALUES (8)")); // kept in the delta file

    ustawSciezke(tdb.path());
    dialogi.queueAnswers({archiwum()});
    okno->bDoArchClick();
    EXPECT_EQ(messages.texts(), QStringList{kKopiowanieZakonczone});
    EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 0);
    // The copy's own lock row is removed when it finishes.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock").toInt(), 0); // the copy's lock went
    const QString kopia = isql(archiwum(), "SELECT COUNT(*) FROM PPrmJon;\n");
    // Both rows reach the copy, including the one written while frozen.
    EXPECT_EQ(kopia.simplified(), QString("COUNT ===================== 2")) << kopia.toStdString();

    // The engine's own view of the file's header: no backup lock, no merge pending.
    brym::zamknijPolaczenie();
    // Every connection is closed so fbstat reads a header nobody is changing.
    tdb.closeAll();
    QProcess fbstat;
    // "fbstat -h" prints the database's header page.
    fbstat.start(QStringLiteral("fbstat"), {"-h", tdb.path()});
    ASSERT_TRUE(fbstat.waitForFinished(30000));
    const QString naglowek = QString::fromUtf8(fbstat.readAllStandardOutput());
    // Checking for "Attributes" makes sure a header was printed, so the absence checks below mean
    // something.
    ASSERT_TRUE(naglowek.contains("Attributes")) << naglowek.toStdString()
                                                 << fbstat.readAllStandardError().toStdString();
    EXPECT_FALSE(naglowek.contains("backup lock")) << naglowek.toStdString();
    EXPECT_FALSE(naglowek.contains("merge")) << naglowek.toStdString();
    EXPECT_FALSE(QFile::exists(tdb.path() + ".delta"));
}

// Another computer's copy under way holds the copy's lock: ours is refused with the lock's
// text, and the other's frozen state is left to it.
TEST_F(AdministracjaTest, ACopyIsRefusedWhileAnotherComputerCopies)
{
    // The test expects zablokujFunkcje to return false when PC-B takes the copy lock.
    brym::Blokady drugi(fx, QStringLiteral("PC-B"), false);
    ASSERT_FALSE(drugi.zablokujFunkcje(brym::kRodzajModulu, brym::kBlokKopiaArchiwum, 0));
    // Freezes the database as PC-B's copy would.
    ASSERT_TRUE(exec("ALTER DATABASE BEGIN BACKUP"));

    ustawSciezke(tdb.path());
    dialogi.queueAnswers({archiwum()});
    okno->bDoArchClick();
    // The refusal names the time and the computer taken from PC-B's lock row.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Dostęp do wybranej funkcji został zablokowany  o godzinie 2024-05-06 10:20:30\n\r"
                                         "przez użytkownika pracującego na komputerze PC-B.\n\rPonów próbę później.")});
    // PC-B's frozen state is left alone.
    EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 1);
    EXPECT_FALSE(QFile::exists(archiwum()));
    // The refused copy leaves no lock row for PC-A.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock WHERE CompName = 'PC-A'").toInt(), 0);

    // This computer starting again does not touch the other's copy either.
    EXPECT_EQ(brym::PorzadkujPoPrzerwanejKopii(brym::PolaczenieBlokad(), QStringLiteral("PC-A")), QString());
    EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 1);

    // Ending the backup and releasing PC-B's lock let later tests start from the normal state.
    ASSERT_TRUE(exec("ALTER DATABASE END BACKUP"));
    drugi.odblokujFunkcje(brym::kRodzajModulu, brym::kBlokKopiaArchiwum);
}

// A copy that fails (a target folder that does not exist) lets the database go all the same.
TEST_F(AdministracjaTest, AFailingCopyLeavesTheDatabaseInItsNormalState)
{
    // The folder "brak" does not exist, so writing the copy fails.
    const QString cel = QDir(tdb.folder()).filePath("brak/ryzarch.gdb");
    const QString blad = brym::KopiujBazeDanych(tdb.path(), cel);
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_FALSE(QFile::exists(cel));
    // Even after the failure the database is in state 0 with no delta file.
    EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 0);
    EXPECT_FALSE(QFile::exists(tdb.path() + ".delta"));
    // And the next copy works.
    EXPECT_EQ(brym::KopiujBazeDanych(tdb.path(), archiwum()), QString());
    EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), 0);
}

// At start-up a computer whose copy was killed (its copy lock row left behind) lets the
// frozen database go, unless another computer holds a copy lock meanwhile; a frozen state
// with no lock row of this computer is not its to end.
TEST_F(AdministracjaTest, StartUpAfterAKilledCopyLetsTheDatabaseGo)
{
    struct Przypadek {
        const char *nazwa;
        QStringList komputery; // holders of copy lock rows
        int stanPo;
    };
    // Only a lock row of PC-A alone lets the start-up end the freeze (state 0). Another computer's
    // row, or no row at all, keeps state 1.
    const Przypadek przypadki[] = {
        {"own row only", {"PC-A"}, 0},
        {"own row and another computer's", {"PC-A", "PC-B"}, 1},
        {"another computer's only", {"PC-B"}, 1},
        {"no row", {}, 1},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The table is emptied each round so rows from the previous case do not count.
        ASSERT_TRUE(exec("DELETE FROM AdminBlock"));
        for (const QString &komputer : p.komputery)
            ASSERT_TRUE(exec("INSERT INTO AdminBlock (CompName, CzasRozp, RodzBlok, FunkBlok) VALUES (?, ?, 5, 128)",
                             {komputer, clock}));
        ASSERT_TRUE(exec("ALTER DATABASE BEGIN BACKUP"));
        EXPECT_EQ(brym::PorzadkujPoPrzerwanejKopii(brym::PolaczenieBlokad(), QStringLiteral("PC-A")), QString());
        EXPECT_EQ(scalar("SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt(), p.stanPo);
        // A database left frozen is returned to normal so the next round's BEGIN BACKUP starts
        // from state 0.
        if (p.stanPo != 0) {
            ASSERT_TRUE(exec("ALTER DATABASE END BACKUP"));
        }
    }
}

TEST_F(AdministracjaTest, CopyElsewhereOrOverTheWorkingDatabaseIsRefused)
{
    ustawSciezke(tdb.path());
    QTemporaryDir inny;
    // Two answers for two clicks: first a folder other than the database's, then the working
    // database file itself.
    dialogi.queueAnswers({inny.filePath("ryzarch.gdb"), tdb.path()});
    okno->bDoArchClick();
    EXPECT_EQ(messages.last(), kZlaLokalizacja + tdb.folder());
    EXPECT_FALSE(QFile::exists(inny.filePath("ryzarch.gdb")));
    okno->bDoArchClick();
    // Writing over the working database fails with the save-error text.
    EXPECT_TRUE(messages.last().startsWith(kBladZapisu));
    // The working database still has its single ADostep row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ADostep").toInt(), 1);
}

TEST_F(AdministracjaTest, AnArchiveInAnotherFolderOpensNothing)
{
    ustawSciezke(tdb.path());
    QTemporaryDir inny;
    dialogi.queueAnswers({inny.filePath("ryzarch.gdb")});
    okno->bZArchClick();
    ASSERT_EQ(dialogi.calls().size(), 1);
    EXPECT_EQ(dialogi.calls().at(0).caption, kTytulOdczytu);
    // Refused after the open dialog, with the required folder named; no alias is added and the
    // connection stays on BRYM.
    EXPECT_EQ(messages.texts(), QStringList{kZlaLokalizacja + tdb.folder()});
    EXPECT_FALSE(brym::AliasRegistry().contains("BrymArch"));
    EXPECT_EQ(brym::aliasPolaczenia(), "BRYM");
    EXPECT_FALSE(brym::ProgramState::archiwum());
}

TEST_F(AdministracjaTest, OpeningAnArchiveAndReturning)
{
    zrobArchiwum();
    // Row 99 is written after the copy, so it exists only in the working database.
    ASSERT_TRUE(exec("INSERT INTO PPrmJon (Id) VALUES (99)")); // only in the working database
    // The changed flag is cleared so the check below shows the opening set it.
    okno->setZmieniono(false);
    dialogi.queueAnswers({archiwum()});
    okno->bZArchClick();
    EXPECT_EQ(messages.texts(), QStringList{kPracaNaArchiwum});
    EXPECT_TRUE(brym::ProgramState::archiwum());
    EXPECT_TRUE(okno->zmieniono());
    EXPECT_EQ(brym::aliasPolaczenia(), "BrymArch");
    EXPECT_EQ(SKLADNIK(glowne, TfrmStanowiska, lWersja)->text(), "PRACA Z ARCHIWUM");
    EXPECT_FALSE(SKLADNIK(glowne, TfrmStanowiska, lWersja)->isHidden());
    // The main window's last module argument is "1" while working on the archive and "0" after
    // returning.
    EXPECT_EQ(glowne->argumentyModulu().last(), "1");
    // The archive has none of the working database's rows: the copy came before row 99.
    EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM PPrmJon").toInt(), 0);
    // The alias as sibling modules read it.
    const QStringList parametry = brym::AliasRegistry().parameters("BrymArch");
    // The alias entry written for the archive, in the form other modules read.
    EXPECT_EQ(parametry, QStringList({"SERVER NAME=" + archiwum(), "USER NAME=otva", "LANGDRIVER=anpolish"}));

    messages.clear();
    okno->setZmieniono(false);
    okno->bPowrotClick();
    EXPECT_EQ(messages.texts(), QStringList{kPowrotZakonczony});
    EXPECT_FALSE(brym::ProgramState::archiwum());
    EXPECT_TRUE(okno->zmieniono());
    EXPECT_TRUE(SKLADNIK(glowne, TfrmStanowiska, lWersja)->isHidden());
    EXPECT_EQ(glowne->argumentyModulu().last(), "0");
    EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM PPrmJon").toInt(), 1);
}

TEST_F(AdministracjaTest, AnArchiveOfAnotherVersionPutsTheWorkingDatabaseBack)
{
    ustawSciezke(tdb.path());
    {
        // A database with an unrelated schema stands for an archive of another version.
        TestDatabase stara(TestDatabase::Empty, QStringLiteral("CREATE TABLE Inna (A INTEGER);"));
        ASSERT_TRUE(stara.isValid());
        stara.closeAll();
        ASSERT_TRUE(QFile::copy(stara.path(), archiwum()));
    }
    dialogi.queueAnswers({archiwum()});
    okno->bZArchClick();
    EXPECT_EQ(messages.texts(), QStringList{kZlaWersja});
    EXPECT_FALSE(brym::ProgramState::archiwum());
    EXPECT_EQ(brym::aliasPolaczenia(), "BRYM");
    // The working database is reconnected and still answers queries.
    EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM ADostep").toInt(), 1);

    // A file that is no database at all.
    QFile::remove(archiwum());
    QFile zly(archiwum());
    ASSERT_TRUE(zly.open(QIODevice::WriteOnly));
    zly.write("to nie jest baza");
    zly.close();
    messages.clear();
    dialogi.queueAnswers({archiwum()});
    okno->bZArchClick();
    ASSERT_EQ(messages.texts().size(), 1);
    const QString tekst = messages.last();
    // The message starts with the fixed text, the folder and "\n\r".
    EXPECT_TRUE(tekst.startsWith(kBladOtwarcia + tdb.folder() + QStringLiteral("\n\r")))
        << tekst.toStdString();
    // The engine's reason follows ours.
    EXPECT_TRUE(tekst.contains(archiwum())) << tekst.toStdString();
    EXPECT_EQ(brym::aliasPolaczenia(), "BRYM");
    // After a failed opening the program is still connected to BRYM.
    EXPECT_TRUE(brym::polaczenieOtwarte());
}

TEST_F(AdministracjaTest, VerificationAndProtectiveMeasuresRefuseASecondComputer)
{
    brym::Blokady drugi(fx, QStringLiteral("PC-B"), false);
    // PC-B holds both locks the verification and protective-measures functions need.
    ASSERT_FALSE(drugi.zablokujFunkcje(brym::kRodzajModulu, brym::kBlokDaneOsoboweWszystkie, 3));
    ASSERT_FALSE(drugi.zablokujFunkcje(brym::kRodzajModulu, brym::kBlokOchrony, 3));
    bool otwarte = false;
    // The opener records whether the protective-measures window would open.
    brym::Openers::registerOpener(brym::opener::kSlownikiOchron, [&](QWidget *, const QVariantList &) {
        otwarte = true;
        return QVariant();
    });
    const QString odmowa = QStringLiteral(
        "Dostęp do wybranej funkcji został zablokowany  o godzinie 2024-05-06 10:20:30\n\r"
        "przez użytkownika pracującego na komputerze PC-B.\n\rPonów próbę później.");
    // A head-count row of 3s and one employee row give the verification something to recount.
    ASSERT_TRUE(exec("INSERT INTO OZatrudn (IDStan, Rok, Mezczyzni, Kobiety, Mlodociani) VALUES (5, 2023, 3, 3, 3)"));
    ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr, DataZak) VALUES (1, 5, ?, ?)",
                     {QDate(2020, 1, 1).startOfDay(), QDate(2021, 1, 1).startOfDay()}));
    okno->bWeryfikujClick();
    EXPECT_EQ(messages.texts(), QStringList{odmowa});
    // The refused verification leaves the stored count untouched.
    EXPECT_EQ(scalar("SELECT Mezczyzni FROM OZatrudn").toInt(), 3); // nothing recounted
    messages.clear();
    okno->bOchronyClick();
    EXPECT_EQ(messages.texts(), QStringList{odmowa});
    EXPECT_FALSE(otwarte);

    // Once the other computer lets go, both run and release their locks.
    drugi.odblokujFunkcje(brym::kRodzajModulu, brym::kBlokDaneOsoboweWszystkie);
    drugi.odblokujFunkcje(brym::kRodzajModulu, brym::kBlokOchrony);
    messages.clear();
    okno->bWeryfikujClick();
    okno->bOchronyClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(otwarte);
    // With the locks free, the recount stores 0, as the test expects.
    EXPECT_EQ(scalar("SELECT Mezczyzni FROM OZatrudn").toInt(), 0);
    // Both functions released their own locks afterwards.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock").toInt(), 0);
    brym::Openers::unregisterOpener(brym::opener::kSlownikiOchron);
}

TEST_F(AdministracjaTest, PathsAreSavedOrRefusedKeepingTheOldValue)
{
    QTemporaryDir inny;
    // The same file name, uppercased, in another folder: a path differing only in folder.
    const QString tenSam = inny.filePath(QFileInfo(tdb.path()).fileName().toUpper()); // same name, another folder
    const QString obcy = inny.filePath("inna.gdb");
    for (const QString &p : {tenSam, obcy}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ini->ZapiszStr("GLOBAL", "path", "stara");
    ini->ZapiszStr("GLOBAL", "pathLogo", "stare logo");
    ini->ZapiszStr("GLOBAL", "pathObieg", "stary obieg");
    TfrmPath okno;
    // Mode 2 makes the database path editable; mode 1 makes it read-only.
    okno.FormShow(2);
    EXPECT_EQ(SKLADNIK(&okno, TfrmPath, ePath)->text(), "stara");
    EXPECT_FALSE(SKLADNIK(&okno, TfrmPath, ePath)->isReadOnly());
    okno.FormShow(1);
    EXPECT_TRUE(SKLADNIK(&okno, TfrmPath, ePath)->isReadOnly());

    // Each case names the edit, the exit handler to call, the text typed, the settings key, the
    // value expected stored afterwards, and the expected message, where empty means accepted.
    struct Case {
        const char *opis;
        QLineEdit *edit;
        bool (TfrmPath::*wyjscie)();
        QString tekst;
        const char *klucz;
        QString zapisane;
        QString komunikat;
    };
    const QString zly = kBlednaSciezka;
    // The cases depend on their order. After the first stores tenSam, refused paths are expected
    // to leave tenSam stored. "empty path" is accepted and stores an empty value. A missing
    // circulation folder given as text is accepted, but an empty one is refused and keeps
    // "/nie/ma".
    const Case cases[] = {
        {"same file in another folder", SKLADNIK(&okno, TfrmPath, ePath), &TfrmPath::ePathExit, tenSam, "path", tenSam, {}},
        {"another file name", SKLADNIK(&okno, TfrmPath, ePath), &TfrmPath::ePathExit, obcy, "path", tenSam, kSkontaktujSie},
        {"no such file", SKLADNIK(&okno, TfrmPath, ePath), &TfrmPath::ePathExit, inny.filePath("brak.gdb"), "path", tenSam,
         zly + inny.filePath("brak.gdb")},
        {"empty path", SKLADNIK(&okno, TfrmPath, ePath), &TfrmPath::ePathExit, "", "path", "", {}},
        {"logo folder", SKLADNIK(&okno, TfrmPath, ePathLogo), &TfrmPath::ePathLogoExit, inny.path(), "pathLogo", inny.path(), {}},
        {"missing logo folder", SKLADNIK(&okno, TfrmPath, ePathLogo), &TfrmPath::ePathLogoExit, inny.filePath("brak"), "pathLogo",
         inny.path(), zly + inny.filePath("brak")},
        {"circulation folder", SKLADNIK(&okno, TfrmPath, ePathObieg), &TfrmPath::ePathObiegExit, "/nie/ma", "pathObieg", "/nie/ma", {}},
        {"missing circulation folder", SKLADNIK(&okno, TfrmPath, ePathObieg), &TfrmPath::ePathObiegExit, "", "pathObieg", "/nie/ma", zly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opis);
        messages.clear();
        c.edit->setText(c.tekst);
        // The handler returns true exactly when no message was shown.
        EXPECT_EQ((okno.*c.wyjscie)(), c.komunikat.isEmpty());
        EXPECT_EQ(messages.last(), c.komunikat);
        // The settings file is read again from disk, so the value must have been written through.
        EXPECT_EQ(TMyIniFile(home.filePath("otva.ini")).CzytajStr("GLOBAL", c.klucz), c.zapisane);
        // A refused entry keeps the typed text in the edit; only the stored value is kept.
        EXPECT_EQ(c.edit->text(), c.tekst); // the typed text stays
    }

    // Three answers for three dialogs: a database file, an empty answer meaning cancel, and a
    // folder.
    dialogi.queueAnswers({tenSam, "", inny.path()});
    SKLADNIK(&okno, TfrmPath, ePath)->setText(tdb.path());
    okno.bWybierzPathClick();
    EXPECT_EQ(SKLADNIK(&okno, TfrmPath, ePath)->text(), tenSam);
    okno.bWybierzPathKonfClick(); // cancelled
    okno.bWybierzPathObiegClick();
    EXPECT_EQ(SKLADNIK(&okno, TfrmPath, ePathObieg)->text(), inny.path());
    ASSERT_EQ(dialogi.calls().size(), 3);
    // The database dialog opens in the folder of the path currently in the edit.
    EXPECT_EQ(dialogi.calls().at(0).dir, tdb.folder());
    EXPECT_EQ(dialogi.calls().at(0).caption, "Wybierz plik bazy danych Ryzyko**.gdb");
    EXPECT_EQ(dialogi.calls().at(1).caption, "Wybierz katalog z logo");
    EXPECT_EQ(dialogi.calls().at(2).caption, "Wybierz katalog z wydrukami");
}

// The file patterns of the filter a file dialog shows first, as the dialog reads them:
// "Name (p1 p2);;Other (p3)" gives p1, p2.
QStringList wzorceFiltru(const QString &filtr)
{
    // Only the text before the first ";;" is used, and the patterns inside its first parentheses
    // are taken. For example, "Bazy (*.a *.b);;Inne (*)" gives "*.a" and "*.b".
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(\(([^)]*)\))")).match(filtr.section(QStringLiteral(";;"), 0, 0));
    // Without parentheses the list is empty, which matches no file, so the checks below fail.
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// Every dialog that chooses a database file shows the program's own databases (.fdb) as
// well as the archives and databases of earlier versions (.gdb), and no other files.
TEST_F(AdministracjaTest, DatabaseFileDialogsShowFdbAndGdbFiles)
{
    // The saved path lets the copy and the archive opening reach their file dialogs.
    ustawSciezke(tdb.path());
    TfrmPath sciezki;
    const struct {
        const char *okno;
        std::function<void()> otworz;
    } dialogiBaz[] = {
        {"Ścieżki dostępu", [&] { sciezki.bWybierzPathClick(); }},
        {"Zapis do Archiwum", [&] { okno->bDoArchClick(); }},
        {"Odczyt z Archiwum", [&] { okno->bZArchClick(); }},
    };
    for (const auto &d : dialogiBaz) {
        SCOPED_TRACE(d.okno);
        const qsizetype przed = dialogi.calls().size();
        // Each action shows exactly one dialog, whose filter is checked.
        d.otworz(); // cancelled: nothing queued
        ASSERT_EQ(dialogi.calls().size(), przed + 1);
        const QStringList wzorce = wzorceFiltru(dialogi.calls().last().filter);
        for (const char *plik : {"demo.fdb", "ryzarch.gdb", "RYZYKO01.gdb"})
            EXPECT_TRUE(QDir::match(wzorce, QString::fromLatin1(plik))) << plik << " not shown by " << wzorce.join(' ').toStdString();
        // "demo.fdb.bak" fails on any pattern that matches more than the extension.
        for (const char *plik : {"struktura.txt", "demo.fdb.bak"})
            EXPECT_FALSE(QDir::match(wzorce, QString::fromLatin1(plik))) << plik;
    }
}

TEST_F(AdministracjaTest, ReferenceAndPrintDates)
{
    // The fixture's clock gives today's date.
    const QDate dzis = clock.date();
    brym::FormatyProgramu::setShortDateFormat("dd.MM.yyyy");
    brym::FormatyProgramu::setDateSeparator('.');
    brym::Sesja::setDataOdniesienia(dzis);
    TfrmStanBazy stan;
    stan.Przygotuj();
    // OK with the date unchanged accepts the dialog but reports no change.
    stan.bOKClick(); // unchanged
    EXPECT_FALSE(stan.zmieniono());
    EXPECT_EQ(stan.result(), QDialog::Accepted);

    stan.Przygotuj();
    EXPECT_EQ(SKLADNIK(&stan, TfrmStanBazy, dtData)->date(), dzis);
    SKLADNIK(&stan, TfrmStanBazy, dtData)->setDate(dzis.addDays(-10));
    stan.bOKClick();
    EXPECT_TRUE(stan.zmieniono());
    EXPECT_EQ(brym::Sesja::dataOdniesienia(), dzis.addDays(-10));
    // The main window's date field shows the new reference date in the short format set above.
    EXPECT_EQ(SKLADNIK(glowne, TfrmStanowiska, eData)->text(), dzis.addDays(-10).toString("dd.MM.yyyy"));

    stan.Przygotuj();
    // The result is reset so the check below shows bOKClick did not accept.
    stan.setResult(0);
    // A date after today must be refused.
    SKLADNIK(&stan, TfrmStanBazy, dtData)->setDate(dzis.addDays(1)); // given with Enter: the picker was never left
    stan.bOKClick();
    EXPECT_EQ(messages.texts(), QStringList{kDataPozniejsza});
    EXPECT_EQ(stan.result(), 0);
    EXPECT_FALSE(stan.zmieniono());
    EXPECT_EQ(brym::Sesja::dataOdniesienia(), dzis.addDays(-10));
    // Leaving the picker refuses the same date.
    EXPECT_FALSE(stan.dtDataExit());

    // Through the window: the changed flag goes to the caller.
    TfrmAdministracja::uruchomOkno() = [](QDialog *d) {
        if (auto *s = qobject_cast<TfrmStanBazy *>(d)) {
            SKLADNIK(s, TfrmStanBazy, dtData)->setDate(SKLADNIK(s, TfrmStanBazy, dtData)->date().addDays(-1));
            s->bOKClick();
        }
        if (auto *w = qobject_cast<TfrmDataWydr *>(d)) {
            SKLADNIK(w, TfrmDataWydr, dtData)->setDate(QDate(2031, 2, 3)); // any date
            w->bOKClick();
        }
        return int(QDialog::Accepted);
    };
    okno->setZmieniono(false);
    okno->bStanBazyClick();
    EXPECT_TRUE(okno->zmieniono());
    // Ten days back, then one more from the run above.
    EXPECT_EQ(brym::Sesja::dataOdniesienia(), dzis.addDays(-11));
    okno->setZmieniono(false);
    okno->bDataWydrClick();
    EXPECT_EQ(brym::Sesja::dataWydruku(), QDate(2031, 2, 3));
    // Changing the print date does not set the window's changed flag.
    EXPECT_FALSE(okno->zmieniono());
}

} // namespace

namespace {

TEST_F(AdministracjaTest, TheMainWindowsButtonOpensTheWindowAndRebuildsOnAChange)
{
    // Registers the opener the main window's administration button uses.
    brym::zarejestrujOknoAdministracji();
    // Running the administration window clicks bStanBazy, and running the date dialog sets a new
    // date and presses OK.
    TfrmAdministracja::uruchomOkno() = [](QDialog *d) {
        if (auto *a = qobject_cast<TfrmAdministracja *>(d))
            a->bStanBazyClick();
        if (auto *s = qobject_cast<TfrmStanBazy *>(d)) {
            SKLADNIK(s, TfrmStanBazy, dtData)->setDate(QDate(2024, 1, 2));
            s->bOKClick();
        }
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, SkrotNazwa, Kod, DataUtw) "
                     "VALUES (1, 0, 0, 0, 'Zakład', 'Z', ?)", {QDate(2020, 1, 1).startOfDay()}));
    // Before the date change the structure tree has no top-level item.
    EXPECT_EQ(glowne->tvStruktPrzeds()->topLevelItemCount(), 0);
    glowne->bAdministracjaClick();
    EXPECT_EQ(brym::Sesja::dataOdniesienia(), QDate(2024, 1, 2));
    // The tree is built again for the new reference date, now showing the structure row.
    EXPECT_EQ(glowne->tvStruktPrzeds()->topLevelItemCount(), 1); // built again for the new date
    EXPECT_TRUE(frmAdministracja);
    // The window left in the global pointer by the opener is deleted here.
    delete frmAdministracja;
    brym::Openers::unregisterOpener(brym::opener::kAdministracja);
}

} // namespace

namespace {

// The user a process runs as (its real uid), from /proc.
uint uzytkownikProcesu(const QString &pid)
{
    // The pid is trimmed so a trailing newline from the pid file does not end up in the path.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid.trimmed()));
    if (!status.open(QIODevice::ReadOnly))
        return uint(-1);
    // The "Uid:" line lists the real, effective, saved and filesystem user ids; the first one is
    // taken.
    for (const QByteArray &linia : status.readAll().split('\n'))
        if (linia.startsWith("Uid:"))
            return linia.mid(4).simplified().split(' ').value(0).toUInt();
    return uint(-1);
}

// Puts the program back as these tests found it (settings file, connection, tree, state,
// layout switch, home folder) when the test ends, also when an assertion ends it early.
struct ProgramDoPosprzatania {
    ~ProgramDoPosprzatania()
    {
        // The settings pointer is cleared first; a local settings file it points to is destroyed
        // after this guard.
        MyIniFile = nullptr;
        brym::zamknijPolaczenie();
        StrukturaDrzewa::reset();
        brym::Sesja::reset();
        brym::ProgramState::reset();
        brym::ustawPominUklad(false);
        brym::test::przywrocFolderProgramu();
    }
};

// While it lives, the administration window's dialogs are taken as accepted; afterwards they
// run again and no main window is registered.
struct DialogiZaakceptowane {
    DialogiZaakceptowane() { TfrmAdministracja::uruchomOkno() = [](QDialog *) { return int(QDialog::Accepted); }; }
    ~DialogiZaakceptowane()
    {
        // The real modal run is put back, and the main-window pointer is cleared before the window
        // it named is destroyed.
        TfrmAdministracja::uruchomOkno() = [](QDialog *o) { return o->exec(); };
        frmStanowiska = nullptr;
    }
};

// A database reached through a server: the server makes the archive (no database path is
// set, none is needed), the file is the server's, it opens with "Odczyt z Archiwum" through
// the server and the program returns from it; a name alone lies in the server's folder of
// the working database, as does an absolute server path into that folder.
TEST(AdministracjaSerwer, TheServerMakesTheArchiveWhichOpensThroughItAndIsLeftAgain)
{
    brym::test::ensureApplication();
    // This test needs an installed Firebird server.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    QTemporaryDir home;
    qputenv("BRYM_HOME", home.path().toUtf8());
    brym::ustawPominUklad(true);
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.exec("INSERT INTO PPrmJon (Id) VALUES (7)"));
    // The test's own connections are closed so the server alone opens the file.
    tdb.closeAll();
    brym::test::FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    brym::ProgramState::reset();
    brym::ProgramState::setComputerName(QStringLiteral("PC-A"));
    {
        brym::AliasRegistry aliasy;
        // The alias reaches the database through the started server, not by file.
        aliasy.add(QStringLiteral("BRYM"), server.connectionString(tdb.path()));
        ASSERT_TRUE(aliasy.save());
        QFile plik(home.filePath("otva.ini"));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("[Database]\nAliasName=BRYM\n");
    }
    TMyIniFile ini(home.filePath("otva.ini"));
    MyIniFile = &ini;
    // Declared after the settings file, so it runs first at scope exit and clears MyIniFile while
    // the file still exists.
    ProgramDoPosprzatania posprzataj;
    ASSERT_EQ(brym::przelaczPolaczenie(QStringLiteral("BRYM")), QString());
    {
        TfrmStanowiska glowne;
        frmStanowiska = &glowne;
        TfrmAdministracja okno;
        // Declared after both windows, so it is destroyed before them and clears frmStanowiska
        // before the main window goes.
        const DialogiZaakceptowane zaakceptowane;
        brym::MessageRecorder messages;
        brym::DialogRecorder dialogi;
        const QString archiwum = QDir(tdb.folder()).filePath("ryzarch.gdb");

        // A bare file name is expected to land in the working database's folder on the server.
        dialogi.queueAnswers({"ryzarch.gdb"});
        okno.bDoArchClick();
        EXPECT_EQ(messages.texts(), QStringList{kKopiowanieZakonczone});
        ASSERT_EQ(dialogi.calls().size(), 1);
        // For a server database the dialog is a text prompt pre-filled with the default archive
        // name, not a file browser.
        EXPECT_EQ(dialogi.calls().at(0).kind, "text");
        EXPECT_EQ(dialogi.calls().at(0).dir, kNazwaArchiwum);
        ASSERT_TRUE(QFile::exists(archiwum));
        QFile pid(server.folder() + "/server.pid");
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        // The archive belongs to the user the server process runs as.
        EXPECT_EQ(QFileInfo(archiwum).ownerId(), uzytkownikProcesu(QString::fromLatin1(pid.readAll())));
        EXPECT_EQ(TestDatabase::scalar(brym::PolaczenieBlokad(), "SELECT COUNT(*) FROM AdminBlock").toInt(), 0);

        // Changed after the copy: only in the working database.
        ASSERT_TRUE(TestDatabase::exec(brym::GlownaBazaDanych(), "INSERT INTO PPrmJon (Id) VALUES (99)"));
        messages.clear();
        dialogi.queueAnswers({"ryzarch.gdb"});
        okno.bZArchClick();
        EXPECT_EQ(messages.texts(), QStringList{kPracaNaArchiwum});
        EXPECT_EQ(brym::aliasPolaczenia(), "BrymArch");
        EXPECT_EQ(brym::serwerPolaczenia(), server.connectionString(archiwum));
        // Only row 7, written before the copy, is in the archive.
        EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT LIST(Id) FROM PPrmJon").toString(), "7");
        messages.clear();
        okno.bPowrotClick();
        EXPECT_EQ(messages.texts(), QStringList{kPowrotZakonczony});
        // After returning, both the old row and row 99 are there.
        EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM PPrmJon").toInt(), 2);

        // An absolute server path into the folder; a name that is no archive shows the
        // engine's reason.
        const QString inne = QDir(tdb.folder()).filePath("inne.gdb");
        messages.clear();
        // An absolute path inside the folder for the copy, then "brak.gdb", which does not exist,
        // for the opening.
        dialogi.queueAnswers({inne, "brak.gdb"});
        okno.bDoArchClick();
        EXPECT_EQ(messages.texts(), QStringList{kKopiowanieZakonczone});
        EXPECT_TRUE(QFile::exists(inne));
        messages.clear();
        okno.bZArchClick();
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().startsWith(kBladOtwarcia + tdb.folder() + "\n\r"))
            << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains("brak.gdb")) << messages.last().toStdString();
        EXPECT_EQ(brym::aliasPolaczenia(), "BRYM");
        // Nothing outside the working database's folder is opened either.
        messages.clear();
        // A name leading out of the working database's folder is refused with that folder named.
        dialogi.queueAnswers({"../ryzarch.gdb"});
        okno.bZArchClick();
        EXPECT_EQ(messages.texts(), QStringList{kZlaLokalizacja + tdb.folder()});
        EXPECT_EQ(brym::aliasPolaczenia(), "BRYM");
    }
}

// A fresh demo archives out of the box: "Zapis do Archiwum", "Odczyt z Archiwum" and back,
// with nothing set up by hand.
TEST(AdministracjaDemo, AFreshDemoSavesAndOpensAnArchiveAndReturns)
{
    brym::test::ensureApplication();
    // Holds the shared database folder for this test.
    TestDatabase::lockFolder();
    QTemporaryDir dir;
    const QString demo = dir.filePath("demo");
    // An empty text means the demo was created.
    ASSERT_EQ(brym::createDemo(demo, QStringLiteral(BRYM_SOURCE_DIR "/db")), QString());
    qputenv("BRYM_HOME", demo.toUtf8());
    brym::ustawPominUklad(true);
    brym::ProgramState::reset();
    brym::ProgramState::setComputerName(QStringLiteral("PC-A"));
    TMyIniFile ini(QDir(demo).filePath("otva.ini"));
    MyIniFile = &ini;
    ProgramDoPosprzatania posprzataj;
    // Connects through the alias the demo's own settings name.
    ASSERT_EQ(brym::przelaczPolaczenie(ini.PobierzAlias(true)), QString());
    {
        TfrmStanowiska glowne;
        frmStanowiska = &glowne;
        TfrmAdministracja okno;
        const DialogiZaakceptowane zaakceptowane;
        brym::MessageRecorder messages;
        brym::DialogRecorder dialogi;
        const QString archiwum = QDir(demo).filePath(kNazwaArchiwum);

        dialogi.queueAnswers({archiwum});
        okno.bDoArchClick();
        EXPECT_EQ(messages.texts(), QStringList{kKopiowanieZakonczone});
        ASSERT_TRUE(QFile::exists(archiwum));
        // Changed after the copy: only in the working database.
        const int wiersze = TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM PPrmJon").toInt();
        ASSERT_TRUE(TestDatabase::exec(brym::GlownaBazaDanych(),
                                       "INSERT INTO PPrmJon (Id) SELECT COALESCE(MAX(Id), 0) + 1 FROM PPrmJon"));

        messages.clear();
        dialogi.queueAnswers({archiwum});
        okno.bZArchClick();
        EXPECT_EQ(messages.texts(), QStringList{kPracaNaArchiwum});
        // The archive has the count from before that insert.
        EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM PPrmJon").toInt(), wiersze);
        messages.clear();
        okno.bPowrotClick();
        EXPECT_EQ(messages.texts(), QStringList{kPowrotZakonczony});
        EXPECT_EQ(TestDatabase::scalar(brym::GlownaBazaDanych(), "SELECT COUNT(*) FROM PPrmJon").toInt(), wiersze + 1);
    }
}

} // namespace
