#pragma once
// The shared database connection "Karty" and the small routines around it: the module
// version check, the busy-server report, temporary Id tables, database path helpers,
// list width and logo fitting.
//
// Beside "Karty" the program keeps a second connection "KartyBlokady" to the same
// database. It never opens an explicit transaction, so each statement on it commits at
// once: edit sessions, function locks, trigger switches and temporary tables run there,
// outside whatever transaction a window keeps open on "Karty".

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;

namespace brym {

inline constexpr const char *kPolaczenie = "Karty";
inline constexpr const char *kPolaczenieBlokad = "KartyBlokady";
// Temporary tables: auto-committing too, but waiting (up to 10 s) for locks, since a DROP
// must wait until other connections release the table.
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
// Opens both connections on a connection string (bare path = embedded). Returns the
// error text, empty on success; on failure both stay closed. Used by the first call of
// GlownaBazaDanych, by the archive switch and by tests.
QString otworzPolaczenie(const QString &serverName);
// When the link to the database was lost (the server stopped, the network failed), closes
// the connections opened by otworzPolaczenie and opens them again in place; nothing when
// they are sound. Throws SqlFailure with the engine's error when they cannot be opened
// (they stay closed, and the next call tries again). GlownaBazaDanych and
// PolaczenieBlokad call it, so the program's statements meet a working connection again
// as soon as the server is back.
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
// Puts the program on the database of another alias: drops this process's temporary
// table, lets the registered holders go (przyZamykaniuPolaczenia), closes the connections
// and opens them on the alias's connection string. Returns the error text, empty on
// success; on failure the connections stay closed (the caller puts them back on an alias
// that works). Once the caller has accepted the database it calls odswiezPoZmianie.
QString przelaczPolaczenie(const QString &alias);
// Code that keeps rows read from the database beyond one call registers how it reads
// them again; odswiezPoZmianie runs it after a switch of the connection.
void przyZmianiePolaczenia(std::function<void()> odswiez);
void odswiezPoZmianie();

// Required number of a module (0 for an unknown module).
int wymaganaWersjaModulu(const QString &modul);
bool SprawdzWersjeModulu(const QString &modul);
// Shows the busy-server message when the error is Firebird's -913; returns whether it was.
bool SprawdzZajetoscSerwera(const QSqlError &blad);
bool jestZajetoscSerwera(const QSqlError &blad);

// Creates a table of a new name "Temp<n>_<process>_<count>" with the columns given
// ("Id Integer, Poz Integer") on the auto-committing tables connection, never inside an
// open transaction; a name already taken is tried again under a new one. Returns the name.
// Throws SqlFailure when no try succeeds.
QString UtworzNowaTabele(const QString &kolumny);
// Drops a table on the tables connection; errors are ignored (nothing to drop).
void UsunTabele(const QString &nazwa);

// A temporary table "Temp<n>_<process>_<count>" (IdPom Integer) holding the Ids of a
// comma list, created, filled and dropped on the auto-committing connection. The owner
// drops it when destroyed.
class TabelaTymczasowa {
public:
    // Throws SqlFailure when the table cannot be made or an entry is not an integer
    // (the half-made table is dropped first).
    explicit TabelaTymczasowa(const QString &lista);
    ~TabelaTymczasowa();
    TabelaTymczasowa(const TabelaTymczasowa &) = delete;
    TabelaTymczasowa &operator=(const TabelaTymczasowa &) = delete;
    const QString &nazwa() const { return m_nazwa; }
    void usun();

private:
    QString m_nazwa;
    bool m_istnieje = false;
};

// Creates a table from the list (dropping the previous one of this process first) and
// returns its name.
QString UtworzTabeleTymczasowa(const QString &lista);
// Drops the table created last; nothing when there is none.
void UsunTabeleTymczasowa();

int LiczPrzecinki(const QString &tekst);
QString SciezkaBazy();
// Text before / after the last path separator ("\" or "/").
QString KatalogPliku(const QString &sciezka);
QString NazwaPliku(const QString &sciezka);
int SzerokoscListy(const QListWidget *lista);
// Resizes and centres the picture control for a picture of the given size.
void DopasujLogo(QLabel *kontrolka, const QSize &obraz, bool waski);

} // namespace brym
