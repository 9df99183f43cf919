#pragma once
// The parameter window of the cost analysis: the structure element, the period, the cost
// categories and the footer text; "Podgląd" and "Drukuj" run the analysis.

#include "core/settings/FormaOkna.h"
#include "printouts/costs/AnalizaKosztow.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmAnalizaKoszt; }
class QTreeWidgetItem;

class TfrmAnalizaKoszt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 44000;

    explicit TfrmAnalizaKoszt(QWidget *parent = nullptr);
    ~TfrmAnalizaKoszt() override;

    void FormShow();
    void FormClose();
    void tvStruktChange();
    void cbBHPClick();
    // Runs the analysis: 1 prints, any other mode previews; nothing without a chosen node.
    void Wlacz(int tryb);

    brym::AnalizaKosztow::Wybor wybor() const;
    brym::AnalizaKosztow &analiza();


protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    brym::FormaOkna<TfrmAnalizaKoszt, Ui::TfrmAnalizaKoszt> ui;
    QTreeWidgetItem *m_wezel = nullptr;
    QString m_sciezka;
    std::unique_ptr<brym::TRpAnalizaKoszt> m_raport;
    std::unique_ptr<brym::AnalizaKosztow> m_analiza;
};

extern TfrmAnalizaKoszt *frmAnalizaKoszt;
