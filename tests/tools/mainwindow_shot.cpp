// Starts the program as main() does (settings and database of BRYM_HOME, automatic login by
// the arguments), shows the main window with the first work station that has employees
// selected, and saves a picture of it:
//   mainwindow_shot <file.png> <resources.rcc> <program arguments...>
// The program links its pictures in; this tool takes them from the binary resource file
// ("rcc -binary resources/brym.qrc -o resources.rcc"). Run it on a display (a virtual one
// will do) to look at the window as a user sees it.

#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"

#include "ShotArguments.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QResource>
#include <QTreeWidget>
#include <cstdio>

#include "support/QtApplication.h"

namespace {

// The station with the most employees (the first of equals in tree order), made visible
// and selected.
void wybierzStanowiskoZPracownikami(QWidget *okno)
{
    auto *tree = okno->findChild<QTreeWidget *>(QStringLiteral("tvStruktPrzeds"));
    auto *lista = okno->findChild<QListWidget *>(QStringLiteral("lbPracownicy"));
    if (!tree || !lista)
        return;
    QTreeWidgetItem *najlepszy = nullptr;
    int najwiecej = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const TStrukt *dane = brym::StrukturaDrzewa::strukt(*it);
        if (!dane || !dane->jestStanowiskiem())
            continue;
        tree->setCurrentItem(*it);
        if (lista->count() > najwiecej) {
            najwiecej = lista->count();
            najlepszy = *it;
        }
    }
    if (!najlepszy)
        return;
    tree->collapseAll();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
    for (QTreeWidgetItem *p = najlepszy->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->setCurrentItem(najlepszy);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (!brym::test::argumentyZrzutu(args, "mainwindow_shot <file.png> <resources.rcc> <program arguments...>"))
        return 2;
    brym::Startup startup(args.mid(3));
    int status = startup.uruchom([](QDialog *okno) { return okno->exec(); });
    QWidget *glowne = brym::ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
    if (status == 0 && glowne) {
        glowne->show();
        brym::test::processEventsFor(500);
        wybierzStanowiskoZPracownikami(glowne);
        brym::test::processEventsFor(500);
        if (!glowne->grab().save(args[1])) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
            status = 1;
        }
    }
    brym::Startup::zakoncz();
    return status;
}
