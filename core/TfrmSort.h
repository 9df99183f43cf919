#pragma once
// Options window of the module; also the holder of the module's options while the program
// runs. Other windows read the options through TfrmSort::opcje(), under the names of their
// settings keys.

#include <QChar>
#include <QDialog>
#include <QString>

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
    explicit TfrmSort(QWidget *parent = nullptr);
    ~TfrmSort() override;

    // The module's options (one set for the run).
    static OpcjeModulu &opcje();

    // Loads the options from the settings file (group GLOBAL) and from OPARAM
    // (the main window does it when first shown). Throws brym::SqlFailure.
    static void WczytajOpcje(const class TMyIniFile &ini, const class QSqlDatabase &db);
    // Makes the format the program's short date format (with its separator); an empty
    // format or "INI FILE ERROR" takes the program's current format instead.
    static void ZastosujFormatDaty(const QString &format);
};

extern TfrmSort *frmSort;
