// zavevuziz: the administration module. Starts as described in core/startup/Startup.h, or with
// "--create-demo <folder> <dbdir>" creates the demo settings and database and ends.

#include "core/startup/DemoSetup.h"
#include "core/settings/Openers.h"
#include "core/settings/ProgramState.h"
#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/admin/TfrmAdministracja.h"
#include "core/structure/TfrmtvStrukt.h"
#include "core/help/THookHelpSystem.h"
#include "platform/ApplicationTexts.h"
#include "platform/GuardedApplication.h"
#include "platform/QuitOnSignal.h"
#include "printouts/preview/TfrmPodglad.h"
#include "printouts/pipeline/TfrmStatRep.h"
#include "printouts/TfrmWydruk.h"
#include "printouts/RejestracjaWydrukow.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/dictionaries/OtwarcieSlownikow.h"
#include "records/attachments/OtwarcieZalacznikow.h"
#include "records/transfer/OtwarcieImportu.h"
#include "records/employment/PorzadkowanieZatrudn.h"
#include "records/persons/TfrmDanOs.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/employment/TfrmOStanZatr.h"
#include "records/restore/TfrmPrzywracanie.h"
#include "records/employment/TfrmZatrudnienie.h"
#include "reportengine/preview/RpPreviewInterface.h"
#include "reportengine/print/RpPrintDialog.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>

namespace {

// Windows of the later subsystems: the resident ones among the start-up windows, and those
// that the main window opens by name.
void zarejestrujOkna()
{
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOs"),
                                       [] { return frmDanOs = new TfrmDanOs; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOsOgr"),
                                       [] { return frmDanOsOgr = new TfrmDanOsOgr; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmOStanZatr"), [] { return frmOStanZatr = new TfrmOStanZatr; });
    brym::zarejestrujEdytorStruktury();
    brym::zarejestrujOknaDanychOsobowych();
    brym::zarejestrujOknoZatrudnienia();
    brym::zarejestrujPomoc();
    // The help button of the engine's print dialog asks the program's help layer.
    TRpPrintDialog::SetHelpHandler(
        [](int kontekst) { brym::Openers::open(brym::opener::kPomoc, QApplication::activeWindow(), {kontekst}); });
    brym::zarejestrujSlowniki();
    brym::zarejestrujZalaczniki();
    brym::zarejestrujOknaImportu();
    brym::zarejestrujOknoAdministracji();
    TfrmAdministracja::ustawPorzadkowanie(brym::PorzadkujZatrudn, brym::UzgodnijOStanZatr);
    brym::zarejestrujOknoPrzywracania();
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmStatRep"), [] { return new TfrmStatRep; });
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmPodglad"), [] { return new TfrmPodglad; });
    brym::zarejestrujMenuWydrukow();
    brym::zarejestrujPodglad();
    brym::zarejestrujWydruki();
}

int utworzDemo(const QStringList &args)
{
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: zavevuziz --create-demo <folder> <dbdir>\n");
        return 1;
    }
    const QString blad = brym::createDemo(args[2], args[3]);
    if (!blad.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--create-demo") {
        QCoreApplication app(argc, argv); // no display needed
        return utworzDemo(QCoreApplication::arguments());
    }
    brym::GuardedApplication app(argc, argv); // shows a failure that escapes a window's handler
    brym::prepareApplicationTexts(); // Polish buttons of Qt's dialogs, the title "admin"
    brym::InitReportEngineWindows(); // the report engine's print dialog and standard preview
    const QStringList args = QCoreApplication::arguments();

    // SIGTERM, SIGINT and SIGHUP end the program wherever it is, modal windows included:
    // handlers from the start, set again once the database engine has set its own.
    brym::quitOnTerminationSignals();
    zarejestrujOkna();
    brym::Startup startup(args.mid(1));
    int status = startup.uruchom([](QDialog *okno) { return okno->exec(); },
                                 [] { brym::quitOnTerminationSignals(); });
    if (status == 0) {
        QWidget *glowne = brym::ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
        glowne->show();
        status = app.exec();
        if (brym::ProgramState::zakonczenieZadane() && status == 0)
            status = 1;
    }
    if (const int sygnal = brym::terminationSignal())
        status = 128 + sygnal;
    brym::Startup::zakoncz();
    return status;
}
