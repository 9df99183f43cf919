#pragma once
// Choice of one of a person's work stations among his assignments (a station assigned twice
// is listed twice). One assignment, or the station asked for when the person still has it,
// is taken without showing the list.

#include "core/settings/FormaOkna.h"
#include "records/shared/UruchomOkno.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

namespace Ui { class TfrmWybMiejscZatr; }

class TfrmWybMiejscZatr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWybMiejscZatr(QWidget *parent = nullptr);
    ~TfrmWybMiejscZatr() override;

    // Mode 1: the station idStan when the person is still assigned to it, otherwise as
    // mode 2. Mode 2: the whole list; with no assignment station 0 and an empty text, with
    // one that one, with more the list is shown and OK takes the chosen item while Cancel
    // leaves tekst and idStan as they are. tekst is the station's "Kod - SkrotNazwa".
    // Database errors are thrown (SqlFailure).
    void WykonajForm(const QSqlDatabase &db, int idOsoby, int tryb, QString &tekst, int &idStan);

    // Fills the list with the person's assignments (only those to station idStan when it is
    // not 0) and returns their number.
    int wypelnij(const QSqlDatabase &db, int idOsoby, int idStan = 0);
    // The selected item's text and station; false when no item is selected.
    bool wybrana(QString &tekst, int &idStan) const;

    // Runs the list modally (tests replace it).
    static brym::UruchomOkno uruchom;


private:
    brym::FormaOkna<TfrmWybMiejscZatr, Ui::TfrmWybMiejscZatr> ui;
    void bOKClick();
};

extern TfrmWybMiejscZatr *frmWybMiejscZatr;
