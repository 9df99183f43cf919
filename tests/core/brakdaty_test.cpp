// The stored "no date" of validity columns: day 0 (1899-12-30) or NULL read as none, and none
// written as day 0.

#include "core/formats/BrakDaty.h"
#include "core/formats/FormatyProgramu.h"

#include <gtest/gtest.h>

using namespace brym;

TEST(BrakDaty, DayZeroAndNullReadAsNoneAndNoneIsWrittenAsDayZero)
{
    // Five stored values: a NULL timestamp, day 0 as a timestamp and as a date (all read as no
    // date and an empty text), the day after day 0, and an ordinary day whose time of 13:05 is
    // dropped.
    const struct { QVariant zBazy; QDate dzien; const char *tekst; } przypadki[] = {
        {QVariant(QMetaType(QMetaType::QDateTime)), QDate(), ""},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDate(), ""},
        {QDate(1899, 12, 30), QDate(), ""},
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), QDate(1899, 12, 31), "1899-12-31"},
        {QDateTime(QDate(2024, 5, 10), QTime(13, 5)), QDate(2024, 5, 10), "2024-05-10"},
    };
    // The formats are reset before the loop because the expected texts come from tekstDnia.
    FormatyProgramu::reset();
    for (const auto &p : przypadki) {
        // The three no-date cases share the empty trace, so a failure among them is told apart
        // only by the compared values.
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(dzienZBazy(p.zBazy), p.dzien);
        EXPECT_EQ(tekstDnia(p.zBazy), QString::fromLatin1(p.tekst));
    }
    // Writing goes the other way: no date becomes day 0 at midnight, and a real day is stored at
    // midnight as well.
    EXPECT_EQ(dzienDoBazy(QDate()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(dzienDoBazy(QDate(2024, 5, 10)), QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
}
