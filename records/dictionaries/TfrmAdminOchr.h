#pragma once
// Protective-measures dictionaries: for the hazard group chosen at the top, its factors, the
// personal protective equipment of the catalogue in use (old or certified, options NoweOchr)
// linked to the group and the collective measures linked to it; items are added (or linked,
// when the catalogue holds them already), changed and unlinked. Every write looks at the
// table rather than at the window's lists, so another computer's changes are never lost.

#include "core/settings/FormaOkna.h"
#include "records/dictionaries/KatalogOsobisty.h"
#include "records/shared/OknoSlownika.h"
#include "records/shared/UruchomOkno.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui { class TfrmAdminOchr; }
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// A hazard group with the names of its factors.
struct TmpGrupyOchr {
    // Reads the group's factor names. Throws brym::SqlFailure.
    static TmpGrupyOchr Create(const QSqlDatabase &db, int idGrupy);
    QStringList czynniki;
    int IdGrupy = 0;
};

// One link of a collective measure to a group.
struct TmpRodzOchrZb {
    int Id = 0;
    int IdGrupy = 0;
    QString Nazwa;
};

// Every link of the collective measures, in the order of their names. Throws brym::SqlFailure.
void WczytajOchronyZbiorowe(const QSqlDatabase &db, QList<TmpRodzOchrZb> &lista);

class TfrmAdminOchr : public brym::OknoSlownika {
    Q_OBJECT
public:
    static constexpr int kKontekstOsobistych = 51100;
    static constexpr int kKontekstZbiorowych = 51200;

    explicit TfrmAdminOchr(QWidget *parent = nullptr);
    ~TfrmAdminOchr() override;

    // Prepares the window for the environment and shows it modally (uruchom); the lists
    // are released when it closes.
    void WykonajForm(const brym::SrodowiskoSlownikow &srodowisko, const brym::UruchomOkno &uruchom);
    void przygotuj(const brym::SrodowiskoSlownikow &srodowisko);
    // Showing: groups, both lists from the database, the first group chosen (tests call it in
    // place of a show). Throws brym::SqlFailure.
    void FormShow();

    // Handlers.
    void cbGrupyChange();
    void bPokazClick();               // the personal tab again with its boxes' states
    void lbDostOchrOsobClick();       // the personal entry shown in the fields
    void bDodajOchrOsobClick();
    void bModyfikujOchrOsobClick();
    void bUsunOchrOsobClick();
    void lbDostOchrZbClick();
    void bDodajOchrZbClick();
    void bModyfikujOchrZbClick();
    void bUsunOchrZbClick();
    // The validity field left: false (warned, focus back) when it holds no date.
    bool eDatWazExit();

    // The controls of the personal tab in use.
    struct Zakladka {
        QWidget *strona;
        QListWidget *lista;
        QLineEdit *numer;
        QPlainTextEdit *nazwa;
        QList<QPlainTextEdit *> teksty;
        QLineEdit *data;       // old catalogue
        QCheckBox *status;     // certified catalogue
        QCheckBox *akt, *nakt, *prefiks;
        QPushButton *pokaz, *dodaj, *modyfikuj, *usun;
    };
    const Zakladka &zakladka() const;
    // State, for tests.
    int grupa() const;
    bool wybierzGrupe(int idGrupy);
    const QList<brym::PozycjaOsobista> &osobiste() const { return m_osobiste; }
    const QList<TmpRodzOchrZb> &zbiorowe() const { return m_zbiorowe; }
    const brym::KatalogOsobisty &katalog() const { return *m_katalog; }


public slots:
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    brym::FormaOkna<TfrmAdminOchr, Ui::TfrmAdminOchr> ui;
    void wypelnijOsobiste();
    void pokazOsobista(int wiersz);
    brym::PozycjaOsobista wpisana() const;
    bool wybierzOsobista(int id);
    bool dataPoprawna();
    void wypelnijZbiorowe();
    void wybierzZbiorowa(int id);
    void ustawKontekstPomocy();

    brym::SrodowiskoSlownikow m_srodowisko;
    std::unique_ptr<brym::KatalogOsobisty> m_katalog;
    Zakladka m_stary, m_nowy;
    QList<TmpGrupyOchr> m_grupy;                  // in the order of cbGrupy
    QList<brym::PozycjaOsobista> m_osobiste;      // one per link, all groups
    QList<TmpRodzOchrZb> m_zbiorowe;              // one per link, all groups
    bool m_sprawdzanie = false;
};

extern TfrmAdminOchr *frmAdminOchr;
