#pragma once
// Person editor for users who see only part of the structure: the person's 21 values in a
// one-row grid and, for a new person, the work station picked in the structure tree with
// the date of employment. OK writes the person, the assignment and the period in one
// transaction.

#include "core/settings/FormaOkna.h"
#include "records/persons/PolaOsoby.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QVariantMap>
#include <array>

namespace Ui { class TfrmDanOsOgr; }
class QComboBox;

class TfrmDanOsOgr : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWartosci = brym::pola::kLiczba;

    explicit TfrmDanOsOgr(QWidget *parent = nullptr);
    ~TfrmDanOsOgr() override;

    // Mode 0 a new person, mode 1 the person given (fields of the personal data window's
    // list, upper-case names). tylkoOperacyjni: the list shows only operational employees.
    // Prepares, shows modally; true when OK wrote the person.
    bool WykonajForm(int tryb, const QVariantMap &osoba, bool tylkoOperacyjni);
    void przygotuj(int tryb, const QVariantMap &osoba, bool tylkoOperacyjni);
    // Checks and writes; false (window stays open) on a refusal or an error.
    bool FormCloseQuery();

    // Values 1..21 as texts (codes as their numbers).
    QString wartosc(int indeks) const { return m_wartosci.at(indeks - 1); }
    void ustawWartosc(int indeks, const QString &tekst);   // as typed into its cell
    // Grid columns and the value shown in each.
    QList<int> mapaKolumn() const { return m_mapa; }
    // Clicks the tree node of the element; false when it is not in the tree.
    bool kliknijWezel(int idElementu);
    int wybraneStanowisko() const { return m_idStan; }
    void ustawDateZatr(const QDate &data);
    QDate dataZatr() const;


private:
    brym::FormaOkna<TfrmDanOsOgr, Ui::TfrmDanOsOgr> ui;
    void zbudujDrzewo();
    void ulozKolumny();
    void wybierzWezel(class QTreeWidgetItem *item);
    void pokazListe(int kolumna);
    void zapisz();
    // Stores the text as value indeks when the person's rules take it (else told why).
    bool przyjmij(int indeks, const QString &tekst);
    // Texts left in cells by a refusal are checked again; false when one is still refused.
    bool wpisanePrzyjete();
    QComboBox *listaKolumny(int indeks) const;

    int m_tryb = 0;
    bool m_tylkoOperacyjni = false;
    int m_idOsoby = 0;
    int m_plecPrzed = 0;
    int m_idStan = 0;
    QDateTime m_poczatekPrzypisania;   // DataZatr of the assignment shown in mode 1
    QDate m_dataPoczatkowa;
    std::array<QString, kWartosci> m_wartosci;
    QList<int> m_mapa;   // grid column -> value index (1..21)
    QComboBox *cbPlec, *cbTypDok, *cbTypPrac, *cbTypSluzb, *cbKompSluzb;
};

extern TfrmDanOsOgr *frmDanOsOgr;
