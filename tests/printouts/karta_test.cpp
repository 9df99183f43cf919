// The employee data card on a real database: the window's guards and person filter, and
// the card's sections read from its pages.

#include "printouts/card/TfrmWydrPrac.h"

#include "ui_TfrmWydrPrac.h"

#include "PrintoutFixture.h"
#include "core/login/PolitykaHasel.h"
#include "core/login/Sesja.h"
#include "core/structure/TStrukt.h"
#include "core/login/TfrmLogowanie.h"
#include "platform/Messages.h"
#include "support/SkladnikFormy.h"

#include <QStandardItemModel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace brym;

namespace {

// Builds the employee card from a populated test database. The fixture sets up a company, a
// department and three stations, and four persons whose employments fall inside or outside the
// card's one-year period. It adds a measurement session, accidents of both card versions and on
// the way, and issued equipment, then builds the main structure tree. Tests drive the window
// through its widgets and click handlers and read the printed card back as text lines through
// karta. They check the guard messages, and the person list by period, visible structure, name
// filter and type. They also check that no temporary table is left. kDzien is the day the period
// is counted back from.
const QDate kDzien(2024, 6, 15);

class KartaTest : public brym::test::PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        // With the day set to 2024-06-15, the card's default period runs one year back, from
        // 2023-06-15, as the title line in the card test shows.
        naDzien(kDzien);
        // The card prints parents above each employment: S1 gets "Firma" and then "Wydział", while
        // S3 gets only "Firma".
        element(1, 0, 0, 0, "F", QStringLiteral("Firma"));
        element(2, 1, 1, 0, "W", QStringLiteral("Wydział"));
        element(10, 2, 2, 1, "S1", QStringLiteral("Tokarz"));
        element(11, 2, 2, 1, "S2", QStringLiteral("Frezer"));
        element(12, 1, 1, 1, "S3", QStringLiteral("Magazyn"));
        // Only Kowal gets the extra last argument. Unchecking cbCywilni later leaves her alone in
        // the list.
        osoba(100, "KOWALSKI", "Jan", "111");
        osoba(101, "Kowal", "Ewa", "222", 1);
        osoba(102, "NOWAK", "Piotr", "333");
        osoba(103, "O'BRIEN", "Sean", "444");
        // Sex code 5 prints the female text, which the PDF test finds on her card.
        ASSERT_TRUE(exec("UPDATE ODanOs SET Plec = 5 WHERE IdOsoby = 101"));
        // This employment is inserted before the earlier one. The card still lists S1 before S3,
        // so that order comes from the start dates and not from insertion order.
        przydzial(100, 12, QDate(2023, 9, 1));              // the later employment
        przydzial(100, 10, QDate(2020, 1, 1), QDate(2023, 8, 31));
        przydzial(101, 11, QDate(2020, 1, 1));
        // This employment ended before the period starts on 2023-06-15, so NOWAK appears in no
        // person list.
        przydzial(102, 11, QDate(2019, 1, 1), QDate(2022, 12, 31)); // outside the period
        przydzial(103, 10, QDate(2020, 1, 1));

