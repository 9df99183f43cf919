#pragma once
// Edit sessions on work stations (OStanow) and persons (ODanOs) and function locks
// (AdminBlock), which keep copies of the program on different computers apart.
//
// Every take is atomic: a session is taken by one conditional UPDATE, a function lock by a
// check and insert in one short transaction that first updates the one ADostep row to its
// own value, so takes of function locks by different computers follow one another (a take
// meeting another one under way tries again for a while). AdminBlock itself offers nothing
// to hold: it has no key and its rows come and go, and a conditional insert (INSERT ...
// SELECT ... WHERE NOT EXISTS) does not see another computer's insert before it commits,
// so two computers could both win. ADostep has its one row in every database the program
// runs on (the start-up refuses one without it) and the update changes no value. All of
// it runs on the auto-committing connection, so a lock is seen by other computers at once
// and survives the rollback of a window's transaction.
//
// A release that cannot reach the database (the link lost: the server stopped, the network
// down) does not fail: the connection owes it, and it is done once the database answers
// again: before the connection's next take or release, and after any statement of the
// program that attached a lost link anew (at the next turn of the event loop). It then
// ends only what is still this computer's own and began before the release, never a
// session or lock taken since, by another computer or by this one. Owed releases are tried
// once more when the program's connections close (its end); what is left then is cleared
// by this computer's next start.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace brym {

// Bits of the module's function locks (kind 5).
enum FunkcjaBlokady : int {
    kBlokStruktura = 1,
    kBlokDaneOsoboweWszystkie = 2,
    kBlokZawody = 4,
    kBlokOchrony = 8,
    kBlokDaneOsoboweOgraniczone = 16,
    kBlokImport = 32,
    kBlokPrzywracanie = 64,
    // The copy of the database into an archive file: one at a time, and its holder alone
    // may end a frozen state left by a copy that was killed.
    kBlokKopiaArchiwum = 128,
};
inline constexpr int kRodzajModulu = 5;

// Switches a table's update trigger off for its lifetime when the trigger flag is set,
// and always back on, whatever happens in between.
class WylaczenieTriggera {
public:
    WylaczenieTriggera(const QSqlDatabase &db, const QString &trigger, bool wlaczone);
    ~WylaczenieTriggera();
    WylaczenieTriggera(const WylaczenieTriggera &) = delete;
    WylaczenieTriggera &operator=(const WylaczenieTriggera &) = delete;

private:
    QSqlDatabase m_db;
    QString m_trigger;
    bool m_aktywne;
};

class Blokady {
public:
    // db: a connection without an open transaction (each statement commits).
    Blokady(const QSqlDatabase &db, const QString &komputer, bool flagaTriggera);
    // The program's own: the lock connection, this computer, the start-up trigger flag.
    static Blokady programu();

    // True when another computer holds the session (the user has been told); otherwise
    // the session is taken (or the record was deleted: the user is told) and false.
    bool zablokujStanowisko(int id);
    void odblokujStanowisko(int id);
    bool zablokujOsobe(int id);
    void odblokujOsobe(int id);

    // Modes: 0 check others and take, 1 check others only, 2 check all silently and take,
    // 3 take without checking. True when the function is blocked.
    bool zablokujFunkcje(int rodzaj, int maska, int tryb);
    void odblokujFunkcje(int rodzaj, int maska);

    // Does the releases this connection owes, silently: one that fails stays owed (a lost
    // link ends the round). Each take and release calls it first.
    void rozliczZalegle();
    // The number of releases this connection owes.
    int zalegle() const;

    // Start-up: deletes this computer's function locks and closes its open sessions.
    void wyczyscPozostalosci();
    // Set by wyczyscPozostalosci when the database holds unsynchronised rows.
    bool flagaTriggera() const { return m_flagaTriggera; }

    struct Tabela; // the session columns of one table

    // Called inside a take of a function lock between the check and the insert, when set
    // (tests let a second computer take its lock at that moment).
    inline static std::function<void()> poSprawdzeniuFunkcji;

    struct Zalegle; // a release owed

private:
    bool zablokuj(const Tabela &t, int id);
    void odblokuj(const Tabela &t, int id);
    // Runs a release; when the link to the database is lost, the connection owes it.
    void zwolnij(const Zalegle &zwolnienie);

    QSqlDatabase m_db;
    QString m_komputer;
    bool m_flagaTriggera;
};

// The program's routines on Blokady::programu().
bool ZablokujStanowisko(int id);
void OdblokujStanowisko(int id);
bool ZablokujOsobe(int id);
void OdblokujOsobe(int id);
bool ZablokujFunkcje(int rodzaj, int maska, int tryb);
void OdblokujFunkcje(int rodzaj, int maska);

// A function lock taken for one operation and released when the owner goes, on every
// path (a failure of the operation included).
class BlokadaFunkcji {
public:
    // Takes the lock as ZablokujFunkcje does (a refusal is shown there).
    BlokadaFunkcji(int rodzaj, int maska, int tryb);
    ~BlokadaFunkcji();
    BlokadaFunkcji(const BlokadaFunkcji &) = delete;
    BlokadaFunkcji &operator=(const BlokadaFunkcji &) = delete;

    // ZablokujFunkcje's result: the function is blocked.
    bool zablokowana() const { return m_zablokowana; }
    // Whether this owner holds a lock row (mode 1 never takes one, modes 0 and 2 only
    // when not blocked).
    bool wziete() const { return m_wziete; }
    // Releases the lock now (the destructor does it otherwise). Throws brym::SqlFailure.
    void zwolnij();

private:
    int m_rodzaj;
    int m_maska;
    bool m_zablokowana;
    bool m_wziete;
};

// "<text> o godzinie <time>\n\rprzez użytkownika pracującego na komputerze <name>.\n\rPonów próbę później."
QString tekstOdmowy(const QString &poczatek, const QDateTime &czas, const QString &komputer);

} // namespace brym
