/*
 * Keeps the person record's fields in one fixed table, indexed from 1, and builds on it the checks
 * of typed values, the visibility of fields under the options and the widths of grid columns.
 * ocenWartoscOsoby only judges a value: refusal, warning flag or question. przyjmijWartoscOsoby
 * shows that verdict and asks the question, and odmowaDanychOsoby applies the same refusals to the
 * texts of a whole record. Coded fields store an integer, which is the list index plus
 * pierwszyKod.
 */
#include "records/persons/PolaOsoby.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/Messages.h"
#include "platform/WierszeTekstu.h"
#include "records/persons/ZapisOsoby.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <array>

namespace brym {

namespace {

PoleOsoby tekstowe(const char *kolumna, const QString &tytul, int limit, int szerokosc)
{
    // A limit of 0 means no length check, as for the birth date. Text fields have no list and a
    // first code of 0.
    return {QString::fromLatin1(kolumna), tytul, limit, {}, 0, szerokosc};
}

PoleOsoby kodowane(const char *kolumna, const QString &tytul, const QStringList &pozycje, int pierwszyKod,
                   int szerokosc)
{
    // Coded fields have no length limit. The stored code is the list position plus pierwszyKod.
    return {QString::fromLatin1(kolumna), tytul, 0, pozycje, pierwszyKod, szerokosc};
}

} // namespace

const PoleOsoby &poleOsoby(int indeks)
{
    // Built once, on the first call. The order must follow the pola indices, because lookup is by
    // position.
    static const std::array<PoleOsoby, pola::kLiczba> pola{
        tekstowe("NEP", QStringLiteral("NEP"), 15, 94),
        tekstowe("NAZWISKO", QStringLiteral("Nazwisko"), 50, 90),
        tekstowe("IMIE", QStringLiteral("Imię"), 30, 80),
        tekstowe("PESEL", QStringLiteral("PESEL"), 15, 75),
        kodowane("PLEC", QStringLiteral("Płeć"),
                 {QStringLiteral("mężczyzna"), QStringLiteral("kobieta"), QStringLiteral("kob. w ciąży"),
                  QStringLiteral("młodociany"), QStringLiteral("młodociana")}, 1, 70),
        tekstowe("IMOJCA", QStringLiteral("Imię ojca"), 15, 80),
        tekstowe("DATAUR", QStringLiteral("Data urodzenia"), 0, 80),
        tekstowe("MIEJSCEUR", QStringLiteral("Miejsce urodzenia"), 50, 95),
        tekstowe("NIP", QStringLiteral("NIP"), 15, 80),
        tekstowe("KODPOCZ", QStringLiteral("Kod"), 6, 40),
        tekstowe("MIEJSCOW", QStringLiteral("Miejscowość"), 32, 110),
        tekstowe("WOJEW", QStringLiteral("Województwo"), 32, 100),
        tekstowe("ULICA", QStringLiteral("Ulica"), 32, 100),
        tekstowe("NRUL", QStringLiteral("Nr domu"), 9, 45),
        tekstowe("NRMIESZ", QStringLiteral("Nr miesz."), 9, 58),
        kodowane("TYPDOK", QStringLiteral("Typ dokumentu"),
                 {QStringLiteral(" - "), QStringLiteral("Dowód"), QStringLiteral("Paszport")}, 0, 78),
        tekstowe("NRDOK", QStringLiteral("Nr dokumentu"), 15, 80),
        kodowane("TYPPRAC", QStringLiteral("Typ Pracownika"), {QStringLiteral("cywilny"), QStringLiteral("operacyjny")}, 0, 81),
        tekstowe("STOPSL", QStringLiteral("Stopień służbowy"), 30, 184),
        kodowane("TYPSLBHP", QStringLiteral("Typ służby bhp"),
                 {QString(), QStringLiteral("etatowa"), QStringLiteral("nie etatowa")}, 0, 77),
        kodowane("KOMPSLBHP", QStringLiteral("Kompetencje"),
                 {QString(), QStringLiteral("posiada"), QStringLiteral("nie posiada")}, 0, 66),
    };
    // Indices run from 1. std::array::at throws std::out_of_range for 0 or for anything above
    // kLiczba.
    return pola.at(std::size_t(indeks - 1));
}

QString PoleOsoby::tekstKodu(const QVariant &kod) const
{
    bool ok = false;
    // PLEC starts at 1, so code 3 gives "kob. w ciąży". A null, non-numeric or out-of-range code
    // gives an empty string.
    const int i = kod.toInt(&ok) - pierwszyKod;
    return ok && !kod.isNull() && i >= 0 && i < pozycje.size() ? pozycje.at(i) : QString();
}

QVariant PoleOsoby::kodTekstu(const QString &tekst) const
{
    // Needs an exact text match. TYPDOK starts at 0, so "Paszport" gives 2. An unknown text gives
    // a null QVariant.
    const int i = int(pozycje.indexOf(tekst));
    return i < 0 ? QVariant() : QVariant(i + pierwszyKod);
}

PoprawnoscPesel sprawdzPesel(const QString &pesel)
{
    // Only exactly eleven ASCII digits get as far as the checksum.
    if (pesel.size() != 11)
        return PoprawnoscPesel::NieJedenascieCyfr;
    for (QChar c : pesel)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return PoprawnoscPesel::NieJedenascieCyfr;
    static constexpr int wagi[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += wagi[i] * pesel.at(i).digitValue();
    // The check digit is (10 − sum mod 10) mod 10. A sum of 101 needs 9. The outer mod turns a sum
    // ending in 0 into 0 rather than 10.
    return (10 - suma % 10) % 10 == pesel.at(10).digitValue() ? PoprawnoscPesel::Poprawny
                                                             : PoprawnoscPesel::BlednaCyfraKontrolna;
}

OcenaWartosci ocenWartoscOsoby(int indeks, const QString &tekst)
{
    OcenaWartosci ocena;
    // Empty text is always accepted, an empty PESEL included.
    if (tekst.isEmpty())
        return ocena;
    const PoleOsoby &pole = poleOsoby(indeks);
    // What the files of employment data cannot hold is not stored either: a tab, a control
    // or a format character would be refused by the import and could not be exported.
    if (const QString znak = zakazanyZnak(tekst); !znak.isEmpty()) {
        ocena.odmowa = QStringLiteral("Wpisanego tekstu nie można zapisać w polu \"%1\": %2.").arg(pole.tytul, znak);
        ocena.ostrzezenie = true;
        return ocena;
    }
    // A blank or spaces-only date is accepted, and dates skip the length limit. This branch
    // returns before the PESEL check.
    if (indeks == pola::DataUr) {
        if (!tekst.trimmed().isEmpty() && !FormatyProgramu::parseDate(tekst.trimmed()).isValid()) {
            ocena.odmowa = QStringLiteral(" Niepoprawny format daty !!!\n\r Prawidłowy format daty : ")
                + FormatyProgramu::shortDateFormat();
            ocena.ostrzezenie = true;
        }
        return ocena;
    }
    // A text longer than its column is refused, not cut: the user decides what to drop.
    if (pole.limit > 0 && tekst.size() > pole.limit) {
        // The title and the limit go into the message, e.g. "Kod" with 6.
        ocena.odmowa = QStringLiteral("Wpisany tekst jest za długi: pole \"%1\" mieści najwyżej %2 znaków.")
                           .arg(pole.tytul)
                           .arg(pole.limit);
        ocena.ostrzezenie = true;
        return ocena;
    }
    // Only the PESEL gets a content check beyond length.
    if (indeks != pola::PESEL)
        return ocena;
    switch (sprawdzPesel(tekst)) {
    case PoprawnoscPesel::NieJedenascieCyfr:
        // A malformed PESEL is refused without the warning flag, so it shows as an error. A bad
        // check digit only leads to a question.
        ocena.odmowa = QStringLiteral("Numer PESEL musi składać się z 11 cyfr.");
        break;
    case PoprawnoscPesel::BlednaCyfraKontrolna:
        ocena.pytanie = QStringLiteral("Cyfra kontrolna numeru PESEL ") + tekst
            + QStringLiteral(" jest niepoprawna.\n\rCzy mimo to zapisać ten numer?");
        break;
    case PoprawnoscPesel::Poprawny:
        break;
    }
    return ocena;
}

bool przyjmijWartoscOsoby(int indeks, const QString &tekst)
{
    const OcenaWartosci ocena = ocenWartoscOsoby(indeks, tekst);
    // Refusals flagged ostrzezenie show as warnings, the PESEL form refusal as an error. Either
    // way the value is rejected.
    if (!ocena.odmowa.isEmpty()) {
        if (ocena.ostrzezenie)
            Messages::warning(ocena.odmowa);
        else
            Messages::error(ocena.odmowa);
        return false;
    }
    // Accepted when there is no question, or when the user answers Yes.
    return ocena.pytanie.isEmpty()
        || Messages::question(ocena.pytanie, QStringLiteral("PESEL")) == Answer::Yes;
}

QString odmowaDanychOsoby(const DaneOsoby &dane)
{
    // Columns are matched to fields by name, ignoring case. Non-string values and the birth date
    // are skipped, and the first refusal found is returned. A PESEL with a bad check digit passes
    // here, since only odmowa is read.
    for (qsizetype k = 0; k < dane.kolumny.size(); ++k) {
        const QVariant &v = dane.wartosci.at(k);
        if (v.metaType().id() != QMetaType::QString)
            continue;   // codes and dates come checked by their reader
        for (int i = 1; i <= pola::kLiczba; ++i) {
            if (i == pola::DataUr || poleOsoby(i).kolumna.compare(dane.kolumny.at(k), Qt::CaseInsensitive) != 0)
                continue;
            const QString odmowa = ocenWartoscOsoby(i, v.toString()).odmowa;
            if (!odmowa.isEmpty())
                return odmowa;
        }
    }
    return {};
}

bool poleOsobyWidoczne(int indeks, int identPracow, bool operacyjni)
{
    switch (indeks) {
    // Bits of identPracow: 1 PESEL, 2 NIP, 4 NEP. A value of 5 shows PESEL and NEP and hides NIP.
    // Fields from TypPrac on are shown only with operacyjni.
    case pola::PESEL: return identPracow & 1;
    case pola::NIP: return identPracow & 2;
    case pola::NEP: return identPracow & 4;
    default: return indeks < pola::TypPrac || operacyjni;
    }
}

namespace {

// Columns of a fixed form are shown whole: a PESEL, a NIP, a postal code, a date.
QString wzorZawartosci(int indeks)
{
    switch (indeks) {
    case pola::PESEL: return QStringLiteral("00000000000");
    case pola::NIP: return QStringLiteral("000-000-00-00");
    case pola::KodPocz: return QStringLiteral("00-000");
    case pola::DataUr: return QStringLiteral("00.00.0000");
    default: return QString();
    }
}

} // namespace

int szerokoscKolumnyOsoby(const QTableView &widok, int indeks)
{
    const PoleOsoby &pole = poleOsoby(indeks);
    // A header reserves room for its title in bold (a highlighted section is drawn bold).
    QFont pogrubiona = widok.horizontalHeader()->font();
    pogrubiona.setBold(true);
    const QStyle *styl = widok.style();
    const int marginesTytulu = styl->pixelMetric(QStyle::PM_HeaderMargin, nullptr, widok.horizontalHeader());
    // The width is the largest of the table's value and the bold title plus both header margins
    // and 2 pixels.
    int szerokosc = std::max(pole.szerokosc,
                             QFontMetrics(pogrubiona).horizontalAdvance(pole.tytul) + 2 * marginesTytulu + 2);
    const QString wzor = wzorZawartosci(indeks);
    if (!wzor.isEmpty()) {
        const QFontMetrics fm(widok.font());
        int tekst = 0;   // the sample with every digit in turn (advances add up in fractions)
        // Each digit is substituted in turn, so the widest digit of the font decides the width.
        for (char c = '0'; c <= '9'; ++c)
            tekst = std::max(tekst, fm.horizontalAdvance(QString(wzor).replace(QLatin1Char('0'), QLatin1Char(c))));
        const int marginesTekstu = styl->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &widok) + 1;
        szerokosc = std::max(szerokosc, tekst + 2 * marginesTekstu + 2);
    }
    if (pole.kodowane()) {   // the texts of the codes, and each in the drop-down list that edits it
        // An unshown combo box in the grid's font measures the widest code text together with its
        // drop-down arrow.
        QComboBox lista;
        lista.setFont(widok.font());
        lista.addItems(pole.pozycje);
        szerokosc = std::max(szerokosc, lista.sizeHint().width());
    }
    return szerokosc;
}

} // namespace brym
