/*
 * Writes OZatrudn rows keyed by station and year through sqlRun: an update first, and an insert
 * only when the update changed no row.
 */
#include "core/staffing/ZapisZatrudnRoczne.h"

#include "platform/SqlRun.h"

namespace brym {

namespace {

// QVariant::toInt gives 0 for a NULL or empty value, so missing counts count as zero.
bool pusty(const ZatrudnRoczne &z)
{
    return z.mezczyzni.toInt() == 0 && z.kobiety.toInt() == 0 && z.mlodociani.toInt() == 0;
}

} // namespace

// Nocni is set only when given, so a recount leaves hand-entered values alone. Zagrozeni and
// Uciazliwi are never changed here.
bool zmienZatrudnRoczne(const QSqlDatabase &db, const ZatrudnRoczne &z)
{
    QVariantList wartosci{z.mezczyzni, z.kobiety, z.mlodociani};
    QString sql = QStringLiteral("UPDATE OZatrudn SET Mezczyzni = ?, Kobiety = ?, Mlodociani = ?");
    if (z.nocni) {
        sql += QStringLiteral(", Nocni = ?");
        wartosci << *z.nocni;
    }
    sql += QStringLiteral(" WHERE IDStan = ? AND Rok = ?");
    return sqlRun(db, sql, wartosci + QVariantList{z.idStan, z.rok}).numRowsAffected() > 0;
}

void wstawZatrudnRoczne(const QSqlDatabase &db, const ZatrudnRoczne &z)
{
    sqlRun(db,
           QStringLiteral("INSERT INTO OZatrudn (IDStan, Rok, Mezczyzni, Kobiety, Mlodociani, Nocni, Zagrozeni, Uciazliwi)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {z.idStan, z.rok, z.mezczyzni, z.kobiety, z.mlodociani, z.nocni.value_or(QVariant(0)), z.zagrozeni,
            z.uciazliwi});
}

// An existing row is updated even when empty. Pomin only stops a new empty year from being
// inserted.
void zapiszZatrudnRoczne(const QSqlDatabase &db, const ZatrudnRoczne &z, PustyRok pustyRok)
{
    if (zmienZatrudnRoczne(db, z) || (pustyRok == PustyRok::Pomin && pusty(z)))
        return;
    wstawZatrudnRoczne(db, z);
}

void usunZatrudnRoczne(const QSqlDatabase &db, int idStan, int rok)
{
    sqlRun(db, QStringLiteral("DELETE FROM OZatrudn WHERE Rok = ? AND IDStan = ?"), {rok, idStan});
}

} // namespace brym
