/*
 * Describes the fields of a person record in a fixed table: column name, title, length limit and,
 * for coded columns, the list of texts and the code of the first one. poleOsoby finds an entry by
 * its index, and tekstKodu and kodTekstu convert between a stored code and its text.
 * poleOsobyWidoczne decides whether a field is shown, given the identification bit set and whether
 * operational staff are in use.
 */
#include "records/PolaOsoby.h"

#include <array>

namespace brym {

namespace {

// A free-text field: no list of texts and first code 0.
PoleOsoby tekstowe(const char *kolumna, const QString &tytul, int limit)
{
    return {QString::fromLatin1(kolumna), tytul, limit, {}, 0};
}

// A coded field: the text pozycje[i] is stored as pierwszyKod + i. PLEC starts at 1, so code 3 is
// "kob. w ciąży".
PoleOsoby kodowane(const char *kolumna, const QString &tytul, const QStringList &pozycje, int pierwszyKod)
{
    return {QString::fromLatin1(kolumna), tytul, 0, pozycje, pierwszyKod};
}

} // namespace

const PoleOsoby &poleOsoby(int indeks)
{
    // Built once, on the first call. Callers index this array by the pola:: constants, so entries
    // must stay in that order.
    static const std::array<PoleOsoby, pola::kLiczba> pola{
        tekstowe("NEP", QStringLiteral("NEP"), 15),
        tekstowe("NAZWISKO", QStringLiteral("Nazwisko"), 50),
        tekstowe("IMIE", QStringLiteral("Imię"), 30),
        tekstowe("PESEL", QStringLiteral("PESEL"), 15),
        kodowane("PLEC", QStringLiteral("Płeć"),
                 {QStringLiteral("mężczyzna"), QStringLiteral("kobieta"), QStringLiteral("kob. w ciąży"),
                  QStringLiteral("młodociany"), QStringLiteral("młodociana")}, 1),
        tekstowe("IMOJCA", QStringLiteral("Imię ojca"), 15),
        tekstowe("DATAUR", QStringLiteral("Data urodzenia"), 0),
        tekstowe("MIEJSCEUR", QStringLiteral("Miejsce urodzenia"), 50),
        tekstowe("NIP", QStringLiteral("NIP"), 15),
        tekstowe("KODPOCZ", QStringLiteral("Kod"), 6),
        tekstowe("MIEJSCOW", QStringLiteral("Miejscowość"), 32),
        tekstowe("WOJEW", QStringLiteral("Województwo"), 32),
        tekstowe("ULICA", QStringLiteral("Ulica"), 32),
        tekstowe("NRUL", QStringLiteral("Nr domu"), 9),
        tekstowe("NRMIESZ", QStringLiteral("Nr miesz."), 9),
        kodowane("TYPDOK", QStringLiteral("Typ dokumentu"),
                 {QStringLiteral(" - "), QStringLiteral("Dowód"), QStringLiteral("Paszport")}, 0),
        tekstowe("NRDOK", QStringLiteral("Nr dokumentu"), 15),
        kodowane("TYPPRAC", QStringLiteral("Typ Pracownika"), {QStringLiteral("cywilny"), QStringLiteral("operacyjny")}, 0),
        tekstowe("STOPSL", QStringLiteral("Stopień służbowy"), 30),
        kodowane("TYPSLBHP", QStringLiteral("Typ służby bhp"),
                 {QString(), QStringLiteral("etatowa"), QStringLiteral("nie etatowa")}, 0),
        kodowane("KOMPSLBHP", QStringLiteral("Kompetencje"),
                 {QString(), QStringLiteral("posiada"), QStringLiteral("nie posiada")}, 0),
    };
    // Indices are 1-based: index 1 gives NEP. An index of 0 or above kLiczba makes at() throw
    // std::out_of_range.
    return pola.at(std::size_t(indeks - 1));
}

QString PoleOsoby::tekstKodu(const QVariant &kod) const
{
    bool ok = false;
    // Code 2 of TYPDOK (first code 0) gives i = 2, "Paszport". Code 0 of PLEC (first code 1) gives
    // i = -1 and so an empty text.
    const int i = kod.toInt(&ok) - pierwszyKod;
    // A null value gives an empty text even when toInt reports a successful conversion.
    return ok && !kod.isNull() && i >= 0 && i < pozycje.size() ? pozycje.at(i) : QString();
}

QVariant PoleOsoby::kodTekstu(const QString &tekst) const
{
    // The comparison is exact and case-sensitive. For TYPSLBHP and KOMPSLBHP an empty text is
    // itself in the list and maps to code 0.
    const int i = int(pozycje.indexOf(tekst));
    return i < 0 ? QVariant() : QVariant(i + pierwszyKod);
}

bool poleOsobyWidoczne(int indeks, int identPracow, bool operacyjni)
{
    // identPracow is a bit set: 1 shows PESEL, 2 shows NIP, 4 shows NEP, so 5 shows PESEL and NEP.
    // Fields before TypPrac are always shown; TypPrac and those after it only when operacyjni is
    // set.
    switch (indeks) {
    case pola::PESEL: return identPracow & 1;
    case pola::NIP: return identPracow & 2;
    case pola::NEP: return identPracow & 4;
    default: return indeks < pola::TypPrac || operacyjni;
    }
}

} // namespace brym
