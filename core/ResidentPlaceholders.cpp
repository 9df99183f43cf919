#include "core/ResidentPlaceholders.h"

#include "core/ResidentWindows.h"
#include "core/TfrmAdministracja.h"
#include "core/TfrmProgres.h"

TfrmRpDaneABI *frmRpDaneABI = nullptr;
TfrmRpDaneABI::TfrmRpDaneABI(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("frmRpDaneABI")); }
TfrmRpDaneABI::~TfrmRpDaneABI()
{
    if (frmRpDaneABI == this)
        frmRpDaneABI = nullptr;
}

TfrmStatRep *frmStatRep = nullptr;
TfrmStatRep::TfrmStatRep(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("frmStatRep")); }
TfrmStatRep::~TfrmStatRep()
{
    if (frmStatRep == this)
        frmStatRep = nullptr;
}

TfrmPodglad *frmPodglad = nullptr;
TfrmPodglad::TfrmPodglad(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("frmPodglad")); }
TfrmPodglad::~TfrmPodglad()
{
    if (frmPodglad == this)
        frmPodglad = nullptr;
}

namespace brym {

namespace {

void zastepczy(const QString &klasa, ResidentWindows::Factory factory)
{
    if (!ResidentWindows::zarejestrowane(klasa))
        ResidentWindows::zarejestruj(klasa, std::move(factory));
}

} // namespace

void zarejestrujOknaZastepcze()
{
    zastepczy(QStringLiteral("TfrmAdministracja"), [] { return frmAdministracja = new TfrmAdministracja; });
    zastepczy(QStringLiteral("TfrmRpDaneABI"), [] { return frmRpDaneABI = new TfrmRpDaneABI; });
    zastepczy(QStringLiteral("TfrmProgres"), [] { return frmProgres = new TfrmProgres; });
    zastepczy(QStringLiteral("TfrmStatRep"), [] { return frmStatRep = new TfrmStatRep; });
    zastepczy(QStringLiteral("TfrmPodglad"), [] { return frmPodglad = new TfrmPodglad; });
}

} // namespace brym
