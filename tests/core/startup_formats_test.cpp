/*
 * Tests the program's own date and number formats in FormatyProgramu. After reset() dates use
 * yyyy-MM-dd and the dot is the decimal separator, whatever the locale. setShortDateFormat changes
 * both formatting and parsing, so the test resets this shared state before and after changing it.
 */
#include "core/formats/FormatyProgramu.h"

#include <gtest/gtest.h>

using brym::FormatyProgramu;

TEST(FormatyProgramu, DatesInTheProgramFormatNotTheLocale)
{
    FormatyProgramu::reset();
    EXPECT_EQ(FormatyProgramu::shortDateFormat(), "yyyy-MM-dd");
    EXPECT_EQ(FormatyProgramu::dateSeparator(), QChar('-'));
    EXPECT_EQ(FormatyProgramu::decimalSeparator(), QChar('.'));

    struct Case {
        const char *format;
        QDate date;
        const char *text;
    } cases[] = {
        {"yyyy-MM-dd", {2024, 3, 5}, "2024-03-05"},
        {"dd.MM.yyyy", {2024, 12, 31}, "31.12.2024"},
        {"dd/MM/yyyy", {2000, 2, 29}, "29/02/2000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        FormatyProgramu::setShortDateFormat(c.format);
        EXPECT_EQ(FormatyProgramu::formatDate(c.date), c.text);
        EXPECT_EQ(FormatyProgramu::parseDate(c.text), c.date);
    }
    FormatyProgramu::reset();
    // Parsing trims spaces and takes month and day without leading zeros. An impossible date,
    // another field order or empty text gives an invalid QDate.
    EXPECT_EQ(FormatyProgramu::parseDate(" 2024-3-5 "), QDate(2024, 3, 5));
    for (const char *bad : {"", "2024-02-30", "05-03-2024", "abc"})
        EXPECT_FALSE(FormatyProgramu::parseDate(bad).isValid()) << bad;
    EXPECT_EQ(FormatyProgramu::formatDate(QDate()), "");
    EXPECT_EQ(FormatyProgramu::formatDateTime(QDateTime(QDate(2024, 1, 2), QTime(7, 8, 9))),
              "2024-01-02 07:08:09");
    EXPECT_EQ(FormatyProgramu::formatNumber(1234.5, 2), "1234.50");
}
