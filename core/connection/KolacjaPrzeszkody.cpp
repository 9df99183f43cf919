#include "core/connection/KolacjaPrzeszkody.h"

#include "core/connection/KolacjaBazy.h"
#include "platform/SqlRun.h"

#include <QHash>
#include <QMap>

#include <climits>
#include <iterator>
#include <optional>

namespace brym::kolacja {

namespace {

// RDB$DEPENDENCIES.RDB$DEPENDENT_TYPE and RDB$DEPENDED_ON_TYPE
constexpr int kTabela = 0;
constexpr int kWidok = 1;
constexpr int kWyzwalacz = 2;
constexpr int kWyliczana = 3; // the domain of a computed column, also of a view's
constexpr int kWalidacja = 4; // a domain's CHECK constraint
constexpr int kProcedura = 5;
constexpr int kIndeks = 6; // an index on an expression
constexpr int kFunkcja = 15;
constexpr int kKolacja = 17;
constexpr int kNaglowekPakietu = 18;
constexpr int kCialoPakietu = 19;

// The Polish forms of a kind: who, which (that), this one (accusative), it (accusative), of
// it; and the advice when dropping the object is not what is to be done.
struct Formy {
    const char *kto, *ktory, *tenKogo, *kogo, *czego;
    const char *rada = nullptr;
};

const Formy &formy(Rodzaj r)
{
    static const Formy f[] = {
        {"widok", "który", "ten widok", "widok", "widoku"},
        {"procedura", "która", "tę procedurę", "procedurę", "procedury"},
        {"funkcja", "która", "tę funkcję", "funkcję", "funkcji"},
        {"pakiet", "który", "ten pakiet", "pakiet", "pakietu"},
        {"wyzwalacz", "który", "ten wyzwalacz", "wyzwalacz", "wyzwalacza"},
        {"ograniczenie", "które", "to ograniczenie", "ograniczenie", "ograniczenia"},
        {"indeks", "który", "ten indeks", "indeks", "indeksu"},
        {"kolumna wyliczana", "która", "tę kolumnę", "kolumnę", "kolumny"},
        // A domain cannot be dropped while a column uses it; its CHECK constraint can.
        {"domena", "która", "tę domenę", "domenę", "domeny",
         "Usuń z tej domeny ograniczenie CHECK i uruchom program ponownie; później ograniczenie można utworzyć "
         "na nowo."},
        {"klucz obcy", "który", "ten klucz obcy", "klucz obcy", "klucza obcego"},
        {"kolumna tablicowa", "która", "tę kolumnę", "kolumnę", "kolumny"},
        {"kolumna", "która", "tę kolumnę", "kolumnę", "kolumny",
         "Zmień porządek alfabetyczny tej kolumny na UNICODE i uruchom program ponownie."},
        {"obiekt", "który", "ten obiekt", "obiekt", "obiektu"},
    };
    static_assert(std::size(f) == size_t(Rodzaj::Obiekt) + 1);
    return f[int(r)];
}

struct Obiekt {
    Rodzaj rodzaj = Rodzaj::Obiekt;
    QString nazwa;  // TABLE.COLUMN for a computed column
    QString tabela; // the table of a constraint or an index

