#pragma once
// Personal data window: the list of persons (all, employed, in the chosen part of the
// structure, without assignment) with the name and type filters, editing in the grid for
// users who see all persons, delete, release, employ again; also the chooser of a person
// for the employment window.

#include "core/settings/FormaOkna.h"
#include "records/shared/QueryTableModel.h"

#include <QDialog>
#include <QSet>
#include <functional>
#include <memory>

namespace Ui { class TfrmDanOs; }
class QButtonGroup;

namespace brym { class TabelaTymczasowa; struct SrodowiskoOsob; }

class TfrmDanOs : public QDialog {
    Q_OBJECT
public:
    enum class Zrodlo { Brak, tbDanOs, qryIdZatr, qryGetIdPrac, qryIdPrac };

    explicit TfrmDanOs(QWidget *parent = nullptr);
    ~TfrmDanOs() override;

    // Set-up by the main window before showing the list of persons.
    void przygotujListe(bool edycjaNiedostepna);
    // Set-up by the employment window: the chooser, with the persons the filter accepts.
    void przygotujWybor(std::function<bool(int idOsoby)> filtrBazowy);
    // The person current when the window closed (0 when none).
    int wybranaOsoba() const { return m_idOsoby; }

    // Handlers.
    void FormShow();
    void rgFiltrClick();
    void cbFiltrClick();
    void bPokazClick();
    void TypPracFiltr();
    void bDodajClick();
    void bModyfClick();
    void bUsunClick();
    void bUsun_jkClick();
    void grDanOsDblClick();
    void bZatrudnienieClick();
    void bChorZawClick();
    void bPrzypClick();
    void FormClose();
    // Posts the pending edit or insert of the grid; false when it was refused.
    bool tbDanOsPost();
    // Drops the pending insert, or puts the edited row back as it was.
    void tbDanOsCancel();
    // The identifier required by OPARAM.UnikPracow; false (and told) when the row lacks it.
    bool SprawdzPoleWymagane(int wiersz);

    // State, for the callers and tests.
    Zrodlo zrodlo() const { return m_zrodlo; }
    brym::QueryTableModel *model(Zrodlo zrodlo) const;
    brym::QueryTableModel *modelWidoczny() const { return model(m_zrodlo); }
    int biezacyWiersz() const;
    void ustawBiezacyWiersz(int wiersz);
    int idBiezacejOsoby() const;
    void ustawListe(int indeks);   // checks the item of rgFiltr and applies it
    QStringList pozycjeListy() const;
    QString tekstStatusu() const;
    QColor kolorSiatki() const;
    bool edytowalna() const;
    QString tabelaTymczasowa() const;
    QString sqlIdZatr() const { return m_idZatr.join(QLatin1Char('\n')); }
    QString sqlGetIdPrac() const { return m_getIdPrac.join(QLatin1Char('\n')); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    brym::FormaOkna<TfrmDanOs, Ui::TfrmDanOs> ui;
    brym::SrodowiskoOsob &env() const;
    void ustawPozycjeListy();
    void pokaz(Zrodlo zrodlo);
    void listaZeStruktury();
    void otworzIdZatr();
    void ustawCztery(bool wlaczone);
    // zawezenie: the new filter accepts no row the one applied refuses (a longer prefix).
    void ustawFiltr(bool zawezenie = false);
    void ustawKolumny();
    bool edycjaPola(int wiersz, const QString &pole, const QVariant &wartosc);
    bool rozpocznijEdycje(int wiersz);
    bool zgodaNaWiersz(int wiersz);
    // The first cell of the row, in the order shown, that the user may type into.
    QModelIndex pierwszaEdytowalna(int wiersz) const;
    // A new row still holding only what "Nowy" put into it.
    bool nowyNietkniety() const;
    void zmianaWiersza(int wiersz);
    void pokolorujSiatke();
    bool zatrudnionyOkres(int id);
    // A list of persons on more stations than its statement can name, shown while the caller
    // holds a transaction (a list of the chooser): rather than an Id table made and dropped
    // beside that transaction, the list holds only the persons employed at the reference date
    // on one of the stations. Zrodlo::Brak: no such list.
    void ustawOsobyListy(Zrodlo zrodlo, const QList<int> &stanowiska);

    std::unique_ptr<brym::QueryTableModel> m_tbDanOs, m_qryIdZatr, m_qryGetIdPrac, m_qryIdPrac;
    std::unique_ptr<brym::TabelaTymczasowa> m_tabela;
    QButtonGroup *m_grupaListy = nullptr;
    QStringList m_idZatr, m_getIdPrac, m_idPrac;
    Zrodlo m_zrodlo = Zrodlo::Brak;
    std::function<bool(int)> m_filtrBazowy;
    QString m_filtrNazwy;           // lower-cased prefix, empty: none
    bool m_filtrPesel = false;
    int m_filtrTypu = -1;           // TypPrac shown, -1 all
    Zrodlo m_zrodloOsob = Zrodlo::Brak;   // the list filtered by m_osobyListy
    QSet<int> m_osobyListy;
    int m_idOsoby = 0;
    bool m_edycjaNiedostepna = false;
    bool m_wybor = false;
    int m_plecPrzed = 0;
    int m_wierszEdycji = -1;        // shown row of tbDanOs being edited, -1 none
    brym::QueryTableModel::Row m_wierszPrzed;   // its values before the edit
    int m_listaPokazana = -1;       // item of rgFiltr whose list is shown
    bool m_cywilniPokazani = false, m_operacyjniPokazani = false;   // type check boxes applied
    bool m_nowy = false;
    int m_ostatniWiersz = -1;
    QMetaObject::Connection m_polaczenieWiersza;
};

extern TfrmDanOs *frmDanOs;
