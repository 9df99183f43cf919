// The protective-measures dictionaries on a real database: the validity and status filters,
// adding (new items, links of existing ones, refusals), changing, unlinking, the read-only
// mode and two computers.

#include "SlownikiFixture.h"

#include "core/formats/BrakDaty.h"
#include "records/dictionaries/TfrmAdminOchr.h"
#include "ui_TfrmAdminOchr.h"
#include "support/SkladnikFormy.h"

#include <QListWidget>
#include <QTest>

using namespace brym;
using namespace brym::test;

namespace {

// Fixture for the protective-measures window: it seeds three hazard groups, their factors, the old
// catalogue, the certified catalogue and the collective measures, each with their group links,
// then opens the window on group 1 with the old catalogue. Tests that need the certified catalogue
// or another right level call otworz again.
class Ochrony : public SlownikiTest {
protected:
    void SetUp() override
    {
        // The base setup runs first because t, srodowisko and wiadomosci used below come from
        // SlownikiTest, not from this class.
        SlownikiTest::SetUp();
        // "Łączność" is inserted last but must come second in the group box, between "Hałas" and
        // "Pyły", because the first test checks that the box uses Polish sort order.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DGrupy"), {"Id", "NazwaGrupy"},
                                 {{1, "Hałas"}, {2, "Pyły"}, {3, "Łączność"}}));
        // Group 1 gets two factors and group 2 one, so the first test can check that only the
        // chosen group's factors are listed.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DCzynn"), {"Id", "IdGrupy", "Nazwa"},
                                 {{1, 1, "Hałas ustalony"}, {2, 1, "Hałas impulsowy"}, {3, 2, "Pył drewna"}}));
        // Old catalogue, all in group 1: no validity, before, on and after the reference date.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DOchrOs"), {"Id", "NrOtva", "Nazwa", "Przeznacz", "Przeciwsk", "DataWaz"},
                                 {{1, "S-1", "Bez daty", "p1", "c1", dzienDoBazy(QDate())},
                                  {2, "S-2", "Przed", "p2", "c2", dzienDoBazy(kDzis.addDays(-1))},
                                  {3, "S-3", "W dniu", "p3", "c3", dzienDoBazy(kDzis)},
                                  {4, "S-4", "Po", "p4", "c4", dzienDoBazy(kDzis.addDays(1))},
                                  {5, "S-5", "Bez powiązań", "p5", "c5", dzienDoBazy(QDate())}}));
        // Item 5 has no link at all, which the linking test relies on. Item 4 is linked to groups
        // 1 and 2, so the modify and delete tests can show that one change reaches both groups.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DOchOsGr"), {"IdWzor", "IdGrup"},
                                 {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
        // Status 1 and 0 are what the status filter separates. Item 3 belongs only to group 2, so
        // adding it in group 1 takes the path that links an existing item.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DNewOchrOs"),
                                 {"Id", "NrCertyf", "NazwaTyp", "ParamOchr", "Znak", "WymNorm", "Status"},
                                 {{1, "C/1", "Ważne nauszniki", "SNR 27", "CE", "EN 352", 1},
                                  {2, "C/2", "Nieważne wkładki", "SNR 20", "CE", "EN 352", 0},
                                  {3, "C/3", "Maska pyłowa", "FFP2", "CE", "EN 149", 1}}));
        ASSERT_TRUE(t.insertRows(QStringLiteral("DNewOchOsGr"), {"IdOchr", "IdGrup"}, {{1, 1}, {2, 1}, {3, 2}}));
        // The collective keys 10 to 12 are referred to directly in the modify, delete and
        // generator tests.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DOchrZb"), {"Id", "NazwaOchrZb"},
                                 {{10, "Wygłuszenie hali"}, {11, "Obudowa maszyny"}, {12, "Odciąg miejscowy"}}));
        ASSERT_TRUE(t.insertRows(QStringLiteral("DOchZbGr"), {"IdGrupy", "IdOchrZb"}, {{1, 10}, {1, 11}, {2, 12}}));
        // Both generators are restarted at 20, and the tests expect the first key handed out after
        // that to be 21. This keeps new keys clear of the seeded ids.
        ASSERT_TRUE(t.exec(QStringLiteral("ALTER SEQUENCE GenDOchr RESTART WITH 20")));
        ASSERT_TRUE(t.exec(QStringLiteral("ALTER SEQUENCE GenDNewOchr RESTART WITH 20")));
        otworz(false);
    }
    // Builds the environment with right level prawo (the default 2 allows editing, 1 is view-only)
    // and picks the catalogue with nowe. It then prepares and shows the window and selects group
    // 1. It can be called again in the middle of a test to switch catalogue, and after that the
    // helpers below act on the new tab.
    void otworz(bool nowe, int prawo = 2)
    {
        SrodowiskoSlownikow s = srodowisko(prawo);
        s.noweOchr = nowe;
        okno.przygotuj(s);
        okno.FormShow();
        ASSERT_TRUE(okno.wybierzGrupe(1));
    }
    // The widgets of whichever catalogue tab is in use. This lets wpisz and zaznacz serve both the
    // old catalogue and the certified one.
    const TfrmAdminOchr::Zakladka &z() { return okno.zakladka(); }
    static QStringList teksty(const QListWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->count(); ++i)
            out << lista->item(i)->text();
        return out;
    }
    void wpisz(const QString &numer, const QString &nazwa)
    {
        z().numer->setText(numer);
        z().nazwa->setPlainText(nazwa);
    }
    // Exactly one list entry must match. It becomes current and the old list's click handler runs,
    // so the fields are loaded as a mouse click would load them.
    void zaznacz(const QString &tekst)
    {
        const auto znalezione = z().lista->findItems(tekst, Qt::MatchExactly);
        ASSERT_EQ(znalezione.size(), 1) << tekst.toStdString();
        z().lista->setCurrentItem(znalezione.first());
        okno.lbDostOchrOsobClick();
    }

    TfrmAdminOchr okno;
};

