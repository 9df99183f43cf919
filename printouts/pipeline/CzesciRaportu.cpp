/*
 * Builds the page parts every printout shares: a page header with the print date, a title band
 * with the company logo, name, address, phone and tax numbers, and a page footer with its text and
 * "Strona n / total". Positions are given in 96-dpi pixels and turned into report units by px.
 * After construction, przygotuj loads the company row for idFirmy, and the title band's
 * before-print handler copies that data into its labels and fits the logo. liczbaStron is read
 * when the footer prints, so it must be set before then.
 */
#include "printouts/pipeline/CzesciRaportu.h"

#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace brym {

// Pixels at 96 per inch to native units, rounded to the nearest: 96 gives kRpNativePerInch and 48
// gives half of it.
int px(double piksele) { return int(std::lround(piksele * kRpNativePerInch / 96.0)); }

TRpLabel *dodajEtykiete(TRpCustomBand *pasmo, int left, int top, int width, int height,
                        const QString &tekst, double rozmiar, bool pogrubiona)
{
    auto *l = new TRpLabel(pasmo);
    TRpPrintableSize *s = l->Size();
    s->SetNativeValue(TRpPrintableSize::LeftIndex, px(left));
    s->SetNativeValue(TRpPrintableSize::TopIndex, px(top));
    s->SetNativeValue(TRpPrintableSize::WidthIndex, px(width));
    s->SetNativeValue(TRpPrintableSize::HeightIndex, px(height));
    // AutoSize off keeps the label in the box given, so long text does not push neighbouring
    // labels.
    l->AutoSize = false;
    l->Font.size = rozmiar;
    l->Font.bold = pogrubiona;
    l->SetCaption(tekst);
    return l;
}

TRpMemo *dodajNotatke(TRpCustomBand *pasmo, int left, int top, int width, int height, double rozmiar,
                      bool pogrubiona)
{
    auto *m = new TRpMemo(pasmo);
    TRpPrintableSize *s = m->Size();
    s->SetNativeValue(TRpPrintableSize::LeftIndex, px(left));
    s->SetNativeValue(TRpPrintableSize::TopIndex, px(top));
    s->SetNativeValue(TRpPrintableSize::WidthIndex, px(width));
    s->SetNativeValue(TRpPrintableSize::HeightIndex, px(height));
    m->AutoSize = false;
    m->Font.size = rozmiar;
    m->Font.bold = pogrubiona;
    return m;
}

void ustawTekst(TRpMemo *notatka, const QString &tekst)
{
    QString t = tekst;
    // The two-character pairs go first; replacing lone "\r" first would turn "\n\r" into two
    // breaks and add a blank line. "tel. 1\n\rfax 2" becomes "tel. 1\nfax 2".
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    notatka->SetLines(RpSplitMemoText(t));
}

TRpBand *dodajPasmo(TRpReport &raport, TRpBandType typ, int wysokosc, const QString &nazwa)
{
    TRpBand *b = raport.CreateBand(typ);
    b->setObjectName(nazwa);
    b->Size()->SetNativeValue(TRpBandSize::HeightIndex, px(wysokosc));
    return b;
}

TRpSubDetail *dodajPodszczegol(TRpReport &raport, int wysokosc, const QString &nazwa,
                               QObject *master)
{
    auto *b = new TRpSubDetail(&raport);
    b->setObjectName(nazwa);
    b->Size()->SetNativeValue(TRpBandSize::HeightIndex, px(wysokosc));
    b->SetPrintIfEmpty(false);
    if (master)
        b->SetMaster(master);
    return b;
}

QVariant wartoscPola(const RpDataSet *dane, const QString &nazwa)
{
    // A null QVariant also comes back for an inactive dataset or one at its end, not only for a
    // missing one.
    if (!dane || !dane->active() || dane->eof())
        return QVariant();
    const int i = dane->fieldIndex(nazwa);
    return i < 0 ? QVariant() : dane->fieldValue(i);
}

QString pole(const RpDataSet *dane, const QString &nazwa)
{
    if (!dane || !dane->active() || dane->eof())
        return QString();
    const int i = dane->fieldIndex(nazwa);
    // Unlike wartoscPola, this gives the field's display text, untrimmed.
    return i < 0 ? QString() : dane->fieldText(i);
}

