// Pictures of the printout windows and of their reports' first pages on the demo
// enterprise, for looking at them: zrzuty_wydrukow <output folder>. Run under a display
// (xvfb-run) so the windows are drawn by the real platform.

#include "core/startup/DemoSetup.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "printouts/processing/TfrmAbi.h"
#include "printouts/preview/TfrmPodglad.h"
#include "printouts/costs/TfrmAnalizaKoszt.h"
#include "printouts/card/TfrmWydrPrac.h"
#include "printouts/lists/TfrmWydrWykPrac.h"
#include "printouts/attachment/TrpZalacznikFrm.h"
#include "reportengine/print/RpPrinter.h"
#include "ui_TfrmAbi.h"
#include "ui_TfrmAnalizaKoszt.h"
#include "ui_TfrmWydrPrac.h"
#include "ui_TfrmWydrWykPrac.h"
#include "support/SkladnikFormy.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

using namespace brym;

namespace {

// Output folder, set by main before anything is saved; okno, strony and podglad build every file
// name inside it.
QString g_folder;

// Shows the window, runs pending events twenty times so that layout and painting settle, then
// saves its grab as <nazwa>.png; a failed save is not reported.
void okno(QWidget &w, const QString &nazwa)
{
    w.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    w.grab().save(QDir(g_folder).filePath(nazwa + ".png"));
}

// The report's pages after a counting run, the first (and the last) drawn at 100 dpi.
void strony(TRpRaportModulu &r, const QString &nazwa)
{
    // As the printout run does it: the common parts, then a counting run.
    r.Czesci.przygotuj(GlownaBazaDanych());
    // The page count from this first run is stored in Czesci.liczbaStron before the second run, so
    // that run has the total at hand.
    r.Czesci.ustawNumeracje(true, QStringLiteral("Stopka wydruku demonstracyjnego"));
    if (r.Prepare() && r.RpPrinter)
        r.Czesci.liczbaStron = r.RpPrinter->PageCount();
    // Deleting the counting run's printer and nulling it leaves nothing of that run for the second
    // Prepare.
    delete r.RpPrinter;
    r.RpPrinter = nullptr;
    if (!r.Prepare()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(nazwa), qPrintable(r.LastError()));
        return;
    }
    // Pictures page 1 and the last page: a three-page report gives strona1 and strona3. A one-page
    // report lists 1 twice, so the break below stops after the first picture.
    for (int n : {1, r.RpPrinter->PageCount()}) {
        const std::unique_ptr<TRpMetafile> page = r.RpPrinter->GetPage(n);
        const double mmW = r.Page()->Width(), mmH = r.Page()->Length();
        // Millimetres to pixels at 100 dpi: an A4 page of 210 × 297 mm gives 210/25.4×100 ≈ 826 by
        // 1169 pixels, truncated by int.
        QImage img(int(mmW / 25.4 * 100), int(mmH / 25.4 * 100), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page->Play(p, QRectF(0, 0, img.width(), img.height()));
        p.end();
        img.save(QDir(g_folder).filePath(QStringLiteral("%1_strona%2.png").arg(nazwa).arg(n)));
        if (r.RpPrinter->PageCount() == 1)
            break;
    }
    std::printf("%s: %d pages\n", qPrintable(nazwa), r.RpPrinter->PageCount());
    delete r.RpPrinter;
    r.RpPrinter = nullptr;
}

// The report previewed in the module's own preview window, pictured once its pages are
// there, then the window closed (which ends the preview).
void podglad(TRpRaportModulu &r, const QString &nazwa, const QString &skrot)
{
    // The timer is armed before WykonajWydruk, so it fires while the preview runs. nazwa is
    // captured by value for that later call. If frmPodglad is not set after 1.5 s, no picture is
    // taken and the window is not closed here.
    QTimer::singleShot(1500, [nazwa] {
        if (frmPodglad) {
            frmPodglad->resize(900, 1000);
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            frmPodglad->grab().save(QDir(g_folder).filePath(nazwa + "_podglad.png"));
            frmPodglad->close();
        }
    });
    WykonajWydruk(r, 2, QStringLiteral("Stopka wydruku demonstracyjnego"), skrot);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zrzuty_wydrukow <folder>\n");
        return 1;
    }
    // mkpath also creates any missing parent folders.
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    // The demo database lives in a temporary BRYM_HOME, which is removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    qputenv("BRYM_HOME", dir.path().toUtf8());
    const QString blad = createDemo(dir.path(), QStringLiteral(BRYM_SOURCE_DIR "/db"));
    // Failure to create the demo or to open its connection ends with 1. The printed text is blad,
    // so it is empty when only the connection failed.
    if (!blad.isEmpty() || !otworzPolaczenie(dir.filePath("demo.fdb")).isEmpty()) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(blad));
        return 1;
    }
    OpcjeModulu &opcje = brym::opcjeModulu();
    opcje.NumStr = true;
    opcje.Operacyjni = true;
    opcje.IdentPracow = 1 | 4;
    zarejestrujPodglad();
    // The main structure tree is registered and filled from the database before any printout
    // window is built.
    QTreeWidget glowne;
    StrukturaDrzewa::setGlowneDrzewo(&glowne);
    StrukturaDrzewa::BudujDrzewoStruktury(&glowne, GlownaBazaDanych());
    {
        TfrmWydrWykPrac w;
        w.resize(720, 560);
        okno(w, "TfrmWydrWykPrac");
        // Layout index 1 is chosen and its handler is called directly; NIP is then unchecked, and
        // the second picture shows the window in that state.
        SKLADNIK(&w, TfrmWydrWykPrac, rgUklad)->setItemIndex(1);
        w.rgUkladClick();
        SKLADNIK(&w, TfrmWydrWykPrac, cbNIP)->setChecked(false);
        okno(w, "TfrmWydrWykPrac_wg_nazw");
        const WykazPracownikow::Wariant warianty[] = {
            WykazPracownikow::WgStanowisk, WykazPracownikow::WgNazw,
            WykazPracownikow::BezPrzydzialu};
        const char *nazwy[] = {"wykaz_wg_stanowisk", "wykaz_wg_nazw", "wykaz_bez_przydzialu"};
        // Each variant starts from the window's current choice with only the variant changed.
        // zakoncz runs whether or not przygotuj succeeded.
        for (int i = 0; i < 3; ++i) {
            WykazPracownikow::Wybor x = w.wybor();
            x.wariant = warianty[i];
            if (w.wykaz().przygotuj(x)) {
                strony(w.wykaz().raport(), QString::fromLatin1(nazwy[i]));
                podglad(w.wykaz().raport(), QString::fromLatin1(nazwy[i]), "WykPrac");
            }
            w.wykaz().zakoncz();
        }
        w.FormClose();
    }
    {
        TrpZalacznikFrm &z = TrpZalacznikFrm::instancja();
        QSqlQuery q(GlownaBazaDanych());
        // On an empty table MIN yields NULL, which toInt turns into 0.
        q.exec("SELECT MIN(Id) FROM OZALACZNIK");
        if (q.next() && z.Wczytaj(q.value(0).toInt(), true)) {
            strony(z, "zalacznik");
            podglad(z, "zalacznik", "StruktZalacz");
        }
        z.Zamknij();
    }
    {
        TfrmAbi a;
        a.resize(900, 520);
        a.rgWyborClick();
        okno(a, "TfrmAbi");
        TfrmRpDaneABI &r = a.raport();
        // The title and source are set by hand before the report is run.
        r.lTytul->SetCaption(a.tytul());
        r.UstawZrodlo(a.osoby());
        strony(r, "przetwarzanie_danych");
        podglad(r, "przetwarzanie_danych", "PrzetwDanOs");
        // Detaches the report from a's data before a's scope ends.
        r.UstawZrodlo(nullptr);
    }
    {
        TfrmWydrPrac k;
        k.resize(820, 560);
        k.FormShow();
        SKLADNIK(&k, TfrmWydrPrac, dOd)->setDate(QDate(2025, 1, 1));
        k.bUstawClick();
        QSqlQuery q(GlownaBazaDanych());
        q.exec("SELECT FIRST 1 p.IdPracownika FROM SKWPoszkodowani p JOIN SKWWypadki w ON "
               "w.Id = p.IdWypadku WHERE p.IdPracownika IS NOT NULL ORDER BY w.Data DESC");
        // With no matching accident, id stays 0. The loop below does not break, so if several rows
        // match, the last one is selected.
        const int id = q.next() ? q.value(0).toInt() : 0;
        for (int r = 0; r < k.model()->rowCount(); ++r)
            if (k.model()->item(r, 0)->data(Qt::UserRole).toInt() == id)
                SKLADNIK(&k, TfrmWydrPrac, dbgPracow)->setCurrentIndex(k.model()->index(r, 0));
        okno(k, "TfrmWydrPrac");
        KartaPracownika::Wybor w;
        if (k.wybor(w) && k.karta().przygotuj(w)) {
            strony(k.karta().raport(), "karta_pracownika");
            podglad(k.karta().raport(), "karta_pracownika", "WydrPrac");
        }
        k.karta().zakoncz();
    }
    {
        TfrmAnalizaKoszt a;
        a.resize(760, 540);
        okno(a, "TfrmAnalizaKoszt");
        // The start date is set after the picture, so the picture shows the window's initial
        // dates.
        SKLADNIK(&a, TfrmAnalizaKoszt, dtOd)->setDate(QDate(2025, 1, 1));

        if (a.analiza().przygotuj(a.wybor())) {
            strony(a.analiza().raport(), "analiza_kosztow");
            podglad(a.analiza().raport(), "analiza_kosztow", "AnalKoszt");
        }
        a.analiza().zakoncz();
        a.FormClose();
    }
    // Closes the connection before the temporary folder holding demo.fdb is removed.
    zamknijPolaczenie();
    return 0;
}
