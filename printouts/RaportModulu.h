#pragma once
// What every report form of the module carries: the print-date page header, the logo band
// with the enterprise's data, the page footer with "Strona " + number, " / " + the counted
// total and the user's footer text; and the common run of a printout: margins, the
// counting run, then print or preview.
//
// A report form derives from TRpRaportModulu (millimetres, A4) and adds its bands under
// the logo band (as its children) and after it.

#include "reportengine/RpBand.h"
#include "reportengine/RpImage.h"
#include "reportengine/RpLabel.h"
#include "reportengine/RpReport.h"
#include "reportengine/RpSysData.h"

#include <QDate>
#include <QString>
#include <functional>

namespace brym {

class TRpRaportModulu : public TRpReport {
    Q_OBJECT
public:
    explicit TRpRaportModulu(QObject *owner = nullptr,
                             TRpOrientation orientacja = rpOrientationPortrait);

    // The page total the footer prints (0 until counted).
    int LiczbaStron = 0;
    // Id of the enterprise (level-0 element) the logo band reads.
    int IdFirmy = 0;
    // The preview window's caption while this report runs.
    QString TytulPodgladu;

    TRpBand *RpBandNaglowek;   // page header
    TRpLabel *rplDataWydr;
    TRpBand *RpBLogo;          // title: logo and enterprise
    TRpImage *rpLogo;
    TRpLabel *rpSkrotNazwa;
    TRpLabel *rpAdres;
    TRpLabel *rpTel;
    TRpLabel *rpNip;
    TRpBand *RpBandStopka;     // page footer
    TRpSysData *rpsdStr;
    TRpLabel *rpLiczStr;
    TRpLabel *rpStopka;

    // Width of the printable area in millimetres.
    double Szerokosc() const;
    // A label placed on a band (millimetres).
    TRpLabel *Etykieta(TRpCustomBand *band, double left, double top, double width,
                       const QString &caption = QString(), double size = 10, bool bold = false);

    // Page numbering with the total on: footer text and page labels on; off: all empty/off.
    void UstawStopke(bool numerowanie, const QString &tekst);

    // Called at the start of each run, after the common parts are set.
    std::function<void()> PrzedWydrukiem;
};

// The first part of the common run: margins from the options, the footer, and with page
// numbering on a counting run (Prepare) whose page count the footer prints. False with the
// report's error when the run failed.
bool PoliczStrony(TRpRaportModulu &raport, const QString &stopka);

// The common run of a printout: margins from the options; with page numbering on, a
// counting run (Prepare) whose page count the footer prints; then mode 1 prints, any other
// mode previews. The short name goes to the preview window. False with the report's error
// when a run failed.
bool WykonajWydruk(TRpRaportModulu &raport, int tryb, const QString &stopka,
                   const QString &skrot);

// The hook the module's preview window installs: called before a preview with the report
// and the document short name (the preview's fields are set there).
void UstawPrzygotowaniePodgladu(std::function<void(TRpRaportModulu &, const QString &)> f);

} // namespace brym
