#pragma once
// The one write of a row of OZatrudn, the staffing of a work station at the end of a year,
// for the staffing recount, the clean-up of the employment data and the employment window.
// The row's key is the station and the year; the counts are the men, the women and the
// juveniles, and the night workers are entered by hand in the employment window only, so a
// recount leaves them as they are. A database error throws SqlFailure.

#include <QSqlDatabase>
#include <QVariant>

#include <optional>

namespace brym {

struct ZatrudnRoczne {
    int idStan = 0;
    int rok = 0;
    QVariant mezczyzni;
    QVariant kobiety;
    QVariant mlodociani;
    // Written when given (the employment window); a new row without it has 0.
    std::optional<QVariant> nocni{};
    // The threatened and the burdened of a new row; a change keeps what is stored.
    QVariant zagrozeni{};
    QVariant uciazliwi{};
};

// Changes the counts of the row of z's station and year; returns whether there was one.
bool zmienZatrudnRoczne(const QSqlDatabase &db, const ZatrudnRoczne &z);
// Inserts z as a new row.
void wstawZatrudnRoczne(const QSqlDatabase &db, const ZatrudnRoczne &z);

// Whether a year without anybody gets a row of its own when it has none yet.
enum class PustyRok { Wstaw, Pomin };
// Changes the row of z's station and year, or inserts it when there is none.
void zapiszZatrudnRoczne(const QSqlDatabase &db, const ZatrudnRoczne &z, PustyRok pusty = PustyRok::Wstaw);

// Removes the row of the station's year.
void usunZatrudnRoczne(const QSqlDatabase &db, int idStan, int rok);

} // namespace brym
