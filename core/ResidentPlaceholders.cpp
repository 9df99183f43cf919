/*
 * Defines three plain dialogs that set only their object name and keep a global pointer to the
 * latest instance. It also registers factories for six resident window classes, but only under
 * class names that have no factory yet. Three factories build these dialogs and set their globals.
 * One builds TfrmProgres and sets frmProgres, and two return a bare QDialog named after the
 * window.
 */
#include "core/ResidentPlaceholders.h"

#include "core/ResidentWindows.h"
#include "core/TfrmProgres.h"

TfrmAdministracja *frmAdministracja = nullptr;
TfrmAdministracja::TfrmAdministracja(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("frmAdministracja")); }
TfrmAdministracja::~TfrmAdministracja()
{
    // The global is cleared only while it still points at this object, so a newer instance stays
    // reachable.
    if (frmAdministracja == this)
        frmAdministracja = nullptr;
}

TfrmRpDaneABI *frmRpDaneABI = nullptr;
TfrmRpDaneABI::TfrmRpDaneABI(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("frmRpDaneABI")); }
TfrmRpDaneABI::~TfrmRpDaneABI()
{
    if (frmRpDaneABI == this)
        frmRpDaneABI = nullptr;
}

TfrmHTMLHelp *frmHTMLHelp = nullptr;
TfrmHTMLHelp::TfrmHTMLHelp(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("frmHTMLHelp")); }
TfrmHTMLHelp::~TfrmHTMLHelp()
{
    if (frmHTMLHelp == this)
        frmHTMLHelp = nullptr;
}

namespace brym {

namespace {

void zastepczy(const QString &klasa, ResidentWindows::Factory factory)
{
    // An existing factory is kept. A factory registered later with ResidentWindows::zarejestruj
    // replaces this one, so either order leaves the other factory in force.
    if (!ResidentWindows::zarejestrowane(klasa))
        ResidentWindows::zarejestruj(klasa, std::move(factory));
}

// A window of the printouts, which the core does not know: a plain one of its name.
QWidget *plainWindow(const QString &nazwa)
{
    // Made with no parent; ResidentWindows keeps it once utworz records it and deletes it in
    // zniszczWszystkie.
    auto *okno = new QDialog;
    okno->setObjectName(nazwa);
    return okno;
}

} // namespace

void zarejestrujOknaZastepcze()
{
    zastepczy(QStringLiteral("TfrmAdministracja"), [] { return frmAdministracja = new TfrmAdministracja; });
    zastepczy(QStringLiteral("TfrmRpDaneABI"), [] { return frmRpDaneABI = new TfrmRpDaneABI; });
    zastepczy(QStringLiteral("TfrmProgres"), [] { return frmProgres = new TfrmProgres; });
    zastepczy(QStringLiteral("TfrmStatRep"), [] { return plainWindow(QStringLiteral("frmStatRep")); });
    zastepczy(QStringLiteral("TfrmPodglad"), [] { return plainWindow(QStringLiteral("frmPodglad")); });
    zastepczy(QStringLiteral("TfrmHTMLHelp"), [] { return frmHTMLHelp = new TfrmHTMLHelp; });
}

} // namespace brym
