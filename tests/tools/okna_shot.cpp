// Starts the program as main() does (settings, database and help file of BRYM_HOME, automatic
// login by the arguments), opens every window the main window opens, at its default size
// (no layout file in BRYM_HOME), and saves a picture of each; for "Dodatkowe operacje" and
// the restore window it also presses F1 and saves the help viewer, and follows a link of the
// help page inside the viewer:
//   okna_shot <folder> <resources.rcc> <program arguments...>
// writes <folder>/<window>.png (a window opened by another: <window>-2.png ...),
// <folder>/pomoc-<window>.png and <folder>/pomoc-lacze.png. Run it on a display (a virtual
// one will do) to look at the windows as a user sees them.

#include "core/settings/Openers.h"
#include "core/widgets/RadioGroup.h"
#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/admin/TfrmAdministracja.h"
#include "core/structure/TfrmtvStrukt.h"
#include "core/help/OknoPomocy.h"
#include "core/help/THookHelpSystem.h"
#include "printouts/RejestracjaWydrukow.h"
#include "printouts/preview/TfrmPodglad.h"
#include "printouts/pipeline/TfrmStatRep.h"
#include "printouts/TfrmWydruk.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/transfer/OtwarcieImportu.h"
#include "records/dictionaries/OtwarcieSlownikow.h"
#include "records/attachments/OtwarcieZalacznikow.h"
#include "records/persons/TfrmDanOs.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/employment/TfrmOStanZatr.h"
#include "records/restore/TfrmPrzywracanie.h"
#include "records/employment/TfrmZatrudnienie.h"

#include "ShotArguments.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QRadioButton>
#include <QResource>
#include <QScrollBar>
#include <QTableView>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "support/QtApplication.h"

namespace {

// Registers the windows the openers below show; it runs before Startup. The first three factories
// also store the new window in its global pointer before returning it.
void zarejestrujOkna()
{
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOs"), [] { return frmDanOs = new TfrmDanOs; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOsOgr"), [] { return frmDanOsOgr = new TfrmDanOsOgr; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmOStanZatr"), [] { return frmOStanZatr = new TfrmOStanZatr; });
    brym::zarejestrujEdytorStruktury();
    brym::zarejestrujOknaDanychOsobowych();
    brym::zarejestrujOknoZatrudnienia();
    brym::zarejestrujPomoc();
    brym::zarejestrujSlowniki();
    brym::zarejestrujZalaczniki();
    brym::zarejestrujOknaImportu();
    brym::zarejestrujOknoAdministracji();
    brym::zarejestrujOknoPrzywracania();
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmStatRep"), [] { return new TfrmStatRep; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmPodglad"), [] { return new TfrmPodglad; });
    brym::zarejestrujMenuWydrukow();
    brym::zarejestrujPodglad();
    brym::zarejestrujWydruki();
}

// The work station with the most employees, selected in the main tree; its Id and short name.
std::pair<int, QString> wybierzStanowisko(QWidget *glowne)
{
    // Walks the tree in pre-order and takes the first item whose data is a work station, expanding
    // its ancestors so it is visible. Returns {0, empty name} when there is no tree or no station,
    // and those values still go into the openers' arguments.
    auto *tree = glowne->findChild<QTreeWidget *>(QStringLiteral("tvStruktPrzeds"));
    if (!tree)
        return {0, QString()};
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (const TStrukt *s = brym::StrukturaDrzewa::strukt(*it); s && s->jestStanowiskiem()) {
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                p->setExpanded(true);
            tree->setCurrentItem(*it);
            return {s->Id, s->SkrotNazwa};
        }
    return {0, QString()};
}

// A null widget and a failed save give the same stderr line and false, so callers only need to AND
// the result into their status.
bool zapisz(QWidget *okno, const QString &plik)
{
    if (okno && okno->grab().save(plik))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
    return false;
}

