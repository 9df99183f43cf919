/*
 * Tests the mark that a station gets when the mix of sex codes among its employees changes against
 * its last assessed session. DataOstSesji finds that session, and LiczZatrPlec counts the
 * station's persons by code on its date. UstawZmStrZatr compares counts taken before and after a
 * person is added, while ZmStrZatrOsoby handles one person's code change given the old code. Two
 * parameter tables drive the cases. In every case the mark is set when some count moves between
 * zero and non-zero, and not when counts only grow or shrink.
 */
#include "OsobyFixture.h"

#include "records/employment/ZmianaStanuZatr.h"

using namespace brym;
using namespace brym::test;

namespace {

const QDate kSesja(2023, 6, 30);
constexpr int kStan = 10;

enum class Sesja { Brak, Nieoceniona, Oceniona };

// Persons already on the station (sex codes), then one new person added around the
// before/after pattern of the callers.
struct Dodanie {
    const char *opis;
    Sesja sesja;
    // Sex codes of persons on the station from 2020-01-01 before the addition.
    QList<int> obecni;
    int nowy;
    QDate odNowego;
    bool flaga;
};

// Lets gtest print a case by its description.
void PrintTo(const Dodanie &d, std::ostream *os) { *os << d.opis; }

class FlagaDodania : public ::testing::TestWithParam<Dodanie> {};

TEST_P(FlagaDodania, PersonAddedToStation)
{
    const Dodanie &c = GetParam();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    QSqlDatabase db = t.db();
    dodajElement(t, kStan, 0, 0, 1);
    if (c.sesja != Sesja::Brak)
        dodajSesje(t, 1, kStan, kSesja, c.sesja == Sesja::Oceniona);
    // Present persons take ids from 1 upward, so the new person gets the next free id.
    int id = 1;
    for (int plec : c.obecni) {
        dodajOsobe(t, id, plec);
        przypisz(t, id, kStan, QDate(2020, 1, 1));
        ++id;
    }
    const SesjaOceny sesja = DataOstSesji(db, kStan);
    EXPECT_EQ(sesja.istnieje(), c.sesja == Sesja::Oceniona);
    // Counts stay zero without a session, and UstawZmStrZatr is never called, so the mark must
    // stay 0.
    LiczbyPlci przed{};
    if (sesja.istnieje()) {
        EXPECT_EQ(sesja.data, kSesja);
        // The "before" count has to be taken before the new person's row exists.
        przed = LiczZatrPlec(db, kStan, sesja.data);
    }
    dodajOsobe(t, id, c.nowy);
    przypisz(t, id, kStan, c.odNowego);
    if (sesja.istnieje())
        UstawZmStrZatr(db, kStan, przed, LiczZatrPlec(db, kStan, sesja.data));
    EXPECT_EQ(flaga(t, kStan), c.flaga ? 1 : 0) << c.opis;
}

// For "first juvenile flags", persons coded 1 and 2 plus a code 4 starting on the session date
// move the juvenile count from 0 to 1, which sets the mark. Starting on 2023-07-01, he is not
// counted, so the counts stay equal.
INSTANTIATE_TEST_SUITE_P(Tabela, FlagaDodania, ::testing::Values(
    Dodanie{"no session never flags", Sesja::Brak, {}, 4, QDate(2020, 1, 1), false},
    Dodanie{"unassessed session never flags", Sesja::Nieoceniona, {}, 4, QDate(2020, 1, 1), false},
    Dodanie{"first juvenile flags", Sesja::Oceniona, {1, 2}, 4, QDate(2023, 6, 30), true},
    Dodanie{"second juvenile does not", Sesja::Oceniona, {1, 4}, 4, QDate(2021, 1, 1), false},
    Dodanie{"first code 5 flags (class 5)", Sesja::Oceniona, {4}, 5, QDate(2021, 1, 1), true},
    Dodanie{"juvenile after the session date does not count", Sesja::Oceniona, {1}, 4, QDate(2023, 7, 1), false},
    Dodanie{"first man flags", Sesja::Oceniona, {2}, 1, QDate(2021, 1, 1), true}),
    [](const auto &info) { return nazwaPrzypadku(info.param.opis); });

TEST(LiczZatrPlec, CountsEndOnSessionDateAndBothJuvenileClasses)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, kStan, 0, 0, 1);
    const struct { int plec; QDate od, doDnia; } wiersze[] = {
        {1, QDate(2020, 1, 1), kSesja},                 // ends on the date: counts
        {1, QDate(2020, 1, 1), kSesja.addDays(-1)},     // ended before: no
        {2, QDate(2020, 1, 1), {}},
        {3, kSesja, {}},                                // starts on the date: counts
        {5, QDate(2020, 1, 1), {}},                     // juvenile and class 5
        {4, kSesja.addDays(1), {}},                     // starts after: no
    };
    int id = 1;
    for (const auto &w : wiersze) {
        dodajOsobe(t, id, w.plec);
        przypisz(t, id, kStan, w.od, w.doDnia);
        ++id;
    }
    // Code 5 is counted both as a juvenile and in class 5. Each of the five counts is therefore 1:
    // one man, one woman, one pregnant, one juvenile from the code 5 row, and one class 5.
    EXPECT_EQ(LiczZatrPlec(t.db(), kStan, kSesja), (LiczbyPlci{1, 1, 1, 1, 1}));
}

