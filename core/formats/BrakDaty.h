#pragma once
// Date columns that hold a date or "no date" (validity dates of attachments and of protective
// equipment): "no date" is stored as day 0 of the old date arithmetic, 30 December 1899 at
// midnight, never as NULL. Windows and printouts read and write such columns through these
// helpers; a NULL found in the database reads as "no date" too.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace brym {

// 1899-12-30, the stored "no date".
inline const QDate kBrakDaty{1899, 12, 30};

// The stored value of a date column read from the database: an invalid date for "no date"
// (day 0 or NULL), else its day.
QDate dzienZBazy(const QVariant &wartosc);
// The value to store for a day: midnight of the day, or day 0 for an invalid date.
QDateTime dzienDoBazy(const QDate &dzien);
// The day in the program's short date format, or the empty text for "no date".
QString tekstDnia(const QDate &dzien);
QString tekstDnia(const QVariant &wartoscZBazy);

} // namespace brym
