/*
 * Reads and writes single lines of the employment data file. UkladPliku decides which field
 * numbers a line carries. numeryPol walks numbers 1 to 24 through wUzyciu, and the count check,
 * the reader and the writer all take fields in that order, so the i-th value after "|" belongs to
 * the i-th number in use. czytajWiersz checks the comma count, splits the codes, then parses each
 * field, turning dates through czytajDate and codes into integers, and stops at the first refusal.
 * bladZapisu tells whether zapiszWiersz's line would read back through czytajWiersz unchanged.
 */
#include "records/transfer/PlikZatrudnienia.h"

#include "platform/Cp1250.h"

#include <QRegularExpression>

namespace brym {

QString nazwaPola(int numer)
{
    // Indexed by field number. Index 0 is a placeholder, and numbers 21 to 24 fall past the end,
    // so both give an empty name.
    static const char *const nazwy[] = {
        "", "NEP", "Nazwisko", "Imię", "PESEL", "Płeć", "Imię ojca", "Data urodzenia", "Miejsce urodzenia",
        "Data zatrudnienia", "Data zwolnienia", "Kod zawodu", "NIP", "Kod pocztowy", "Miejscowość",
        "Województwo", "Ulica", "Numer domu", "Numer mieszknia", "Typ dokumentu", "Numer dokumentu",
    };
    if (numer < 1 || numer >= int(std::size(nazwy)))
        return {};
    return QString::fromUtf8(nazwy[numer]);
}

bool UkladPliku::wUzyciu(int numerPola) const
{
    switch (numerPola) {
    // Each of the three identifiers is switched by its own bit of identPracow. When a bit is
    // clear, that field is left out of the line and every later field moves one place left.
    case pole::Pesel: return identPracow & 1;
    case pole::NIP: return identPracow & 2;
    case pole::NEP: return identPracow & 4;
    default:
        // Fields 21 to 24 exist only with the extended personal data, and every other number from
        // 1 up is always in use. Example: identPracow 1 with operacyjni off gives 18 fields,
        // namely 2 to 20 without 12.
        if (numerPola >= pole::TypPrac)
            return operacyjni && numerPola <= pole::Ostatnie;
        return numerPola >= 1;
    }
}

QList<int> UkladPliku::numeryPol() const
{
    QList<int> numery;
    for (int n = 1; n <= pole::Ostatnie; ++n)
        if (wUzyciu(n))
            numery << n;
    return numery;
}

int UkladPliku::liczbaIdentyfikatorow() const
{
    return int(wUzyciu(pole::Pesel)) + int(wUzyciu(pole::NIP)) + int(wUzyciu(pole::NEP));
}

int UkladPliku::poleIdentyfikatora() const
{
    // Any unikPracow other than 1 to 3 gives 0, which identyfikatorWUzyciu treats as no
    // identifier.
    switch (unikPracow) {
    case 1: return pole::Pesel;
    case 2: return pole::NIP;
    case 3: return pole::NEP;
    default: return 0;
    }
}

bool UkladPliku::identyfikatorWUzyciu() const
{
    const int n = poleIdentyfikatora();
    return n != 0 && wUzyciu(n);
}

bool liczbaPolPoprawna(int przecinki, const UkladPliku &uklad)
{
    // One "," before each field: 17 fields of a plain line, 21 of an extended one, and the
    // identifiers in use. Without any identifier the line carries no fewer than the writer
    // writes, and what stands past them is not read.
    const int k = uklad.liczbaIdentyfikatorow();
    // Example: with PESEL only in the plain layout, k is 1, so exactly 18 commas must follow "|".
    // With the extended data it is exactly 22.
    const int pol = (uklad.operacyjni ? 21 : 17) + k;
    return k == 0 ? przecinki >= pol : przecinki == pol;
}

QDate czytajDate(const QString &tekst, const QString &format)
{
    // A blank text gives an invalid date. czytajWiersz never passes one, since it skips empty
    // values.
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, format);
    if (d.isValid())
        return d;
    static const QRegularExpression wzor(QStringLiteral("^(\\d{1,4})[-./](\\d{1,4})[-./](\\d{1,4})$"));
    const QRegularExpressionMatch m = wzor.match(t);
    if (!m.hasMatch())
        return {};
    // The order of day, month and year as the format has them.
    const qsizetype pd = format.indexOf(QLatin1Char('d'));
    const qsizetype pm = format.indexOf(QLatin1Char('M'));
    const qsizetype py = format.indexOf(QLatin1Char('y'));
    if (pd < 0 || pm < 0 || py < 0)
        return {};
    // miejsce counts how many of the three letters stand before p in the format, which is the
    // capture's index less one. Example: "dd.MM.yyyy" has d at 0, M at 3 and y at 6, so "5/3/2020"
    // gives day "5", month "3" and year "2020".
    auto miejsce = [&](qsizetype p) { return int(p > pd) + int(p > pm) + int(p > py); };
    const QString dzien = m.captured(miejsce(pd) + 1);
    const QString miesiac = m.captured(miejsce(pm) + 1);
    const QString rok = m.captured(miejsce(py) + 1);
    // The pattern allows up to four digits in each part, but only a four-digit year with a one- or
    // two-digit day and month pass this check. Out-of-range numbers such as month 13 still reach
    // QDate, which then gives an invalid date.
    if (rok.size() != 4 || dzien.size() > 2 || miesiac.size() > 2)
        return {};
    return QDate(rok.toInt(), miesiac.toInt(), dzien.toInt());
}

