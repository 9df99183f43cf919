/*
 * Tests the module options: how a date format is applied, how options load from the settings file
 * and the OPARAM table, and how the TfrmSort options window shows, holds, saves or restores them.
 * The fixture builds the whole path: database rows, a login, a settings file in a temporary
 * program folder, WczytajOpcje into the global opcjeModulu(), then FormShow so the controls show
 * what was loaded. Tests click controls or call the window's handlers directly. They check the
 * global options, the file as a fresh reader sees it, the OPARAM row and the messages shown.
 * Several globals (MyIniFile, frmStanowiska, frmLogowanie, the date format) are shared, so each
 * test sets them up and clears them again.
 */
#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/OpcjeModulu.h"
#include "core/login/PolitykaHasel.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TfrmLogowanie.h"
#include "core/admin/TfrmSort.h"
#include "core/structure/TfrmStanowiska.h"
#include "locks_fixture.h"
#include "support/FolderTestu.h"
#include "support/Login.h"
#include "support/QtApplication.h"
#include "support/TestDatabase.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmSort.h"
#include "ui_TfrmStanowiska.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case lists an input format, the format expected to stay in force and its separator. An
// unrecognised text or an empty one leaves the format set by reset(), yyyy-MM-dd with '-'.
TEST(Options, DateFormatSetsTheSeparatorOrKeepsTheProgramsFormat)
{
    const std::tuple<QString, QString, QChar> cases[] = {
        {"dd.MM.yyyy", "dd.MM.yyyy", '.'},
        {"yyyy/MM/dd", "yyyy/MM/dd", '/'},
        {"dd-MM-yyyy", "dd-MM-yyyy", '-'},
        {"INI FILE ERROR", "yyyy-MM-dd", '-'},
        {"", "yyyy-MM-dd", '-'},
    };
    for (const auto &[format, kept, separator] : cases) {
        // Resetting before every case keeps a format from an earlier case from being mistaken for
        // the fallback in the last two cases.
        brym::FormatyProgramu::reset();
        brym::ZastosujFormatDaty(format);
        EXPECT_EQ(brym::opcjeModulu().FormDaty, kept) << format.toStdString();
        EXPECT_EQ(brym::opcjeModulu().SeparatorDaty, separator) << format.toStdString();
        EXPECT_EQ(brym::FormatyProgramu::shortDateFormat(), kept);
        // The program's formatter must agree with Qt's own rendering of the kept format, e.g. 5
        // March 2024 as "05.03.2024" for dd.MM.yyyy.
        EXPECT_EQ(brym::FormatyProgramu::formatDate(QDate(2024, 3, 5)), QDate(2024, 3, 5).toString(kept));
    }
    // Later tests expect the default format again.
    brym::FormatyProgramu::reset();
}

