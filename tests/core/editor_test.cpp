/*
 * Drives the structure editor TfrmtvStrukt through its click and drag handlers on the fixture
 * database. It checks the tree in memory, the messages shown, station sessions in OStanow and the
 * rows written when the editor's OK saves. EditorTest logs in before building the editor and swaps
 * its element dialog for a callback that counts showings, then runs wypelnij or presses the
 * dialog's OK. Save progress is recorded in PostepTestu. Changes stay in the editor until
 * bOkClick, so most tests assert the tree first and the database after.
 */
#include "core/settings/Openers.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TfrmStanowiska.h"
#include "core/structure/TfrmStrukt.h"
#include "core/structure/TfrmtvStrukt.h"
#include "editor_fixture.h"
#include "platform/SqlRun.h"
#include "support/LockRefusalText.h"
#include "support/Need.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmStrukt.h"
#include "ui_TfrmtvStrukt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

using namespace brym;
using brym::test::EditorDatabaseTest;
using brym::test::need;

namespace {

// A typed null QDateTime, which compares equal to a NULL date column read back by rows or wiersz.
const QVariant bezDaty{QMetaType::fromType<QDateTime>()}; // a NULL date column

// Records the progress of the save.
struct PostepTestu : PostepDrzewa {
    void start(const QString &caption, int maximum) override
    {
        podpis = caption;
        maksimum = maximum;
    }
    void step() override { ++kroki; }
    void finish() override { zamkniety = true; }
    QString podpis;
    // maksimum -1 means start was never called; saving two new elements gives maximum 2 and two
    // steps, and finish sets zamkniety even when the save fails.
    int maksimum = -1, kroki = 0;
    bool zamkniety = false;
};

class EditorTest : public EditorDatabaseTest {
protected:
    // Logs in first, because the editor's buttons follow the user's AZAKL right; the default 2
    // allows editing.
    void otworz(int azakl = 2)
    {
        zaloguj(azakl);
        okno = std::make_unique<TfrmtvStrukt>();
        okno->setPostep(&postep);
        // Replaces the modal element dialog: each showing is counted, and without wypelnij the
        // dialog's OK is pressed on whatever it was loaded with.
        okno->setPokazDialog([this](TfrmStrukt &d) {
            ++pokazania;
            return wypelnij ? wypelnij(d) : d.bOkClick();
        });
        // Builds the tree from the database and sets the key counter; tests call it again to
        // reload.
        okno->Przygotuj();
    }
    void TearDown() override
    {
        // The editor goes before the base TearDown resets the tree and session it uses.
        okno.reset();
        EditorDatabaseTest::TearDown();
    }
    QTreeWidget *tree() const { return okno->tvStrukt(); }
    QTreeWidgetItem *wezel(int id) const { return EditorDatabaseTest::wezel(tree(), id); }
    void wybierz(int id)
    {
        // The click handler runs after the item is set, so the editor's current node
        // (biezacyWezel) follows it as it would after a user's click.
        tree()->setCurrentItem(wezel(id));
        okno->tvStruktClick();
    }
    // Fills the element dialog's name and code and presses OK.
    void nazwij(const QString &nazwa, const QString &kod)
    {
        // Name and code are captured by value, and the callback stays in wypelnij for every later
        // dialog until it is replaced.
        wypelnij = [nazwa, kod](TfrmStrukt &d) {
            SKLADNIK(&d, TfrmStrukt, mNazSkr)->setText(nazwa);
            SKLADNIK(&d, TfrmStrukt, mKod)->setText(kod);
            return d.bOkClick();
        };
    }
    void trybPrzenoszenia()
    {
        // Ticks the box and then runs its click handler, which acts on the box's state; unticking
        // followed by the same call leaves move mode.
        SKLADNIK(okno, TfrmtvStrukt, cbStanMove)->setChecked(true);
        okno->cbStanMoveClick();
    }
    QVariantList wiersz(int id)
    {
        // Returns an empty list for an Id with no row.
        const auto r = rows("SELECT IDRodzStrukt, NrPoz, Usuniety, DataUsun FROM OStrukt WHERE Id = ?", {id});
        return r.isEmpty() ? QVariantList() : r.first();
    }
    // Fixture rows all start with Stat 1: a count of 7 means no save ran, and 0 means a save reset
    // them.
    int statJeden() { return scalar("SELECT COUNT(*) FROM OStrukt WHERE Stat = 1").toInt(); }

