/*
 * Fills a test database with one enterprise whose single work station (kStanowisko) carries every
 * kind of data a station printout can show. The rows are linked only through shared ids: the
 * station id in each table, person ids between ODanOs and OPracow, and session, accident, group
 * and equipment ids between their tables. wstawDaneStanowiska must run on a database that already
 * has these tables and none of these ids.
 */
#pragma once
// A small enterprise with one fully described work station: staffing, two risk-assessment
// sessions before and one inside the test period, accidents, occupational-safety groups
// with equipment, protective measures and equipment chosen per body part.

#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace brym::test {

// These ids serve both as OStrukt keys and as the station columns of the other tables; kElement is
// a sibling of the station under kDzial but has TypStrukt 0 where the station has 1.
inline constexpr int kFirma = 1, kDzial = 2, kStanowisko = 3, kElement = 4;

inline void wstawDaneStanowiska(TestDatabase &t)
{
    // Every date made here falls at midnight, so only the accident at 14:30 carries a time of day.
    auto d = [](int y, int m, int day) { return QDateTime(QDate(y, m, day), QTime(0, 0)); };
    // ASSERT_TRUE returns only from this lambda, so a failed insert records a failure and the
    // remaining inserts still run.
    auto ok = [](bool b) { ASSERT_TRUE(b); };
    // The tree is kFirma at the root (parent 0), then kDzial, then the station and kElement side
    // by side at NrPoz 2.
    ok(t.insertRows("OStrukt", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "SkrotNazwa", "Nazwa",
                                "Usuniety", "DataUtw", "PlikLogo"},
                    {{kFirma, 0, 0, 0, "F", QStringLiteral("Firma Próbna"), "Firma", 0, d(2000, 1, 1), ""},
                     {kDzial, kFirma, 1, 0, "01", QStringLiteral("Wydział Obróbki"), "W", 0, d(2000, 1, 1), ""},
                     {kStanowisko, kDzial, 2, 1, "01.01", "Tokarz", "Tokarz", 0, d(2000, 1, 1), ""},
                     {kElement, kDzial, 2, 0, "01.02", "Brygada", "Brygada", 0, d(2000, 1, 1), ""}}));
    // Only the station gets a row here, holding its location and description.
    ok(t.insert("OStanow", {{"Id", kStanowisko}, {"Lokalizacja", "Hala 1"}, {"Opis", "Toczenie wałków"}}));
    // Staffing: a man and a woman now, a man gone before the period, a juvenile for a while
    // inside it, a pregnant woman only after it.
    ok(t.insertRows("ODanOs", {"IdOsoby", "Nazwisko", "Imie", "Plec"},
                    {{1, "Nowak", "Jan", 1}, {2, "Nowakowa", "Anna", 2}, {3, "Dawny", "Piotr", 1},
                     {4, "Młody", "Adam", 4}, {5, "Przyszła", "Ewa", 3}, {6, "Młoda", "Ola", 5}}));
    // A null DataZak leaves the assignment open; person 4 holds the station only from 2023-06-01
    // to 2023-08-01, and person 6 joins on 2024-02-01, the day of session 11.
    ok(t.insertRows("OPracow", {"IdPrac", "IdStan", "DataZatr", "DataZak"},
                    {{1, kStanowisko, d(2020, 1, 1), QVariant()},
                     {2, kStanowisko, d(2024, 1, 1), QVariant()},
                     {3, kStanowisko, d(2019, 1, 1), d(2022, 12, 31)},
                     {4, kStanowisko, d(2023, 6, 1), d(2023, 8, 1)},
                     {5, kStanowisko, d(2024, 6, 1), QVariant()},
                     {6, kStanowisko, d(2024, 2, 1), QVariant()}}));
    ok(t.insertRows("DCzynn", {"Id", "Kod", "Nazwa"}, {{1, "HA", QStringLiteral("Hałas")}, {2, "PY", QStringLiteral("Pył")}}));
    ok(t.insertRows("OSesPom", {"Id", "IdStan", "Data", "Nazwa"},
                    {{9, kStanowisko, d(2022, 3, 1), "Sesja dawna"},
                     {10, kStanowisko, d(2023, 3, 1), "Sesja przed okresem"},
                     {11, kStanowisko, d(2024, 2, 1), "Sesja w okresie"}}));
    // Factor 1 is assessed in all three sessions, so older readings exist beside the one in the
    // period. Only session 11 adds factor 2, and only its factor-1 row has Mierzony 1.
    ok(t.insertRows("PCzynSes", {"Id", "IdSesjaPom", "IdCzynn", "OcenaKomp", "OcenaKonc", "DataPom", "Mierzony"},
                    {{1, 9, 1, 10, 10, d(2022, 3, 1), 0},
                     {2, 10, 1, 20, 10, d(2023, 3, 1), 0},
                     {3, 11, 1, 30, 40, d(2024, 2, 1), 1},
                     {4, 11, 2, 0, 15, d(2024, 2, 1), 0}}));
    // An accident on the last day of the period in the afternoon, and one long before.
    ok(t.insertRows("SKWWypadki", {"Id", "Data", "SymbolWyp", "MiejsceWyp", "WersjaSKW"},
                    {{20, QDateTime(QDate(2024, 5, 10), QTime(14, 30)), "W/1/24", "Hala 1, tokarka", 0},
                     {21, d(2021, 5, 10), "W/9/21", "Magazyn", 1}}));
    // The rows join the accidents through IdWypadku; accident 20 fills both cause fields and
    // leaves Uraz3 empty, while accident 21 fills only CzynnikCzynnosc.
    ok(t.insertRows("SKWPoszkodowani", {"IdWypadku", "IdStanow", "NumerProt", "Imie", "Nazwisko", "TypWyp",
                                        "DniNiezdr", "Uraz1", "Uraz2", "Uraz3", "Czynnik1", "Czynnik2",
                                        "CzynnikCzynnosc"},
                    {{20, kStanowisko, "P/1", "Jan", "Nowak", 1, 5, QStringLiteral("Ręka"), "Noga", "",
                      QStringLiteral("Śliska podłoga"), QStringLiteral("Pośpiech"), "nieużywane"},
                     {21, kStanowisko, "P/9", "Piotr", "Dawny", 0, 2, "Głowa", "", "", "", "", "Upadek"}}));
    // Safety groups: clothing with footwear and gloves below it; gloves are issued without dates.
    ok(t.insertRows("BHPGrupy", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "Nazwa"},
                    {{100, 0, 0, 0, "A", QStringLiteral("Odzież")},
                     {101, 100, 1, 1, "A1", "Obuwie robocze"},
                     {102, 100, 1, 1, "A2", QStringLiteral("Rękawice")}}));
    // Rows 200 and 201 point at groups 101 and 102 through IdBHP. Row 202 instead names personal
    // equipment 1, and row 203 collective equipment 5.
    ok(t.insertRows("BHPDane", {"Id", "IdBHP", "IdStan", "IdPrac", "IdOchOs", "WersjaOchr", "IdOchZb", "DataWpr"},
                    {{200, 101, kStanowisko, 0, 0, 0, 0, d(2020, 1, 1)},
                     {201, 102, kStanowisko, 0, 0, 0, 0, d(2020, 1, 1)},
                     {202, 0, kStanowisko, 0, 1, 0, 0, d(2020, 1, 1)},
                     {203, 0, kStanowisko, 0, 0, 0, 5, d(2020, 1, 1)}}));
    // Item 200 has two issues differing only in size and cost, 120.5 + 378 = 498.5 together.
    ok(t.insertRows("BHPDane_sz", {"IdBHPDane", "DataNab", "DataWaz", "JM", "Ilosc", "Rozmiar", "Koszt", "Okres"},
                    {{200, d(2024, 1, 1), d(2025, 1, 1), "para", 1, "42", 120.5, 12},
                     {200, d(2024, 1, 1), d(2025, 1, 1), "para", 1, "43", 378, 12},
                     {201, QVariant(), QVariant(), "para", 2, "L", 30, 6}}));
    ok(t.insert("DOchrOs", {{"Id", 1}, {"NrOtva", "OO-1"}, {"Nazwa", "Okulary ochronne"}}));
    ok(t.insert("DNewOchrOs", {{"Id", 1}, {"NrCertyf", "C/1"}, {"NazwaTyp", "Gogle typ G"}}));
    ok(t.insert("DOchrZb", {{"Id", 5}, {"NazwaOchrZb", "Wentylacja miejscowa"}}));
    // Both choices name equipment 1, which exists in DOchrOs and in DNewOchrOs: one for no session
    // with WersjaOchr 0, one for session 11 with WersjaOchr 1.
    ok(t.insertRows("BDWYBOROCHR", {"IdStanow", "IdSesjaPom", "CzescCiala", "WersjaOchr", "IdOchOs"},
                    {{kStanowisko, 0, 16, 0, 1}, {kStanowisko, 11, 6, 1, 1}}));
}

} // namespace brym::test
