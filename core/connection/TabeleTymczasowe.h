#pragma once
// The temporary tables of Id lists and of the order of printed elements.
//
// They are global temporary tables of the database (ON COMMIT PRESERVE ROWS), made once
// with the schema: their rows belong to the connection that wrote them, and go with it
// when the program ends or dies, so nothing a killed program filled stays behind, and a
// run costs no CREATE or DROP (each a commit of system tables, waiting on the disk when
// writes are forced). The tables come in two shapes, several of each, so that a run may
// hold more than one at a time: "TempIdPom<n>" (IdPom Integer) for a long list of Ids and
// "TempPoz<n>" (Id Integer, Poz Integer) for elements in their order. A holder takes a
// table of its shape that no other holder on the same connection has, clears it and fills
// it, and clears it again when it lets it go.
//
// Databases made before these tables existed get them when the program opens them
// (UtworzBrakujaceTabele). Tables of the earlier form, "Temp<n>" or "Temp<n>_<pid>_<no>"
// made and dropped by every run, which a killed program left behind, are dropped at
// start-up (UsunStareTabele).

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace brym {

enum class KsztaltTabeli {
    IdPom, // IdPom Integer
    IdPoz, // Id Integer, Poz Integer
};

inline constexpr int kTabelJednegoKsztaltu = 8;

// "TempIdPom<n>" or "TempPoz<n>", n from 1 to kTabelJednegoKsztaltu.
QString nazwaTabeliTymczasowej(KsztaltTabeli ksztalt, int n);

// One temporary table taken on a connection and filled with rows (each row one value per
// column of the shape, in order), in one transaction of that connection (under a savepoint
// when a window keeps one open there). The rows are seen only on that connection. Throws
// SqlFailure when every table of the shape is taken there or a statement fails (what was
// written is cleared and the table let go).
class ZajetaTabela {
public:
    ZajetaTabela(KsztaltTabeli ksztalt, const QSqlDatabase &db, const QList<QVariantList> &wiersze);
    // Clears the rows and lets the table go.
    ~ZajetaTabela();
    ZajetaTabela(const ZajetaTabela &) = delete;
    ZajetaTabela &operator=(const ZajetaTabela &) = delete;
    const QString &nazwa() const { return m_nazwa; }
    void zwolnij();
    // Fills the table again when the connection was attached anew since it was filled (the
    // server went away and came back: the rows went with the old attachment). For holders
    // that keep a table across the user's actions. Throws SqlFailure as the filling does.
    void odnow();

private:
    void wypelnij(const QSqlDatabase &db);

    QString m_nazwa;
    QString m_polaczenie;
    KsztaltTabeli m_ksztalt;
    QList<QVariantList> m_wiersze;
    quint64 m_dolaczenie = 0;
};

// Creates the temporary tables missing in the database of db, which must have no open
// transaction (the program runs it on the auto-committing tables connection when it opens
// the database). Errors are ignored: a database the program may not change keeps working
// for everything else, and a run needing a table reports the engine's error.
void UtworzBrakujaceTabele(const QSqlDatabase &db);

// Drops the tables of the earlier form ("TEMP" and digits, optionally "_" digits "_"
// digits; a persistent table whose columns are IdPom, or Id, or Id and Poz). A table
// another connection still uses cannot be dropped ("object in use"): it is left for a later
// start-up. db must not wait for locks and must have no open transaction. Never throws;
// returns the names dropped.
QStringList UsunStareTabele(const QSqlDatabase &db);

// For tests: called with the table's name after each table is filled, before the holder
// returns (an exception from it unwinds the run as a failure there would).
void ustawPoWypelnieniuTabeli(std::function<void(const QString &nazwa)> wywolanie);

} // namespace brym
