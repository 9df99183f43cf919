// The occupations dictionary on a real database: keys of the codes, refusals, the filter,
// renaming and deleting, the read-only mode and two computers.

#include "SlownikiFixture.h"

#include "core/connection/Blokady.h"
#include "records/dictionaries/TfrmAdminZawody.h"
#include "ui_TfrmAdminZawody.h"
#include "support/LockRefusalText.h"
#include "support/SkladnikFormy.h"

#include <QListWidget>
#include <QTest>

using namespace brym;
using namespace brym::test;

namespace {

// Each case pairs a classification number (KZS) and a code with the expected key, or with nullopt
// when the code is refused. For KZS 2, code 123456 expects id 123456 and parent 1234, which is its
// first four digits. For KZS 1, code 012345 expects id 1012345 and parent 1000123; the fixture's
// officer row (011001 stored as 1011001 under 1000110) follows the same pattern. Only KZS 0 fills
// the four group levels.
TEST(KluczZawodu, ColumnsOfACodeByClassification)
{
    struct Przypadek {
        int kzs;
        const char *kod;
        std::optional<KluczZawodu> klucz;
    };
    // The refused cases cover a wrong length for each classification (KZS 0 takes seven digits,
    // KZS 1 and 2 take six), a letter, a leading sign and an empty code.
    const Przypadek przypadki[] = {
        {0, "0123456", KluczZawodu{123456, {1, 11, 112, 11234}, 0}},
        {0, "1234567", KluczZawodu{1234567, {1, 12, 123, 12345}, 0}},
        {1, "012345", KluczZawodu{1012345, {}, 1000123}},
        {2, "123456", KluczZawodu{123456, {}, 1234}},
        {0, "123456", std::nullopt},
        {1, "1234567", std::nullopt},
        {2, "12a456", std::nullopt},
        {2, "-12345", std::nullopt},
        {2, "+12345", std::nullopt},
        {1, "", std::nullopt},
    };
    for (const Przypadek &p : przypadki) {
        // Each failing case is labelled with its code, so one bad row in the table can be found.
        SCOPED_TRACE(p.kod);
        EXPECT_EQ(kluczZawodu(p.kzs, QString::fromLatin1(p.kod)), p.klucz) << "KZS " << p.kzs;
    }
}

// The fixture fills the dictionary and the employments, then prepares and shows the window, so
// every test starts with the list already read.
class Zawody : public SlownikiTest {
protected:
    void SetUp() override
    {
        SlownikiTest::SetUp();
        // Only rows with NrPoz 4 appear in the list. The NrPoz 3 row checks that groups are left
        // out of the list and are not touched by a rename.
        const QList<QVariantList> wiersze = {
            {1120, 112, 3, "1120", "Dyrektorzy generalni"},   // a group: never listed
            {112003, 1120, 4, "112003", "Dyrektor przedsiębiorstwa"},
            {1011001, 1000110, 4, "011001", "Oficer"},
            {413101, 4131, 4, "413101", "Magazynier"},
            {816102, 8161, 4, "816102", "Łuszczarz"},
            {241101, 2411, 4, "241101", "Lakiernik"},
        };
        // The OPracow rows make 011001 and 413101 occupations in use, which the delete test needs.
        ASSERT_TRUE(t.insertRows(QStringLiteral("DNewZawody2010"), {"Id", "IdRodzStrukt", "NrPoz", "Kod", "Nazwa"},
                                 wiersze));
        // Employments of the officer (a code beginning with "0") and of the storekeeper.
        ASSERT_TRUE(t.insertRows(QStringLiteral("OPracow"), {"IdPrac", "IdStan", "DataZatr", "IdZawod"},
                                 {{1, 10, QDate(2020, 1, 1), 1011001}, {2, 10, QDate(2020, 1, 1), 413101}}));
        // The window is prepared before FormShow, because FormShow reads the list using the
        // environment given here.
        okno.przygotuj(srodowisko());
        okno.FormShow();
    }
    // Collects the visible item texts, each in the form "name code", in list order.
    QStringList lista()
    {
        QStringList out;
        for (int i = 0; i < SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->count(); ++i)
            out << SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->item(i)->text();
        return out;
    }
    // Finds the row by the code of the entry behind it rather than by the item text, then runs the
    // click handler as a user's click would, so the fields take that entry's code and name.
    void wybierz(const QString &kod)
    {
        for (int i = 0; i < SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->count(); ++i)
            if (okno.zawod(i)->Kod == kod) {
                SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->setCurrentRow(i);
                okno.lbDostZawodyClick();
            }
    }
    void wpisz(const QString &kod, const QString &nazwa)
    {
        SKLADNIK(&okno, TfrmAdminZawody, eKod)->setText(kod);
        SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->setPlainText(nazwa);
    }
    // Reads only the leaf rows, ordered by Id, so a before/after comparison catches any insert,
    // rename or delete of an occupation.
    QList<QVariantList> zawody()
    {
        return t.rows(QStringLiteral("SELECT Id, IdRodzStrukt, Kod, Nazwa FROM DNewZawody2010 WHERE NrPoz = 4 ORDER BY Id"));
    }