    QString klucz() const { return QString::number(int(rodzaj)) + QLatin1Char(':') + nazwa; }
};

QString klucz(Rodzaj r, const QString &nazwa) { return Obiekt{r, nazwa, {}}.klucz(); }

// How an object stands in the way, the best reason found: what it reads or holds (in the
// genitive, after "korzysta z"), ranked.
enum Ranga {
    CzytaKolumne = 0,    // reads a column to be moved, or one of an object in the way
    MaKolumne = 1,       // a view's own column on the collation
    WyliczaZKolumny = 2, // a view's computed column reads such a column
    UzywaObiektu = 3,    // reads an object in the way
    MaParametr = 4,      // a parameter or a result on the collation
    UzywaKolacji = 5,    // any other use of the collation
};

struct NaDrodze {
    Obiekt obiekt;
    int ranga = INT_MAX;
    QString czego;
};

struct Powod {
    int ranga;
    QString czego;
};

struct Zaleznosc {
    QString kto;
    int typKto;
    QString od;
    int typOd;
    QString pole;
};

struct KolumnaRelacji {
    QString relacja, pole;
    bool widok = false;
};

// The system tables that give a dependent its name as the administrator knows it.
struct Nazwy {
    QHash<QString, QStringList> ograniczenia; // trigger of a CHECK -> constraint, table
    QHash<QString, KolumnaRelacji> domeny;     // domain of a computed column -> its column
    QHash<QString, QString> indeksy;           // index on an expression -> table
};

QList<Zaleznosc> zaleznosci(const QSqlDatabase &db)
{
    QList<Zaleznosc> wynik;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RDB$DEPENDENT_NAME), RDB$DEPENDENT_TYPE, TRIM(RDB$DEPENDED_ON_NAME), RDB$DEPENDED_ON_TYPE,"
        " TRIM(RDB$FIELD_NAME) FROM RDB$DEPENDENCIES ORDER BY 1, 3, 5"));
    while (sqlNext(q))
        wynik.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                      q.value(4).toString()});
    return wynik;
}

Nazwy nazwy(const QSqlDatabase &db)
{
    Nazwy n;
    QSqlQuery q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(CC.RDB$TRIGGER_NAME), TRIM(CC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$RELATION_NAME)"
        " FROM RDB$CHECK_CONSTRAINTS CC JOIN RDB$RELATION_CONSTRAINTS RC"
        " ON RC.RDB$CONSTRAINT_NAME = CC.RDB$CONSTRAINT_NAME WHERE RC.RDB$CONSTRAINT_TYPE = 'CHECK'"));
    while (sqlNext(q))
        n.ograniczenia.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    q = sqlRun(db, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_SOURCE), TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME),"
        " IIF(R.RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " WHERE RF.RDB$FIELD_SOURCE IN (SELECT RDB$DEPENDENT_NAME FROM RDB$DEPENDENCIES"
        " WHERE RDB$DEPENDENT_TYPE = 3)"));
    while (sqlNext(q))
        n.domeny.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0});
    q = sqlRun(db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES"
                                  " WHERE RDB$EXPRESSION_BLR IS NOT NULL"));
    while (sqlNext(q))
        n.indeksy.insert(q.value(0).toString(), q.value(1).toString());
    return n;
}

struct Zalezny {
    Obiekt obiekt;
    bool kolumnaWidoku = false; // through a computed column of the view
};

Zalezny zalezny(const Nazwy &n, const Zaleznosc &z)
{
    switch (z.typKto) {
    case kWidok:
        return {{Rodzaj::Widok, z.kto, {}}};
    case kWyzwalacz:
        if (n.ograniczenia.contains(z.kto)) {
            const QStringList &o = n.ograniczenia[z.kto];
            return {{Rodzaj::Ograniczenie, o.at(0), o.at(1)}};
        }
        return {{Rodzaj::Wyzwalacz, z.kto, {}}};
    case kWalidacja:
        return {{Rodzaj::Domena, z.kto, {}}};
    case kWyliczana:
        if (n.domeny.contains(z.kto)) {
            const KolumnaRelacji &k = n.domeny[z.kto];
            if (k.widok)
                return {{Rodzaj::Widok, k.relacja, {}}, true};
            return {{Rodzaj::KolumnaWyliczana, k.relacja + QLatin1Char('.') + k.pole, {}}};
        }
        break;
    case kProcedura:
        return {{Rodzaj::Procedura, z.kto, {}}};
    case kIndeks:
        return {{Rodzaj::Indeks, z.kto, n.indeksy.value(z.kto)}};
    case kFunkcja:
        return {{Rodzaj::Funkcja, z.kto, {}}};
    case kNaglowekPakietu:
    case kCialoPakietu:
        return {{Rodzaj::Pakiet, z.kto, {}}};
    }
    return {{Rodzaj::Obiekt, z.kto, {}}};
}

