/*
 * Holds the process-wide values in one function-local State, so every getter and setter shares it
 * and reset restores every default in one assignment. The terminate request is recorded once and
 * ends the event loop with status 1.
 */
#include "core/settings/ProgramState.h"

#include <QCoreApplication>
#include <QTimer>

namespace brym {

namespace {

struct State {
    QStringList arguments;
    QString computerName;
    bool archiwum = false;
    bool flagaTriggera = false;
    QString wersjaBazy;
    int politykaHasel = 0;
    bool zakonczenie = false;
    std::function<QDateTime()> clock;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void ProgramState::setArguments(const QStringList &arguments) { state().arguments = arguments; }

QString ProgramState::argument(int n)
{
    const QStringList &a = state().arguments;
    // Argument 1 is a[0]; an n of 0, a negative n or one past the end gives an empty string, e.g.
    // with two arguments argument(3) is empty.
    return n >= 1 && n <= a.size() ? a[n - 1] : QString();
}

QString ProgramState::computerName() { return state().computerName; }
void ProgramState::setComputerName(const QString &name) { state().computerName = name; }
bool ProgramState::archiwum() { return state().archiwum; }
void ProgramState::setArchiwum(bool on) { state().archiwum = on; }
bool ProgramState::flagaTriggera() { return state().flagaTriggera; }
void ProgramState::setFlagaTriggera(bool on) { state().flagaTriggera = on; }
QString ProgramState::wersjaBazy() { return state().wersjaBazy; }
void ProgramState::setWersjaBazy(const QString &version) { state().wersjaBazy = version; }
int ProgramState::politykaHasel() { return state().politykaHasel; }
void ProgramState::setPolitykaHasel(int value) { state().politykaHasel = value; }

void ProgramState::zakonczProgram()
{
    // A repeated call does nothing, so only one exit is ever queued.
    if (state().zakonczenie)
        return;
    state().zakonczenie = true;
    // A loop that is already running (or starts later) ends at its first pass.
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] { QCoreApplication::exit(1); });
}

bool ProgramState::zakonczenieZadane() { return state().zakonczenie; }

QDateTime ProgramState::now()
{
    // With no clock set the local system time is used; setClock with an empty function returns to
    // it.
    return state().clock ? state().clock() : QDateTime::currentDateTime();
}

void ProgramState::setClock(std::function<QDateTime()> clock) { state().clock = std::move(clock); }

// This also clears the terminate request and any test clock.
void ProgramState::reset() { state() = State{}; }

} // namespace brym
