#pragma once
// Databases made by earlier versions of the program had an ICU collation on a locale
// (PL_PL, 'LOCALE=pl') as the default collation of UTF8, and so on every text column. On a
// Firebird 3 server such a collation takes the server down at its first use after the server
// unloaded its engine in a quiet spell. The program moves such a database onto UNICODE when
// it opens it (core/formats/PolskiPorzadek.h keeps the Polish order without the collation):
//  - first, in a transaction of its own, each text BLOB column on such a collation gets an
//    empty twin on UNICODE ("BRYMK_" and its name), which nothing else sees;
//  - then, in one transaction, every other change: the BLOBs copied into their twins, the
//    twins put in place of the columns (same name and position), every CHAR and VARCHAR
//    column retyped onto UNICODE through a passing domain (length, NOT NULL and default
//    kept; the engine rebuilds its indexes), the primary keys and unique constraints over
//    them dropped and made again as they were, and UNICODE made the default of UTF8 again;
//  - last, attached anew, the locale collations dropped, now used by nothing; one still
//    loaded by another attachment stays, harmless, for a later opening to drop.
// A failure of the second step changes nothing but the twins, which the next opening takes
// up again. A database without such a collation costs one query.

#include <QSqlDatabase>
#include <QString>

namespace brym {

// The first line of the text returned when the database could not be moved.
inline const QString kKolacjaNieprzestawiona = QStringLiteral(
    "Nie udało się przystosować bazy danych do tej wersji programu (porządek alfabetyczny).\n\r"
    "Zamknij program na pozostałych komputerach i uruchom go ponownie; gdy to nie pomoże, "
    "skontaktuj się z administratorem.");

// Moves the database of db (auto-committing, no transaction open; it should wait for locks)
// off the collations on an ICU locale as said above. Returns an empty text when done or when
// there was nothing to do, else the Polish text telling why the database cannot be used yet,
// the engine's error below it.
QString PrzeniesZKolacjiLokalnej(const QSqlDatabase &db);

} // namespace brym
