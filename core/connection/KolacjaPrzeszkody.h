#pragma once
// What stands in the way of moving a database off its collations on an ICU locale
// (KolacjaBazy.h): an object of the database that reads a column to be moved, or that holds
// such a collation (a COLLATE in its body, a text variable or parameter on UTF8's default
// collation, a view's or a computed column's text), or that reads such an object. Its
// dependencies are read from the system tables, the object is named for the administrator to
// drop, the outermost first (a view over a view, a procedure over a view), so that dropping
// the one named works.

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace brym::kolacja {

// The collations on a locale of UTF8.
struct Kolacje {
    int zestaw = 0;            // UTF8's character set id
    QString domyslna;          // the default collation of UTF8
    QStringList nazwy;         // the collations on a locale ...
    QList<int> identyfikatory; // ... and their ids, in the same order
    QStringList cele;          // ... and the collation of UNICODE each is moved onto, empty
                               // when it has none (KolacjaBazy.cpp)

    // The collation of UNICODE that the collation id is moved onto, or an empty text.
    QString cel(int id) const { return cele.value(identyfikatory.indexOf(id)); }
    QString nazwa(int id) const { return nazwy.value(identyfikatory.indexOf(id)); }

    // The ids as written in "IN (...)".
    QString listaIdentyfikatorow() const
    {
        QStringList t;
        for (int n : identyfikatory)
            t << QString::number(n);
        return t.join(QLatin1Char(','));
    }
};

// The kinds of objects a refusal names, in the order in which they are named when several
// stand in the way.
enum class Rodzaj {
    Widok,
    Procedura,
    Funkcja,
    Pakiet,
    Wyzwalacz,
    Ograniczenie,
    Indeks,
    KolumnaWyliczana,
    Domena,           // its CHECK constraint uses what is in the way
    KluczObcy,        // over a text key to be moved, or onto one
    KolumnaTablicowa, // an array of texts on the collation: it cannot be retyped
    Kolumna,          // on a locale collation with no counterpart on UNICODE
    Obiekt,
};

// The whole refusal naming an object in the way: "Przeszkodą jest <kind> <nazwa>[ tabeli
// <tabela>], <which> korzysta z <czego>." and what the administrator is to do about it.
QString tekstPrzeszkody(Rodzaj rodzaj, const QString &nazwa, const QString &tabela, const QString &czego);

// The whole refusal naming the object to be dropped first, or an empty text when nothing in
// the database uses the collations of k or the columns pola (TABLE.COLUMN, as stored).
QString obiektNaDrodze(const QSqlDatabase &db, const Kolacje &k, const QSet<QString> &pola);

// Whether anything in the database still uses one of the collations of k: a column, domain,
// parameter or argument on it, an object depending on it, UTF8's default.
bool kolacjeUzywane(const QSqlDatabase &db, const Kolacje &k);

} // namespace brym::kolacja
