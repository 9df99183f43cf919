// The own preview window: paging buttons from (page, count), the circulation boxes of its
// showing, the PDF export with the circulation's rows, the file in the circulation folder and
// the opener called, a step changed meanwhile, and the engine's windows deleted when closed.

#include "core/settings/RejestracjaPodgladu.h"
#include "platform/Dialogs.h"
#include "core/settings/TMyIniFile.h"
#include "printouts/preview/TfrmPodglad.h"
#include "printouts/pipeline/TfrmStatRep.h"
#include "ui_TfrmStatRep.h"
#include "reportengine/controls/RpLabel.h"
#include "WydrukiFixture.h"

#include "ui_TfrmPodglad.h"
#include "support/SkladnikFormy.h"

#include <QFile>
#include <functional>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

using namespace brym;
using namespace brym::test;

namespace {

// Tests the module's own print preview window and the report wait window. The fixture points HOME
// and XDG_CONFIG_HOME at a temporary home and points the circulation folder at a temporary
// directory. It seeds one document type with a two-step circulation and two users holding its
// roles, logs in as admin, and replaces the PDF export with a recorder that writes a small file.
// Tests show printers from drukarka in TfrmPodglad and check paging, the init and update boxes,
// the LSesDokum and LStanObieg rows, names accepted from the database, folder creation and the
// opener. They also check that engine-made windows are deleted on close.
TEST(PrzyciskiPodgladu, ZeStronyILiczby)
{
    struct Przypadek {
        int strona, liczba;
        PrzyciskiStron p;
    };
    // Buttons run first, previous, next, last. Page 1 of 3 enables only forward, page 3 only
    // backward, and page 2 all four. A single page or a zero count disables every button.
    const Przypadek przypadki[] = {
        {1, 1, {false, false, false, false}}, {1, 3, {false, false, true, true}},
        {2, 3, {true, true, true, true}},     {3, 3, {true, true, false, false}},
        {1, 0, {false, false, false, false}},
    };
    for (const Przypadek &c : przypadki)
        EXPECT_EQ(przyciskiStron(c.strona, c.liczba), c.p) << c.strona << "/" << c.liczba;
}

// A finished printer of n pages, each with its number as text.
std::unique_ptr<TRpPrinter> drukarka(int strony)
{
    // Each page carries its own text so pages can be told apart. EndDoc leaves the document
    // finished for the preview.
    auto p = std::make_unique<TRpPrinter>();
    p->BeginDoc();
    for (int n = 1; n <= strony; ++n) {
        p->NewPage();
        p->GetCanvas()->TextOut(100, 100, QStringLiteral("Strona raportu %1").arg(n));
    }
    p->EndDoc();
    return p;
}

class Podglad : public WydrukiTest {
protected:
    void SetUp() override
    {
        // The circulation-less fallback folder lies in the user's documents: a home of the
        // test's own, so no run leaves files in the real one.
        for (const char *zmienna : {"HOME", "XDG_CONFIG_HOME"})
            srodowisko.append({zmienna, qgetenv(zmienna)});
        // Overridden before the base SetUp so that it already sees the temporary home. The old
        // values saved above are restored in TearDown.
        qputenv("HOME", dom.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dom.filePath(".config").toUtf8());
        WydrukiTest::SetUp();
        katalog = std::make_unique<QTemporaryDir>();
        // Documents of a type with circulation go into a fresh temporary directory for each test.
        ASSERT_TRUE(tdb->exec("UPDATE OPARAM SET PathObieg = ?", {katalog->path()}));
        ASSERT_TRUE(tdb->insertRows("APRAWADOSTEPU", {"Id", "NAZWAUZYTK"}, {{1, "admin"}, {2, "kierownik"}}));
        ASSERT_TRUE(tdb->insertRows("LTypDok", {"Id", "Skrot"}, {{1, "WydrStan"}}));
        // Type 1 has two steps. Step 1, for role 1, refers to step 2 in Id_1; step 2, for role 2,
        // refers to none. Admin (person 1) holds role 1 and kierownik (person 2) holds role 2.
        ASSERT_TRUE(tdb->insertRows("LObiegDok", {"Id", "Id_1", "IdTypDok", "IdRoli", "StanObiekt"},
                                    {{1, 2, 1, 1, 1}, {2, 0, 1, 2, 0}}));
        ASSERT_TRUE(tdb->insertRows("LRoleOsoby", {"IdRoli", "IdOsoby"}, {{1, 1}, {2, 2}}));
        zaloguj("admin");
        // Each export call is recorded with its file, folder and dialog flag. On success it writes
        // a small PDF header, creating the folder only then, as the real export does.
        TfrmPodglad::ustawEksport([this](TRpPrinter *, QString &plik, QString &kat, bool dialog, bool) {
            eksporty.append({plik, kat, dialog});
            // Like the export: the folder is made when the file goes into it.
            QFile f(QDir(kat).filePath(plik));
            // When eksportUdany is false the chain stops at once, so no folder or file is made and
            // the export reports failure.
            return eksportUdany && QDir().mkpath(kat) && f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
    }
    void TearDown() override
    {
        // Both hooks are static and the export lambda captures this fixture, so they are cleared
        // before the fixture goes away.
        TfrmPodglad::ustawEksport(nullptr);
        TfrmPodglad::ustawUzytkownika(nullptr);
        WydrukiTest::TearDown();
        // A variable that was unset before the test has a null saved value and is unset again. The
        // others get their old value back.
        for (const auto &[zmienna, wartosc] : srodowisko)
            wartosc.isNull() ? qunsetenv(zmienna) : qputenv(zmienna, wartosc);
    }
    // The fallback folder of a document type without circulation, in the test's home.
    QString obiegDomowy() const { return dom.filePath("Documents/Obieg"); }
    void zaloguj(const QString &login)
    {
        // The sender name is built from the login, so circulation rows show "Nadawca admin" or
        // "Nadawca kierownik".
        TfrmPodglad::ustawUzytkownika([login] { return std::make_pair(login, "Nadawca " + login); });
    }
    struct Eksport {
        QString plik, katalog;
        bool dialog;
    };
    QTemporaryDir dom;
    QList<std::pair<const char *, QByteArray>> srodowisko;
    std::unique_ptr<QTemporaryDir> katalog;
    QList<Eksport> eksporty;
    // Lets a test make the recorded export fail.
    bool eksportUdany = true;
    DialogRecorder dialogi;
};

TEST_F(Podglad, StronicowanieZawszeZeStronyILiczby)
{
    auto printer = drukarka(3);
    TfrmPodglad okno;
    okno.Skrot = "Inny";
    // The document's type, title and options travel in DokumentPodgladu, and the title becomes the
    // window title.
    okno.Pokaz(printer.get(), DokumentPodgladu{"Inny", 0, false, nullptr, "Raport - Test"});
    EXPECT_EQ(okno.windowTitle(), "Raport - Test");
    // Above the modal printout window that waits for it.
    EXPECT_EQ(okno.windowModality(), Qt::ApplicationModal);
    // Captures the page, the four paging buttons and the status text, so each step is checked in
    // one comparison.
    auto stan = [&okno] {
        return std::make_tuple(okno.strona(), SKLADNIK(&okno, TfrmPodglad, bbPoczatek)->isEnabled(), SKLADNIK(&okno, TfrmPodglad, bbPoprzednia)->isEnabled(),
                               SKLADNIK(&okno, TfrmPodglad, bbNastepna)->isEnabled(), SKLADNIK(&okno, TfrmPodglad, bbKoniec)->isEnabled(),
                               SKLADNIK(&okno, TfrmPodglad, StatusBar1)->currentMessage());
    };
    EXPECT_EQ(stan(), std::make_tuple(1, false, false, true, true, QString("Strona 1 z 3")));
    okno.bbNastepnaClick();
    EXPECT_EQ(stan(), std::make_tuple(2, true, true, true, true, QString("Strona 2 z 3")));
    okno.bbKoniecClick();
    EXPECT_EQ(stan(), std::make_tuple(3, true, true, false, false, QString("Strona 3 z 3")));
    // Next on the last page leaves page 3 and the button states unchanged.
    okno.bbNastepnaClick();
    EXPECT_EQ(stan(), std::make_tuple(3, true, true, false, false, QString("Strona 3 z 3")));
    okno.bbPoprzedniaClick();
    okno.bbPoprzedniaClick();
    EXPECT_EQ(stan(), std::make_tuple(1, false, false, true, true, QString("Strona 1 z 3")));
    // Choosing a scale in the combo box changes the zoom with no further call.
    SKLADNIK(&okno, TfrmPodglad, cbSkala)->setCurrentText("200");
    EXPECT_EQ(okno.zoom(), 200);
    // No circulation for the type: no box, a plain export asked through the dialog, then opened.
    EXPECT_FALSE(SKLADNIK(&okno, TfrmPodglad, cbInit)->isVisible());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmPodglad, cbActual)->isVisible());
    // bbPDFClick returns whether a file was saved. With no circulation it asks through the dialog,
    // proposes a name starting with the type in the home fallback folder, records no document row
    // and opens the file once.
    ASSERT_TRUE(okno.bbPDFClick());
    ASSERT_EQ(eksporty.size(), 1);
    EXPECT_TRUE(eksporty[0].dialog);
    EXPECT_TRUE(eksporty[0].plik.startsWith("Inny_"));
    EXPECT_EQ(eksporty[0].katalog, obiegDomowy());
    EXPECT_EQ(tdb->scalar("SELECT COUNT(*) FROM LSesDokum").toInt(), 0);
    ASSERT_EQ(dialogi.calls().size(), 1);
    EXPECT_EQ(dialogi.calls()[0].kind, "openFile");
    // The window is reused: shown again with a one-page printer, paging resets to 1 of 1 with
    // every button off.
    okno.close();

