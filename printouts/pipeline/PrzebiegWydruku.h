#pragma once
// One run of a printout, the path every printout of the module takes: the element filter
// and the order table, the report's queries opened inside a guard, the margins, the counting
// run behind the please-wait window when pages are numbered with the total, then the print
// or the preview in the module's own preview window, and the clean-up on every path.
//
//   PrzebiegWydruku run(raport, czesci);
//   const FiltrElementow &f = run.filtr(lista);
//   const QString kolejnosc = run.tabelaKolejnosci(IdyListy(lista));
//   RpSqlDataSet *glowne = run.zapytanie("GLOWNE", sql, {{"od", od}});
//   if (!run.otworz()) return;            // the warning was shown
//   run.wykonaj(tryb, dokument, tekstStopki);
//   // leaving the scope closes the queries and drops the tables

#include "printouts/pipeline/CzesciRaportu.h"
#include "printouts/pipeline/TabeleWydruku.h"
#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "printouts/dataset/RpSqlDataSet.h"
#include "reportengine/report/RpReport.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

class TRpPrinter;

namespace brym {

// What the own preview window needs to know of the report it shows.
struct DokumentPodgladu {
    QString Skrot;         // document short name (LTypDok.Skrot) and base of the PDF's name
    int IdTabeli = 0;
    bool Poziomo = false;  // landscape report
    QPointer<TRpReport> Raport;
    QString Tytul;         // caption of the preview window
};

// Shows a report's pages as they are made: the own preview window registers itself here;
// tests put their own in place. The window closes with the printer's ClosePreview.
using PokazPodgladu = std::function<void(TRpPrinter *printer, const DokumentPodgladu &dokument)>;
void ustawPokazPodgladu(PokazPodgladu pokaz);
const PokazPodgladu &pokazPodgladu();

// The please-wait window of the counting run (TfrmStatRep registers itself; none in tests
// that do not care).
struct OknoOczekiwania {
    std::function<void()> pokaz;
    std::function<void()> zamknij;
};
void ustawOknoOczekiwania(OknoOczekiwania okno);

class PrzebiegWydruku {
public:
    static constexpr const char *kZleZaznaczono = " Źle zaznaczono składniki do wydruku";

    PrzebiegWydruku(TRpReport &raport, CzesciRaportu &czesci);
    // Closes the queries, then drops the order and Id tables.
    ~PrzebiegWydruku();
    PrzebiegWydruku(const PrzebiegWydruku &) = delete;
    PrzebiegWydruku &operator=(const PrzebiegWydruku &) = delete;

    // The element filter of a station list (an Id table beyond 400 commas). Throws SqlFailure.
    const FiltrElementow &filtr(const QString &listaIdStanowisk);
    // A new order table of the Ids; returns its name. Throws SqlFailure.
    QString tabelaKolejnosci(const QList<int> &idy);
    // The run takes over a table made elsewhere (the safety-group table); its name.
    QString przejmijTabele(std::unique_ptr<TabelaKolejnosci> tabela);
    // A query of the run on the shared connection, with the values of its named parameters
    // for the first opening (parameters left out are bound as null). The run owns it.
    RpSqlDataSet *zapytanie(const QString &nazwa, const QString &sql, const QVariantMap &wartosci = {});
    // Opens the queries in the order they were made. On a failure: the warning
    // " Źle zaznaczono składniki do wydruku", false, nothing to print.
    bool otworz();
    // Margins, the counting run when numbering with the total is on, then mode 1 prints and
    // any other mode previews (returns when the preview window closes). False when nothing
    // was printed or previewed, with exactly one message: "Raport nie zawiera żadnej
    // strony." when the report's main query has no row and the report prints nothing for
    // that (no PrintIfEmpty), the engine's error when a run fails; none when the user
    // cancelled the run. The caller shows nothing more.
    bool wykonaj(int tryb, const DokumentPodgladu &dokument, const QString &tekstStopki);
    // Closes and forgets the queries (their statements go, so the tables can be dropped),
    // then drops the tables. The destructor does it too.
    void zamknij();

    // How many runs the last wykonaj made (1 or 2), for the checks of the counting run.
    int liczbaPrzebiegow() const { return m_przebiegi; }

private:
    // The report's main query is open and has no row, and the report prints nothing then.
    bool pusty() const;

    TRpReport &m_raport;
    CzesciRaportu &m_czesci;
    ZapytaniaWydruku m_zapytania;
    int m_przebiegi = 0;
};

} // namespace brym