        // A session at S3 with a factor that has a multiplicity row and one that has none.
        ASSERT_TRUE(insert("OSesPom", {{"Id", 1}, {"IdStan", 12}, {"Data", o(QDate(2024, 1, 10))},
                                       {"Nazwa", "Ocena 2024"}}));
        ASSERT_TRUE(insert("DCzynn", {{"Id", 1}, {"Kod", "H"}, {"Nazwa", "Hałas"}}));
        ASSERT_TRUE(insert("DCzynn", {{"Id", 2}, {"Kod", "P"}, {"Nazwa", "Pył"}}));
        // The noise factor is measured at level 30 and prints "Tak". The dust factor below is not
        // measured and prints "Nie".
        ASSERT_TRUE(insert("PCzynSes", {{"Id", 1}, {"IdSesjaPom", 1}, {"IdCzynn", 1}, {"OcenaKomp", 20},
                                        {"OcenaKonc", 30}, {"DataPom", o(QDate(2024, 1, 10))},
                                        {"Mierzony", 1}, {"OcenaM", 30}}));
        ASSERT_TRUE(insert("PCzynSes", {{"Id", 2}, {"IdSesjaPom", 1}, {"IdCzynn", 2}, {"OcenaKomp", 10},
                                        {"OcenaKonc", 10}, {"DataPom", o(QDate(2024, 1, 10))},
                                        {"Mierzony", 0}}));
        // The single multiplicity row sets only the male limit, 1.25, and marks the other three
        // -1. The card shows 1.25 beside noise for the male KOWALSKI, and "-" beside dust, which
        // has no row.
        ASSERT_TRUE(insert("PCzynSesKrotn", {{"Id", 1}, {"Maks_M", 1.25}, {"Maks_K", -1},
                                             {"Maks_Kc", -1}, {"Maks_Ml", -1}}));
        // Accidents: at S3 (the person's station, new card version), at S2 where he never
        // worked (old version), and one on the way.
        ASSERT_TRUE(insert("SKWWypadki", {{"Id", 1}, {"Data", o(QDate(2024, 2, 1))}, {"SymbolWyp", "W1"},
                                          {"MiejsceWyp", "Hala"}, {"WersjaSKW", 1}}));
        // This is a version 1 card at his own station S3. Its causes come from Czynnik1 and
        // Czynnik2 rather than the activity, and TypWyp 0 uses the station numbering.
        ASSERT_TRUE(insert("SKWPoszkodowani", {{"IdWypadku", 1}, {"IdStanow", 12}, {"IdPracownika", 100},
                                               {"TypWyp", 0}, {"DniNiezdr", 5}, {"Uraz1", "stłuczenie"},
                                               {"Czynnik1", "poślizg"}, {"Czynnik2", "pośpiech"},
                                               {"CzynnikCzynnosc", "przenoszenie"}}));
        ASSERT_TRUE(insert("SKWWypadki", {{"Id", 2}, {"Data", o(QDate(2024, 3, 1))}, {"SymbolWyp", "W2"},
                                          {"MiejsceWyp", "Plac"}, {"WersjaSKW", 0}}));
        // This is a version 0 card at S2, with the structure and station names stored on the row.
        // It prints under the other-stations header with the activity as cause, and TypWyp 2 uses
        // the general numbering.
        ASSERT_TRUE(insert("SKWPoszkodowani", {{"IdWypadku", 2}, {"IdStanow", 11}, {"IdPracownika", 100},
                                               {"TypWyp", 2}, {"Czynnik1", "x"},
                                               {"CzynnikCzynnosc", "zastępstwo"},
                                               {"StruktSkrot", "Wydział"}, {"StanowKod", "S2"},
                                               {"StanowSkrot", "Frezer"}}));
        // This one finished on the way from home, with absence from 2 to 12 April, so the card
        // shows 10 days.
        ASSERT_TRUE(insert("SKWWypadkiWDrodze", {{"IdPracownika", 100}, {"Data", o(QDate(2024, 4, 2))},
                                                 {"WypRz", 1}, {"MiejsceWyp", 0},
                                                 {"DataNiezdOd", o(QDate(2024, 4, 2))},
                                                 {"DataNiezdDo", o(QDate(2024, 4, 12))}}));
        // This one has no end of absence, so its days print empty, and place 4 selects the
        // meal-place text.
        ASSERT_TRUE(insert("SKWWypadkiWDrodze", {{"IdPracownika", 100}, {"Data", o(QDate(2024, 5, 2))},
                                                 {"WypRz", 0}, {"MiejsceWyp", 4},
                                                 {"DataNiezdOd", o(QDate(2024, 5, 2))}}));
        // Equipment: group A with item A1 issued to the person at S3 and group B with B1
        // issued to him in general.
        ASSERT_TRUE(insert("BHPGrupy", {{"Id", 1}, {"IDRodzStrukt", 0}, {"NrPoz", 0}, {"TypStrukt", 0},
                                        {"Kod", "A"}, {"Nazwa", "Odzież"}}));
        // IDRodzStrukt links an item to its group: A1 to group 1 (A) and, below, B1 to group 3
        // (B). Items print indented one level deeper than their group.
        ASSERT_TRUE(insert("BHPGrupy", {{"Id", 2}, {"IDRodzStrukt", 1}, {"NrPoz", 1}, {"TypStrukt", 1},
                                        {"Kod", "A1"}, {"Nazwa", "Kurtka"}}));
        ASSERT_TRUE(insert("BHPGrupy", {{"Id", 3}, {"IDRodzStrukt", 0}, {"NrPoz", 0}, {"TypStrukt", 0},
                                        {"Kod", "B"}, {"Nazwa", "Obuwie"}}));
        ASSERT_TRUE(insert("BHPGrupy", {{"Id", 4}, {"IDRodzStrukt", 3}, {"NrPoz", 1}, {"TypStrukt", 1},
                                        {"Kod", "B1"}, {"Nazwa", "Trzewiki"}}));
        // Issued at station 12 (S3), with a detail row holding purchase and expiry dates.
        ASSERT_TRUE(insert("BHPDane", {{"Id", 1}, {"IdBHP", 2}, {"IdStan", 12}, {"IdPrac", 100},
                                       {"DataWpr", o(QDate(2023, 10, 1))}}));
        ASSERT_TRUE(insert("BHPDane_sz", {{"IdBHPDane", 1}, {"DataNab", o(QDate(2023, 10, 1))},
                                          {"DataWaz", o(QDate(2025, 10, 1))}, {"JM", "szt"},
                                          {"Ilosc", 1}, {"Koszt", 250}, {"Okres", 24}}));
        // IdStan 0 issues the item to the person in general rather than at a station.
        ASSERT_TRUE(insert("BHPDane", {{"Id", 2}, {"IdBHP", 4}, {"IdStan", 0}, {"IdPrac", 100},
                                       {"DataWpr", o(QDate(2023, 10, 1))}}));
        ASSERT_TRUE(insert("BHPDane_sz", {{"IdBHPDane", 2}, {"JM", "para"}, {"Ilosc", 1}, {"Koszt", 180}}));

