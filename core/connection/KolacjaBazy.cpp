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
    int kolacja = 0;
    bool tablica = false;
    int segment = 0;  // a BLOB's segment size
    QString blizniak; // a text BLOB's twin on UNICODE (nadajBlizniaki)
};

// The twin of a text BLOB column: "BRYMK_" and its name, cut to the length of a name, the
// one standing first in its table; the twins of columns whose names begin alike get a
// number of their own ("_2", "_3" ...), so that each twin is found again by the next opening.
QString nazwaBlizniaka(const QString &kolumna, int numer)
{
    const QString nazwa = QStringLiteral("BRYMK_") + kolumna;
    if (numer < 2)
        return nazwa.left(31);
    const QString koncowka = QLatin1Char('_') + QString::number(numer);
    return nazwa.left(31 - koncowka.size()) + koncowka;
}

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

using kolacja::Kolacje;

// The passing domain of a column (its type and length on the collation it is moved onto).
QString domenaPrzejsciowa(const Kolumna &k, const QString &cel)
{
    return QStringLiteral("BRYMK_%1%2%3")
        .arg(k.typ == kChar ? QLatin1Char('C') : QLatin1Char('V'))
        .arg(k.dlugosc)
        .arg(cel == QStringLiteral("UNICODE") ? QString() : QLatin1Char('_') + cel);
}

// The collation of UNICODE that a collation on a locale is moved onto: the one with its
// attributes (RDB$COLLATION_ATTRIBUTES: 1 pad space, 2 case-insensitive, 4 accent-
// insensitive), when it has no ICU attribute but its locale, and holds equal the texts the
// locale's did. Accent-insensitive has no such counterpart: the Polish locale holds "ę" a
// letter of its own where UNICODE_CI_AI holds it "e" ("Ęa" = "EA" there, not before), and
// NO PAD or NUMERIC-SORT have none on UNICODE. The columns of a collation without one are
// refused by name.
struct Odpowiednik {
    int atrybuty;
    const char *kolacja;
};
constexpr Odpowiednik kOdpowiedniki[] = {
    {1, "UNICODE"},
    {3, "UNICODE_CI"},
};

QString odpowiednik(int atrybuty, const QString &ustawienia)
{
    for (const QString &u : ustawienia.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!u.startsWith(QStringLiteral("LOCALE=")) && !u.startsWith(QStringLiteral("COLL-VERSION=")))
            return QString();
    for (const Odpowiednik &o : kOdpowiedniki)
        if (o.atrybuty == atrybuty)
            return QString::fromLatin1(o.kolacja);
    return QString();
}

Kolacje kolacjeLokalne(const QSqlDatabase &db)
{
    Kolacje k;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT S.RDB$CHARACTER_SET_ID, TRIM(S.RDB$DEFAULT_COLLATE_NAME), C.RDB$COLLATION_ID,"
        " TRIM(C.RDB$COLLATION_NAME), COALESCE(C.RDB$COLLATION_ATTRIBUTES, 0),"
        " CAST(C.RDB$SPECIFIC_ATTRIBUTES AS VARCHAR(1000)) FROM RDB$CHARACTER_SETS S JOIN RDB$COLLATIONS C"
        " ON C.RDB$CHARACTER_SET_ID = S.RDB$CHARACTER_SET_ID"
        " WHERE S.RDB$CHARACTER_SET_NAME = 'UTF8' AND COALESCE(C.RDB$SYSTEM_FLAG, 0) = 0"
        " AND C.RDB$SPECIFIC_ATTRIBUTES CONTAINING 'LOCALE='"));
    while (sqlNext(q)) {
        k.zestaw = q.value(0).toInt();
        k.domyslna = q.value(1).toString();
        k.identyfikatory << q.value(2).toInt();
        k.nazwy << q.value(3).toString();
        k.cele << odpowiednik(q.value(4).toInt(), q.value(5).toString());
    }
    return k;
}

QList<Kolumna> kolumnyNaKolacjach(const QSqlDatabase &db, const Kolacje &k)
{
    QList<Kolumna> kolumny;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), TRIM(RF.RDB$FIELD_SOURCE),"
        " F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), RF.RDB$FIELD_POSITION,"
        " COALESCE(RF.RDB$NULL_FLAG, 0), IIF(RF.RDB$DEFAULT_SOURCE IS NULL, 0, 1),"
        " COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID), COALESCE(F.RDB$DIMENSIONS, 0),"
        " COALESCE(F.RDB$SEGMENT_LENGTH, 0)"
        " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " WHERE F.RDB$CHARACTER_SET_ID = ? AND COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (")
        + k.listaIdentyfikatorow()
        + QStringLiteral(") AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"
                         " AND F.RDB$COMPUTED_BLR IS NULL ORDER BY 1, 6"),
        {k.zestaw});
    while (sqlNext(q))
        kolumny.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                        q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt() != 0, q.value(7).toInt() != 0,
                        q.value(8).toInt(), q.value(9).toInt() > 0, q.value(10).toInt(), QString()});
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

