// Starts the program as main() does (settings and database of BRYM_HOME, automatic login by
// the arguments), opens the print menu, the work-station printout's window with the first
// work station that has staff, and its preview, and saves a picture of each:
//   wydruki_shot <folder> <resources.rcc> <program arguments...>
// writes <folder>/menu.png, <folder>/stanowisko.png and <folder>/podglad.png. Run it on a
// display (a virtual one will do) to look at the windows as a user sees them.

#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "printouts/preview/TfrmPodglad.h"
#include "printouts/pipeline/TfrmStatRep.h"
#include "printouts/station/TfrmWydrStan.h"
#include "printouts/TfrmWydruk.h"

#include "ui_TfrmWydrStan.h"

#include "ShotArguments.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QResource>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "support/QtApplication.h"
#include "support/SkladnikFormy.h"

namespace {

bool zapisz(QWidget *okno, const QString &plik)
{
    if (okno && okno->grab().save(plik))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (!brym::test::argumentyZrzutu(args, "wydruki_shot <folder> <resources.rcc> <program arguments...>"))
        return 2;
    const QDir folder(args[1]);
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmStatRep"), [] { return new TfrmStatRep; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmPodglad"), [] { return new TfrmPodglad; });
    brym::zarejestrujMenuWydrukow();
    brym::zarejestrujPodglad();
    brym::Startup startup(args.mid(3));
    int status = startup.uruchom([](QDialog *okno) { return okno->exec(); });
    QWidget *glowne = brym::ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
    if (status == 0 && glowne) {
        glowne->show();
        brym::test::processEventsFor(500);
        auto *menu = new TfrmWydruk;
        menu->show();
        brym::test::processEventsFor(300);
        if (!zapisz(menu, folder.filePath(QStringLiteral("menu.png"))))
            status = 1;
        auto *okno = new TfrmWydrStan;
        okno->show();
        brym::test::processEventsFor(300);
        QTreeWidget *tree = SKLADNIK(okno, TfrmWydrStan, tvStrukt);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (const TStrukt *s = brym::StrukturaDrzewa::strukt(*it); s && s->jestStanowiskiem()
                && s->Kod == QLatin1String("01.01.01.01")) {
                for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                    p->setExpanded(true);
                tree->setCurrentItem(*it);
            }
        brym::test::processEventsFor(300);
        if (!zapisz(okno, folder.filePath(QStringLiteral("stanowisko.png"))))
            status = 1;
        // The preview waits for its window: the picture is taken and the window closed
        // once the pages are there.
        QTimer::singleShot(1500, [&status, &folder] {
            if (frmPodglad) {
                frmPodglad->resize(900, 1000);
                brym::test::processEventsFor(300);
                if (!zapisz(frmPodglad, folder.filePath(QStringLiteral("podglad.png"))))
                    status = 1;
                frmPodglad->close();
            }
        });
        okno->Wlacz(2);
        okno->close();
        menu->close();
    }
    brym::Startup::zakoncz();
    return status;
}
