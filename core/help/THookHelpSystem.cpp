/*
 * Carries every help request to one replaceable handler and shows the topic. A context request
 * from F1 (KlawiszF1) or from the help opener goes to PomocAplikacji::kontekst, which sends
 * HELP_SETPOPUP_POS and then HELP_CONTEXT through polecenie to whatever handler is installed.
 * THookHelpSystem::HelpHook is such a handler: it stores the pop-up position and opens the
 * context's topic of the help file. The single handler lives in one static shared by all callers.
 * Each THookHelpSystem restores the handler it replaced when it is destroyed, so nested installs
 * unwind like a stack.
 */
#include "core/help/THookHelpSystem.h"

#include "core/settings/Openers.h"
#include "core/help/HHFuncs.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brym {

namespace {

// A function-local static, so the handler exists on first use whatever the order of static
// initialisation; it starts empty, and then polecenie does only the default handling.
PomocAplikacji::Obsluga &obsluga()
{
    static PomocAplikacji::Obsluga o;
    return o;
}

// A point packed as the platform packs it: x in the low word, y in the high word.
qint64 spakuj(const QPoint &p) { return qint64(quint16(p.x())) | (qint64(quint16(p.y())) << 16); }
// The qint16 casts sign-extend each word, so negative coordinates survive the round trip: x = -10
// packs as 0xFFF6 and unpacks as -10 again.
QPoint rozpakuj(qint64 dane) { return QPoint(qint16(dane & 0xFFFF), qint16((dane >> 16) & 0xFFFF)); }

class KlawiszF1 : public QObject {
public:
    using QObject::QObject;
    // Only plain F1 on a widget is taken. It is consumed even when no context is found, so no
    // widget ever receives a plain F1 key press.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return false;
        auto *kontrolka = static_cast<QWidget *>(watched);
        const int kontekst = PomocAplikacji::kontekstKontrolki(kontrolka);
        if (kontekst != 0)
            runGuarded([&] { Openers::open(opener::kPomoc, kontrolka->window(), {kontekst}); });
        return true;
    }
};

} // namespace

// Moving out of the static and then assigning keeps exactly one handler installed; the caller
// keeps the old one so that it can restore it later.
PomocAplikacji::Obsluga PomocAplikacji::ustawObsluge(Obsluga nowa)
{
    Obsluga poprzednia = std::move(obsluga());
    obsluga() = std::move(nowa);
    return poprzednia;
}

// callHelp starts true; a handler that clears it suppresses the default handling. With no handler,
// HELP_QUIT still closes every help window and returns true, and every other command returns
// false.
bool PomocAplikacji::polecenie(int polecenie, qint64 dane)
{
    bool callHelp = true;
    bool wynik = false;
    if (obsluga())
        wynik = obsluga()(polecenie, dane, callHelp);
    if (callHelp && polecenie == hh::HELP_QUIT) {
        hh::HHCloseAll();
        wynik = true;
    }
    return wynik;
}

int PomocAplikacji::kontekstKontrolki(const QWidget *kontrolka)
{
    // The walk includes the window itself but stops there, so a dialog never takes the context of
    // the window that owns it. A missing property converts to 0 and is skipped.
    for (const QWidget *w = kontrolka; w; w = w->parentWidget()) {
        const int kontekst = w->property("HelpContext").toInt();
        if (kontekst != 0)
            return kontekst;
        if (w->isWindow())
            break;
    }
    return 0;
}

// The position is sent before the context so that the handler already holds it when HELP_CONTEXT
// arrives. If no focused ancestor has a context, no position is sent and the handler keeps the
// previous one.
void PomocAplikacji::kontekst(int kontekst)
{
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->property("HelpContext").toInt() != 0) {
            polecenie(hh::HELP_SETPOPUP_POS, spakuj(w->mapToGlobal(QPoint(0, 0))));
            break;
        }
    polecenie(hh::HELP_CONTEXT, kontekst);
}

void PomocAplikacji::zamknij() { polecenie(hh::HELP_QUIT, 0); }

void PomocAplikacji::wlaczKlawiszF1()
{
    static KlawiszF1 *filtr = nullptr;
    // The static pointer makes repeated calls install the filter once. Without an application
    // nothing is installed, and a later call can still install it. The filter is a child of the
    // application, so it is deleted with the application.
    if (!filtr && QCoreApplication::instance()) {
        filtr = new KlawiszF1(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtr);
    }
}

THookHelpSystem::THookHelpSystem(const QString &plikPomocy, const QString &oknoPomocy, int tryb)
    : m_plik(plikPomocy), m_okno(oknoPomocy), m_tryb(tryb)
{
    // The lambda captures this, so the handler is tied to this object's address; that is why
    // copying is deleted and why the destructor puts the previous handler back.
    m_poprzednia = PomocAplikacji::ustawObsluge(
        [this](int polecenie, qint64 dane, bool &callHelp) { return HelpHook(polecenie, dane, callHelp); });
    hh::Log(QStringLiteral("THookHelpSystem.Create(\"%1\",\"%2\", %3)").arg(m_plik, m_okno).arg(m_tryb));
}

THookHelpSystem::~THookHelpSystem()
{
    // Only in kTrybPodglad mode does destroying the hook close the help windows.
    if (m_tryb == hh::kTrybPodglad)
        hh::HHCloseAll();
    PomocAplikacji::ustawObsluge(std::move(m_poprzednia));
    hh::Log(QStringLiteral("THookHelpSystem.Destroy"));
}

bool THookHelpSystem::HelpHook(int polecenie, qint64 dane, bool &callHelp)
{
    hh::Log(QStringLiteral("THookHelpSystem.HelpHook(%1, %2)").arg(hh::NazwaPolecenia(polecenie)).arg(dane));
    // With chaining on and a previous handler present, the whole command goes to that handler and
    // nothing below runs.
    if (m_lancuch && m_poprzednia)
        return m_poprzednia(polecenie, dane, callHelp);
    // A result of 0 means success: onContext, when set, replaces the help-file call, and otherwise
    // the help call's code is passed to HHShowError.
    auto pokazKontekst = [&] {
        const int kontekst = int(dane);
        if (onContext)
            return onContext(kontekst);
        const int kod = hh::HHHelpContext(m_plik, kontekst, m_okno, m_tryb);
        hh::HHShowError(kod);
        return kod;
    };
    switch (polecenie) {
    case hh::HELP_CONTEXT:
        callHelp = false;
        return pokazKontekst() == 0;
    case hh::HELP_CONTEXTPOPUP:
        callHelp = false;
        if (onPopup)
            return onPopup(int(dane), m_pozycja) == 0;
        return pokazKontekst() == 0;
    case hh::HELP_SETPOPUP_POS:
        callHelp = false;
        m_pozycja = rozpakuj(dane);
        return true;
    default:
        // Leaving callHelp true lets HELP_QUIT reach the HHCloseAll in polecenie.
        callHelp = true;
        return false;
    }
}

void zarejestrujPomoc()
{
    Openers::registerOpener(opener::kPomoc, [](QWidget *, const QVariantList &args) {
        const QVariant zadanie = args.value(0);
        // The first argument is either the close marker or a context; toInt gives 0 for anything
        // that is not a number, so such a request is ignored.
        if (zadanie.toString() == opener::kPomocZamknij)
            PomocAplikacji::zamknij();
        else if (const int kontekst = zadanie.toInt(); kontekst != 0)
            PomocAplikacji::kontekst(kontekst);
        return QVariant();
    });
    PomocAplikacji::wlaczKlawiszF1();
}

} // namespace brym
