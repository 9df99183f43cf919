#pragma once
// A report form of the printouts laid out in millimetres: the common parts of every report
// of the module (CzesciRaportu: print date, logo band, footer with the page total) with a
// few helpers for placing labels, and the run of such a form through the common printout
// run (PrzebiegWydruku) for the printouts whose queries their own services keep.

#include "printouts/pipeline/CzesciRaportu.h"
#include "reportengine/report/RpReport.h"

#include <QString>
#include <functional>

namespace brym {

class TRpRaportModulu : public TRpReport {
    Q_OBJECT
public:
    explicit TRpRaportModulu(QObject *owner = nullptr,
                             TRpOrientation orientacja = rpOrientationPortrait);

    CzesciRaportu Czesci;
    // The preview window's caption while this report is previewed.
    QString TytulPodgladu;

    // Width of the printable area in millimetres.
    double Szerokosc() const;
    // A label placed on a band (millimetres; font size in points).
    TRpLabel *Etykieta(TRpCustomBand *band, double left, double top, double width,
                       const QString &caption = QString(), double size = 10, bool bold = false);

    // Called at the start of each run (the counting run too), after the print date is set.
    std::function<void()> PrzedWydrukiem;
};

// The report runs read inside one transaction of the shared connection: the detail
// queries, opened again for every master record, then do not each start and commit a
// transaction of their own (which costs a write of the database's header each time). When
// a window has a transaction open already, the run reads in that one.
class TransakcjaOdczytu {
public:
    TransakcjaOdczytu();
    ~TransakcjaOdczytu();
    TransakcjaOdczytu(const TransakcjaOdczytu &) = delete;
    TransakcjaOdczytu &operator=(const TransakcjaOdczytu &) = delete;

private:
    bool m_wlasna = false;
};

// Margins, the counting run when pages are numbered with the total, then mode 1 prints and
// any other mode previews in the module's preview window under the document short name.
// False (the engine's message shown) when a run failed.
bool WykonajWydruk(TRpRaportModulu &raport, int tryb, const QString &stopka,
                   const QString &skrot);

} // namespace brym