// The flags, date format, margins and KZS come from the settings file; IdentPracow and UnikPracow
// come from OPARAM.
TEST(Options, LoadFromTheSettingsFileAndOparamWithDefaultsForBadValues)
{
    brym::test::TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    // These two values are checked after every case, whatever the file holds, so they can only
    // have come from the database.
    ASSERT_TRUE(tdb.exec("UPDATE OPARAM SET IdentPracow = 6, UnikPracow = 3"));
    QTemporaryDir dir;
    const QString path = dir.filePath("otva.ini");
    struct Case {
        const char *ini;
        OpcjeModulu expected;
    };
    // Expected result when every key is present. Operacyjni is expected true, yet the file has no
    // GLOBAL key for it, only an empty [Operacyjni] section.
    OpcjeModulu wszystko;
    wszystko.SortStrukList = wszystko.WydrZnakFirm = wszystko.WydrZatrOc = wszystko.OcenaRyzKol = true;
    wszystko.NumStr = wszystko.NoweOchr = wszystko.MetodPomiar = wszystko.Operacyjni = true;
    wszystko.FormDaty = "dd.MM.yyyy";
    wszystko.SeparatorDaty = '.';
    wszystko.TopMargin = "12.5";
    wszystko.BottomMargin = "7";
    wszystko.KZS = 0;
    // Default options with "10.0" margins serve both the file of bad values and the empty file, so
    // a bad value is expected to fall back to its default.
    OpcjeModulu nic;
    nic.TopMargin = nic.BottomMargin = "10.0";
    const Case cases[] = {
        {"[SavedSettings]\nGLOBAL.SortStrukList.Str=Kod\nGLOBAL.WydrZnakFirm.Str=T\nGLOBAL.WydrZatrOc.Str=T\n"
         "GLOBAL.OcenaRyzKol.Str=T\nGLOBAL.NumStr.Str=T\nGLOBAL.NoweOchr.Str=T\n"
         "GLOBAL.MetodPomiar.Str=Dozymetryczna\nGLOBAL.FormDaty.Str=dd.MM.yyyy\n"
         "GLOBAL.TopMargin.Str=12.5\nGLOBAL.BottomMargin.Str=7\nGLOBAL.KZS.Str=0\n[Operacyjni]\n",
         wszystko},
        {"[SavedSettings]\nGLOBAL.SortStrukList.Str=Nazwa\nGLOBAL.WydrZnakFirm.Str=N\n"
         "GLOBAL.TopMargin.Str=dziesięć\nGLOBAL.BottomMargin.Str=10,5\nGLOBAL.KZS.Str=dwa\n",
         nic},
        {"", nic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        brym::FormatyProgramu::reset();
        // Clearing the global options first stops a value left by the previous case from passing
        // the checks.
        brym::opcjeModulu() = OpcjeModulu();
        // Starting from the opposite of the expected value proves that WczytajOpcje wrote
        // SortStrukList and did not just leave it.
        brym::opcjeModulu().SortStrukList = !c.expected.SortStrukList; // must be overwritten
        TMyIniFile ini(path);
        brym::WczytajOpcje(ini, tdb.db());
        const OpcjeModulu &o = brym::opcjeModulu();
        EXPECT_EQ(o.SortStrukList, c.expected.SortStrukList);
        EXPECT_EQ(o.WydrZnakFirm, c.expected.WydrZnakFirm);
        EXPECT_EQ(o.WydrZatrOc, c.expected.WydrZatrOc);
        EXPECT_EQ(o.OcenaRyzKol, c.expected.OcenaRyzKol);
        EXPECT_EQ(o.NumStr, c.expected.NumStr);
        EXPECT_EQ(o.NoweOchr, c.expected.NoweOchr);
        EXPECT_EQ(o.MetodPomiar, c.expected.MetodPomiar);
        EXPECT_EQ(o.Operacyjni, c.expected.Operacyjni);
        EXPECT_EQ(o.FormDaty, c.expected.FormDaty);
        EXPECT_EQ(o.SeparatorDaty, c.expected.SeparatorDaty);
        EXPECT_EQ(o.TopMargin, c.expected.TopMargin);
        EXPECT_EQ(o.BottomMargin, c.expected.BottomMargin);
        EXPECT_EQ(o.KZS, c.expected.KZS);
        EXPECT_EQ(o.IdentPracow, 6);
        EXPECT_EQ(o.UnikPracow, 3);
    }
    brym::FormatyProgramu::reset();
}

// The options window over a fresh database, a settings file in a temporary folder (also
// the program's folder) and a logged-in user; persons 1 and 2 are employed now.
class OptionsWindowTest : public brym::test::ProgramDatabaseTest {
protected:
    // Order matters: the application must exist before any widget, BRYM_HOME must point at the
    // temporary folder before the settings file is opened, and options must be loaded before
    // FormShow. Both persons were employed in 2020 and have no DataZwol, so both count as
    // employed.
    void SetUp() override
    {
        brym::test::ensureApplication();
        ProgramDatabaseTest::SetUp();
        qputenv("BRYM_HOME", home.path().toUtf8());
        brym::ustawPominUklad(false);
        brym::FormatyProgramu::reset();
        brym::opcjeModulu() = OpcjeModulu();
        const QDateTime dawno(QDate(2020, 1, 1), QTime(0, 0));
        ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (1, 'Łącka', 'Ewa', '1', 'n1', 'e1')"));
        ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (2, 'Lis', 'Jan', '2', 'n2', 'e2')"));
        ASSERT_TRUE(exec("INSERT INTO OStanZatr (IdPrac, DataZatr) VALUES (1, ?)", {dawno}));
        ASSERT_TRUE(exec("INSERT INTO OStanZatr (IdPrac, DataZatr) VALUES (2, ?)", {dawno}));
        // 3 and 1 are the starting identifier settings. The identifier test's table shows 3 as
        // PESEL plus NIP ticked and 1 as PESEL being the unique one.
        ASSERT_TRUE(exec("UPDATE OPARAM SET IdentPracow = 3, UnikPracow = 1"));
        zaloguj(2);
        ini = std::make_unique<TMyIniFile>(home.filePath("otva.ini"));
        // The program reads settings through this global, so it must point at the fixture's file
        // while the window is open.
        MyIniFile = ini.get();
        brym::WczytajOpcje(*ini, brym::GlownaBazaDanych());
        okno = std::make_unique<TfrmSort>();
        okno->FormShow();
    }
    // The window goes first and the global pointers are cleared before logout and database
    // teardown, so no global points at a destroyed object.
    void TearDown() override
    {
        okno.reset();
        MyIniFile = nullptr;
        frmLogowanie = nullptr;
        brym::Sesja::wyloguj();
        logowanie.reset();
        brym::test::przywrocFolderProgramu();
        brym::ustawPominUklad(false);
        brym::FormatyProgramu::reset();
        ProgramDatabaseTest::TearDown();
    }
    // Deletes and reinserts user 7 on every call, so one test can log in again with another AOSOB
    // value. The password-change date is three days before the fixture's clock.
    void zaloguj(int aosob)
    {
        ASSERT_TRUE(exec("DELETE FROM APRAWADOSTEPU WHERE Id = 7"));
        ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, AOSOB) "
                         "VALUES (7, 'jan', 'Jan', 'Nowak', ?, ?, ?)",
                         {brym::ZakodujHaslo("Tajne123"), clock.addDays(-3), aosob}));
        ASSERT_TRUE(brym::test::logIn(logowanie, "jan", "Tajne123"));
    }
    // What the settings file holds now, as another reader sees it.
    QString zapisane(const char *klucz) { return TMyIniFile(home.filePath("otva.ini")).CzytajStr("GLOBAL", klucz); }
    // Ticks the identifier boxes as the user would.
    void zaznacz(bool pesel, bool nip, bool nep)
    {
        // click() toggles, so only boxes in the wrong state are clicked. That way the window's
        // handlers run as they would for a user.
        for (auto [pole, stan] : {std::pair{SKLADNIK(okno, TfrmSort, cbPESEL), pesel}, {SKLADNIK(okno, TfrmSort, cbNIP), nip}, {SKLADNIK(okno, TfrmSort, cbNEP), nep}})
            if (pole->isChecked() != stan)
                pole->click();
    }
    void wybierzUnikalny(const QString &nazwa)
    {
        // Looks the item up by caption because the list of unique choices changes with the ticked
        // boxes, so indexes are not fixed.
        const int i = int(SKLADNIK(okno, TfrmSort, rgUnikPracow)->items().indexOf(nazwa));
        ASSERT_GE(i, 0) << nazwa.toStdString();
        SKLADNIK(okno, TfrmSort, rgUnikPracow)->button(i)->click();
    }
    // The first row as {IdentPracow, UnikPracow}, or an empty list if OPARAM has no row.
    QVariantList oparam() { return rows("SELECT IdentPracow, UnikPracow FROM OPARAM").value(0); }

    QTemporaryDir home;
    std::unique_ptr<TMyIniFile> ini;
    std::unique_ptr<TfrmLogowanie> logowanie;
    std::unique_ptr<TfrmSort> okno;
};

