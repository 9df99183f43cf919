#pragma once
// Employment on one work station: who works there (person, start, end, occupation,
// trainings) and the station's yearly staffing rows. Every change is held in the window
// until OK and then written in the one transaction held over the window; the staffing
// change flag of the station follows the commit.

#include "core/settings/FormaOkna.h"
#include "records/shared/CachedRowsModel.h"
#include "records/shared/UruchomOkno.h"
#include "records/employment/ZmianaStanuZatr.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class TfrmZatrudnienie; }
class QComboBox;
class QCheckBox;

namespace brym { struct SrodowiskoOsob; }

class TfrmZatrudnienie : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZatrudnienie(QWidget *parent = nullptr);
    ~TfrmZatrudnienie() override;

    // Edits the station modally in a transaction: przygotuj, the window run by uruchom,
    // and a rollback of whatever is still open when it ends without OK.
    void WykonajForm(int idStan, const brym::UruchomOkno &uruchom = brym::uruchomModalnie);
    // The steps before showing: the station, its counts at the last assessment session,
    // the transaction, FormShow. Throws brym::SqlFailure (nothing is left open then).
    void przygotuj(int idStan);
    // OK: the writes in their order and the commit, then the change flag. True when
    // written; on a failure everything is rolled back, the error shown and the window's
    // edits kept (a new transaction is open for another try).
    bool zatwierdz();
    // Cancel: asks; true when the window may close (the transaction is rolled back).
    bool anuluj();

    // Handlers.
    void FormShow();
    void bDodajClick();
    void bUsunClick();
    void bUsun_jkClick();
    void cbFiltrClick();
    void bPokazClick();
    // Ctrl+Delete in the persons' grid (the grid's own removal).
    void DBGrid1CtrlDelete();
    // A new yearly row: the year given, or the next after the grid's largest.
    void nowyRok(int rok = 0);
    void usunRok(int wiersz);

    // Counts.
    struct LiczbyRoku {
        int ogolem = 0, mezczyzni = 0, kobiety = 0, mlodociani = 0;
        bool operator==(const LiczbyRoku &) const = default;
    };
    // Persons employed on the station at the end of the year, from the database.
    LiczbyRoku LiczZatrudnionychWRoku(int rok) const;
    void LiczBiezaceZatrudnienie();
    void PrzeliczZatrudnienieRoczne();

    // A field of a row of persons set as if typed (the checks and the recount included);
    // false when refused.
    bool ustawPole(int wiersz, const QString &pole, const QVariant &wartosc);

    // State, for the callers and tests.
    brym::CachedRowsModel *rpPracow() const { return m_rpPracow.get(); }
    brym::CachedRowsModel *rpZatrudnienie() const { return m_rpZatrudnienie.get(); }
    int biezacyWiersz() const;
    void ustawBiezacyWiersz(int wiersz);
    int idStanowiska() const { return m_idStan; }
    bool transakcjaOtwarta() const { return m_transakcja; }
    // The list of occupations shown by the enabled occupation box: (Id, text) in order.
    QList<QPair<int, QString>> listaZawodow() const;

    // Runs the personal-data window as the chooser of a person (the program's: exec).
    brym::UruchomOkno uruchomWybor = brym::uruchomModalnie;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    brym::FormaOkna<TfrmZatrudnienie, Ui::TfrmZatrudnienie> ui;
    brym::SrodowiskoOsob &env() const;
    void rozpocznijTransakcje();
    void wycofaj() noexcept;
    void zamknij();
    void otworzPracow();
    void otworzZatrudnienie();
    void zaladujZawody(QComboBox *lista, bool filtr);
    void pokazWiersz(int wiersz);
    void ustawSzkolenie(QCheckBox *pole, const QString &kolumna);
    void ustawZawod(QComboBox *lista);
    bool edycjaPola(int wiersz, const QString &pole, const QVariant &wartosc);
    void poZapisieWiersza(int wiersz);
    void SprawdzOkresZatrudnienia(int wiersz);
    void usunWiersz(int wiersz);
    bool kluczZajety(int wiersz, const QDate &dataZatr) const;
    QString raportPracow() const;
    QString raportZatrudnienia() const;
    void zapiszPracow();
    void zapiszZatrudnienie();

    std::unique_ptr<brym::CachedRowsModel> m_rpPracow, m_rpZatrudnienie;
    int m_idStan = 0;
    int m_kzs = 2;
    bool m_transakcja = false;
    bool m_przeliczyc = false;   // a date of a row changed: counts and the period check follow
    brym::SesjaOceny m_sesja;
    brym::LiczbyPlci m_przed{};
};

extern TfrmZatrudnienie *frmZatrudnienie;

namespace brym {
// Registers the resident window and the opener of the employment window (argument: the station's Id); uruchom runs
// the window (the program's: exec).
void zarejestrujOknoZatrudnienia(UruchomOkno uruchom = uruchomModalnie);
} // namespace brym