TEST_F(Ochrony, ShowsGroupsFactorsAndTheTabOfTheCatalogueInUse)
{
    // The group box holds all three groups sorted by name.
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, cbGrupy)->count(), 3);
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, cbGrupy)->itemText(0), "Hałas");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, cbGrupy)->itemText(1), "Łączność") << "Polish order";
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbCzynniki)), (QStringList{"Hałas ustalony", "Hałas impulsowy"}));
    // With noweOchr false only the old catalogue's tab is visible, and it is the current one.
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->isTabVisible(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->indexOf(SKLADNIK(&okno, TfrmAdminOchr, tsOchrOsob))));
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->isTabVisible(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->indexOf(SKLADNIK(&okno, TfrmAdminOchr, tsNewOchrOsob))));
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->currentWidget(), SKLADNIK(&okno, TfrmAdminOchr, tsOchrOsob));
    EXPECT_EQ(okno.property("HelpContext").toInt(), 51100);
    // The collective list holds only group 1's measures, sorted by name. Its first entry is
    // current, and that entry's name fills the memo.
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)), (QStringList{"Obudowa maszyny", "Wygłuszenie hali"}));
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->toPlainText(), "Obudowa maszyny");
    // The first old item by name, "Bez daty" (id 1), is loaded into the fields.
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, eNrOchr)->text(), "S-1");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, mmPrzeznOchrOsob)->toPlainText(), "p1");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, eDatWaz)->text(), "") << "day zero is no date";

    // Reopening with the certified catalogue swaps which of the two tabs is visible.
    otworz(true);
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->isTabVisible(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->indexOf(SKLADNIK(&okno, TfrmAdminOchr, tsNewOchrOsob))));
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->isTabVisible(SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->indexOf(SKLADNIK(&okno, TfrmAdminOchr, tsOchrOsob))));
    SKLADNIK(&okno, TfrmAdminOchr, pcOchrony)->setCurrentWidget(SKLADNIK(&okno, TfrmAdminOchr, tsOchrZbior));
    EXPECT_EQ(okno.property("HelpContext").toInt(), 51200);
}

