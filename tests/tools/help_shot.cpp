// Starts the program as main() does (settings, database and help file of BRYM_HOME, automatic
// login by the arguments), presses F1 on the main window and saves a picture of the help
// viewer that opens:
//   help_shot <file.png> <program arguments...>
// Run it on a display (a virtual one will do).

#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/help/OknoPomocy.h"
#include "core/help/THookHelpSystem.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTreeWidget>
#include <cstdio>

#include "support/QtApplication.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: help_shot <file.png> <program arguments...>\n");
        return 2;
    }
    brym::zarejestrujPomoc();
    brym::Startup startup(args.mid(2));
    int status = startup.uruchom([](QDialog *okno) { return okno->exec(); });
    QWidget *glowne = brym::ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
    if (status == 0 && glowne) {
        glowne->show();
        brym::test::processEventsFor(500);
        QWidget *drzewo = glowne->findChild<QTreeWidget *>(QStringLiteral("tvStruktPrzeds"));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(drzewo ? drzewo : glowne, &f1);
        brym::test::processEventsFor(1000);
        QWidget *pomoc = brym::hh::OknoPomocy::instancja();
        if (!pomoc || !pomoc->grab().save(args[1])) {
            std::fprintf(stderr, "no help window to save in %s\n", qPrintable(args[1]));
            status = 1;
        }
    }
    brym::Startup::zakoncz();
    return status;
}