    auto jedna = drukarka(1);
    okno.Pokaz(jedna.get(), DokumentPodgladu{"Inny", 0, false, nullptr, {}});
    EXPECT_EQ(stan(), std::make_tuple(1, false, false, false, false, QString("Strona 1 z 1")));
}

TEST_F(Podglad, InicjacjaIAktualizacjaObieguPrzyZapisiePdf)
{
    auto printer = drukarka(2);
    TfrmPodglad okno;
    okno.Pokaz(printer.get(), DokumentPodgladu{"WydrStan", 0, false, nullptr, {}});
    // For the circulation type, admin holds the first step's role and gets only the init box.
    ASSERT_TRUE(SKLADNIK(&okno, TfrmPodglad, cbInit)->isVisibleTo(&okno));
    EXPECT_FALSE(SKLADNIK(&okno, TfrmPodglad, cbActual)->isVisibleTo(&okno));

    // An export that fails records nothing and opens nothing.
    SKLADNIK(&okno, TfrmPodglad, cbInit)->setChecked(true);
    eksportUdany = false;
    // A failed export returns false and leaves the database and the opener untouched.
    EXPECT_FALSE(okno.bbPDFClick());
    EXPECT_EQ(tdb->scalar("SELECT COUNT(*) FROM LSesDokum").toInt(), 0);
    EXPECT_TRUE(dialogi.calls().isEmpty());

    eksportUdany = true;
    // A successful init saves into the circulation folder and adds one document row. It also adds
    // a circulation row for step 2 and role 2 with admin as sender and state 0, opens the file and
    // hides the init box.
    ASSERT_TRUE(okno.bbPDFClick());
    const QString plik = eksporty.last().plik;
    EXPECT_EQ(eksporty.last().katalog, katalog->path());
    EXPECT_TRUE(QFile::exists(QDir(katalog->path()).filePath(plik)));
    EXPECT_EQ(tdb->rows("SELECT NazwaPlik, Pole3, IdTypDok, IdTabeli FROM LSesDokum"),
              (QList<QVariantList>{{plik, 1, 1, 0}}));
    EXPECT_EQ(tdb->rows("SELECT IdObieg, IdRoli, Nadawca, Stan FROM LStanObieg"),
              (QList<QVariantList>{{2, 2, "Nadawca admin", 0}}));
    ASSERT_FALSE(dialogi.calls().isEmpty());
    EXPECT_EQ(dialogi.calls().last().target, QDir(katalog->path()).filePath(plik));
    EXPECT_FALSE(SKLADNIK(&okno, TfrmPodglad, cbInit)->isVisibleTo(&okno));
    okno.close();

    // The holder of the next step sees "Aktualizuj"; the file is written again in place.
    zaloguj("kierownik");
    okno.Pokaz(printer.get(), DokumentPodgladu{"WydrStan", 0, false, nullptr, {}});
    ASSERT_TRUE(SKLADNIK(&okno, TfrmPodglad, cbActual)->isVisibleTo(&okno));
    SKLADNIK(&okno, TfrmPodglad, cbActual)->setChecked(true);
    ASSERT_TRUE(okno.bbPDFClick());
    // The update rewrites the file recorded in LSesDokum, with no dialog and the same name, and
    // moves the step's state from 0 to 2.
    EXPECT_FALSE(eksporty.last().dialog);
    EXPECT_EQ(eksporty.last().plik, plik);
    EXPECT_EQ(tdb->scalar("SELECT Stan FROM LStanObieg").toInt(), 2);
    okno.close();
}

TEST_F(Podglad, KrokZmienionyMiedzyPokazaniemAZapisemOstrzegaINieOtwiera)
{
    auto printer = drukarka(1);
    TfrmPodglad okno;
    okno.Pokaz(printer.get(), DokumentPodgladu{"WydrStan", 0, false, nullptr, {}});
    SKLADNIK(&okno, TfrmPodglad, cbInit)->setChecked(true);
    ASSERT_TRUE(okno.bbPDFClick());
    okno.close();
    zaloguj("kierownik");
    // Opener calls so far, to show that the refused save opens nothing new.
    const int otwarcia = int(dialogi.calls().size());
    okno.Pokaz(printer.get(), DokumentPodgladu{"WydrStan", 0, false, nullptr, {}});
    SKLADNIK(&okno, TfrmPodglad, cbActual)->setChecked(true);
    // The state changes in the database after the window read it, so the save finds a different
    // step from the one it showed.
    ASSERT_TRUE(tdb->exec("UPDATE LStanObieg SET Stan = 2"));
    EXPECT_FALSE(okno.bbPDFClick());
    EXPECT_EQ(komunikaty.last(),
              " Operacja zakończona niepowodzeniem \n\r Status dokumentu został nieoczekiwanie zmieniony");
    EXPECT_EQ(int(dialogi.calls().size()), otwarcia);
    // The refusal leaves the update box as it was.
    EXPECT_TRUE(SKLADNIK(&okno, TfrmPodglad, cbActual)->isChecked());
}

TEST_F(Podglad, AktualizacjaZapisujePdfWMiejscuBezPytania)
{
    // A recorded document whose open step kierownik holds.
    ASSERT_TRUE(tdb->exec("INSERT INTO LSesDokum VALUES (7, 'WydrStan_1.pdf', 1, 1, 0)"));
    ASSERT_TRUE(tdb->exec("INSERT INTO LStanObieg VALUES (8, 7, 2, 2, 'A', 0, '', 0)"));
    TfrmPodglad::ustawEksport(nullptr);
    zaloguj("kierownik");
    auto printer = drukarka(2);
    TfrmPodglad okno;
    okno.Pokaz(printer.get(), DokumentPodgladu{"WydrStan", 0, false, nullptr, {}});
    ASSERT_TRUE(SKLADNIK(&okno, TfrmPodglad, cbActual)->isVisibleTo(&okno));
    SKLADNIK(&okno, TfrmPodglad, cbActual)->setChecked(true);
    ASSERT_TRUE(okno.bbPDFClick());
    const QString pdf = QDir(katalog->path()).filePath("WydrStan_1.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    // External tools confirm that the written file is a well-formed PDF with both pages.
    EXPECT_TRUE(toolOutput("qpdf", {"--check", pdf}).contains("No syntax or stream encoding errors"));
    EXPECT_TRUE(toolOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2")));
    EXPECT_EQ(tdb->scalar("SELECT Stan FROM LStanObieg").toInt(), 2);
    EXPECT_EQ(dialogi.calls().last().target, pdf);
}

// The recorded name comes from the database: only a bare file name is written, in the
// circulation folder; one that names another folder is refused before anything is written.
TEST_F(Podglad, NazwaZBazyZKatalogiemOdrzucona)
{
    ASSERT_TRUE(tdb->exec("INSERT INTO LStanObieg VALUES (8, 7, 2, 2, 'A', 0, '', 0)"));
    zaloguj("kierownik");
    auto printer = drukarka(1);
    // Each name is refused in turn: parent references, an absolute path, a subfolder, a backslash
    // path, a bare ".." and an empty name.
    for (const char *nazwa : {"../ucieczka.pdf", "/tmp/ucieczka.pdf", "a/b.pdf", "..\\ucieczka.pdf", "..", ""}) {
        SCOPED_TRACE(nazwa);
        ASSERT_TRUE(tdb->exec("DELETE FROM LSesDokum"));
        // The refused name is bound as a parameter, so it is stored exactly as given.
        ASSERT_TRUE(tdb->exec("INSERT INTO LSesDokum VALUES (7, ?, 1, 1, 0)", {QString::fromUtf8(nazwa)}));
        TfrmPodglad okno;
        okno.Pokaz(printer.get(), DokumentPodgladu{"WydrStan", 0, false, nullptr, {}});
        ASSERT_TRUE(SKLADNIK(&okno, TfrmPodglad, cbActual)->isVisibleTo(&okno));
        SKLADNIK(&okno, TfrmPodglad, cbActual)->setChecked(true);
        komunikaty.clear();
        // The check comes before any export: one message names the file, there is no export call
        // and no opener, and the step stays at state 0.
        EXPECT_FALSE(okno.bbPDFClick());
        EXPECT_EQ(komunikaty.texts(), QStringList{"Niedozwolona nazwa pliku dokumentu :\r\n" + QString::fromUtf8(nazwa)});
        EXPECT_TRUE(eksporty.isEmpty());
        EXPECT_TRUE(dialogi.calls().isEmpty());
        EXPECT_EQ(tdb->scalar("SELECT Stan FROM LStanObieg").toInt(), 0);
        okno.close();
    }
    // A name that only begins with two dots is still a bare file name.
    EXPECT_TRUE(ObiegDokumentow::nazwaBezKatalogu("WydrStan_1.pdf"));
    EXPECT_TRUE(ObiegDokumentow::nazwaBezKatalogu("..pdf"));
}

// The warning names the saved file once, by its absolute path, also when the folder of the
// settings is relative (to the program's working folder).
TEST_F(Podglad, NieudaneOtwarciePlikuJestZgloszone)
{
    QTemporaryDir roboczy;
    const QString przed = QDir::currentPath();
    // The working folder is moved so that the relative folder from the settings resolves inside
    // the temporary directory.
    ASSERT_TRUE(QDir::setCurrent(roboczy.path()));
    TMyIniFile ini(roboczy.filePath("otva.ini"));
    // The settings give a relative folder, which the export receives unchanged as "wydruki".
    ini.ZapiszStr("GLOBAL", "pathObieg", "wydruki");
    MyIniFile = &ini;
    auto printer = drukarka(1);
    TfrmPodglad okno;
    okno.Pokaz(printer.get(), DokumentPodgladu{"Inny", 0, false, nullptr, {}});
    // The opener fails in this test, but the file is already saved, so bbPDFClick still returns
    // true.
    struct NieOtwiera : DialogRecorder {
        bool openFile(const QString &) override { return false; }
    } nieOtwiera;
    EXPECT_TRUE(okno.bbPDFClick());
    // The settings pointer and the working folder are restored before the first ASSERT, which
    // would otherwise return and leave them changed for later tests.
    MyIniFile = nullptr;
    QDir::setCurrent(przed);
    ASSERT_EQ(eksporty.size(), 1);
    EXPECT_EQ(eksporty.last().katalog, "wydruki");
    // The message must use this absolute path, resolved against the temporary working folder.
    const QString zapisany = QDir(roboczy.path()).filePath("wydruki/" + eksporty.last().plik);
    EXPECT_TRUE(QFile::exists(zapisany)) << zapisany.toStdString();
    EXPECT_EQ(komunikaty.texts(), QStringList{"Nie można otworzyć pliku :\r\n" + zapisany + "\r\nPlik został zapisany."});
}

// The export's folder is made only when a file goes into it: not for a cancelled dialog, not
// for a file saved elsewhere; the fallback folder of a type without circulation (in the
// user's documents) appears only with the file in it.
TEST_F(Podglad, KatalogPowstajeTylkoGdyTrafiaDoNiegoPlik)
{
    // The real export runs here, so the save dialog below decides where the file goes.
    TfrmPodglad::ustawEksport(nullptr);
    QTemporaryDir gdzieIndziej;
    // Each case answers the save dialog: an empty path cancels, another folder's path saves there,
    // and the proposed path saves into the fallback folder.
    struct Przypadek {
        const char *co;
        std::function<QString(const QString &)> odpowiedz; // from the proposed path
        bool zapisano, katalogObiegu;
    } przypadki[] = {
        {"anulowane", [](const QString &) { return QString(); }, false, false},
        {"gdzie indziej", [&](const QString &) { return gdzieIndziej.filePath("raport.pdf"); }, true, false},
        {"w proponowanym", [](const QString &proponowany) { return proponowany; }, true, true},
    };
    auto printer = drukarka(1);
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each case starts without the fallback folder and without the outside file.
        QDir(obiegDomowy()).removeRecursively();
        QFile::remove(gdzieIndziej.filePath("raport.pdf"));
        TfrmPodglad okno;
        okno.Pokaz(printer.get(), DokumentPodgladu{"Inny", 0, false, nullptr, {}});
        // Records the path the window proposes as dir and answers with the case's function.
        struct Wybiera : DialogRecorder {
            std::function<QString(const QString &)> odpowiedz;
            QString saveFileNameWithFilter(QWidget *, const QString &, const QString &dir, const QString &,
                                           int &) override
            {
                proponowany = dir;
                return odpowiedz(dir);
            }
            QString proponowany;
        } wybiera;
        wybiera.odpowiedz = p.odpowiedz;
        EXPECT_EQ(okno.bbPDFClick(), p.zapisano);
        // The proposal always points into the fallback folder, even in the cases that create
        // nothing there.
        EXPECT_TRUE(wybiera.proponowany.startsWith(obiegDomowy() + "/Inny_")) << wybiera.proponowany.toStdString();
        EXPECT_EQ(QFileInfo::exists(obiegDomowy()), p.katalogObiegu);
        if (p.katalogObiegu)
            EXPECT_TRUE(QFile::exists(wybiera.proponowany));
        // The outside file exists only in the case that saved elsewhere.
        EXPECT_EQ(QFile::exists(gdzieIndziej.filePath("raport.pdf")), p.zapisano && !p.katalogObiegu);
        okno.close();
    }
    // At the end the test home holds only Documents, so nothing was written under the .config
    // folder that XDG_CONFIG_HOME points to.
    EXPECT_EQ(QDir(dom.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Documents"});
}

TEST_F(Podglad, RejestracjaCzyniOknoModuluPodglademSilnika)
{
    // After these two registrations, the engine's Preview creates TfrmPodglad with the printer's
    // page count.
    zarejestrujPodglad();
    ZarejestrujKlasePodgladu();
    auto printer = drukarka(2);
    printer->Preview();
    QPointer<QObject> okno = printer->PreviewForm();
    ASSERT_TRUE(qobject_cast<TfrmPodglad *>(okno.data()));
    EXPECT_EQ(static_cast<TfrmPodglad *>(okno.data())->liczbaStron(), 2);
    static_cast<TfrmPodglad *>(okno.data())->close();
    // Closing only schedules deletion; processing deferred deletes destroys the window, and the
    // QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(okno);
    // Both registrations are undone so later tests do not get this window.
    RegisterPreviewClass(nullptr);
    ustawRejestracjePodgladu(nullptr);
}

TEST_F(Podglad, OknaSilnikaZnikajaPoZamknieciuIKonczaPodglad)
{
    auto printer = drukarka(2);
    bool zamkniety = false;
    // Records the printer's preview-closed signal, which closing the window has to emit.
    QObject::connect(printer.get(), &TRpPrinter::previewClosed, [&zamkniety] { zamkniety = true; });
    TRpMyPreviewInterface klasa;
    // Shown through the preview interface class directly, without any registration.
    QPointer<QObject> okno = klasa.Show(printer.get());
    ASSERT_TRUE(okno);
    static_cast<TfrmPodglad *>(okno.data())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zamkniety);
    EXPECT_FALSE(okno);
}

} // namespace

namespace {

TEST(OknoOczekiwania, MigaTylkoGdyJestPokazane)
{
    // The window needs an application object, and this test has no fixture to create one.
    brym::test::ensureApplication();
    TfrmStatRep okno;
    EXPECT_TRUE(okno.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(SKLADNIK(&okno, TfrmStatRep, lUwaga)->text(), QStringLiteral("Proszę czekać - trwa proces przygotowania raportu !"));
    // The label blinks every 300 ms, but the timer runs only while the window is shown.
    EXPECT_EQ(okno.BlinkTimer()->interval(), 300);
    EXPECT_FALSE(okno.BlinkTimer()->isActive());
    okno.show();
    EXPECT_TRUE(okno.BlinkTimer()->isActive());
    const bool widoczna = SKLADNIK(&okno, TfrmStatRep, lUwaga)->isVisible();
    // One timer tick flips the label's visibility.
    okno.BlinkTimerTimer();
    EXPECT_NE(SKLADNIK(&okno, TfrmStatRep, lUwaga)->isVisible(), widoczna);
    okno.close();
    EXPECT_FALSE(okno.BlinkTimer()->isActive());
    // One showing was counted, and closing stopped the timer.
    EXPECT_EQ(okno.pokazania(), 1);
}

} // namespace