TEST_F(Ochrony, ValidityFilterOfTheOldCatalogue)
{
    // The "current" box shows items valid on or after kDzis, and the "not current" box shows
    // undated items and those dated before it. So "Po" (kDzis + 1) and "W dniu" (kDzis) are
    // current, while "Bez daty" and "Przed" are not. "Bez powiązań" never appears because it has
    // no link to group 1.
    const struct { bool akt, nakt; QStringList wynik; } przypadki[] = {
        {true, true, {"Bez daty", "Po", "Przed", "W dniu"}},
        {true, false, {"Po", "W dniu"}},     // valid until the reference date itself counts
        {false, true, {"Bez daty", "Przed"}},
        {false, false, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wynik.join(",").toStdString());
        SKLADNIK(&okno, TfrmAdminOchr, cbAkt)->setChecked(p.akt);
        SKLADNIK(&okno, TfrmAdminOchr, cbNAkt)->setChecked(p.nakt);
        // Nothing is refiltered until the show button is pressed.
        okno.bPokazClick();
        EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrOsob)), p.wynik);
    }
    // cbNAkt is still unchecked from the last case. Adding the number puts it before the name with
    // two spaces, but the order stays that of the names, so "S-4  Po" comes before "S-3  W dniu".
    SKLADNIK(&okno, TfrmAdminOchr, cbWysOchr)->setChecked(true);
    SKLADNIK(&okno, TfrmAdminOchr, cbAkt)->setChecked(true);
    okno.bPokazClick();
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrOsob)), (QStringList{"S-4  Po", "S-3  W dniu"}));
    // Choosing a group again, even the same one, resets the filter boxes to their defaults.
    okno.wybierzGrupe(1);
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminOchr, cbWysOchr)->isChecked()) << "a group change resets the boxes";
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminOchr, cbNAkt)->isChecked());
}

TEST_F(Ochrony, StatusFilterOfTheCertifiedCatalogue)
{
    otworz(true);
    // Status 1 counts as valid and 0 as not valid. "Maska pyłowa" belongs to group 2 and is never
    // shown here.
    const struct { bool akt, nakt; QStringList wynik; } przypadki[] = {
        {true, true, {"Nieważne wkładki", "Ważne nauszniki"}},
        {true, false, {"Ważne nauszniki"}},
        {false, true, {"Nieważne wkładki"}},
        {false, false, {}},
    };
    for (const auto &p : przypadki) {
        SKLADNIK(&okno, TfrmAdminOchr, cbWyswAkt)->setChecked(p.akt);
        SKLADNIK(&okno, TfrmAdminOchr, cbWyswNieAkt)->setChecked(p.nakt);
        // The button is clicked through its signal rather than by calling the handler, so the
        // connection itself is tested too.
        SKLADNIK(&okno, TfrmAdminOchr, bNewPokaz)->click();
        EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostNewOchrOsob)), p.wynik);
    }
}

