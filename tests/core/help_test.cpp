/*
 * Tests the help layer end to end: how F1 and help buttons find a context, the built-in viewer
 * that shows topics from Qt compressed help files, the help hook, the debug log, help paths, error
 * texts and the modes that start an outside viewer. Every fixture test gets an application, a
 * fresh temporary folder and a recorder of user messages. TearDown closes the viewers, ends the
 * help layer and drops the help opener, so each test starts with OknoPomocy::instancja() null.
 * Some tests build a two-topic help file with qhelpgenerator, and others use the program's own
 * help file from the build directory. Logging depends on call order: hh::Inicjuj comes before the
 * requests it should log, and hh::Zakoncz closes the log before it is read.
 */
#include "core/settings/Openers.h"
#include "core/widgets/TBitBtnWithColor.h"
#include "core/settings/TMyIniFile.h"
#include "core/structure/TfrmStanowiska.h"
#include "core/help/HHFuncs.h"
#include "core/help/OknoPomocy.h"
#include "core/help/THookHelpSystem.h"
#include "core/help/TfrmHTMLHelp.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "support/Need.h"
#include "support/QStringPrinting.h"
#include "support/QtApplication.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmStanowiska.h"

#include <QDialog>
#include <QDir>
#include <QScopeGuard>
#include <QDirIterator>
#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace brym;
using brym::test::need;