namespace {

// On a non-integer text *wynik is left untouched, so the caller's default of 0 stays.
bool liczba(const QString &tekst, int *wynik)
{
    bool ok = false;
    const int v = tekst.toInt(&ok);
    if (ok)
        *wynik = v;
    return ok;
}

} // namespace

QString czytajWiersz(const QString &linia, int n, const UkladPliku &uklad, WierszDanych &w)
{
    // Cleared first so that no value from a previous line survives a refusal or an empty field.
    w = WierszDanych{};
    const QString prefiks = QStringLiteral("Błąd w wierszu nr :") + QString::number(n);

    // The line must hold exactly one "|", and the comma count after it must fit the layout;
    // otherwise no field is read.
    const qsizetype kreska = linia.indexOf(QLatin1Char('|'));
    const QString czescPol = kreska < 0 ? QString() : linia.mid(kreska + 1);
    const int przecinki = int(czescPol.count(QLatin1Char(',')));
    if (kreska < 0 || czescPol.contains(QLatin1Char('|')) || !liczbaPolPoprawna(przecinki, uklad))
        return prefiks + QStringLiteral(". Zła ilość danych.");

    // The codes: each ends with ","; what stands right before "|" is a code too.
    const QStringList tokeny = linia.left(kreska).split(QLatin1Char(','));
    // Example: "01,02,|" splits into "01", "02" and a final empty token, which ends the loop.
    // "01,,02,|" is refused at the empty middle code. A line starting with "|" has no codes at
    // all.
    for (qsizetype i = 0; i < tokeny.size(); ++i) {
        const QString kod = tokeny.at(i).trimmed();
        if (kod.isEmpty()) {
            if (i == tokeny.size() - 1)
                break;
            return prefiks + QStringLiteral(" wykryto pusty kod elementu struktury ");
        }
        w.kody << kod;
    }
    // More than kNajwiecejKodow codes is reported as a missing station, naming the last code and
    // the line number.
    if (w.kody.size() > kNajwiecejKodow)
        return QStringLiteral("Brak stanowiska o kodzie : ") + w.kody.last()
            + QStringLiteral("  lub też jednoznacznego przyporządkowania w strukturze występującego w wierszu : ")
            + QString::number(n);

    // The fields: the value before the first "," is ignored.
    const QStringList wartosci = czescPol.split(QLatin1Char(','));
    const QList<int> numery = uklad.numeryPol();
    const bool zWymaganymi = uklad.liczbaIdentyfikatorow() > 0;
    const int identyfikator = uklad.poleIdentyfikatora();
    for (qsizetype i = 0; i < numery.size(); ++i) {
        const int nr = numery.at(i);
        // The count check guarantees this index exists. On a line without identifiers, any extra
        // values past the fields in use are never reached.
        const QString wartosc = wartosci.value(i + 1).trimmed();
        // Surname, first name, sex and the persons' identifier are required only when some
        // identifier is in use. With none in use, an empty value is simply left out.
        const bool wymagane = nr == pole::Nazwisko || nr == pole::Imie || nr == pole::Plec || nr == identyfikator;
        if (wartosc.isEmpty()) {
            if (zWymaganymi && wymagane)
                return prefiks + QStringLiteral(" na pozycji : ") + QString::number(nr) + QStringLiteral(" (")
                    + nazwaPola(nr) + QLatin1Char(')');
            continue;
        }
        // The text is stored before its check, so after a refusal w may be partly filled. Only an
        // empty return means w is complete.
        w.ustaw(nr, wartosc);
        switch (nr) {
        case pole::Plec:
            if (!liczba(wartosc, &w.plec) || w.plec < 1 || w.plec > 5)
                return prefiks + QStringLiteral(" - błędna wartość kodu płci");
            break;
        case pole::DataUr:
            w.dataUr = czytajDate(wartosc, uklad.formatDaty);
            if (!w.dataUr.isValid())
                return prefiks + QStringLiteral(" - błędna wartość daty urodzenia");
            break;
        case pole::DataZatr:
            w.dataZatr = czytajDate(wartosc, uklad.formatDaty);
            if (!w.dataZatr.isValid())
                return prefiks + QStringLiteral(" - błędna wartość daty zatrudnienia");
            break;
        case pole::DataZak:
            w.dataZak = czytajDate(wartosc, uklad.formatDaty);
            if (!w.dataZak.isValid())
                return prefiks + QStringLiteral(" - błędna wartość daty zwolnienia");
            // DataZatr comes before DataZak in numeryPol, so the employment date has already been
            // parsed at this point. The same day on both dates is accepted.
            if (w.dataZatr.isValid() && w.dataZatr > w.dataZak)
                return prefiks + QStringLiteral(" - data zatrudnienia musi być mniejsza od daty zwolnienia");
            break;
        case pole::TypDok:
            if (!liczba(wartosc, &w.typDok) || w.typDok < 0 || w.typDok > 2)
                return prefiks + QStringLiteral(" - błędna wartość kodu dokumentu");
            break;
        case pole::TypPrac:
        case pole::KompSlBhp:
        case pole::TypSlBhp: {
            // Fields 21, 23 and 24 must be integers of any value, while field 22 is kept only as
            // text.
            int *cel = nr == pole::TypPrac ? &w.typPrac : nr == pole::KompSlBhp ? &w.kompSlBhp : &w.typSlBhp;
            if (!liczba(wartosc, cel))
                return prefiks + QStringLiteral(" - '") + wartosc + QStringLiteral("' is not a valid integer value");
            break;
        }
        default:
            break;
        }
    }
    // A line needs at least one of the two employment dates, even though neither field is required
    // on its own.
    if (!w.dataZatr.isValid() && !w.dataZak.isValid())
        return prefiks + QStringLiteral(" - nie określona data zatrudnienia lub zwolnienia");
    return {};
}