// The objects that z says its dependent reads, as keys of objects that can stand in the way.
QStringList cele(const Zaleznosc &z)
{
    switch (z.typOd) {
    case kTabela:
    case kWidok:
        if (z.pole.isEmpty())
            return {klucz(Rodzaj::Widok, z.od)};
        return {klucz(Rodzaj::Widok, z.od), klucz(Rodzaj::KolumnaWyliczana, z.od + QLatin1Char('.') + z.pole)};
    case kProcedura:
        return {klucz(Rodzaj::Procedura, z.od)};
    case kFunkcja:
        return {klucz(Rodzaj::Funkcja, z.od)};
    case kNaglowekPakietu:
    case kCialoPakietu:
        return {klucz(Rodzaj::Pakiet, z.od)};
    }
    return {};
}

class Szukanie {
public:
    Szukanie(const QSqlDatabase &db, const Kolacje &k, const QSet<QString> &pola)
        : db_(db), k_(k), pola_(pola), zaleznosci_(zaleznosci(db)), nazwy_(nazwy(db))
    {
    }

    QString tekst()
    {
        kolumnyWidokow();
        kolumnyWyliczane();
        parametryProcedur();
        argumentyFunkcji();
        domknij();
        return naDrodze_.isEmpty() ? QString() : tekst(najdalszy());
    }

private:
    static QString porzadek(const QString &kolacja) { return QStringLiteral("porządku alfabetycznego ") + kolacja; }
    QString porzadek(int id) const { return porzadek(k_.nazwa(id)); }

    // A parameter (gdzie) of a routine on the collations: the routine, or its package.
    void zglosParametr(Rodzaj rodzaj, const QString &nazwa, const QString &pakiet, const QString &gdzie, int kolacja)
    {
        if (pakiet.isEmpty())
            zglos({rodzaj, nazwa, {}}, {MaParametr, porzadek(kolacja) + gdzie});
        else
            zglos({Rodzaj::Pakiet, pakiet, {}},
                  {MaParametr, porzadek(kolacja) + gdzie + QLatin1Char(' ') + QLatin1String(formy(rodzaj).czego)
                                   + QLatin1Char(' ') + nazwa});
    }

    bool zglos(const Obiekt &o, const Powod &p)
    {
        NaDrodze &n = naDrodze_[o.klucz()];
        if (p.ranga >= n.ranga)
            return false;
        n = {o, p.ranga, p.czego};
        return true;
    }

    QSqlQuery zapytanie(const QString &sql) const
    {
        return sqlRun(db_, QString(sql).replace(QStringLiteral("%ID"), k_.listaIdentyfikatorow()), {k_.zestaw});
    }