namespace {

// Sends the key straight to the widget, so the window system and modality play no part; kliknij
// and klawisz below are used where modality matters.
void nacisnijF1(QWidget *kontrolka)
{
    QKeyEvent wcisniecie(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(kontrolka, &wcisniecie);
}

// Gives the whole file as UTF-8 text, or an empty string when it cannot be opened, so a missing
// log reads as empty instead of failing the test.
QString czytaj(const QString &sciezka)
{
    QFile plik(sciezka);
    return plik.open(QIODevice::ReadOnly) ? QString::fromUtf8(plik.readAll()) : QString();
}

// True only when the file opened for writing and every byte went in; an existing file is truncated
// first.
bool zapisz(const QString &sciezka, const QByteArray &tresc)
{
    QFile plik(sciezka);
    return plik.open(QIODevice::WriteOnly) && plik.write(tresc) == tresc.size();
}

// A small help file of two topics found by context numbers 12000 and 21000.
bool utworzPlikPomocy(const QString &folder, const QString &nazwa)
{
    const QDir dir(folder);
    if (!zapisz(dir.filePath("glowne.html"), "<html><head><title>Okno glowne</title></head><body>Temat okna glownego</body></html>")
        || !zapisz(dir.filePath("struktura.html"), "<html><head><title>Struktura</title></head><body>Temat struktury</body></html>")
        || !zapisz(dir.filePath("p.qhp"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QtHelpProject version=\"1.0\">\n"
                   "<namespace>test.pomoc</namespace><virtualFolder>doc</virtualFolder><filterSection>\n"
                   "<keywords><keyword name=\"Okno\" id=\"12000\" ref=\"glowne.html\"/>"
                   "<keyword name=\"Struktura\" id=\"21000\" ref=\"struktura.html\"/></keywords>\n"
                   "<files><file>glowne.html</file><file>struktura.html</file></files>\n"
                   "</filterSection></QtHelpProject>\n"))
        return false;
    // Qt's qhelpgenerator is taken from the library executables path; success needs it to finish
    // within 60 s, exit with 0 and leave the output file.
    QProcess generator;
    generator.start(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/qhelpgenerator",
                    {dir.filePath("p.qhp"), "-o", dir.filePath(nazwa)});
    return generator.waitForFinished(60000) && generator.exitCode() == 0 && QFile::exists(dir.filePath(nazwa));
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        // Every plik() path lies in this folder, so a test cannot go on without it.
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // Without this, a viewer or opener left by one test would break the next test's checks on
        // instancja() and on the opener table.
        hh::HHCloseAll();
        hh::Zakoncz();
        Openers::unregisterOpener(opener::kPomoc);
    }
    // Only forms the path; the file need not exist.
    QString plik(const QString &nazwa) const { return QDir(folder.path()).filePath(nazwa); }

    QTemporaryDir folder;
    // Records the text and kind of each message shown to the user; tests clear it before the step
    // they check.
    MessageRecorder messages;
};

TEST_F(HelpTest, F1AndTheHelpButtonAskForTheNearestContextUpToTheWindow)
{
    QList<QVariantList> prosby;
    // Stands in for the help opener and records each argument list instead of opening a viewer.
    Openers::registerOpener(opener::kPomoc, [&](QWidget *, const QVariantList &args) {
        prosby << args;
        return QVariant();
    });
    // Turns on F1 handling for the whole application; the presses below depend on it.
    PomocAplikacji::wlaczKlawiszF1();
    TfrmStanowiska okno;
    // Neither the viewport nor its parents up to the window carry a context, so the window's 12000
    // is asked for. The help button asks for the same, and a context set on bStrukt itself wins,
    // giving 777.
    nacisnijF1(SKLADNIK(&okno, TfrmStanowiska, tvStruktPrzeds)->viewport()); // no context of its own, nor its parents
    SKLADNIK(&okno, TfrmStanowiska, bHelp)->click();
    SKLADNIK(&okno, TfrmStanowiska, bStrukt)->setProperty("HelpContext", 777);
    nacisnijF1(SKLADNIK(&okno, TfrmStanowiska, bStrukt));
    EXPECT_EQ(prosby, QList<QVariantList>({{12000}, {12000}, {777}}));

    // A window without any context asks for nothing.
    QWidget bezPomocy;
    // A top-level widget without HelpContext: the walk finds nothing, no request is made, and the
    // count stays 3.
    nacisnijF1(&bezPomocy);
    EXPECT_EQ(prosby.size(), 3);

    // Nor does a dialog without contexts over a window with one: the walk ends at the dialog,
    // for F1 and for its help button alike.
    QDialog dialog(&okno);
    // The help-kind button sits in a dialog parented to the window, but the walk stops at the
    // dialog, so the window's 12000 is never reached.
    auto *przycisk = new TBitBtnWithColor(&dialog);
    przycisk->setKind(TBitBtnWithColor::bkHelp);
    nacisnijF1(przycisk);
    przycisk->click();
    nacisnijF1(&dialog);
    EXPECT_EQ(prosby.size(), 3);
}

namespace {

// Every help context the program sets: the context constants and the HelpContext properties
// given in code, and those of the forms.
QSet<int> kontekstyProgramu()
{
    // Each pattern captures a context number in group 1: a kKontekst constant assignment, a
    // setProperty("HelpContext", n) call, the default n in "? args.value(i).toInt() : n", and a
    // HelpContext number property in a .ui file.
    const QList<QRegularExpression> wzorce = {
        QRegularExpression(R"(kKontekst\w*\s*=\s*(\d+))"),
        QRegularExpression(R"(setProperty\("HelpContext",\s*(\d+)\))"),
        QRegularExpression(R"(\?\s*args\.value\(\d\)\.toInt\(\)\s*:\s*(\d+))"),
        QRegularExpression(R"(name="HelpContext"[^<]*>\s*<number>(\d+)<)"),
    };
    QSet<int> konteksty;
    // Walks the .cpp, .h and .ui files under these source folders and their subfolders; an
    // unreadable file yields empty text and adds nothing.
    for (const char *folder : {"core", "records", "printouts", "reportengine", "app"}) {
        QDirIterator it(QStringLiteral(BRYM_SOURCE_DIR "/") + folder, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString tresc = czytaj(it.next());
            for (const QRegularExpression &wzorzec : wzorce)
                for (auto m = wzorzec.globalMatch(tresc); m.hasNext();)
                    konteksty.insert(m.next().captured(1).toInt());
        }
    }
    // Zero is dropped, so a pattern that captured 0 never asks the help file for a page.
    konteksty.remove(0);
    return konteksty;
}

} // namespace

TEST_F(HelpTest, TheProgramsHelpFileHasAPageForEveryContextTheProgramSets)
{
    // The program's own help file, which the build places in the binary directory.
    const QString plikPomocy = QStringLiteral(BRYM_BINARY_DIR "/rudivuvez.ida");
    ASSERT_TRUE(QFile::exists(plikPomocy)) << "the program's target builds its help file";
    const QSet<int> konteksty = kontekstyProgramu();
    // The windows' own, the tabs', the dialogs' and the error lists' contexts are all found.
    for (int znany : {1000, 12000, 21000, 22000, 24000, 31000, 33000, 34000, 50000, 51100, 51200, 52000,
                      55000, 57000, 59000, 59100, 59200})
        EXPECT_TRUE(konteksty.contains(znany)) << znany;

    // Distinct topic paths, so the test can tell a page per context apart from one fallback page
    // shown for all of them.
    QSet<QString> strony;
    for (int kontekst : konteksty) {
        SCOPED_TRACE(kontekst);
        // Cleared for each context, so an error message belongs to the context that caused it.
        messages.clear();
        // kTrybPodglad shows the topic in the built-in viewer. A return of 0 must come with a
        // viewer instance, no message and non-empty page text.
        EXPECT_EQ(hh::HHHelpContext(plikPomocy, kontekst, {}, hh::kTrybPodglad), 0);
        hh::OknoPomocy *okno = need(hh::OknoPomocy::instancja());
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_FALSE(okno->przegladarka()->toPlainText().trimmed().isEmpty());
        strony.insert(okno->temat().path());
    }
    // Not one page for all: the window-level contexts have pages of their own.
    EXPECT_GE(strony.size(), 30);
    // Spot checks of contexts whose page paths are known.
    for (const auto &[kontekst, strona] : QList<std::pair<int, QString>>{
             {50000, "/pomoc/administracja.html"}, {59000, "/pomoc/przywracanie.html"},
             {59100, "/pomoc/przywracaniestanowisk.html"}, {12000, "/pomoc/glowne.html"}}) {
        EXPECT_EQ(hh::HHHelpContext(plikPomocy, kontekst, {}, hh::kTrybPodglad), 0);
        EXPECT_EQ(need(hh::OknoPomocy::instancja())->temat().path(), strona) << kontekst;
    }
}

// The help file of the program's folder, else the one the build put beside the executable.
TEST_F(HelpTest, TheHelpFileIsTheProgramFoldersOrElseTheOneBesideTheExecutable)
{
    // Where a help file beside the test executable would be looked for.
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath("rudivuvez.ida");
    // The link below is this test's own: one left by a run killed half-way goes first.
    if (QFileInfo(obok).isSymLink())
        QFile::remove(obok);
    ASSERT_FALSE(QFileInfo::exists(obok)) << "the test programs have no help file of their own";
    const QByteArray przed = qgetenv("BRYM_HOME");
    // Points the program folder at the temporary folder, so plikPomocy() searches there first.
    qputenv("BRYM_HOME", folder.path().toUtf8());
    // Undone on every way out, a failed assertion too.
    const auto sprzatanie = qScopeGuard([&] {
        QFile::remove(obok);
        qputenv("BRYM_HOME", przed);
    });
    // When no file exists anywhere, the program folder's path is still returned.
    EXPECT_EQ(TfrmHTMLHelp::plikPomocy(), plik("rudivuvez.ida")) << "none anywhere: the folder's is named";

    // A link to the built help file beside the executable is found, because the program folder
    // still has none.
    ASSERT_TRUE(QFile::link(QStringLiteral(BRYM_BINARY_DIR "/rudivuvez.ida"), obok));
    EXPECT_EQ(TfrmHTMLHelp::plikPomocy(), obok);
    {
        // While this form exists, PomocAplikacji::kontekst opens the linked file's page for 50000;
        // leaving the block destroys the form.
        TfrmHTMLHelp okno;
        PomocAplikacji::kontekst(50000);
        EXPECT_EQ(need(hh::OknoPomocy::instancja())->temat().path(), "/pomoc/administracja.html");
    }
    // A file in the program folder now wins over the one beside the executable, whatever it
    // contains.
    ASSERT_TRUE(zapisz(plik("rudivuvez.ida"), "własny"));
    EXPECT_EQ(TfrmHTMLHelp::plikPomocy(), plik("rudivuvez.ida"));
}

TEST_F(HelpTest, AContextWithoutAPageShowsTheHelpLayersErrorAndNoOtherPage)
{
    // The small file has pages only for 12000 and 21000, so 50000 has none.
    ASSERT_TRUE(utworzPlikPomocy(folder.path(), "rudivuvez.ida"));
    const QString plikPomocy = plik("rudivuvez.ida");

    // A context without a page returns kBrakTematu and opens no viewer.
    EXPECT_EQ(hh::HHHelpContext(plikPomocy, 50000, {}, hh::kTrybPodglad), hh::kBrakTematu);
    EXPECT_EQ(hh::OknoPomocy::instancja(), nullptr);

    // Through the help hook the user sees the layer's own text.
    THookHelpSystem hak(plikPomocy, QString(), hh::kTrybPodglad);
    // Through the hook, the same failure reaches the user as the generic unknown-error text, and
    // still no viewer opens.
    PomocAplikacji::kontekst(50000);
    EXPECT_EQ(messages.texts(), QStringList({"Unknown error returned by HHHelpContext"}));
    EXPECT_EQ(hh::OknoPomocy::instancja(), nullptr);

    // An open viewer keeps the page it shows.
    PomocAplikacji::kontekst(21000);
    hh::OknoPomocy *okno = need(hh::OknoPomocy::instancja());
    // A later context without a page leaves the open viewer on its page and adds a second message,
    // making two.
    PomocAplikacji::kontekst(59000);
    EXPECT_EQ(okno->temat().toString(), "qthelp://test.pomoc/doc/struktura.html");
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(HelpTest, LinksBetweenTopicsAreFollowedInTheViewerAndOnlyOthersGoToTheDesktop)
{
    const QString plikPomocy = QStringLiteral(BRYM_BINARY_DIR "/rudivuvez.ida");
    // Records desktop requests, such as opening a URL, instead of carrying them out.
    DialogRecorder dialogi;
    ASSERT_EQ(hh::HHHelpContext(plikPomocy, 50000, {}, hh::kTrybPodglad), 0);
    hh::OknoPomocy *okno = need(hh::OknoPomocy::instancja());
    ASSERT_EQ(okno->temat().path(), "/pomoc/administracja.html");

    // The page's own link, as the browser reports a click on it.
    QTextBrowser *przegladarka = okno->przegladarka();
    // The administration page links to przywracanie.html by a relative URL.
    ASSERT_TRUE(przegladarka->toHtml().contains("przywracanie.html"));
    // Emits the signal as a real click would. The relative link resolves against the current
    // qthelp URL, so it keeps the same namespace and folder.
    emit przegladarka->anchorClicked(QUrl("przywracanie.html"));
    EXPECT_EQ(okno->temat().toString(), "qthelp://pl.brym.administracja/pomoc/przywracanie.html");
    EXPECT_TRUE(przegladarka->toPlainText().contains("Przywracanie usuniętych elementów"));
    EXPECT_EQ(okno->windowTitle(), "Przywracanie usuniętych elementów");
    // A link inside the help file never goes through the dialog service.
    EXPECT_TRUE(dialogi.calls().isEmpty());

    // Back returns to the page before.
    przegladarka->backward();
    EXPECT_EQ(okno->temat().path(), "/pomoc/administracja.html");

    // An external URL leaves the topic where it was; it is handed to the dialog service once, as
    // openFile with the URL as target.
    emit przegladarka->anchorClicked(QUrl("https://example.org/strona"));
    EXPECT_EQ(okno->temat().path(), "/pomoc/administracja.html");
    ASSERT_EQ(dialogi.calls().size(), 1);
    EXPECT_EQ(dialogi.calls()[0].kind, "openFile");
    EXPECT_EQ(dialogi.calls()[0].target, "https://example.org/strona");
}

// "Strona główna" shows the help file's main page (its table of contents' first page), not the
// topic F1 asked for, and Back returns from it.
TEST_F(HelpTest, TheHomeButtonShowsTheMainPageOfTheHelpFile)
{
    ASSERT_EQ(hh::HHHelpContext(QStringLiteral(BRYM_BINARY_DIR "/rudivuvez.ida"), 50000, {}, hh::kTrybPodglad), 0);
    hh::OknoPomocy *okno = need(hh::OknoPomocy::instancja());
    ASSERT_EQ(okno->temat().path(), "/pomoc/administracja.html");
    EXPECT_EQ(okno->poczatek()->text(), "Strona główna");

    // The main page may load on a later turn of the event loop, so the test waits until the topic
    // changes.
    okno->poczatek()->click();
    ASSERT_TRUE(QTest::qWaitFor([okno] { return okno->temat().path() != "/pomoc/administracja.html"; }));
    EXPECT_EQ(okno->temat().toString(), "qthelp://pl.brym.administracja/pomoc/glowne.html");
    EXPECT_EQ(okno->windowTitle(), "Moduł administracyjny - okno główne");
    okno->przegladarka()->backward();
    EXPECT_EQ(okno->temat().path(), "/pomoc/administracja.html");
}

namespace {

// The middle of the link to the page, in the browser's own coordinates; (-1, -1) when the
// page has no such link.
QPoint polozenieLacza(QTextBrowser *przegladarka, const QString &adres)
{
    // Checks every fragment of every block; the first fragment whose anchor href equals adres
    // gives the position.
    for (QTextBlock blok = przegladarka->document()->begin(); blok.isValid(); blok = blok.next())
        for (auto it = blok.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == adres) {
                QTextCursor kursor(przegladarka->document());
                // cursorRect works in viewport coordinates, so the centre of the middle character
                // is mapped to the browser; kliknij then maps it on to the window.
                kursor.setPosition(it.fragment().position() + it.fragment().length() / 2);
                return przegladarka->viewport()->mapTo(przegladarka, przegladarka->cursorRect(kursor).center());
            }
    return {-1, -1};
}

// A click and a key as the window system delivers them: Qt's modality decides there whether
// the window gets them at all.
void kliknij(QWidget *kontrolka, QPoint punkt = {})
{
    // Events go to the top-level window's QWindow, so Qt's modality can block them as it would
    // real input.
    QWidget *okno = kontrolka->window();
    // A null point stands for the centre, so (0, 0) cannot be clicked explicitly.
    if (punkt.isNull())
        punkt = kontrolka->rect().center();
    QTest::mouseClick(okno->windowHandle(), Qt::LeftButton, Qt::NoModifier, kontrolka->mapTo(okno, punkt));
}

void klawisz(QWidget *okno, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // The key reaches the window's focus widget through its QWindow.
    QTest::keyClick(okno->windowHandle(), k, mod);
}

} // namespace

// F1 from a modal window, or a viewer opened before the modal window: links, the buttons
// and the keys work in the viewer, Escape closes it, and the modal window goes on working.
TEST_F(HelpTest, TheViewerAnswersTheMouseAndTheKeysWhileAModalWindowIsOpen)
{
    // Routes help requests to the built-in viewer, showing the program's help file.
    THookHelpSystem hak(QStringLiteral(BRYM_BINARY_DIR "/rudivuvez.ida"), QString(), hh::kTrybPodglad);
    zarejestrujPomoc();
    DialogRecorder dialogi;
    const QString start = "/pomoc/administracja.html", lacze = "/pomoc/przywracanie.html";
    // Two passes. With false, F1 is pressed inside the modal dialog; with true, the viewer is
    // opened from the main window before the dialog exists.
    for (const bool pomocPrzedOknem : {false, true}) {
        SCOPED_TRACE(pomocPrzedOknem ? "viewer opened before the modal window" : "F1 from the modal window");
        QWidget glowne;
        // Both windows carry 50000, so either pass starts on administracja.html.
        glowne.setProperty("HelpContext", 50000);
        glowne.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
        if (pomocPrzedOknem) {
            klawisz(&glowne, Qt::Key_F1);
            ASSERT_TRUE(need(hh::OknoPomocy::instancja())->isVisible());
        }
        QDialog dialog(&glowne);
        dialog.setProperty("HelpContext", 50000);
        auto *pole = new QLineEdit(&dialog);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->move(0, 40);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        pole->setFocus();
        // If a step hangs, rejecting after 30 s ends exec() with Rejected, and the Accepted check
        // fails instead of the test hanging.
        QTimer::singleShot(30000, &dialog, &QDialog::reject); // a hung step fails, never hangs
        // Runs after exec() has started the dialog's modal loop, so every step happens while the
        // dialog is modal. A failing ASSERT only leaves the lambda, and the timeout then ends the
        // dialog.
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            if (!pomocPrzedOknem)
                klawisz(&dialog, Qt::Key_F1);
            hh::OknoPomocy *okno = hh::OknoPomocy::instancja();
            ASSERT_TRUE(okno);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
            // Handles pending events before the link's position is read from the page.
            QCoreApplication::processEvents();
            ASSERT_EQ(okno->temat().path(), start);
            QTextBrowser *przegladarka = okno->przegladarka();
            const QPoint punkt = polozenieLacza(przegladarka, "przywracanie.html");
            ASSERT_NE(punkt, QPoint(-1, -1));

            // A mouse click on the link, then Back, Forward and Alt+Left, each checked by the
            // topic path; the viewer must get them although the dialog is modal.
            kliknij(przegladarka, punkt);
            EXPECT_EQ(okno->temat().path(), lacze);
            kliknij(okno->wstecz());
            EXPECT_EQ(okno->temat().path(), start);
            kliknij(okno->dalej());
            EXPECT_EQ(okno->temat().path(), lacze);
            klawisz(okno, Qt::Key_Left, Qt::AltModifier);
            EXPECT_EQ(okno->temat().path(), start);
            kliknij(przegladarka, punkt);
            // The link is clicked again so that Home has a page to leave; the main page may arrive
            // on a later turn of the event loop.
            kliknij(okno->poczatek());
            EXPECT_TRUE(QTest::qWaitFor([&] { return okno->temat().path() == "/pomoc/glowne.html"; }));
            EXPECT_TRUE(dialogi.calls().isEmpty());

            // Escape hides the viewer. The typed letters then go to the dialog's focused line edit
            // and OK accepts, which shows the dialog still works.
            klawisz(okno, Qt::Key_Escape);
            EXPECT_FALSE(okno->isVisible());
            for (const char znak : std::string("dalej"))
                QTest::keyClick(dialog.windowHandle(), znak);
            kliknij(ok);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(pole->text(), "dalej");
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(HelpTest, TheDebugLogIsWrittenOnlyWhenAskedFor)
{
    // Each case has the arguments, whether a debug.debug file is in the program folder, and
    // whether HHDebug.txt must appear. By the cases, -DEBUG and /Debug turn the log on in any
    // letter case, -debugx and a bare debug do not, and the file alone turns it on.
    struct Case {
        QStringList argumenty;
        bool plikDebug;
        bool log;
    } cases[] = {
        {{"1", "-DEBUG"}, false, true}, {{"/Debug"}, false, true}, {{"-debugx", "debug"}, false, false},
        {{}, true, true},               {{}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argumenty.join(' ').toStdString() + (c.plikDebug ? " debug.debug" : ""));
        // A fresh program folder per case, so one case's log or debug file cannot affect another.
        QTemporaryDir program;
        const QDir dir(program.path());
        if (c.plikDebug) {
            ASSERT_TRUE(zapisz(dir.filePath("debug.debug"), ""));
        }
        // Must come before the hook is made, so that its creation is logged.
        hh::Inicjuj(program.path(), c.argumenty);
        messages.clear();
        {
            // No help file exists in the new folder, so the F1 request fails.
            THookHelpSystem hook(dir.filePath("rudivuvez.ida"), QString(), hh::kTrybPodglad);
            zarejestrujPomoc();
            TfrmStanowiska okno;
            nacisnijF1(SKLADNIK(&okno, TfrmStanowiska, tvStruktPrzeds));
        }
        // The help file is missing: the user is told, and the program goes on.
        EXPECT_EQ(messages.texts(), QStringList({"MS Html Help is not installed on this PC."}));
        EXPECT_EQ(messages.messages().value(0).kind, MessageKind::Warning);
        // Ending the layer closes the log, so it is read complete.
        hh::Zakoncz();
        const QString log = czytaj(dir.filePath("HHDebug.txt"));
        EXPECT_EQ(QFile::exists(dir.filePath("HHDebug.txt")), c.log);
        if (!c.log)
            continue;
        // The log opens with a header line that names its own path.
        EXPECT_TRUE(log.startsWith("!Log File:             " + dir.filePath("HHDebug.txt") + "\n"));
        const QString plikPomocy = dir.filePath("rudivuvez.ida");
        // The expected tail is: the hook's creation with mode 0, F1's context 12000 through the
        // hook, the layer call, ShowContext returning -1, error 1 shown, HELP_QUIT, and Destroy
        // when the hook leaves scope.
        const QString oczekiwane = "THookHelpSystem.Create(\"" + plikPomocy + "\",\"\", 0)\n"
            "THookHelpSystem.HelpHook(HELP_CONTEXT (1), 12000)\n"
            "HHHelpContext(\"" + plikPomocy + "\", 12000, \"\", 0)\n"
            "ShowContext(\"" + plikPomocy + "\", 12000)\n"
            "  returned - 1\n"
            "HHShowError(1), \"MS Html Help is not installed on this PC.\"\n"
            "THookHelpSystem.HelpHook(HELP_QUIT (2), 0)\n" // the main window closes the help windows
            "THookHelpSystem.Destroy\n";
        EXPECT_TRUE(log.endsWith(oczekiwane)) << log.toStdString();
    }
}

TEST_F(HelpTest, TheLogGoesToTheTemporaryFolderWhenTheProgramFolderIsNotWritableAndAFailingLogStopsNothing)
{
    const QByteArray dawnyTmp = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix, so the fallback log lands in the test's
    // folder.
    qputenv("TMPDIR", folder.path().toUtf8());
    // The program folder does not exist, so the log goes to the temporary folder.
    hh::Inicjuj(plik("brak/folderu"), {"-debug"});
    EXPECT_EQ(hh::PlikLogu(), plik("HHDebug.txt"));
    hh::Log("linia");
    // The log cannot be created in either folder: nothing is logged and the requests go on.
    hh::Zakoncz();
    // Folders named HHDebug.txt in both places mean the log file cannot be created in either.
    ASSERT_TRUE(QDir(folder.path()).mkpath("program/HHDebug.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("tmp/HHDebug.txt"));
    qputenv("TMPDIR", plik("tmp").toUtf8());
    hh::Inicjuj(plik("program"), {"-debug"});
    // With both places unusable the log path is empty, but a request still gives its usual code:
    // kBrakPodgladu for a missing file.
    EXPECT_TRUE(hh::PlikLogu().isEmpty());
    EXPECT_EQ(hh::HHHelpContext(plik("brak.ida"), 1, {}, hh::kTrybPodglad), hh::kBrakPodgladu);
    // Restores TMPDIR, and unsets it when it was empty or unset before.
    qputenv("TMPDIR", dawnyTmp);
    if (dawnyTmp.isEmpty())
        qunsetenv("TMPDIR");
    // The line written in the first part is still in the temporary folder's log.
    EXPECT_TRUE(czytaj(plik("HHDebug.txt")).endsWith("linia\n"));
}

TEST(HelpPathTest, FormsThePathOfAFileTopicAndWindow)
{
    struct Case {
        const char *plik, *temat, *okno;
        int prefiks;
        const char *sciezka;
    } cases[] = {
        {"a%20b.ida", "x\\y.htm", "", 0, "a b.ida::/x/y.htm"},
        {" a%20b.ida ", "/x/y.htm", "", 0, "a b.ida::/x/y.htm"},
        {"a.ida", "", "", 0, "a.ida"},
        {"a.ida", "", " glowne%20okno ", 0, "a.ida>glowne okno"},
        {"a.ida", "t.htm", "w", 1, "mk:@MSITStore:a.ida::/t.htm>w"},
        {"a.ida", "", "", 2, "ms-its:a.ida"},
    };
    // The cases show %20 decoded and outer spaces trimmed, backslashes turned to slashes with one
    // leading slash, "::" before the topic, ">" before the window, and prefix 1 or 2 adding
    // mk:@MSITStore: or ms-its:.
    for (const Case &c : cases)
        EXPECT_EQ(hh::FormPath(c.plik, c.temat, c.okno, c.prefiks), c.sciezka) << c.plik << " " << c.temat;
}

TEST_F(HelpTest, ErrorCodesShowTheirTexts)
{
    // Six codes give five texts. Since error 1 is logged with the first text, code 0 shows
    // nothing, 1 to 3 have texts of their own, and 7 and -1 share the unknown-error text.
    for (int kod : {0, 1, 2, 3, 7, -1})
        hh::HHShowError(kod);
    EXPECT_EQ(messages.texts(), QStringList({"MS Html Help is not installed on this PC.",
                                             "System file KeyHH.EXE was not found in the Windows folder.",
                                             "System file HH.EXE was not found in the Windows folder.",
                                             "Unknown error returned by HHHelpContext",
                                             "Unknown error returned by HHHelpContext"}));
}

TEST_F(HelpTest, TheViewerShowsTheTopicOfTheContextFromACompressedHelpFile)
{
    // The folder name has a space and is then written with %20, which the layer decodes.
    ASSERT_TRUE(QDir(folder.path()).mkdir("pomoc programu"));
    ASSERT_TRUE(utworzPlikPomocy(plik("pomoc programu"), "rudivuvez.ida"));
    const QString nazwa = plik("pomoc%20programu/rudivuvez.ida");

    EXPECT_EQ(hh::HHHelpContext(nazwa, 21000, {}, hh::kTrybPodglad), 0);
    hh::OknoPomocy *okno = need(hh::OknoPomocy::instancja());
    EXPECT_TRUE(okno->isVisible());
    // Closing the viewer never quits the application.
    EXPECT_FALSE(okno->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(okno->temat().toString(), "qthelp://test.pomoc/doc/struktura.html");
    EXPECT_TRUE(okno->przegladarka()->toPlainText().contains("Temat struktury"));
    EXPECT_EQ(okno->windowTitle(), "Struktura");

    // The same window shows the next topic.
    EXPECT_EQ(hh::HHHelpContext(nazwa, 12000, {}, hh::kTrybPodglad), 0);
    EXPECT_EQ(hh::OknoPomocy::instancja(), okno);
    EXPECT_TRUE(okno->przegladarka()->toPlainText().contains("Temat okna glownego"));

    // Closing everything destroys the viewer, and instancja() becomes null.
    hh::HHCloseAll();
    EXPECT_EQ(hh::OknoPomocy::instancja(), nullptr);

    // A file that is not a help file is like a missing one.
    ASSERT_TRUE(zapisz(plik("zly.ida"), "to nie jest plik pomocy"));
    // A file that is not a help file and a missing file both give kBrakPodgladu and no viewer.
    for (const QString &zly : {plik("zly.ida"), plik("brak.ida")}) {
        EXPECT_EQ(hh::HHHelpContext(zly, 12000, {}, hh::kTrybPodglad), hh::kBrakPodgladu);
        EXPECT_EQ(hh::OknoPomocy::instancja(), nullptr);
    }
}

// The viewer opens wholly on the screen (the test platform's one), and wherever it was left
// (moved off the screen, half below it, larger than it, hidden or still open) the next topic
// shows it wholly on the screen again, moved as little as it takes.
TEST_F(HelpTest, TheViewerIsAlwaysPlacedOnTheScreen)
{
    ASSERT_TRUE(utworzPlikPomocy(folder.path(), "rudivuvez.ida"));
    const QString nazwa = plik("rudivuvez.ida");
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(hh::HHHelpContext(nazwa, 21000, {}, hh::kTrybPodglad), 0);
    hh::OknoPomocy *okno = need(hh::OknoPomocy::instancja());
    EXPECT_TRUE(a.contains(okno->frameGeometry()));
    const QSize rozmiar = okno->size();
    // The window must be shorter than the screen so the half-below case can fit once moved.
    ASSERT_LT(rozmiar.height(), a.height());
    // The frame around the window (the platform's), which must be on the screen too.
    const QRect g = okno->geometry(), f = okno->frameGeometry();
    // The distance from client area to frame on each side; the expected positions include it, so
    // the whole frame lands on the screen.
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    const int dol = a.top() + a.height();
    // Worked example: a window left half below the bottom keeps its x, a.left() + 30, and gets y =
    // dol - m.bottom() - height, so the frame's bottom meets the screen's. One left at x = -5000
    // moves only to a.left() + m.left().
    struct Przypadek {
        const char *co;
        QRect zostawione; // where the window was left
        bool ukryte;
        QRect oczekiwane; // where it shows again
    } przypadki[] = {
        {"half below, hidden", {QPoint(a.left() + 30, dol - rozmiar.height() / 2), rozmiar}, true,
         {QPoint(a.left() + 30, dol - m.bottom() - rozmiar.height()), rozmiar}},
        {"at 2559, open", {QPoint(a.left() + 30, 2559), rozmiar}, false,
         {QPoint(a.left() + 30, dol - m.bottom() - rozmiar.height()), rozmiar}},
        {"wholly off to the left, hidden", {QPoint(-5000, a.top() + 10), rozmiar}, true,
         {QPoint(a.left() + m.left(), a.top() + 10), rozmiar}},
        {"larger than the screen, open", {a.topLeft(), a.size() + QSize(300, 200)}, false, a.marginsRemoved(m)},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        okno->setGeometry(p.zostawione);
        if (p.ukryte)
            okno->close();
        // The next context shows the same window again, placed back on the screen.
        ASSERT_EQ(hh::HHHelpContext(nazwa, 12000, {}, hh::kTrybPodglad), 0);
        ASSERT_EQ(hh::OknoPomocy::instancja(), okno);
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(okno->geometry(), p.oczekiwane);
        EXPECT_TRUE(a.contains(okno->frameGeometry()));
    }
}

TEST_F(HelpTest, ExternalViewerModesStartTheProgramOfTheSettingsThroughTheDialogService)
{
    const QString program = plik("przegladarka");
    ASSERT_TRUE(zapisz(program, "#!/bin/sh\n"));
    ASSERT_TRUE(zapisz(plik("otva.ini"), "[SavedSettings]\nGLOBAL.KeyHH.Str=" + program.toUtf8()
                                             + "\nGLOBAL.HH.Str=" + program.toUtf8() + "\n"));
    TMyIniFile ustawienia(plik("otva.ini"));
    TMyIniFile *dawne = MyIniFile;
    // Swaps the global settings for this test's file; the old pointer is put back at the end.
    MyIniFile = &ustawienia;
    DialogRecorder dialogi;
    // kTrybKeyHH passes -win -#mapid 12000 and the decoded file. kTrybHH passes -mapid 21000 and
    // the decoded file with the mk:@MSITStore: prefix, as FormPath's prefix 1 gives.
    EXPECT_EQ(hh::HHHelpContext("a%20b.ida", 12000, "", hh::kTrybKeyHH), 0);
    EXPECT_EQ(hh::HHHelpContext("a%20b.ida", 21000, "", hh::kTrybHH), 0);
    ASSERT_EQ(dialogi.calls().size(), 2);
    EXPECT_EQ(dialogi.calls()[0].kind, "start");
    EXPECT_EQ(dialogi.calls()[0].target, program);
    EXPECT_EQ(dialogi.calls()[0].arguments, QStringList({"-win", "-#mapid", "12000", "a b.ida"}));
    EXPECT_EQ(dialogi.calls()[1].arguments, QStringList({"-mapid", "21000", "mk:@MSITStore:a b.ida"}));

    // Without a viewer in the settings: codes 2 and 3, nothing started.
    TMyIniFile puste(plik("brak.ini"));
    MyIniFile = &puste;
    // Without a program in the settings the codes are kBrakKeyHH and kBrakHH, nothing is started,
    // and the call count stays 2.
    EXPECT_EQ(hh::ShowContext("a.ida", 1, hh::kTrybKeyHH), hh::kBrakKeyHH);
    EXPECT_EQ(hh::ShowContext("a.ida", 1, hh::kTrybHH), hh::kBrakHH);
    EXPECT_EQ(dialogi.calls().size(), 2);
    MyIniFile = dawne;
}

TEST_F(HelpTest, TheHookKeepsThePopUpPositionAndLeavesOtherCommandsToTheDefault)
{
    THookHelpSystem hook(plik("rudivuvez.ida"), QString(), hh::kTrybPodglad);
    bool callHelp = false;
    // The position is packed with y from bit 16 up and x in the low 16 bits: (40 << 16) | 30 gives
    // (30, 40). A handled command returns true and clears callHelp.
    EXPECT_TRUE(hook.HelpHook(hh::HELP_SETPOPUP_POS, (qint64(40) << 16) | 30, callHelp));
    EXPECT_FALSE(callHelp);
    EXPECT_EQ(hook.pozycjaPopup(), QPoint(30, 40));
    // An unhandled command returns false and sets callHelp, so the default help runs.
    EXPECT_FALSE(hook.HelpHook(hh::HELP_KEY, 0, callHelp));
    EXPECT_TRUE(callHelp);
    EXPECT_EQ(hh::NazwaPolecenia(99), "?? (99)");
    EXPECT_EQ(hh::NazwaPolecenia(3), "HELP_INDEX or HELP_CONTENTS (3)");
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
