/*
 * Loads and saves one work station: the people employed at it on a date, read from ODanOs and
 * OPracow, and its row in OStanow, both through the shared connection StrukturaDrzewa::baza.
 * Pracownicy loads the list on first use and keeps it until WczytajPracownikow runs again. Zapisz
 * inserts or updates inside one transaction, and an Id of -1 marks a station that is not stored
 * yet.
 */
#include "core/structure/TStanowisko.h"

#include "core/formats/PolskiPorzadek.h"
#include "core/login/Sesja.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"

TStanowisko::TStanowisko() = default;

TStanowisko::TStanowisko(int id, const QString &lokalizacja, const QString &numerRej,
                         const QString &maKontyn, int idKontynStan, const QString &opis,
                         int zapas, int blokada)
    : Id(id), Lokalizacja(lokalizacja), NumerRej(numerRej), MaKontyn(maKontyn),
      IDKontynStan(idKontynStan), Opis(opis), Zapas(zapas), Zapisany(true), Blokada(blokada)
{
}

// The reference points into the cached list, which a later WczytajPracownikow replaces.
const QList<TPracownikStanowiska> &TStanowisko::Pracownicy()
{
    if (!m_pracownicy)
        WczytajPracownikow();
    return *m_pracownicy;
}

void TStanowisko::WczytajPracownikow(std::optional<QDate> data)
{
    // Both ends are inclusive: a person hired or leaving on the date is listed, and a NULL DataZak
    // counts as still employed.
    const QDate naDzien = data.value_or(brym::Sesja::dataOdniesienia());
    QList<TPracownikStanowiska> lista;
    QSqlQuery q = brym::sqlRunNamed(
        brym::StrukturaDrzewa::baza(),
        QStringLiteral("SELECT ODanOs.IDOSOBY, ODanOs.Nazwisko, ODanOs.Imie  FROM ODanOs, OPracow "
                       "WHERE ODanOs.IdOsoby = OPracow.IdPrac AND IdStan = :IdStan  "
                       "AND (DataZatr <=  :Data) AND (DataZak IS NULL  OR DataZak >= :Data) "
                       "ORDER BY ")
            + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
            + QStringLiteral(", ODanOs.IDOSOBY"),
        {{QStringLiteral("IdStan"), Id}, {QStringLiteral("Data"), QDateTime(naDzien, QTime(0, 0))}});
    // Surname, then first name, in Polish order.
    struct Wiersz {
        QCollatorSortKey nazwisko, imie;
        TPracownikStanowiska pracownik;
    };
    std::vector<Wiersz> wiersze;
    const QCollator &porzadek = brym::polskiPorzadek();
    while (q.next())
        wiersze.push_back({porzadek.sortKey(q.value(1).toString()), porzadek.sortKey(q.value(2).toString()),
                           {q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString(),
                            q.value(0).toInt()}});
    // Rows arrive ordered by name and then IDOSOBY, and the sort is stable, so people with equal
    // names keep that Id order.
    std::stable_sort(wiersze.begin(), wiersze.end(), [](const Wiersz &a, const Wiersz &b) {
        const int c = a.nazwisko.compare(b.nazwisko);
        return c != 0 ? c < 0 : a.imie.compare(b.imie) < 0;
    });
    for (Wiersz &w : wiersze)
        lista.append(std::move(w.pracownik));
    m_pracownicy = std::move(lista);
}

void TStanowisko::Zapisz(int nowyId)
{
    const QSqlDatabase db = brym::StrukturaDrzewa::baza();
    const QDateTime teraz = brym::ProgramState::now();
    const QVariantMap wartosci = {
        {QStringLiteral("lokalizacja"), Lokalizacja}, {QStringLiteral("NumerRej"), NumerRej},
        {QStringLiteral("MaKontyn"), MaKontyn},       {QStringLiteral("IDKontynStan"), IDKontynStan},
        {QStringLiteral("opis"), Opis},               {QStringLiteral("Blokada"), Blokada},
    };
    auto wstaw = [&](int id) {
        QVariantMap w = wartosci;
        w.insert(QStringLiteral("Id"), id);
        w.insert(QStringLiteral("CompName"), brym::ProgramState::computerName());
        // Only an insert writes CompName and the two times, and both times get the same instant.
        w.insert(QStringLiteral("czasrozp"), teraz);
        w.insert(QStringLiteral("czaszak"), teraz);
        brym::sqlRunNamed(db,
            QStringLiteral("INSERT INTO OStanow (Id, Lokalizacja, NumerRej, "
                           " MaKontyn, IDKontynStan, Opis, Blokada, CompName, CzasRozp, CzasZak)"
                           " VALUES (:Id, :lokalizacja, :NumerRej, :MaKontyn, :IDKontynStan, "
                           ":opis, :Blokada, :CompName, :czasrozp, :czaszak )"),
            w);
    };
    brym::inTransaction(db, [&] {
        // A station with Id -1 is stored under nowyId.
        if (Id == -1) {
            wstaw(nowyId);
            return;
        }
        QVariantMap w = wartosci;
        w.insert(QStringLiteral("Id"), Id);
        QSqlQuery q = brym::sqlRunNamed(db,
            QStringLiteral("UPDATE OStanow SET  Lokalizacja  = :lokalizacja ,NumerRej = :NumerRej"
                           " ,MaKontyn = :MaKontyn ,IDKontynStan = :IDKontynStan ,Opis = :opis"
                           " ,Blokada = :Blokada WHERE ID = :Id"),
            w);
        // When the update touches no row, the row is inserted under the station's own Id.
        if (q.numRowsAffected() == 0)
            wstaw(Id);
    });
    // Id takes nowyId only after the transaction block returns, so during the write the object
    // still holds -1.
    if (Id == -1)
        Id = nowyId;
}
