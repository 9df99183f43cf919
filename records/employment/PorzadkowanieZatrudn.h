#pragma once
// Clean-up and recount of the employment tables, run around an import of personal data and
// by the verification of employment data:
//   PorzadkujZatrudn   removes empty, duplicate and overlapping periods on work stations
//                      (OPracow) and duplicate open periods in the enterprise (OStanZatr),
//                      and clears the import mark Stat of both tables;
//   UzgodnijOStanZatr  normalises the periods in the enterprise;
//   ModyfZatrudn       recounts the staffing (OZatrudn) of the reference date's year from
//                      the open assignments.
// Each runs inside the caller's transaction when db has one open (under a savepoint of its
// own), else in a transaction of its own: on an error (SqlFailure) none of its statements
// stays and the error goes to the caller.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace brym {

void PorzadkujZatrudn(const QSqlDatabase &db);

void UzgodnijOStanZatr(const QSqlDatabase &db);

// The progress caption ModyfZatrudn reports before the first element.
inline constexpr const char *kKodUaktualnianegoStanowiska = "Kod uaktualnianego stanowiska : ";

// Progress of ModyfZatrudn: first (caption, empty text), then (caption, code of the element
// being recounted) for every element.
using PostepModyfZatrudn = std::function<void(const QString &etykieta, const QString &kod)>;

// Every structure element existing on the reference date (work stations and the other
// elements alike) gets its OZatrudn row of the date's year set to the numbers of men
// (Plec 1), women (2, 3) and juveniles (4, 5) on its open assignments; a missing row is
// inserted, with zeros where nobody is employed.
void ModyfZatrudn(const QSqlDatabase &db, const QDate &dataOdniesienia,
                  const PostepModyfZatrudn &postep = {});

} // namespace brym