// The fixture already loaded an empty file, so this test writes its own, reloads it and shows the
// window again.
TEST_F(OptionsWindowTest, EveryControlShowsItsOptionAndOkSavesItUnderItsKey)
{
    const char *tekst =
        "[SavedSettings]\nGLOBAL.SortStrukList.Str=Kod\nGLOBAL.WydrZnakFirm.Str=T\nGLOBAL.OcenaRyzKol.Str=T\n"
        "GLOBAL.NumStr.Str=T\nGLOBAL.NoweOchr.Str=T\nGLOBAL.KZS.Str=1\nGLOBAL.FormDaty.Str=dd.MM.yyyy\n"
        "GLOBAL.TopMargin.Str=12.5\nGLOBAL.BottomMargin.Str=7\n";
    QFile plik(home.filePath("otva.ini"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plik.write(tekst);
    plik.close();
    // ini was opened before the file was written and still holds the old contents until reloaded.
    ini->reload();
    brym::WczytajOpcje(*ini, brym::GlownaBazaDanych());
    okno->FormShow();

    // From the cases: Kod is shown as item 1 and picking item 0 saves Nazwa; T is item 0 and item
    // 1 saves N; KZS 1 is item 1 and item 2 saves "2".
    struct Case {
        brym::RadioGroup *grupa;
        int pokazany;  // the item shown for the stored value
        int wybrany;   // the item the user then picks
        const char *klucz;
        const char *zapisany;
    };
    const Case cases[] = {
        {SKLADNIK(okno, TfrmSort, rgStrukt), 1, 0, "SortStrukList", "Nazwa"},
        {SKLADNIK(okno, TfrmSort, rgLogo), 0, 1, "WydrZnakFirm", "N"},
        {SKLADNIK(okno, TfrmSort, rgOcRyzKol), 0, 1, "OcenaRyzKol", "N"},
        {SKLADNIK(okno, TfrmSort, rgNumStr), 0, 1, "NumStr", "N"},
        {SKLADNIK(okno, TfrmSort, rgNoweOchr), 0, 1, "NoweOchr", "N"},
        {SKLADNIK(okno, TfrmSort, rgKlasZawod), 1, 2, "KZS", "2"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.grupa->itemIndex(), c.pokazany) << c.klucz;
        c.grupa->button(c.wybrany)->click();
    }
    EXPECT_EQ(SKLADNIK(okno, TfrmSort, cbFormDaty)->currentText(), "dd.MM.yyyy");
    EXPECT_EQ(SKLADNIK(okno, TfrmSort, eTopMargin)->text(), "12.5");
    EXPECT_EQ(SKLADNIK(okno, TfrmSort, eBottomMargin)->text(), "7");
    // The window opens on its first page.
    EXPECT_EQ(SKLADNIK(okno, TfrmSort, pcUstawienia)->currentIndex(), 0);

    // The choices hold at once, before OK.
    const OpcjeModulu &o = brym::opcjeModulu();
    // Every flag was stored as true; the clicks have already turned them off in the global
    // options.
    EXPECT_FALSE(o.SortStrukList || o.WydrZnakFirm || o.OcenaRyzKol || o.NumStr || o.NoweOchr);
    EXPECT_EQ(o.KZS, 2);

    SKLADNIK(okno, TfrmSort, cbFormDaty)->setCurrentText("yyyy/MM/dd");
    okno->cbFormDatyChange();
    SKLADNIK(okno, TfrmSort, eTopMargin)->setText("15");
    SKLADNIK(okno, TfrmSort, eBottomMargin)->setText("5.5");
    // The handler is given the field being left, here the bottom margin holding 5.5, and returns
    // whether the text was accepted.
    EXPECT_TRUE(okno->eTopMarginExit(SKLADNIK(okno, TfrmSort, eBottomMargin)));
    EXPECT_EQ(zapisane("SortStrukList"), "Kod") << "nothing is written before OK";

    ASSERT_TRUE(okno->bOkClick());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    for (const Case &c : cases)
        EXPECT_EQ(zapisane(c.klucz), c.zapisany) << c.klucz;
    EXPECT_EQ(zapisane("FormDaty"), "yyyy/MM/dd");
    EXPECT_EQ(zapisane("TopMargin"), "15");
    EXPECT_EQ(zapisane("BottomMargin"), "5.5");
    // The sort order of the structure was switched from Kod to Nazwa.
    EXPECT_TRUE(okno->zmienionoDrzewo()) << "the order of the structure changed";
    EXPECT_EQ(okno->result(), QDialog::Accepted);

    // Read back, the same options come out.
    brym::opcjeModulu() = OpcjeModulu();
    ini->reload();
    brym::WczytajOpcje(*ini, brym::GlownaBazaDanych());
    EXPECT_EQ(brym::opcjeModulu().FormDaty, "yyyy/MM/dd");
    EXPECT_EQ(brym::opcjeModulu().KZS, 2);
    EXPECT_EQ(brym::opcjeModulu().TopMargin, "15");
}

// FormShow before each case sets the value OK compares against. Only the sort and colouring groups
// set zmienionoDrzewo.
TEST_F(OptionsWindowTest, OnlyTheOrderOrTheColouringOfTheStructureMarksTheTreeAsChanged)
{
    struct Case {
        const char *co;
        brym::RadioGroup *grupa;
        bool zmiana;
    };
    const Case cases[] = {
        {"logo", SKLADNIK(okno, TfrmSort, rgLogo), false},
        {"page numbers", SKLADNIK(okno, TfrmSort, rgNumStr), false},
        {"sort", SKLADNIK(okno, TfrmSort, rgStrukt), true},
        {"colouring", SKLADNIK(okno, TfrmSort, rgOcRyzKol), true},
    };
    for (const Case &c : cases) {
        okno->FormShow();
        // 1 - index picks the other item, which assumes two-item groups with one item selected.
        c.grupa->button(1 - c.grupa->itemIndex())->click();
        ASSERT_TRUE(okno->bOkClick()) << c.co;
        EXPECT_EQ(okno->zmienionoDrzewo(), c.zmiana) << c.co;
    }
    // Picking the other item and back again is no change.
    okno->FormShow();
    const int pokazany = SKLADNIK(okno, TfrmSort, rgStrukt)->itemIndex();
    SKLADNIK(okno, TfrmSort, rgStrukt)->button(1 - pokazany)->click();
    SKLADNIK(okno, TfrmSort, rgStrukt)->button(pokazany)->click();
    ASSERT_TRUE(okno->bOkClick());
    EXPECT_FALSE(okno->zmienionoDrzewo());
}

// cbFormDatyChange updates the main window through the global frmStanowiska, so it points at a
// local window and is cleared before that window goes out of scope.
TEST_F(OptionsWindowTest, ADateFormatIsAppliedAtOnceAndTheMainWindowShowsIt)
{
    TfrmStanowiska glowne;
    frmStanowiska = &glowne;
    glowne.setDataOdniesienia(QDate(2024, 3, 5));
    const std::pair<const char *, const char *> cases[] = {
        {"dd.MM.yyyy", "05.03.2024"}, {"yyyy/MM/dd", "2024/03/05"}, {"dd-MM-yyyy", "05-03-2024"}};
    for (const auto &[format, pokazana] : cases) {
        SKLADNIK(okno, TfrmSort, cbFormDaty)->setCurrentText(format);
        okno->cbFormDatyChange();
        EXPECT_EQ(brym::FormatyProgramu::shortDateFormat(), format);
        EXPECT_EQ(SKLADNIK(&glowne, TfrmStanowiska, eData)->text(), pokazana);
        // Each shown date must parse back to the same day under the format now in force.
        EXPECT_EQ(brym::FormatyProgramu::parseDate(pokazana), QDate(2024, 3, 5));
    }
    ASSERT_TRUE(okno->bOkClick());
    // OK keeps the last format picked, dd-MM-yyyy, and its separator.
    EXPECT_EQ(SKLADNIK(&glowne, TfrmStanowiska, eData)->text(), "05-03-2024");
    EXPECT_EQ(brym::opcjeModulu().SeparatorDaty, '-');
    frmStanowiska = nullptr;
}

// Each group is switched to its other item and the margin and date format are changed. All of this
// takes effect at once, then Escape must undo it.
TEST_F(OptionsWindowTest, EscapeLeavesTheOptionsAsTheyWere)
{
    TfrmStanowiska glowne;
    frmStanowiska = &glowne;
    glowne.setDataOdniesienia(QDate(2024, 3, 5));
    const OpcjeModulu przed = brym::opcjeModulu();
    ASSERT_FALSE(przed.SortStrukList);

    // For rgKlasZawod this picks item 0 or 1, whatever it showed before.
    for (brym::RadioGroup *grupa : {SKLADNIK(okno, TfrmSort, rgStrukt), SKLADNIK(okno, TfrmSort, rgLogo), SKLADNIK(okno, TfrmSort, rgOcRyzKol), SKLADNIK(okno, TfrmSort, rgNumStr),
                                    SKLADNIK(okno, TfrmSort, rgNoweOchr), SKLADNIK(okno, TfrmSort, rgKlasZawod)})
        grupa->button(grupa->itemIndex() == 0 ? 1 : 0)->click();
    SKLADNIK(okno, TfrmSort, cbFormDaty)->setCurrentText("dd.MM.yyyy");
    okno->cbFormDatyChange();
    SKLADNIK(okno, TfrmSort, eTopMargin)->setText("25");
    EXPECT_TRUE(okno->eTopMarginExit(SKLADNIK(okno, TfrmSort, eTopMargin)));
    ASSERT_TRUE(brym::opcjeModulu().SortStrukList) << "the choices held while the window was open";
    ASSERT_EQ(SKLADNIK(&glowne, TfrmStanowiska, eData)->text(), "05.03.2024");

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(okno.get(), &escape);
    EXPECT_EQ(okno->result(), QDialog::Rejected);
    const OpcjeModulu &po = brym::opcjeModulu();
    EXPECT_EQ(po.SortStrukList, przed.SortStrukList);
    EXPECT_EQ(po.WydrZnakFirm, przed.WydrZnakFirm);
    EXPECT_EQ(po.OcenaRyzKol, przed.OcenaRyzKol);
    EXPECT_EQ(po.NumStr, przed.NumStr);
    EXPECT_EQ(po.NoweOchr, przed.NoweOchr);
    EXPECT_EQ(po.KZS, przed.KZS);
    EXPECT_EQ(po.TopMargin, przed.TopMargin);
    EXPECT_EQ(po.FormDaty, przed.FormDaty);
    // The program-wide format and the main window's date go back to the fixture's yyyy-MM-dd.
    EXPECT_EQ(brym::FormatyProgramu::shortDateFormat(), przed.FormDaty);
    EXPECT_EQ(SKLADNIK(&glowne, TfrmStanowiska, eData)->text(), "2024-03-05");
    // The fixture's empty file still has no key at all.
    EXPECT_EQ(zapisane("SortStrukList"), TMyIniFile::kBrakKlucza) << "nothing written";

    // Options saved by an OK that a refusal then kept open stay saved after Escape.
    okno->FormShow();
    SKLADNIK(okno, TfrmSort, rgLogo)->button(0)->click();
    zaznacz(false, false, false);
    EXPECT_FALSE(okno->bOkClick());
    ASSERT_EQ(zapisane("WydrZnakFirm"), "T");
    // Rejecting rereads the saved options, so the flag follows the file rather than the state
    // before the window opened.
    okno->reject();
    EXPECT_TRUE(brym::opcjeModulu().WydrZnakFirm) << "as the settings file holds it";
    frmStanowiska = nullptr;
}

// Only a dot-decimal number is accepted. On refusal the option keeps its old value and one "Zły
// format danych!" message is shown.
TEST_F(OptionsWindowTest, AMarginMustBeANumberWhenLeft)
{
    struct Case {
        const char *tekst;
        bool przyjety;
    };
    const Case cases[] = {{"12.5", true}, {"8", true}, {"10,5", false}, {"abc", false}, {"", false}};
    for (const Case &c : cases) {
        messages.clear();
        // Reset on every case so a refused value can be seen to leave "10.0" unchanged.
        brym::opcjeModulu().TopMargin = "10.0";
        SKLADNIK(okno, TfrmSort, eTopMargin)->setText(c.tekst);
        EXPECT_EQ(okno->eTopMarginExit(SKLADNIK(okno, TfrmSort, eTopMargin)), c.przyjety) << c.tekst;
        EXPECT_EQ(brym::opcjeModulu().TopMargin, c.przyjety ? QString(c.tekst) : QString("10.0")) << c.tekst;
        EXPECT_EQ(messages.texts(), c.przyjety ? QStringList() : QStringList{"Zły format danych!"}) << c.tekst;
    }
    // A bad margin also keeps OK from closing the window or writing anything.
    messages.clear();
    SKLADNIK(okno, TfrmSort, eTopMargin)->setText("8");
    SKLADNIK(okno, TfrmSort, eBottomMargin)->setText("x");
    EXPECT_FALSE(okno->bOkClick());
    EXPECT_EQ(messages.texts(), QStringList{"Zły format danych!"});
    EXPECT_EQ(zapisane("TopMargin"), "INI FILE ERROR");
    EXPECT_EQ(brym::opcjeModulu().BottomMargin, "10.0");
}

// The table traces how OPARAM is stored. Ticked boxes sum PESEL 1, NIP 2 and NEP 4 into
// IdentPracow; the unique pick is PESEL 1, NIP 2 or NEP 3. So PESEL with NEP and NEP unique gives
// {5, 3}. Refusals after at least one box is ticked still store IdentPracow, e.g. {2, 1} or {7,
// 1}, but not UnikPracow.
TEST_F(OptionsWindowTest, IdentifierChoicesAreCheckedBeforeOparamChanges)
{
    struct Case {
        const char *co;
        QStringList zmiany;
        std::array<bool, 3> pola; // PESEL, NIP, NEP ticked
        const char *unikalny;     // nullptr: pick none
        QString komunikat;        // empty: saved and closed
        QVariantList oparam;      // IdentPracow, UnikPracow afterwards
    };
    const QString puste = " nie może jednoznacznie identyfikować pracownika, ponieważ zawiera wartości puste!";
    const QString powtorzone = " nie może jednoznacznie identyfikować pracownika, ponieważ nie zawiera wartości unikalnych!";
    // Blank or NULL values count only for employed persons; a dismissed person still counts toward
    // duplicates, and empty values alone are not duplicates.
    const Case cases[] = {
        {"no identifier ticked", {}, {false, false, false}, nullptr,
         "Proszę wybrać przynajmniej jedno pole (numer identyfikujący pracownika)\r\nuwzględniane w danych osobowych", {3, 1}},
        {"the unique one unticked", {}, {false, true, false}, nullptr,
         "Proszę wskazać numer jednoznacznie identyfikujący pracownika!", {2, 1}},
        {"NEP blank for an employed person", {"UPDATE ODanOs SET NEP = '  ' WHERE IdOsoby = 2"}, {true, true, true}, "NEP",
         "Numer NEP" + puste, {7, 1}},
        {"NIP missing for an employed person", {"UPDATE ODanOs SET NIP = NULL WHERE IdOsoby = 1"}, {true, true, false}, "NIP",
         "Numer NIP" + puste, {3, 1}},
        {"NIP shared with a dismissed person",
         {"UPDATE ODanOs SET NIP = 'n1'", "UPDATE OStanZatr SET DataZwol = DataZatr WHERE IdPrac = 2"}, {true, true, false}, "NIP",
         "Numer NIP" + powtorzone, {3, 1}},
        {"NEP empty only for a dismissed person",
         {"UPDATE ODanOs SET NEP = NULL WHERE IdOsoby = 2", "UPDATE OStanZatr SET DataZwol = DataZatr WHERE IdPrac = 2"},
         {true, false, true}, "NEP", {}, {5, 3}},
        {"two empty NIPs of dismissed persons are no duplicates",
         {"UPDATE ODanOs SET NIP = ''", "UPDATE OStanZatr SET DataZwol = DataZatr"}, {true, true, false}, "NIP", {}, {3, 2}},
        {"NIP with an apostrophe", {"UPDATE ODanOs SET NIP = 'O''Hara' WHERE IdOsoby = 1"}, {false, true, false}, "NIP", {}, {2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.co);
        // Every case starts from the same state: distinct PESEL, NIP and NEP values, everyone
        // employed and OPARAM at 3, 1.
        ASSERT_TRUE(exec("UPDATE ODanOs SET PESEL = IdOsoby, NIP = 'n' || IdOsoby, NEP = 'e' || IdOsoby"));
        ASSERT_TRUE(exec("UPDATE OStanZatr SET DataZwol = NULL"));
        ASSERT_TRUE(exec("UPDATE OPARAM SET IdentPracow = 3, UnikPracow = 1"));
        for (const QString &zmiana : c.zmiany)
            ASSERT_TRUE(exec(zmiana));
        // Without a settings file, each case starts with no saved options, so "Nazwa" is written
        // from the default SortStrukList.
        QFile::remove(home.filePath("otva.ini"));
        ini->reload();
        brym::WczytajOpcje(*ini, brym::GlownaBazaDanych());
        // Clears the Accepted left by an earlier case, so the result check shows this case's
        // outcome.
        okno->setResult(QDialog::Rejected);
        okno->FormShow();
        messages.clear();
        zaznacz(c.pola[0], c.pola[1], c.pola[2]);
        if (c.unikalny)
            wybierzUnikalny(c.unikalny);
        EXPECT_EQ(okno->bOkClick(), c.komunikat.isEmpty());
        EXPECT_EQ(messages.texts(), c.komunikat.isEmpty() ? QStringList() : QStringList{c.komunikat});
        EXPECT_EQ(oparam(), c.oparam);
        EXPECT_EQ(brym::opcjeModulu().IdentPracow, c.oparam[0].toInt());
        EXPECT_EQ(brym::opcjeModulu().UnikPracow, c.oparam[1].toInt());
        EXPECT_EQ(okno->result(), c.komunikat.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(zapisane("SortStrukList"), "Nazwa") << "the settings file is written before the checks";
        if (!c.komunikat.isEmpty()) {
            // Escape after the refusal: the options go back to what is saved, OPARAM included.
            okno->reject();
            EXPECT_EQ(brym::opcjeModulu().IdentPracow, c.oparam[0].toInt()) << "as OPARAM holds it";
            EXPECT_EQ(brym::opcjeModulu().UnikPracow, c.oparam[1].toInt()) << "as OPARAM holds it";
        }
    }
}

// Only ticked identifiers are offered, in the order PESEL, NIP, NEP. The cases run in sequence,
// and re-ticking PESEL in the third case selects it again after the second case had no selection.
TEST_F(OptionsWindowTest, TheUniqueIdentifierChoiceFollowsTheTickedBoxes)
{
    struct Case {
        std::array<bool, 3> pola;
        QStringList pozycje;
        int wybrana;
    };
    // The stored unique identifier is PESEL.
    const Case cases[] = {
        {{true, true, true}, {"PESEL", "NIP", "NEP"}, 0},
        {{false, true, true}, {"NIP", "NEP"}, -1},
        {{true, false, true}, {"PESEL", "NEP"}, 0},
        {{false, false, false}, {}, -1},
    };
    for (const Case &c : cases) {
        zaznacz(c.pola[0], c.pola[1], c.pola[2]);
        EXPECT_EQ(SKLADNIK(okno, TfrmSort, rgUnikPracow)->items(), c.pozycje);
        EXPECT_EQ(SKLADNIK(okno, TfrmSort, rgUnikPracow)->itemIndex(), c.wybrana);
    }
}

TEST_F(OptionsWindowTest, IdentifiersCanBeChangedOnlyWithAccessToPersons)
{
    // AOSOB 0 disables the identifier group, while 1 and 2 enable it. FormShow after each login
    // applies the new rights.
    for (auto [aosob, dostepne] : {std::pair{0, false}, {1, true}, {2, true}}) {
        zaloguj(aosob);
        okno->FormShow();
        EXPECT_EQ(SKLADNIK(okno, TfrmSort, gbIdentPracow)->isEnabled(), dostepne) << aosob;
    }
}

// The current folder is another temporary folder holding the same file names, so the test shows
// that deletion uses the program folder (home) and not the current one.
TEST_F(OptionsWindowTest, ResettingWindowSizesDeletesTheLayoutFilesBesideTheProgram)
{
    QTemporaryDir biezacy;
    const QString poprzedni = QDir::currentPath();
    QDir::setCurrent(biezacy.path());
    auto utworz = [](const QString &sciezka) {
        QFile f(sciezka);
        return f.open(QIODevice::WriteOnly) && f.write("[frmStanowiska]\n") > 0;
    };
    struct Case {
        const char *co;
        QList<int> zaznaczone;     // Administracja, Ryzyko, Wypadki, BHP, Dobór
        bool katalogZamiastPliku;  // roviduv.ini cannot be deleted
        QStringList pozostale;     // layout files left in the program folder
        // From the cases, pominUklad becomes true only when item 0 is ticked and every deletion
        // succeeds.
        bool pomin;
        QString komunikat;
    };
    const QString gotowe = "Po ponownym uruchomieniu zaznaczonego modułu, okna i niektóre obiekty rozszerzalne \r\nwrócą do ustawień domyślnych.";
    const QStringList wszystkie = TfrmSort::plikiUkladuModulow();
    const Case cases[] = {
        {"nothing ticked", {}, false, wszystkie, false, "Proszę wybrać co najmniej 1 moduł."},
        {"only Ryzyko", {1}, false, {"zavevuziz.ini", "vaveriz.ini", "vadozad.ini", "virevar.ini"}, false, gotowe},
        {"this module and Dobór", {0, 4}, false, {"roviduv.ini", "vaveriz.ini", "vadozad.ini"}, true, gotowe},
        {"a file that cannot go", {0, 1}, true, {"roviduv.ini", "vaveriz.ini", "vadozad.ini", "virevar.ini"}, false,
         "Wystąpił problem z usunięciem następujących plików:\r\n roviduv.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.co);
        brym::ustawPominUklad(false);
        // A case can leave behind either a directory or a file under this name, so both are
        // removed before the files are recreated.
        QDir(home.filePath("roviduv.ini")).removeRecursively();
        QFile::remove(home.filePath("roviduv.ini"));
        for (const QString &nazwa : wszystkie) {
            if (nazwa == "roviduv.ini" && c.katalogZamiastPliku) {
                // A non-empty directory under the layout file's name cannot be deleted as a file,
                // which makes that deletion fail.
                ASSERT_TRUE(QDir(home.path()).mkpath("roviduv.ini/x"));
                continue;
            }
            ASSERT_TRUE(utworz(home.filePath(nazwa)));
            ASSERT_TRUE(utworz(biezacy.filePath(nazwa)));
        }
        for (int i = 0; i < SKLADNIK(okno, TfrmSort, chlbModul)->count(); ++i)
            SKLADNIK(okno, TfrmSort, chlbModul)->item(i)->setCheckState(c.zaznaczone.contains(i) ? Qt::Checked : Qt::Unchecked);
        messages.clear();
        okno->bPrzywrocRozmiarClick();
        EXPECT_EQ(messages.texts(), QStringList{c.komunikat});
        QStringList pozostale;
        for (const QString &nazwa : wszystkie)
            if (QFileInfo::exists(home.filePath(nazwa)))
                pozostale << nazwa;
        EXPECT_EQ(pozostale, c.pozostale);
        EXPECT_EQ(brym::pominUklad(), c.pomin);
        for (const QString &nazwa : wszystkie)
            EXPECT_TRUE(QFileInfo::exists(biezacy.filePath(nazwa))) << "the current folder is not touched";
    }
    // Restores the working directory for later tests.
    QDir::setCurrent(poprzedni);
}

// With no pathLogo key the name is returned unchanged. A saved folder is joined with one slash
// whether or not it ends in one.
TEST_F(OptionsWindowTest, LogoPathAndMarginNumbers)
{
    EXPECT_EQ(brym::SciezkaLogo("firma.bmp"), "firma.bmp") << "no logo folder saved";
    ini->ZapiszStr("GLOBAL", "pathLogo", "/srv/loga/");
    EXPECT_EQ(brym::SciezkaLogo("firma.bmp"), "/srv/loga/firma.bmp");
    ini->ZapiszStr("GLOBAL", "pathLogo", "/srv/loga");
    EXPECT_EQ(brym::SciezkaLogo("O'Hara.jpg"), "/srv/loga/O'Hara.jpg");

    // UstawMarginesy accepts this local type, which only records the two setter calls. This shows
    // the stored margin texts being converted to millimetre numbers.
    struct Strona {
        double gorny = 0, dolny = 0;
        void setTopMargin(double mm) { gorny = mm; }
        void setBottomMargin(double mm) { dolny = mm; }
    };
    brym::opcjeModulu().TopMargin = "12.5";
    brym::opcjeModulu().BottomMargin = "7";
    Strona strona;
    brym::UstawMarginesy(strona);
    EXPECT_DOUBLE_EQ(strona.gorny, 12.5);
    EXPECT_DOUBLE_EQ(strona.dolny, 7.0);
}

} // namespace

