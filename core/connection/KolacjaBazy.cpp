#include "core/connection/KolacjaBazy.h"

#include "core/connection/KolacjaPrzeszkody.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace brym {

namespace {

// RDB$FIELDS.RDB$FIELD_TYPE
constexpr int kChar = 14;
constexpr int kVarchar = 37;
constexpr int kBlob = 261;

struct Kolumna {
    QString tabela, nazwa, domena;
    int typ = 0;
    int dlugosc = 0;
    int pozycja = 0;
    bool wymagana = false;
    bool domyslna = false;

    QString blizniak() const { return (QStringLiteral("BRYMK_") + nazwa).left(31); }
};

struct Ograniczenie {
    QString nazwa, rodzaj, tabela, indeks;
    bool malejacy = false;
    QStringList pola;
};

// An identifier read from the system tables, quoted as stored.
QString id(const QString &nazwa)
{
    return QLatin1Char('"') + QString(nazwa).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString typTekstu(const Kolumna &k)
{
    return QStringLiteral("%1(%2) CHARACTER SET UTF8")
        .arg(k.typ == kChar ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
        .arg(k.dlugosc);
}

QString domenaPrzejsciowa(const Kolumna &k)
{
    return QStringLiteral("BRYMK_%1%2").arg(k.typ == kChar ? QLatin1Char('C') : QLatin1Char('V')).arg(k.dlugosc);
}

using kolacja::Kolacje;

Kolacje kolacjeLokalne(const QSqlDatabase &db)
{
    Kolacje k;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT S.RDB$CHARACTER_SET_ID, TRIM(S.RDB$DEFAULT_COLLATE_NAME), C.RDB$COLLATION_ID,"
        " TRIM(C.RDB$COLLATION_NAME) FROM RDB$CHARACTER_SETS S JOIN RDB$COLLATIONS C"
        " ON C.RDB$CHARACTER_SET_ID = S.RDB$CHARACTER_SET_ID"
        " WHERE S.RDB$CHARACTER_SET_NAME = 'UTF8' AND COALESCE(C.RDB$SYSTEM_FLAG, 0) = 0"
        " AND C.RDB$SPECIFIC_ATTRIBUTES CONTAINING 'LOCALE='"));
    while (sqlNext(q)) {
        k.zestaw = q.value(0).toInt();
        k.domyslna = q.value(1).toString();
        k.identyfikatory << q.value(2).toInt();
        k.nazwy << q.value(3).toString();
    }
    return k;
}

QList<Kolumna> kolumnyNaKolacjach(const QSqlDatabase &db, const Kolacje &k)
{
    QList<Kolumna> kolumny;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), TRIM(RF.RDB$FIELD_SOURCE),"
        " F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), RF.RDB$FIELD_POSITION,"
        " COALESCE(RF.RDB$NULL_FLAG, 0), IIF(RF.RDB$DEFAULT_SOURCE IS NULL, 0, 1)"
        " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " WHERE F.RDB$CHARACTER_SET_ID = ? AND COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (")
        + k.listaIdentyfikatorow()
        + QStringLiteral(") AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"
                         " AND F.RDB$COMPUTED_BLR IS NULL ORDER BY 1, 6"),
        {k.zestaw});
    while (sqlNext(q))
        kolumny.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                        q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt() != 0, q.value(7).toInt() != 0});
    return kolumny;
}

// The columns as TABLE.COLUMN.
QSet<QString> pola(const QList<Kolumna> &kolumny)
{
    QSet<QString> wynik;
    for (const Kolumna &c : kolumny)
        wynik.insert(c.tabela + QLatin1Char('.') + c.nazwa);
    return wynik;
}

// Why the columns cannot be moved the way this unit knows, or an empty text.
QString przeszkoda(const QSqlDatabase &db, const Kolacje &k, const QList<Kolumna> &kolumny)
{
    QSet<QString> zrodla;
    for (const Kolumna &c : kolumny) {
        if (!c.domena.startsWith(QStringLiteral("RDB$")))
            return QStringLiteral("kolumna %1.%2 ma domenę %3").arg(c.tabela, c.nazwa, c.domena);
        if (c.typ != kChar && c.typ != kVarchar && c.typ != kBlob)
            return QStringLiteral("kolumna %1.%2 ma typ %3").arg(c.tabela, c.nazwa).arg(c.typ);
        if (c.typ == kBlob && (c.wymagana || c.domyslna))
            return QStringLiteral("kolumna %1.%2 ma NOT NULL lub DEFAULT").arg(c.tabela, c.nazwa);
        zrodla.insert(c.domena);
    }
    // Anything else on these collations (a domain of its own) would keep them in use.
    QSqlQuery q = sqlRun(db, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$FIELDS WHERE RDB$CHARACTER_SET_ID = ?"
                                            " AND RDB$COLLATION_ID IN (")
                                 + k.listaIdentyfikatorow() + QLatin1Char(')'),
                         {k.zestaw});
    while (sqlNext(q))
        if (!zrodla.contains(q.value(0).toString()))
            return QStringLiteral("domena %1 używa porządku %2").arg(q.value(0).toString(), k.nazwy.join(QLatin1Char(',')));
    return QString();
}