    std::unique_ptr<TfrmtvStrukt> okno;
    PostepTestu postep;
    std::function<bool(TfrmStrukt &)> wypelnij;
    int pokazania = 0;
};

TEST_F(EditorTest, EmptyStructureStartsAtLevelZeroAndNumbersNewElementsFromOne)
{
    // With no rows, level zero is ticked, the key counter is 0 and no node is current, so the
    // first add goes to the top.
    otworz();
    EXPECT_TRUE(SKLADNIK(okno, TfrmtvStrukt, cbPoz0)->isChecked());
    EXPECT_EQ(okno->licznikKluczy(), 0);
    EXPECT_EQ(okno->biezacyWezel(), nullptr);

    nazwij("Zakład", "A");
    okno->bDodajClick();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "[A] Zakład");
    wybierz(1);
    // Item 1 of rgTypStrukt makes the next element a station.
    SKLADNIK(okno, TfrmtvStrukt, rgTypStrukt)->setItemIndex(1);
    okno->rgTypStruktClick();
    EXPECT_EQ(SKLADNIK(okno, TfrmtvStrukt, gbTypElem)->title(), "Stanowisko ");
    nazwij("Tokarnia", "S1");
    okno->bDodajClick();
    EXPECT_EQ(pokazania, 2);
    EXPECT_TRUE(okno->zmieniono());

    // Keys follow the counter from 0: the top element gets 1 and NrPoz 0, and the station under it
    // gets 2 and NrPoz 1. Both get DataUtw on kDzien and Stat 0.
    EXPECT_TRUE(okno->bOkClick());
    EXPECT_EQ(rows("SELECT Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw, Stat FROM OStrukt ORDER BY Id"),
              QList<QVariantList>({{1, 0, 0, 0, "A", "Zakład", QDateTime(kDzien, QTime(0, 0)), 0},
                                   {2, 1, 1, 1, "S1", "Tokarnia", QDateTime(kDzien, QTime(0, 0)), 0}}));
    // A new station starts with a closed session of this computer.
    EXPECT_EQ(rows("SELECT Id, CompName, CASE WHEN CzasZak IS NULL THEN 0 ELSE 1 END FROM OStanow"),
              QList<QVariantList>({{2, "PC-A", 1}}));
    EXPECT_EQ(postep.podpis, "Zapisywanie struktury przedsiębiorstwa");
    EXPECT_EQ(postep.maksimum, 2);
    EXPECT_EQ(postep.kroki, 2);
    EXPECT_TRUE(postep.zamkniety);
}

TEST_F(EditorTest, NewKeysFollowTheLargestIdAndGoUnderTheCurrentElement)
{
    przedsiebiorstwo();
    otworz();
    // The counter starts at the largest Id, 12, although the Ids are not in tree order.
    EXPECT_EQ(okno->licznikKluczy(), 12);
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, cbPoz0)->isChecked());
    wybierz(3);
    nazwij("Sekcja", "D1");
    okno->bDodajClick();
    nazwij("Sekcja 2", "D2");
    okno->bDodajClick();
    EXPECT_EQ(okno->biezacyWezel(), wezel(3)) << "the parent stays current";
    EXPECT_TRUE(need(wezel(3))->isExpanded());
    ASSERT_TRUE(okno->bOkClick());
    // Keys 13 and 14 both go under Dział (3), whose NrPoz 2 gives them 3.
    EXPECT_EQ(rows("SELECT Id, IDRodzStrukt, NrPoz FROM OStrukt WHERE Id > 12 ORDER BY Id"),
              QList<QVariantList>({{13, 3, 3}, {14, 3, 3}}));
}

