#pragma once
// The start-up of the program, step by step, so that tests can run it without a display
// and without modal loops:
//   inicjalizuj()     settings file, formats, computer name, shared connection, clean-up of
//                     this computer's sessions and locks, lock and version of the database;
//   login             the login window (shown by the caller) or the automatic login;
//   utworzOkna()      the information window and the resident windows.
// A terminate request (ProgramState::zakonczProgram) never stops the sequence by itself:
// the caller asks zakonczenieZadane() before showing a window or entering the loop.

#include <QList>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;
class TfrmLogowanie;

namespace brym {

class Startup {
public:
    // arguments: the command line after the program name.
    explicit Startup(const QStringList &arguments);
    ~Startup();

    // "otva.ini", or "otva_N.ini" for a single digit N from 1 to 9.
    static QString nazwaPlikuUstawien(const QString &argument1);

    void inicjalizuj();

    // True when the login window must be shown (argument 1 or 2 missing).
    bool wymagaOknaLogowania() const;
    // Creates frmLogowanie (not shown).
    TfrmLogowanie *utworzOknoLogowania();
    // Logs in as the user whose Id is argument 2, without showing the window. True when
    // the user's rights were obtained.
    bool zalogujAutomatycznie();

    // Shows the information window, creates the resident windows in their order, closes
    // the information window. Returns the main window (nullptr when it is not registered).
    QWidget *utworzOkna();
    // Progress values of the information window after each group (for tests).
    QList<int> krokiPostepu() const { return m_kroki; }

    // The whole start-up for main(): showLogin runs the login window modally and returns
    // its result; afterInit runs once the database is attached, before any login.
    // Returns 0 to go on to the message loop, or the exit status.
    int uruchom(const std::function<int(QDialog *)> &showLogin,
                const std::function<void()> &afterInit = {});

    // Finalization: destroys the resident windows and the login object, frees the
    // settings file object and closes the connections.
    static void zakoncz();

private:
    void sprawdzStanBazy();

    QStringList m_argumenty;
    QList<int> m_kroki;
};

} // namespace brym