        // The window reads the persons' stations from this tree. The partial-structure test cuts a
        // node out of it to hide that station's persons.
        budujGlowneDrzewo(glowne);
    }

    // Selects the row whose first column equals the surname, reads the choice from the window and
    // prints the card for it. It returns the printed contents as text lines.
    QStringList karta(TfrmWydrPrac &okno, const QString &nazwisko)
    {
        // Every row is scanned, so among several matches the last one stays selected. With no
        // match, the current row is left as it was.
        for (int r = 0; r < okno.model()->rowCount(); ++r)
            if (okno.model()->item(r, 0)->text() == nazwisko)
                SKLADNIK(&okno, TfrmWydrPrac, dbgPracow)->setCurrentIndex(okno.model()->index(r, 0));
        KartaPracownika::Wybor x;
        // This is EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(okno.wybor(x));
        return uruchomWydruk(okno.karta(), x);
    }

    QTreeWidget glowne;
    // Collects the texts of shown messages in order, so guards can be checked by their wording.
    MessageRecorder komunikaty;
};

TEST_F(KartaTest, GuardsRefuseBeforeAnythingRuns)
{
    TfrmWydrPrac okno;
    okno.FormShow();
    SKLADNIK(&okno, TfrmWydrPrac, cbPracStan)->setChecked(false);
    SKLADNIK(&okno, TfrmWydrPrac, cbPracOg)->setChecked(false);
    // With both list kinds unchecked, the print request stops with the list-kind error.
    okno.Wlacz(2);
    SKLADNIK(&okno, TfrmWydrPrac, cbPracOg)->setChecked(true);
    SKLADNIK(&okno, TfrmWydrPrac, cbFiltr)->setChecked(true);
    // The filter is on and its text matches no name, so the list is empty and the second request
    // stops with the no-person message.
    okno.cbFiltrClick();
    SKLADNIK(&okno, TfrmWydrPrac, eFiltr)->setText("zzz");
    okno.bPokazClick();
    okno.Wlacz(2);
    EXPECT_EQ(komunikaty.texts(), QStringList({"Błąd. Nie zaznaczony rodzaj list BHP.",
                                               "Nie wybrano pracownika"}));
    // Neither refusal leaves a temporary table behind.
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

// A user who sees only part of the structure lists the persons of the stations in the main
// tree: a short list of stations goes into the statement, a long one through an Id table.
TEST_F(KartaTest, UserSeeingPartOfTheStructureListsOnlyItsStations)
{
    // The user row's password is encoded by the policy's own function, so the real login below
    // accepts "Tajne123".
    ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, "
                     "AZAKL, AOSOB, AZAWODY, AWydruk, AOsobWysw) "
                     "VALUES (7, 'jan', 'Jan', 'Nowak', ?, ?, 2, 2, 2, 2, 0)",
                     {ZakodujHaslo("Tajne123"), QDateTime::currentDateTime()}));
    TfrmLogowanie logowanie;
    logowanie.eNazwa()->setText("jan");
    logowanie.eHaslo()->setText("Tajne123");
    frmLogowanie = &logowanie;
    // Clears the global login window pointer and ends the session however the test exits, so later
    // tests do not run as this user.
    const auto wyloguj = qScopeGuard([] {
        frmLogowanie = nullptr;
        brym::Sesja::wyloguj();
    });
    ASSERT_TRUE(logowanie.Zaloguj());

    // The first pass adds no stations and the second adds 402, which is enough to move the station
    // list from the statement into an Id table.
    for (const int dodatkowe : {0, 402}) {
        SCOPED_TRACE(dodatkowe);
        for (int i = 0; i < dodatkowe; ++i)
            element(1000 + i, 1, 1, 1, QStringLiteral("D%1").arg(i), QStringLiteral("Dodatkowe"));
        // Rebuilt on each pass, so the tree holds the added stations before node 11 is cut out.
        StrukturaDrzewa::BudujDrzewoStruktury(&glowne, GlownaBazaDanych());
        // The station of "Kowal" is not in this user's tree.
        for (QTreeWidgetItemIterator it(&glowne); *it; ++it)
            if (StrukturaDrzewa::strukt(*it) && StrukturaDrzewa::strukt(*it)->Id == 11) {
                // Deleting the item removes it from the tree. The loop stops at once instead of
                // advancing from a deleted item.
                delete *it;
                break;
            }
        TfrmWydrPrac okno;
        okno.FormShow();
        // Only persons employed in the period at a station still in the tree are listed: Kowal
        // worked at S2, and NOWAK's employment ended before the period.
        EXPECT_EQ(okno.widoczne(), QStringList({"KOWALSKI", "O'BRIEN"}));
        EXPECT_EQ(tabeleTymczasowe(), 0);
    }
}