TEST_F(EditorTest, AKeyOnceGivenIsNotGivenAgainAndADatabaseWithoutTheMarkUsesTheLargestId)
{
    // The stations 11 and 12 were purged after key 12 was given: the mark remembers it.
    przedsiebiorstwo();
    // GEN_ID advances GenIdStrukt by 12. After stations 11 and 12 are deleted, MAX(Id) is 10 but
    // the counter still reads 12, so the new key is 13, not 11.
    ASSERT_TRUE(exec("SELECT GEN_ID(GenIdStrukt, 12) FROM RDB$DATABASE"));
    ASSERT_TRUE(exec("DELETE FROM OStanow WHERE Id IN (11, 12)"));
    ASSERT_TRUE(exec("DELETE FROM OStrukt WHERE Id IN (11, 12)"));
    ASSERT_EQ(scalar("SELECT MAX(Id) FROM OStrukt").toInt(), 10);
    otworz();
    EXPECT_EQ(okno->licznikKluczy(), 12);
    wybierz(3);
    nazwij("Sekcja", "D1");
    okno->bDodajClick();
    ASSERT_TRUE(okno->bOkClick());
    EXPECT_EQ(rows("SELECT Id FROM OStrukt WHERE Kod = 'D1'"), QList<QVariantList>({{13}}));

    // A database made before the mark existed: the largest key in use, as before.
    ASSERT_TRUE(exec("DROP SEQUENCE GenIdStrukt"));
    // MAX(Id) is now 13, because D1 was saved under that key.
    okno->Przygotuj();
    EXPECT_EQ(okno->licznikKluczy(), 13);
}

TEST_F(EditorTest, AddingUnderAWorkStationIsRefused)
{
    przedsiebiorstwo();
    otworz();
    wybierz(10);
    const int przed = liczbaWezlow(tree());
    // Tokarnia (10) is a station, so the add is refused with an error before any dialog shows, and
    // the tree stays as it was.
    okno->bDodajClick();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.last(), "    Brak możliwości dodania elementu struktury do stanowiska :\r[S1] Tokarnia");
    EXPECT_EQ(messages.messages().first().caption, "Uwaga!");
    EXPECT_EQ(messages.messages().first().kind, MessageKind::Error);
    EXPECT_EQ(pokazania, 0);
    EXPECT_EQ(liczbaWezlow(tree()), przed);
    EXPECT_FALSE(okno->zmieniono());
}

TEST_F(EditorTest, DeletingABranchSoftDeletesItAndEndsOpenAssignmentsOnTheReferenceDate)
{
    przedsiebiorstwo();
    ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (1, 'Lis', 'Jan', '1', 'n1', 'e1')"));
    ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (2, 'Kos', 'Ewa', '2', 'n2', 'e2')"));
    const QDateTime zamkniete(QDate(2023, 1, 1), QTime(0, 0));
    ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (1, 11, ?)", {kDawno}));
    ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr, DataZak) VALUES (2, 11, ?, ?)", {kDawno, zamkniete}));
    ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (2, 12, ?)", {kDawno}));
    otworz();
    wybierz(2);
    // One Yes answers the single confirmation for the whole branch.
    messages.scriptAnswers({Answer::Yes});
    okno->bUsunClick();
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().first().text, "Czy na pewno usunąć wskazany element struktury ? :\r[W] Wydział");
    EXPECT_EQ(messages.messages().first().caption, "Usunąć element ?");
    QStringList klucze = okno->usunieteKlucze();
    klucze.sort();
    // Wydział's branch is 2, 3, 10 and 11, each kept as "Id,"; sorted as text, "10," comes before
    // "2,".
    EXPECT_EQ(klucze, QStringList({"10,", "11,", "2,", "3,"}));
    EXPECT_EQ(wezel(2), nullptr);
    EXPECT_EQ(okno->biezacyWezel(), wezel(1)) << "the parent becomes current";
    EXPECT_TRUE(otwarteSesje().isEmpty()) << "the sessions of the branch's stations are released";

    ASSERT_TRUE(okno->bOkClick());
    const QDateTime dzien(kDzien, QTime(0, 0));
    for (int id : {2, 3, 10, 11})
        EXPECT_EQ(rows("SELECT Usuniety, DataUsun FROM OStrukt WHERE Id = ?", {id}),
                  QList<QVariantList>({{1, dzien}}))
            << id;
    EXPECT_EQ(rows("SELECT Id FROM OStrukt WHERE Usuniety = 0 ORDER BY Id"), QList<QVariantList>({{1}, {5}, {12}}));
    // Only the open assignment at a deleted station ends on kDzien. The one already closed in 2023
    // keeps its date, and station 12, outside the branch, keeps its open one.
    EXPECT_EQ(rows("SELECT IdPrac, IdStan, DataZak FROM OPracow ORDER BY IdStan, IdPrac"),
              QList<QVariantList>({{1, 11, dzien}, {2, 11, zamkniete}, {2, 12, bezDaty}}));
}

