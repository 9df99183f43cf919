/*
 * Builds and runs every statement on OPracow through one PoleceniaZapisu member, keying most rows
 * by person, station and start. The insert text comes from sqlWstawieniaPrzypisania, which callers
 * may reuse with their own value expressions. przyjmijOkres holds the only logic and reads nothing
 * from the database itself. It works on the person's rows on a station as wiersze returns them and
 * decides which row a period touches. It writes through zmienWiersz, wstaw and deletes, and keeps
 * the list in step with those writes.
 */
#include "core/staffing/ZapisPrzypisan.h"

#include <QDateTime>

#include <algorithm>

namespace brym {

namespace {

// The columns of a row in the order of the insert; the mark last, written only when given.
const char *const kKolumny[] = {"IdPrac",   "IdStan",   "DataZatr", "DataZak",  "IdZawod", "SzkWstepne",
                                "SzkInstr", "SzkPodst", "SzkOkres", "IdUmowy", "Stat"};

} // namespace

// The i-th expression is paired with the i-th name of kKolumny, up to its eleven. Ten expressions
// give the insert without Stat and eleven add it; three would give (IdPrac,IdStan,DataZatr).
QString sqlWstawieniaPrzypisania(const QStringList &wartosci)
{
    QStringList kolumny;
    for (qsizetype i = 0; i < wartosci.size() && i < qsizetype(std::size(kKolumny)); ++i)
        kolumny << QString::fromLatin1(kKolumny[i]);
    return QStringLiteral("INSERT INTO OPracow (") + kolumny.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
        + wartosci.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Values follow kKolumny order. Stat is appended only when set, so that otherwise the column
// default applies. Both texts are built once.
void ZapisPrzypisan::wstaw(const Przypisanie &p)
{
    QVariantList wartosci{p.idPrac,   p.idStan,   p.dataZatr, p.dataZak,  p.idZawod,
                          p.szkWstepne, p.szkInstr, p.szkPodst, p.szkOkres, p.idUmowy};
    if (p.stat)
        wartosci << *p.stat;
    static const QString bezZnacznika = sqlWstawieniaPrzypisania(QStringList(10, QStringLiteral("?")));
    static const QString zeZnacznikiem = sqlWstawieniaPrzypisania(QStringList(11, QStringLiteral("?")));
    m_sql.zapisz(p.stat ? zeZnacznikiem : bezZnacznika, wartosci);
}

// The new values bind first and the old key last. IdUmowy and Stat are untouched, and a NULL part
// of the key matches no row.
void ZapisPrzypisan::zmien(const QVariant &idPrac, const QVariant &idStan, const QVariant &dataZatr,
                           const Przypisanie &p)
{
    m_sql.zapisz(QStringLiteral("UPDATE OPracow SET IdPrac = ?, IdStan = ?, DataZatr = ?, DataZak = ?, IdZawod = ?,"
                                " SzkWstepne = ?, SzkInstr = ?, SzkPodst = ?, SzkOkres = ?"
                                " WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                 {p.idPrac, p.idStan, p.dataZatr, p.dataZak, p.idZawod, p.szkWstepne, p.szkInstr, p.szkPodst,
                  p.szkOkres, idPrac, idStan, dataZatr});
}

void ZapisPrzypisan::usun(const QVariant &idPrac, const QVariant &idStan, const QVariant &dataZatr)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                 {idPrac, idStan, dataZatr});
}

void ZapisPrzypisan::usunNaStanowisku(int idPrac, int idStan)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ?"), {idPrac, idStan});
}

void ZapisPrzypisan::usunStanowisko(int idStan)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE IdStan = ?"), {idStan});
}

void ZapisPrzypisan::zmienPoczatek(int idPrac, int idStan, const QVariant &dataByla, const QVariant &dataNowa)
{
    m_sql.zapisz(QStringLiteral("UPDATE OPracow SET DataZatr = ? WHERE IdStan = ? AND IdPrac = ? AND DataZatr = ?"),
                 {dataNowa, idStan, idPrac, dataByla});
}

