#pragma once
// Restore of deleted work stations and released employees, and the permanent purge of a
// deleted work station. The window lists deleted stations and released employees of the
// chosen date range; the user picks what comes back (one item, or all of a day); OK
// restores everything picked in one transaction, with the staffing follow-up, and the
// main window's tree is built again. The purge (user "kadra" only) commits at once.

#include "core/settings/FormaOkna.h"
#include "records/shared/UruchomOkno.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QListWidget;
class QMenu;
class QAction;
namespace Ui { class TfrmPrzywracanie; }

// One listed item: a deleted work station, or an employee's closed row on a station.
struct TDelItems {
    int Id = 0;           // station Id, or the person's IdPrac
    int IdStan = 0;       // for an employee: the station of the row
    QString TekstData;    // the line in the date order
    QString TekstNazwa;   // the line in the name order
    bool Wybrany = false; // picked for restoring
    bool ZZatrudn = false; // a station: its employees released with it come back too
    QDateTime Data;       // DataUsun of the station, DataZak of the row
};

class TfrmPrzywracanie : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 59000;
    static const QString kBrakDanych;
    static const QString kNieWybrano;
    static const QString kKryteriumDaty;
    static const QString kUsunietoTrwale;
    static const QString kUzytkownikKadr;

    // The three item lists.
    enum Lista { Stanowiska, Pracownicy, ZatrudnieniStanowisk };

    explicit TfrmPrzywracanie(QWidget *parent = nullptr);
    ~TfrmPrzywracanie() override;

    // Prepares the window (Przygotuj), runs it modally and, when it closes with OK and
    // something was picked, restores it (Zatwierdz). Returns whether anything was restored.
    bool WykonajForm(const std::function<int(QDialog *)> &uruchom);
    // Clears the changed mark and the picks, reads the lists for the logged-in user
    // (uzytkownik decides whether the purge is offered) and shows them.
    void Przygotuj(const QString &uzytkownik);
    // Restores what was picked in one transaction, recounts the staffing and rebuilds the
    // main window's tree. Throws brym::SqlFailure (nothing is restored then).
    void Zatwierdz();

    bool zmieniono() const { return m_zmieniono; }
    const QList<TDelItems> &lista(Lista l) const { return m_listy[l]; }
    QAction *akcjaPokazPrzyp() const { return m_pokazPrzyp; }
    QAction *akcjaUsunTrwale() const { return m_usunTrwale; }

    void bZakresDatClick();
    void rgSortStanClick();
    void rgSortPracClick();
    void rgTypStanowClick();
    void rgTypPracowClick();
    void bPrzywrocStanowClick();
    void bNewPokazClick();
    void PokazPrzypClick();
    void UsunTrwaleClick();

private:
    void wczytajUkryte();
    void wczytaj();
    // Shows the unpicked items of a list in the range and order chosen; returns how many.
    int pokaz(Lista l);
    void pokazWybrane();
    bool wgDaty(Lista l) const;
    void wybierz(Lista l);
    void wybierzElement(Lista l, int indeks);
    // The index in its list of the item on the current line of lbStanow, or -1.
    int wybraneStanowisko() const;
    void PrzywrocElementy();

    brym::FormaOkna<TfrmPrzywracanie, Ui::TfrmPrzywracanie> m_ui;
    QMenu *m_menu;
    QAction *m_pokazPrzyp;
    QAction *m_usunTrwale;
    QList<TDelItems> m_listy[3];
    QSet<int> m_ukryteStanowiska;
    QString m_uzytkownik;
    bool m_zmieniono = false;
};

extern TfrmPrzywracanie *frmPrzywracanie;

namespace brym {
// Registers the opener of the restore window under opener::kPrzywracanie.
void zarejestrujOknoPrzywracania(UruchomOkno uruchom = uruchomModalnie);
} // namespace brym