TEST_F(EditorTest, DeletingTheLastNodesTicksLevelZeroAndNoLeavesTheTreeAsItWas)
{
    przedsiebiorstwo();
    otworz();
    wybierz(5);
    messages.scriptAnswers({Answer::No});
    okno->bUsunClick();
    EXPECT_NE(wezel(5), nullptr);
    EXPECT_TRUE(okno->usunieteKlucze().isEmpty());
    EXPECT_FALSE(okno->zmieniono());

    // One Yes for each of the two deletions below: Biuro (5) first, then Zakład (1).
    messages.scriptAnswers({Answer::Yes, Answer::Yes});
    okno->bUsunClick();
    EXPECT_EQ(okno->biezacyWezel(), nullptr) << "a top-level node has no parent to select";
    // Zakład remains, so level zero stays unticked; it is ticked once the tree is empty.
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, cbPoz0)->isChecked());
    wybierz(1);
    okno->bUsunClick();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(SKLADNIK(okno, TfrmtvStrukt, cbPoz0)->isChecked());
    // Seven keys: Biuro's 5 and 12, then Zakład's 1, 2, 3, 10 and 11.
    EXPECT_EQ(okno->usunieteKlucze().size(), 7);
}

TEST_F(EditorTest, AStationHeldByAnotherComputerCannotBeModifiedOrDeleted)
{
    przedsiebiorstwo();
    struct Case {
        const char *nazwa;
        int wybrany;
        // Each case runs its handler through this member pointer on the selected node.
        void (TfrmtvStrukt::*akcja)();
    } cases[] = {
        {"modify the station", 11, &TfrmtvStrukt::bModyfClick},
        {"delete the station", 11, &TfrmtvStrukt::bUsunClick},
        {"delete a branch holding it", 2, &TfrmtvStrukt::bUsunClick},
    };
    sesjaInnegoKomputera(11);
    otworz();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazwa);
        messages.clear();
        // A Yes is queued so that a delete confirmation, if one is asked, is not what stops the
        // action.
        messages.scriptAnswers({Answer::Yes});
        wybierz(c.wybrany);
        (okno.get()->*c.akcja)();
        EXPECT_EQ(messages.last(), odmowaSesji());
        ASSERT_FALSE(messages.messages().isEmpty());
        EXPECT_EQ(messages.messages().last().kind, MessageKind::Information);
        EXPECT_EQ(pokazania, 0);
        EXPECT_NE(wezel(c.wybrany), nullptr);
        EXPECT_TRUE(okno->usunieteKlucze().isEmpty());
        EXPECT_FALSE(okno->zmieniono());
        // Station 10 of the branch was taken before 11 was found held: released again.
        EXPECT_EQ(otwarteSesje(), QList<QVariantList>({{11, "INNY"}}));
    }
}