// The only statement here with named parameters. Every open row of the station ends on data,
// whoever the person.
void ZapisPrzypisan::zamknijStanowisko(int idStan, const QVariant &data)
{
    m_sql.zapiszNazwane(QStringLiteral("UPDATE OPracow SET DataZak = :DataZw WHERE IdStan = :Id AND DataZak IS NULL"),
                        {{QStringLiteral("DataZw"), data}, {QStringLiteral("Id"), idStan}});
}

// Any valid value from the probe means an open row already exists. Otherwise every row closed on
// data is reopened.
void ZapisPrzypisan::przywroc(int idPrac, int idStan, const QVariant &data)
{
    // One open row of a person on a station at a time.
    if (m_sql.skalar(QStringLiteral("SELECT 1 FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZak IS NULL"),
                     {idPrac, idStan})
            .isValid())
        return;
    m_sql.zapisz(QStringLiteral("UPDATE OPracow SET DataZak = null WHERE IdPrac = ? AND IdStan = ? AND DataZak = ?"),
                 {idPrac, idStan, data});
}

// A row with a NULL end fails the equality and stays.
void ZapisPrzypisan::usunPuste()
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE DataZatr = DataZak"));
}

// A row with a NULL start fails the comparison and stays.
void ZapisPrzypisan::usunPozniejszeOtwarte(int idPrac, int idStan, const QVariant &od)
{
    m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZak IS NULL"
                                " AND DataZatr > ?"),
                 {idPrac, idStan, od});
}

void ZapisPrzypisan::zdejmijZnaczniki(ZnacznikiImportu ktore)
{
    m_sql.zapisz(QStringLiteral("UPDATE OPracow SET Stat = 0") + warunekZnacznikow(ktore));
}

void ZapisPrzypisan::oznaczOtwarte(int idPrac)
{
    m_sql.zapisz(QStringLiteral("UPDATE OPracow SET Stat = 1 WHERE IdPrac = ? AND DataZak IS NULL"), {idPrac});
}

// Returns 0 when the person had no open row.
int ZapisPrzypisan::zamknijOtwarte(int idPrac, const QVariant &data)
{
    return m_sql.zapiszIPolicz(QStringLiteral("UPDATE OPracow SET DataZak = ? WHERE IdPrac = ? AND DataZak IS NULL"),
                        {data, idPrac});
}

void ZapisPrzypisan::zwolnij(int idPrac, int idStan, const QVariant &data)
{
    m_sql.zapisz(QStringLiteral("UPDATE OPracow SET DataZak = ?, Stat = 1 WHERE IdPrac = ? AND IdStan = ?"
                                " AND DataZak IS NULL"),
                 {data, idPrac, idStan});
}

// Ordering by start makes przyjmijOkres meet the earliest row first.
QList<OkresNaStanowisku> ZapisPrzypisan::wiersze(int idPrac, int idStan)
{
    QList<OkresNaStanowisku> wynik;
    m_sql.czytaj(QStringLiteral("SELECT DataZatr, DataZak FROM OPracow WHERE IdPrac = ? AND IdStan = ?"
                                " ORDER BY DataZatr"),
                 {idPrac, idStan},
                 [&](const QSqlQuery &q) { wynik.append({jakoData(q.value(0)), jakoData(q.value(1))}); });
    return wynik;
}

