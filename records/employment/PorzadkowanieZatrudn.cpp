/*
 * Tidies employment periods and recomputes yearly headcounts. PorzadkujZatrudn runs in one
 * transaction: it merges overlapping or repeated position assignments (OPracow, per person and
 * position) and the periods of people with several open enterprise periods (OStanZatr). A group's
 * rows are rewritten only when scal reports a change, and the import markers are cleared
 * afterwards. UzgodnijOStanZatr deletes duplicate and superseded OStanZatr rows, following each
 * person's rows in memory. ModyfZatrudn counts open assignments per position by sex code and
 * writes the year's OZatrudn row for each structure element that exists on the reference date.
 */
#include "records/employment/PorzadkowanieZatrudn.h"

#include "core/staffing/ZapisOkresow.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "core/staffing/ZapisZatrudnRoczne.h"
#include "platform/SqlRun.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <array>

namespace brym {

namespace {

// A period as the merge sees it: an invalid end is an open one.
struct Okres {
    QDateTime od;
    QDateTime doDnia;
    // Held as QVariant so that a null value is written back as null.
    QVariant idZawod;
    std::array<QString, 4> szkolenia; // SzkWstepne, SzkInstr, SzkPodst, SzkOkres
    QVariant idUmowy;

    bool otwarty() const { return !doDnia.isValid(); }
};

// A null column becomes an invalid QDateTime, which Okres reads as an open end.
QDateTime data(const QVariant &v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

QVariant wartosc(const QDateTime &d)
{
    // The reverse: an invalid date becomes a null value typed as QDateTime, ready for binding.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

bool takieSameKonce(const Okres &a, const Okres &b)
{
    // True when both periods are open, or both are closed on the same day.
    return a.otwarty() == b.otwarty() && (a.otwarty() || a.doDnia == b.doDnia);
}

// The row's training flags and occupation taken over by the kept period.
void przejmij(Okres &p, const Okres &wiersz)
{
    // A flag only moves from "n" to "t", never back, and any other value is left alone. The
    // occupation is overwritten every time, so the last row merged decides it.
    for (std::size_t i = 0; i < p.szkolenia.size(); ++i)
        if (p.szkolenia[i] == QLatin1String("n") && wiersz.szkolenia[i] == QLatin1String("t"))
            p.szkolenia[i] = QStringLiteral("t");
    p.idZawod = wiersz.idZawod;
}

// One pass over rows ordered by start, then end (open ends last among one start), against
// the last kept period. Returns whether anything was absorbed, cut or extended.
// zTymSamymPoczatkiem: the enterprise periods' rule that a row with the kept period's start
// and a later or open end extends it.
bool scal(const QList<Okres> &wiersze, QList<Okres> &zachowane, bool zPrzejeciem,
          bool zTymSamymPoczatkiem)
{
    bool zmiana = false;
    for (const Okres &w : wiersze) {
        // The first row is always kept and never counts as a change by itself.
        if (zachowane.isEmpty()) {
            zachowane << w;
            continue;
        }
        Okres &p = zachowane.last();
        // The row is absorbed when it repeats the kept period exactly, or when the kept period is
        // open. Rows arrive sorted by start, so an open period swallows every row after it.
        if ((w.od == p.od && takieSameKonce(w, p)) || p.otwarty()) {
            if (zPrzejeciem)
                przejmij(p, w);
            zmiana = true;
        } else if (w.od < p.doDnia && !w.otwarty() && w.doDnia == p.doDnia) {
            p.doDnia = w.od;
            zachowane << w;
            zmiana = true;
        } else if (w.od < p.doDnia && (w.otwarty() || w.doDnia > p.doDnia)) {
            p.doDnia = w.doDnia;
            if (zPrzejeciem)
                przejmij(p, w);
            zmiana = true;
        } else if (zTymSamymPoczatkiem && w.od == p.od && (w.otwarty() || w.doDnia > p.doDnia)) {
            p.doDnia = w.doDnia;
            zmiana = true;
        } else {
            // Rows after the kept end are kept. So is a row lying inside it with an earlier end,
            // such as day 3–6 within day 1–10.
            zachowane << w;
        }
    }
    return zmiana;
}

void porzadkujStanowiska(const QSqlDatabase &db)
{
    ZapisPrzypisan zapis(db);
    zapis.usunPuste();

    QList<std::pair<int, int>> pary;
    {
        // The pairs are collected and the query closed (its scope ends) before any row is
        // rewritten.
        QSqlQuery q = sqlRun(db, QStringLiteral("SELECT IdPrac, IdStan FROM OPracow GROUP BY IdPrac, IdStan "
                                                "HAVING COUNT(*)>1"));
        while (q.next())
            pary.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto &[prac, stan] : pary) {
        // MIN over no open rows gives null, and then nothing is deleted. Otherwise the deletion
        // happens before the rows are read, so the merge sees the table as it is after it.
        const QVariant najwczesniejOtwarty = sqlScalar(db,
            QStringLiteral("SELECT MIN(DataZatr) FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZak IS NULL"),
            {prac, stan});
        if (najwczesniejOtwarty.isValid() && !najwczesniejOtwarty.isNull())
            zapis.usunPozniejszeOtwarte(prac, stan, najwczesniejOtwarty);

        QList<Okres> wiersze;
        {
            QSqlQuery q = sqlRun(db,
                QStringLiteral("SELECT DataZatr, DataZak, IdZawod, SzkWstepne, SzkInstr, SzkPodst, SzkOkres, IdUmowy"
                               " FROM OPracow WHERE IdPrac = ? AND IdStan = ?"
                               " ORDER BY DataZatr, DataZak NULLS LAST"),
                {prac, stan});
            while (q.next()) {
                Okres o;
                o.od = data(q.value(0));
                o.doDnia = data(q.value(1));
                o.idZawod = q.value(2);
                for (int i = 0; i < 4; ++i)
                    o.szkolenia[std::size_t(i)] = q.value(3 + i).toString();
                o.idUmowy = q.value(7);
                wiersze << o;
            }
        }
        QList<Okres> zachowane;
        // If nothing was absorbed, cut or extended, the pair's rows stay untouched.
        if (!scal(wiersze, zachowane, true, false))
            continue;
        // All of the pair's rows are replaced by the kept periods.
        zapis.usunNaStanowisku(prac, stan);
        for (const Okres &o : zachowane)
            zapis.wstaw({prac, stan, wartosc(o.od), wartosc(o.doDnia), o.idZawod, o.szkolenia[0], o.szkolenia[1],
                         o.szkolenia[2], o.szkolenia[3], o.idUmowy, 0});
    }
}

void porzadkujPrzedsiebiorstwo(const QSqlDatabase &db)
{
    ZapisOkresow zapis(db);
    QList<int> osoby;
    {
        // Only people with more than one open period are chosen, but all their rows, closed ones
        // included, are merged below.
        QSqlQuery q = sqlRun(db, QStringLiteral("SELECT IdPrac FROM OStanZatr WHERE DataZwol IS NULL"
                                                " GROUP BY IdPrac HAVING COUNT(*)>1 ORDER BY IdPrac"));
        while (q.next())
            osoby << q.value(0).toInt();
    }
    for (int prac : osoby) {
        const QVariant najwczesniej = sqlScalar(db,
            QStringLiteral("SELECT MIN(DataZatr) FROM OStanZatr WHERE IdPrac = ? AND DataZwol IS NULL"), {prac});
        if (najwczesniej.isValid() && !najwczesniej.isNull())
            zapis.usunPozniejszeOtwarte(prac, najwczesniej);

        QList<Okres> wiersze;
        {
            QSqlQuery q = sqlRun(db, QStringLiteral("SELECT DataZatr, DataZwol FROM OStanZatr WHERE IdPrac = ?"
                                                    " ORDER BY DataZatr NULLS FIRST, DataZwol NULLS LAST"),
                                 {prac});
            while (q.next()) {
                Okres o;
                o.od = data(q.value(0));
                o.doDnia = data(q.value(1));
                wiersze << o;
            }
        }
        QList<Okres> zachowane;
        // No flags or occupation exist here, so nothing is taken over. The same-start extension
        // applies.
        if (!scal(wiersze, zachowane, false, true))
            continue;
        zapis.usunOsoby(prac);
        for (const Okres &o : zachowane)
            zapis.wstaw({prac, wartosc(o.od), wartosc(o.doDnia), 0});
    }
}

} // namespace

void PorzadkujZatrudn(const QSqlDatabase &db)
{
    // Both passes and the marker clearing share one transaction, positions first.
    inTransaction(db, [&] {
        porzadkujStanowiska(db);
        porzadkujPrzedsiebiorstwo(db);
        // Only the marked rows: a row written again without a change is a new version all the same.
        ZapisOkresow(db).zdejmijZnaczniki(ZnacznikiImportu::Wszystkie);
        ZapisPrzypisan(db).zdejmijZnaczniki(ZnacznikiImportu::Wszystkie);
    });
}

void UzgodnijOStanZatr(const QSqlDatabase &db)
{
    inTransaction(db, [&] {
        // Each person's rows are followed in memory as the statements change them, so that a
        // statement runs only where it changes something.
        struct Wiersz {
            QVariant od;
            QVariant doDnia;
        };
        // wiersze keeps the rows in their read order. stan holds each person's rows as the
        // statements below change them.
        QList<std::pair<int, Wiersz>> wiersze;
        QHash<int, QList<Wiersz>> stan;
        {
            // A person with a single row has nothing to normalise.
            QSqlQuery q = sqlRun(db, QStringLiteral("SELECT z.IdPrac, z.DataZatr, z.DataZwol FROM"
                                                    " (SELECT IdPrac FROM OStanZatr GROUP BY IdPrac HAVING COUNT(*) > 1) w"
                                                    " JOIN OStanZatr z ON z.IdPrac = w.IdPrac ORDER BY z.IdPrac"));
            while (q.next()) {
                const Wiersz w{q.value(1), q.value(2)};
                wiersze.append({q.value(0).toInt(), w});
                stan[q.value(0).toInt()].append(w);
            }
        }
        // Null equals only null; two non-null values are compared as date-times.
        auto rowne = [](const QVariant &a, const QVariant &b) {
            return a.isNull() ? b.isNull() : !b.isNull() && a.toDateTime() == b.toDateTime();
        };
        ZapisOkresow zapis(db);
        // The loop walks the snapshot, so rows already deleted are still visited. The live counts
        // in okresy make those visits write nothing.
        for (const auto &para : wiersze) {
            // Plain names, not a structured binding: the lambdas below capture them.
            const int prac = para.first;
            const Wiersz &w = para.second;
            QList<Wiersz> &okresy = stan[prac];
            const auto ile = [&](auto &&warunek) { return std::count_if(okresy.cbegin(), okresy.cend(), warunek); };
            const auto usun = [&](auto &&warunek) { okresy.erase(std::remove_if(okresy.begin(), okresy.end(), warunek), okresy.end()); };
            const auto zTymPoczatkiem = [&](const Wiersz &o) { return rowne(o.od, w.od); };
            // Example: rows (5, open), (5, open), (5–9). The first visit finds two open rows: it
            // replaces them with one and then deletes the closed (5–9) through the open-row rule.
            // The later visits find single rows and write nothing.
            if (ile(zTymPoczatkiem) > 1) {
                const auto otwarty = [&](const Wiersz &o) { return zTymPoczatkiem(o) && o.doDnia.isNull(); };
                if (ile(otwarty) > 1) {
                    zapis.usunOtwarteOd(prac, w.od);
                    zapis.wstaw({prac, w.od, std::nullopt, 0});
                    usun(otwarty);
                    okresy.append({w.od, QVariant()});
                }
                const auto zTymKoncem = [&](const Wiersz &o) { return zTymPoczatkiem(o) && !o.doDnia.isNull() && rowne(o.doDnia, w.doDnia); };
                if (!w.doDnia.isNull() && ile(zTymKoncem) > 1) {
                    zapis.usunZamknieteOdDo(prac, w.od, w.doDnia);
                    zapis.wstaw({prac, w.od, w.doDnia, 0});
                    usun(zTymKoncem);
                    okresy.append({w.od, w.doDnia});
                }
            }
            // For an open row, every row starting after the earliest open start goes. So does
            // every closed row sharing that start.
            if (w.doDnia.isNull()) {
                // m: the earliest start of the person's open periods.
                QDateTime m;
                for (const Wiersz &o : okresy)
                    if (o.doDnia.isNull() && !o.od.isNull() && (!m.isValid() || o.od.toDateTime() < m))
                        m = o.od.toDateTime();
                // Open rows that all lack a start give no m, and nothing is removed.
                if (!m.isValid())
                    continue;
                const auto pozniej = [&](const Wiersz &o) { return !o.od.isNull() && o.od.toDateTime() > m; };
                const auto zamknietyOdM = [&](const Wiersz &o) {
                    return !o.od.isNull() && o.od.toDateTime() == m && !o.doDnia.isNull();
                };
                if (ile(pozniej) > 0) {
                    zapis.usunPoczynajacePo(prac, m);
                    usun(pozniej);
                }
                if (ile(zamknietyOdM) > 0) {
                    zapis.usunZamknieteOd(prac, m);
                    usun(zamknietyOdM);
                }
            }
        }
    });
}

void ModyfZatrudn(const QSqlDatabase &db, const QDate &dataOdniesienia, const PostepModyfZatrudn &postep)
{
    const QString etykieta = QString::fromUtf8(kKodUaktualnianegoStanowiska);
    // postep is optional. It is first called with an empty code, then once per element.
    if (postep)
        postep(etykieta, QString());
    const QDateTime d(dataOdniesienia, QTime(0, 0));
    const int rok = dataOdniesienia.year();
    inTransaction(db, [&] {
        struct Liczby {
            int mezczyzni = 0;
            int kobiety = 0;
            int mlodociani = 0;
        };
        QHash<int, Liczby> liczby;
        {
            QSqlQuery q = sqlRun(db, QStringLiteral("SELECT OPracow.IdStan, ODanOs.Plec, COUNT(*) FROM OPracow, ODanOs"
                                                    " WHERE ODanOs.IdOsoby = OPracow.IdPrac AND OPracow.DataZak IS NULL"
                                                    " GROUP BY OPracow.IdStan, ODanOs.Plec"));
            while (q.next()) {
                Liczby &l = liczby[q.value(0).toInt()];
                const int ile = q.value(2).toInt();
                // Sex code 1 adds to mezczyzni, 2 and 3 to kobiety, 4 and 5 to mlodociani. Any
                // other code is not counted.
                switch (q.value(1).toInt()) {
                case 1: l.mezczyzni += ile; break;
                case 2: case 3: l.kobiety += ile; break;
                case 4: case 5: l.mlodociani += ile; break;
                default: break;
                }
            }
        }
        QList<std::pair<int, QString>> elementy;
        {
            // An element counts when it is not deleted and was created by d, or when it was
            // deleted on or after d.
            QSqlQuery q = sqlRun(db, QStringLiteral("SELECT Id, Kod FROM OStrukt WHERE (Usuniety = 0 AND DataUtw <= ?)"
                                                    " OR (Usuniety = 1 AND DataUtw <= ? AND DataUsun >= ?)"),
                                 {d, d, d});
            while (q.next())
                elementy.append({q.value(0).toInt(), q.value(1).toString()});
        }
        // The rows of the year as they are: one already holding its counts is not written again.
        QHash<int, Liczby> zapisane;
        {
            // Only rows with all three counts non-null count as written. A row with a null count
            // is written again.
            QSqlQuery q = sqlRun(db, QStringLiteral("SELECT IDStan, Mezczyzni, Kobiety, Mlodociani FROM OZatrudn"
                                                    " WHERE Rok = ? AND Mezczyzni IS NOT NULL AND Kobiety IS NOT NULL"
                                                    " AND Mlodociani IS NOT NULL"),
                                 {rok});
            while (q.next())
                zapisane.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
        }
        for (const auto &[id, kod] : elementy) {
            if (postep)
                postep(etykieta, kod);
            // A position with no open assignments gets zeros, so its row is written as 0/0/0
            // unless it already holds exactly that.
            const Liczby l = liczby.value(id);
            const auto z = zapisane.constFind(id);
            if (z != zapisane.constEnd() && z->mezczyzni == l.mezczyzni && z->kobiety == l.kobiety
                && z->mlodociani == l.mlodociani)
                continue;
            zapiszZatrudnRoczne(db, {id, rok, l.mezczyzni, l.kobiety, l.mlodociani});
        }
    });
}

} // namespace brym
