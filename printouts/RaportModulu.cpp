/*
 * Builds the shared layout of the module's reports in millimetres: a header band with the print
 * date, a title band with the logo and the enterprise's OStrukt data, and a footer with the page
 * number and total. Band hooks fill the captions on every run. PoliczStrony sets margins and the
 * footer and, with numbering on, runs Prepare so that LiczbaStron holds the total before the real
 * run. WykonajWydruk then prints, or previews after an optional hook set by
 * UstawPrzygotowaniePodgladu.
 */
#include "printouts/RaportModulu.h"

#include "core/FormatyProgramu.h"
#include "core/GlownaBazaDanych.h"
#include "core/StrukturaDrzewa.h"
#include "core/TfrmSort.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "reportengine/RpPrinter.h"

#include <QImage>
#include <QSqlQuery>

namespace brym {

namespace {

std::function<void(TRpRaportModulu &, const QString &)> &przygotowaniePodgladu()
{
    static std::function<void(TRpRaportModulu &, const QString &)> f;
    return f;
}

QString tekst(const QSqlQuery &q, int i) { return q.value(i).toString(); }

} // namespace

TRpRaportModulu::TRpRaportModulu(QObject *owner, TRpOrientation orientacja)
    : TRpReport(owner, rpUnitMM)
{
    Page()->SetOrientation(orientacja);
    Page()->SetPaperSize(rpPaperA4);
    RefitBands();
    Options = rpoFirstPageHeader | rpoLastPageFooter;

    RpBandNaglowek = CreateBand(rbPageHeader);
    RpBandNaglowek->Size()->SetHeight(6);
    // Etykieta makes a label half its font size tall, so font 8 gives 4 mm.
    rplDataWydr = Etykieta(RpBandNaglowek, 0, 0, 80, QString(), 8);

    RpBLogo = CreateBand(rbTitle);
    RpBLogo->Size()->SetHeight(30);
    rpLogo = new TRpImage(RpBLogo);
    rpLogo->SetPixelBounds(3, 0, 200, 100);
    rpSkrotNazwa = Etykieta(RpBLogo, 60, 0, 120, QString(), 12, true);
    rpAdres = Etykieta(RpBLogo, 60, 7, 120);
    rpTel = Etykieta(RpBLogo, 60, 13, 60);
    rpNip = Etykieta(RpBLogo, 120, 13, 60);

    RpBandStopka = CreateBand(rbPageFooter);
    RpBandStopka->Size()->SetHeight(10);
    // The footer text leaves 45 mm on the right: the page number starts 40 mm from the right and
    // the total 18 mm from it.
    rpStopka = Etykieta(RpBandStopka, 0, 1, Szerokosc() - 45, QString(), 8);
    rpsdStr = new TRpSysData(RpBandStopka);
    rpsdStr->Size()->SetLeft(Szerokosc() - 40);
    rpsdStr->Size()->SetTop(1);
    rpsdStr->Size()->SetWidth(22);
    rpsdStr->AutoSize = false;
    rpsdStr->SetData(rpsPageNumber);
    rpsdStr->SetText(QStringLiteral("Strona "));
    rpsdStr->SetAlignment(rpAlignRight);
    rpLiczStr = Etykieta(RpBandStopka, Szerokosc() - 18, 1, 18);

    // Fires on every run, the counting one included; PrzedWydrukiem runs after the date is set.
    OnBeforePrint = [this](TCustomRpReport *, bool &) {
        rplDataWydr->SetCaption(QStringLiteral("Wydrukowano : ")
                                + FormatyProgramu::formatDate(StrukturaDrzewa::dataWydruku()));
        if (PrzedWydrukiem)
            PrzedWydrukiem();
    };
    RpBLogo->OnBeforePrint = [this](TRpCustomBand *, bool &drukuj) {
        // With the option off, the band is hidden and the query is skipped.
        drukuj = TfrmSort::opcje().WydrZnakFirm;
        if (!drukuj)
            return;
        QSqlQuery q = sqlRun(GlownaBazaDanych(),
                             QStringLiteral("SELECT  skrotnazwa, miejscow, adres, kodpocz, "
                                            "telefon, fax, nip, nrregon, pliklogo FROM OStrukt "
                                            "WHERE id = ?"),
                             {IdFirmy});
        // With no enterprise row, every caption and the logo are blanked.
        const bool jest = q.next();
        rpSkrotNazwa->SetCaption(jest ? tekst(q, 0) : QString());
        rpAdres->SetCaption(jest ? tekst(q, 3) + QStringLiteral(" ") + tekst(q, 1)
                                       + QStringLiteral(", ") + tekst(q, 2)
                                 : QString());
        rpTel->SetCaption(jest ? QStringLiteral("tel. ") + tekst(q, 4) + QStringLiteral("\n\r")
                                     + QStringLiteral("fax ") + tekst(q, 5)
                               : QString());
        rpNip->SetCaption(jest ? QStringLiteral("NIP : ") + tekst(q, 6) + QStringLiteral("\n\r")
                                     + QStringLiteral("Regon : ") + tekst(q, 7)
                               : QString());
        const QString plik = jest ? tekst(q, 8).trimmed() : QString();
        // The box and picture are reset on each run, so an earlier logo or scaled size does not
        // carry over.
        rpLogo->SetPixelBounds(3, 0, 200, 100);
        rpLogo->SetPicture(QImage());
        if (plik.isEmpty())
            return;
        const QString sciezka = TfrmSort::SciezkaLogo(plik);
        QImage obraz(sciezka);
        if (obraz.isNull()) {
            Messages::warning(QStringLiteral(
                                  "Brak pliku ze znakiem firmowym w następującej lokalizacji :")
                              + QStringLiteral("\r\n") + sciezka);
            return;
        }
        // For example, a 400×100 image is scaled into a 200×50 box and stretched. A smaller image
        // keeps the 200×100 box unstretched.
        const bool zaDuzy = obraz.width() > 200 || obraz.height() > 100;
        if (zaDuzy) {
            const QSize s = obraz.size().scaled(200, 100, Qt::KeepAspectRatio);
            rpLogo->SetPixelBounds(3, 0, s.width(), s.height());
        }
        rpLogo->SetStretch(zaDuzy);
        rpLogo->SetPicture(obraz);
    };
    RpBandStopka->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        // LiczbaStron stays 0 until counted; UstawStopke disables this label when numbering is
        // off.
        rpLiczStr->SetCaption(QStringLiteral(" / ") + QString::number(LiczbaStron));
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
    // The height is half the font size, in millimetres.
    s->SetHeight(size * 0.5);
    l->SetCaption(caption);
    return l;
}

void TRpRaportModulu::UstawStopke(bool numerowanie, const QString &tekst)
{
    // The footer text is cut to 120 characters.
    rpStopka->SetCaption(numerowanie ? tekst.left(120) : QString());
    rpsdStr->Enabled = numerowanie;
    rpLiczStr->Enabled = numerowanie;
}

bool PoliczStrony(TRpRaportModulu &raport, const QString &stopka)
{
    raport.Page()->SetTopMargin(TfrmSort::marginesGorny());
    raport.Page()->SetBottomMargin(TfrmSort::marginesDolny());
    // Bands are refitted after the margins change.
    raport.RefitBands();
    const bool numerowanie = TfrmSort::opcje().NumStr;
    raport.UstawStopke(numerowanie, stopka);
    if (numerowanie) {
        if (!raport.Prepare())
            return false;
        // With no printer after Prepare, the total becomes 0.
        raport.LiczbaStron = raport.RpPrinter ? raport.RpPrinter->PageCount() : 0;
        // The counting printer is deleted so the real run makes its own.
        delete raport.RpPrinter;
        raport.RpPrinter = nullptr;
    }
    return true;
}

bool WykonajWydruk(TRpRaportModulu &raport, int tryb, const QString &stopka,
                   const QString &skrot)
{
    if (!PoliczStrony(raport, stopka))
        return false;
    if (tryb == 1)
        return raport.Print();
    // The hook is optional; without it the preview runs as is.
    if (przygotowaniePodgladu())
        przygotowaniePodgladu()(raport, skrot);
    return raport.PreviewModal();
}

void UstawPrzygotowaniePodgladu(std::function<void(TRpRaportModulu &, const QString &)> f)
{
    przygotowaniePodgladu() = std::move(f);
}

} // namespace brym