TEST_F(EditorTest, ModifyHoldsTheStationsSessionWhileTheDialogIsOpenAndWritesAtOk)
{
    przedsiebiorstwo();
    otworz();
    wybierz(10);
    QList<QVariantList> sesjeWDialogu;
    // Runs while the dialog is shown: it records the held sessions, then renames the station,
    // changes its location and makes Magazyn (12) its continuation.
    wypelnij = [&](TfrmStrukt &d) {
        sesjeWDialogu = otwarteSesje();
        EXPECT_EQ(SKLADNIK(&d, TfrmStrukt, mNazSkr)->text(), "Tokarnia");
        SKLADNIK(&d, TfrmStrukt, mNazSkr)->setText("Tokarnia CNC");
        SKLADNIK(&d, TfrmStrukt, eLokalizacja)->setText("Hala 2");
        SKLADNIK(&d, TfrmStrukt, cmbStareStanowisko)->setCurrentIndex(SKLADNIK(&d, TfrmStrukt, cmbStareStanowisko)->findData(12));
        return d.bOkClick();
    };
    okno->bModyfClick();
    // Only station 10 is held, by this computer, while its dialog is open, and it is released when
    // the dialog closes.
    EXPECT_EQ(sesjeWDialogu, QList<QVariantList>({{10, "PC-A"}}));
    EXPECT_TRUE(otwarteSesje().isEmpty());
    EXPECT_EQ(need(wezel(10))->text(0), "[S1] Tokarnia CNC");
    EXPECT_EQ(okno->biezacyWezel(), wezel(10));

    // The new name, location and continuation reach the database only at the editor's OK, and only
    // in row 10.
    ASSERT_TRUE(okno->bOkClick());
    EXPECT_EQ(scalar("SELECT SkrotNazwa FROM OStrukt WHERE Id = 10").toString(), "Tokarnia CNC");
    EXPECT_EQ(rows("SELECT Lokalizacja, IDKontynStan FROM OStanow WHERE Id = 10"),
              QList<QVariantList>({{"Hala 2", 12}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OStrukt WHERE Id <> 10 AND SkrotNazwa = 'Tokarnia CNC'").toInt(), 0);
}

TEST_F(EditorTest, TheSessionIsReleasedWhenTheDialogIsCancelledOrFails)
{
    przedsiebiorstwo();
    otworz();
    wybierz(10);
    // Returning false stands for a cancelled dialog.
    wypelnij = [](TfrmStrukt &) { return false; };
    okno->bModyfClick();
    EXPECT_TRUE(otwarteSesje().isEmpty());
    EXPECT_FALSE(okno->zmieniono());

    // An exception from the dialog propagates out of bModyfClick and still leaves the session
    // released.
    wypelnij = [](TfrmStrukt &) -> bool {
        throw SqlFailure(QSqlError(QStringLiteral("driver"), QStringLiteral("boom")), QStringLiteral("SELECT 1"));
    };
    EXPECT_THROW(okno->bModyfClick(), SqlFailure);
    EXPECT_TRUE(otwarteSesje().isEmpty());
}

TEST_F(EditorTest, AMoveRenumbersTheWholeBranch)
{
    przedsiebiorstwo();
    otworz();
    trybPrzenoszenia();
    EXPECT_TRUE(okno->zmieniono()) << "move mode marks the window changed";
    for (QWidget *w : std::initializer_list<QWidget *>{SKLADNIK(okno, TfrmtvStrukt, bDodaj), SKLADNIK(okno, TfrmtvStrukt, bModyf), SKLADNIK(okno, TfrmtvStrukt, bUsun),
                                                       SKLADNIK(okno, TfrmtvStrukt, bPokNode), SKLADNIK(okno, TfrmtvStrukt, cbPoz0), SKLADNIK(okno, TfrmtvStrukt, rgTypStrukt)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    tree()->setCurrentItem(wezel(3));
    messages.scriptAnswers({Answer::Yes});
    // Dropping Dział (3) onto Biuro (5) asks first; after Yes the branch moves and its new parent
    // becomes current.
    okno->tvStruktDragDrop(wezel(3), wezel(5));
    EXPECT_EQ(messages.last(), "Czy na pewno przemieścić wskazany element struktury ? :\r[D] Dział\rdo \r[B] Biuro");
    EXPECT_EQ(need(wezel(3))->parent(), wezel(5));
    EXPECT_EQ(okno->biezacyWezel(), wezel(5));

    ASSERT_TRUE(okno->bOkClick());
    // Dział gets parent 5 and NrPoz 1 (Biuro's 0 plus 1), and Spawalnia under it follows with 2.
    EXPECT_EQ(wiersz(3).mid(0, 2), QVariantList({5, 1}));
    EXPECT_EQ(wiersz(11).mid(0, 2), QVariantList({3, 2}));
    EXPECT_EQ(wiersz(2).mid(0, 2), QVariantList({1, 1})) << "the old parent is not touched";
}

TEST_F(EditorTest, AMoveToLevelZeroRenumbersTheBranchFromZero)
{
    przedsiebiorstwo();
    otworz();
    trybPrzenoszenia();
    wybierz(2);
    messages.scriptAnswers({Answer::Yes});
    // PrzenMenuClick moves the current node, Wydział, to level zero after a confirmation.
    okno->PrzenMenuClick();
    EXPECT_EQ(messages.last(), "Czy na pewno przemieścić wskazany element struktury ? :\r[W] Wydział\rna poziom zerowy");
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().last().caption, "Przemieścić element ?");
    EXPECT_EQ(need(wezel(2))->parent(), nullptr);
    ASSERT_TRUE(okno->bOkClick());
    // The branch is renumbered from 0: Wydział 0, Dział and Tokarnia 1, Spawalnia 2.
    EXPECT_EQ(rows("SELECT Id, IDRodzStrukt, NrPoz FROM OStrukt WHERE Id IN (2, 3, 10, 11) ORDER BY Id"),
              QList<QVariantList>({{2, 0, 0}, {3, 2, 1}, {10, 2, 1}, {11, 3, 2}}));
}

TEST_F(EditorTest, MovesOntoAStationOntoItselfOrIntoItsOwnBranchAreRefused)
{
    przedsiebiorstwo();
    otworz();
    // Drag-over is checked outside move mode too: Dział onto Biuro is allowed.
    EXPECT_TRUE(okno->tvStruktDragOver(wezel(3), wezel(5)));
    struct Case {
        int przeciagany, cel;
    } odrzucone[] = {{3, 3}, {2, 3}, {2, 11}, {1, 10}};
    for (const Case &c : odrzucone)
        EXPECT_FALSE(okno->tvStruktDragOver(wezel(c.przeciagany), wezel(c.cel))) << c.przeciagany << " on " << c.cel;
    EXPECT_FALSE(okno->tvStruktDragOver(wezel(3), nullptr));

    // Three Yes answers are queued so that no confirmation is what blocks these drops.
    messages.scriptAnswers({Answer::Yes, Answer::Yes, Answer::Yes});
    okno->tvStruktDragDrop(wezel(3), wezel(5));
    EXPECT_EQ(need(wezel(3))->parent(), wezel(2)) << "nothing is dropped outside move mode";
    trybPrzenoszenia();
    okno->tvStruktDragDrop(wezel(3), wezel(12));
    // A drop onto station Magazyn is refused with an error; the refused cases after it add no
    // message at all.
    EXPECT_EQ(messages.last(), "    Brak możliwości przypisania elementu struktury do stanowiska :\r[S3] Magazyn");
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().last().caption, "Uwaga!");
    for (const Case &c : odrzucone)
        okno->tvStruktDragDrop(wezel(c.przeciagany), wezel(c.cel));
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(need(wezel(3))->parent(), wezel(2));
    EXPECT_EQ(need(wezel(2))->parent(), wezel(1));
    ASSERT_TRUE(okno->bOkClick());
    EXPECT_EQ(wiersz(3).mid(0, 2), QVariantList({2, 2}));
}

TEST_F(EditorTest, OkWithNothingChangedWritesNothing)
{
    przedsiebiorstwo();
    otworz();
    wybierz(10);
    // The modify dialog is cancelled, so the window has no change to save.
    wypelnij = [](TfrmStrukt &) { return false; };
    okno->bModyfClick();
    // OK still returns true but starts no save: Stat stays 1 on all 7 rows and the progress
    // maximum stays -1.
    EXPECT_TRUE(okno->bOkClick());
    EXPECT_EQ(statJeden(), 7) << "not even the Stat reset runs";
    EXPECT_EQ(postep.maksimum, -1);
}

TEST_F(EditorTest, AViewOnlyUserCannotAddOrDeleteAndOkWritesNothing)
{
    przedsiebiorstwo();
    otworz(1);
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, bDodaj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, bUsun)->isEnabled());
    EXPECT_TRUE(SKLADNIK(okno, TfrmtvStrukt, bModyf)->isEnabled());
    wybierz(2);
    messages.scriptAnswers({Answer::Yes, Answer::Yes});
    // Calling the handlers directly does nothing either: no dialog shows and node 2 remains,
    // although two Yes answers were queued.
    okno->bDodajClick();
    okno->bUsunClick();
    EXPECT_EQ(pokazania, 0);
    EXPECT_NE(wezel(2), nullptr);
    // Move mode can still be entered and left; leaving it does not enable the editing buttons, and
    // a later drop leaves Dział where it was.
    trybPrzenoszenia();
    okno->cbStanMoveClick();
    SKLADNIK(okno, TfrmtvStrukt, cbStanMove)->setChecked(false);
    okno->cbStanMoveClick();
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, bDodaj)->isEnabled()) << "leaving move mode keeps them disabled";
    trybPrzenoszenia();
    okno->tvStruktDragDrop(wezel(3), wezel(5));
    EXPECT_TRUE(okno->bOkClick());
    EXPECT_EQ(wiersz(3).mid(0, 2), QVariantList({2, 2}));
    EXPECT_EQ(statJeden(), 7);
}