    TfrmAdminZawody okno;
};

TEST_F(Zawody, ListsTheOccupationsInPolishOrderWithTheFirstShown)
{
    // The Polish order puts Ł between L and M, and the group row "Dyrektorzy generalni" is absent.
    EXPECT_EQ(lista(), (QStringList{"Dyrektor przedsiębiorstwa 112003", "Lakiernik 241101", "Łuszczarz 816102",
                                    "Magazynier 413101", "Oficer 011001"}));
    // Showing the window selects row 0 and fills the code and name fields from that entry.
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->currentRow(), 0);
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), "112003");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->toPlainText(), "Dyrektor przedsiębiorstwa");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, lOpis)->text(), "Lista dostępnych zawodów");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, lKZS)->text(), "(obow. od 2010-07) :");
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminZawody, bDodaj)->isEnabled());
}

TEST_F(Zawody, FilterByDigitsOrByNameInAnyCase)
{
    // "01" matches the codes 241101, 413101 and 011001, but not 112003 or 816102. Lower-case "ł"
    // finding "Łuszczarz" and "MAGAZYN" finding "Magazynier" show that the match ignores case,
    // including Polish letters.
    const struct { const char *filtr; QStringList wynik; } przypadki[] = {
        {"01", {"Lakiernik 241101", "Magazynier 413101", "Oficer 011001"}},
        {"ł", {"Łuszczarz 816102"}},
        {"MAGAZYN", {"Magazynier 413101"}},
        {"przedsię", {"Dyrektor przedsiębiorstwa 112003"}},
        {"brak", {}},
    };
    // Ticking the checkbox and running its handler is what shows the filter field. Unticking it
    // later hides the field again and brings back all five entries.
    SKLADNIK(&okno, TfrmAdminZawody, cbFiltr)->setChecked(true);
    okno.cbFiltrClick();
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminZawody, eFiltr)->isHidden());
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.filtr);
        SKLADNIK(&okno, TfrmAdminZawody, eFiltr)->setText(QString::fromUtf8(p.filtr));
        // The list is filtered only when bPokazClick runs, not when the filter text is set.
        okno.bPokazClick();
        EXPECT_EQ(lista(), p.wynik);
    }
    SKLADNIK(&okno, TfrmAdminZawody, cbFiltr)->setChecked(false);
    okno.cbFiltrClick();
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminZawody, eFiltr)->isHidden());
    EXPECT_EQ(lista().size(), 5);
}

// The duplicates are looked for in the table: the filtered list hides none of them.
TEST_F(Zawody, AddRefusesWithItsTextsAndWritesNothing)
{
    // The list is narrowed to "Oficer" first, so the code and name duplicates below are entries
    // that are not shown.
    SKLADNIK(&okno, TfrmAdminZawody, cbFiltr)->setChecked(true);
    okno.cbFiltrClick();
    SKLADNIK(&okno, TfrmAdminZawody, eFiltr)->setText(QStringLiteral("Oficer"));
    okno.bPokazClick();
    // The order of the cases follows the checks. A blank name ("  ") counts as missing. A code and
    // name that both match give one text, a matching code alone gives another, and a matching name
    // alone gives a third. A code with a wrong length or a letter is reported as a code error.
    const struct { const char *kod, *nazwa, *tekst; } przypadki[] = {
        {"", "Tokarz", " Należy podać Kod i Nazwę zawodu ! "},
        {"722204", "  ", " Należy podać Kod i Nazwę zawodu ! "},
        {"112003", "Dyrektor przedsiębiorstwa", " Zawód jest już na liście ! "},
        {"112003", "Tokarz", " Ten Kod jest już na liście ! "},
        {"722204", "Magazynier", " Ten Zawód jest już na liście ! "},
        {"72220", "Tokarz", "Błąd w kodzie zawodu"},
        {"7222041", "Tokarz", "Błąd w kodzie zawodu"},
        {"7222x4", "Tokarz", "Błąd w kodzie zawodu"},
    };
    const auto przed = zawody();
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.kod);
        wiadomosci.clear();
        wpisz(QString::fromUtf8(p.kod), QString::fromUtf8(p.nazwa));
        okno.bDodajClick();
        EXPECT_EQ(wiadomosci.texts(), QStringList{QString::fromUtf8(p.tekst)});
        // After each refusal the typed code stays in its field.
        EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), QString::fromUtf8(p.kod)) << "the input stays";
    }
    EXPECT_EQ(zawody(), przed);
    // After all the refusals the filter still holds, and the table is the same as before.
    EXPECT_EQ(lista(), QStringList{"Oficer 011001"});
}