TEST_F(Ochrony, EmptyFieldsAndDuplicatesAreRefusedWithTheirTexts)
{
    // Sums the rows of all six catalogue and link tables, so an insert into any of them during the
    // refusals would change the total.
    auto licz = [&] {
        return liczba("SELECT (SELECT COUNT(*) FROM DOchrOs) + (SELECT COUNT(*) FROM DOchOsGr)"
                      " + (SELECT COUNT(*) FROM DNewOchrOs) + (SELECT COUNT(*) FROM DNewOchOsGr)"
                      " + (SELECT COUNT(*) FROM DOchrZb) + (SELECT COUNT(*) FROM DOchZbGr) FROM RDB$DATABASE");
    };
    const int przed = licz();
    // Fields holding only spaces count as empty.
    wpisz(" ", "  ");
    okno.bDodajOchrOsobClick();
    // "S-2 Przed" is already linked to group 1, so it is refused as a duplicate.
    wpisz("S-2", "Przed");
    okno.bDodajOchrOsobClick();
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("  ");
    okno.bDodajOchrZbClick();
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("Wygłuszenie hali");
    okno.bDodajOchrZbClick();
    // In the certified catalogue the duplicate check ignores letter case: "c/1" with "WAŻNE
    // NAUSZNIKI" matches item 1.
    otworz(true);
    wpisz("", "");
    okno.bDodajOchrOsobClick();
    wpisz("c/1", "WAŻNE NAUSZNIKI");
    okno.bDodajOchrOsobClick();
    // Six refusals give six messages in the order they were caused. Each catalogue, and the
    // collective list, has its own wording for empty fields.
    EXPECT_EQ(wiadomosci.texts(), (QStringList{" Proszę wpisać nazwę i numer ochony ! ", " Ochrona jest już na liście ! ",
                                               " Proszę wpisać nazwę  ochony ! ", " Ochrona jest już na liście ! ",
                                               " Proszę wpisać nazwę i numer certyfikatu ! ",
                                               " Ochrona jest już na liście ! "}));
    EXPECT_EQ(wiadomosci.messages().first().caption, "Uwaga!");
    EXPECT_EQ(wiadomosci.messages().first().kind, MessageKind::Error);
    EXPECT_EQ(licz(), przed);
    // After a refused duplicate the stored entry becomes current, with its stored spelling rather
    // than the typed one.
    EXPECT_EQ(z().lista->currentItem()->text(), "Ważne nauszniki") << "the existing entry is selected";
}

TEST_F(Ochrony, NewOldItemGetsAGeneratorKeyAndItsLink)
{
    // The apostrophe checks that the name reaches the database intact.
    wpisz("S-9", "Nauszniki O'Neil");
    z().teksty[0]->setPlainText("Ochrona słuchu");
    z().data->setText("2030-01-31");
    okno.bDodajOchrOsobClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.last().toStdString();
    // Id > 5 leaves out the seeded rows. The new row takes key 21 from the restarted generator,
    // and the typed purpose and date are stored.
    EXPECT_EQ(t.rows("SELECT Id, NrOtva, Nazwa, Przeznacz, CAST(DataWaz AS DATE) FROM DOchrOs WHERE Id > 5"),
              (QList<QVariantList>{{21, "S-9", "Nauszniki O'Neil", "Ochrona słuchu", QDate(2030, 1, 31)}}));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchOsGr WHERE IdWzor = 21 AND IdGrup = 1"), 1);
    EXPECT_EQ(z().lista->currentItem()->text(), "Nauszniki O'Neil");
    // The date field keeps the typed text after the add.
    EXPECT_EQ(z().data->text(), "2030-01-31");
}

// An item the catalogue holds already is linked, never stored twice; the window keeps the
// stored values, not the typed ones.
TEST_F(Ochrony, AddingAnExistingItemLinksIt)
{
    // Old catalogue: an item without any link.
    wpisz("S-5", "Bez powiązań");
    // This typed purpose is overwritten by the stored "p5" once the item is linked.
    z().teksty[0]->setPlainText("wpisane");
    okno.bDodajOchrOsobClick();
    // In the old catalogue an existing item is linked without any message.
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrOs"), 5);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchOsGr WHERE IdWzor = 5 AND IdGrup = 1"), 1);
    EXPECT_EQ(z().teksty[0]->toPlainText(), "p5");

    // Certified catalogue: an item of another group, typed in other letter case.
    otworz(true);
    // Item 3 belongs to group 2 only. The number and name differ only in letter case from the
    // stored ones.
    wpisz("c/3", "maska PYŁOWA");
    z().teksty[0]->setPlainText("wpisane");
    okno.bDodajOchrOsobClick();
    // In the certified catalogue the existing item is linked to the chosen group as well, and the
    // user is told so.
    EXPECT_EQ(wiadomosci.texts(), QStringList{" Ochrona o podanej nazwie i podanym numerze jest już w bazie danych! \n\r"
                                              "Zostanie przypisana do wybranej grupy zagrożeń"});
    // Still three rows: the item gains a second group link instead of a second catalogue row.
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DNewOchrOs"), 3);
    EXPECT_EQ(t.rows("SELECT IdGrup FROM DNewOchOsGr WHERE IdOchr = 3 ORDER BY IdGrup"),
              (QList<QVariantList>{{1}, {2}}));
    EXPECT_EQ(z().lista->currentItem()->text(), "Maska pyłowa");
    EXPECT_EQ(z().teksty[0]->toPlainText(), "FFP2");
    EXPECT_EQ(z().numer->text(), "C/3");
}

