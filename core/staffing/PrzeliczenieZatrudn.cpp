/*
 * Recomputes the yearly employment rows for each station of one person, or of everyone when idPrac
 * is 0. For each year from the smallest to the largest in ozatrudn, it counts the people employed
 * on the last day of the year by their Plec code and writes the counts. A second routine moves a
 * person's start date in OStanZatr back to their earliest employment date.
 */
#include "core/staffing/PrzeliczenieZatrudn.h"

#include "core/staffing/ZapisOkresow.h"
#include "core/staffing/ZapisZatrudnRoczne.h"
#include "platform/SqlRun.h"

#include <QDate>
#include <QList>

namespace brym {

namespace {

struct Stan {
    int mezczyzni = 0;
    int kobiety = 0;
    int mlodociani = 0;
};

QList<int> stanowiskaOsoby(const QSqlDatabase &db, int idPrac)
{
    QSqlQuery q = idPrac != 0
        ? sqlRun(db, QStringLiteral("SELECT distinct IDStan FROM OPracow  WHERE IDPRAC = ?"), {idPrac})
        : sqlRun(db, QStringLiteral("SELECT distinct IDStan FROM OPracow "));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// A person counts when they started on or before 31 December and ended on or after 1 January of
// the next year, or not at all; for 2020 an end on 2020-12-31 does not count.
Stan stanNaKoniecRoku(const QSqlDatabase &db, int idStan, int rok)
{
    QSqlQuery q = sqlRun(db,
        QStringLiteral("SELECT Plec FROM ODanOs, OPracow WHERE ODanOs.IdOsoby = OPracow.IdPrac"
                       " AND IdStan = ? AND (DataZatr <=  ?) AND (DataZak IS NULL  OR DataZak >= ?)"),
        {idStan, QDate(rok, 12, 31), QDate(rok + 1, 1, 1)});
    Stan s;
    while (q.next()) {
        // A NULL Plec reads as 0 and, like any code not listed, is counted nowhere.
        switch (q.value(0).toInt()) {
        case 1: ++s.mezczyzni; break;
        case 2: case 3: ++s.kobiety; break;
        case 4: case 5: ++s.mlodociani; break;
        default: break;
        }
    }
    return s;
}

void zapiszStan(const QSqlDatabase &db, int idStan, int rok, const Stan &s)
{
    // A row made by the recount starts with none threatened or burdened (0, not unknown);
    // a year nobody was employed in gets no row of its own here.
    ZatrudnRoczne z{idStan, rok, s.mezczyzni, s.kobiety, s.mlodociani};
    z.zagrozeni = 0;
    z.uciazliwi = 0;
    zapiszZatrudnRoczne(db, z, PustyRok::Pomin);
}

} // namespace

void WeryfikujZatrudn(const QSqlDatabase &db, int idPrac, PostepPrzeliczenia *postep)
{
    QSqlQuery lata = sqlRun(db, QStringLiteral("select min(rok), max(rok) from ozatrudn"));
    const bool jest = lata.next();
    const int od = jest ? lata.value(0).toInt() : 0;
    const int doRoku = jest ? lata.value(1).toInt() : 0;
    lata.finish();
    // An empty table gives NULL min and max, which read as 0, so nothing is recounted.
    if (od == 0 && doRoku == 0)
        return;

    const QList<int> stanowiska = stanowiskaOsoby(db, idPrac);
    if (postep)
        postep->rozpocznij(QString::fromUtf8(kOpisWeryfikacji), int(stanowiska.size()));
    // Ends the progress however the loop is left, including when a recount throws, once the
    // progress was started.
    struct Koniec {
        PostepPrzeliczenia *p;
        ~Koniec() { if (p) p->zakoncz(); }
    } koniec{postep};
    for (int idStan : stanowiska) {
        if (postep)
            postep->krok();
        for (int rok = od; rok <= doRoku; ++rok)
            zapiszStan(db, idStan, rok, stanNaKoniecRoku(db, idStan, rok));
    }
}

void OdswiezOStanZatr(const QSqlDatabase &db)
{
    QSqlQuery osoby = sqlRun(db,
        QStringLiteral(" SELECT IdPrac FROM OStanZatr GROUP BY IdPrac HAVING COUNT (IdPrac)=1  "));
    QList<int> ids;
    while (osoby.next())
        ids << osoby.value(0).toInt();
    osoby.finish();
    for (int id : ids) {
        const QVariant najwczesniej =
            sqlScalar(db, QStringLiteral(" SELECT MIN(DataZatr) FROM OPracow WHERE IdPrac = ?"), {id});
        if (najwczesniej.isNull() || !najwczesniej.isValid())
            continue;
        const QVariant obecnie =
            sqlScalar(db, QStringLiteral(" SELECT DataZatr FROM OStanZatr WHERE IdPrac = ?"), {id});
        // The start only moves backwards: a NULL current date, or one already on or before the
        // earliest, is left as it is.
        if (obecnie.isNull() || obecnie.toDateTime() <= najwczesniej.toDateTime())
            continue;
        ZapisOkresow(db).ustawPoczatek(id, najwczesniej);
    }
}

} // namespace brym