TEST_F(Zawody, AddStoresTheKeyAndTheParentOfEachClassification)
{
    // The apostrophe in "O'Neil" checks that the name is stored as typed.
    wpisz(QStringLiteral("012345"), QStringLiteral("O'Neil"));
    okno.bDodajClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.last().toStdString();
    // For the default environment, 012345 is stored as id 1012345 under parent 1000123 with NrPoz
    // 4, the values the key test expects for KZS 1.
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Id, IdRodzStrukt, NrPoz, Nazwa FROM DNewZawody2010 WHERE Kod = '012345'")),
              (QList<QVariantList>{{1012345, 1000123, 4, "O'Neil"}}));
    EXPECT_TRUE(lista().contains("O'Neil 012345"));

    // The seven-digit table gets the code's value and the group levels of its key.
    okno.przygotuj([&] { auto s = srodowisko(); s.kzs = 0; return s; }());
    okno.FormShow();
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, lKZS)->text(), "Lista dostępnych zawodów :");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, lOpis)->text(), "");
    wpisz(QStringLiteral("0123456"), QStringLiteral("Zawód próbny"));
    okno.bDodajClick();
    // The four group columns receive the group levels of the key for 0123456. The code is kept
    // with its leading zero, while the Id drops it.
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Id, IdGrupa1, IdGrupa2, IdGrupa3, IdGrupa4, Kod, Nazwa FROM DZawody")),
              (QList<QVariantList>{{123456, 1, 11, 112, 11234, "0123456", "Zawód próbny"}}));
    EXPECT_EQ(lista(), QStringList{"Zawód próbny 0123456"});
}

// Keys that move the current entry bring its code and name into the fields, and "Modyfikuj"
// after such a move renames the entry shown.
TEST_F(Zawody, FieldsFollowTheCurrentEntryMovedByTheKeys)
{
    // The window is shown so the list can take focus and receive key presses.
    okno.show();
    QListWidget *l = SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody);
    l->setFocus();
    // End goes to the last entry and Home to the first. The moves in between step one row at a
    // time from those ends, following the Polish order.
    const struct { Qt::Key klawisz; const char *kod, *nazwa; } ruchy[] = {
        {Qt::Key_End, "011001", "Oficer"},
        {Qt::Key_Up, "413101", "Magazynier"},
        {Qt::Key_Home, "112003", "Dyrektor przedsiębiorstwa"},
        {Qt::Key_Down, "241101", "Lakiernik"},
        {Qt::Key_Down, "816102", "Łuszczarz"},
    };
    for (const auto &r : ruchy) {
        SCOPED_TRACE(r.kod);
        QTest::keyClick(l, r.klawisz);
        EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), r.kod);
        EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->toPlainText(), QString::fromUtf8(r.nazwa));
    }
    // Only the name is changed, so the rename passes the code check against the entry reached by
    // the keys.
    SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->setPlainText(QStringLiteral("Łuszczarz drewna"));
    okno.bModyfikujClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.texts().join('|').toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwa FROM DNewZawody2010 WHERE Id = 816102")).toString(),
              "Łuszczarz drewna");
    // The current item is relabelled in place and stays selected.
    EXPECT_EQ(l->currentItem()->text(), "Łuszczarz drewna 816102");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), "816102");

    // Typed fields stay while an added entry takes its place in the list.
    wpisz(QStringLiteral("999999"), QStringLiteral("Ananasiarz"));
    okno.bDodajClick();
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), "999999");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->toPlainText(), "Ananasiarz");
}

