#pragma once
// Periods of employment of one person in the enterprise (OStanZatr): all of them, or, when
// the person is released, only the open one, whose end date is typed. Changes are held in
// the window with each row as it was read; OK checks them (SprawdzDaty), writes them and
// recounts the person's yearly staffing in one transaction.

#include "core/settings/FormaOkna.h"
#include "records/shared/QueryTableModel.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QVector>

namespace Ui { class TfrmOStanZatr; }

class TfrmOStanZatr : public QDialog {
    Q_OBJECT
public:
    enum Tryb { Wszystkie = 0, Zwolnienie = 1 };

    // A period in the enterprise or an assignment to a work station; an invalid date is
    // an empty one (an open end).
    struct Okres {
        QDate od;
        QDate doDnia;
    };

    explicit TfrmOStanZatr(QWidget *parent = nullptr);
    ~TfrmOStanZatr() override;

    // Shows the periods of the person modally. osoba: the personal data window's row
    // (IDOSOBY, NAZWISKO, IMIE, NEP, PESEL, NIP); edycjaNiedostepna: that window's flag.
    // True when the window closed with OK.
    bool WykonajForm(int tryb, const QVariantMap &osoba, bool edycjaNiedostepna);
    // The opening without the modal loop; false (and told) when the periods cannot be read.
    bool przygotuj(int tryb, const QVariantMap &osoba, bool edycjaNiedostepna);

    // Checks the periods of the person idPrac as held (in that order) against each other,
    // against the reference date and against the person's work-station assignments read
    // from db (in the release mode only those starting on or after the latest period's
    // start). Returns the message of the first failure, or an empty text when they pass.
    static QString SprawdzDaty(const QSqlDatabase &db, int idPrac, const QList<Okres> &okresy, int tryb,
                               const QDate &dataOdniesienia);

    // OK: with changes, checks and writes them; false (the window stays open, the changes
    // held) on a refusal or an error, which the user is shown.
    bool FormCloseQuery();
    // Cancel: with changes, asks whether to drop them; false when the user keeps them.
    bool zgodaNaAnulowanie();
    // A new period in the grid (the Insert key), for the person shown.
    void dodajOkres();

    // State, for the callers and tests.
    brym::QueryTableModel *model() const { return m_model; }
    bool zmieniony() const { return m_zmieniony; }
    int tryb() const { return m_tryb; }
    int idPrac() const { return m_idPrac; }
    bool edytowalna() const;
    QList<Okres> okresy() const;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    brym::FormaOkna<TfrmOStanZatr, Ui::TfrmOStanZatr> ui;
    class Delegat;
    void zatwierdzEdycje();
    void zapisz();

    brym::QueryTableModel *m_model;
    Delegat *m_delegat;
    QVector<brym::QueryTableModel::Row> m_odczytane;   // rows as read, by index; later rows are new
    int m_tryb = Wszystkie;
    int m_idPrac = 0;
    bool m_zmieniony = false;
};

extern TfrmOStanZatr *frmOStanZatr;
