#pragma once
// The parts every report form of the module carries: the print date in the page header,
// the title band with the enterprise's logo and data, and the page footer with the footer
// text, the page number and " / " + the page total. The enterprise's data and its logo
// are read once per run, before anything is drawn.

#include "reportengine/report/RpBand.h"
#include "reportengine/controls/RpImage.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/controls/RpMemo.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpSysData.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

namespace brym {

// Screen pixels (96 to the inch) as native units: the forms are laid out in pixels.
int px(double piksele);

// A label on a band, left/top/width/height in pixels, font size in points.
TRpLabel *dodajEtykiete(TRpCustomBand *pasmo, int left, int top, int width, int height,
                        const QString &tekst = QString(), double rozmiar = 10, bool pogrubiona = false);
// A control of several lines (a text's line breaks start new lines), placed as a label.
TRpMemo *dodajNotatke(TRpCustomBand *pasmo, int left, int top, int width, int height,
                      double rozmiar = 10, bool pogrubiona = false);
// The lines of a text split at its line breaks ("\n\r", "\r\n", "\n" or "\r").
void ustawTekst(TRpMemo *notatka, const QString &tekst);
// A band of the type and height in pixels.
TRpBand *dodajPasmo(TRpReport &raport, TRpBandType typ, int wysokosc, const QString &nazwa);
// A sub-detail of the height in pixels; its master is the report unless given.
TRpSubDetail *dodajPodszczegol(TRpReport &raport, int wysokosc, const QString &nazwa,
                               QObject *master = nullptr);
// The text of a field of the current record of a dataset; empty when there is none.
QString pole(const RpDataSet *dane, const QString &nazwa);
QVariant wartoscPola(const RpDataSet *dane, const QString &nazwa);

// The logo's place on its band for a picture of that size in the 200 x 100 pixel box at
// (3, 0): a larger picture is fitted into the box keeping its proportions (centred across
// the free side) and stretched; a smaller one keeps its size. Empty for an empty picture.
struct MiejsceLogo {
    QRect prostokat;   // pixels
    bool rozciagniety = false;
};
MiejsceLogo DopasujLogo(const QSize &obraz);

// The enterprise's data for the logo band (qryFirma) and its picture.
struct DaneFirmy {
    QString skrotNazwa, adres, telefon, nip;
    QImage logo;
};

class CzesciRaportu {
public:
    static constexpr const char *kBrakLogo =
        "Brak pliku ze znakiem firmowym w następującej lokalizacji :\r\n";

    // Adds the page header, the logo band (a title band) and the page footer to the report.
    explicit CzesciRaportu(TRpReport &raport);

    TRpBand *RpBand5 = nullptr;       // page header
    TRpLabel *rplDataWydr = nullptr;
    TRpBand *RpBLogo = nullptr;       // title
    TRpImage *rpLogo = nullptr;
    TRpLabel *rpNazwa = nullptr;
    TRpLabel *rpAdres = nullptr;
    TRpMemo *rpTel = nullptr;
    TRpMemo *rpNip = nullptr;
    TRpBand *RpBand2 = nullptr;       // page footer
    TRpLabel *rpStopka = nullptr;
    TRpSysData *rpsdStr = nullptr;
    TRpLabel *rpLiczStr = nullptr;

    // The page total the footer prints (0 until counted).
    int liczbaStron = 0;
    // The enterprise of the printout (the level-0 element above the chosen one).
    int idFirmy = 0;

    // Before a run: the print date, the logo band switched by the options and, when it is
    // on, the enterprise's data read and its logo loaded. A logo file that cannot be read
    // is told once here (with its full path) and the report goes on without a picture; an
    // empty file name means no logo. Throws SqlFailure.
    void przygotuj(const QSqlDatabase &db);
    // Page numbering with the total: footer text (at most 120 characters), page number
    // and total shown; off: empty footer, both hidden.
    void ustawNumeracje(bool wlaczona, const QString &tekstStopki);
    const DaneFirmy &firma() const { return m_firma; }

private:
    void rpBLogoBeforePrint();
    TRpReport &m_raport;
    DaneFirmy m_firma;
};

} // namespace brym