// Keys that move the current entry bring it into the fields, in both lists, and "Modyfikuj"
// after such a move changes the entry shown.
TEST_F(Ochrony, FieldsFollowTheCurrentEntryMovedByTheKeys)
{
    // The window is shown and group 1 selected again before key presses are sent to its lists.
    okno.show();
    ASSERT_TRUE(okno.wybierzGrupe(1));
    QListWidget *osobiste = SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrOsob);
    QListWidget *zbiorowe = SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb);
    ASSERT_EQ(teksty(osobiste), (QStringList{"Bez daty", "Po", "Przed", "W dniu"}));
    // Traced on the sorted list "Bez daty", "Po", "Przed", "W dniu": End goes to W dniu (S-3), Up
    // to Przed (S-2), Home to Bez daty (S-1), Down to Po (S-4) and Down again to Przed (S-2). End
    // on the collective list reaches "Wygłuszenie hali".
    const struct { QListWidget *lista; Qt::Key klawisz; QWidget *pole; const char *tekst; } ruchy[] = {
        {osobiste, Qt::Key_End, z().numer, "S-3"},
        {osobiste, Qt::Key_Up, z().numer, "S-2"},
        {osobiste, Qt::Key_Home, z().numer, "S-1"},
        {osobiste, Qt::Key_Down, z().numer, "S-4"},
        {osobiste, Qt::Key_Down, z().numer, "S-2"},
        {zbiorowe, Qt::Key_End, SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb), "Wygłuszenie hali"},
    };
    for (const auto &r : ruchy) {
        SCOPED_TRACE(r.tekst);
        QTest::keyClick(r.lista, r.klawisz);
        // The field checked is either a line edit or a plain-text memo, so the reading method is
        // chosen by its type.
        const auto *linia = qobject_cast<QLineEdit *>(r.pole);
        EXPECT_EQ(linia ? linia->text() : static_cast<QPlainTextEdit *>(r.pole)->toPlainText(), QString::fromUtf8(r.tekst));
    }
    EXPECT_EQ(z().nazwa->toPlainText(), "Przed");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, mmPrzeznOchrOsob)->toPlainText(), "p2");

    z().nazwa->setPlainText(QStringLiteral("Przedtem"));
    // Modify acts on "Przed" (id 2), the entry the keys left current, and on collective id 10.
    okno.bModyfikujOchrOsobClick();
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText(QStringLiteral("Wygłuszenie ścian"));
    okno.bModyfikujOchrZbClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
    EXPECT_EQ(t.scalar("SELECT Nazwa FROM DOchrOs WHERE Id = 2").toString(), "Przedtem");
    EXPECT_EQ(t.scalar("SELECT NazwaOchrZb FROM DOchrZb WHERE Id = 10").toString(), "Wygłuszenie ścian");
    // The other names are unchanged, so only the row shown was modified.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM DOchrOs WHERE Nazwa IN ('Bez daty', 'W dniu', 'Po')").toInt(), 3);
}