// The primary keys and unique constraints over the columns (their indexes stand in the way
// of a retyping); foreign keys over them or onto them are refused.
QList<Ograniczenie> ograniczenia(const QSqlDatabase &db, const QList<Kolumna> &kolumny, QString &przeszkoda)
{
    const QSet<QString> przenoszone = pola(kolumny);
    QMap<QString, Ograniczenie> wszystkie;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$RELATION_NAME),"
        " TRIM(RC.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), TRIM(S.RDB$FIELD_NAME)"
        " FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
        " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
        " WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"
        " ORDER BY RC.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION"));
    QSet<QString> dotkniete;
    while (sqlNext(q)) {
        Ograniczenie &o = wszystkie[q.value(0).toString()];
        o.nazwa = q.value(0).toString();
        o.rodzaj = q.value(1).toString();
        o.tabela = q.value(2).toString();
        o.indeks = q.value(3).toString();
        o.malejacy = q.value(4).toInt() == 1;
        o.pola << q.value(5).toString();
        if (przenoszone.contains(o.tabela + QLatin1Char('.') + o.pola.constLast()))
            dotkniete.insert(o.nazwa);
    }
    QList<Ograniczenie> wynik;
    for (const QString &nazwa : std::as_const(dotkniete)) {
        const Ograniczenie &o = wszystkie[nazwa];
        const bool wskazywane =
            sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$REF_CONSTRAINTS WHERE RDB$CONST_NAME_UQ = ?"), {nazwa})
                .toInt() > 0;
        if (o.rodzaj == QStringLiteral("FOREIGN KEY") || wskazywane) {
            przeszkoda = QStringLiteral("klucz obcy przy %1").arg(nazwa);
            return {};
        }
        wynik << o;
    }
    return wynik;
}

bool maKolumne(const QSqlDatabase &db, const QString &tabela, const QString &nazwa)
{
    return sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"
                                        " AND RDB$FIELD_NAME = ?"),
                     {tabela, nazwa})
               .toInt()
           > 0;
}

void przeniesBloby(const QSqlDatabase &db, const QList<Kolumna> &kolumny)
{
    // Data first: the rows are written under the table's present form.
    for (const Kolumna &c : kolumny)
        if (c.typ == kBlob)
            sqlRun(db, QStringLiteral("UPDATE %1 SET %2 = %3").arg(id(c.tabela), id(c.blizniak()), id(c.nazwa)));
}

void przestawTeksty(const QSqlDatabase &db, const QList<Kolumna> &kolumny)
{
    QSet<QString> domeny;
    for (const Kolumna &c : kolumny) {
        if (c.typ == kBlob)
            continue;
        const QString domena = domenaPrzejsciowa(c);
        if (!domeny.contains(domena)) {
            sqlRun(db, QStringLiteral("CREATE DOMAIN %1 AS %2 COLLATE UNICODE").arg(id(domena), typTekstu(c)));
            domeny.insert(domena);
        }
        // Onto the domain and back to a plain type: the column's own domain is made anew on
        // UTF8's default collation, UNICODE by now.
        const QString zmiana = QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE ").arg(id(c.tabela), id(c.nazwa));
        sqlRun(db, zmiana + id(domena));
        sqlRun(db, zmiana + typTekstu(c));
    }
    for (const QString &domena : std::as_const(domeny))
        sqlRun(db, QStringLiteral("DROP DOMAIN ") + id(domena));
}