// Two texts so that, without koniec, the stored end is kept rather than overwritten.
void ZapisPrzypisan::zmienWiersz(int idPrac, int idStan, const QDate &klucz, int idZawod,
                                 const std::optional<QDate> &koniec)
{
    if (koniec)
        m_sql.zapisz(QStringLiteral("UPDATE OPracow SET DataZak = ?, IdZawod = ?, Stat = 1"
                                    " WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                     {wartoscDaty(*koniec), idZawod, idPrac, idStan, wartoscDaty(klucz)});
    else
        m_sql.zapisz(QStringLiteral("UPDATE OPracow SET IdZawod = ?, Stat = 1"
                                    " WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                     {idZawod, idPrac, idStan, wartoscDaty(klucz)});
}

// The decisions read the snapshot przed, so updates to wiersze made during the loop do not change
// later tests.
WynikOkresu ZapisPrzypisan::przyjmijOkres(int idPrac, int idStan, const QDate &a, const QDate &r, int idZawod,
                                          QList<OkresNaStanowisku> &wiersze)
{
    const QList<OkresNaStanowisku> przed = wiersze;
    // Mirrors zmienWiersz in the list: an end is copied only when given.
    auto zmien = [&](const QDate &klucz, const std::optional<QDate> &koniec) {
        if (koniec)
            for (OkresNaStanowisku &p : wiersze)
                if (p.od == klucz)
                    p.doDnia = *koniec;
        zmienWiersz(idPrac, idStan, klucz, idZawod, koniec);
    };

    // The first row the period concerns: confirmed, taking the release, or closed where the
    // period starts (the period is then a row of its own).
    bool zalatwiony = false;
    // At most one row is written by the loop, because every write breaks out of it.
    for (const OkresNaStanowisku &wiersz : przed) {
        const bool otwarty = !wiersz.doDnia.isValid();
        // QDate compares two invalid dates as equal, so an open row and an open period match here.
        if (a.isValid() && wiersz.od == a && wiersz.doDnia == r) { // an open end equals a missing release
            zmien(a, std::nullopt);
            zalatwiony = true;
            break;
        }
        // A row running across a is closed at a. The period stays unhandled and is inserted below.
        // For example, row 2020-01-01..open with period 2021-03-01..open gives
        // 2020-01-01..2021-03-01 plus a new row 2021-03-01..open.
        if (a.isValid() && wiersz.od < a && (otwarty || wiersz.doDnia > a)) {
            zmien(wiersz.od, a);
            break;
        }
        // Same start but a different end: the row takes r as its end.
        if (a.isValid() && wiersz.od == a) {
            zmien(a, r);
            zalatwiony = true;
            break;
        }
        // A release alone closes the first open row that started before r.
        if (!a.isValid() && r.isValid() && otwarty && wiersz.od < r) {
            zmien(wiersz.od, r);
            zalatwiony = true;
            break;
        }
        // Each earlier branch breaks after writing, so nothing has been written when this returns.
        if (!a.isValid() && r.isValid() && otwarty && wiersz.od > r)
            return WynikOkresu::ZwolnieniePrzedPoczatkiem;
    }
    // For a release alone, no row means refusal. Otherwise a new row is inserted with placeholder
    // "n" flags, contract 1 and the mark, and it is added to the list.
    if (!zalatwiony) {
        if (!a.isValid())
            return WynikOkresu::BrakWiersza;
        wstaw({idPrac, idStan, wartoscDaty(a), wartoscDaty(r), idZawod, QStringLiteral("n"), QStringLiteral("n"),
               QStringLiteral("n"), QStringLiteral("n"), 1, 1});
        wiersze.append({a, r});
    }
    // A release alone removes no later rows.
    if (!a.isValid())
        return WynikOkresu::Przyjety;
    // Rows that start inside the period give way to it.
    const auto wewnatrz = [&](const OkresNaStanowisku &p) { return p.od > a && (!r.isValid() || p.od < r); };
    // Tested on przed, so the inserted row, starting exactly at a, never qualifies. For example, a
    // period 2021-03-01..2021-12-31 removes a row starting 2021-06-01 but keeps one starting
    // 2022-01-01.
    if (std::none_of(przed.cbegin(), przed.cend(), wewnatrz))
        return WynikOkresu::Przyjety;
    wiersze.erase(std::remove_if(wiersze.begin(), wiersze.end(), wewnatrz), wiersze.end());
    // Each delete matches the wewnatrz test already applied to the list.
    if (r.isValid())
        m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZatr > ?"
                                    " AND DataZatr < ?"),
                     {idPrac, idStan, wartoscDaty(a), wartoscDaty(r)});
    else
        m_sql.zapisz(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZatr > ?"),
                     {idPrac, idStan, wartoscDaty(a)});
    return WynikOkresu::Przyjety;
}

} // namespace brym
