/*
 * Tests how the structure tree is built from OStrukt rows that are valid on a reference date, and
 * checks each node's image, the station lists, the paths read from the database and copying the
 * tree. The fixture fills a fresh test database with a small hierarchy, one element hidden from
 * user 7, and sessions with marks for three stations. buduj then loads the hidden elements for
 * user 7 and builds the tree into the fixture's widget. StrukturaDrzewa and Sesja are reset in
 * both SetUp and TearDown through their static reset calls, so one test's tree, session date and
 * main tree never reach the next test.
 */
#include "core/settings/OpcjeModulu.h"
#include "core/login/Sesja.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "support/Need.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "support/QtApplication.h"

using brym::StrukturaDrzewa;
using brym::test::TestDatabase;

namespace {

// Widgets can only be made once a QApplication exists, so both the fixture and the standalone test
// call this first.
void app() { brym::test::ensureApplication(); }

// The reference date: an element deleted on this day is left out, one deleted the next day is
// still shown, and one created the next day is not shown yet.
const QDate kDzien(2024, 3, 15);
// The date columns hold date-times, so each date is stored at midnight.
QDateTime o(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

// The tree as text: one line per node, indented by level, with the node's image.
QStringList zrzut(QTreeWidget &tree)
{
    // The iterator visits each node before its children, so the lines come out in display order.
    QStringList lines;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // For example, station Łódź sits two parents below the root, so it prints as four spaces,
        // "[1] Łódź", " #" and its image index 4.
        lines << QString(2 * depth, QLatin1Char(' ')) + (*it)->text(0) + QStringLiteral(" #")
                     + QString::number(StrukturaDrzewa::indeksObrazu(*it));
    }
    return lines;
}

// Declared as the fixture's first member so that it is built before the QTreeWidget member below,
// which needs the application to exist.
struct ZAplikacja {
    ZAplikacja() { app(); }
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.isValid());
        tdb.open();
        StrukturaDrzewa::reset();
        brym::Sesja::reset();
        brym::Sesja::setDataOdniesienia(kDzien);
        StrukturaDrzewa::setGlowneDrzewo(&tree);
        // Default options: sorting by name and colouring by the final mark, which the second test
        // changes.
        brym::opcjeModulu() = OpcjeModulu();
        struct E {
            int id, rodzic, poziom, typ;
            const char *kod, *nazwa;
            int usuniety;
            QDate utw, usun;
        };
        const QDate dawno(2020, 1, 1);
        // Element C (deleted on the day), E (hidden), F (created the next day) and their children
        // 30, 50 and 60 are missing from the expected tree, while D, deleted only the next day,
        // stays.
        const E elementy[] = {
            {1, 0, 0, 0, "A", "Zakład", 0, dawno, {}},
            {2, 1, 1, 0, "B", "Wydział", 0, dawno, {}},
            {3, 1, 1, 0, "C", "Usunięty w dniu", 1, dawno, kDzien},
            {4, 1, 1, 0, "D", "Usunięty nazajutrz", 1, dawno, kDzien.addDays(1)},
            {5, 1, 1, 0, "E", "Ukryty", 0, dawno, {}},
            {6, 1, 1, 0, "F", "Przyszły", 0, kDzien.addDays(1), {}},
            {7, 1, 1, 0, "G", "Pusty", 0, dawno, {}},
            {8, 7, 2, 0, "H", "Pusta gałąź", 0, dawno, {}},
            {20, 2, 2, 1, "3", "Żuraw", 0, dawno, {}},
            {21, 2, 2, 1, "1", "Łódź", 0, dawno, {}},
            {22, 2, 2, 1, "2", "Zbiornik", 0, dawno, {}},
            {30, 3, 2, 1, "30", "Pod usuniętym", 0, dawno, {}},
            {40, 4, 2, 1, "40", "Pod nazajutrz", 0, dawno, {}},
            {50, 5, 2, 1, "50", "Pod ukrytym", 0, dawno, {}},
            {60, 6, 2, 1, "60", "Pod przyszłym", 0, dawno, {}},
        };
        for (const E &e : elementy)
            ASSERT_TRUE(tdb.insert("OStrukt", {{"Id", e.id}, {"IDRodzStrukt", e.rodzic}, {"NrPoz", e.poziom},
                                               {"TypStrukt", e.typ}, {"Kod", e.kod},
                                               {"SkrotNazwa", QString::fromUtf8(e.nazwa)},
                                               {"Usuniety", e.usuniety}, {"DataUtw", o(e.utw)},
                                               {"DataUsun", e.usun.isValid() ? QVariant(o(e.usun))
                                                                              : QVariant(QMetaType(QMetaType::QDateTime))}}));
        // With wczytajUkryte(7), this row keeps element 5 and its child 50 out of the tree.
        ASSERT_TRUE(tdb.insert("ADostepStrukt", {{"IdUzytk", 7}, {"IdStrukt", 5}}));
        // Station 20: latest session on or before d is 100 (final 30, complex 20); 101 is after d.
        // Station 21: two sessions on one date, the larger Id (111) counts. Station 22: none.
        const QList<QVariantList> sesje = {{100, 20, o(kDzien.addDays(-10))},
                                           {101, 20, o(kDzien.addDays(1))},
                                           {110, 21, o(kDzien.addDays(-5))},
                                           {111, 21, o(kDzien.addDays(-5))}};
        ASSERT_TRUE(tdb.insertRows("OSesPom", {"Id", "IdStan", "Data"}, sesje));
        // A station's mark is the largest over its session's factors: session 100 has final marks
        // 10, 30, 30 and complex marks 20, 20, 10, so 30 and 20.
        const QList<QVariantList> czynniki = {{1, 100, 10, 20}, {2, 100, 30, 20}, {3, 100, 30, 10},
                                              {4, 101, 40, 40}, {5, 110, 10, 10}, {6, 111, 20, 20}};
        ASSERT_TRUE(tdb.insertRows("PCzynSes", {"Id", "IdSesjaPom", "OcenaKonc", "OcenaKomp"}, czynniki));
    }
    void TearDown() override
    {
        StrukturaDrzewa::reset();
        brym::Sesja::reset();
    }

    void buduj()
    {
        StrukturaDrzewa::wczytajUkryte(7, tdb.db());
        StrukturaDrzewa::BudujDrzewoStruktury(&tree, tdb.db());
    }
    QTreeWidgetItem *wezel(int id)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (StrukturaDrzewa::strukt(*it)->Id == id)
                return *it;
        return nullptr;
    }

    ZAplikacja aplikacja;
    TestDatabase tdb;
    QTreeWidget tree;
};

