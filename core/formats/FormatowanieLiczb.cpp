#include "core/formats/FormatowanieLiczb.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <string>

namespace brym {

namespace {

// The exact decimal expansion of a finite value >= 0: its digits with the decimal point
// after the first `punkt` of them. A double's fraction has at most 1074 decimal digits,
// and the C library prints every digit asked for exactly.
struct Cyfry {
    std::string cyfry;
    int punkt = 0;
};

Cyfry dokladne(double modul)
{
    char bufor[1500];   // up to 309 integer digits, the point and 1100 decimals
    const int n = std::snprintf(bufor, sizeof bufor, "%.1100f", modul);
    const std::string s(bufor, std::size_t(n));
    const std::size_t kropka = s.find('.');
    return {s.substr(0, kropka) + s.substr(kropka + 1), int(kropka)};
}

// Index of the first digit other than "0", or -1 for zero.
int pierwszaZnaczaca(const Cyfry &c)
{
    const std::size_t i = c.cyfry.find_first_not_of('0');
    return i == std::string::npos ? -1 : int(i);
}

// Keeps the first k digits (k >= 1), rounding half away from zero on what is dropped.
void zaokraglij(Cyfry &c, int k)
{
    const bool wGore = std::size_t(k) < c.cyfry.size() && c.cyfry[std::size_t(k)] >= '5';
    c.cyfry.resize(std::size_t(k), '0');
    if (!wGore)
        return;
    for (int i = k - 1; i >= 0; --i) {
        if (c.cyfry[std::size_t(i)] != '9') {
            ++c.cyfry[std::size_t(i)];
            return;
        }
        c.cyfry[std::size_t(i)] = '0';
    }
    c.cyfry.insert(c.cyfry.begin(), '1');
    ++c.punkt;
}

// Integer part of log10 of the exact value (> 0), towards zero.
int wykladnik(const Cyfry &c)
{
    const int z = pierwszaZnaczaca(c);
    return z < c.punkt ? c.punkt - z - 1 : c.punkt - z;
}

int miejscaDziesietne(int maksimum, int dopuszczalne, double wartosc, const Cyfry &c)
{
    if (!(wartosc > 0))
        return 2;
    if (std::isinf(wartosc))
        return 0;
    int n = wykladnik(c) - dopuszczalne;
    if (n > 0)
        n = 0;
    n = std::abs(n);
    if (n > maksimum - 1)
        n = maksimum - 1;
    return n;
}

QString znak(bool ujemna, const Cyfry &c)
{
    return ujemna && pierwszaZnaczaca(c) >= 0 ? QStringLiteral("-") : QString();
}

// Two significant digits and an exponent of at least one digit: "1.2E+6", "5.0E-5".
QString formaWykladnicza(bool ujemna, Cyfry c)
{
    zaokraglij(c, pierwszaZnaczaca(c) + 2);
    const int z = pierwszaZnaczaca(c);
    const int e = c.punkt - z - 1;
    return znak(ujemna, c) + QLatin1Char(c.cyfry[std::size_t(z)]) + QLatin1Char('.')
           + QLatin1Char(c.cyfry[std::size_t(z) + 1]) + QLatin1Char('E')
           + QLatin1Char(e < 0 ? '-' : '+') + QString::number(std::abs(e));
}

// Fixed form with the decimals given, at most 12 significant digits before the point.
QString formaStala(bool ujemna, Cyfry c, int miejsca)
{
    const std::size_t z = c.cyfry.find_first_not_of('0');
    const int cyfryCalkowite = z == std::string::npos || int(z) >= c.punkt ? 0 : c.punkt - int(z);
    if (cyfryCalkowite > 12)
        return formaWykladnicza(ujemna, c);
    miejsca = std::min(miejsca, 12 - cyfryCalkowite);
    zaokraglij(c, c.punkt + miejsca);
    std::string calkowita = c.cyfry.substr(0, std::size_t(c.punkt));
    const std::size_t p = calkowita.find_first_not_of('0');
    calkowita = p == std::string::npos ? std::string("0") : calkowita.substr(p);
    QString tekst = znak(ujemna, c) + QString::fromLatin1(calkowita);
    if (miejsca > 0)
        tekst += QLatin1Char('.') + QString::fromLatin1(c.cyfry.substr(std::size_t(c.punkt)));
    return tekst;
}

} // namespace

int LiczbaMiejscDziesietnych(int maksimum, int dopuszczalne, double wartosc)
{
    if (!(wartosc > 0) || std::isinf(wartosc))
        return miejscaDziesietne(maksimum, dopuszczalne, wartosc, {});
    return miejscaDziesietne(maksimum, dopuszczalne, wartosc, dokladne(wartosc));
}

QString LiczbaNaTekst(double wartosc)
{
    if (std::isnan(wartosc))
        return QStringLiteral("NAN");
    if (std::isinf(wartosc))
        return wartosc > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const bool ujemna = std::signbit(wartosc);
    const Cyfry c = dokladne(std::fabs(wartosc));
    if (wartosc >= 1000000.0)
        return formaWykladnicza(false, c);
    const int miejsca = miejscaDziesietne(12, 2, wartosc, c);
    if (miejsca >= 6)
        return formaWykladnicza(ujemna, c);
    return UsunKoncoweZera(formaStala(ujemna, c, miejsca));
}

QString UsunKoncoweZera(const QString &tekst)
{
    QString s = tekst.trimmed();
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char(',')))
        return s;
    qsizetype i = s.size() - 1;
    while (i >= 0 && s.at(i) == QLatin1Char('0'))
        s[i--] = QLatin1Char(' ');
    if (i >= 0 && (s.at(i) == QLatin1Char('.') || s.at(i) == QLatin1Char(',')))
        s[i] = QLatin1Char(' ');
    return s.trimmed();
}

std::optional<double> TekstNaLiczbe(const QString &tekst)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double wartosc = c.toDouble(tekst.trimmed(), &ok);
    if (!ok || !std::isfinite(wartosc))
        return std::nullopt;
    return wartosc;
}

QString LiczbaZwykla(double wartosc)
{
    if (wartosc == 0)
        return QStringLiteral("0");
    return QString::number(wartosc, 'f', QLocale::FloatingPointShortest);
}

} // namespace brym
