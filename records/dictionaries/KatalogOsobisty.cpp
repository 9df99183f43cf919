/*
 * Reads the links of personal protective items to hazard groups from either catalogue, and lets
 * one KatalogOsobisty object build every query for one catalogue from the table and column names
 * its constructor picks, so the same methods serve both. The loaders ask the database for
 * Polish-collated order and then sort again in memory, stably, so equal names keep their Id order.
 * wczytaj turns the loaded links into PozycjaOsobista values; znajdz and wGrupie look items up by
 * number and name; wstaw, zmien, powiaz and usunPowiazania write within the caller's transaction.
 * kolumny, wartosci and zWiersza must name the same fields in the same order, or the bound values
 * land in the wrong columns.
 */
#include "records/dictionaries/KatalogOsobisty.h"

#include "core/formats/BrakDaty.h"
#include "core/formats/FormatyProgramu.h"
#include "core/formats/PolskiPorzadek.h"
#include "platform/SqlRun.h"

#include <QSqlQuery>
#include <algorithm>

using namespace brym;

namespace {

// Stable, so names that compare equal keep the order they arrived in, which is the SQL's Id
// tie-break; nazwa is any callable that gives the text to compare.
template <typename T, typename Nazwa>
void sortujWedlugNazw(QList<T> &lista, Nazwa nazwa)
{
    std::stable_sort(lista.begin(), lista.end(), [&](const T &a, const T &b) {
        return polskiPorzadek().compare(nazwa(a), nazwa(b)) < 0;
    });
}

} // namespace

void WczytajOchronyOsobiste(const QSqlDatabase &db, QList<TmpRodzOchrOsob> &lista, int idGrupy)
{
    // Cleared first, so calling it again with the same list replaces the rows instead of appending
    // to them.
    lista.clear();
    QString sql = QStringLiteral(" SELECT ID, NrOtva, Nazwa, Przeznacz, Przeciwsk, IDGrup, DataWaz ");
    QVariantList wartosci;
    // With a group, its Id is the only bound value. Group 0 drops the filter and binds nothing, so
    // every link is returned.
    if (idGrupy != 0) {
        // The join gives one row per link, so an item linked to three groups comes back three
        // times, each row with its own IdGrup.
        sql += QStringLiteral(" FROM DOchrOs, DOchOsGr WHERE (Id = IdWzor) AND (IdGrup = ?) ORDER BY ")
               + porzadekPolski({{QStringLiteral("Nazwa"), 255}}) + QStringLiteral(", Id");
        wartosci << idGrupy;
    } else {
        sql += QStringLiteral(" FROM DOchrOs, DOchOsGr WHERE Id = IdWzor ORDER BY ")
               + porzadekPolski({{QStringLiteral("Nazwa"), 255}}) + QStringLiteral(", Id");
    }
    QSqlQuery q = sqlRun(db, sql, wartosci);
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(5).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString(), tekstDnia(q.value(6))});
    // The rows are sorted again with the program's own collation, on top of the SQL ORDER BY.
    sortujWedlugNazw(lista, [](const TmpRodzOchrOsob &o) { return o.Nazwa; });
}

void WczytajNoweOchronyOsobiste(const QSqlDatabase &db, QList<TmpRodzNewOchrOsob> &lista, int idGrupy)
{
    lista.clear();
    QString sql = QStringLiteral(" SELECT ID, NrCertyf, NazwaTyp, ParamOchr, Znak, IDGrup, WymNorm, Status ");
    QVariantList wartosci;
    if (idGrupy != 0) {
        // The certified catalogue has the same shape, but its link column is IDOchr and its name
        // column is NazwaTyp.
        sql += QStringLiteral(" FROM DNewOchrOs, DNewOchOsGr WHERE (Id = IDOchr) AND (IdGrup = ?) ORDER BY ")
               + porzadekPolski({{QStringLiteral("NazwaTyp"), 255}}) + QStringLiteral(", Id");
        wartosci << idGrupy;
    } else {
        sql += QStringLiteral(" FROM DNewOchrOs, DNewOchOsGr WHERE Id = IDOchr ORDER BY ")
               + porzadekPolski({{QStringLiteral("NazwaTyp"), 255}}) + QStringLiteral(", Id");
    }
    QSqlQuery q = sqlRun(db, sql, wartosci);
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(5).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString(), q.value(6).toString(),
                      static_cast<qint16>(q.value(7).toInt())});
    sortujWedlugNazw(lista, [](const TmpRodzNewOchrOsob &o) { return o.NazwaTyp; });
}