// The whole refusal when the columns cannot be moved the way this unit knows, or an empty
// text. An array cannot be retyped, nor a column moved whose collation has no counterpart:
// each is named; the rest carries the general text with the cause below it.
QString przeszkoda(const QSqlDatabase &db, const Kolacje &k, const QList<Kolumna> &kolumny)
{
    const auto ogolna = [](const QString &powod) { return kKolacjaNieprzestawiona + QStringLiteral("\n\r") + powod; };
    QSet<QString> zrodla;
    for (const Kolumna &c : kolumny) {
        if (!c.domena.startsWith(QStringLiteral("RDB$")))
            return ogolna(QStringLiteral("kolumna %1.%2 ma domenę %3").arg(c.tabela, c.nazwa, c.domena));
        const QString porzadek = QStringLiteral("porządku alfabetycznego ") + k.nazwa(c.kolacja);
        if (c.tablica)
            return kolacja::tekstPrzeszkody(kolacja::Rodzaj::KolumnaTablicowa, c.tabela + QLatin1Char('.') + c.nazwa,
                                            {}, porzadek);
        if (c.typ != kChar && c.typ != kVarchar && c.typ != kBlob)
            return ogolna(QStringLiteral("kolumna %1.%2 ma typ %3").arg(c.tabela, c.nazwa).arg(c.typ));
        if (c.typ == kBlob && (c.wymagana || c.domyslna))
            return ogolna(QStringLiteral("kolumna %1.%2 ma NOT NULL lub DEFAULT").arg(c.tabela, c.nazwa));
        if (k.cel(c.kolacja).isEmpty())
            return kolacja::tekstPrzeszkody(kolacja::Rodzaj::Kolumna, c.tabela + QLatin1Char('.') + c.nazwa, {},
                                            porzadek);
        zrodla.insert(c.domena);
    }
    // Anything else on these collations (a domain of its own) would keep them in use.
    QSqlQuery q = sqlRun(db, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$FIELDS WHERE RDB$CHARACTER_SET_ID = ?"
                                            " AND RDB$COLLATION_ID IN (")
                                 + k.listaIdentyfikatorow() + QLatin1Char(')'),
                         {k.zestaw});
    while (sqlNext(q))
        if (!zrodla.contains(q.value(0).toString()))
            return ogolna(
                QStringLiteral("domena %1 używa porządku %2").arg(q.value(0).toString(), k.nazwy.join(QLatin1Char(','))));
    return QString();
}

// The primary keys and unique constraints over the columns (their indexes stand in the way
// of a retyping). A foreign key over them or onto them is refused by name, the first by its
// table and name, so that every opening names the same one.
QList<Ograniczenie> ograniczenia(const QSqlDatabase &db, const QList<Kolumna> &kolumny, QString &przeszkoda)
{
    const QSet<QString> przenoszone = pola(kolumny);
    QMap<QString, Ograniczenie> wszystkie;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$RELATION_NAME),"
        " TRIM(RC.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), TRIM(S.RDB$FIELD_NAME), TRIM(RF.RDB$CONST_NAME_UQ)"
        " FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
        " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
        " LEFT JOIN RDB$REF_CONSTRAINTS RF ON RF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME"
        " WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"
        " ORDER BY RC.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION"));
    QMap<QString, QString> dotkniete; // name -> its first column to be moved, TABLE.COLUMN
    QHash<QString, QString> wskazywane; // a foreign key -> the key it points to
    while (sqlNext(q)) {
        Ograniczenie &o = wszystkie[q.value(0).toString()];
        o.nazwa = q.value(0).toString();
        o.rodzaj = q.value(1).toString();
        o.tabela = q.value(2).toString();
        o.indeks = q.value(3).toString();
        o.malejacy = q.value(4).toInt() == 1;
        o.pola << q.value(5).toString();
        if (!q.value(6).isNull())
            wskazywane.insert(o.nazwa, q.value(6).toString());
        const QString pole = o.tabela + QLatin1Char('.') + o.pola.constLast();
        if (przenoszone.contains(pole) && !dotkniete.contains(o.nazwa))
            dotkniete.insert(o.nazwa, pole);
    }
    // The foreign keys in the way by their table and name: the column named is one of the
    // key it points to when that is moved, else one of its own.
    QMap<QPair<QString, QString>, QString> klucze;
    for (auto it = wskazywane.cbegin(); it != wskazywane.cend(); ++it) {
        const QString pole = dotkniete.value(it.value(), dotkniete.value(it.key()));
        if (!pole.isEmpty())
            klucze.insert({wszystkie[it.key()].tabela, it.key()}, pole);
    }
    if (!klucze.isEmpty()) {
        przeszkoda = kolacja::tekstPrzeszkody(kolacja::Rodzaj::KluczObcy, klucze.firstKey().second,
                                              klucze.firstKey().first, QStringLiteral("kolumny ") + klucze.first());
        return {};
    }
    QList<Ograniczenie> wynik;
    for (auto it = dotkniete.cbegin(); it != dotkniete.cend(); ++it)
        wynik << wszystkie[it.key()];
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
            sqlRun(db, QStringLiteral("UPDATE %1 SET %2 = %3").arg(id(c.tabela), id(c.blizniak), id(c.nazwa)));
}

