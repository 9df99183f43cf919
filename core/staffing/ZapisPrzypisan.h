#pragma once
// The one owner of the writes of OPracow, a person's rows on work stations (assignments):
// the person, the station and the start (the key), the end (NULL: open), the occupation, the
// training flags, the contract and the import's mark Stat. Every writer goes through it: the
// windows of persons, of employment and of the restore, the tree's removal of a station, the
// clean-up of the employment data and the import. The rule of a period a line gives for a
// station (what is closed, confirmed, added, what gives way) lives here alone (przyjmijOkres).
//
// The statements run on the caller's connection inside its transaction, each prepared when it
// runs, or for a long run through statements prepared once (PreparedStatements). A database
// error throws SqlFailure.

#include "core/staffing/PoleceniaZapisu.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace brym {

class PreparedStatements;

// A row of OPracow written whole.
struct Przypisanie {
    QVariant idPrac;
    QVariant idStan;
    QVariant dataZatr;
    QVariant dataZak = wartoscDaty({}); // NULL: open
    QVariant idZawod = 0;
    QVariant szkWstepne = QStringLiteral("n");
    QVariant szkInstr = QStringLiteral("n");
    QVariant szkPodst = QStringLiteral("n");
    QVariant szkOkres = QStringLiteral("n");
    QVariant idUmowy = 0;
    std::optional<int> stat{}; // none: the column's default
};

// The text of an insert over value expressions (placeholders, or a statement's own
// variables) for IdPrac, IdStan, DataZatr, DataZak, IdZawod, SzkWstepne, SzkInstr, SzkPodst,
// SzkOkres, IdUmowy and, when an eleventh is given, Stat: for a statement of the caller's own
// that inserts rows too (the import's batched statement).
QString sqlWstawieniaPrzypisania(const QStringList &wartosci);

// A person's row on one station as the rule of periods sees it.
struct OkresNaStanowisku {
    QDate od;
    QDate doDnia; // invalid: open
    bool operator==(const OkresNaStanowisku &) const = default;
};

// What became of a period given for a station.
enum class WynikOkresu {
    Przyjety,
    ZwolnieniePrzedPoczatkiem, // a release alone, before the start of the open row
    BrakWiersza,               // a release alone, and no row it could close
};

class ZapisPrzypisan {
public:
    explicit ZapisPrzypisan(QSqlDatabase db) : m_sql(std::move(db)) {}
    // Statements prepared once for a long run; sql outlives this object.
    explicit ZapisPrzypisan(PreparedStatements &sql) : m_sql(sql) {}

    void wstaw(const Przypisanie &p);
    // The row of the key as read takes p's values (all but the contract and the mark).
    void zmien(const QVariant &idPrac, const QVariant &idStan, const QVariant &dataZatr, const Przypisanie &p);
    void usun(const QVariant &idPrac, const QVariant &idStan, const QVariant &dataZatr);
    // Every row of the person on the station.
    void usunNaStanowisku(int idPrac, int idStan);
    // Every row of the station (its removal for good).
    void usunStanowisko(int idStan);

    // The start of the person's row on the station that starts at dataByla.
    void zmienPoczatek(int idPrac, int idStan, const QVariant &dataByla, const QVariant &dataNowa);
    // The open rows of a removed station end on its removal date.
    void zamknijStanowisko(int idStan, const QVariant &data);
    // The row closed on data opens again, unless the person has an open row there already.
    void przywroc(int idPrac, int idStan, const QVariant &data);

    // The clean-up: rows that end on their start; open rows of the person on the station
    // after the earliest open one (od).
    void usunPuste();
    void usunPozniejszeOtwarte(int idPrac, int idStan, const QVariant &od);

    // The import's marks.
    void zdejmijZnaczniki(ZnacznikiImportu ktore);
    // The person's open rows confirmed (marked).
    void oznaczOtwarte(int idPrac);
    // The person's open rows end on data; returns how many did.
    int zamknijOtwarte(int idPrac, const QVariant &data);
    // The person's open row on the station ends on data, marked.
    void zwolnij(int idPrac, int idStan, const QVariant &data);

    // The person's rows on the station, by start.
    QList<OkresNaStanowisku> wiersze(int idPrac, int idStan);
    // The period od..doDnia a line gives for the person on the station (od invalid: a release
    // alone; doDnia invalid: open), with the occupation; wiersze holds the person's rows there
    // and is left as the statements leave them. The row the period concerns is marked; when
    // refused nothing is written.
    WynikOkresu przyjmijOkres(int idPrac, int idStan, const QDate &od, const QDate &doDnia, int idZawod,
                              QList<OkresNaStanowisku> &wiersze);

private:
    // The row of the start klucz takes the occupation and the mark, and the end when given.
    void zmienWiersz(int idPrac, int idStan, const QDate &klucz, int idZawod, const std::optional<QDate> &koniec);

    PoleceniaZapisu m_sql;
};

} // namespace brym
