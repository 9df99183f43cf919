/*
 * Lays out and runs the report of one attachment. The constructor builds two sub-detail bands: one
 * for number, dates and title, one for the stretching text. It hides the logo and enterprise bands
 * and draws a footer line. Wczytaj opens the OZALACZNIK query and binds it to the bands and
 * fields. Zamknij unbinds and closes it. Wykonaj uses the single kept form: it reads, then runs
 * the shared printout pipeline, and closes the query on every path.
 */
#include "printouts/attachment/TrpZalacznikFrm.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "platform/Messages.h"
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "reportengine/controls/RpShape.h"

#include <QDateTime>
#include <QScopeGuard>

namespace brym {

namespace {

// Creates a database text control at a fixed place on the band. The height is half the font size,
// e.g. 5 for size 10, and AutoSize is off so the given width holds.
TRpDBText *pole(TRpCustomBand *band, double left, double top, double width, double size,
                const QString &nazwa)
{
    auto *p = new TRpDBText(band);
    p->AutoSize = false;
    p->Font.size = size;
    p->Size()->SetLeft(left);
    p->Size()->SetTop(top);
    p->Size()->SetWidth(width);
    p->Size()->SetHeight(size * 0.5);
    p->SetDataField(nazwa);
    return p;
}

// A date of the record: empty for none and for the zero date of the old data (1899-12-30).
QDate data(const RpDataSet &ds, const char *nazwa)
{
    const int i = ds.fieldIndex(QString::fromLatin1(nazwa));
    // The value is null when the field is missing or the dataset is past its last row.
    const QVariant v = i < 0 || ds.eof() ? QVariant() : ds.fieldValue(i);
    const QDate d = v.isNull() ? QDate() : v.toDateTime().date();
    // A null value, and the zero date 1899-12-30, both come back as an invalid QDate, so callers
    // print nothing for them.
    return d == QDate(1899, 12, 30) ? QDate() : d;
}

} // namespace

TrpZalacznikFrm::TrpZalacznikFrm(QObject *owner) : TRpRaportModulu(owner, rpOrientationPortrait)
{
    TytulPodgladu = QStringLiteral("Raport - Załącznik");
    PrintIfEmpty = true;
    // No print date and no enterprise band on an attachment.
    Czesci.RpBand5->SetEnabled(false);
    // The logo band's handler sets drukuj to false on every pass, so the logo never prints.
    // RpBand1 still hangs under it for the top space.
    Czesci.RpBLogo->OnBeforePrint = [](TRpCustomBand *, bool &drukuj) { drukuj = false; };
    // Positions below are measured from the printable width w. For example, the number field sits
    // at w − 15 and is 15 wide, so it ends at the right edge.
    const double w = Szerokosc();
    RpBand1 = new TRpChildBand(this); // only the empty space at the top of the first page
    RpBand1->SetParentBand(Czesci.RpBLogo);
    RpBand1->Size()->SetHeight(10);

    RpSubDetail1 = new TRpSubDetail(this);
    RpSubDetail1->Size()->SetHeight(26);
    // Neither sub-detail prints when the query gives no row.
    RpSubDetail1->SetPrintIfEmpty(false);
    lZalacznik = Etykieta(RpSubDetail1, w - 60, 0, 45, QStringLiteral("Załącznik nr "), 10, true);
    lZalacznik->SetAlignment(rpAlignRight);
    dbNrZal = pole(RpSubDetail1, w - 15, 0, 15, 10, QStringLiteral("NRZAL"));
    dbNrZal->Font.bold = true;
    lDataWpr = Etykieta(RpSubDetail1, w - 60, 6, 30, QStringLiteral("Data wpisu"));
    dbDataWpr = nullptr;
    lDataWaz = Etykieta(RpSubDetail1, w - 60, 11, 30, QStringLiteral("Data ważności"));
    // These two unnamed labels carry the entry and expiry date values. The before-print handler
    // captures them to fill in.
    auto *wpr = Etykieta(RpSubDetail1, w - 28, 6, 28);
    auto *waz = Etykieta(RpSubDetail1, w - 28, 11, 28);
    dbTytul = pole(RpSubDetail1, 0, 18, w, 11, QStringLiteral("TYTUL"));
    dbTytul->SetAlignment(rpAlignCenter);
    dbTytul->AutoStretch = true;

    RpSubDetail2 = new TRpSubDetail(this);
    RpSubDetail2->Size()->SetHeight(6);
    RpSubDetail2->SetPrintIfEmpty(false);
    dbTresc = pole(RpSubDetail2, 0, 1, w, 10, QStringLiteral("TRESC"));
    dbTresc->AutoStretch = true;

    auto *linia = new TRpShape(Czesci.RpBand2);
    linia->Shape = rpsHorLine;
    linia->Size()->SetLeft(0);
    linia->Size()->SetTop(0);
    linia->Size()->SetWidth(w);
    linia->Size()->SetHeight(1);
    Czesci.rpStopka->SetAlignment(rpAlignCenter);

    RpSubDetail1->OnBeforePrint = [this, wpr, waz](TRpCustomBand *, bool &) {
        for (TRpLabel *l : {lDataWpr, wpr, lDataWaz, waz})
            l->Enabled = false;
        if (!m_zalacznik || !m_zDatami)
            return;
        const QDate dataWpr = data(*m_zalacznik, "DATAWPR");
        const QDate dataWaz = data(*m_zalacznik, "DATAWAZ");
        // The entry-date line is shown whenever dates are asked for, even with an empty value. The
        // expiry line appears only for a valid expiry date.
        lDataWpr->Enabled = wpr->Enabled = true;
        wpr->SetCaption(dataWpr.isValid() ? FormatyProgramu::formatDate(dataWpr) : QString());
        if (dataWaz.isValid()) {
            lDataWaz->Enabled = waz->Enabled = true;
            waz->SetCaption(FormatyProgramu::formatDate(dataWaz));
        }
    };
    Czesci.RpBand2->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        // The footer shows "/ N", where N is the page count kept in Czesci.liczbaStron.
        Czesci.rpLiczStr->SetCaption(QStringLiteral("/ ") + QString::number(Czesci.liczbaStron));
    };
}

