#pragma once
// One attachment of a work station (table OZALACZNIK) in memory, for one add or modify.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class TZalacznik {
public:
    // A new attachment of the owner: not stored yet (Id -1), number 0, empty title and text,
    // entered on the day given (the main window's reference date), no validity date.
    static TZalacznik Create(int idTyp, int typ, const QDate &dataWpr);
    // An attachment from the values of its row.
    static TZalacznik CreateZDanymi(int id, int idTyp, int typ, int nrZal, const QString &tytul,
                                    const QString &tresc, const QDate &dataWpr, const QDate &dataWaz);

    // Writes the attachment on db: an update of its number, title, text and dates (the owner
    // columns stay), or, for a new one, an insert under a key from GenOZALACZNIK, which the
    // object then carries. Opens no transaction itself. Throws brym::SqlFailure.
    void Zapisz(const QSqlDatabase &db);

    int Id = -1;
    int IdTyp = 0;
    int Typ = 0;
    int NrZal = 0;
    QString Tytul;
    QString Tresc;
    QDate DataWpr;
    QDate DataWaz;   // invalid: no validity date (stored as 1899-12-30)
};