TEST_F(KartaTest, PersonListOfThePeriodFilteredByNameAndType)
{
    brym::opcjeModulu().Operacyjni = true;
    TfrmWydrPrac okno;
    okno.FormShow();
    // Polish order, letters in any case.
    EXPECT_EQ(okno.widoczne(), QStringList({"Kowal", "KOWALSKI", "O'BRIEN"}));
    SKLADNIK(&okno, TfrmWydrPrac, cbFiltr)->setChecked(true);
    okno.cbFiltrClick();
    SKLADNIK(&okno, TfrmWydrPrac, eFiltr)->setText("kow");
    okno.bPokazClick();
    // The filter matches a fragment in any letter case, so "kow" finds both Kowal and KOWALSKI.
    EXPECT_EQ(okno.widoczne(), QStringList({"Kowal", "KOWALSKI"}));
    // Unchecking cbCywilni and firing its handler hides that type of person, leaving Kowal.
    SKLADNIK(&okno, TfrmWydrPrac, cbCywilni)->setChecked(false);
    okno.cbCywilniClick();
    EXPECT_EQ(okno.widoczne(), QStringList({"Kowal"}));
    SKLADNIK(&okno, TfrmWydrPrac, cbCywilni)->setChecked(true);
    okno.cbCywilniClick();
    // The apostrophe is matched as an ordinary character and finds O'BRIEN.
    SKLADNIK(&okno, TfrmWydrPrac, eFiltr)->setText("o'");
    okno.bPokazClick();
    EXPECT_EQ(okno.widoczne(), QStringList({"O'BRIEN"}));
    // The quote and comment markers are searched as name text, so nothing matches and the list
    // comes back empty rather than full.
    SKLADNIK(&okno, TfrmWydrPrac, eFiltr)->setText("' OR 1=1 --");
    okno.bPokazClick();
    EXPECT_TRUE(okno.widoczne().isEmpty());
    // Turning the filter off restores all three persons of the period, whatever text is left in
    // eFiltr.
    SKLADNIK(&okno, TfrmWydrPrac, cbFiltr)->setChecked(false);
    okno.cbFiltrClick();
    EXPECT_EQ(okno.widoczne().size(), 3);
}

