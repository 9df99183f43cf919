#pragma once
// Numbers as the reports print them: about three significant digits, no trailing zeros,
// a short exponent form for very large and very small values; and the plain reading and
// writing of numbers typed into the windows. The decimal separator is always ".".

#include <QString>
#include <optional>

namespace brym {

// The report text of a value: from 1 000 000 up, or when it would need six decimals or
// more, the exponent form with two significant digits ("1.2E+6", "5.0E-5"); otherwise the
// fixed form with LiczbaMiejscDziesietnych(12, 2, value) decimals, trailing zeros removed.
// Rounding is half away from zero on the value's exact decimal expansion ("0.13" for
// 0.125), and a value that rounds to zero never prints as "-0".
QString LiczbaNaTekst(double wartosc);

// Decimals to print a value with: 2 for a value not above zero; otherwise the decimal
// exponent E (integer part of log10, towards zero) less the allowance, kept to
// 0 .. maksimum - 1 decimals as |min(E - dopuszczalne, 0)|.
int LiczbaMiejscDziesietnych(int maksimum, int dopuszczalne, double wartosc);

// The number text without trailing zeros after its separator ("." or ","), without a
// separator left dangling, and trimmed; a text without a separator is only trimmed.
QString UsunKoncoweZera(const QString &tekst);

// A typed number: "." as the separator, an optional sign and exponent, blanks around it
// allowed; nothing for an empty text, any other character, or a value that is not finite.
std::optional<double> TekstNaLiczbe(const QString &tekst);

// A stored value as plain fixed text that reads back as the same value ("12345.67", never
// "1.2E+4" or a rounded "12346").
QString LiczbaZwykla(double wartosc);

} // namespace brym