QString bladZapisu(const WierszDanych &w, const UkladPliku &uklad)
{
    // The checks follow the reader's order (code count, then codes, then each field in use), and
    // the first problem found becomes the message.
    if (w.kody.size() > kNajwiecejKodow)
        return QStringLiteral("ścieżka stanowiska ma więcej niż %1 kodów").arg(kNajwiecejKodow);
    // What the reader would split on or refuse: the separators, control characters (a NUL,
    // a tab, line breaks) and characters outside Windows-1250.
    auto zly = [](const QString &t) {
        for (QChar c : t)
            if (c == QLatin1Char(',') || c == QLatin1Char('|') || c.category() == QChar::Other_Control)
                return true;
        // A character that Windows-1250 cannot hold comes back changed from the round trip, so the
        // two texts differ.
        return fromWindows1250(toWindows1250(t)) != t;
    };
    for (const QString &kod : w.kody)
        if (zly(kod) || kod.trimmed().isEmpty())
            return QStringLiteral("kod elementu struktury \"%1\"").arg(kod);
    for (int nr : uklad.numeryPol())
        if (zly(w.tekst(nr)))
            return QStringLiteral("pole %1 \"%2\"").arg(nr).arg(w.tekst(nr));
    return {};
}

QString zapiszWiersz(const WierszDanych &w, const UkladPliku &uklad)
{
    QString linia;
    // Each code gets its trailing comma, the form czytajWiersz expects, followed by "|" and one
    // comma before every field in use. Example: codes "01" and "02" with PESEL only give
    // "01,02,|," followed by the 18 texts joined by commas.
    for (const QString &kod : w.kody)
        linia += kod + QLatin1Char(',');
    linia += QLatin1Char('|');
    for (int nr : uklad.numeryPol())
        linia += QLatin1Char(',') + w.tekst(nr);
    return linia;
}

} // namespace brym
