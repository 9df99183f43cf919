#include "core/FormatyProgramu.h"
#include "core/PlikStruktury.h"
#include "platform/Cp1250.h"

#include <gtest/gtest.h>

using namespace brym;
using namespace brym::PlikStruktury;

namespace {

const QDateTime kDawno(QDate(2020, 1, 1), QTime(0, 0));

Element el(int id, int rodzic, int poziom, int typ, const QString &kod, const QString &nazwa)
{
    return {id, rodzic, poziom, typ, kod, nazwa, kDawno};
}

// 1 [A] Zakład / 2 [W] Wydział / 3 [D] Dział / 11 [S2] Spawalnia (station); 10 [S1] Tokarnia
// (station) under W; 5 [B] Biuro.
QList<Element> drzewo()
{
    return {el(1, 0, 0, 0, "A", "Zakład"),   el(2, 1, 1, 0, "W", "Wydział"),    el(3, 2, 2, 0, "D", "Dział"),
            el(11, 3, 3, 1, "S2", "Spawalnia"), el(10, 2, 2, 1, "S1", "Tokarnia"), el(5, 0, 0, 0, "B", "Biuro")};
}

class PlikStrukturyTest : public ::testing::Test {
protected:
    void SetUp() override { FormatyProgramu::reset(); }
    void TearDown() override { FormatyProgramu::reset(); }
};

TEST_F(PlikStrukturyTest, ExportByCodesNamesTheAncestorsAndABranchEndsAtTheNextSibling)
{
    EXPECT_EQ(Eksport(drzewo(), 0, {}, Uklad::Kody),
              QStringList({"|,Zakład,A,0,2020-01-01", "A,|,Wydział,W,0,2020-01-01", "A,W,|,Dział,D,0,2020-01-01",
                           "A,W,D,|,Spawalnia,S2,1,2020-01-01", "A,W,|,Tokarnia,S1,1,2020-01-01"}));
    EXPECT_EQ(Eksport(drzewo(), 2, {"A", "W"}, Uklad::Kody),
              QStringList({"A,W,|,Dział,D,0,2020-01-01", "A,W,D,|,Spawalnia,S2,1,2020-01-01"}));
    FormatyProgramu::setShortDateFormat("dd.MM.yyyy");
    EXPECT_EQ(Eksport(drzewo(), 1, {"A"}, Uklad::Tabulacja),
              QStringList({"Wydział,W,0,01.01.2020", "\tDział,D,0,01.01.2020", "\t\tSpawalnia,S2,1,01.01.2020",
                           "\tTokarnia,S1,1,01.01.2020"}));
    EXPECT_EQ(Eksport(drzewo(), 5, {}, Uklad::Tabulacja), QStringList({"Biuro,B,0,01.01.2020"}));
}

TEST_F(PlikStrukturyTest, AnIndentationExportImportsAsTheSameBranchWithNewKeysAndANameWithACommaRoundTrips)
{
    QList<Element> wezly = drzewo();
    wezly[2].skrotNazwa = "Dział, sekcja 1";
    const QStringList linie = CzytajLinie(Zapis(Eksport(wezly, 1, {"A"}, Uklad::Tabulacja)));
    const Plan plan = Importuj(linie, wezly, 5, 12);
    EXPECT_EQ(plan.uklad, Uklad::Tabulacja);
    EXPECT_TRUE(plan.odrzucone.isEmpty());
    EXPECT_EQ(plan.nowe, QList<Element>({el(13, 5, 1, 0, "W", "Wydział"), el(14, 13, 2, 0, "D", "Dział, sekcja 1"),
                                         el(15, 14, 3, 1, "S2", "Spawalnia"), el(16, 13, 2, 1, "S1", "Tokarnia")}));

    // The codes layout places each row by its ancestors' codes.
    const Plan kody = Importuj(Eksport(wezly, 2, {"A", "W"}, Uklad::Kody), wezly, 5, 12);
    EXPECT_EQ(kody.odrzucone, QList<Odrzucenie>({{kKodIstnieje, 1, "A,W,|,Dział, sekcja 1,D,0,2020-01-01"},
                                                 {kKodIstnieje, 2, "A,W,D,|,Spawalnia,S2,1,2020-01-01"}}));
}

TEST_F(PlikStrukturyTest, EachRefusedRowHasItsReasonAndLineNumber)
{
    struct Case {
        QStringList linie;
        int start; // index in the tree, -1 for level zero
        QList<Odrzucenie> odrzucone;
        int nowych;
    };
    const Case cases[] = {
        {{"X,K1,2,2020-01-01"}, 5, {{kBlednyTyp, 1, "X,K1,2,2020-01-01"}}, 0},
        {{"X,K1,0,01-01-2020"}, 5, {{kBlednaData, 1, "X,K1,0,01-01-2020"}}, 0},
        {{"X,K1,x,01.01.2020"}, 5, {{kBlednyTypIData, 1, "X,K1,x,01.01.2020"}}, 0},
        {{"X,K1,0,2020-01-01", ""}, 5, {{kBlednyTypIData, 2, ""}}, 1},
        // Levels below the first need the row of the level above.
        {{"\tX,K1,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 1, "\tX,K1,0,2020-01-01"}}, 0},
        {{"X,K1,0,2020-01-01", "\t\tY,K2,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 2, "\t\tY,K2,0,2020-01-01"}}, 1},
        // The children of a refused row are refused too, not put under an earlier sibling.
        {{"X,K1,0,2020-01-01", "Y,K1,0,2020-01-01", "\tZ,K3,0,2020-01-01"},
         5,
         {{kKodIstnieje, 2, "Y,K1,0,2020-01-01"}, {kBrakPrzyporzadkowania, 3, "\tZ,K3,0,2020-01-01"}},
         1},
        // Only leading tabs count.
        {{"X\tY,K1,0,2020-01-01"}, 5, {}, 1},
        // A work station takes no children.
        {{"X,K1,1,2020-01-01", "\tY,K2,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 2, "\tY,K2,0,2020-01-01"}}, 1},
        {{QString(16, '\t') + "X,K,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 1, QString(16, '\t') + "X,K,0,2020-01-01"}}, 0},
        // Codes: the path must end at an element whose ancestors match up to the top level.
        {{"A,W,|,N,N1,0,2020-01-01", "Z,A,W,|,N,N2,0,2020-01-01", "W,|,N,N3,0,2020-01-01", "Q,|,N,N4,0,2020-01-01",
          "A,W,S1,|,N,N5,0,2020-01-01"},
         5,
         {{kBrakPrzyporzadkowania, 3, "W,|,N,N3,0,2020-01-01"}, {kBrakPrzyporzadkowania, 4, "Q,|,N,N4,0,2020-01-01"},
          {kBrakPrzyporzadkowania, 5, "A,W,S1,|,N,N5,0,2020-01-01"}},
         2},
        // A top-level row needs level zero; an existing top-level code is refused there.
        {{"|,N,N1,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 1, "|,N,N1,0,2020-01-01"}}, 0},
        {{"|,N,N1,0,2020-01-01", "|,N,A,0,2020-01-01"}, -1, {{kKodIstnieje, 2, "|,N,A,0,2020-01-01"}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linie.join(" / ").toStdString());
        const Plan plan = Importuj(c.linie, drzewo(), c.start, 12);
        EXPECT_EQ(plan.odrzucone, c.odrzucone);
        EXPECT_EQ(plan.nowe.size(), c.nowych);
    }
    const Plan zerowy = Importuj({"N,N1,0,2020-01-01", "\tM,M1,1,2020-01-01"}, drzewo(), -1, 12);
    EXPECT_EQ(zerowy.nowe, QList<Element>({el(13, 0, 0, 0, "N1", "N"), el(14, 13, 1, 1, "M1", "M")}));
    EXPECT_TRUE(Importuj({}, drzewo(), 5, 12).nowe.isEmpty());
}

TEST_F(PlikStrukturyTest, ReadsUtf8OrWindows1250WithEitherLineEndAndListsRefusedRows)
{
    const QStringList linie = {"Zakład,A,0,2020-01-01", "\tŁódź,B,0,2020-01-01"};
    EXPECT_EQ(CzytajLinie(toWindows1250(linie.join("\r\n") + "\r\n")), linie);
    EXPECT_EQ(CzytajLinie(linie.join("\n").toUtf8()), linie);
    EXPECT_EQ(CzytajLinie("a\n\nb\n"), QStringList({"a", "", "b"}));
    EXPECT_TRUE(CzytajLinie("").isEmpty());
    EXPECT_EQ(UkladPliku({"x,|,y"}, Uklad::Tabulacja), Uklad::Kody);
    EXPECT_EQ(UkladPliku({"x,y", "|"}, Uklad::Kody), Uklad::Tabulacja);

    EXPECT_EQ(QString::fromUtf8(ListaBledow({{kBlednyTyp, 3, "X,K,2,2020-01-01"}})),
              "bledny typ elementu struktury występujący w wierszu nr : 3\n      X,K,2,2020-01-01\n \n");
}

} // namespace
