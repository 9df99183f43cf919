/*
 * Counts the persons employed on a work station at a date by sex class, finds the station's last
 * assessed session and sets the station's staffing change flag when a class moves between zero and
 * non-zero. Each function taking a QSqlDatabase builds a PreparedStatements over it and calls its
 * PreparedStatements twin. The counting functions share zlicz, which adds up klasyPlci of every
 * Plec the query returns. ZmStrZatrOsoby rebuilds the counts from before a sex change out of the
 * counts after it, because only the new code is still stored.
 */
#include "records/employment/ZmianaStanuZatr.h"

#include "platform/SqlRun.h"


namespace brym {

// Only code 5 sets two classes (juveniles and the last class): 5 gives {0,0,0,1,1}. Any code
// outside 1..5, including the 0 that toInt makes of a NULL, gives all zeros, so that person counts
// in no class.
LiczbyPlci klasyPlci(int plec)
{
    LiczbyPlci k{};
    switch (plec) {
    case 1: k[0] = 1; break;
    case 2: k[1] = 1; break;
    case 3: k[2] = 1; break;
    case 4: k[3] = 1; break;
    case 5: k[3] = 1; k[4] = 1; break;
    default: break;
    }
    return k;
}

namespace {

// Reads column 0 of each row as the Plec. A person with two open rows on the station counts twice.
LiczbyPlci zlicz(QSqlQuery &q)
{
    LiczbyPlci razem{};
    while (sqlNext(q)) {
        const LiczbyPlci k = klasyPlci(q.value(0).toInt());
        for (size_t i = 0; i < razem.size(); ++i)
            razem[i] += k[i];
    }
    return razem;
}

} // namespace

LiczbyPlci LiczZatrPlec(const QSqlDatabase &db, int idStan, const QDate &data)
{
    PreparedStatements sql(db);
    return LiczZatrPlec(sql, idStan, data);
}

LiczbyPlci LiczZatrPlec(PreparedStatements &sql, int idStan, const QDate &data)
{
    // The join on IdPrac = IdOsoby brings in the person's Plec. A row counts when it began on or
    // before the date and has no end or ends on or after it, so both the start day and the end day
    // count.
    QSqlQuery &q = sql.runNamed(
        QStringLiteral("SELECT Plec FROM Opracow,Odanos  WHERE IDStan = :IdStan"
                       " AND IdPrac = IdOsoby AND DataZatr <= :DataSes "
                       " AND (DataZak is null  or ((DataZak is not null) and (DataZak >= :DataSes)))"),
        {{QStringLiteral("IdStan"), idStan}, {QStringLiteral("DataSes"), data}});
    return zlicz(q);
}

LiczbyPlci LiczZatrPlecOsoby(const QSqlDatabase &db, int idStan, const QDate &data, int idOsoby)
{
    PreparedStatements sql(db);
    return LiczZatrPlecOsoby(sql, idStan, data, idOsoby);
}

LiczbyPlci LiczZatrPlecOsoby(PreparedStatements &sql, int idStan, const QDate &data, int idOsoby)
{
    QSqlQuery &q = sql.runNamed(
        QStringLiteral("SELECT Plec FROM Opracow,Odanos  WHERE IdPrac = :IdPrac AND IDStan = :IdStan"
                       " AND IdPrac = IdOsoby AND DataZatr <= :DataSes "
                       " AND (DataZak is null  or ((DataZak is not null) and (DataZak >= :DataSes)))"),
        {{QStringLiteral("IdPrac"), idOsoby}, {QStringLiteral("IdStan"), idStan}, {QStringLiteral("DataSes"), data}});
    return zlicz(q);
}

SesjaOceny DataOstSesji(const QSqlDatabase &db, int idStan)
{
    PreparedStatements sql(db);
    return DataOstSesji(sql, idStan);
}

SesjaOceny DataOstSesji(PreparedStatements &sql, int idStan)
{
    // The largest Id is taken as the last session. With no session, MAX gives NULL, toInt makes it
    // 0 and the empty SesjaOceny is returned.
    const int id = sql.scalar(QStringLiteral(" SELECT MAX(Id) FROM OSesPom WHERE OSesPom.IdStan = ?"), {idStan}).toInt();
    if (id == 0)
        return {};
    // Only that newest session is checked: it counts only with a PCzynSes row whose DataPom is
    // set, and an older assessed session is not looked for.
    const QVariant data = sql.scalar(
        QStringLiteral(" SELECT OSesPom.Data FROM OSesPom, PCzynSes   WHERE OSesPom.Id= ?"
                       "    AND OSesPom.Id = PCzynSes.IdSesjaPom "
                       "    AND PCzynSes.DataPom is not null "),
        {id});
    if (!data.isValid())
        return {};
    // Only the date part of the stored timestamp is kept.
    return {id, data.toDateTime().date()};
}

bool UstawZmStrZatr(const QSqlDatabase &db, int idStan, const LiczbyPlci &przed,
                    const LiczbyPlci &po)
{
    PreparedStatements sql(db);
    return UstawZmStrZatr(sql, idStan, przed, po);
}

bool UstawZmStrZatr(PreparedStatements &sql, int idStan, const LiczbyPlci &przed, const LiczbyPlci &po)
{
    bool zmiana = false;
    // Only a class turning empty or non-empty matters, not the size of a change. Men 3→1 sets
    // nothing, women 0→1 sets the flag. The flag is only ever set to 1 here, never cleared.
    for (size_t i = 0; i < przed.size(); ++i)
        zmiana = zmiana || ((przed[i] == 0) != (po[i] == 0));
    if (zmiana)
        sql.run(QStringLiteral(" UPDATE OStanow SET ZmStrZatr = 1 WHERE Id= ?"), {idStan});
    return zmiana;
}

void ZmStrZatrOsoby(const QSqlDatabase &db, int idOsoby, int plecPrzed)
{
    // Reads the code now stored, so this must run after the new sex code is saved, with the old
    // one passed in.
    const int plecPo = sqlScalar(db, QStringLiteral("SELECT Plec FROM ODanOs WHERE IdOsoby = ?"),
                                 {idOsoby}).toInt();
    if (plecPo == plecPrzed)
        return;
    // DISTINCT lists a station once even when the person has several rows on it. Stations whose
    // structure element has a DataUsun are left out.
    QSqlQuery stanowiska = sqlRun(db,
        QStringLiteral(" SELECT DISTINCT OPracow.IdStan FROM OPracow, OStrukt "
                       "  WHERE OPracow.IdPrac = ?   AND OPracow.IdStan = OStrukt.Id "
                       "   AND OStrukt.DataUsun is null"),
        {idOsoby});
    QList<int> ids;
    while (sqlNext(stanowiska))
        ids << stanowiska.value(0).toInt();
    // The ids are collected and the result released before the loop runs its own queries on the
    // same connection.
    stanowiska.finish();

    const LiczbyPlci stare = klasyPlci(plecPrzed);
    const LiczbyPlci nowe = klasyPlci(plecPo);
    for (int idStan : ids) {
        const SesjaOceny sesja = DataOstSesji(db, idStan);
        if (!sesja.istnieje())
            continue;
        // The person counts once per row of the station valid at the session date.
        const int wiersze = sqlScalar(db,
            QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE IdStan = ? AND IdPrac = ?"
                           " AND DataZatr <= ? AND (DataZak IS NULL OR DataZak >= ?)"),
            {idStan, idOsoby, sesja.data, sesja.data}).toInt();
        // A person with no row valid at the session date changed nothing there.
        if (wiersze == 0)
            continue;
        const LiczbyPlci po = LiczZatrPlec(db, idStan, sesja.data);
        // Each of the person's rows is moved back from the new classes to the old ones. With one
        // row, old code 1 and new code 2, and counts now {2,1,0,0,0}, przed is {3,0,0,0,0}. The
        // women class went 0→1, so the flag is set.
        LiczbyPlci przed = po;
        for (size_t i = 0; i < przed.size(); ++i)
            przed[i] += wiersze * (stare[i] - nowe[i]);
        UstawZmStrZatr(db, idStan, przed, po);
    }
}

} // namespace brym
