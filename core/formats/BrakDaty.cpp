/*
 * Converts date column values between the database and QDate, treating both the stored no-date day
 * and NULL as an invalid date, and prints days in the program's format.
 */
#include "core/formats/BrakDaty.h"

#include "core/formats/FormatyProgramu.h"

namespace brym {

QDate dzienZBazy(const QVariant &wartosc)
{
    if (wartosc.isNull() || !wartosc.isValid())
        return {};
    // A date-time value keeps only its day.
    const QDate d = wartosc.toDateTime().isValid() ? wartosc.toDateTime().date() : wartosc.toDate();
    return d == kBrakDaty ? QDate() : d;
}

QDateTime dzienDoBazy(const QDate &dzien)
{
    return QDateTime(dzien.isValid() ? dzien : kBrakDaty, QTime(0, 0));
}

QString tekstDnia(const QDate &dzien)
{
    return dzien.isValid() ? FormatyProgramu::formatDate(dzien) : QString();
}

QString tekstDnia(const QVariant &wartoscZBazy)
{
    return tekstDnia(dzienZBazy(wartoscZBazy));
}

} // namespace brym
