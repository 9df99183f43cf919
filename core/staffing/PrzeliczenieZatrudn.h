#pragma once
// Derived employment data brought into line with the rows of OPracow: the yearly staffing
// of work stations (OZatrudn) and the start of a person's only period in the enterprise.
// Both write statement by statement on the given connection; inside a transaction when the
// caller has started one. A database error stops them where they are (SqlFailure).

#include <QSqlDatabase>
#include <QString>

namespace brym {

// Progress shown while the staffing is recounted (one step per work station).
class PostepPrzeliczenia {
public:
    virtual ~PostepPrzeliczenia() = default;
    virtual void rozpocznij(const QString &opis, int kroki) = 0;
    virtual void krok() = 0;
    virtual void zakoncz() = 0;
};

inline constexpr const char *kOpisWeryfikacji = "Weryfikacja danych o zatrudnieniu.";

// Recounts OZatrudn for every year present in it, for the work stations of the person
// idPrac (0: of all persons). Counts are taken at the end of each year: a row employed on
// 31 December and not ended before 1 January of the next year.
void WeryfikujZatrudn(const QSqlDatabase &db, int idPrac, PostepPrzeliczenia *postep = nullptr);

// Moves the start of the only period in the enterprise of every person with exactly one
// period back to the person's earliest start on a work station, when that is earlier.
void OdswiezOStanZatr(const QSqlDatabase &db);

} // namespace brym
