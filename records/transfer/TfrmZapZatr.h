#pragma once
// Export of employed persons into the employment data file chosen in the save dialog.
// The file is written whole or not at all; a person whose data the format cannot carry
// stops the export before anything is written, and the persons concerned are listed.

#include "core/settings/FormaOkna.h"
#include "records/transfer/EksportZatrudn.h"

#include <QDialog>

namespace Ui { class TfrmZapZatr; }

class TfrmZapZatr : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 54000;

    explicit TfrmZapZatr(QWidget *parent = nullptr);
    ~TfrmZapZatr() override;

    // Hides the progress and shows the window modally.
    void WykonajForm();
    void przygotuj();

    void bEksportClick();

    // The export's settings from the environment of the person windows and the options.
    static brym::UstawieniaEksportu ustawienia();

private:
    brym::FormaOkna<TfrmZapZatr, Ui::TfrmZapZatr> ui;
};

extern TfrmZapZatr *frmZapZatr;
