#pragma once
// The parameter window of the employee lists: the structure element, the date, the
// identifiers and the layout; "Drukuj" and "Podgląd" run the chosen variant through the
// common printout run.

#include "core/settings/FormaOkna.h"
#include "printouts/lists/WykazPracownikow.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmWydrWykPrac; }
class QTreeWidgetItem;

class TfrmWydrWykPrac : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 43000;

    explicit TfrmWydrWykPrac(QWidget *parent = nullptr);
    ~TfrmWydrWykPrac() override;

    // What the showing does (copy of the main tree, the option-driven controls); tests
    // call it instead of show().
    void FormShow();
    void FormClose();

    void tvStruktChange();
    void rgUkladClick();
    void cbPracBezPrzydzClick();
    void cbZatrWieloStanClick();
    // Leaving the date: a date after the reference date is refused and put back.
    void CosClick();
    void bDrukujClick();
    void bPodgladClick();
    void bUstawieniaClick();

    // The choices of the window as the list takes them.
    brym::WykazPracownikow::Wybor wybor() const;
    // Runs the chosen variant: 1 prints, any other mode previews.
    void Wlacz(int tryb);

    // The list and its report forms (created on first use, kept).
    brym::WykazPracownikow &wykaz();
    QTreeWidgetItem *wybranyWezel() const { return m_wezel; }


protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    brym::FormaOkna<TfrmWydrWykPrac, Ui::TfrmWydrWykPrac> ui;
    void zaznaczWezel();

    QTreeWidgetItem *m_wezel = nullptr;
    QString m_sciezka;
    std::unique_ptr<brym::TRpWykPracow> m_rpWykPracow;
    std::unique_ptr<brym::TRpWykPracow> m_rpWykPracowBez;
    std::unique_ptr<brym::TRpWykPracowWgNazw> m_rpWykPracowWgNazw;
    std::unique_ptr<brym::WykazPracownikow> m_wykaz;
};

extern TfrmWydrWykPrac *frmWydrWykPrac;