// A person's sex code changes; the station has an assessed session.
struct ZmianaPlci {
    const char *opis;
    QList<int> inni;
    int przed, po;
    bool flaga;
};

void PrintTo(const ZmianaPlci &z, std::ostream *os) { *os << z.opis; }

class FlagaZmianyPlci : public ::testing::TestWithParam<ZmianaPlci> {};

TEST_P(FlagaZmianyPlci, SexCodeChanged)
{
    const ZmianaPlci &c = GetParam();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, kStan, 0, 0, 1);
    dodajSesje(t, 1, kStan, kSesja, true);
    // The others start at id 2, because person 1 is the one whose code changes.
    int id = 2;
    for (int plec : c.inni) {
        dodajOsobe(t, id, plec);
        przypisz(t, id, kStan, QDate(2020, 1, 1));
        ++id;
    }
    dodajOsobe(t, 1, c.przed);
    przypisz(t, 1, kStan, QDate(2020, 1, 1));
    // ZmStrZatrOsoby receives only the old code, so the new code has to be in ODanOs before the
    // call.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Plec = ? WHERE IdOsoby = 1"), {c.po}));
    ZmStrZatrOsoby(t.db(), 1, c.przed);
    EXPECT_EQ(flaga(t, kStan), c.flaga ? 1 : 0) << c.opis;
}

// "Only man becomes a woman" moves men from 1 to 0 and women from 1 to 2, so the mark is set.
// Among men and women, 2→1 and 2→3 cross no zero, so it is not set.
INSTANTIATE_TEST_SUITE_P(Tabela, FlagaZmianyPlci, ::testing::Values(
    ZmianaPlci{"man to woman among men and women", {1, 2}, 1, 2, false},
    ZmianaPlci{"only man becomes a woman", {2}, 1, 2, true},
    ZmianaPlci{"woman to pregnant, the only code 3", {2}, 2, 3, true},
    ZmianaPlci{"pregnant back to woman among women, another code 3 stays", {2, 3}, 3, 2, false},
    ZmianaPlci{"pregnant back to woman, the first code 2", {3}, 3, 2, true},
    ZmianaPlci{"code 4 to 5 keeps juveniles, first code 5", {1}, 4, 5, true},
    ZmianaPlci{"no change of code", {}, 2, 2, false}),
    [](const auto &info) { return nazwaPrzypadku(info.param.opis); });

TEST(ZmStrZatrOsoby, IgnoresClosedBeforeSessionAndDeletedStations)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, 10, 0, 0, 1);
    dodajElement(t, 11, 0, 0, 1);
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = 11"), {QDate(2023, 1, 1)}));
    dodajSesje(t, 1, 10, kSesja, true);
    dodajSesje(t, 2, 11, kSesja, true);
    dodajOsobe(t, 1, 1);
    // The row on station 10 ends the day before the session, so it is not counted there. Station
    // 11 is deleted, so neither station is marked, although man to woman would otherwise set both.
    przypisz(t, 1, 10, QDate(2020, 1, 1), kSesja.addDays(-1));
    przypisz(t, 1, 11, QDate(2020, 1, 1));
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Plec = 2 WHERE IdOsoby = 1")));
    ZmStrZatrOsoby(t.db(), 1, 1);
    EXPECT_EQ(flaga(t, 10), 0);
    EXPECT_EQ(flaga(t, 11), 0);
}

} // namespace