void przestawTeksty(const QSqlDatabase &db, const Kolacje &k, const QList<Kolumna> &kolumny)
{
    QSet<QString> domeny;
    for (const Kolumna &c : kolumny) {
        if (c.typ == kBlob)
            continue;
        const QString cel = k.cel(c.kolacja);
        const QString domena = domenaPrzejsciowa(c, cel);
        if (!domeny.contains(domena)) {
            sqlRun(db, QStringLiteral("CREATE DOMAIN %1 AS %2 COLLATE %3").arg(id(domena), typTekstu(c), id(cel)));
            domeny.insert(domena);
        }
        // Onto the domain and back to a plain type: the column's own domain is made anew
        // with the passing domain's collation.
        const QString zmiana = QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE ").arg(id(c.tabela), id(c.nazwa));
        sqlRun(db, zmiana + id(domena));
        sqlRun(db, zmiana + typTekstu(c));
    }
    for (const QString &domena : std::as_const(domeny))
        sqlRun(db, QStringLiteral("DROP DOMAIN ") + id(domena));
}

// The twins' names, each one of its own in its table. A column of the table that holds a
// name already is passed over unless it is a twin left by an earlier opening (a text BLOB
// on UNICODE's collations that is not itself moved), which is taken up again.
void nadajBlizniaki(const QSqlDatabase &db, QList<Kolumna> &kolumny)
{
    const QSet<QString> przenoszone = pola(kolumny);
    QHash<QString, QSet<QString>> zajete; // table -> names no twin may take
    for (Kolumna &c : kolumny) {
        if (c.typ != kBlob)
            continue;
        if (!zajete.contains(c.tabela)) {
            QSet<QString> &nazwy = zajete[c.tabela];
            QSqlQuery q = sqlRun(db, QStringLiteral(
                "SELECT TRIM(RF.RDB$FIELD_NAME), IIF(F.RDB$FIELD_TYPE = 261 AND F.RDB$FIELD_SUB_TYPE = 1"
                " AND COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (SELECT C.RDB$COLLATION_ID"
                " FROM RDB$COLLATIONS C WHERE C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
                " AND C.RDB$COLLATION_NAME STARTING WITH 'UNICODE'), 1, 0)"
                " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                " WHERE RF.RDB$RELATION_NAME = ?"),
                {c.tabela});
            while (sqlNext(q)) {
                const QString nazwa = q.value(0).toString();
                if (q.value(1).toInt() == 0 || przenoszone.contains(c.tabela + QLatin1Char('.') + nazwa))
                    nazwy.insert(nazwa);
            }
        }
        QSet<QString> &nazwy = zajete[c.tabela];
        int numer = 1;
        while (nazwy.contains(nazwaBlizniaka(c.nazwa, numer)))
            ++numer;
        c.blizniak = nazwaBlizniaka(c.nazwa, numer);
        nazwy.insert(c.blizniak);
    }
}

// What a column holds besides its data and its form, lost when it is dropped: the rights
// granted on it and its comment.
struct Opisanie {
    QStringList nadania; // GRANT statements
    QString komentarz;   // COMMENT ON COLUMN statement, or empty
};

// RDB$USER_PRIVILEGES.RDB$PRIVILEGE of a column, RDB$USER_TYPE of whom it is granted to.
const QHash<QString, QString> kPrawaKolumny = {
    {QStringLiteral("U"), QStringLiteral("UPDATE")},
    {QStringLiteral("R"), QStringLiteral("REFERENCES")},
};
const QHash<int, QString> kRodzajeOdbiorcow = {
    {1, QStringLiteral("VIEW")},     {2, QStringLiteral("TRIGGER")},   {5, QStringLiteral("PROCEDURE")},
    {8, QStringLiteral("USER")},     {13, QStringLiteral("ROLE")},     {15, QStringLiteral("FUNCTION")},
    {18, QStringLiteral("PACKAGE")},
};

QString literal(const QString &tekst)
{
    return QLatin1Char('\'') + QString(tekst).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

Opisanie opisanie(const QSqlDatabase &db, const Kolumna &c)
{
    Opisanie o;
    const QString ja = sqlScalar(db, QStringLiteral("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE")).toString();
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RDB$PRIVILEGE), TRIM(RDB$USER), RDB$USER_TYPE, COALESCE(RDB$GRANT_OPTION, 0), TRIM(RDB$GRANTOR)"
        " FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ? ORDER BY 1, 2, 3, 5"),
        {c.tabela, c.nazwa});
    while (sqlNext(q)) {
        const QString prawo = kPrawaKolumny.value(q.value(0).toString());
        const QString kto = q.value(1).toString();
        const int rodzaj = q.value(2).toInt();
        if (prawo.isEmpty() || !kRodzajeOdbiorcow.contains(rodzaj))
            throw SqlFailure(QSqlError(QStringLiteral("Nieznane prawo %1 do kolumny %2.%3 dla %4.")
                                           .arg(q.value(0).toString(), c.tabela, c.nazwa, kto)),
                             QString());
        const QString odbiorca = rodzaj == 8 && kto == QStringLiteral("PUBLIC")
                                     ? QStringLiteral("PUBLIC")
                                     : kRodzajeOdbiorcow.value(rodzaj) + QLatin1Char(' ') + id(kto);
        const QString nadajacy = q.value(4).toString();
        o.nadania << QStringLiteral("GRANT %1 (%2) ON %3 TO %4").arg(prawo, id(c.nazwa), id(c.tabela), odbiorca)
                         + (q.value(3).toInt() != 0 ? QStringLiteral(" WITH GRANT OPTION") : QString())
                         + (nadajacy.isEmpty() || nadajacy == ja ? QString() : QStringLiteral(" GRANTED BY ") + id(nadajacy));
    }
    const QVariant komentarz = sqlScalar(db, QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$RELATION_FIELDS"
                                                            " WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                         {c.tabela, c.nazwa});
    if (!komentarz.isNull())
        o.komentarz = QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3").arg(id(c.tabela), id(c.nazwa), literal(komentarz.toString()));
    return o;
}