MiejsceLogo DopasujLogo(const QSize &obraz)
{
    constexpr int kLewa = 3, kSzer = 200, kWys = 100;
    MiejsceLogo m;
    // An empty or invalid size (such as a logo that did not load) gives the default place, which
    // rpBLogoBeforePrint treats as no logo.
    if (obraz.width() <= 0 || obraz.height() <= 0)
        return m;
    // A logo that fits the 200 × 100 box prints at its own size, top left at (3, 0), unstretched.
    if (obraz.width() <= kSzer && obraz.height() <= kWys) {
        m.prostokat = QRect(kLewa, 0, obraz.width(), obraz.height());
        return m;
    }
    m.rozciagniety = true;
    const double wys = double(obraz.height()) / kWys;
    const double szer = double(obraz.width()) / kSzer;
    // Example: 400 × 100 gives ratios 1 and 2, so width is the limit: h = 50 and the box (3, 25,
    // 200, 50) is centred vertically. A 100 × 300 logo gives w = 33 and the box (86, 0, 33, 100).
    // qMax keeps extreme proportions from giving a zero side.
    if (wys <= szer) {
        const int h = qMax(1, int(obraz.height() * double(kSzer) / obraz.width()));
        m.prostokat = QRect(kLewa, (kWys - h) / 2, kSzer, h);
    } else {
        const int w = qMax(1, int(obraz.width() * double(kWys) / obraz.height()));
        m.prostokat = QRect(kLewa + (kSzer - w) / 2, 0, w, kWys);
    }
    return m;
}

CzesciRaportu::CzesciRaportu(TRpReport &raport) : m_raport(raport)
{
    RpBand5 = dodajPasmo(raport, rbPageHeader, 20, QStringLiteral("RpBand5"));
    rplDataWydr = dodajEtykiete(RpBand5, 520, 2, 180, 16, QString(), 8);
    rplDataWydr->setObjectName(QStringLiteral("rplDataWydr"));

    RpBLogo = dodajPasmo(raport, rbTitle, 110, QStringLiteral("RpBLogo"));
    rpLogo = new TRpImage(RpBLogo);
    rpLogo->setObjectName(QStringLiteral("rpLogo"));
    // Name and address start at 215, just right of the 3 + 200 logo box.
    rpNazwa = dodajEtykiete(RpBLogo, 215, 4, 480, 20, QString(), 12, true);
    rpNazwa->setObjectName(QStringLiteral("rpNazwa"));
    rpAdres = dodajEtykiete(RpBLogo, 215, 30, 480, 18);
    rpAdres->setObjectName(QStringLiteral("rpAdres"));
    rpTel = dodajNotatke(RpBLogo, 215, 52, 230, 36);
    rpTel->setObjectName(QStringLiteral("rpTel"));
    rpNip = dodajNotatke(RpBLogo, 455, 52, 240, 36);
    rpNip->setObjectName(QStringLiteral("rpNip"));
    RpBLogo->OnBeforePrint = [this](TRpCustomBand *, bool &) { rpBLogoBeforePrint(); };

    RpBand2 = dodajPasmo(raport, rbPageFooter, 22, QStringLiteral("RpBand2"));
    rpStopka = dodajEtykiete(RpBand2, 0, 3, 520, 16, QString(), 8);
    rpStopka->setObjectName(QStringLiteral("rpStopka"));
    rpsdStr = new TRpSysData(RpBand2);
    rpsdStr->setObjectName(QStringLiteral("rpsdStr"));
    rpsdStr->SetData(rpsPageNumber);
    rpsdStr->SetText(QStringLiteral("Strona "));
    rpsdStr->AutoSize = false;
    // The page number ends where the total begins: "Strona 8 / 8", whatever the widths.
    rpsdStr->SetAlignment(rpAlignRight);
    TRpPrintableSize *s = rpsdStr->Size();
    s->SetNativeValue(TRpPrintableSize::LeftIndex, px(520));
    s->SetNativeValue(TRpPrintableSize::TopIndex, px(3));
    s->SetNativeValue(TRpPrintableSize::WidthIndex, px(110));
    s->SetNativeValue(TRpPrintableSize::HeightIndex, px(16));
    rpsdStr->Font.size = 8;
    rpLiczStr = dodajEtykiete(RpBand2, 630, 3, 70, 16, QString(), 8);
    rpLiczStr->setObjectName(QStringLiteral("rpLiczStr"));
    // Reads liczbaStron at the moment the footer prints.
    RpBand2->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        rpLiczStr->SetCaption(QStringLiteral(" / ") + QString::number(liczbaStron));
    };
}

