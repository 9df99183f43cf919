// Workbooks converted in a process of their own: a conversion that aborts, hangs, runs out
// of memory or ends without its end mark gives no lines (a hang is ended at the time limit),
// its progress is heard as it comes, and the real conversion program gives what the
// conversion in this process gives. Through the main window's import button, a failing
// conversion shows "Błędna struktura pliku z danymi", writes nothing, leaves no function
// lock and the program going on to import a good workbook.
//
// Two workbooks in tests/records/data were found by fuzzing the reading library's
// freexl_open with libFuzzer, starting from the workbooks make_workbooks.py writes:
// skoroszyt_wywracajacy.xls makes the library free memory twice and crash (SIGSEGV),
// skoroszyt_pamieciozerny.xls makes it ask for more than 2 GB. With the library of this
// system they end the conversion program by a crash and by its memory limit; a library that
// refuses them instead gives the same outcome.

#include "OsobyFixture.h"

#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/login/PolitykaHasel.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TfrmProgres.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/Messages.h"
#include "records/transfer/KonwersjaXls.h"
#include "records/transfer/OtwarcieImportu.h"
#include "records/transfer/PlikiRobocze.h"
#include "records/transfer/SkoroszytXls.h"
#include "records/transfer/TfrmWczytZatr.h"
#include "support/Login.h"
#include "support/TestWorkbooks.h"

#include "ui_TfrmWczytZatr.h"
#include "support/SkladnikFormy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

using namespace brym;
using namespace brym::test;

