#pragma once
// The module's options: one set for the run, loaded from the settings file (group GLOBAL)
// and from OPARAM when the main window is first shown. The options window edits them;
// every other window only reads them, under the names of their settings keys.

#include <QChar>
#include <QString>

class QSqlDatabase;
class TMyIniFile;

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

namespace brym {

// The module's options (one set for the run).
OpcjeModulu &opcjeModulu();

// Loads the options from the settings file (group GLOBAL) and from OPARAM.
// Throws brym::SqlFailure.
void WczytajOpcje(const TMyIniFile &ini, const QSqlDatabase &db);
// Writes the options the settings file keeps (group GLOBAL); the identifier choices live in
// OPARAM and are written by the options window once checked.
void ZapiszOpcje(TMyIniFile &ini, const OpcjeModulu &opcje);
// Makes the format the program's short date format (with its separator); an empty
// format or "INI FILE ERROR" takes the program's current format instead.
void ZastosujFormatDaty(const QString &format);
// Whether a margin text is a number the options take.
bool jestLiczbaMarginesu(const QString &tekst);

// Column of a unique identifier (1 PESEL, 2 NIP, 3 NEP).
QString kolumnaIdentyfikatora(int unikPracow);
// Whether a column can identify persons: filled for every person employed now (a blank
// text counts as empty) and never shared by two persons (empty values aside).
enum class StanIdentyfikatora { Poprawny, Puste, Powtorzone };
StanIdentyfikatora SprawdzIdentyfikator(int unikPracow, const QSqlDatabase &db);

// The enterprise's logo file: the saved folder pathLogo joined with the name.
QString SciezkaLogo(const QString &nazwaPliku);
// The margin options as numbers of millimetres.
double marginesGorny();
double marginesDolny();
// Gives a report page the margin options (in millimetres, the report's units).
template <typename Raport>
void UstawMarginesy(Raport &raport)
{
    raport.setTopMargin(marginesGorny());
    raport.setBottomMargin(marginesDolny());
}

} // namespace brym
