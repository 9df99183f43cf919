/*
 * Drives one printout run of a TRpReport. The run owns its queries, order tables and element
 * filter until zamknij. Calls go in this order: zapytanie for each data set, otworz to bind
 * parameters and open them, then wykonaj for the counting pass and the print or preview. Two
 * process-wide hooks, the preview display and the wait window, live in function-local statics.
 * zamknij, which the destructor also calls, detaches the queries from the report before destroying
 * them.
 */
#include "printouts/PrzebiegWydruku.h"

#include "core/GlownaBazaDanych.h"
#include "core/OpcjeModulu.h"
#include "platform/Messages.h"
#include "printouts/export/TExportRp.h"
#include "reportengine/RpPrinter.h"

#include <QScopeGuard>

namespace brym {

namespace {
PokazPodgladu &pokaz()
{
    // Empty until ustawPokazPodgladu is called; a preview then calls nothing.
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
    : m_raport(raport), m_czesci(czesci)
{
}

PrzebiegWydruku::~PrzebiegWydruku() { zamknij(); }

const FiltrElementow &PrzebiegWydruku::filtr(const QString &lista)
{
    // The old filter is destroyed before the new one is constructed.
    m_filtr.reset();
    m_filtr = std::make_unique<FiltrElementow>(lista);
    return *m_filtr;
}

QString PrzebiegWydruku::tabelaKolejnosci(const QList<int> &idy)
{
    // The run keeps the table until zamknij; the name is returned for use in SQL text.
    m_tabele.push_back(std::make_unique<TabelaKolejnosci>(idy));
    return m_tabele.back()->nazwa();
}

QString PrzebiegWydruku::przejmijTabele(std::unique_ptr<TabelaKolejnosci> tabela)
{
    m_tabele.push_back(std::move(tabela));
    return m_tabele.back()->nazwa();
}

RpSqlDataSet *PrzebiegWydruku::zapytanie(const QString &nazwa, const QString &sql,
                                         const QVariantMap &wartosci)
{
    QSqlQuery q(GlownaBazaDanych());
    q.setForwardOnly(true);
    // A statement that cannot be prepared fails at the opening, inside the guard.
    q.prepare(sql);
    // The values are kept unbound and matched to parameters at each otworz.
    m_zapytania.push_back({std::make_unique<RpSqlDataSet>(nazwa, std::move(q)), wartosci});
    return m_zapytania.back().dane.get();
}

bool PrzebiegWydruku::otworz()
{
    for (Zapytanie &z : m_zapytania) {
        QList<std::pair<QString, QVariant>> wartosci;
        // Each parameter is matched to a key ignoring case, and the last matching key wins. A
        // parameter with no key gets a null QVariant.
        for (const QString &nazwa : z.dane->parameterNames()) {
            QVariant v;
            for (auto it = z.wartosci.cbegin(); it != z.wartosci.cend(); ++it)
                if (it.key().compare(nazwa, Qt::CaseInsensitive) == 0)
                    v = it.value();
            wartosci.emplaceBack(nazwa, v);
        }
        // The first query that fails stops the loop with one warning, and later queries stay
        // closed.
        if (!z.dane->reopen(wartosci)) {
            Messages::warning(QString::fromUtf8(kZleZaznaczono));
            return false;
        }
    }
    return true;
}

namespace {
// The one message of a run that did not end in pages: none when the user cancelled it.
bool zglosNiepowodzenie(const TRpReport &raport)
{
    // A cancelled run shows nothing. An empty LastError falls back to a generic message.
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
    // A missing or inactive main data set never counts as empty.
    return !m_raport.PrintIfEmpty && glowne && glowne->active() && glowne->recordCount() == 0;
}

bool PrzebiegWydruku::wykonaj(int tryb, const DokumentPodgladu &dokument, const QString &tekstStopki)
{
    // m_przebiegi ends at 0 for an empty report, 1 without numbering and 2 with it.
    m_przebiegi = 0;
    if (pusty()) {
        Messages::warning(TExportRp::BrakStron());
        return false;
    }
    // The margin options are millimetres; the page keeps tenths of a millimetre.
    m_raport.Page()->SetNativeValue(TRpPage::TopMarginIndex, qRound(brym::marginesGorny() * 10));
    m_raport.Page()->SetNativeValue(TRpPage::BottomMarginIndex, qRound(brym::marginesDolny() * 10));
    m_czesci.przygotuj(GlownaBazaDanych());
    const bool numeracja = brym::opcjeModulu().NumStr;
    m_czesci.ustawNumeracje(numeracja, tekstStopki);
    if (numeracja) {
        const OknoOczekiwania &okno = oknoOczekiwania();
        // Each window hook is optional.
        if (okno.pokaz)
            okno.pokaz();
        // The guard closes the wait window on every way out of this block, including the failure
        // return and exceptions.
        const auto zamknijOkno = qScopeGuard([&okno] {
            if (okno.zamknij)
                okno.zamknij();
        });
        ++m_przebiegi;
        const bool ok = m_raport.CountPages();
        if (ok && m_raport.RpPrinter)
            m_czesci.liczbaStron = m_raport.RpPrinter->PageCount();
        // The counting printer is discarded so the shown run makes its own; only the page count is
        // kept.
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
        DokumentPodgladu d = dokument;
        d.Raport = &m_raport;
        d.Poziomo = m_raport.Page()->Orientation() == rpOrientationLandscape;
        // The lambda captures d by value and reads the hook when the preview fires.
        m_raport.OnPreview = [d](TRpPrinter *printer) {
            if (pokazPodgladu())
                pokazPodgladu()(printer, d);
        };
        ok = m_raport.PreviewModal();
        // Cleared so the report holds no reference to this run after it.
        m_raport.OnPreview = nullptr;
    }
    // A success short-circuits; a failure reports the message and returns false.
    return ok || zglosNiepowodzenie(m_raport);
}

void PrzebiegWydruku::zamknij()
{
    // The report forgets the queries before they go.
    for (TRpCustomBand *b : m_raport.AllBands())
        if (auto *sub = qobject_cast<TRpSubDetail *>(b))
            for (const Zapytanie &z : m_zapytania)
                if (sub->DataSet() == z.dane.get())
                    sub->SetDataSet(nullptr);
    for (const Zapytanie &z : m_zapytania) {
        if (m_raport.DataSet() == z.dane.get())
            m_raport.SetDataSet(nullptr);
        m_raport.DataSets.removeAll(z.dane.get());
    }
    m_zapytania.clear();
    m_tabele.clear();
    m_filtr.reset();
}

} // namespace brym
