#pragma once
// Process-wide state fixed at start-up and read everywhere: the command line, this
// computer's name, the archive and trigger flags, the displayed database version, the
// password-policy switch, the terminate request and the clock.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace brym {

class ProgramState {
public:
    // The command-line arguments after the program name.
    static void setArguments(const QStringList &arguments);
    // Argument n (1-based); empty when absent.
    static QString argument(int n);

    static QString computerName();
    static void setComputerName(const QString &name);

    // True while an archive database is open.
    static bool archiwum();
    static void setArchiwum(bool on);

    // True when the database holds unsynchronised rows: the update triggers are then
    // switched off around session updates.
    static bool flagaTriggera();
    static void setFlagaTriggera(bool on);

    // "8.5" form of the database version.
    static QString wersjaBazy();
    static void setWersjaBazy(const QString &version);

    // OPARAM.PolitykaHasel of the last login.
    static int politykaHasel();
    static void setPolitykaHasel(int value);

    // Asks the program to end: start-up goes on but shows no further window, and the
    // message loop, if one runs, ends at once with a non-zero exit status.
    static void zakonczProgram();
    static bool zakonczenieZadane();

    // The current date and time; tests replace the clock.
    static QDateTime now();
    static void setClock(std::function<QDateTime()> clock);

    // Back to the state before start-up (for tests).
    static void reset();
};

} // namespace brym
