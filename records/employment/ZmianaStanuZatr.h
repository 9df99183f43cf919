#pragma once
// The staffing change flag of work stations (OStanow.ZmStrZatr): tells the risk assessment
// that the composition of a station's staff changed since its last assessment session.
//
// Callers follow one pattern around a change of persons or employment on a station:
// DataOstSesji; when a session exists, LiczZatrPlec at its date before the change; the
// change; LiczZatrPlec again at the same date; UstawZmStrZatr with both counts.

#include "platform/PreparedStatements.h"

#include <QDate>
#include <QSqlDatabase>
#include <array>

namespace brym {

// Persons of a station by class, in this order: men (Plec 1), Plec 2, Plec 3,
// juveniles (Plec 4 or 5), Plec 5. A person with Plec 5 counts in the last two classes.
using LiczbyPlci = std::array<int, 5>;

// The classes a sex code falls in, as 0/1 per class.
LiczbyPlci klasyPlci(int plec);

struct SesjaOceny {
    int id = 0;   // 0: the station has no assessed session
    QDate data;
    bool istnieje() const { return id != 0; }
};

// Counts of the persons employed on the station at the date (each open row counts).
LiczbyPlci LiczZatrPlec(const QSqlDatabase &db, int idStan, const QDate &data);
LiczbyPlci LiczZatrPlec(PreparedStatements &sql, int idStan, const QDate &data);
// The same counted over the rows of one person only (what the person adds to the station's
// counts).
LiczbyPlci LiczZatrPlecOsoby(const QSqlDatabase &db, int idStan, const QDate &data, int idOsoby);
// The same through statements prepared once, for a run that counts line after line.
LiczbyPlci LiczZatrPlecOsoby(PreparedStatements &sql, int idStan, const QDate &data, int idOsoby);

// The station's last assessment session, when it has at least one assessed factor.
SesjaOceny DataOstSesji(const QSqlDatabase &db, int idStan);
SesjaOceny DataOstSesji(PreparedStatements &sql, int idStan);

// Sets the flag when any class changed between zero and non-zero. Returns true when set.
bool UstawZmStrZatr(const QSqlDatabase &db, int idStan, const LiczbyPlci &przed,
                    const LiczbyPlci &po);
bool UstawZmStrZatr(PreparedStatements &sql, int idStan, const LiczbyPlci &przed, const LiczbyPlci &po);

// After a change of a person's sex code from plecPrzed to the code now stored: flags every
// present work station of the person whose counts at its last session changed between
// zero and non-zero in any class.
void ZmStrZatrOsoby(const QSqlDatabase &db, int idOsoby, int plecPrzed);

} // namespace brym
