/*
 * Registers fallback factories for resident windows under their class names. The core's own
 * windows get factories that also set their global pointer, and the printout windows get plain
 * dialogs that carry the expected object name.
 */
#include "core/startup/ResidentPlaceholders.h"

#include "core/settings/ResidentWindows.h"
#include "core/admin/TfrmAdministracja.h"
#include "core/structure/TfrmProgres.h"

namespace brym {

namespace {

void zastepczy(const QString &klasa, ResidentWindows::Factory factory)
{
    // Registration happens only when nothing is registered yet, so a factory registered earlier
    // keeps precedence and repeated calls change nothing.
    if (!ResidentWindows::zarejestrowane(klasa))
        ResidentWindows::zarejestruj(klasa, std::move(factory));
}

// A window of the printouts, which the core does not know: a plain one of its name.
QWidget *plainWindow(const QString &nazwa)
{
    auto *okno = new QDialog;
    okno->setObjectName(nazwa);
    return okno;
}

} // namespace

void zarejestrujOknaZastepcze()
{
    // Each lambda assigns the global pointer as it returns the window, so code that reads
    // frmAdministracja or frmProgres finds the created instance.
    zastepczy(QStringLiteral("TfrmAdministracja"), [] { return frmAdministracja = new TfrmAdministracja; });
    zastepczy(QStringLiteral("TfrmRpDaneABI"), [] { return plainWindow(QStringLiteral("frmRpDaneABI")); });
    zastepczy(QStringLiteral("TfrmProgres"), [] { return frmProgres = new TfrmProgres; });
    zastepczy(QStringLiteral("TfrmStatRep"), [] { return plainWindow(QStringLiteral("frmStatRep")); });
    zastepczy(QStringLiteral("TfrmPodglad"), [] { return plainWindow(QStringLiteral("frmPodglad")); });
}

} // namespace brym
