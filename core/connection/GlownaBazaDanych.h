#pragma once
// The shared database connection "Karty" and the small routines around it: the
// busy-server report, temporary Id tables.
//
// Beside "Karty" the program keeps a second connection "KartyBlokady" to the same
// database. It never opens an explicit transaction, so each statement on it commits at
// once: edit sessions, function locks and trigger switches run there, outside whatever
// transaction a window keeps open on "Karty".

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>

namespace brym {

class ZajetaTabela;

inline constexpr const char *kPolaczenie = "Karty";
inline constexpr const char *kPolaczenieBlokad = "KartyBlokady";
// Changes of the schema (the temporary tables a database made before them lacks):
// auto-committing too, but waiting (up to 10 s) for locks.
inline constexpr const char *kPolaczenieTabel = "KartyTabele";
inline constexpr const char *kUzytkownikBazy = "otva";
inline constexpr const char *kHasloBazy = "wqzd";

// The shared connection, created and opened on the first call from the settings file's
// alias. When it cannot be opened the user is told, the program is asked to end and the
// closed connection is returned (callers check isOpen() before running anything). A lost
// connection is opened again first (przywrocPolaczenie; its failure is thrown).
QSqlDatabase GlownaBazaDanych();
// The auto-committing connection of sessions, locks and temporary tables (opened with
// the shared one).
QSqlDatabase PolaczenieBlokad();
// Opens both connections on a connection string (bare path = embedded), and gives a
// database made before the temporary tables of core/connection/TabeleTymczasowe.h the ones it lacks;
// a database with a locale collation is moved off it first (core/connection/KolacjaBazy.h), and
// not opened when that fails. Returns the error text, empty on success; on failure both stay closed. Used by the first
// call of GlownaBazaDanych, by the archive switch and by tests.
QString otworzPolaczenie(const QString &serverName);

// Shown at start-up (with the engine's text below it) when the database file is open in
// another copy of the program on this computer: the database opened without a server
// (embedded) serves one copy at a time. The program then ends.
inline const QString kBazaOtwartaWInnejKopii = QStringLiteral(
    "Baza danych jest już otwarta w innej kopii programu uruchomionej na tym komputerze.\n\r"
    "Baza danych otwierana bez serwera może być używana jednocześnie tylko przez jedną kopię programu; "
    "do pracy kilku kopii programu (także na kilku komputerach) potrzebny jest serwer bazy danych "
    "Firebird (opis w pliku README).\n\rProgram zostanie zamknięty.");
// When the link to the database was lost (the server stopped, the network failed),
// attaches the connections opened by otworzPolaczenie anew in place; nothing when they are
// sound. Throws SqlFailure with the engine's error when they cannot be reached yet (the
// next call tries again), or with the driver's lost-work error when a transaction kept
// open had written. The driver heals a connection by itself at its next statement, so
// windows holding copies of the connection work again without this; GlownaBazaDanych and
// PolaczenieBlokad call it to meet a working connection first.
void przywrocPolaczenie();
// Closes and removes both connections (the next GlownaBazaDanych opens them again), after
// the holders registered below have let their copies go.
void zamknijPolaczenie();
// Code that keeps a copy of the shared connection beyond one call (the environment of the
// person windows) registers how it lets the copy go; zamknijPolaczenie runs it first, so no
// copy or query is left on a connection being removed.
void przyZamykaniuPolaczenia(std::function<void()> zwolnij);
// The same for a window that keeps a copy while it lives: run only while the owner exists.
void przyZamykaniuPolaczenia(const QObject *wlasciciel, std::function<void()> zwolnij);
bool polaczenieOtwarte();
// The connection string of the connection in use.
QString serwerPolaczenia();
// The alias the connection in use was opened by (empty when it was opened on a bare
// connection string).
QString aliasPolaczenia();
// Puts the program on the database of another alias: lets this process's temporary
// table go, lets the registered holders go (przyZamykaniuPolaczenia), closes the connections
// and opens them on the alias's connection string. Returns the error text, empty on
// success; on failure the connections stay closed (the caller puts them back on an alias
// that works). Once the caller has accepted the database it calls odswiezPoZmianie.
QString przelaczPolaczenie(const QString &alias);
// Code that keeps rows read from the database beyond one call registers how it reads
// them again; odswiezPoZmianie runs it after a switch of the connection.
void przyZmianiePolaczenia(std::function<void()> odswiez);
void odswiezPoZmianie();

// Shows the busy-server message when the error is Firebird's -913; returns whether it was.
bool SprawdzZajetoscSerwera(const QSqlError &blad);
bool jestZajetoscSerwera(const QSqlError &blad);

// A temporary Id table (IdPom Integer) holding the Ids of a comma list, one row per entry,
// on the shared connection (or the one given), where the queries joining it run: a global
// temporary table of the database whose rows that connection alone sees
// (core/connection/TabeleTymczasowe.h). The owner clears it when destroyed.
class TabelaTymczasowa {
public:
    // Throws SqlFailure when an entry is not an integer or the rows cannot be written
    // (nothing is left in the table).
    explicit TabelaTymczasowa(const QString &lista);
    TabelaTymczasowa(const QString &lista, const QSqlDatabase &db);
    ~TabelaTymczasowa();
    TabelaTymczasowa(const TabelaTymczasowa &) = delete;
    TabelaTymczasowa &operator=(const TabelaTymczasowa &) = delete;
    const QString &nazwa() const;
    void usun();
    // Fills the table again when the server came back since (see ZajetaTabela::odnow).
    void odnow();

private:
    std::unique_ptr<ZajetaTabela> m_tabela;
};

// Fills a table from the list (letting the previous one of this process go first) and
// returns its name.
QString UtworzTabeleTymczasowa(const QString &lista);
// Clears and lets go the table filled last; nothing when there is none.
void UsunTabeleTymczasowa();

// Commas of an Id list: a list with more than a statement can take goes into a temporary table.
int LiczPrzecinki(const QString &tekst);

} // namespace brym
