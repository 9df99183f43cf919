#pragma once
// Parameter window of the work-station information printout: the station chosen in a copy
// of the structure tree, the period, the sections to print and the footer text.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <memory>

class QTreeWidgetItem;
class QTreeWidget;
namespace Ui { class TfrmWydrStan; }

class TfrmWydrStan : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 41000;
    static constexpr const char *kNieWybrano = "Nie wybrano stanowiska";

    explicit TfrmWydrStan(QWidget *parent = nullptr);
    ~TfrmWydrStan() override;

    QTreeWidgetItem *wybranyWezel() const { return m_wybrany; }

    // Mode 1 prints, 2 previews. A node that is not a work station is refused with
    // "Nie wybrano stanowiska". False when nothing was printed or previewed.
    bool Wlacz(int tryb);

    void FormShow();
    void tvStruktClick();
    void CosClick(QObject *sender);
    void bDrukujClick();
    void bPodgladClick();
    void bUstawieniaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void zaznaczPonownie();
    brym::FormaOkna<TfrmWydrStan, Ui::TfrmWydrStan> m_ui;
    QTreeWidgetItem *m_wybrany = nullptr;
};

extern TfrmWydrStan *frmWydrStan;
