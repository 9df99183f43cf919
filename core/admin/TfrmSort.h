#pragma once
// Options window of the module: edits the module's options (core/settings/OpcjeModulu.h) while it is
// open and saves them on OK.

#include "core/settings/FormaOkna.h"
#include "core/settings/OpcjeModulu.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
namespace Ui { class TfrmSort; }

class TfrmSort : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 53000;
    // Module names of the window-size page and their layout files, in the same order.
    static const QStringList &moduly();
    static const QStringList &plikiUkladuModulow();

    explicit TfrmSort(QWidget *parent = nullptr);
    ~TfrmSort() override;

    // Set by OK when the structure's order or colouring changed (the administrative
    // operations then have the main tree rebuilt); cleared by each showing.
    bool zmienionoDrzewo() const { return m_zmienionoDrzewo; }

    // Handlers.
    void FormShow();
    // Saves the options; false when a refusal keeps the window open.
    bool bOkClick();
    void rgStruktClick();
    void rgLogoClick();
    void rgOcRyzKolClick();
    void rgNumStrClick();
    void rgNoweOchrClick();
    void rgKlasZawodClick();
    void cbFormDatyChange();
    // A margin edit left: false (with the message, focus back) when it holds no number.
    bool eTopMarginExit(QLineEdit *edit);
    void rgUnikPracowClick();
    void UstawRgUnikPracow();
    void pcUstawieniaDrawTab();
    void bPrzywrocRozmiarClick();
    // Escape or the window's close box: the options go back to what the settings file holds.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int zaznaczoneIdentyfikatory() const;
    bool zapiszIdentyfikatory();
    bool zapiszUnikalny();

    brym::FormaOkna<TfrmSort, Ui::TfrmSort> m_ui;
    bool m_sortPrzed = false;
    bool m_kolorPrzed = false;
    int m_unikEdycja = 1;
    bool m_zmienionoDrzewo = false;
    OpcjeModulu m_opcjeZapisane; // the options as shown or last saved (settings file, OPARAM)
    bool m_sprawdzamMargines = false;
};

extern TfrmSort *frmSort;
