// Report number texts, the decimals they take, trailing-zero removal, and the plain number
// texts of the edit windows.

#include "core/formats/FormatowanieLiczb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace brym;

// The values a report prints, including the rounding: half away from zero on the value's
// exact decimal expansion, and no "-0".
TEST(FormatowanieLiczb, ReportTextOfValues)
{
    const struct {
        double wartosc;
        const char *tekst;
    } cases[] = {
        {12.5, "12.5"},
        {2.5, "2.5"},
        {100, "100"},
        {1000, "1000"},
        {1234.56, "1235"},
        {999999.4, "999999"},
        {999999.6, "1000000"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.05, "0.05"},
        {0.0005, "0.0005"},
        {0.0001, "0.0001"},
        {0.00005, "5.0E-5"},
        {0.000012, "1.2E-5"},
        {0, "0"},
        {-3.25, "-3.25"},
        {-3.2, "-3.2"},
        {-1234.5, "-1234.5"},
        {1000000, "1.0E+6"},
        {1234567, "1.2E+6"},
        {12345678, "1.2E+7"},
        {9.96e6, "1.0E+7"},
        // rounding of exact halves: away from zero (the C library would give 0.12, 12.2, ...)
        {0.125, "0.13"},
        {12.25, "12.3"},
        {0.375, "0.38"},
        {1250000, "1.3E+6"},
        {-0.125, "-0.13"},
        {-0.005, "-0.01"},
        // a double just below a half rounds down: 2.675 is 2.67499999999999982236431605997495353221893310546875
        {2.675, "2.67"},
        // never "-0"
        {-0.004, "0"},
        {-0.0, "0"},
        {-1e-9, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiczbaNaTekst(c.wartosc), QString::fromLatin1(c.tekst)) << c.wartosc;
}

TEST(FormatowanieLiczb, DecimalsByMagnitudeAndMaximum)
{
    const struct {
        int maksimum, dopuszczalne;
        double wartosc;
        int miejsca;
    } cases[] = {
        {12, 2, 0, 2},        {12, 2, -5, 2},      {12, 2, -0.001, 2},
        {12, 2, 9.99, 2},     {12, 2, 0.1, 2},     {12, 2, 0.0999, 3},
        {12, 2, 10, 1},       {12, 2, 99.9, 1},    {12, 2, 100, 0},
        {12, 2, 1e9, 0},      {12, 2, 0.01, 3},    {12, 2, 0.00001, 6},
        {3, 2, 0.0005, 2},    {12, 0, 0.5, 0},     {12, 4, 123, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiczbaMiejscDziesietnych(c.maksimum, c.dopuszczalne, c.wartosc), c.miejsca)
            << c.maksimum << " " << c.dopuszczalne << " " << c.wartosc;
}

TEST(FormatowanieLiczb, TrailingZerosRemoved)
{
    const struct {
        const char *przed, *po;
    } cases[] = {
        {"12.500", "12.5"}, {"2.50", "2.5"}, {"3.", "3"},     {"0.00", "0"},
        {"7,50", "7,5"},    {"100", "100"},  {" 100 ", "100"}, {"1200.0400", "1200.04"},
        {".000", ""},       {"", ""},        {"1.0E+6", "1.0E+6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UsunKoncoweZera(QString::fromLatin1(c.przed)), QString::fromLatin1(c.po)) << c.przed;
}

TEST(FormatowanieLiczb, TypedNumbersAndTheirPlainText)
{
    const struct {
        const char *tekst;
        std::optional<double> wartosc;
    } cases[] = {
        {"12345.67", 12345.67}, {" 12.5 ", 12.5}, {"-3", -3.0}, {"1e3", 1000.0},
        {"", std::nullopt},     {"   ", std::nullopt}, {"12,5", std::nullopt},
        {"1,000", std::nullopt}, {"12.5x", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TekstNaLiczbe(QString::fromLatin1(c.tekst)), c.wartosc) << c.tekst;

    // The shown text reads back as the same value and has no exponent.
    for (double v : {12345.67, 12.3, 0.1, 18400.0, 1e20, 0.000001, -7.25, 0.0, -0.0}) {
        const QString t = LiczbaZwykla(v);
        EXPECT_FALSE(t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_EQ(TekstNaLiczbe(t), v == 0 ? 0.0 : v) << t.toStdString();
    }
    EXPECT_EQ(LiczbaZwykla(12345.67), QStringLiteral("12345.67"));
    EXPECT_EQ(LiczbaZwykla(-0.0), QStringLiteral("0"));
}

} // namespace
