#pragma once
// Stand-ins for resident windows whose own code has not been written yet: plain windows
// with the class and object names of the real ones, so that the start-up creates every
// resident window in its order. Each block goes away when its real window lands.

#include <QDialog>

namespace brym {
// Registers the stand-in of every class below that has no factory yet.
void zarejestrujOknaZastepcze();
} // namespace brym

class TfrmAdministracja : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdministracja(QWidget *parent = nullptr);
    ~TfrmAdministracja() override;
};
extern TfrmAdministracja *frmAdministracja;


class TfrmRpDaneABI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRpDaneABI(QWidget *parent = nullptr);
    ~TfrmRpDaneABI() override;
};
extern TfrmRpDaneABI *frmRpDaneABI;

class TfrmHTMLHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHTMLHelp(QWidget *parent = nullptr);
    ~TfrmHTMLHelp() override;
};
extern TfrmHTMLHelp *frmHTMLHelp;
