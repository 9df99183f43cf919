/*
 * Tests the start-up settings: TMyIniFile's alias lookup, reads and writes, SciezkaBazy's choice
 * of database path, list width, creation and teardown of the resident windows, and the waiting
 * window TInformForm. The fixture gives each file test a fresh home folder through BRYM_HOME and a
 * reset ProgramState. The global MyIniFile is freed after each test.
 */
#include "core/widgets/DopasowanieKontrolek.h"
#include "core/settings/ProgramState.h"
#include "core/startup/ResidentPlaceholders.h"
#include "core/settings/SciezkiPlikow.h"
#include "core/admin/TfrmAdministracja.h"
#include "core/admin/TfrmDatyDialogi.h"
#include "core/admin/TfrmPath.h"
#include "core/settings/ResidentWindows.h"
#include "core/widgets/TInformForm.h"
#include "core/settings/TMyIniFile.h"
#include "platform/IniFile.h"
#include "support/FolderTestu.h"
#include "support/QtApplication.h"
#include "support/TestFiles.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace brym;
using brym::test::writeFile;

namespace {

// Each test gets its own temporary home folder. TearDown deletes the global MyIniFile that the
// path test replaces and resets ProgramState, so arguments set by one test do not reach the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramState::reset();
        qputenv("BRYM_HOME", home.path().toUtf8());
    }
    void TearDown() override
    {
        delete MyIniFile;
        MyIniFile = nullptr;
        ProgramState::reset();
        brym::test::przywrocFolderProgramu();
    }
    QTemporaryDir home;
};

// The third argument picks the source: "1" gives BrymArch unless only the file is asked for, and
// "2" or no arguments give the file's AliasName. A missing file gives "Invalid alias name", but
// with "1" it is not read at all.
TEST_F(SettingsTest, AliasFromTheFileOrTheArchiveArgument)
{
    writeFile(home.filePath("otva.ini"), "[Database]\nAliasName=Karty\n");
    TMyIniFile ini(home.filePath("otva.ini"));
    struct Case {
        QStringList args;
        bool fileOnly;
        const char *alias;
    } cases[] = {
        {{}, false, "Karty"},           {{"0", "", "2"}, false, "Karty"},
        {{"0", "", "1"}, false, "BrymArch"}, {{"0", "", "1"}, true, "Karty"},
    };
    for (const Case &c : cases) {
        ProgramState::setArguments(c.args);
        EXPECT_EQ(ini.PobierzAlias(c.fileOnly), c.alias) << c.args.join(' ').toStdString();
    }
    TMyIniFile missing(home.filePath("none.ini"));
    ProgramState::setArguments({});
    EXPECT_EQ(missing.PobierzAlias(false), "Invalid alias name");
    ProgramState::setArguments({"0", "", "1"});
    EXPECT_EQ(missing.PobierzAlias(false), "BrymArch"); // the file is never read
}

TEST_F(SettingsTest, SavedSettingsGoStraightToTheFile)
{
    const QString path = home.filePath("otva.ini");
    writeFile(path, "[Database]\nAliasName=Karty\n[Operacyjni]\n");
    TMyIniFile ini(path);
    // A key never written reads as the text "INI FILE ERROR", and JestSekcja matches a section
    // name regardless of letter case.
    EXPECT_EQ(ini.CzytajStr("GLOBAL", "path"), "INI FILE ERROR");
    EXPECT_TRUE(ini.JestSekcja("operacyjni"));
    EXPECT_FALSE(ini.JestSekcja("RRiskScore"));
    // ZapiszStr stores GLOBAL/path as GLOBAL.path.Str under [SavedSettings] in the file on disk.
    // It keeps the other sections, and the value reads back as written, Polish letters included.
    ini.ZapiszStr("GLOBAL", "path", QString::fromUtf8("/dane/Zażółć"));
    EXPECT_EQ(ini.CzytajStr("GLOBAL", "path"), QString::fromUtf8("/dane/Zażółć"));
    const IniFile onDisk(path);
    EXPECT_EQ(onDisk.value("SavedSettings", "GLOBAL.path.Str"), QString::fromUtf8("/dane/Zażółć"));
    EXPECT_EQ(onDisk.value("Database", "AliasName"), "Karty");
}

