/*
 * Sets up the module's A4 report form, laid out in millimetres, with the common parts and a helper
 * for placing labels. It runs the form through PrzebiegWydruku inside a read transaction on the
 * shared connection. Each run's OnBeforePrint sets the print-date caption and then calls the
 * form's own PrzedWydrukiem hook.
 */
#include "printouts/pipeline/RaportModulu.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "platform/SqlRun.h"
#include "core/login/Sesja.h"
#include "printouts/pipeline/PrzebiegWydruku.h"

namespace brym {

TRpRaportModulu::TRpRaportModulu(QObject *owner, TRpOrientation orientacja)
    : TRpReport(owner, rpUnitMM), Czesci(*this)
{
    Page()->SetOrientation(orientacja);
    Page()->SetPaperSize(rpPaperA4);
    RefitBands();
    Options = rpoFirstPageHeader | rpoLastPageFooter;
    // The page number and total stay at the right edge of a wider (landscape) page.
    const int przesuniecie = qRound((Szerokosc() - 190.0) * 10); // tenths of a millimetre
    for (TRpPrintable *p : {static_cast<TRpPrintable *>(Czesci.rpsdStr),
                            static_cast<TRpPrintable *>(Czesci.rpLiczStr)})
        p->Size()->SetNativeValue(TRpPrintableSize::LeftIndex,
                                  p->Size()->NativeValue(TRpPrintableSize::LeftIndex) + przesuniecie);
    // No footer text and no page numbers until a run sets them.
    Czesci.ustawNumeracje(false, QString());
    OnBeforePrint = [this](TCustomRpReport *, bool &) {
        Czesci.rplDataWydr->SetCaption(
            QStringLiteral("Wydrukowano : ")
            + FormatyProgramu::formatDate(brym::Sesja::dataWydruku()));
        if (PrzedWydrukiem)
            PrzedWydrukiem();
    };
}

double TRpRaportModulu::Szerokosc() const
{
    return Page()->Width() - Page()->LeftMargin() - Page()->RightMargin();
}

TRpLabel *TRpRaportModulu::Etykieta(TRpCustomBand *band, double left, double top, double width,
                                    const QString &caption, double size, bool bold)
{
    auto *l = new TRpLabel(band);
    l->AutoSize = false;
    l->Font.size = size;
    l->Font.bold = bold;
    TRpPrintableSize *s = l->Size();
    s->SetLeft(left);
    s->SetTop(top);
    s->SetWidth(width);
    // The label's height is half the point size in millimetres, so a 10 point label is 5 mm tall.
    s->SetHeight(size * 0.5);
    l->SetCaption(caption);
    return l;
}

TransakcjaOdczytu::TransakcjaOdczytu()
{
    QSqlDatabase db = GlownaBazaDanych();
    // A transaction is started only when the connection is open and has none. Only then does this
    // object remember that it owns the transaction; otherwise it reads inside the one already open
    // and leaves it alone.
    if (db.isOpen() && !hasOpenTransaction(db))
        m_wlasna = db.transaction();
}

TransakcjaOdczytu::~TransakcjaOdczytu()
{
    if (!m_wlasna)
        return;
    QSqlDatabase db = GlownaBazaDanych();
    // The read transaction is committed, and if the commit fails it is rolled back so the
    // connection is not left inside it.
    if (!db.commit())
        db.rollback();
}

bool WykonajWydruk(TRpRaportModulu &raport, int tryb, const QString &stopka,
                   const QString &skrot)
{
    // Declared before the run object, so it is destroyed after it. The run's destructor therefore
    // closes the queries before the transaction ends.
    TransakcjaOdczytu transakcja;
    PrzebiegWydruku przebieg(raport, raport.Czesci);
    DokumentPodgladu dokument;
    dokument.Skrot = skrot;
    dokument.Tytul = raport.TytulPodgladu;
    return przebieg.wykonaj(tryb, dokument, stopka);
}

} // namespace brym
