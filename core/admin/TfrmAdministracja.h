#pragma once
// The administrative operations ("Dodatkowe operacje"): options, paths, reference and
// print dates, the protective-measures dictionaries, the export of employed persons, the
// personal-data processing report, the restore of deleted items, the copy of the database
// into an archive file, work on an archive and the return to the working database, and
// the verification of the staffing data. Resident: one instance for the run.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class TPrawaDostepu;
class TfrmPath;
class TfrmStanBazy;
class TfrmDataWydr;
namespace Ui { class TfrmAdministracja; }

class TfrmAdministracja : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 50000;
    static const QString kBrakSciezki;
    static const QString kNiezgodnoscNazw;
    static const QString kZlaLokalizacja;
    static const QString kZapisacNaIstniejacy;
    static const QString kKopiowanieZakonczone;
    static const QString kBladZapisu;
    static const QString kTytulOdczytu;
    static const QString kBladOtwarcia;
    static const QString kZlaWersja;
    static const QString kPracaNaArchiwum;
    static const QString kPowrotZakonczony;
    static const QString kNazwaArchiwum;
    // The question for the name of an archive on the database server.
    static const QString kNazwaNaSerwerze;

    // Runs a modal window (QDialog::exec in the program; tests answer it).
    using UruchomOkno = std::function<int(QDialog *okno)>;
    static UruchomOkno &uruchomOkno();

    // The clean-up and the normalisation of employment periods that the verification runs
    // besides the recount (the import's routines, given by the program). Each runs
    // on the connection given, inside the verification's transaction.
    using Porzadkowanie = std::function<void(const QSqlDatabase &db)>;
    static void ustawPorzadkowanie(Porzadkowanie porzadkuj, Porzadkowanie uzgodnij);

    explicit TfrmAdministracja(QWidget *parent = nullptr);
    ~TfrmAdministracja() override;

    // Clears the changed flag, enables the buttons, shows the window modally and returns
    // whether the structure must be built again.
    bool WykonajForm();
    // Enables the buttons by the logged-in user's rights.
    void FormActivate();
    void UstawPrawa(const TPrawaDostepu &prawa, const QString &uzytkownik);

    bool zmieniono() const { return m_zmieniono; }
    void setZmieniono(bool zmiana) { m_zmieniono = zmiana; }
    TfrmPath *frmPath() const { return m_frmPath.get(); }

    void bOchronyClick();
    void bStanBazyClick();
    void bSortClick();
    void bZapZatrClick();
    void bDataWydrClick();
    void bWeryfikujClick();
    void bPrzywrocClick();
    void bSciezkaClick();
    void bDoArchClick();
    void bZArchClick();
    void bPowrotClick();
    void bAbiClick();

    // "Zapis do Archiwum" of a database reached through a server (serwer: its connection
    // string) once the name of the archive is typed: a name in the working database's folder
    // only; never the working database, the archive in use or a database another connection
    // has open; an existing database replaced only when the user says so; made by the
    // server. Every refusal and the result are shown.
    static void ZapiszNaSerwerze(const QString &serwer, const QString &nazwa);

    // The staffing recount for a person (0: all) and the alignment of the enterprise
    // periods, on the shared connection with the progress window.
    void WeryfikujZatrudn(int idPrac);
    void OdswiezOStanZatr();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Opens the window by name under the module's function lock, released afterwards.
    void otworzPodBlokada(int funkcja, const QString &okno);
    // Puts the connection back on the working alias; false when that failed too (shown).
    bool wrocNaBazeRobocza();
    // The archive copy of a database reached through a server (serwer: its connection
    // string), made by the server.
    void kopiujNaSerwerze(const QString &serwer);
    // The archive file chosen to be opened (and the folder it must lie in, for the
    // message); empty when cancelled or refused (the user has been told).
    QString wybierzArchiwum(QString *katalog);

    brym::FormaOkna<TfrmAdministracja, Ui::TfrmAdministracja> m_ui;
    std::unique_ptr<TfrmPath> m_frmPath;
    std::unique_ptr<TfrmStanBazy> m_frmStanBazy;
    std::unique_ptr<TfrmDataWydr> m_frmDataWydr;
    bool m_zmieniono = false;
};

extern TfrmAdministracja *frmAdministracja;

namespace brym {
// Registers the opener of the administrative operations (the resident window, created
// when the start-up has not made it).
void zarejestrujOknoAdministracji();
} // namespace brym