TEST_F(EditorTest, AFailedSaveWritesNothingButStillResetsStat)
{
    przedsiebiorstwo();
    ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL, NIP, NEP) VALUES (1, 'Lis', 'Jan', '1', 'n1', 'e1')"));
    ASSERT_TRUE(exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (1, 12, ?)", {kDawno}));
    otworz();
    wybierz(1);
    // Three pending changes: a new element under Zakład, the deletion of station 12 with its open
    // assignment, and a new name for Zakład whose logo name is too long for its column.
    nazwij("Nowy", "N");
    okno->bDodajClick();
    wybierz(12);
    messages.scriptAnswers({Answer::Yes});
    okno->bUsunClick();
    wybierz(1);
    TStrukt *zaklad = StrukturaDrzewa::strukt(wezel(1));
    zaklad->SkrotNazwa = "Zakład główny";
    zaklad->PlikLogo = QString(40, QLatin1Char('x')); // longer than the column
    zaklad->FlagaEdytora = true;
    messages.clear();

    // The save fails with one error and none of the three changes remains, yet Stat is reset on
    // every row and the progress is finished.
    EXPECT_FALSE(okno->bOkClick());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, MessageKind::Error);
    EXPECT_FALSE(messages.last().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OStrukt").toInt(), 7);
    EXPECT_EQ(scalar("SELECT SkrotNazwa FROM OStrukt WHERE Id = 1").toString(), "Zakład");
    EXPECT_EQ(wiersz(12).mid(2), QVariantList({0, bezDaty}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OPracow WHERE DataZak IS NULL").toInt(), 1);
    EXPECT_EQ(statJeden(), 0);
    EXPECT_TRUE(postep.zamkniety);
}

TEST_F(EditorTest, WhileOneComputerEditsTheStructureTheOtherIsRefusedByTheFunctionLock)
{
    przedsiebiorstwo();
    zaloguj(2);
    zarejestrujEdytorStruktury();
    EXPECT_TRUE(Openers::isRegistered(opener::kStrukturaEdytor));
    TfrmStanowiska glowne;
    glowne.FormShow();
    // A second lock holder on its own connection, acting as computer INNY.
    Blokady inny(tdb.open(QStringLiteral("KartyInny"), QStringLiteral("INNY")), QStringLiteral("INNY"), false);
    bool otwarty = false;
    // While bStruktClick holds the function lock for PC-A, INNY's attempt returns true and shows
    // the one refusal message, naming PC-A and the fixture clock.
    Openers::registerOpener(opener::kStrukturaEdytor, [&](QWidget *, const QVariantList &) {
        otwarty = true;
        EXPECT_TRUE(inny.zablokujFunkcje(kRodzajModulu, kBlokStruktura, 0));
        return QVariant(false);
    });
    glowne.bStruktClick();
    // Removed again so that the replacement is not left registered.
    Openers::unregisterOpener(opener::kStrukturaEdytor);
    ASSERT_TRUE(otwarty);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.last(),
              brym::test::lockRefusalText(QStringLiteral("Dostęp do wybranej funkcji został zablokowany  o godzinie "),
                                          clock, QStringLiteral("PC-A")));
    EXPECT_FALSE(inny.zablokujFunkcje(kRodzajModulu, kBlokStruktura, 0)) << "released when the editor closed";
}

} // namespace