TEST_F(TreeTest, ShowsTheStructureValidOnTheDateInPolishNameOrder)
{
    buduj();
    // Image indexes follow the NodeImages mapping: Żuraw's final mark 30 gives #5, Łódź's 20 from
    // session 111 gives #4, stations without sessions give #2, leaf H gives #1 and collapsed
    // branches give #0. The names sort in Polish order, so Ł comes after L and Ż after Z.
    EXPECT_EQ(zrzut(tree), (QStringList{
        "[A] Zakład #0",
        "  [G] Pusty #0",
        "    [H] Pusta gałąź #1",
        "  [D] Usunięty nazajutrz #0",
        "    [40] Pod nazajutrz #2",
        "  [B] Wydział #0",
        "    [1] Łódź #4",
        "    [2] Zbiornik #2",
        "    [3] Żuraw #5",
    }));
    // 40 is the largest Id of the nine elements left in the tree.
    EXPECT_EQ(StrukturaDrzewa::najwiekszeId(), 40);
    EXPECT_EQ(StrukturaDrzewa::listaWezlow().size(), 9);
}

TEST_F(TreeTest, SortByCodeAndComplexColouringFollowTheOptions)
{
    // Sorting by code puts B, D and G in order. With colouring by the complex mark, Żuraw's 20
    // gives #4 instead of #5.
    brym::opcjeModulu().SortStrukList = true;
    brym::opcjeModulu().OcenaRyzKol = true;
    buduj();
    EXPECT_EQ(zrzut(tree), (QStringList{
        "[A] Zakład #0",
        "  [B] Wydział #0",
        "    [1] Łódź #4",
        "    [2] Zbiornik #2",
        "    [3] Żuraw #4",
        "  [D] Usunięty nazajutrz #0",
        "    [40] Pod nazajutrz #2",
        "  [G] Pusty #0",
        "    [H] Pusta gałąź #1",
    }));
}

TEST_F(TreeTest, StationColourComesFromTheLatestSessionUpToTheDateItself)
{
    // Station 22: an older session (mark 10) and one on the reference date (mark 40).
    ASSERT_TRUE(tdb.insertRows("OSesPom", {"Id", "IdStan", "Data"},
                               {{120, 22, o(kDzien.addDays(-20))}, {121, 22, o(kDzien)}}));
    ASSERT_TRUE(tdb.insertRows("PCzynSes", {"Id", "IdSesjaPom", "OcenaKonc", "OcenaKomp"},
                               {{7, 120, 10, 10}, {8, 121, 40, 40}}));
    buduj();
    ASSERT_NE(wezel(22), nullptr);
    // Session 121, dated on the reference day itself, counts over the older 120, so the mark is 40
    // and the image is #6.
    EXPECT_EQ(StrukturaDrzewa::indeksObrazu(wezel(22)), 6);
}

TEST_F(TreeTest, StationListsOfNodesAndElements)
{
    buduj();
    // Station Ids follow the display order (Łódź 21, Zbiornik 22, Żuraw 20). A node with no
    // stations below it gives "0", and a station gives its own Id.
    const std::pair<int, const char *> wezly[] = {
        {1, "0,40,21,22,20"}, {2, "21,22,20"}, {7, "0"}, {8, "0"}, {20, "20"}, {4, "40"}};
    for (auto [id, lista] : wezly) {
        ASSERT_NE(wezel(id), nullptr) << id;
        EXPECT_EQ(StrukturaDrzewa::IdStanowiskWezla(wezel(id)), lista) << id;
        EXPECT_EQ(StrukturaDrzewa::IdStanowiskElementu(id), lista) << id;
    }
    // The list by element Id gives "-1" both for an element kept out of the tree and for one that
    // does not exist.
    EXPECT_EQ(StrukturaDrzewa::IdStanowiskElementu(50), "-1") << "hidden: not in the tree";
    EXPECT_EQ(StrukturaDrzewa::IdStanowiskElementu(999), "-1");
    EXPECT_EQ(StrukturaDrzewa::IdKorzenia(wezel(20)), 1);
    EXPECT_EQ(StrukturaDrzewa::IdKorzenia(wezel(1)), 1);
}