// Pictures of the modal windows that an opener shows, each closed after its picture.
class Fotograf : public QObject {
public:
    // The 250 ms timer calls krok() on each tick. It keeps ticking while an opener's modal window
    // runs its own event loop.
    Fotograf(const QDir &folder) : m_folder(folder)
    {
        m_zegar.setInterval(250);
        connect(&m_zegar, &QTimer::timeout, this, [this] { krok(); });
    }
    // Opens the window by its opener and returns when every window it showed is closed.
    using Przed = std::function<void(QWidget *)>;
    // Resets the per-window state, then starts the timer before Openers::open. While that call
    // blocks on a modal window, the timer's ticks find, photograph and close each window in turn,
    // which lets the call return.
    void otworz(const QString &nazwa, const QString &oknoOtwieracza, const QVariantList &args, bool pomoc,
                Przed przed = {})
    {
        m_przed = std::move(przed);
        m_nazwa = nazwa;
        m_n = 0;
        m_pomoc = pomoc;
        m_widziane.clear();
        m_zrobione.clear();
        m_zegar.start();
        brym::Openers::open(oknoOtwieracza, nullptr, args);
        m_zegar.stop();
        // After the timer stops, 200 ms of events let the closed windows finish going away before
        // the next opener starts.
        brym::test::processEventsFor(200);
    }
    bool ok = true;

private:
    // Each modal widget takes two ticks: the first only records it, the second photographs it. So
    // a picture is taken at least one interval after the window became active. m_zrobione keeps a
    // window that is still active after being closed from being shot twice.
    void krok()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || m_zrobione.contains(w))
            return;
        if (!m_widziane.contains(w)) { // one more tick to be drawn
            m_widziane.insert(w);
            return;
        }
        m_zrobione.insert(w);
        // The optional preparation runs only before the first picture of this opener, followed by
        // 300 ms for the window to redraw in its new state.
        if (m_n == 0 && m_przed) {
            m_przed(w);
            brym::test::processEventsFor(300);
        }
        // The suffix uses m_n after the increment. The first window gives m_n++ == 0, so
        // "TfrmDanOs" with no suffix. The second gives m_n++ == 1, then arg(2), so "TfrmDanOs-2".
        const QString plik = m_nazwa + (m_n++ ? QStringLiteral("-%1").arg(m_n) : QString());
        ok = zapisz(w, m_folder.filePath(plik + QStringLiteral(".png"))) && ok;
        std::printf("%s: %s \"%s\" %dx%d\n", qPrintable(plik), w->metaObject()->className(),
                    qPrintable(w->windowTitle()), w->width(), w->height());
        // Help is taken only on the opener's first window (m_n is 1 right after its picture),
        // before that window is closed.
        if (m_pomoc && m_n == 1)
            pomoc(w);
        // done(Rejected) ends the dialog's exec() loop, which lets the opener continue. A modal
        // widget that is not a QDialog is closed instead.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->done(QDialog::Rejected);
        else
            w->close();
    }
    void pomoc(QWidget *okno)
    {
        // F1 goes to the focused widget when it belongs to this window, as a user's keypress
        // would, otherwise to the window itself.
        QWidget *cel = QApplication::focusWidget() && QApplication::focusWidget()->window() == okno
                           ? QApplication::focusWidget() : okno;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(cel, &f1);
        brym::test::processEventsFor(700);
        brym::hh::OknoPomocy *przegladarka = brym::hh::OknoPomocy::instancja();
        if (!przegladarka) {
            std::fprintf(stderr, "F1 in %s showed no help\n", qPrintable(m_nazwa));
            ok = false;
            return;
        }
        ok = zapisz(przegladarka, m_folder.filePath(QStringLiteral("pomoc-") + m_nazwa + QStringLiteral(".png"))) && ok;
        std::printf("pomoc-%s: %s\n", qPrintable(m_nazwa), qPrintable(przegladarka->temat().toString()));
        // Only the administration window's help page follows a link. Emitting anchorClicked takes
        // the same path as a click on the link in the viewer.
        if (m_nazwa == QLatin1String("TfrmAdministracja")) {
            // The page's own link, followed as a click on it is.
            emit przegladarka->przegladarka()->anchorClicked(QUrl(QStringLiteral("przywracanie.html")));
            brym::test::processEventsFor(500);
            ok = zapisz(przegladarka, m_folder.filePath(QStringLiteral("pomoc-lacze.png"))) && ok;
            std::printf("pomoc-lacze: %s\n", qPrintable(przegladarka->temat().toString()));
        }
        // Every help viewer is closed before the dialog is, so none is left over into the next
        // window's pictures.
        brym::hh::OknoPomocy::zamknijWszystkie();
    }

    QDir m_folder;
    QTimer m_zegar;
    QString m_nazwa;
    int m_n = 0;
    bool m_pomoc = false;
    Przed m_przed;
    // Windows seen once and still waiting for their drawing tick.
    QSet<QWidget *> m_widziane;
    // Windows already photographed and closed. Both sets are cleared for each opener.
    QSet<QWidget *> m_zrobione;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (!brym::test::argumentyZrzutu(args, "okna_shot <folder> <resources.rcc> <program arguments...>"))
        return 2;
    const QDir folder(args[1]);
    zarejestrujOkna();
    brym::Startup startup(args.mid(3));
    // Login dialogs run modally through exec(). Only status 0 with a main window present goes on
    // to the pictures.
    int status = startup.uruchom([](QDialog *okno) { return okno->exec(); });
    QWidget *glowne = brym::ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
    if (status == 0 && glowne) {
        glowne->show();
        brym::test::processEventsFor(500);
        // The station chosen here feeds the arguments of the attachment, personal data and
        // employment openers. It is 0 when no station was found.
        const auto [stanowisko, nazwaStanowiska] = wybierzStanowisko(glowne);
        brym::test::processEventsFor(300);
        if (!zapisz(glowne, folder.filePath(QStringLiteral("TfrmStanowiska.png"))))
            status = 1;
        Fotograf fotograf(folder);
        using namespace brym::opener;
        // The long texts shown only in one state of the window: that state.
        auto ukladWgPracownikow = [](QWidget *okno) {
            if (auto *uklad = okno->findChild<brym::RadioGroup *>(QStringLiteral("rgUklad")))
                uklad->button(1)->click();
        };
        // Saves an extra picture, TfrmDanOs-prawo.png, with the grid scrolled fully right. It then
        // scrolls back so that the window's own picture shows the left columns. The extra save's
        // result does not change ok.
        auto ostatnieKolumny = [&folder](QWidget *okno) {
            if (auto *siatka = okno->findChild<QTableView *>(QStringLiteral("grDanOs"))) {
                siatka->horizontalScrollBar()->setValue(siatka->horizontalScrollBar()->maximum());
                brym::test::processEventsFor(300);
                zapisz(okno, folder.filePath(QStringLiteral("TfrmDanOs-prawo.png")));
                siatka->horizontalScrollBar()->setValue(0);
            }
        };
        // The opener key doubles as the picture's file name. args go to the opener unchanged,
        // pomoc asks for the help pictures, and przed prepares the first window.
        const struct {
            QString okno;
            QVariantList args;
            bool pomoc;
            Fotograf::Przed przed;
        } okna[] = {
            {kAdministracja, {}, true, {}},
            {kPrzywracanie, {}, true, {}},
            {kStrukturaEdytor, {}, false, {}},
            {kZalaczniki, {stanowisko, 0, nazwaStanowiska}, false, {}},
            {kDaneOsobowe, {false, stanowisko}, false, ostatnieKolumny},
            {kZatrudnienie, {stanowisko}, false, {}},
            {kImport, {}, false, {}},
            {kEksportZatrudnionych, {}, false, {}},
            {kZawody, {}, false, {}},
            {kSlownikiOchron, {}, false, {}},
            {kWydruki, {}, false, {}},
            {kWykazPracownikow, {}, false, ukladWgPracownikow},
            {kDanePracownika, {}, false, {}},
            {kAnalizaKosztow, {}, false, {}},
            {kRaportPrzetwarzania, {}, false, {}},
        };
        for (const auto &o : okna) {
            // An opener that is not registered is reported and skipped without failing the run.
            if (!brym::Openers::isRegistered(o.okno)) {
                std::fprintf(stderr, "no opener %s\n", qPrintable(o.okno));
                continue;
            }
            fotograf.otworz(o.okno, o.okno, o.args, o.pomoc, o.przed);
        }
        // Any failed picture or missing help viewer sets the exit status to 1.
        if (!fotograf.ok)
            status = 1;
    }
    // Runs on every path after Startup, including when the program failed to start.
    brym::Startup::zakoncz();
    return status;
}
