#pragma once
// The one write of a person's row of ODanOs, for the person grid, the person editor and the
// import: the columns a caller has, the key, and who wrote when (DataINSERT/UzytkINSERT for a
// new row, DataUPDATE/UzytkUPDATE for a change). A window runs each statement once; the
// import runs the same texts through its statements prepared once, so a long file binds and
// executes without preparing again. A database error throws SqlFailure.
//
// An identifier that must be unique stays unique only when its look-up and the insert after
// it are one step for every computer: a writer first holds the persons' guard (zajmijStraz)
// inside its transaction, and every writer of a person does so, whatever the user's rights.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <utility>

namespace brym {

class PreparedStatements;

// The columns of ODanOs a caller writes and their values, in one order.
struct DaneOsoby {
    QStringList kolumny;
    QVariantList wartosci;

    void dodaj(const QString &kolumna, const QVariant &wartosc)
    {
        kolumny << kolumna;
        wartosci << wartosc;
    }
};

class ZapisOsoby {
public:
    // Each statement prepared on db when it runs.
    explicit ZapisOsoby(QSqlDatabase db);
    // Statements prepared once for a long run; sql outlives this object.
    explicit ZapisOsoby(PreparedStatements &sql);
    // Holds the statements of its owner: not copied with it.
    ZapisOsoby(const ZapisOsoby &) = delete;
    ZapisOsoby &operator=(const ZapisOsoby &) = delete;

    // Inserts the person under id (0: a new key is drawn); returns the key.
    int wstaw(const DaneOsoby &dane, const QDateTime &kiedy, const QString &uzytkownik, int id = 0);
    // Updates the person id; returns the number of rows changed.
    int zmien(int id, const DaneOsoby &dane, const QDateTime &kiedy, const QString &uzytkownik);

    // Holds the persons' guard from here to the end of the caller's transaction (or to the
    // undoing of its savepoint): another computer's writer holding it is waited for a
    // while, since the driver does not wait; after that the busy error is thrown. Only an
    // identifier looked up after this sees every person written before.
    void zajmijStraz();
    // The key of a person other than pominId whose identifier (column "PESEL", "NIP" or
    // "NEP", any case) holds wartosc; an invalid QVariant when none does.
    QVariant osobaZIdentyfikatorem(const QString &kolumna, const QString &wartosc, int pominId = 0);

private:
    // A new key from the persons' generator.
    int nowyId();
    // Runs sql; returns the number of rows it changed.
    int uruchom(const QString &sql, const QVariantList &wartosci);
    QVariant skalar(const QString &sql, const QVariantList &wartosci);

    QSqlDatabase m_db;                          // the connection of a window's write
    PreparedStatements *m_przygotowane = nullptr; // else the statements of a long run
};

// An identifier of persons: its column ("PESEL", "NIP", "NEP") and the value written.
using IdentyfikatorOsoby = std::pair<QString, QString>;

// A window's write of a person as one serialised step: in a transaction of db (a savepoint
// when db has one open) the guard is taken, the identifiers are looked up among the persons
// other than pominId, and zapis runs only when none of them is held. Returns the column of
// the first identifier another person holds (nothing written, the transaction undone), or
// an empty text when zapis ran and its work was kept. A database error throws SqlFailure.
QString zapiszPodStraza(QSqlDatabase db, const QList<IdentyfikatorOsoby> &identyfikatory, int pominId,
                        const std::function<void(ZapisOsoby &zapis)> &zapis);

} // namespace brym