TEST_F(TreeTest, PathsFromTheTopStopAtMissingRowsAndCycles)
{
    // Elements 70 and 71 are each other's parent, and element 80's parent 998 has no row.
    ASSERT_TRUE(tdb.insertRows("OStrukt", {"Id", "IDRodzStrukt", "NrPoz", "SkrotNazwa", "DataUtw"},
                               {{70, 71, 1, "Pętla A", o(kDzien)},
                                {71, 70, 1, "Pętla B", o(kDzien)},
                                {80, 998, 1, "Sierota", o(kDzien)}}));
    // The path lists names from the top, each followed by "\r". A missing row adds an empty name,
    // and the walk stops once the cycle comes back to an element it has already visited.
    const std::pair<int, QString> sciezki[] = {
        {20, "Zakład\rWydział\rŻuraw\r"},
        {1, "Zakład\r"},
        {30, "Zakład\rUsunięty w dniu\rPod usuniętym\r"}, // no look at deletion
        {999, "\r"},
        {80, "\rSierota\r"},
        {70, "Pętla B\rPętla A\r"},
    };
    for (const auto &[id, sciezka] : sciezki)
        EXPECT_EQ(StrukturaDrzewa::SciezkaStruktury(id, tdb.db()), sciezka) << id;
}

TEST_F(TreeTest, CopySharesTheElementsAndRebuildsTheNodeList)
{
    buduj();
    QTreeWidget kopia;
    StrukturaDrzewa::KopiujDrzewo(&tree, &kopia);
    // Both dumps are sorted, so the copy only has to hold the same lines, not in the same order.
    QStringList zrodlo = zrzut(tree), cel = zrzut(kopia);
    std::sort(zrodlo.begin(), zrodlo.end());
    std::sort(cel.begin(), cel.end());
    EXPECT_EQ(cel, zrodlo);
    QTreeWidgetItemIterator a(&tree);
    for (; *a; ++a) {
        bool found = false;
        for (QTreeWidgetItemIterator b(&kopia); *b; ++b)
            found = found || StrukturaDrzewa::strukt(*b) == StrukturaDrzewa::strukt(*a);
        EXPECT_TRUE(found) << (*a)->text(0).toStdString();
    }
    // After the copy, the node list points into the copy widget.
    for (const auto &[id, node] : StrukturaDrzewa::listaWezlow())
        EXPECT_EQ(node->treeWidget(), &kopia);
    EXPECT_EQ(StrukturaDrzewa::WezelRodzica(&kopia, 0, 1), nullptr);
    // need makes the test fail if no node is found.
    EXPECT_EQ(brym::test::need(StrukturaDrzewa::strukt(StrukturaDrzewa::WezelRodzica(&kopia, 2, 2)))->Id, 2);
}

TEST(NodeImages, FollowChildrenExpansionAndTheStationsMark)
{
    app();
    QTreeWidget tree;
    // dane owns the elements, and each item only stores a pointer to one of them.
    std::vector<std::unique_ptr<TStrukt>> dane;
    auto node = [&](QTreeWidgetItem *parent, int typ, int ocena) {
        dane.push_back(std::make_unique<TStrukt>());
        dane.back()->TypStrukt = typ;
        dane.back()->OcenaKol = ocena;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        // Stored in the role that StrukturaDrzewa::strukt reads back.
        item->setData(0, StrukturaDrzewa::kRolaStrukt,
                      QVariant::fromValue(reinterpret_cast<quintptr>(dane.back().get())));
        return item;
    };
    QTreeWidgetItem *galaz = node(nullptr, 0, 0);
    // Station image by mark: 0 gives 2, 10 gives 3, 15 to 25 give 4, 30 gives 5, and 35 or 40 give
    // 6.
    const std::pair<int, int> stacje[] = {{0, 2}, {10, 3}, {15, 4}, {20, 4}, {25, 4}, {30, 5},
                                          {35, 6}, {40, 6}};
    for (auto [ocena, obraz] : stacje)
        EXPECT_EQ(StrukturaDrzewa::indeksObrazu(node(galaz, 1, ocena)), obraz) << ocena;
    // An element without children gets image 1, whatever its mark.
    EXPECT_EQ(StrukturaDrzewa::indeksObrazu(node(galaz, 0, 30)), 1) << "leaf element";
    EXPECT_EQ(StrukturaDrzewa::indeksObrazu(galaz), 0);
    galaz->setExpanded(true);
    // A branch with children shows image 0 while collapsed and 1 once expanded.
    EXPECT_EQ(StrukturaDrzewa::indeksObrazu(galaz), 1);
}

} // namespace
