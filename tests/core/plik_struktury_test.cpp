#include "core/formats/FormatyProgramu.h"
#include "core/structure/PlikStruktury.h"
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
        // An empty line is skipped and keeps the parents remembered.
        {{"X,K1,0,2020-01-01", "", "\tY,K2,0,2020-01-01", "  ", "\t\tZ,K3,1,2020-01-01"}, 5, {}, 3},
        {{"|,N,N1,0,2020-01-01", "", "N1,|,M,M1,1,2020-01-01"}, -1, {}, 2},
        // A negative or other type, a field longer than its column.
        {{"X,K1,-1,2020-01-01"}, 5, {{kBlednyTyp, 1, "X,K1,-1,2020-01-01"}}, 0},
        {{QString(101, 'n') + ",K1,0,2020-01-01", "\tY,K2,0,2020-01-01"}, 5,
         {{kZaDlugaNazwa, 1, QString(101, 'n') + ",K1,0,2020-01-01"}, {kBrakPrzyporzadkowania, 2, "\tY,K2,0,2020-01-01"}}, 0},
        {{QString(100, 'n') + ",K1,0,2020-01-01"}, 5, {}, 1},
        {{"X," + QString(51, 'k') + ",0,2020-01-01"}, 5, {{kZaDlugiKod, 1, "X," + QString(51, 'k') + ",0,2020-01-01"}}, 0},
        {{"|,N," + QString(51, 'k') + ",0,2020-01-01"}, -1, {{kZaDlugiKod, 1, "|,N," + QString(51, 'k') + ",0,2020-01-01"}}, 0},
        // Levels below the first need the row of the level above.
        {{"\tX,K1,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 1, "\tX,K1,0,2020-01-01"}}, 0},
        {{"X,K1,0,2020-01-01", "\t\tY,K2,0,2020-01-01"}, 5, {{kBrakPrzyporzadkowania, 2, "\t\tY,K2,0,2020-01-01"}}, 1},
        // The children of a refused row are refused too, not put under an earlier sibling.
        {{"X,K1,0,2020-01-01", "Y,K1,0,2020-01-01", "\tZ,K3,0,2020-01-01"},
         5,
         {{kKodIstnieje, 2, "Y,K1,0,2020-01-01"}, {kBrakPrzyporzadkowania, 3, "\tZ,K3,0,2020-01-01"}},
         1},
        // Only leading tabs indent; a tab elsewhere is a control character in a name.
        {{"X\tY,K1,0,2020-01-01", "Z,K2,0,2020-01-01"}, 5, {}, 2},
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
    // A "|" in a name is no list of codes; several lines of which none is indented are codes;
    // one line that reads both ways is read as the check box says.
    EXPECT_EQ(UkladPliku({"Dział A|B,K,0,2020-01-01"}, Uklad::Kody), Uklad::Tabulacja);
    EXPECT_EQ(UkladPliku({"|Dział,K,0,2020-01-01", "\tX,K2,0,2020-01-01"}, Uklad::Kody), Uklad::Tabulacja);
    EXPECT_EQ(UkladPliku({"A,|,N,K,0,2020-01-01", "\tX,K2,0,2020-01-01"}, Uklad::Kody), Uklad::Tabulacja);
    EXPECT_EQ(UkladPliku({"", "|,N,K,0,2020-01-01", "A,|,M,L,0,2020-01-01"}, Uklad::Tabulacja), Uklad::Kody);
    EXPECT_EQ(UkladPliku({"|,N,K,0,2020-01-01"}, Uklad::Tabulacja), Uklad::Tabulacja);
    EXPECT_EQ(UkladPliku({"|,N,K,0,2020-01-01"}, Uklad::Kody), Uklad::Kody);

    EXPECT_EQ(QString::fromUtf8(ListaBledow({{kBlednyTyp, 3, "X,K,2,2020-01-01"}})),
              "bledny typ elementu struktury występujący w wierszu nr : 3\n      X,K,2,2020-01-01\n \n");
}

// A file's lines are looked through for indentation in their bytes: the layout is the one
// its decoded lines give, an indented line anywhere (the first, after a byte-order mark, after
// a CRLF and an empty line, refused by its decoding) making it indentation.
TEST_F(PlikStrukturyTest, TheLayoutOfAFileIsTheLayoutOfItsLines)
{
    const QByteArray kody = "A,|,N,K,0,2020-01-01\n";
    const QByteArray wciety = "\tX,K2,0,2020-01-01\n";
    const std::pair<QByteArray, Uklad> pliki[] = {
        {kody + wciety, Uklad::Tabulacja},
        {"\tA,|,N,K,0,2020-01-01\n" + kody, Uklad::Tabulacja},
        {"\xEF\xBB\xBF\tA,|,N,K,0,2020-01-01\n" + kody, Uklad::Tabulacja},
        {"A,|,N,K,0,2020-01-01\r\n\r\n\tX,K2,0,2020-01-01", Uklad::Tabulacja},
        {kody + "\tX\x98,K2,0,2020-01-01\n", Uklad::Tabulacja},
        {kody + "B,|,X\tY,K2,0,2020-01-01\n\n", Uklad::Kody},
        {kody + " \tX,K2,0,2020-01-01\n", Uklad::Kody},
    };
    for (const auto &[plik, uklad] : pliki) {
        SCOPED_TRACE(plik.toStdString());
        EXPECT_EQ(ImportujWiersze(CzytajWiersze(plik), {}, -1, 0, {}, Uklad::Kody).uklad, uklad);
        EXPECT_EQ(UkladPliku(CzytajLinie(plik), Uklad::Kody), uklad);
    }
}

// One encoding for the whole file, decided by the lines that read as a name one way only; a
// line is never read the other way; each refused line carries its reason.
TEST_F(PlikStrukturyTest, TheFileIsDecodedAsAWholeAndARefusedLineCarriesItsReason)
{
    struct Case {
        const char *opis;
        QByteArray plik;
        QList<std::pair<QString, int>> odrzucone; // reason, line
        QStringList nazwy;                        // of the new elements
    };
    const QString litera = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
    const QByteArray utf8 = QStringLiteral("Łódź,K1,0,2020-01-01\n").toUtf8();
    const QByteArray cp1250 = toWindows1250(QStringLiteral("Źródło,K2,0,2020-01-01\r\n"));
    const Case cases[] = {
        {"UTF-8", utf8, {}, {"Łódź"}},
        {"Windows-1250", toWindows1250(QStringLiteral("Łódź,K1,0,2020-01-01\r\n")), {}, {"Łódź"}},
        {"Windows-1250 valid as UTF-8", toWindows1250(QStringLiteral("SPÓŁKA,K1,0,2020-01-01\r\n")), {}, {"SPÓŁKA"}},
        {"a BOM", "\xEF\xBB\xBF" + utf8, {}, {"Łódź"}},
        {"Windows-1250 capitals valid as UTF-8", toWindows1250(QStringLiteral("MÍŠEK,K1,0,2020-01-01\r\n")), {},
         {"MÍŠEK"}},
        // A line of each: every line that reads one way only is read so.
        {"mixed lines", utf8 + cp1250, {}, {"Łódź", "Źródło"}},
        // A stray byte that is no letter has no say: the file is UTF-8, that line refused.
        {"UTF-8 with one stray byte", utf8 + QByteArray("X\xA0Y,K2,0,2020-01-01\n"),
         {{"bajt o kodzie 0xA0 błędny w kodowaniu UTF-8", 2}}, {"Łódź"}},
        {"more lines of Windows-1250", utf8 + cp1250 + toWindows1250(QStringLiteral("Ślęża,K3,0,2020-01-01\r\n")),
         {{litera, 1}}, {"Źródło", "Ślęża"}},
        {"a leading undefined byte", cp1250 + QByteArray("\x98X,K3,0,2020-01-01\n"),
         {{"znak o kodzie 0x98 nieznany w kodowaniu Windows-1250", 2}}, {"Źródło"}},
        {"a stray byte in UTF-8", utf8 + QByteArray("\tX\x98,K2,0,2020-01-01\n"),
         {{"bajt o kodzie 0x98 błędny w kodowaniu UTF-8", 2}}, {"Łódź"}},
        {"a NUL", utf8 + QByteArray("\tX\0Y,K2,0,2020-01-01\n", 21), {{"znak NUL w wierszu", 2}}, {"Łódź"}},
        {"DEL", QByteArray("X\x7FY,K1,0,2020-01-01\n"), {{"znak sterujący o kodzie 0x7F w wierszu", 1}}, {}},
        {"a C1 control", utf8 + QStringLiteral("X\u0085Y,K2,0,2020-01-01\n").toUtf8(),
         {{"znak sterujący o kodzie 0x85 w wierszu", 2}}, {"Łódź"}},
        {"a zero-width space", QStringLiteral("Łó\u200Bdź,K1,0,2020-01-01\n").toUtf8(),
         {{"znak formatujący o kodzie 0x200B w wierszu", 1}}, {}},
        {"a tab inside", QByteArray("X\tY,K1,0,2020-01-01\n"), {{"znak sterujący o kodzie 0x09 w wierszu", 1}}, {}},
        {"a blank line of tabs and spaces", utf8 + QByteArray("\t \t\r\n") + QStringLiteral("Ślęża,K3,0,2020-01-01").toUtf8(),
         {}, {"Łódź", "Ślęża"}},
        {"a bar in a code", QByteArray("X,0|1,0,2020-01-01\n"), {{kNiedozwolonyKod, 1}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opis);
        const Plan plan = ImportujWiersze(CzytajWiersze(c.plik), drzewo(), 5, 12);
        QList<std::pair<QString, int>> odrzucone;
        for (const Odrzucenie &o : plan.odrzucone)
            odrzucone.append({o.przyczyna, o.nrWiersza});
        EXPECT_EQ(odrzucone, c.odrzucone);
        QStringList nazwy;
        for (const Element &e : plan.nowe)
            nazwy << e.skrotNazwa;
        EXPECT_EQ(nazwy, c.nazwy);
    }
    // The listing shows a control character without breaking its three lines.
    EXPECT_EQ(QString::fromUtf8(ListaBledow({{"znak NUL w wierszu", 2, QStringLiteral("a") + QChar(0) + "\rb"}})),
              QStringLiteral("znak NUL w wierszu występujący w wierszu nr : 2\n      a\uFFFD\uFFFDb\n \n"));
}

// The program's own file (UTF-8) and one of the older Windows-1250 files hold every Polish
// letter and the upper-case pairs unchanged; what the file could not carry is not written.
TEST_F(PlikStrukturyTest, EveryPolishLetterRoundTripsAndWhatCannotBeReadBackIsNotWritten)
{
    QList<Element> wezly = drzewo();
    wezly[1].skrotNazwa = "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż";
    wezly[2].skrotNazwa = "SPÓŁKA WĘŁNA NÓŻ KRÓŚ";
    wezly[3].skrotNazwa = "PÓŁTORAK";
    for (const Uklad uklad : {Uklad::Tabulacja, Uklad::Kody}) {
        SCOPED_TRACE(uklad == Uklad::Kody ? "codes" : "tabs");
        const QStringList linie = Eksport(wezly, 1, {"A"}, uklad);
        EXPECT_TRUE(BladEksportu(wezly, 1, {"A"}, uklad).isEmpty());
        EXPECT_EQ(CzytajLinie(Zapis(linie)), linie);
        EXPECT_EQ(CzytajLinie(toWindows1250(linie.join("\r\n") + "\r\n")), linie);
        EXPECT_EQ(CzytajLinie(toWindows1250(linie.mid(1, 3).join("\r\n"))), linie.mid(1, 3)) << "pairs alone";
    }
    struct Case {
        const char *opis;
        int wezel;        // whose code or name is set
        QString kod, nazwa;
        QStringList przodkowie;
        Uklad uklad;
        QString blad;
    };
    const Case cases[] = {
        {"a comma in a code", 2, "01,02", {}, {"A"}, Uklad::Tabulacja,
         "kod \"01,02\" zawiera znak \",\", \"|\" lub znak sterujący"},
        {"a bar in a code", 3, "0|1", {}, {"A"}, Uklad::Kody, "kod \"0|1\" zawiera znak \",\", \"|\" lub znak sterujący"},
        {"a line break in a code", 4, "0\n1", {}, {"A"}, Uklad::Kody,
         "kod \"0\uFFFD1\" zawiera znak \",\", \"|\" lub znak sterujący"},
        {"a line break in a name", 2, "D", "Dział\r\n2", {"A"}, Uklad::Tabulacja,
         "nazwa \"Dział\uFFFD\uFFFD2\" zawiera znak sterujący"},
        {"an ancestor's code, by codes", 2, "D", {}, {"A,B"}, Uklad::Kody,
         "kod \"A,B\" zawiera znak \",\", \"|\" lub znak sterujący"},
        {"an ancestor's code, by tabs", 2, "D", {}, {"A,B"}, Uklad::Tabulacja, {}},
        {"outside the branch", 5, "0,1", {}, {"A"}, Uklad::Kody, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opis);
        QList<Element> w = drzewo();
        w[c.wezel].kod = c.kod;
        if (!c.nazwa.isEmpty())
            w[c.wezel].skrotNazwa = c.nazwa;
        EXPECT_EQ(BladEksportu(w, 1, c.przodkowie, c.uklad), c.blad);
    }
    for (const QString kod : {"01,02", "0|1", "0\t1", "0\u200B1"})
        EXPECT_FALSE(KodDozwolony(kod)) << kod.toStdString();
    for (const QString kod : {"01-02", "Dział 1", ""})
        EXPECT_TRUE(KodDozwolony(kod)) << kod.toStdString();
}

TEST_F(PlikStrukturyTest, NamesWithBarsAndCommasRoundTripInBothLayouts)
{
    for (const QString &nazwa : {QStringLiteral("Dział A|B"), QStringLiteral("|Dział"), QStringLiteral("Dział,|,B"),
                                 QStringLiteral("A,|"), QStringLiteral("|")}) {
        for (const Uklad uklad : {Uklad::Tabulacja, Uklad::Kody}) {
            SCOPED_TRACE((nazwa + (uklad == Uklad::Kody ? " codes" : " tabs")).toStdString());
            QList<Element> wezly = drzewo();
            wezly[1].skrotNazwa = nazwa; // the exported branch's first element
            wezly[2].skrotNazwa = nazwa + "2";
            // Into an empty structure at level zero: the same branch comes back.
            const QStringList linie = CzytajLinie(Zapis(Eksport(wezly, 1, {}, uklad)));
            QList<Element> galaz = wezly.mid(1, 4);
            const Plan plan = Importuj(linie, {}, -1, 100, {}, uklad);
            EXPECT_EQ(plan.uklad, uklad);
            EXPECT_TRUE(plan.odrzucone.isEmpty());
            ASSERT_EQ(plan.nowe.size(), galaz.size());
            for (int i = 0; i < galaz.size(); ++i) {
                EXPECT_EQ(plan.nowe[i].skrotNazwa, galaz[i].skrotNazwa);
                EXPECT_EQ(plan.nowe[i].kod, galaz[i].kod);
                EXPECT_EQ(plan.nowe[i].poziom, galaz[i].poziom - 1);
                EXPECT_EQ(plan.nowe[i].typ, galaz[i].typ);
            }
            // The tree's shape: W at the top, D and S1 under it, S2 under D.
            EXPECT_EQ(plan.nowe[0].idRodzica, 0);
            EXPECT_EQ(plan.nowe[1].idRodzica, plan.nowe[0].id);
            EXPECT_EQ(plan.nowe[2].idRodzica, plan.nowe[1].id);
            EXPECT_EQ(plan.nowe[3].idRodzica, plan.nowe[0].id);
        }
    }
}

} // namespace