namespace {

TEST_F(EditorTest, DraggingNearTheTopOrBottomEdgeScrollsOneLine)
{
    // Sixty top-level elements overflow the tree at 700 by 520, so the scroll bar has room both
    // ways from 2.
    for (int i = 1; i <= 60; ++i)
        element(i, 0, 0, 0, qPrintable(QString::number(100 + i)), "Element");
    otworz();
    okno->resize(700, 520);
    okno->show();
    QScrollBar *pasek = tree()->verticalScrollBar();
    ASSERT_GT(pasek->maximum(), 2);
    pasek->setValue(2);
    const int wysokosc = tree()->viewport()->height();
    struct Case {
        int y, wartosc;
        bool przewinieto;
    } cases[] = {{3, 1, true}, {TfrmtvStrukt::kMargines, 1, false}, {wysokosc / 2, 1, false}, {wysokosc - 3, 2, true}};
    // Values carry over between cases: 3 pixels from the top scrolls up from 2 to 1, y equal to
    // kMargines and the middle both leave 1, and 3 from the bottom scrolls down to 2.
    for (const Case &c : cases) {
        EXPECT_EQ(okno->przewinPrzyKrawedzi(c.y), c.przewinieto) << c.y;
        EXPECT_EQ(pasek->value(), c.wartosc) << c.y;
    }
}

} // namespace