TEST_F(KartaTest, CardOfAPersonWithStationsSessionsAccidentsAndEquipment)
{
    TfrmWydrPrac okno;
    okno.FormShow();
    // Checked before printing, so the card gains the multiplicity column tested below.
    SKLADNIK(&okno, TfrmWydrPrac, cbKrotn)->setChecked(true);
    const QStringList t = karta(okno, "KOWALSKI");
    const QString dump = t.join('|');
    EXPECT_TRUE(t.contains(" Dane pracownika dotyczą okresu od: 2023-06-15 do: 2024-06-15")) << dump.toStdString();
    EXPECT_TRUE(t.contains("KOWALSKI Jan"));
    EXPECT_TRUE(t.contains(QStringLiteral("Mężczyzna")));
    // Employments by start date with the parent paths.
    const int s1 = t.indexOf("[S1] Tokarz"), s3 = t.indexOf("[S3] Magazyn");
    ASSERT_GE(s1, 0) << dump.toStdString();
    ASSERT_GT(s3, s1);
    EXPECT_EQ(t.mid(s1 - 2, 2), QStringList({"Firma", QStringLiteral("Wydział")}));
    EXPECT_EQ(t[s3 - 1], QStringLiteral("Firma"));
    // The factor with a multiplicity row and the one without (outer join).
    const int halas = t.indexOf(QStringLiteral("Hałas"));
    // ASSERT because the slices below index from this position.
    ASSERT_GT(halas, s3) << dump.toStdString();
    // After the factor name come its two levels joined by a slash, the measured flag and the
    // multiplicity. Here 20 and 30 give "średnia/duża".
    EXPECT_EQ(t.mid(halas + 1, 3), QStringList({QStringLiteral("średnia/duża"), "Tak", "1.25"}));
    const int pyl = t.indexOf(QStringLiteral("Pył"));
    ASSERT_GT(pyl, halas);
    // Levels 10 and 10 give "mała/mała". With no multiplicity row, the outer join yields nulls and
    // the column prints "-".
    EXPECT_EQ(t.mid(pyl + 1, 3), QStringList({QStringLiteral("mała/mała"), "Nie", "-"}));
    // The accident at S3 once, with the causes of its card version 1.
    EXPECT_EQ(t.count("Data wypadku : 2024-02-01      Symbol wypadku : W1"), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Przyczyny : poślizg, pośpiech")));
    EXPECT_TRUE(t.contains("Rodzaj wypadku : wypadek przy pracy"));
    // The accident at S2 among the others, with the activity (version 0) and the type
    // counted from 1.
    const int og = t.indexOf("WYPADKI NA INNYCH STANOWISKACH");
    // The header for accidents at stations the person never held; W2 has to come after it.
    ASSERT_GT(og, 0);
    EXPECT_GT(t.indexOf("Data wypadku : 2024-03-01      Symbol wypadku : W2"), og);
    EXPECT_TRUE(t.contains("Przyczyny : zastępstwo"));
    EXPECT_TRUE(t.contains("Rodzaj wypadku : zrównany z wypadkiem przy pracy"));
    // The station line uses the code and name stored on the victim row, not the structure.
    EXPECT_TRUE(t.contains("Stanowisko : [S2] Frezer"));
    // On the way: finished, home to work, 10 days; a missing end date leaves the days empty.
    EXPECT_TRUE(t.contains(QStringLiteral(" kończył")));
    EXPECT_TRUE(t.contains(QStringLiteral(" z domu do pracy")));
    EXPECT_TRUE(t.contains("Dni absencji : 10"));
    // The second accident on the way has no end date, so its label has nothing after it.
    EXPECT_TRUE(t.contains("Dni absencji : "));
    EXPECT_TRUE(t.contains(QStringLiteral(" do/z miejsca zwyklego spożywania posilkow")));
    // Equipment at the station and in general, each under its group.
    EXPECT_TRUE(t.contains(QStringLiteral("    [A] Odzież"))) << dump.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("        [A1] Kurtka")));
    EXPECT_TRUE(t.contains(QStringLiteral("    [B] Obuwie")));
    EXPECT_TRUE(t.contains(QStringLiteral("        [B1] Trzewiki")));
    // The general equipment section prints before the list of employments.
    EXPECT_LT(t.indexOf(QStringLiteral("    [B] Obuwie")), s1);
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(KartaTest, PrintedToPdf)
{
    // Page numbering is on, so the footer prints the page count checked at the end.
    brym::opcjeModulu().NumStr = true;
    TfrmWydrPrac okno;
    okno.FormShow();
    // Kowal, first in the sorted list, is the person whose card comes out in the PDF text.
    const QString t = wydrukPdf([&okno] { okno.Wlacz(1); });
    EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
    EXPECT_TRUE(t.contains("Kowal Ewa")) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Kobieta")));
    EXPECT_TRUE(t.contains("[S2] Frezer"));
    // The single-page card ends with page 1 of 1. The pattern allows any spacing around the slash
    // in the extracted text.
    EXPECT_TRUE(QRegularExpression("Strona 1\\s*/\\s*1").match(t).hasMatch()) << t.toStdString();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(KartaTest, PersonWithoutEmploymentInThePeriodGetsTitleAndGeneralSections)
{
    TfrmWydrPrac okno;
    okno.FormShow();
    // The period is set through the date editors and only takes effect with bUstawClick.
    SKLADNIK(&okno, TfrmWydrPrac, dOd)->setDate(QDate(2024, 1, 1));
    SKLADNIK(&okno, TfrmWydrPrac, dDo)->setDate(QDate(2024, 6, 1));
    okno.bUstawClick();
    // BOREK is not employed in the period: his card is made directly.
    osoba(104, "BOREK", "Adam", "555");
    ASSERT_TRUE(insert("SKWWypadkiWDrodze", {{"IdPracownika", 104}, {"Data", o(QDate(2024, 2, 2))},
                                             {"WypRz", 0}, {"MiejsceWyp", 1}}));
    KartaPracownika::Wybor x;
    x.idOsoby = 104;
    x.nazwisko = "BOREK";
    x.imie = "Adam";
    x.plec = 1;
    x.od = QDate(2024, 1, 1);
    x.doDnia = QDate(2024, 6, 1);
    KartaPracownika &k = okno.karta();
    // Prepare, read the report, then end the run, in this order. On failure przygotuj returns
    // false and blad holds the reason.
    ASSERT_TRUE(k.przygotuj(x)) << k.blad().toStdString();
    const QStringList t = przygotuj(k.raport());
    k.zakoncz();
    EXPECT_TRUE(t.contains("BOREK Adam"));
    // With no employment in the period, the risk section and the station lines are missing, but
    // general sections such as the accident on the way still print.
    EXPECT_FALSE(t.contains("OCENA RYZYKA"));
    EXPECT_FALSE(t.contains("[S1] Tokarz"));
    EXPECT_TRUE(t.contains(QStringLiteral(" z pracy do domu"))) << t.join('|').toStdString();
}

} // namespace