TEST_F(Ochrony, ModifyChangesEveryGroupsCopyAndRefusesAnEmptyName)
{
    // "Po" is item 4, which is linked to both groups.
    zaznacz("Po");
    wpisz("S-4", "");
    // An empty name is refused with the same text used when adding.
    okno.bModyfikujOchrOsobClick();
    EXPECT_EQ(wiadomosci.texts(), QStringList{" Proszę wpisać nazwę i numer ochony ! "});
    wiadomosci.clear();
    wpisz("S-44", "Później");
    z().data->clear();
    okno.bModyfikujOchrOsobClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    EXPECT_EQ(t.rows("SELECT NrOtva, Nazwa, CAST(DataWaz AS DATE) FROM DOchrOs WHERE Id = 4"),
              (QList<QVariantList>{{"S-44", "Później", QDate(1899, 12, 30)}}));
    // Group 2 shows the renamed item because both groups link the same catalogue row.
    okno.wybierzGrupe(2);
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrOsob)), QStringList{"Później"});
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, eNrOchr)->text(), "S-44");

    // Collective measures too.
    SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)->setCurrentRow(0);
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("Odciąg stanowiskowy");
    okno.bModyfikujOchrZbClick();
    EXPECT_EQ(t.scalar("SELECT NazwaOchrZb FROM DOchrZb WHERE Id = 12").toString(), "Odciąg stanowiskowy");
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)), QStringList{"Odciąg stanowiskowy"});
}

TEST_F(Ochrony, DeleteUnlinksFromEveryGroupAndKeepsTheCatalogueRow)
{
    zaznacz("Po");
    // Answering No to the confirmation leaves both of item 4's links in place.
    wiadomosci.scriptAnswers({Answer::No});
    okno.bUsunOchrOsobClick();
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchOsGr WHERE IdWzor = 4"), 2);
    zaznacz("Po");
    // This second delete has no answer scripted, and the checks that follow show both group links
    // removed while the catalogue row stays.
    okno.bUsunOchrOsobClick();
    EXPECT_EQ(wiadomosci.texts(), (QStringList{"Usunąć wskazaną ochronę ?", "Usunąć wskazaną ochronę ?"}));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchOsGr WHERE IdWzor = 4"), 0);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrOs WHERE Id = 4"), 1);
    EXPECT_FALSE(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrOsob)).contains("Po"));
    okno.wybierzGrupe(2);
    // Item 4 was group 2's only old item, so unlinking it from every group empties that list.
    EXPECT_TRUE(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrOsob)).isEmpty());

    // Added again: linked, not stored twice.
    okno.wybierzGrupe(1);
    // Adding the same number and name again finds the kept row and links it, so the row count
    // stays at 5.
    wpisz("S-4", "Po");
    okno.bDodajOchrOsobClick();
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrOs"), 5);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchOsGr WHERE IdWzor = 4 AND IdGrup = 1"), 1);

    // Row 0 of group 1's sorted collective list is "Obudowa maszyny" (id 11).
    SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)->setCurrentRow(0);
    okno.bUsunOchrZbClick();
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchZbGr WHERE IdOchrZb = 11"), 0);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrZb WHERE Id = 11"), 1);
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)), QStringList{"Wygłuszenie hali"});
}

TEST_F(Ochrony, BadValidityDateIsRefusedWithTodayInTheProgramsFormat)
{
    // The program's date format is switched for this test, and both the parsing and the message
    // follow it.
    FormatyProgramu::setShortDateFormat("dd.MM.yyyy");
    FormatyProgramu::setDateSeparator('.');
    wpisz("S-9", "Nowa");
    // There is no 31 February, so the text fails to parse even though it matches the format.
    z().data->setText("31.02.2030");
    okno.bDodajOchrOsobClick();
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Niepoprawny format daty (dzisiejsza data: "
                                              + QDate::currentDate().toString("dd.MM.yyyy") + ")"});
    EXPECT_EQ(wiadomosci.messages().first().kind, MessageKind::Warning);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrOs"), 5);
    // The refused text is left in the field for correction.
    EXPECT_EQ(z().data->text(), "31.02.2030");
}

