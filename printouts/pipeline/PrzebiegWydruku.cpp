/*
 * Drives one printout run. Query setup and closing are handed to ZapytaniaWydruku, while wykonaj
 * checks for an empty main query, sets the margins and prepares the report parts. It then makes an
 * optional counting run to learn the page total before printing or previewing. The preview and
 * please-wait hooks live in function-local statics, which windows or tests replace through the
 * setters.
 */
#include "printouts/pipeline/PrzebiegWydruku.h"

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "platform/Messages.h"
#include "reportengine/print/RpPrinter.h"

#include <QScopeGuard>

namespace brym {

namespace {
// The export says the same of a report without a page.
const QString kBrakStron = QStringLiteral("Raport nie zawiera żadnej strony.");

// A function-local static is built on first use, so setting the hook does not depend on the order
// in which statics of other files are initialised.
PokazPodgladu &pokaz()
{
    static PokazPodgladu p;
    return p;
}
OknoOczekiwania &oknoOczekiwania()
{
    static OknoOczekiwania o;
    return o;
}
} // namespace

void ustawPokazPodgladu(PokazPodgladu p) { pokaz() = std::move(p); }
const PokazPodgladu &pokazPodgladu() { return pokaz(); }
void ustawOknoOczekiwania(OknoOczekiwania okno) { oknoOczekiwania() = std::move(okno); }

PrzebiegWydruku::PrzebiegWydruku(TRpReport &raport, CzesciRaportu &czesci)
    : m_raport(raport), m_czesci(czesci), m_zapytania(raport)
{
}

PrzebiegWydruku::~PrzebiegWydruku() { zamknij(); }

const FiltrElementow &PrzebiegWydruku::filtr(const QString &lista) { return m_zapytania.filtr(lista); }

QString PrzebiegWydruku::tabelaKolejnosci(const QList<int> &idy)
{
    return m_zapytania.tabelaKolejnosci(idy);
}

QString PrzebiegWydruku::przejmijTabele(std::unique_ptr<TabelaKolejnosci> tabela)
{
    return m_zapytania.przejmijTabele(std::move(tabela));
}

RpSqlDataSet *PrzebiegWydruku::zapytanie(const QString &nazwa, const QString &sql,
                                         const QVariantMap &wartosci)
{
    return m_zapytania.zapytanie(nazwa, sql, wartosci);
}

bool PrzebiegWydruku::otworz()
{
    if (m_zapytania.otworz())
        return true;
    Messages::warning(QString::fromUtf8(kZleZaznaczono));
    return false;
}

namespace {
// The one message of a run that did not end in pages: none when the user cancelled it.
bool zglosNiepowodzenie(const TRpReport &raport)
{
    // A cancelled run stays silent. Otherwise the engine's last error is shown, or a generic text
    // when that error is empty. The function always returns false, so callers can return its
    // result directly.
    if (!raport.Cancelled)
        Messages::error(raport.LastError().isEmpty() ? QStringLiteral("Błąd w trakcie tworzenia raportu")
                                                    : raport.LastError());
    return false;
}
} // namespace

bool PrzebiegWydruku::pusty() const
{
    // A report that prints its headings for no rows (PrintIfEmpty) has a page to show.
    const RpDataSet *glowne = m_raport.DataSet();
    // A missing or inactive main dataset is not treated as empty, so the run goes on.
    return !m_raport.PrintIfEmpty && glowne && glowne->active() && glowne->recordCount() == 0;
}

bool PrzebiegWydruku::wykonaj(int tryb, const DokumentPodgladu &dokument, const QString &tekstStopki)
{
    // Reset first, so an early return leaves the count at 0 runs.
    m_przebiegi = 0;
    if (pusty()) {
        Messages::warning(kBrakStron);
        return false;
    }
    // The margin options are millimetres; the page keeps tenths of a millimetre.
    m_raport.Page()->SetNativeValue(TRpPage::TopMarginIndex, qRound(brym::marginesGorny() * 10));
    m_raport.Page()->SetNativeValue(TRpPage::BottomMarginIndex, qRound(brym::marginesDolny() * 10));
    // The parts are prepared before either run, so the logo band state and the enterprise's data
    // are in place for the counting run as well as for the real one.
    m_czesci.przygotuj(GlownaBazaDanych());
    const bool numeracja = brym::opcjeModulu().NumStr;
    m_czesci.ustawNumeracje(numeracja, tekstStopki);
    if (numeracja) {
        const OknoOczekiwania &okno = oknoOczekiwania();
        if (okno.pokaz)
            okno.pokaz();
        // The scope guard closes the please-wait window on every exit from this block, including
        // the early return after a failed count and an exception thrown by CountPages.
        const auto zamknijOkno = qScopeGuard([&okno] {
            if (okno.zamknij)
                okno.zamknij();
        });
        ++m_przebiegi;
        const bool ok = m_raport.CountPages();
        // The total is read from the counting run's printer before that printer is deleted and
        // cleared, so the second run starts with a new printer.
        if (ok && m_raport.RpPrinter)
            m_czesci.liczbaStron = m_raport.RpPrinter->PageCount();
        delete m_raport.RpPrinter;
        m_raport.RpPrinter = nullptr;
        if (!ok)
            return zglosNiepowodzenie(m_raport);
    }
    ++m_przebiegi;
    bool ok;
    if (tryb == 1) {
        ok = m_raport.Print();
    } else {
        // The copy captured by value carries the report pointer and its orientation into the hook.
        // OnPreview is cleared after the modal preview, so a later run does not call this lambda.
        DokumentPodgladu d = dokument;
        d.Raport = &m_raport;
        d.Poziomo = m_raport.Page()->Orientation() == rpOrientationLandscape;
        m_raport.OnPreview = [d](TRpPrinter *printer) {
            if (pokazPodgladu())
                pokazPodgladu()(printer, d);
        };
        ok = m_raport.PreviewModal();
        m_raport.OnPreview = nullptr;
    }
    // On success the expression short-circuits and no message is shown. On failure
    // zglosNiepowodzenie shows one message and yields false.
    return ok || zglosNiepowodzenie(m_raport);
}

void PrzebiegWydruku::zamknij() { m_zapytania.zamknij(); }

} // namespace brym