void wstawBlizniaki(const QSqlDatabase &db, const QList<Kolumna> &kolumny)
{
    // In the order of their positions, so that each one put back finds the earlier ones
    // where they were.
    for (const Kolumna &c : kolumny) {
        if (c.typ != kBlob)
            continue;
        const QString tabela = QStringLiteral("ALTER TABLE ") + id(c.tabela);
        sqlRun(db, tabela + QStringLiteral(" DROP ") + id(c.nazwa));
        sqlRun(db, tabela + QStringLiteral(" ALTER %1 TO %2").arg(id(c.blizniak()), id(c.nazwa)));
        sqlRun(db, tabela + QStringLiteral(" ALTER %1 POSITION %2").arg(id(c.nazwa)).arg(c.pozycja + 1));
    }
}

// The collations, no longer used by anything. The move itself loaded them on its attachment,
// and a collation loaded by the attachment dropping it is "in use": attached anew first, and
// one the engine still says is in use stays, unused and harmless, for a later opening to
// drop. One that stays for any other reason (an object made meanwhile still uses it) fails
// the move with the engine's error.
void usunKolacje(const QSqlDatabase &polaczenie, const Kolacje &k)
{
    QSqlDatabase db = polaczenie;
    db.close();
    if (!db.open())
        throw SqlFailure(db.lastError(), QString());
    QHash<QString, QSqlError> bledy;
    for (const QString &nazwa : k.nazwy) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("DROP COLLATION ") + id(nazwa)))
            bledy.insert(nazwa, q.lastError());
    }
    const Kolacje zostaly = kolacjeLokalne(db);
    const bool uzywane = kolacja::kolacjeUzywane(db, zostaly);
    for (const QString &nazwa : zostaly.nazwy) {
        const QSqlError blad = bledy.value(nazwa);
        if (uzywane || !fb::isObjectInUse(blad))
            throw SqlFailure(blad.isValid() ? blad
                                            : QSqlError(QStringLiteral("Porządek %1 pozostał w bazie danych.").arg(nazwa)),
                             QString());
    }
}

void przestaw(const QSqlDatabase &db, const Kolacje &k, const QList<Kolumna> &kolumny,
              const QList<Ograniczenie> &klucze)
{
    for (const Kolumna &c : kolumny)
        if (c.typ == kBlob && !maKolumne(db, c.tabela, c.blizniak()))
            inTransaction(db, [&] {
                sqlRun(db, QStringLiteral("ALTER TABLE %1 ADD %2 BLOB SUB_TYPE TEXT CHARACTER SET UTF8 COLLATE UNICODE")
                               .arg(id(c.tabela), id(c.blizniak())));
            });
    inTransaction(db, [&] {
        przeniesBloby(db, kolumny);
        if (k.nazwy.contains(k.domyslna))
            sqlRun(db, QStringLiteral("ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE"));
        for (const Ograniczenie &o : klucze)
            sqlRun(db, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(id(o.tabela), id(o.nazwa)));
        przestawTeksty(db, kolumny);
        for (const Ograniczenie &o : klucze) {
            QStringList pola;
            for (const QString &p : o.pola)
                pola << id(p);
            // An index named by the engine (RDB$...) is named by it again.
            const QString indeks = o.indeks.startsWith(QStringLiteral("RDB$"))
                                       ? QString()
                                       : QStringLiteral(" USING %1INDEX %2")
                                             .arg(o.malejacy ? QStringLiteral("DESC ") : QString(), id(o.indeks));
            sqlRun(db, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 (%4)")
                           .arg(id(o.tabela), id(o.nazwa), o.rodzaj, pola.join(QStringLiteral(", ")))
                           + indeks);
        }
        wstawBlizniaki(db, kolumny);
    });
    usunKolacje(db, k);
}

} // namespace

QString PrzeniesZKolacjiLokalnej(const QSqlDatabase &db)
{
    try {
        const Kolacje k = kolacjeLokalne(db);
        if (k.nazwy.isEmpty())
            return QString();
        const QList<Kolumna> kolumny = kolumnyNaKolacjach(db, k);
        const QString obiekt = kolacja::obiektNaDrodze(db, k, pola(kolumny));
        if (!obiekt.isEmpty())
            return obiekt;
        QString powod = przeszkoda(db, k, kolumny);
        const QList<Ograniczenie> klucze = powod.isEmpty() ? ograniczenia(db, kolumny, powod) : QList<Ograniczenie>();
        if (!powod.isEmpty())
            return kKolacjaNieprzestawiona + QStringLiteral("\n\r") + powod;
        przestaw(db, k, kolumny, klucze);
        return QString();
    } catch (const SqlFailure &e) {
        return kKolacjaNieprzestawiona + QStringLiteral("\n\r") + e.text();
    }
}

} // namespace brym