namespace {

const QString kAwaria = QStringLiteral(BRYM_BINARY_DIR "/tests/xls_konwersja_awaria");
const QString kProgram = QStringLiteral(BRYM_BINARY_DIR "/zavevuziz-xls");
const QString kWywracajacy = QStringLiteral(BRYM_SOURCE_DIR "/tests/records/data/skoroszyt_wywracajacy.xls");
const QString kPamieciozerny = QStringLiteral(BRYM_SOURCE_DIR "/tests/records/data/skoroszyt_pamieciozerny.xls");
// Where the converted lines, every name and PESEL among them, used to be left behind.
const QString kDawnyPlikXls = QStringLiteral("BRYM_TMP_XLS.TXT");

QString skoroszyt(const char *nazwa) { return testWorkbook(nazwa); }

// The conversion program set for the test's length, then the program's own again.
struct Konwersja {
    Konwersja(const QString &program, const QStringList &argumenty, int limitCzasuMs = 60000)
    {
        programKonwersjiXls() = ProgramKonwersjiXls{program, argumenty, limitCzasuMs};
    }
    ~Konwersja() { programKonwersjiXls() = ProgramKonwersjiXls{}; }
};

TEST(KonwersjaXls, ProgramFoundBesideTheExecutable)
{
    ensureRecordsApplication();
    EXPECT_EQ(sciezkaProgramuKonwersjiXls(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/zavevuziz-xls"));
    // Beside a test program there is none: the workbook cannot be read, nothing else fails.
    EXPECT_FALSE(KonwertujXlsOsobno(skoroszyt("dobry.xls"), UkladPliku{}).has_value());
}

TEST(KonwersjaXls, ProgramGivesTheLinesOfTheConversionInThisProcess)
{
    ensureRecordsApplication();
    UkladPliku u;
    u.formatDaty = QStringLiteral("dd.MM.yyyy");
    for (const QString &program : {kProgram, kAwaria}) {
        const Konwersja k(program, program == kAwaria ? QStringList{QStringLiteral("zwykla")} : QStringList{});
        QList<std::pair<int, int>> postep;
        const std::optional<QStringList> linie =
            KonwertujXlsOsobno(skoroszyt("dobry.xls"), u, [&](int w, int n) { postep.append({w, n}); });
        ASSERT_TRUE(linie.has_value()) << program.toStdString();
        EXPECT_EQ(*linie, *KonwertujXls(skoroszyt("dobry.xls"), u));
        ASSERT_FALSE(postep.isEmpty());
        EXPECT_EQ(postep.first(), std::make_pair(0, 0)) << "heard before the workbook is read";
        EXPECT_EQ(postep.last().first, 1);
        // A workbook the library refuses is refused the same way.
        EXPECT_FALSE(KonwertujXlsOsobno(skoroszyt("uszkodzony.xls"), u).has_value());
    }
}

TEST(KonwersjaXls, FailingConversionGivesNoLines)
{
    ensureRecordsApplication();
    const struct {
        const char *tryb;
        int limitCzasuMs;
    } przypadki[] = {{"przerwij", 60000}, {"zawies", 1500}, {"pamiec", 60000}, {"bez-konca", 60000}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tryb);
        const Konwersja k(kAwaria, {QString::fromLatin1(p.tryb)}, p.limitCzasuMs);
        programKonwersjiXls().limitPamieci = qint64(512) << 20;
        int slyszane = 0;
        QElapsedTimer czas;
        czas.start();
        EXPECT_FALSE(KonwertujXlsOsobno(skoroszyt("dobry.xls"), UkladPliku{}, [&](int, int) { ++slyszane; }));
        EXPECT_EQ(slyszane, 2) << "the progress reached the caller before the failure";
        if (p.limitCzasuMs < 60000) {
            EXPECT_GE(czas.elapsed(), p.limitCzasuMs);
            EXPECT_LT(czas.elapsed(), p.limitCzasuMs + 5000) << "ended at its limit";
        } else {
            EXPECT_LT(czas.elapsed(), 20000);
        }
    }
}

// This program runs as computer PC-A with a logged-in user "jan" and its main window.
class ImportKonwersji : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        ProgramState::reset();
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
        brym::opcjeModulu() = OpcjeModulu();
        brym::opcjeModulu().KZS = 2;
        StrukturaDrzewa::reset();
        Sesja::reset();
        srodowiskoOsob() = SrodowiskoOsob{};
        dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
        dodajElement(t, 10, 1, 1, 1, QStringLiteral("S1"));
        dodajElement(t, 11, 1, 1, 1, QStringLiteral("S2"));
        QFile::remove(plikRoboczy(kDawnyPlikXls));
        zarejestrujOknaImportu([this](QDialog *okno) {
            EXPECT_EQ(okno, frmWczytZatr);
            blokadyWOknie = blokady();
            SKLADNIK(frmWczytZatr, TfrmWczytZatr, ePlik)->setText(plik);
            SKLADNIK(frmWczytZatr, TfrmWczytZatr, bbImport)->click();
            return int(SKLADNIK(frmWczytZatr, TfrmWczytZatr, bOk)->isEnabled() ? QDialog::Accepted : QDialog::Rejected);
        });
        ASSERT_TRUE(t.exec(QStringLiteral(
            "INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, AZAKL, AOSOB, "
            "AZAWODY, AWydruk, AOsobWysw) VALUES (7, 'jan', 'Jan', 'Kowal', ?, ?, 2, 2, 2, 2, 2)"),
            {ZakodujHaslo(QStringLiteral("Tajne123")), QDateTime::currentDateTime()}));
        ASSERT_TRUE(logIn(logowanie, QStringLiteral("jan"), QStringLiteral("Tajne123")));
        glowne = std::make_unique<TfrmStanowiska>();
        frmStanowiska = glowne.get();
        glowne->FormShow();
    }
    void TearDown() override
    {
        Openers::unregisterOpener(opener::kImport);
        Openers::unregisterOpener(opener::kListaBledow);
        Openers::unregisterOpener(opener::kEksportZatrudnionych);
        glowne.reset();
        frmLogowanie = nullptr;
        logowanie.reset();
        delete frmWczytZatr;
        StrukturaDrzewa::reset();
        Sesja::reset();
        FormatyProgramu::reset();
        ProgramState::reset();
        srodowiskoOsob() = SrodowiskoOsob{};
    }
    QStringList blokady()
    {
        QStringList out;
        for (const QVariantList &r : t.rows(QStringLiteral("SELECT CompName, RodzBlok, FunkBlok FROM AdminBlock")))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    int osob() { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(); }

    TestDatabase t;
    PolaczenieProgramu program{t};
    std::unique_ptr<TfrmLogowanie> logowanie;
    std::unique_ptr<TfrmStanowiska> glowne;
    QString plik = skoroszyt("dobry.xls");
    QStringList blokadyWOknie;
};

TEST(KonwersjaXls, CraftedWorkbooksEndOnlyTheConversionProgram)
{
    ensureRecordsApplication();
    const Konwersja k(kProgram, {});
    for (const QString &plik : {kWywracajacy, kPamieciozerny}) {
        QElapsedTimer czas;
        czas.start();
        EXPECT_FALSE(KonwertujXlsOsobno(plik, UkladPliku{}).has_value()) << plik.toStdString();
        EXPECT_LT(czas.elapsed(), 20000);
    }
}

TEST_F(ImportKonwersji, CraftedWorkbookRefusedThroughTheImportButton)
{
    const Konwersja k(kProgram, {});
    for (const QString &crafted : {kWywracajacy, kPamieciozerny}) {
        SCOPED_TRACE(crafted.toStdString());
        plik = crafted;
        MessageRecorder wiadomosci;
        glowne->bImportClick();
        EXPECT_EQ(blokadyWOknie, QStringList{QStringLiteral("PC-A:5:32")});
        EXPECT_EQ(wiadomosci.last(), QStringLiteral("Błędna struktura pliku z danymi"))
            << wiadomosci.texts().join('|').toStdString();
        EXPECT_EQ(blokady(), QStringList{});
        EXPECT_EQ(osob(), 0);
        EXPECT_FALSE(QFile::exists(plikRoboczy(kDawnyPlikXls)));
    }
}

TEST_F(ImportKonwersji, CrashOrHangOfTheConversionRefusesTheWorkbookAndLeavesNoLock)
{
    for (const auto &[tryb, limit] : {std::pair{"przerwij", 60000}, std::pair{"zawies", 1500}}) {
        SCOPED_TRACE(tryb);
        const Konwersja k(kAwaria, {QString::fromLatin1(tryb)}, limit);
        MessageRecorder wiadomosci;
        TfrmProgres postep;
        frmProgres = &postep;
        glowne->bImportClick();
        frmProgres = nullptr;
        // The conversion's progress reached the window before it failed.
        EXPECT_EQ(postep.tytul(), QStringLiteral("Import danych osobowych"));
        EXPECT_EQ(std::pair(postep.pozycja(), postep.maksimum()), std::pair(1, 3));
        EXPECT_FALSE(postep.isVisible());
        EXPECT_EQ(blokadyWOknie, QStringList{QStringLiteral("PC-A:5:32")}) << "the import held its lock";
        EXPECT_EQ(wiadomosci.last(), QStringLiteral("Błędna struktura pliku z danymi"))
            << wiadomosci.texts().join('|').toStdString();
        EXPECT_EQ(blokady(), QStringList{}) << "the lock was released";
        EXPECT_EQ(osob(), 0);
        EXPECT_FALSE(QFile::exists(plikRoboczy(kDawnyPlikXls)));
        EXPECT_TRUE(SKLADNIK(frmWczytZatr, TfrmWczytZatr, bbImport)->isEnabled());
    }
    // The program goes on: the same workbook through the real conversion is imported.
    const Konwersja k(kProgram, {});
    MessageRecorder wiadomosci;
    glowne->bImportClick();
    EXPECT_EQ(SKLADNIK(frmWczytZatr, TfrmWczytZatr, lbZatr)->text(), QStringLiteral("Dane wczytano poprawnie !!!"))
        << wiadomosci.texts().join('|').toStdString();
    EXPECT_EQ(osob(), 3);
    EXPECT_EQ(blokady(), QStringList{});
    EXPECT_FALSE(QFile::exists(plikRoboczy(kDawnyPlikXls))) << "the converted lines never reach a file";
}

} // namespace