TEST_F(SettingsTest, DatabasePathFromTheSettingOrTheAlias)
{
    const QString db = home.filePath("karty.fdb");
    writeFile(db, "x");
    writeFile(home.filePath("aliases.ini"),
              "[Karty]\nSERVER NAME=" + db.toUtf8() + "\n[Obca]\nSERVER NAME=/inny/folder/k.fdb\n");
    // An empty saved path falls back to the alias in aliases.ini, but only a file in the home
    // folder is returned. An unknown alias, a missing saved key or a saved file that does not
    // exist all give an empty path.
    struct Case {
        const char *settings;
        QString expected;
    } cases[] = {
        {"[Database]\nAliasName=Karty\n[SavedSettings]\nGLOBAL.path.Str=\n", db}, // the alias, our folder
        {"[Database]\nAliasName=Obca\n[SavedSettings]\nGLOBAL.path.Str=\n", ""},  // elsewhere
        {"[Database]\nAliasName=Nieznany\n[SavedSettings]\nGLOBAL.path.Str=\n", ""},
        {"[Database]\nAliasName=Karty\n", ""}, // no saved key: "INI FILE ERROR" names no file
        {"[SavedSettings]\nGLOBAL.path.Str=/brak/pliku.fdb\n", ""}, // set but missing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        writeFile(home.filePath("otva.ini"), c.settings);
        // SciezkaBazy works from the global MyIniFile, so each case swaps in a new one for the
        // file just written.
        delete MyIniFile;
        MyIniFile = new TMyIniFile(home.filePath("otva.ini"));
        EXPECT_EQ(SciezkaBazy(), c.expected);
    }
    writeFile(home.filePath("otva.ini"), "[SavedSettings]\nGLOBAL.path.Str=" + db.toUtf8() + "\n");
    delete MyIniFile;
    MyIniFile = new TMyIniFile(home.filePath("otva.ini"));
    EXPECT_EQ(SciezkaBazy(), db);
}

TEST(ListWidth, WidestItemPlusMargins)
{
    test::ensureApplication();
    QListWidget list;
    // An empty list is 14 wide; with items, the width is the widest item's advance plus 28.
    EXPECT_EQ(SzerokoscListy(&list), 14);
    list.addItems({"a", "dłuższa pozycja listy", "b"});
    const int widest = list.fontMetrics().horizontalAdvance("dłuższa pozycja listy");
    EXPECT_EQ(SzerokoscListy(&list), widest + 28);
}

