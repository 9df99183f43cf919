/*
 * Builds and runs every statement that reads or writes OStanZatr through the one PoleceniaZapisu
 * member, which either prepares each text when it runs or uses statements prepared once. Most
 * methods are a single literal statement with placeholders. The insert and the confirmation texts
 * come from sqlWstawieniaOkresu and sqlPotwierdzeniaOkresu: this class calls them with "?", and
 * callers can call them with their own expressions. The import's release methods share one WHERE
 * tail, kNiepotwierdzone. Placeholders bind in text order, so the two range bounds from zakres
 * come after any SET value and before a trailing person key.
 */
#include "core/staffing/ZapisOkresow.h"

#include <QDateTime>

namespace brym {

namespace {

// The open periods the release of a complete import takes: not confirmed, of a person outside
// the range of keys passed by, left without an open assignment.
const QString kNiepotwierdzone = QStringLiteral(
    " WHERE DataZwol IS NULL AND Stat = 0 AND IdPrac NOT BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM OPracow"
    " WHERE OPracow.IdPrac = OStanZatr.IdPrac AND OPracow.DataZak IS NULL)");

// The bounds go in the order of the BETWEEN in kNiepotwierdzone. When first > second, BETWEEN
// matches no key, so NOT BETWEEN skips nobody.
QVariantList zakres(const std::pair<int, int> &pomin) { return {pomin.first, pomin.second}; }

// A bare placeholder, passed to the builders so that their output runs with bound values.
const QString kZnak = QStringLiteral("?");

// The periods of the person that start on the date (none for both).
const QString kTenSamPoczatek = QStringLiteral(" WHERE IdPrac = ? AND DataZatr IS NOT DISTINCT FROM ?");

} // namespace

// Expressions are pasted in unquoted, so each must be a placeholder or a complete SQL expression.
// A nullopt column is left out of both lists and takes the column's default. For example, ("?",
// "?", nullopt, "?") gives INSERT INTO OStanZatr (IdPrac,DataZatr,Stat) VALUES (?,?,?).
QString sqlWstawieniaOkresu(const QString &idPrac, const QString &dataZatr, const std::optional<QString> &dataZwol,
                            const std::optional<QString> &stat)
{
    QString kolumny = QStringLiteral("IdPrac,DataZatr");
    QString wartosci = idPrac + QLatin1Char(',') + dataZatr;
    if (dataZwol) {
        kolumny += QStringLiteral(",DataZwol");
        wartosci += QLatin1Char(',') + *dataZwol;
    }
    if (stat) {
        kolumny += QStringLiteral(",Stat");
        wartosci += QLatin1Char(',') + *stat;
    }
    return QStringLiteral("INSERT INTO OStanZatr (") + kolumny + QStringLiteral(") VALUES (") + wartosci
        + QLatin1Char(')');
}

// poczatek appears twice in the text, so a placeholder there needs two bound values. The CASE
// keeps the earlier start: with DataZatr 2020-05-01 and poczatek 2020-03-01 the start becomes
// 2020-03-01, while with poczatek 2020-07-01 it stays. A NULL on either side makes the comparison
// unknown, so DataZatr is kept.
QString sqlPotwierdzeniaOkresu(const QString &idPrac, const QString &poczatek)
{
    return QStringLiteral("UPDATE OStanZatr SET Stat = 1, DataZatr = CASE WHEN ") + poczatek
        + QStringLiteral(" < DataZatr THEN ") + poczatek + QStringLiteral(" ELSE DataZatr END WHERE IdPrac = ")
        + idPrac + QStringLiteral(" AND DataZwol IS NULL");
}

// The texts are built once per process. The two optionals pick the shape and also decide what is
// appended to wartosci, in the same column order, so the values always match the placeholders.
void ZapisOkresow::wstaw(const OkresZatrudnienia &o)
{
    // The four shapes, by the columns given.
    static const QString teksty[2][2] = {
        {sqlWstawieniaOkresu(kZnak, kZnak, std::nullopt, std::nullopt), sqlWstawieniaOkresu(kZnak, kZnak, std::nullopt, kZnak)},
        {sqlWstawieniaOkresu(kZnak, kZnak, kZnak, std::nullopt), sqlWstawieniaOkresu(kZnak, kZnak, kZnak, kZnak)}};
    QVariantList wartosci{o.idPrac, o.dataZatr};
    if (o.dataZwol)
        wartosci << *o.dataZwol;
    if (o.stat)
        wartosci << *o.stat;
    m_sql.zapisz(teksty[o.dataZwol ? 1 : 0][o.stat ? 1 : 0], wartosci);
}

// IS NOT DISTINCT FROM lets a NULL date read earlier match a NULL in the row, which "=" would not.
// ROWS 1 changes only one of several identical rows.
int ZapisOkresow::zmien(int idPrac, const QVariant &odByl, const QVariant &doByl, const QVariant &od,
                        const QVariant &doDnia)
{
    // The row has no key of its own: it is found by its values exactly as read.
    return m_sql.zapiszIPolicz(QStringLiteral("UPDATE OStanZatr SET DataZatr = ?, DataZwol = ? WHERE IdPrac = ?"
                                       " AND DataZatr IS NOT DISTINCT FROM ? AND DataZwol IS NOT DISTINCT FROM ? ROWS 1"),
                        {od, doDnia, idPrac, odByl, doByl});
}

void ZapisOkresow::usunOsoby(int idPrac)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OStanZatr WHERE IdPrac = ?"), {idPrac});
}

