#pragma once
// The one write of a person's row of ODanOs, for the person grid, the person editor and the
// import: the columns a caller has, the key, and who wrote when (DataINSERT/UzytkINSERT for a
// new row, DataUPDATE/UzytkUPDATE for a change). A window runs each statement once; the
// import runs the same texts through its statements prepared once, so a long file binds and
// executes without preparing again. A database error throws SqlFailure.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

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

private:
    // A new key from the persons' generator.
    int nowyId();
    // Runs sql; returns the number of rows it changed.
    int uruchom(const QString &sql, const QVariantList &wartosci);

    QSqlDatabase m_db;                          // the connection of a window's write
    PreparedStatements *m_przygotowane = nullptr; // else the statements of a long run
};

} // namespace brym
