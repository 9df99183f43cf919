#pragma once
// A person's occupational disease or disability pension record (one per person, table
// OOsChorZawRent), tied to one of his work stations. Values are held in the window until OK,
// which checks them and writes the record (an update, or an insert when there is none yet).

#include "core/settings/FormaOkna.h"
#include "records/shared/UruchomOkno.h"

#include <QDate>
#include <QDialog>
#include <QString>

namespace Ui { class TfrmChorZawRent; }
class QLineEdit;
class QDateEdit;

// The record as held between the database and the window.
struct RekordChoroby {
    int idStan = 0;
    QDate dataChor;        // invalid: none
    QString nazChor;
    QString nrStatChor;
    int typChor = 0;
    QString skutChor;
    double procUszZdr = 0;
    int grupRent = 0;
    double kwotOdszk = 0;
    QString wnioski;
    int dzialNapr = 0;
    QDate termReal;        // invalid: none
};

class TfrmChorZawRent : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChorZawRent(QWidget *parent = nullptr);
    ~TfrmChorZawRent() override;

    // Loads the person's record, chooses the work station, shows the window modally; OK
    // writes the record. Database errors are thrown (SqlFailure).
    void WykonajForm(int idOsoby);
    // The loading and the choice of the station; false (the user warned) when the person
    // has no station to record.
    bool przygotuj(int idOsoby);
    // The checks of OK in their order, each refusal told; when all pass, writes the record
    // and returns true.
    bool FormCloseQuery();
    // Chooses the station again among all the person's assignments.
    void bWybClick();

    const RekordChoroby &rekord() const { return m_rekord; }
    int stanowisko() const { return m_idStan; }

    // Runs the window modally (tests replace it).
    static brym::UruchomOkno uruchom;


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    brym::FormaOkna<TfrmChorZawRent, Ui::TfrmChorZawRent> ui;
    void pokazRekord();
    void zapisz();
    void wejscieDoDaty(QLineEdit *edycja, QDateEdit *data);
    void wyjscieZDaty(QLineEdit *edycja);
    void wyjscieZLiczby(QLineEdit *edycja);

    RekordChoroby m_rekord;
    int m_idOsoby = 0;
    int m_idStan = 0;
    bool m_sprawdzanie = false;   // OK's checks are moving the focus
};

extern TfrmChorZawRent *frmChorZawRent;
