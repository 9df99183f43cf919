/*
 * Builds attachment values and stores one row of OZALACZNIK. Create gives a new attachment and
 * CreateZDanymi one read from a row. Zapisz uses Id to choose the statement: -1 marks an
 * attachment not stored yet, and any other value is taken as an existing row's key.
 */
#include "records/attachments/TZalacznik.h"

#include "core/formats/BrakDaty.h"
#include "platform/SqlRun.h"

using namespace brym;

TZalacznik TZalacznik::Create(int idTyp, int typ, const QDate &dataWpr)
{
    TZalacznik z;
    z.IdTyp = idTyp;
    z.Typ = typ;
    z.DataWpr = dataWpr;
    return z;
}

TZalacznik TZalacznik::CreateZDanymi(int id, int idTyp, int typ, int nrZal, const QString &tytul,
                                     const QString &tresc, const QDate &dataWpr, const QDate &dataWaz)
{
    TZalacznik z;
    z.Id = id;
    z.IdTyp = idTyp;
    z.Typ = typ;
    z.NrZal = nrZal;
    z.Tytul = tytul;
    z.Tresc = tresc;
    z.DataWpr = dataWpr;
    z.DataWaz = dataWaz;
    return z;
}

void TZalacznik::Zapisz(const QSqlDatabase &db)
{
    const QVariant czasOd = dzienDoBazy(DataWpr);
    const QVariant czasDo = dzienDoBazy(DataWaz);
    if (Id != -1) {
        sqlRun(db,
               QStringLiteral("UPDATE OZALACZNIK SET \n NRZAL  = ?\n ,TYTUL = ?\n ,TRESC = ?\n ,DATAWPR = ?\n"
                              " ,DATAWAZ = ?\n WHERE ID = ?"),
               {NrZal, Tytul, Tresc, czasOd, czasDo, Id});
        return;
    }
    // The key is taken from the generator before the insert, so it is known without reading the
    // row back. A failed insert still uses up that generator value.
    const int id = sqlScalar(db, QStringLiteral("SELECT GEN_ID(GenOZALACZNIK, 1) FROM RDB$DATABASE")).toInt();
    sqlRun(db,
           QStringLiteral("INSERT INTO OZALACZNIK (Id, IDTYP, TYP, \n NRZAL, TYTUL, TRESC, DATAWPR, DATAWAZ)\n"
                          " VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
           {id, IdTyp, Typ, NrZal, Tytul, Tresc, czasOd, czasDo});
    // Id is set only after the insert succeeds, so a failing insert leaves the object marked as
    // new.
    Id = id;
}