TEST(ResidentWindowsTest, StandInsCarryTheRealNamesAndAreDestroyedInReverseOrder)
{
    test::ensureApplication();
    zarejestrujOknaZastepcze();
    QStringList destroyed;
    // The processing report's window is owned by its printout: a plain stand-in of its name.
    const QStringList names = {"TfrmAdministracja", "TfrmProgres", "TfrmRpDaneABI"};
    for (const QString &name : names) {
        QWidget *w = ResidentWindows::utworz(name);
        ASSERT_TRUE(w) << name.toStdString();
        if (name != "TfrmRpDaneABI") {
            EXPECT_EQ(QString(w->metaObject()->className()), name);
        }
        // Each window's object name is its class name without the leading T, and a second utworz
        // returns the same widget.
        EXPECT_EQ(w->objectName(), name.mid(1));
        EXPECT_EQ(ResidentWindows::utworz(name), w); // created once
        QObject::connect(w, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
    }
    EXPECT_EQ(frmAdministracja, ResidentWindows::okno("TfrmAdministracja"));
    // zniszczWszystkie destroys the windows in reverse order of creation and clears
    // frmAdministracja; a name never registered gives null.
    ResidentWindows::zniszczWszystkie();
    EXPECT_EQ(destroyed, QStringList({"TfrmRpDaneABI", "TfrmProgres", "TfrmAdministracja"}));
    EXPECT_EQ(frmAdministracja, nullptr);
    EXPECT_FALSE(ResidentWindows::utworz("TfrmNieznane"));
}

// A module window made on first use is destroyed at exit without being handed over, before
// the resident windows; a window already gone (built on the stack, deleted early) is skipped,
// and a window with an owner is left to that owner, which may hold it in a unique_ptr.
TEST(ResidentWindowsTest, WindowsMadeOnFirstUseGoBeforeTheResidentOnesAndThoseGoneAreSkipped)
{
    test::ensureApplication();
    zarejestrujOknaZastepcze();
    QStringList destroyed;
    auto sledz = [&destroyed](QWidget *w, const QString &name) {
        QObject::connect(w, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
    };
    for (const QString name : {"TfrmAdministracja", "TfrmProgres"}) {
        QWidget *w = ResidentWindows::utworz(name);
        ASSERT_TRUE(w) << name.toStdString();
        sledz(w, name);
    }
    {
        // This window, built on the stack and gone before the teardown, must be skipped by it, as
        // must the one deleted at once below.
        TfrmPath naStosie;
    }
    auto *pierwsze = new TfrmPath;
    sledz(pierwsze, "pierwsze");
    delete new TfrmPath;
    QDialog wlasciciel;
    // This window has an owner, so the teardown leaves it; its unique_ptr destroys it afterwards.
    auto posiadane = std::make_unique<TfrmStanBazy>(&wlasciciel);
    sledz(posiadane.get(), "posiadane");
    sledz(new TfrmPath, "drugie");

    ResidentWindows::zniszczWszystkie();
    // Windows made on first use go in reverse order, drugie then pierwsze, before the resident
    // ones, and afterwards utworzone lists none.
    EXPECT_EQ(destroyed, QStringList({"drugie", "pierwsze", "TfrmProgres", "TfrmAdministracja"}));
    EXPECT_EQ(ResidentWindows::utworzone(), QStringList());
    posiadane.reset();
    EXPECT_EQ(destroyed.last(), "posiadane");
}

TEST(InformFormTest, BorderlessCentredWindowWithItsTextsAndMessageLine)
{
    test::ensureApplication();
    TInformForm f;
    EXPECT_EQ(f.windowTitle(), "Informacja");
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.property("HelpContext").toInt(), 1000);
    QStringList texts;
    for (const QLabel *l : f.findChildren<QLabel *>())
        texts << l->text();
    for (const char *t : {"Moduł administracyjny systemu BRYM", "BRYM - Administracja", "Wersja :   8.5",
                          "Proszę chwilę poczekać..."})
        EXPECT_TRUE(texts.contains(t)) << t;
    // Progress runs from 0 to 5, one krok per window group, and the window sits on the primary
    // screen's centre within 2 pixels.
    EXPECT_EQ(f.maksimum(), 5);
    EXPECT_EQ(f.postep(), 0); // one step per window group, full after the last
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((f.geometry().center() - screen.center()).manhattanLength(), 2);

    auto *line = f.findChild<QLabel *>("LabelTitle");
    ASSERT_TRUE(line);
    // The line is narrowed first, to show that UstawKomunikat sets its width to 360 whatever it
    // was.
    line->resize(100, line->height());
    f.UstawKomunikat("Przygotowanie programu i bazy danych");
    EXPECT_EQ(line->text(), "Przygotowanie programu i bazy danych");
    EXPECT_EQ(line->width(), 360);
    f.krok();
    EXPECT_EQ(f.postep(), 1);
}

// Two copies of the program over one settings file and a hand edit in between: each write
// changes its own key in the file as it is now, and nothing else.
TEST_F(SettingsTest, AWriteChangesOnlyItsKeyInTheFileAsItIsOnDisk)
{
    const QString path = home.filePath("otva.ini");
    writeFile(path, "[Database]\nAliasName=Karty\n[SavedSettings]\nGLOBAL.path.Str=/stara\n");
    TMyIniFile first(path);
    TMyIniFile second(path);
    first.ZapiszStr("GLOBAL", "path", "/nowa");
    {
        IniFile edit(path); // by hand, while both copies run
        edit.setValue("Database", "AliasName", "Druga");
        edit.setValue("Operacyjni", "x", "1");
        ASSERT_TRUE(edit.save());
    }
    // Each write re-reads the file and changes only its own key. second's write keeps first's
    // /nowa, the hand-edited AliasName=Druga and [Operacyjni], and the keys stay in the order
    // written.
    second.ZapiszStr("GLOBAL", "pathLogo", "/logo");
    first.ZapiszStr("GLOBAL", "SortStrukList", "Kod");

    const IniFile onDisk(path);
    EXPECT_EQ(onDisk.value("Database", "AliasName"), "Druga");
    EXPECT_EQ(onDisk.value("Operacyjni", "x"), "1");
    EXPECT_EQ(onDisk.keys("SavedSettings"),
              QStringList({"GLOBAL.path.Str", "GLOBAL.pathLogo.Str", "GLOBAL.SortStrukList.Str"}));
    EXPECT_EQ(onDisk.value("SavedSettings", "GLOBAL.path.Str"), "/nowa");
    EXPECT_EQ(onDisk.value("SavedSettings", "GLOBAL.pathLogo.Str"), "/logo");
    EXPECT_EQ(first.CzytajStr("GLOBAL", "pathLogo"), "/logo"); // the writer holds the file as written
    EXPECT_FALSE(QFile::exists(path + ".lock"));

    ASSERT_TRUE(QFile::remove(path)); // gone meanwhile: written again whole, not with one key
    // With the file gone, second writes its whole view, which already held AliasName=Druga from
    // its previous write.
    second.ZapiszStr("GLOBAL", "path", "/trzecia");
    const IniFile again(path);
    EXPECT_EQ(again.value("Database", "AliasName"), "Druga");
    EXPECT_EQ(again.value("SavedSettings", "GLOBAL.path.Str"), "/trzecia");
}

} // namespace
