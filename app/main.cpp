// zavevuziz: the administration module. Starts as described in core/Startup.h, or with
// "--create-demo <folder> <dbdir>" creates the demo settings and database and ends.

#include "core/ProgramState.h"
#include "core/ResidentWindows.h"
#include "core/Startup.h"
#include "platform/QuitOnSignal.h"
#include "core/TfrmtvStrukt.h"

#if __has_include("core/DemoSetup.h")
#include "core/DemoSetup.h"
#define BRYM_HAS_DEMO 1
#endif
#if __has_include("records/TfrmDanOs.h")
#include "records/TfrmDanOs.h"
#define BRYM_HAS_DANOS 1
#endif
#if __has_include("records/TfrmDanOsOgr.h")
#include "records/TfrmDanOsOgr.h"
#define BRYM_HAS_DANOSOGR 1
#endif

#include <QApplication>
#include <QDialog>
#include <cstdio>

namespace {

// Windows of the later subsystems that stand among the resident windows.
void zarejestrujOkna()
{
    brym::zarejestrujEdytorStruktury();
#ifdef BRYM_HAS_DANOS
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOs"),
                                       [] { return frmDanOs = new TfrmDanOs; });
#endif
#ifdef BRYM_HAS_DANOSOGR
    brym::ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOsOgr"),
                                       [] { return frmDanOsOgr = new TfrmDanOsOgr; });
#endif
}

int utworzDemo(const QStringList &args)
{
#ifdef BRYM_HAS_DEMO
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
#else
    std::fprintf(stderr, "demo creation is not available in this build\n");
    return 1;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--create-demo") {
        QCoreApplication app(argc, argv); // no display needed
        return utworzDemo(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    zarejestrujOkna();
    brym::Startup startup(args.mid(1));
    int status = startup.uruchom([](QDialog *okno) { return okno->exec(); });
    if (status == 0) {
        QWidget *glowne = brym::ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
        glowne->show();
        brym::quitOnTerminationSignals(); // after the database engine has set its own
        status = app.exec();
        if (brym::ProgramState::zakonczenieZadane() && status == 0)
            status = 1;
    }
    brym::Startup::zakoncz();
    return status;
}
