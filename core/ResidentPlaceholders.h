#pragma once
// Stand-ins for resident windows whose own code has not been written yet: plain windows
// with the class and object names of the real ones, so that the start-up creates every
// resident window in its order. Each block goes away when its real window lands.

#include "core/TfrmAdministracja.h"

#include <QDialog>

namespace brym {
// Registers the stand-in of every class below that has no factory yet.
void zarejestrujOknaZastepcze();
} // namespace brym


class TfrmRpDaneABI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRpDaneABI(QWidget *parent = nullptr);
    ~TfrmRpDaneABI() override;
};
extern TfrmRpDaneABI *frmRpDaneABI;

