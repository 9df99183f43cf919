#pragma once
// Options window of the module; also the holder of the module's options while the program
// runs. Other windows read the options through TfrmSort::opcje(), under the names of their
// settings keys.

#include "core/FormaOkna.h"

#include <QChar>
#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
class QSqlDatabase;
class TMyIniFile;
namespace Ui { class TfrmSort; }

struct OpcjeModulu {
    bool SortStrukList = false; // structure ordered by code ("Kod"), else by short name
    bool WydrZnakFirm = false;  // reports print the enterprise's logo
    bool MetodPomiar = false;   // dosimetric method ("Dozymetryczna")
    bool WydrZatrOc = false;    // employment in assessments
    bool OcenaRyzKol = false;   // stations coloured by the complex assessment, else the final one
    bool NumStr = false;        // reports number their pages with the total
    bool NoweOchr = false;      // certified protective-measures catalogue, else the old one
    QString FormDaty = QStringLiteral("yyyy-MM-dd");
    QChar SeparatorDaty = QLatin1Char('-');
    bool Operacyjni = false;    // the settings file has the section "Operacyjni"
    QString TopMargin = QStringLiteral("10.0");
    QString BottomMargin = QStringLiteral("10.0");
    int IdentPracow = 1;        // bits: 1 PESEL, 2 NIP, 4 NEP
    int UnikPracow = 1;         // 1 PESEL, 2 NIP, 3 NEP
    int KZS = 2;                // occupation classification 0, 1, 2
};

class TfrmSort : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 53000;
    // Module names of the window-size page and their layout files, in the same order.
    static const QStringList &moduly();
    static const QStringList &plikiUkladuModulow();

    explicit TfrmSort(QWidget *parent = nullptr);
    ~TfrmSort() override;

    // The module's options (one set for the run).
    static OpcjeModulu &opcje();

    // Loads the options from the settings file (group GLOBAL) and from OPARAM
    // (the main window does it when first shown). Throws brym::SqlFailure.
    static void WczytajOpcje(const TMyIniFile &ini, const QSqlDatabase &db);
    // Makes the format the program's short date format (with its separator); an empty
    // format or "INI FILE ERROR" takes the program's current format instead.
    static void ZastosujFormatDaty(const QString &format);

    // Column of a unique identifier (1 PESEL, 2 NIP, 3 NEP).
    static QString kolumnaIdentyfikatora(int unikPracow);
    // Whether a column can identify persons: filled for every person employed now (a blank
    // text counts as empty) and never shared by two persons (empty values aside).
    enum class StanIdentyfikatora { Poprawny, Puste, Powtorzone };
    static StanIdentyfikatora SprawdzIdentyfikator(int unikPracow, const QSqlDatabase &db);

    // The enterprise's logo file: the saved folder pathLogo joined with the name.
    static QString SciezkaLogo(const QString &nazwaPliku);
    // The margin options as numbers of millimetres.
    static double marginesGorny();
    static double marginesDolny();
    // Gives a report page the margin options (in millimetres, the report's units).
    template <typename Raport>
    static void UstawMarginesy(Raport &raport)
    {
        raport.setTopMargin(marginesGorny());
        raport.setBottomMargin(marginesDolny());
    }

    // Set by OK when the structure's order or colouring changed (the administrative
    // operations then have the main tree rebuilt); cleared by each showing.
    bool zmienionoDrzewo() const { return m_zmienionoDrzewo; }

    // Handlers.
    void FormShow();
    // Saves the options; false when a refusal keeps the window open.
    bool bOkClick();
    void rgStruktClick();
    void rgLogoClick();
    void rgOcRyzKolClick();
    void rgNumStrClick();
    void rgNoweOchrClick();
    void rgKlasZawodClick();
    void cbFormDatyChange();
    // A margin edit left: false (with the message, focus back) when it holds no number.
    bool eTopMarginExit(QLineEdit *edit);
    void rgUnikPracowClick();
    void UstawRgUnikPracow();
    void pcUstawieniaDrawTab();
    void bPrzywrocRozmiarClick();
    // Escape or the window's close box: the options go back to what the settings file holds.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int zaznaczoneIdentyfikatory() const;
    bool zapiszIdentyfikatory();
    bool zapiszUnikalny();

    brym::FormaOkna<TfrmSort, Ui::TfrmSort> m_ui;
    bool m_sortPrzed = false;
    bool m_kolorPrzed = false;
    int m_unikEdycja = 1;
    bool m_zmienionoDrzewo = false;
    OpcjeModulu m_opcjeZapisane; // the options as shown or last saved by OK
    bool m_sprawdzamMargines = false;
};

extern TfrmSort *frmSort;
