#pragma once
// The parameter window of the employee data card: the period, the person chosen in a list
// of those employed in it (filtered by surname and person type in the program, never in
// SQL), the sections, and the footer text.

#include "core/settings/FormaOkna.h"
#include "printouts/card/KartaPracownika.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmWydrPrac; }
class QStandardItemModel;

class TfrmWydrPrac : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 42000;

    explicit TfrmWydrPrac(QWidget *parent = nullptr);
    ~TfrmWydrPrac() override;

    void FormShow();
    // "Ustaw": the persons of the period again, without the name filter.
    void bUstawClick();
    void cbFiltrClick();
    void bPokazClick();
    void cbCywilniClick();
    void cbBHPClick();
    // Runs the card: 1 prints, any other mode previews.
    void Wlacz(int tryb);

    // The persons listed (all rows, shown or hidden by the filters).
    QStandardItemModel *model() const { return m_model; }
    // Surnames of the rows the filters show, in order.
    QStringList widoczne() const;
    // The choices for the card of the current person; false when no person is chosen.
    bool wybor(brym::KartaPracownika::Wybor &w) const;
    brym::KartaPracownika &karta();


private:
    brym::FormaOkna<TfrmWydrPrac, Ui::TfrmWydrPrac> ui;
    void filtruj();

    QStandardItemModel *m_model;
    QString m_filtrNazwy;   // surname prefix, as typed
    int m_filtrTypu = -1;   // TypPrac shown, -1 both
    std::unique_ptr<brym::TrpPracFrm> m_raport;
    std::unique_ptr<brym::KartaPracownika> m_karta;
};

extern TfrmWydrPrac *frmWydrPrac;