TEST_F(Ochrony, ViewOnlyUserChangesNothing)
{
    // Right level 1 opens the old catalogue as view-only.
    otworz(false, 1);
    for (QPushButton *b : {SKLADNIK(&okno, TfrmAdminOchr, bDodajOchrOsob), SKLADNIK(&okno, TfrmAdminOchr, bModyfikujOchrOsob), SKLADNIK(&okno, TfrmAdminOchr, bUsunOchrOsob), SKLADNIK(&okno, TfrmAdminOchr, bDodajNewOchrOsob),
                           SKLADNIK(&okno, TfrmAdminOchr, bModyfikujNewOchrOsob), SKLADNIK(&okno, TfrmAdminOchr, bUsunNewOchrOsob), SKLADNIK(&okno, TfrmAdminOchr, bDodajOchrZb),
                           SKLADNIK(&okno, TfrmAdminOchr, bModyfikujOchrZb), SKLADNIK(&okno, TfrmAdminOchr, bUsunOchrZb)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QLineEdit *e : {SKLADNIK(&okno, TfrmAdminOchr, eNrOchr), SKLADNIK(&okno, TfrmAdminOchr, eDatWaz), SKLADNIK(&okno, TfrmAdminOchr, eNrCertyf)})
        EXPECT_TRUE(e->isReadOnly());
    for (QPlainTextEdit *m : okno.findChildren<QPlainTextEdit *>())
        EXPECT_TRUE(m->isReadOnly()) << m->objectName().toStdString();
    // The filter button stays enabled, because showing a list changes nothing.
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminOchr, bPokaz)->isEnabled());
}

// Another computer added the item since this window was shown: it is found in the table.
TEST_F(Ochrony, SecondComputersAdditionIsNotDuplicated)
{
    // A second window on a second connection adds both an old item and a collective measure after
    // the first window was already shown.
    TfrmAdminOchr drugie;
    SrodowiskoSlownikow s = srodowisko(2, drugi());
    drugie.przygotuj(s);
    drugie.FormShow();
    ASSERT_TRUE(drugie.wybierzGrupe(1));
    drugie.zakladka().numer->setText("S-9");
    drugie.zakladka().nazwa->setPlainText("Nowa");
    drugie.bDodajOchrOsobClick();
    SKLADNIK(&drugie, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("Kabina");
    drugie.bDodajOchrZbClick();
    ASSERT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.last().toStdString();

    // The first window's list is stale, but the add looks in the table, so it refuses with the
    // duplicate message.
    wpisz("S-9", "Nowa");
    okno.bDodajOchrOsobClick();
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("Kabina");
    okno.bDodajOchrZbClick();
    EXPECT_EQ(wiadomosci.texts(), (QStringList{" Ochrona jest już na liście ! ", " Ochrona jest już na liście ! "}));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrOs WHERE NrOtva = 'S-9'"), 1);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchrZb WHERE NazwaOchrZb = 'Kabina'"), 1);
    // Exactly one link to "Kabina" means the refused add in the first window made no link either.
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM DOchZbGr JOIN DOchrZb ON Id = IdOchrZb WHERE NazwaOchrZb = 'Kabina'"), 1);
}

TEST_F(Ochrony, CollectiveMeasureAddedWithAKeyFromTheGenerator)
{
    okno.wybierzGrupe(2);
    // A name that already exists in another group is linked to this group without any message.
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("Wygłuszenie hali");   // of group 1: linked here too
    okno.bDodajOchrZbClick();
    SKLADNIK(&okno, TfrmAdminOchr, mmNazwaOchrZb)->setPlainText("Zraszanie");
    okno.bDodajOchrZbClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    // Only "Zraszanie" is a new catalogue row, and it gets key 21.
    EXPECT_EQ(t.rows("SELECT Id, NazwaOchrZb FROM DOchrZb WHERE Id > 12"), (QList<QVariantList>{{21, "Zraszanie"}}));
    EXPECT_EQ(t.rows("SELECT IdOchrZb FROM DOchZbGr WHERE IdGrupy = 2 ORDER BY IdOchrZb"),
              (QList<QVariantList>{{10}, {12}, {21}}));
    // The list is re-sorted by name, and the measure just added becomes current.
    EXPECT_EQ(teksty(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)), (QStringList{"Odciąg miejscowy", "Wygłuszenie hali", "Zraszanie"}));
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminOchr, lbDostOchrZb)->currentItem()->text(), "Zraszanie");
}

} // namespace
