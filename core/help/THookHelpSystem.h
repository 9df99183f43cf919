#pragma once
// The help requests of the program: F1, the help buttons and the main window's help button
// ask for a context number (brym::opener::kPomoc); the request goes to the application's help
// handler as help commands, and the handler that THookHelpSystem installs shows the topic of
// the help file.

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace brym {

// The application's help handler: one at a time; help commands go to it.
class PomocAplikacji {
public:
    // Returns whether the command was handled; leaves callHelp true for the default handling.
    using Obsluga = std::function<bool(int polecenie, qint64 dane, bool &callHelp)>;

    // Installs the handler and returns the one it replaces.
    static Obsluga ustawObsluge(Obsluga obsluga);
    // Sends a help command to the handler; HELP_QUIT left to the default handling closes every
    // help window. True when handled.
    static bool polecenie(int polecenie, qint64 dane);
    // The topic of a context: first the pop-up position (the top-left corner, on the screen,
    // of the nearest control up from the focused one that has a help context), then the context.
    static void kontekst(int kontekst);
    // Closes every help window (HELP_QUIT).
    static void zamknij();

    // The help context of F1 on a control: the first non-zero "HelpContext" property from the
    // control up its parents to its window; 0 when none.
    static int kontekstKontrolki(const QWidget *kontrolka);
    // From now on F1 anywhere in the program asks for that context (brym::opener::kPomoc).
    static void wlaczKlawiszF1();
};

class THookHelpSystem {
public:
    // Installs HelpHook as the application's help handler for the help file.
    THookHelpSystem(const QString &plikPomocy, const QString &oknoPomocy, int tryb);
    // Closes the help windows (mode 0) and gives the previous handler back.
    ~THookHelpSystem();
    THookHelpSystem(const THookHelpSystem &) = delete;
    THookHelpSystem &operator=(const THookHelpSystem &) = delete;

    bool HelpHook(int polecenie, qint64 dane, bool &callHelp);

    QString plikPomocy() const { return m_plik; }
    int tryb() const { return m_tryb; }
    QPoint pozycjaPopup() const { return m_pozycja; }

    // Optional handlers of context and pop-up requests (none by default).
    std::function<int(int kontekst)> onContext;
    std::function<int(int kontekst, QPoint pozycja)> onPopup;

private:
    QString m_plik;
    QString m_okno;
    int m_tryb;
    bool m_lancuch = false; // whether the previous handler runs first
    PomocAplikacji::Obsluga m_poprzednia;
    QPoint m_pozycja;
};

// Puts the help layer behind the help opener (brym::opener::kPomoc) and F1. The help hook
// itself is installed by the resident window TfrmHTMLHelp.
void zarejestrujPomoc();

} // namespace brym