void wstawBlizniaki(const QSqlDatabase &db, const QList<Kolumna> &kolumny)
{
    // In the order of their positions, so that each one put back finds the earlier ones
    // where they were.
    for (const Kolumna &c : kolumny) {
        if (c.typ != kBlob)
            continue;
        const Opisanie o = opisanie(db, c);
        const QString tabela = QStringLiteral("ALTER TABLE ") + id(c.tabela);
        sqlRun(db, tabela + QStringLiteral(" DROP ") + id(c.nazwa));
        sqlRun(db, tabela + QStringLiteral(" ALTER %1 TO %2").arg(id(c.blizniak), id(c.nazwa)));
        sqlRun(db, tabela + QStringLiteral(" ALTER %1 POSITION %2").arg(id(c.nazwa)).arg(c.pozycja + 1));
        for (const QString &nadanie : o.nadania)
            sqlRun(db, nadanie);
        if (!o.komentarz.isEmpty())
            sqlRun(db, o.komentarz);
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
        if (c.typ == kBlob && !maKolumne(db, c.tabela, c.blizniak))
            inTransaction(db, [&] {
                sqlRun(db, QStringLiteral("ALTER TABLE %1 ADD %2 BLOB SUB_TYPE TEXT SEGMENT SIZE %3 CHARACTER SET UTF8"
                                          " COLLATE %4")
                               .arg(id(c.tabela), id(c.blizniak))
                               .arg(c.segment > 0 ? c.segment : 80)
                               .arg(id(k.cel(c.kolacja))));
            });
    inTransaction(db, [&] {
        przeniesBloby(db, kolumny);
        if (k.nazwy.contains(k.domyslna))
            sqlRun(db, QStringLiteral("ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE"));
        for (const Ograniczenie &o : klucze)
            sqlRun(db, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(id(o.tabela), id(o.nazwa)));
        przestawTeksty(db, k, kolumny);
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
        QList<Kolumna> kolumny = kolumnyNaKolacjach(db, k);
        const QString obiekt = kolacja::obiektNaDrodze(db, k, pola(kolumny));
        if (!obiekt.isEmpty())
            return obiekt;
        QString powod = przeszkoda(db, k, kolumny);
        const QList<Ograniczenie> klucze = powod.isEmpty() ? ograniczenia(db, kolumny, powod) : QList<Ograniczenie>();
        if (!powod.isEmpty())
            return powod;
        nadajBlizniaki(db, kolumny);
        przestaw(db, k, kolumny, klucze);
        return QString();
    } catch (const SqlFailure &e) {
        return kKolacjaNieprzestawiona + QStringLiteral("\n\r") + e.text();
    }
}

} // namespace brym