    // A view's own column on the collations (a text it reads or computes).
    void kolumnyWidokow()
    {
        QSqlQuery q = zapytanie(QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME)"
            " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
            " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
            " WHERE R.RDB$VIEW_BLR IS NOT NULL AND F.RDB$CHARACTER_SET_ID = ?"
            " AND COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (%ID) ORDER BY 1, RF.RDB$FIELD_POSITION"));
        while (sqlNext(q))
            zglos({Rodzaj::Widok, q.value(0).toString(), {}},
                  {MaKolumne, QStringLiteral("kolumny %1.%2").arg(q.value(0).toString(), q.value(1).toString())});
    }

    // A computed column of a table whose text is on the collations.
    void kolumnyWyliczane()
    {
        QSqlQuery q = zapytanie(QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME),"
            " COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
            " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
            " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
            " WHERE R.RDB$VIEW_BLR IS NULL AND F.RDB$COMPUTED_BLR IS NOT NULL AND F.RDB$CHARACTER_SET_ID = ?"
            " AND COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (%ID) ORDER BY 1"));
        while (sqlNext(q))
            zglos({Rodzaj::KolumnaWyliczana, q.value(0).toString(), {}}, {UzywaKolacji, porzadek(q.value(1).toInt())});
    }

    // A parameter of a procedure (of a package's, too) on the collations; its domain is
    // the engine's own (RDB$...), so the procedure and the parameter are named.
    void parametryProcedur()
    {
        QSqlQuery q = zapytanie(QStringLiteral(
            "SELECT TRIM(PP.RDB$PROCEDURE_NAME), TRIM(PP.RDB$PACKAGE_NAME), TRIM(PP.RDB$PARAMETER_NAME),"
            " COALESCE(PP.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
            " FROM RDB$PROCEDURE_PARAMETERS PP JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = PP.RDB$FIELD_SOURCE"
            " WHERE F.RDB$CHARACTER_SET_ID = ? AND COALESCE(PP.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (%ID)"
            " ORDER BY 2, 1, PP.RDB$PARAMETER_TYPE, PP.RDB$PARAMETER_NUMBER"));
        while (sqlNext(q))
            zglosParametr(Rodzaj::Procedura, q.value(0).toString(), q.value(1).toString(),
                          QStringLiteral(" w parametrze ") + q.value(2).toString(), q.value(3).toInt());
    }

    // An argument or the result of a function (of a package's, too) on the collations.
    void argumentyFunkcji()
    {
        QSqlQuery q = zapytanie(QStringLiteral(
            "SELECT TRIM(A.RDB$FUNCTION_NAME), TRIM(A.RDB$PACKAGE_NAME), TRIM(A.RDB$ARGUMENT_NAME),"
            " COALESCE(A.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
            " FROM RDB$FUNCTION_ARGUMENTS A LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE"
            " WHERE COALESCE(F.RDB$CHARACTER_SET_ID, A.RDB$CHARACTER_SET_ID) = ?"
            " AND COALESCE(A.RDB$COLLATION_ID, F.RDB$COLLATION_ID) IN (%ID)"
            " ORDER BY 2, 1, A.RDB$ARGUMENT_POSITION"));
        while (sqlNext(q)) {
            const QString argument = q.value(2).toString();
            zglosParametr(Rodzaj::Funkcja, q.value(0).toString(), q.value(1).toString(),
                          argument.isEmpty() ? QStringLiteral(" w wyniku") : QStringLiteral(" w parametrze ") + argument,
                          q.value(3).toInt());
        }
    }

    // What the dependent of z uses through it, when that stands in the way.
    std::optional<Powod> powod(const Zaleznosc &z, bool kolumnaWidoku) const
    {
        if (z.typOd == kKolacja)
            return k_.nazwy.contains(z.od)
                       ? std::optional<Powod>(Powod{UzywaKolacji, porzadek(z.od)})
                       : std::nullopt;
        const QStringList klucze = cele(z);
        if ((z.typOd == kTabela || z.typOd == kWidok) && !z.pole.isEmpty()) {
            const QString pole = z.od + QLatin1Char('.') + z.pole;
            if (pola_.contains(pole) || naDrodze_.contains(klucze.at(0)) || naDrodze_.contains(klucze.at(1)))
                return Powod{kolumnaWidoku ? WyliczaZKolumny : CzytaKolumne, QStringLiteral("kolumny ") + pole};
        }
        for (const QString &k : klucze)
            if (naDrodze_.contains(k)) {
                const Obiekt &o = naDrodze_[k].obiekt;
                return Powod{UzywaObiektu, QLatin1String(formy(o.rodzaj).czego) + QLatin1Char(' ') + o.nazwa};
            }
        return std::nullopt;
    }

    // Whatever depends on what is in the way is in the way too (and must go first).
    void domknij()
    {
        bool zmiana = true;
        while (zmiana) {
            zmiana = false;
            for (const Zaleznosc &z : std::as_const(zaleznosci_)) {
                const Zalezny d = zalezny(nazwy_, z);
                if (cele(z).contains(d.obiekt.klucz()))
                    continue; // itself (a procedure calling itself)
                if (const std::optional<Powod> p = powod(z, d.kolumnaWidoku))
                    zmiana = zglos(d.obiekt, *p) || zmiana;
            }
        }
    }

    // The first object in the way that nothing else in the way depends on: dropping it works.
    const NaDrodze &najdalszy() const
    {
        for (auto it = naDrodze_.cbegin(); it != naDrodze_.cend(); ++it) {
            bool zalezne = false;
            for (const Zaleznosc &z : zaleznosci_) {
                const QString kto = zalezny(nazwy_, z).obiekt.klucz();
                if (kto != it.key() && naDrodze_.contains(kto) && cele(z).contains(it.key())) {
                    zalezne = true;
                    break;
                }
            }
            if (!zalezne)
                return it.value();
        }
        return naDrodze_.first(); // objects depending on each other in a ring
    }

    static QString tekst(const NaDrodze &n)
    {
        return tekstPrzeszkody(n.obiekt.rodzaj, n.obiekt.nazwa, n.obiekt.tabela, n.czego);
    }

    const QSqlDatabase &db_;
    const Kolacje &k_;
    const QSet<QString> &pola_;
    const QList<Zaleznosc> zaleznosci_;
    const Nazwy nazwy_;
    QMap<QString, NaDrodze> naDrodze_; // in the order of Rodzaj, then of the name
};

} // namespace