namespace brym {

// Every later query is built from these members. The old catalogue has two extra text columns and
// a date; the certified one has three and a status.
KatalogOsobisty::KatalogOsobisty(bool certyfikowany) : m_certyfikowany(certyfikowany)
{
    if (certyfikowany) {
        m_tabela = QStringLiteral("DNewOchrOs");
        m_powiazania = QStringLiteral("DNewOchOsGr");
        m_kolumnaPowiazania = QStringLiteral("IdOchr");
        m_generator = QStringLiteral("GenDNewOchr");
        m_numer = QStringLiteral("NrCertyf");
        m_nazwa = QStringLiteral("NazwaTyp");
        m_teksty = {QStringLiteral("ParamOchr"), QStringLiteral("Znak"), QStringLiteral("WymNorm")};
        m_dodatkowa = QStringLiteral("Status");
    } else {
        m_tabela = QStringLiteral("DOchrOs");
        m_powiazania = QStringLiteral("DOchOsGr");
        m_kolumnaPowiazania = QStringLiteral("IdWzor");
        m_generator = QStringLiteral("GenDOchr");
        m_numer = QStringLiteral("NrOtva");
        m_nazwa = QStringLiteral("Nazwa");
        m_teksty = {QStringLiteral("Przeznacz"), QStringLiteral("Przeciwsk")};
        m_dodatkowa = QStringLiteral("DataWaz");
    }
}

QString KatalogOsobisty::brakDanych() const
{
    return m_certyfikowany ? QStringLiteral(" Proszę wpisać nazwę i numer certyfikatu ! ")
                           : QStringLiteral(" Proszę wpisać nazwę i numer ochony ! ");
}

QList<PozycjaOsobista> KatalogOsobisty::wczytaj(const QSqlDatabase &db) const
{
    QList<PozycjaOsobista> wynik;
    // Both catalogues load all groups (0). A certified item carries no date, and its currency
    // comes from Status == 1 only.
    if (m_certyfikowany) {
        QList<TmpRodzNewOchrOsob> lista;
        WczytajNoweOchronyOsobiste(db, lista, 0);
        for (const TmpRodzNewOchrOsob &o : lista)
            wynik.append({o.Id, o.IdGrup, o.NrCertyf, o.NazwaTyp, {o.ParamOchr, o.Znak, o.WymNorm}, QDate(),
                          o.Status == 1});
    } else {
        QList<TmpRodzOchrOsob> lista;
        WczytajOchronyOsobiste(db, lista, 0);
        for (const TmpRodzOchrOsob &o : lista)
            wynik.append({o.Id, o.IdGrup, o.NrOtva, o.Nazwa, {o.Przeznacz, o.Przeciwsk},
                          FormatyProgramu::parseDate(o.DataWaz), true});
    }
    return wynik;
}

// An old item with no valid date is never current. A date one day before dzien gives false, and
// the same day gives true.
bool KatalogOsobisty::aktualna(const PozycjaOsobista &p, const QDate &dzien) const
{
    if (m_certyfikowany)
        return p.status;
    return p.dataWaz.isValid() && p.dataWaz >= dzien;
}

// A missing number or name compares as the empty text.
QString KatalogOsobisty::rowne(const QString &kolumna) const
{
    // COALESCE makes a NULL column match an empty parameter. For example, rowne("NrCertyf") gives
    // "UPPER(COALESCE(NrCertyf, '')) = ?". It pairs with tekstPorownania, which upper-cases the
    // parameter, so only the certified catalogue compares without regard to case.
    const QString wartosc = QStringLiteral("COALESCE(") + kolumna + QStringLiteral(", '')");
    return (m_certyfikowany ? QStringLiteral("UPPER(") + wartosc + QStringLiteral(")") : wartosc)
           + QStringLiteral(" = ?");
}

QString KatalogOsobisty::tekstPorownania(const QString &tekst) const
{
    return m_certyfikowany ? tekst.toUpper() : tekst;
}

QString KatalogOsobisty::kolumny() const
{
    // Old catalogue: "NrOtva, Nazwa, Przeznacz, Przeciwsk, DataWaz" (5 columns); certified: 6.
    // zmien splits this text on ", ", so a column name may not contain that separator.
    return m_numer + QStringLiteral(", ") + m_nazwa + QStringLiteral(", ") + m_teksty.join(QStringLiteral(", "))
           + QStringLiteral(", ") + m_dodatkowa;
}

QVariantList KatalogOsobisty::wartosci(const PozycjaOsobista &p) const
{
    // Same order as kolumny. teksty.value(i) gives an empty string when the item has fewer texts
    // than the catalogue has columns.
    QVariantList w{p.numer, p.nazwa};
    for (int i = 0; i < m_teksty.size(); ++i)
        w << p.teksty.value(i);
    if (m_certyfikowany)
        w << (p.status ? 1 : 0);
    else
        w << dzienDoBazy(p.dataWaz);
    return w;
}

PozycjaOsobista KatalogOsobisty::zWiersza(const QSqlQuery &q) const
{
    PozycjaOsobista p;
    // Expects the row as "Id, " followed by kolumny(): 0 is Id, 1 the number, 2 the name, then the
    // texts, then the extra column at 3 + text count (index 5 in the old catalogue, 6 in the
    // certified one).
    p.Id = q.value(0).toInt();
    p.numer = q.value(1).toString();
    p.nazwa = q.value(2).toString();
    for (int i = 0; i < m_teksty.size(); ++i)
        p.teksty << q.value(3 + i).toString();
    const QVariant dodatkowa = q.value(3 + int(m_teksty.size()));
    if (m_certyfikowany)
        p.status = dodatkowa.toInt() == 1;
    else
        p.dataWaz = dzienZBazy(dodatkowa);
    return p;
}

std::optional<PozycjaOsobista> KatalogOsobisty::znajdz(const QSqlDatabase &db, const QString &numer,
                                                       const QString &nazwa) const
{
    // FIRST 1 with ORDER BY Id returns the lowest key when several rows share the number and name.
    QSqlQuery q = sqlRun(db,
                         QStringLiteral("SELECT FIRST 1 Id, ") + kolumny() + QStringLiteral(" FROM ") + m_tabela
                             + QStringLiteral(" WHERE ") + rowne(m_numer) + QStringLiteral(" AND ") + rowne(m_nazwa)
                             + QStringLiteral(" ORDER BY Id"),
                         {tekstPorownania(numer), tekstPorownania(nazwa)});
    if (!q.next())
        return std::nullopt;
    return zWiersza(q);
}

bool KatalogOsobisty::wGrupie(const QSqlDatabase &db, const QString &numer, const QString &nazwa, int grupa) const
{
    // A link to group 0 counts as a match for any group asked about.
    return sqlScalar(db,
                     QStringLiteral("SELECT COUNT(*) FROM ") + m_tabela + QStringLiteral(" JOIN ") + m_powiazania
                         + QStringLiteral(" ON ") + m_tabela + QStringLiteral(".Id = ") + m_powiazania
                         + QStringLiteral(".") + m_kolumnaPowiazania + QStringLiteral(" WHERE ") + rowne(m_numer)
                         + QStringLiteral(" AND ") + rowne(m_nazwa) + QStringLiteral(" AND IdGrup IN (?, 0)"),
                     {tekstPorownania(numer), tekstPorownania(nazwa), grupa})
               .toInt()
           > 0;
}

QList<int> KatalogOsobisty::grupy(const QSqlDatabase &db, int id) const
{
    // One Id per link row; the list is empty when the item is linked to no group.
    QSqlQuery q = sqlRun(db,
                         QStringLiteral("SELECT IdGrup FROM ") + m_powiazania + QStringLiteral(" WHERE ")
                             + m_kolumnaPowiazania + QStringLiteral(" = ?"),
                         {id});
    QList<int> wynik;
    while (q.next())
        wynik << q.value(0).toInt();
    return wynik;
}

void KatalogOsobisty::powiaz(const QSqlDatabase &db, int id, int grupa) const
{
    // Adds the link without looking for an existing one. TfrmAdminOchr checks wGrupie before it
    // calls this.
    sqlRun(db,
           QStringLiteral(" INSERT INTO ") + m_powiazania + QStringLiteral(" (") + m_kolumnaPowiazania
               + QStringLiteral(", IdGrup) VALUES (?, ?)"),
           {id, grupa});
}

void KatalogOsobisty::usunPowiazania(const QSqlDatabase &db, int id) const
{
    sqlRun(db,
           QStringLiteral(" DELETE FROM ") + m_powiazania + QStringLiteral(" WHERE ") + m_kolumnaPowiazania
               + QStringLiteral(" = ?"),
           {id});
}

int KatalogOsobisty::wstaw(const QSqlDatabase &db, const PozycjaOsobista &p) const
{
    // The key is the generator's next value, read through the one-row RDB$DATABASE table.
    const int id = sqlScalar(db, QStringLiteral("SELECT GEN_ID(") + m_generator + QStringLiteral(", 1) FROM RDB$DATABASE"))
                       .toInt();
    // One placeholder per bound value: 1 + 5 = 6 in the old catalogue and 1 + 6 = 7 in the
    // certified one.
    const QVariantList w = QVariantList{id} + wartosci(p);
    QStringList znaki;
    for (int i = 0; i < w.size(); ++i)
        znaki << QStringLiteral("?");
    sqlRun(db,
           QStringLiteral(" INSERT INTO ") + m_tabela + QStringLiteral(" (Id, ") + kolumny() + QStringLiteral(") VALUES (")
               + znaki.join(QStringLiteral(", ")) + QStringLiteral(")"),
           w);
    return id;
}

void KatalogOsobisty::zmien(const QSqlDatabase &db, const PozycjaOsobista &p) const
{
    QStringList przypisania;
    // Each name from kolumny becomes "name = ?", so the SET list follows the order of wartosci.
    for (const QString &k : kolumny().split(QStringLiteral(", ")))
        przypisania << k + QStringLiteral(" = ?");
    sqlRun(db,
           QStringLiteral(" UPDATE ") + m_tabela + QStringLiteral(" SET ") + przypisania.join(QStringLiteral(", "))
               + QStringLiteral(" WHERE Id = ?"),
           wartosci(p) << p.Id);
}

} // namespace brym