void ZapisOkresow::ustawPoczatek(int idPrac, const QVariant &data)
{
    m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET DataZatr = ? WHERE IdPrac = ?"), {data, idPrac});
}

// A missing open period (invalid value) or a NULL start writes nothing. Otherwise the write
// happens only when data at midnight is strictly earlier than the stored start.
void ZapisOkresow::cofnijPoczatekOtwartego(int idPrac, const QDate &data)
{
    const QVariant start =
        m_sql.skalar(QStringLiteral("SELECT DataZatr FROM OStanZatr WHERE IdPrac = ? AND DataZwol IS NULL "), {idPrac});
    if (start.isValid() && !start.isNull() && QDateTime(data, QTime(0, 0)) < start.toDateTime())
        m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET DataZatr = ? WHERE IdPrac = ? AND DataZwol IS NULL"),
                     {data, idPrac});
}

// Any valid value from the probe means an open period already exists. Otherwise every period of
// the person released on data is reopened.
void ZapisOkresow::przywroc(int idPrac, const QVariant &data)
{
    // One open period of a person at a time.
    if (m_sql.skalar(QStringLiteral("SELECT 1 FROM OStanZatr WHERE IdPrac = ? AND DataZwol IS NULL"), {idPrac}).isValid())
        return;
    m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET DataZwol = null WHERE IdPrac = ? AND DataZwol = ?"),
                 {idPrac, data});
}

// A NULL start fails the comparison in SQL, so the IS NULL branch is what removes open periods
// that have no start.
void ZapisOkresow::usunPozniejszeOtwarte(int idPrac, const QVariant &od)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OStanZatr WHERE IdPrac = ? AND DataZwol IS NULL"
                                " AND (DataZatr > ? OR DataZatr IS NULL)"),
                 {idPrac, od});
}

// Through kTenSamPoczatek, a NULL od also removes open periods without a start.
void ZapisOkresow::usunOtwarteOd(int idPrac, const QVariant &od)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OStanZatr") + kTenSamPoczatek + QStringLiteral(" AND DataZwol IS NULL"),
                 {idPrac, od});
}

// The release is compared with "=", so a NULL doDnia removes nothing.
void ZapisOkresow::usunZamknieteOdDo(int idPrac, const QVariant &od, const QVariant &doDnia)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OStanZatr") + kTenSamPoczatek + QStringLiteral(" AND DataZwol = ?"),
                 {idPrac, od, doDnia});
}

void ZapisOkresow::usunPoczynajacePo(int idPrac, const QVariant &od)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OStanZatr WHERE IdPrac = ? AND DataZatr > ?"), {idPrac, od});
}