TEST_F(Zawody, ModifyRenamesTheSelectedOccupationOnly)
{
    // Nothing selected: nothing happens.
    SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->setCurrentRow(-1);
    wpisz(QStringLiteral("112003"), QStringLiteral("Prezes"));
    okno.bModyfikujClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty());

    wybierz(QStringLiteral("413101"));
    // Changing the code is refused. The field gets the entry's code back, but the typed name is
    // kept and is used by the cases that follow.
    wpisz(QStringLiteral("413102"), QStringLiteral("Magazynier główny"));
    okno.bModyfikujClick();
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Nie można zmienić kodu zawodu !"});
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), "413101") << "the old code is back";
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->toPlainText(), "Magazynier główny") << "the typed name stays";

    // Giving the entry its own current name counts as a full duplicate. The name of another entry
    // and an empty name each get their own text.
    const struct { const char *nazwa, *tekst; } odmowy[] = {
        {"Magazynier", " Zawód jest już na liście ! "},
        {"Oficer", " Ten Zawód jest już na liście ! "},
        {"", " Należy podać Kod i Nazwę zawodu ! "},
    };
    for (const auto &o : odmowy) {
        wiadomosci.clear();
        SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->setPlainText(QString::fromUtf8(o.nazwa));
        okno.bModyfikujClick();
        EXPECT_EQ(wiadomosci.texts(), QStringList{QString::fromUtf8(o.tekst)});
    }
    // After the refusals, the row in the table still has its old name.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwa FROM DNewZawody2010 WHERE Id = 413101")).toString(), "Magazynier");

    wiadomosci.clear();
    SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->setPlainText(QStringLiteral("Magazynier główny"));
    okno.bModyfikujClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwa FROM DNewZawody2010 WHERE Id = 413101")).toString(),
              "Magazynier główny");
    // The rename touches only the selected leaf row; the group row keeps its name.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwa FROM DNewZawody2010 WHERE Id = 1120")).toString(),
              "Dyrektorzy generalni");
    EXPECT_TRUE(lista().contains("Magazynier główny 413101"));
    // After the rename the selection still points at the renamed entry.
    EXPECT_EQ(okno.zawod(SKLADNIK(&okno, TfrmAdminZawody, lbDostZawody)->currentRow())->Kod, "413101");
}

TEST_F(Zawody, DeleteRefusesAnOccupationInUseAndAsksFirst)
{
    // For an occupation that employments refer to, the question comes first and the refusal
    // second. The refusal text includes "\n\r".
    for (const char *kod : {"011001", "413101"}) {
        SCOPED_TRACE(kod);
        wiadomosci.clear();
        wybierz(QString::fromLatin1(kod));
        okno.bUsunClick();
        EXPECT_EQ(wiadomosci.texts(), (QStringList{"Usunąć wskazany zawód ?",
                                                   " Zawód przypisany do pracownika.\n\r Nie można go usunąć! "}));
    }
    EXPECT_EQ(zawody().size(), 5);

    // The fields must name the selected entry.
    wybierz(QStringLiteral("241101"));
    SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->setPlainText(QStringLiteral("Oficer"));
    wiadomosci.clear();
    okno.bUsunClick();
    EXPECT_EQ(wiadomosci.texts(), QStringList{" Należy wybrać zawód ! "});

    wybierz(QStringLiteral("241101"));
    // Only the first question is answered No. The next delete gets Yes, the answer given once the
    // scripted answers run out.
    wiadomosci.scriptAnswers({Answer::No});
    okno.bUsunClick();
    EXPECT_EQ(zawody().size(), 5);
    okno.bUsunClick();   // Yes
    EXPECT_EQ(zawody().size(), 4);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM DNewZawody2010 WHERE Kod = '241101'")), 0);
    EXPECT_FALSE(lista().contains("Lakiernik 241101"));
    // After a delete the window shows the first entry of the list.
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), "112003") << "the first entry is shown";
}