QString tekstPrzeszkody(Rodzaj rodzaj, const QString &nazwa, const QString &tabela, const QString &czego)
{
    const Formy &f = formy(rodzaj);
    const QString kto = tabela.isEmpty() ? nazwa : nazwa + QStringLiteral(" tabeli ") + tabela;
    const QString rada =
        f.rada ? QString::fromUtf8(f.rada)
               : QStringLiteral("Usuń %1 z bazy danych i uruchom program ponownie; później %2 można utworzyć na nowo.")
                     .arg(QString::fromUtf8(f.tenKogo), QString::fromUtf8(f.kogo));
    return kKolacjaNiePrzystosowana
           + QStringLiteral("\n\rPrzeszkodą jest %1 %2, %3 korzysta z %4. ")
                 .arg(QString::fromUtf8(f.kto), kto, QString::fromUtf8(f.ktory), czego)
           + rada;
}

QString obiektNaDrodze(const QSqlDatabase &db, const Kolacje &k, const QSet<QString> &pola)
{
    return Szukanie(db, k, pola).tekst();
}

bool kolacjeUzywane(const QSqlDatabase &db, const Kolacje &k)
{
    if (k.nazwy.isEmpty())
        return false;
    if (k.nazwy.contains(k.domyslna))
        return true;
    const QString id = k.listaIdentyfikatorow();
    QStringList znaki;
    QVariantList wartosci{k.zestaw, k.zestaw, k.zestaw, k.zestaw};
    for (const QString &n : k.nazwy) {
        znaki << QStringLiteral("?");
        wartosci << n;
    }
    return sqlScalar(db, QStringLiteral(
                             "SELECT (SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$CHARACTER_SET_ID = ?"
                             " AND RDB$COLLATION_ID IN (%1))"
                             " + (SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F"
                             " ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE F.RDB$CHARACTER_SET_ID = ?"
                             " AND RF.RDB$COLLATION_ID IN (%1))"
                             " + (SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS PP JOIN RDB$FIELDS F"
                             " ON F.RDB$FIELD_NAME = PP.RDB$FIELD_SOURCE WHERE F.RDB$CHARACTER_SET_ID = ?"
                             " AND PP.RDB$COLLATION_ID IN (%1))"
                             " + (SELECT COUNT(*) FROM RDB$FUNCTION_ARGUMENTS A LEFT JOIN RDB$FIELDS F"
                             " ON F.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE"
                             " WHERE COALESCE(F.RDB$CHARACTER_SET_ID, A.RDB$CHARACTER_SET_ID) = ?"
                             " AND A.RDB$COLLATION_ID IN (%1))"
                             " + (SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_TYPE = %3"
                             " AND RDB$DEPENDED_ON_NAME IN (%2))"
                             " FROM RDB$DATABASE")
                             .arg(id, znaki.join(QLatin1Char(',')), QString::number(kKolacja)),
                     wartosci)
               .toInt()
           > 0;
}

} // namespace brym::kolacja