void CzesciRaportu::przygotuj(const QSqlDatabase &db)
{
    rplDataWydr->SetCaption(QStringLiteral("Wydrukowano : ")
                            + FormatyProgramu::formatDate(brym::Sesja::dataWydruku()));
    const bool logo = brym::opcjeModulu().WydrZnakFirm;
    RpBLogo->SetEnabled(logo);
    // Company data is reset on every preparation, so a run with the logo band off, or with no
    // company row, shows nothing from an earlier run.
    m_firma = DaneFirmy();
    if (!logo)
        return;
    QSqlQuery q = sqlRun(db,
                         QStringLiteral("SELECT  skrotnazwa, miejscow, adres, kodpocz, "
                                        "telefon, fax, nip, nrregon, pliklogo FROM OStrukt"
                                        " WHERE id = ?"),
                         {idFirmy});
    if (q.next()) {
        auto t = [&q](int i) { return q.value(i).toString(); };
        m_firma.skrotNazwa = t(0);
        // Postal code, town, then street: columns 3, 1 and 2 of the query.
        m_firma.adres = t(3) + QStringLiteral(" ") + t(1) + QStringLiteral(", ") + t(2);
        // The "\n\r" breaks are turned into single line breaks by ustawTekst when the band prints.
        m_firma.telefon = QStringLiteral("tel. ") + t(4) + QStringLiteral("\n\r") + QStringLiteral("fax ") + t(5);
        m_firma.nip = QStringLiteral("NIP : ") + t(6) + QStringLiteral("\n\r") + QStringLiteral("Regon : ") + t(7);
        const QString plik = t(8).trimmed();
        if (!plik.isEmpty()) {
            const QString sciezka = brym::SciezkaLogo(plik);
            QImageReader czytnik(sciezka);
            m_firma.logo = czytnik.read();
            // A file that cannot be read leaves logo null, so the band prints without it after the
            // message.
            if (m_firma.logo.isNull())
                Messages::information(QString::fromUtf8(kBrakLogo) + QFileInfo(sciezka).absoluteFilePath());
        }
    }
}

void CzesciRaportu::rpBLogoBeforePrint()
{
    rpNazwa->SetCaption(m_firma.skrotNazwa);
    rpAdres->SetCaption(m_firma.adres);
    ustawTekst(rpTel, m_firma.telefon);
    ustawTekst(rpNip, m_firma.nip);
    const MiejsceLogo m = DopasujLogo(m_firma.logo.size());
    // A logo with no box is hidden and given an empty picture; each side is kept at least 1 unit
    // so the element never has a zero size.
    rpLogo->Visible = !m.prostokat.isEmpty();
    rpLogo->SetPicture(m.prostokat.isEmpty() ? QImage() : m_firma.logo);
    rpLogo->SetStretch(m.rozciagniety);
    TRpPrintableSize *s = rpLogo->Size();
    s->SetNativeValue(TRpPrintableSize::LeftIndex, px(m.prostokat.left()));
    s->SetNativeValue(TRpPrintableSize::TopIndex, px(m.prostokat.top()));
    s->SetNativeValue(TRpPrintableSize::WidthIndex, px(qMax(1, m.prostokat.width())));
    s->SetNativeValue(TRpPrintableSize::HeightIndex, px(qMax(1, m.prostokat.height())));
}

void CzesciRaportu::ustawNumeracje(bool wlaczona, const QString &tekstStopki)
{
    // Footer text is cut to 120 characters; with numbering off the text is cleared and the page
    // number and total are disabled together.
    rpStopka->SetCaption(wlaczona ? tekstStopki.left(120) : QString());
    rpsdStr->Enabled = wlaczona;
    rpLiczStr->Enabled = wlaczona;
}

} // namespace brym