TEST_F(Zawody, ViewOnlyUserBrowsesAndFiltersButChangesNothing)
{
    // Preparing the window again with srodowisko(1) and showing it turns off the three buttons and
    // makes both fields read-only. Filtering still works.
    okno.przygotuj(srodowisko(1));
    okno.FormShow();
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminZawody, bDodaj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminZawody, bModyfikuj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAdminZawody, bUsun)->isEnabled());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminZawody, eKod)->isReadOnly());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->isReadOnly());
    SKLADNIK(&okno, TfrmAdminZawody, cbFiltr)->setChecked(true);
    okno.cbFiltrClick();
    SKLADNIK(&okno, TfrmAdminZawody, eFiltr)->setText(QStringLiteral("oficer"));
    okno.bPokazClick();
    EXPECT_EQ(lista(), QStringList{"Oficer 011001"});
}

// The window reads its list when shown, not when activated again after a message box.
TEST_F(Zawody, ActivationAfterARefusalKeepsTheTypedInput)
{
    // The window must be visible to receive the activation event that follows.
    okno.show();
    wpisz(QStringLiteral("72220"), QStringLiteral("Tokarz"));
    okno.bDodajClick();
    // The activation comes after the refusal's message. Because the list is read only in FormShow,
    // the typed code and name survive, and no second message appears.
    QEvent aktywacja(QEvent::WindowActivate);
    QApplication::sendEvent(&okno, &aktywacja);
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Błąd w kodzie zawodu"});
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, eKod)->text(), "72220");
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->toPlainText(), "Tokarz");
    okno.hide();
}

TEST_F(Zawody, CloseBoxAsksAndZamknijDoesNot)
{
    okno.show();
    // The close box goes through reject, which asks first. A No answer keeps the window open.
    wiadomosci.scriptAnswers({Answer::No});
    okno.reject();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Nie zapamiętane zmiany, czy zamknąć okno ?"});
    // The OK button accepts and closes without asking, so the message count stays at one.
    SKLADNIK(&okno, TfrmAdminZawody, bOK)->click();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(wiadomosci.texts().size(), 1);
}

// A rename meeting a row another computer holds fails as busy and leaves the list as it was.
TEST_F(Zawody, BusyRowIsReportedAndTheListKeepsItsEntry)
{
    // The second connection's open transaction updates the row, so it holds that row until the
    // rollback at the end. The rollback also frees the row for the fixture's cleanup.
    QSqlDatabase b = drugi();
    ASSERT_TRUE(b.transaction());
    ASSERT_TRUE(TestDatabase::exec(b, QStringLiteral("UPDATE DNewZawody2010 SET Nazwa = 'Inny' WHERE Id = 241101")));
    wybierz(QStringLiteral("241101"));
    SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->setPlainText(QStringLiteral("Lakiernik samochodowy"));
    // The click goes through the button, so the same path a user takes meets the held row and
    // reports it with the server-busy text.
    SKLADNIK(&okno, TfrmAdminZawody, bModyfikuj)->click();
    EXPECT_EQ(wiadomosci.texts(), QStringList{serverBusyText()});
    EXPECT_TRUE(lista().contains("Lakiernik 241101"));
    // A failed rename leaves the list entry as it was and keeps the typed name.
    EXPECT_EQ(SKLADNIK(&okno, TfrmAdminZawody, mNazwa)->toPlainText(), "Lakiernik samochodowy");
    b.rollback();
}

TEST_F(Zawody, SecondComputerIsRefusedTheOccupationsLock)
{
    QSqlDatabase a = t.open(QStringLiteral("PC-A"), QStringLiteral("PC-A"));
    QSqlDatabase b = drugi();
    // PC-A takes the lock first, and the call returns false. The same call from PC-B returns true,
    // and here true marks the refusal.
    EXPECT_FALSE(Blokady(a, QStringLiteral("PC-A"), false).zablokujFunkcje(kRodzajModulu, kBlokZawody, 0));
    EXPECT_TRUE(Blokady(b, QStringLiteral("PC-B"), false).zablokujFunkcje(kRodzajModulu, kBlokZawody, 0));
    // The refusal text is built from the time the holding computer's AdminBlock row was written
    // and from that computer's name.
    const QDateTime czas = t.scalar(QStringLiteral("SELECT CzasRozp FROM AdminBlock WHERE CompName = 'PC-A'")).toDateTime();
    EXPECT_EQ(wiadomosci.texts(),
              QStringList{lockRefusalText(QStringLiteral("Dostęp do wybranej funkcji został zablokowany  o godzinie "), czas, "PC-A")});
    // PC-B's refusal writes no row of its own.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM AdminBlock")), 1);
}

} // namespace
