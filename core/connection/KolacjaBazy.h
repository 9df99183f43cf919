#pragma once
// Databases made by earlier versions of the program had an ICU collation on a locale
// (PL_PL, 'LOCALE=pl') as the default collation of UTF8, and so on every text column. On a
// Firebird 3 server such a collation takes the server down at its first use after the server
// unloaded its engine in a quiet spell. The program moves such a database onto UNICODE when
// it opens it (core/formats/PolskiPorzadek.h keeps the Polish order without the collation):
//  - first, in a transaction of its own, each text BLOB column on such a collation gets an
//    empty twin on UNICODE ("BRYMK_" and its name, numbered where names begin alike), which
//    nothing else sees;
//  - then, in one transaction, every other change: the BLOBs copied into their twins, the
//    twins put in place of the columns (same name, position, segment size, rights granted
//    on it and comment), every CHAR and VARCHAR column retyped onto UNICODE through a
//    passing domain (length, NOT NULL and default kept; the engine rebuilds its indexes),
//    the primary keys and unique constraints over them dropped and made again as they were,
//    and UNICODE made the default of UTF8 again; a column on a case-insensitive locale
//    collation goes onto UNICODE_CI;
//  - last, attached anew, the locale collations dropped, now used by nothing; one the
//    engine still holds loaded ("in use", nothing in the database using it) stays,
//    harmless, for a later opening to drop. One that stays for another reason (something
//    still uses it) fails the move: the database is not opened, and the next opening names
//    what uses it.
// A failure of the second step changes nothing but the twins, which the next opening takes
// up again. A database without such a collation costs one query.
// An object that reads a column to be moved or holds the collation (a view, a procedure, a
// function, a package, a trigger, a CHECK constraint, an index on an expression, a computed
// column; a COLLATE in its body, a text variable, parameter or result) is not rebuilt: it
// would keep the collation in use (or stop a column from being retyped or dropped), so a
// database with one is refused before any change (KolacjaPrzeszkody.h), the object named for
// the administrator to drop (and make again once the program has started), the outermost
// first. So is, by name, what the move cannot carry over: an array column (it cannot be
// retyped), a foreign key over or onto a column to be moved, a column on a locale collation
// with no counterpart on UNICODE (accent-insensitive, NO PAD, NUMERIC-SORT).

#include <QSqlDatabase>
#include <QString>

namespace brym {

// The first line of every refusal.
inline const QString kKolacjaNiePrzystosowana = QStringLiteral(
    "Nie udało się przystosować bazy danych do tej wersji programu (porządek alfabetyczny).");
// The beginning of the text returned when the database could not be moved.
inline const QString kKolacjaNieprzestawiona = kKolacjaNiePrzystosowana + QStringLiteral(
    "\n\rZamknij program na pozostałych komputerach i uruchom go ponownie; gdy to nie pomoże, "
    "skontaktuj się z administratorem.");
// The whole text returned when a view uses a column to be moved: %1 the view, %2 the
// column (TABLE.COLUMN, or VIEW.COLUMN for a text the view computes). Another object in the
// way is named in the same words: "Przeszkodą jest procedura P, która korzysta z kolumny
// T.C. Usuń tę procedurę ...", "... korzysta z porządku alfabetycznego PL_PL w parametrze
// S.", "... widoku V." (it reads a view in the way).
inline const QString kKolacjaWidok = kKolacjaNiePrzystosowana + QStringLiteral(
    "\n\rPrzeszkodą jest widok %1, który korzysta z kolumny %2. Usuń ten widok z bazy danych "
    "i uruchom program ponownie; później widok można utworzyć na nowo.");

// Moves the database of db (auto-committing, no transaction open; it should wait for locks)
// off the collations on an ICU locale as said above. Returns an empty text when done or when
// there was nothing to do, else the Polish text telling why the database cannot be used yet,
// the engine's error below it.
QString PrzeniesZKolacjiLokalnej(const QSqlDatabase &db);

} // namespace brym