void ZapisOkresow::usunZamknieteOd(int idPrac, const QVariant &od)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OStanZatr WHERE IdPrac = ? AND DataZatr = ? AND DataZwol IS NOT NULL"),
                 {idPrac, od});
}

// The condition text from warunekZnacznikow is appended as is, with no bound values.
// ZapisPrzypisan clears OPracow the same way.
void ZapisOkresow::zdejmijZnaczniki(ZnacznikiImportu ktore)
{
    m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET Stat = 0") + warunekZnacznikow(ktore));
}

// For an existing person, a confirmation count above zero ends the call. A new person, or a
// confirmation that touched no row, gets a confirmed open period inserted instead. An invalid
// poczatek is still bound to the confirmation; only the insert falls back to dataOdniesienia.
void ZapisOkresow::potwierdz(int idPrac, const QDate &poczatek, bool nowaOsoba, const QDate &dataOdniesienia)
{
    if (!nowaOsoba) {
        // The CAST gives the bound date a type where it is compared. It is bound twice because the
        // CASE uses it twice.
        static const QString potwierdzenie = sqlPotwierdzeniaOkresu(kZnak, QStringLiteral("CAST(? AS TIMESTAMP)"));
        if (m_sql.zapiszIPolicz(potwierdzenie, {wartoscDaty(poczatek), wartoscDaty(poczatek), idPrac}) > 0)
            return;
    }
    wstaw({idPrac, wartoscDaty(poczatek.isValid() ? poczatek : dataOdniesienia), std::nullopt, 1});
}

// DISTINCT gives each person once, even one with several qualifying periods.
QList<int> ZapisOkresow::niepotwierdzone(const std::pair<int, int> &pomin)
{
    QList<int> osoby;
    m_sql.czytaj(QStringLiteral("SELECT DISTINCT IdPrac FROM OStanZatr") + kNiepotwierdzone, zakres(pomin),
                 [&](const QSqlQuery &q) { osoby << q.value(0).toInt(); });
    return osoby;
}

// The subquery takes the assignment with the latest start, breaking ties by the later end. With no
// assignment it yields NULL.
QList<std::pair<int, QVariant>> ZapisOkresow::niepotwierdzoneZeStanowiskiem(const std::pair<int, int> &pomin)
{
    QList<std::pair<int, QVariant>> osoby;
    m_sql.czytaj(QStringLiteral("SELECT DISTINCT IdPrac, (SELECT FIRST 1 IdStan FROM OPracow"
                                " WHERE OPracow.IdPrac = OStanZatr.IdPrac ORDER BY OPracow.DataZatr DESC, OPracow.DataZak DESC)"
                                " FROM OStanZatr")
                     + kNiepotwierdzone,
                 zakres(pomin), [&](const QSqlQuery &q) { osoby.append({q.value(0).toInt(), q.value(1)}); });
    return osoby;
}

// The range bounds bind before idPrac, which closes the tail.
void ZapisOkresow::oznaczNiepotwierdzone(const std::pair<int, int> &pomin, int idPrac)
{
    m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET Stat = 1") + kNiepotwierdzone + QStringLiteral(" AND IdPrac = ?"),
                 zakres(pomin) + QVariantList{idPrac});
}

// data binds first for the SET, then the range, then the person when one is named. Both branches
// also set Stat = 1.
void ZapisOkresow::zwolnijNiepotwierdzone(const QVariant &data, const std::pair<int, int> &pomin,
                                          std::optional<int> idPrac)
{
    if (idPrac)
        m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET DataZwol = ?, Stat = 1") + kNiepotwierdzone
                         + QStringLiteral(" AND IdPrac = ?"),
                     QVariantList{data} + zakres(pomin) + QVariantList{*idPrac});
    else
        m_sql.zapisz(QStringLiteral("UPDATE OStanZatr SET DataZwol = ?, Stat = 1") + kNiepotwierdzone,
                     QVariantList{data} + zakres(pomin));
}

} // namespace brym