TrpZalacznikFrm::~TrpZalacznikFrm() { Zamknij(); }

bool TrpZalacznikFrm::Wczytaj(int idZalacznika, bool zDatami)
{
    // Closes any earlier query first, so the report never holds two datasets.
    Zamknij();
    m_blad.clear();
    m_zDatami = zDatami;
    // Every parameter in the statement gets the attachment Id. The statement has only :Id.
    m_zalacznik = m_zapytania.otworzTeraz(
        QStringLiteral("QRYZALACZNIK"),
        QStringLiteral("SELECT Id, NRZAL, TYTUL, TRESC, DATAWPR, DATAWAZ FROM OZALACZNIK WHERE Id = :Id"),
        [idZalacznika](const QString &) { return QVariant(idZalacznika); });
    if (!m_zalacznik) {
        // The query set's error text is kept, so Wykonaj can show the database's reason.
        m_blad = m_zapytania.blad();
        return false;
    }
    RpSubDetail1->SetDataSet(m_zalacznik);
    RpSubDetail2->SetDataSet(m_zalacznik);
    // The text fields need the dataset as well as their bands.
    for (TRpDBText *p : {dbNrZal, dbTytul, dbTresc})
        p->DataSet = m_zalacznik;
    return true;
}

void TrpZalacznikFrm::Zamknij()
{
    // The fields are unbound before the queries close, so no control keeps the dataset. Clearing
    // m_zalacznik makes the date handler skip dates.
    for (TRpDBText *p : {dbNrZal, dbTytul, dbTresc})
        p->DataSet = nullptr;
    m_zapytania.zamknij();
    m_zalacznik = nullptr;
}

TrpZalacznikFrm &TrpZalacznikFrm::instancja()
{
    // The form is created on the first call and reused by every later Wykonaj.
    static TrpZalacznikFrm *forma = new TrpZalacznikFrm;
    return *forma;
}

bool TrpZalacznikFrm::Wykonaj(int idZalacznika, int tryb, bool zDatami, const QString &stopka)
{
    TrpZalacznikFrm &f = instancja();
    // The run's tables and queries go on every path.
    const auto zakonczenie = qScopeGuard([&f] { f.Zamknij(); });
    if (!f.Wczytaj(idZalacznika, zDatami)) {
        // The one message of this failed run (the pipeline shows those of the others).
        Messages::error(f.m_blad.isEmpty() ? QString::fromUtf8(PrzebiegWydruku::kZleZaznaczono) : f.m_blad);
        return false;
    }
    // Printing or previewing, and the footer, are handled by the shared pipeline under the layout
    // name StruktZalacz.
    return WykonajWydruk(f, tryb, stopka, QStringLiteral("StruktZalacz"));
}

} // namespace brym
