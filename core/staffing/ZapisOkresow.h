#pragma once
// The one owner of the writes of OStanZatr, a person's periods of employment in the
// enterprise (the start DataZatr, the release DataZwol, NULL while employed, and the
// import's mark Stat; no key of its own). Every writer goes through it: the windows of
// persons, of periods and of the restore, the staffing recount, the clean-up of the
// employment data and the import. What a period gives way to, and how the import confirms
// and releases periods, lives here alone.
//
// The statements run on the caller's connection inside its transaction, each prepared when it
// runs, or for a long run through statements prepared once (PreparedStatements). A database
// error throws SqlFailure.

#include "core/staffing/PoleceniaZapisu.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace brym {

class PreparedStatements;

// A period as inserted; a column not given is left out of the insert.
struct OkresZatrudnienia {
    QVariant idPrac;
    QVariant dataZatr;
    std::optional<QVariant> dataZwol{};
    std::optional<int> stat{};
};

// The texts of an insert and of the import's confirmation of a person's open period, over
// value expressions (placeholders, or a statement's own variables), for a statement of the
// caller's own that writes periods too (the import's batched statement). The confirmation
// marks the open period and moves its start back to poczatek when that is earlier.
QString sqlWstawieniaOkresu(const QString &idPrac, const QString &dataZatr, const std::optional<QString> &dataZwol,
                            const std::optional<QString> &stat);
QString sqlPotwierdzeniaOkresu(const QString &idPrac, const QString &poczatek);

class ZapisOkresow {
public:
    explicit ZapisOkresow(QSqlDatabase db) : m_sql(std::move(db)) {}
    // Statements prepared once for a long run; sql outlives this object.
    explicit ZapisOkresow(PreparedStatements &sql) : m_sql(sql) {}

    void wstaw(const OkresZatrudnienia &o);
    // The first period of the person holding exactly the values read takes the new ones;
    // returns how many did (0: another user changed or removed it).
    int zmien(int idPrac, const QVariant &odByl, const QVariant &doByl, const QVariant &od, const QVariant &doDnia);
    // Every period of the person.
    void usunOsoby(int idPrac);

    // Every period of the person starts on data (for a person of one period).
    void ustawPoczatek(int idPrac, const QVariant &data);
    // The person's open period starts on data when that is earlier than its start.
    void cofnijPoczatekOtwartego(int idPrac, const QDate &data);
    // The period released on data opens again, unless the person has an open one already.
    void przywroc(int idPrac, const QVariant &data);

    // The clean-up of a person's periods: open ones after the earliest open one (od) or
    // without a start; open ones of start od; closed ones of start od and release doDnia;
    // those starting after od; closed ones starting on od.
    void usunPozniejszeOtwarte(int idPrac, const QVariant &od);
    void usunOtwarteOd(int idPrac, const QVariant &od);
    void usunZamknieteOdDo(int idPrac, const QVariant &od, const QVariant &doDnia);
    void usunPoczynajacePo(int idPrac, const QVariant &od);
    void usunZamknieteOd(int idPrac, const QVariant &od);

    // The import's marks.
    void zdejmijZnaczniki(ZnacznikiImportu ktore);
    // A line of the person starting on poczatek: an existing person's open period is
    // confirmed (sqlPotwierdzeniaOkresu); a new person, or one without an open period, gets
    // a confirmed one from poczatek (the reference date when the line has no start).
    void potwierdz(int idPrac, const QDate &poczatek, bool nowaOsoba, const QDate &dataOdniesienia);

    // The release of a complete import takes the open periods it did not confirm of persons
    // without an open assignment, outside the keys pomin (first..second; an empty range when
    // first > second). Those persons; the same with the station of each one's latest
    // assignment (NULL: none).
    QList<int> niepotwierdzone(const std::pair<int, int> &pomin);
    QList<std::pair<int, QVariant>> niepotwierdzoneZeStanowiskiem(const std::pair<int, int> &pomin);
    // The person's such periods marked (passed by); released on data (all persons' when
    // none is named).
    void oznaczNiepotwierdzone(const std::pair<int, int> &pomin, int idPrac);
    void zwolnijNiepotwierdzone(const QVariant &data, const std::pair<int, int> &pomin,
                                std::optional<int> idPrac = std::nullopt);

private:
    PoleceniaZapisu m_sql;
};

} // namespace brym