namespace {

// Children of a node as their texts, in the tree's order.
QStringList dzieci(QTreeWidgetItem *node)
{
    QStringList teksty;
    for (int i = 0; i < node->childCount(); ++i)
        teksty << node->child(i)->text(0);
    return teksty;
}

// The editor orders siblings as the main tree does: by the option's key, in Polish order
// without regard to letter case, then by Id; added and renamed elements take their places.
TEST_F(EditorTest, SiblingsFollowTheMainTreesOrderAlsoAfterAddingAndRenaming)
{
    element(1, 0, 0, 0, "A", "Zakład");
    const std::tuple<int, const char *, const char *> rodzenstwo[] = {
        {20, "b2", "Żuraw"}, {21, "B1", "łódź"}, {22, "a", "Zbiornik"}, {23, "C", "lis"}, {24, "ć", "ćma"},
        {25, "A2", "Beta"},  {26, "c", "alfa"},
    };
    for (const auto &[id, kod, nazwa] : rodzenstwo)
        element(id, 1, 1, 0, kod, nazwa);
    // By name, Polish order puts ć after c, ł after l and Ż after Z. By code, C and c tie when
    // case is ignored, and Id decides: C (23) before c (26).
    struct Case {
        bool wgKodu;
        QStringList kolejnosc;
    } cases[] = {
        {false, {"[c] alfa", "[A2] Beta", "[ć] ćma", "[C] lis", "[B1] łódź", "[a] Zbiornik", "[b2] Żuraw"}},
        {true, {"[a] Zbiornik", "[A2] Beta", "[B1] łódź", "[b2] Żuraw", "[C] lis", "[c] alfa", "[ć] ćma"}},
    };
    otworz();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wgKodu ? "by code" : "by name");
        brym::opcjeModulu().SortStrukList = c.wgKodu;
        QTreeWidget glowne;
        // The main tree is built under the same option, so both trees are compared to one list.
        StrukturaDrzewa::BudujDrzewoStruktury(&glowne, StrukturaDrzewa::baza());
        ASSERT_EQ(glowne.topLevelItemCount(), 1);
        EXPECT_EQ(dzieci(glowne.topLevelItem(0)), c.kolejnosc);
        okno->Przygotuj();
        EXPECT_EQ(dzieci(wezel(1)), c.kolejnosc);
    }

    // By name: a new element and a renamed one go where the main tree would put them.
    brym::opcjeModulu().SortStrukList = false;
    okno->Przygotuj();
    wybierz(1);
    nazwij("Dąb", "x");
    // Dąb goes after ćma and before lis. Zbiornik, renamed Ąa, goes after alfa since a precedes ą,
    // and it stays the current node.
    okno->bDodajClick();
    wybierz(22);
    nazwij("Ąa", "a");
    okno->bModyfClick();
    EXPECT_EQ(dzieci(wezel(1)), QStringList({"[c] alfa", "[a] Ąa", "[A2] Beta", "[ć] ćma", "[x] Dąb", "[C] lis",
                                             "[B1] łódź", "[b2] Żuraw"}));
    EXPECT_EQ(okno->biezacyWezel(), wezel(22));
}

} // namespace

// Opened as the user opens it (shown modally), the editor's first node is the current one:
// "Rozwiń" expands its branch before any node was clicked.
TEST_F(EditorTest, TheFirstNodeIsCurrentWhenTheWindowOpensAndRozwinExpandsIt)
{
    przedsiebiorstwo();
    zaloguj(2);
    // Built without otworz; WykonajForm runs it modally, and the timer below fires inside that
    // loop.
    TfrmtvStrukt edytor;
    edytor.setPostep(&postep);
    QStringList rozwiniete;
    // By name Biuro sorts before Zakład, so Biuro is the first node; Rozwiń expands its branch,
    // Biuro and its station S3, and nothing else.
    QTimer::singleShot(0, &edytor, [&] {
        QTreeWidget *drzewo = SKLADNIK(&edytor, TfrmtvStrukt, tvStrukt);
        EXPECT_EQ(edytor.biezacyWezel(), drzewo->topLevelItem(0));
        EXPECT_EQ(drzewo->currentItem(), drzewo->topLevelItem(0));
        SKLADNIK(&edytor, TfrmtvStrukt, bPokNode)->click();
        for (QTreeWidgetItemIterator it(drzewo); *it; ++it)
            if ((*it)->isExpanded())
                rozwiniete << StrukturaDrzewa::strukt(*it)->Kod;
        // reject ends the modal loop, so WykonajForm returns false.
        edytor.reject();
    });
    EXPECT_FALSE(edytor.WykonajForm());
    EXPECT_EQ(rozwiniete, QStringList({"B", "S3"}));
}
