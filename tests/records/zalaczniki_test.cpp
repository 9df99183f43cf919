// Attachments of a work station on a real database: the list, the detail dialog with its
// checks, the "no date" validity, long texts, deleting, rights, a busy row and two computers.

#include "SlownikiFixture.h"

#include "core/connection/Blokady.h"
#include "core/formats/BrakDaty.h"
#include "core/settings/Openers.h"
#include "records/attachments/TfrmZalSzcz.h"
#include "records/attachments/TfrmZalaczniki.h"
#include "platform/SqlRun.h"
#include "support/BlobReadFault.h"
#include "support/LockRefusalText.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmZalSzcz.h"
#include "ui_TfrmZalaczniki.h"

#include <QTableWidget>

using namespace brym;
using namespace brym::test;

namespace {

// Fixture for station 10, whose attachments window is already listed when a test starts. The
// detail dialog is never shown: the window's runner hands it to the optional script wDialogu and
// returns the dialog's result.
class Zalaczniki : public SlownikiTest {
protected:
    void SetUp() override
    {
        SlownikiTest::SetUp();
        // Element 1 with stations 10 and 11 under it, so a second station owns an attachment that
        // the list of station 10 must leave out.
        dodajElement(t, 1, 0, 0, 0);
        dodajElement(t, 10, 1, 1, 1);
        dodajElement(t, 11, 1, 1, 1);
        // Attachment 1 of station 10 is valid to 2025-01-02. Attachment 2 of station 11 stores
        // dzienDoBazy(QDate()), the form the database gets for "no date".
        ASSERT_TRUE(t.insertRows(QStringLiteral("OZALACZNIK"),
                                 {"Id", "IDTYP", "TYP", "NRZAL", "TYTUL", "TRESC", "DATAWPR", "DATAWAZ"},
                                 {{1, 10, 0, 1, "Instrukcja obsługi", "Treść", QDateTime(QDate(2023, 1, 2), QTime()),
                                   QDateTime(QDate(2025, 1, 2), QTime())},
                                  {2, 11, 0, 1, "Inna stacja", "x", QDateTime(QDate(2023, 1, 2), QTime()),
                                   dzienDoBazy(QDate())}}));
        // Tests that add an attachment expect it to get Id 3, right after the two rows inserted
        // above.
        ASSERT_TRUE(t.exec(QStringLiteral("ALTER SEQUENCE GenOZALACZNIK RESTART WITH 2")));
        // The detail dialog: what the user does in it, then the button pressed (none: the
        // dialog is left open, as when its OK is refused).
        okno.uruchomSzczegoly = [this](QDialog *d) {
            // Counts every opening of the detail dialog, so a test can prove that no dialog was
            // opened.
            ++szczegoly;
            // -1 is neither QDialog::Accepted nor Rejected. A script that presses no button, or
            // whose OK is refused, therefore returns -1, and the window takes the dialog as left
            // open.
            d->setResult(-1);
            if (wDialogu)
                wDialogu(*static_cast<TfrmZalSzcz *>(d));
            return d->result();
        };
        // Station 10 with the name that the caption test expects in the window title.
        okno.przygotuj(srodowisko(), 10, 0, QStringLiteral("Tokarnia"));
        okno.otworzListe();
    }
    // Texts of every column of grid row w, in column order, for comparison with one expected list.
    QStringList wiersz(int w)
    {
        QStringList out;
        for (int k = 0; k < SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->columnCount(); ++k)
            out << SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->item(w, k)->text();
        return out;
    }
    // Every stored attachment in Id order. The dates are cast to DATE so that they compare with
    // QDate values, with day zero as 1899-12-30.
    QList<QVariantList> zapisane()
    {
        return t.rows(QStringLiteral("SELECT Id, IDTYP, TYP, NRZAL, TYTUL, CAST(DATAWPR AS DATE), CAST(DATAWAZ AS DATE)"
                                     " FROM OZALACZNIK ORDER BY Id"));
    }

    TfrmZalaczniki okno;
    // Read by the tests that check whether modify opens a dialog: once per shown attachment, never
    // on an empty list.
    int szczegoly = 0;
    std::function<void(TfrmZalSzcz &)> wDialogu;
};

// Only attachment 1 is listed; attachment 2 belongs to station 11. Dates are shown as yyyy-MM-dd,
// and the first row becomes current.
TEST_F(Zalaczniki, ListsTheStationsAttachmentsUnderItsCaption)
{
    EXPECT_EQ(okno.windowTitle(), " Załączniki do stanowiska: Tokarnia");
    ASSERT_EQ(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->rowCount(), 1);
    EXPECT_EQ(wiersz(0), (QStringList{"1", "Instrukcja obsługi", "2023-01-02", "2025-01-02"}));
    EXPECT_EQ(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->horizontalHeaderItem(1)->text(), "Tytuł załącznika");
    ASSERT_TRUE(okno.biezacy());
    EXPECT_EQ(okno.biezacy()->Id, 1);
}

// A 100000-character text makes the list reload read a long blob, which the fault below breaks
// part-way.
TEST_F(Zalaczniki, TextReadInPartFailsTheListWhichKeepsWhatItShowed)
{
    ASSERT_TRUE(t.insert(QStringLiteral("OZALACZNIK"),
                         {{"Id", 3}, {"IDTYP", 10}, {"TYP", 0}, {"NRZAL", 2}, {"TYTUL", "Długa"},
                          {"TRESC", QString(100000, QLatin1Char('t'))}}));
    {
        // The fault lasts only for this block, so the checks after it read the database normally.
        const BlobReadFault awaria;
        EXPECT_THROW(okno.otworzListe(), SqlFailure);
    }
    // The failed reload replaced nothing: the grid still has only the SetUp row, and the current
    // attachment keeps the text it had.
    ASSERT_EQ(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->rowCount(), 1);
    ASSERT_TRUE(okno.biezacy());
    EXPECT_EQ(okno.biezacy()->Tresc, QStringLiteral("Treść"));
}

// An empty validity end is stored as day zero and shown as an empty cell, both in the grid and
// when the dialog is opened again.
TEST_F(Zalaczniki, NewAttachmentWithoutValidityStoresDayZeroAndShowsEmpty)
{
    wDialogu = [](TfrmZalSzcz &d) {
        // A new attachment starts on the reference date kDzis, 2024-05-10, with an empty number.
        EXPECT_EQ(SKLADNIK(&d, TfrmZalSzcz, eDataOd)->text(), "2024-05-10") << "the reference date";
        EXPECT_EQ(SKLADNIK(&d, TfrmZalSzcz, eNrZal)->text(), "");
        SKLADNIK(&d, TfrmZalSzcz, eNrZal)->setText("1");   // numbers may repeat
        // The apostrophe must reach the database unchanged, as the row check below shows.
        SKLADNIK(&d, TfrmZalSzcz, eTytul)->setText("Karta O'Neila");
        SKLADNIK(&d, TfrmZalSzcz, eTresc)->setPlainText("Zażółć gęślą jaźń");
        SKLADNIK(&d, TfrmZalSzcz, bOK)->click();
    };
    okno.bDodajClick();
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.last().toStdString();
    ASSERT_EQ(zapisane().size(), 3);
    // Id 3 comes from the sequence, the start is kDzis, and the empty end date became day zero.
    EXPECT_EQ(zapisane().last(), (QVariantList{3, 10, 0, 1, "Karta O'Neila", QDate(2024, 5, 10), QDate(1899, 12, 30)}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT TRESC FROM OZALACZNIK WHERE Id = 3")).toString(), "Zażółć gęślą jaźń");
    // The new row joins attachment 1 in the list of station 10.
    ASSERT_EQ(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->rowCount(), 2);
    EXPECT_EQ(okno.biezacy()->Id, 3) << "the new attachment is current";
    EXPECT_EQ(wiersz(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->currentRow()).last(), "");

    // Reopening the new attachment shows the day-zero end as an empty field; szczegoly counts both
    // dialogs.
    wDialogu = [](TfrmZalSzcz &d) { EXPECT_EQ(SKLADNIK(&d, TfrmZalSzcz, eDataDo)->text(), ""); };
    okno.bModyfikujClick();
    EXPECT_EQ(szczegoly, 2);
}

// Clearing the end date of a stored attachment also writes day zero. Id, IDTYP, TYP and DATAWPR
// stay, and no row is added.
TEST_F(Zalaczniki, ModifyKeepsTheOwnerAndTheKey)
{
    wDialogu = [](TfrmZalSzcz &d) {
        EXPECT_EQ(SKLADNIK(&d, TfrmZalSzcz, eTytul)->text(), "Instrukcja obsługi");
        EXPECT_EQ(SKLADNIK(&d, TfrmZalSzcz, eDataDo)->text(), "2025-01-02");
        SKLADNIK(&d, TfrmZalSzcz, eTytul)->setText("Instrukcja obsługi tokarki");
        SKLADNIK(&d, TfrmZalSzcz, eNrZal)->setText("7");
        SKLADNIK(&d, TfrmZalSzcz, eDataDo)->clear();
        SKLADNIK(&d, TfrmZalSzcz, bOK)->click();
    };
    okno.bModyfikujClick();
    EXPECT_EQ(zapisane().first(),
              (QVariantList{1, 10, 0, 7, "Instrukcja obsługi tokarki", QDate(2023, 1, 2), QDate(1899, 12, 30)}));
    EXPECT_EQ(zapisane().size(), 2);
}

TEST_F(Zalaczniki, LongPolishTextRoundTrips)
{
    // The phrase is repeated until the text reaches at least 100000 characters, all of them Polish
    // letters and punctuation.
    QString tekst;
    while (tekst.size() < 100000)
        tekst += QStringLiteral("Zażółć gęślą jaźń – ŻÓŁW ĘĄŚĆŃ. ");
    wDialogu = [&](TfrmZalSzcz &d) {
        SKLADNIK(&d, TfrmZalSzcz, eTresc)->setPlainText(tekst);
        SKLADNIK(&d, TfrmZalSzcz, bOK)->click();
    };
    okno.bModyfikujClick();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT TRESC FROM OZALACZNIK WHERE Id = 1")).toString(), tekst);
    QString pokazany;
    // This script presses no button, so the second dialog only reads what the first one stored.
    wDialogu = [&](TfrmZalSzcz &d) { pokazany = SKLADNIK(&d, TfrmZalSzcz, eTresc)->toPlainText(); };
    okno.bModyfikujClick();
    EXPECT_EQ(pokazany, tekst);
}

// OK checks every field; a refusal keeps the dialog open with what was typed.
TEST_F(Zalaczniki, FieldChecksRefuseBeforeAnythingIsWritten)
{
    // The date message carries the machine's real current date, not kDzis, formatted by the
    // program's date format.
    const QString zlaData = QStringLiteral("Niepoprawna data (dzisiejsza data: ")
                            + FormatyProgramu::formatDate(QDate::currentDate()) + QStringLiteral(")");
    // The number field refuses empty text, letters, "$" and "0x" hex, a fraction, and 99999999999,
    // which is above the 32-bit int limit of 2147483647. The date fields refuse an empty start, 30
    // February and an unparsable end. Only the last case passes, with a negative number.
    const struct { const char *nr, *od, *doDnia; QString tekst; } przypadki[] = {
        {"", "2024-01-01", "", "Zła wartość pola: Numer załącznika"},
        {"abc", "2024-01-01", "", "Zła wartość pola: Numer załącznika"},
        {"$1F", "2024-01-01", "", "Zła wartość pola: Numer załącznika"},
        {"0x10", "2024-01-01", "", "Zła wartość pola: Numer załącznika"},
        {"1.5", "2024-01-01", "", "Zła wartość pola: Numer załącznika"},
        {"99999999999", "2024-01-01", "", "Zła wartość pola: Numer załącznika"},
        {"3", "", "", zlaData},
        {"3", "2024-02-30", "", zlaData},
        {"3", "2024-01-01", "jutro", zlaData},
        {"-3", "2024-01-01", "2024-12-31", {}},
    };
    // One dialog serves every case; przygotuj resets it each time to a new attachment of station
    // 10.
    TfrmZalSzcz dialog;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nr);
        wiadomosci.clear();
        dialog.przygotuj(TZalacznik::Create(10, 0, kDzis), db, kDzis);
        SKLADNIK(&dialog, TfrmZalSzcz, eNrZal)->setText(QString::fromLatin1(p.nr));
        SKLADNIK(&dialog, TfrmZalSzcz, eDataOd)->setText(QString::fromLatin1(p.od));
        SKLADNIK(&dialog, TfrmZalSzcz, eDataDo)->setText(QString::fromLatin1(p.doDnia));
        SKLADNIK(&dialog, TfrmZalSzcz, eTytul)->setText("Tytuł");
        // bOKClick tells whether the attachment was written; each refusal shows exactly one
        // message.
        const bool zapisany = dialog.bOKClick();
        EXPECT_EQ(zapisany, p.tekst.isEmpty());
        EXPECT_EQ(wiadomosci.texts(), p.tekst.isEmpty() ? QStringList() : QStringList{p.tekst});
        // A refusal keeps the typed number and title in their fields.
        EXPECT_EQ(SKLADNIK(&dialog, TfrmZalSzcz, eNrZal)->text(), QString::fromLatin1(p.nr));
        EXPECT_EQ(SKLADNIK(&dialog, TfrmZalSzcz, eTytul)->text(), "Tytuł");
    }
    // Two attachments from SetUp plus the one written by the last case make 3.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM OZALACZNIK")), 3) << "only the last case wrote";
    EXPECT_EQ(liczba(QStringLiteral("SELECT NRZAL FROM OZALACZNIK WHERE Id = 3")), -3);
}

TEST_F(Zalaczniki, LeavingAnEmptyNumberForAnulujIsNotStopped)
{
    TfrmZalSzcz dialog;
    dialog.przygotuj(TZalacznik::Create(10, 0, kDzis), db, kDzis);
    // Focus changes reach only a visible, active window, so the hasFocus checks below depend on
    // these two calls.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    SKLADNIK(&dialog, TfrmZalSzcz, eNrZal)->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(SKLADNIK(&dialog, TfrmZalSzcz, eNrZal)->hasFocus());
    // Moving focus as a mouse click on Anuluj would is not stopped by the empty-number check.
    SKLADNIK(&dialog, TfrmZalSzcz, bAnuluj)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
    // Leaving it for another field is stopped.
    SKLADNIK(&dialog, TfrmZalSzcz, eNrZal)->setFocus(Qt::OtherFocusReason);
    SKLADNIK(&dialog, TfrmZalSzcz, eTytul)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Zła wartość pola: Numer załącznika"});
    EXPECT_TRUE(SKLADNIK(&dialog, TfrmZalSzcz, eNrZal)->hasFocus());
    SKLADNIK(&dialog, TfrmZalSzcz, bAnuluj)->click();
    // Anuluj still closes the dialog as rejected while the number field is empty.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The scripted No keeps the attachment. The second question has no scripted answer, and the
// deletion that follows shows the recorder then confirms.
TEST_F(Zalaczniki, DeleteAsksAndRemovesOnlyOnYes)
{
    wiadomosci.scriptAnswers({Answer::No});
    okno.bUsunClick();
    EXPECT_EQ(zapisane().size(), 2);
    EXPECT_EQ(wiadomosci.texts(), QStringList{"Usunąć wskazany załącznik ?"});
    EXPECT_EQ(wiadomosci.messages().first().caption, "Usunąć załącznik ?");
    okno.bUsunClick();
    EXPECT_EQ(zapisane().size(), 1);
    EXPECT_EQ(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->rowCount(), 0);
    // An empty list: modify and delete do nothing.
    wiadomosci.clear();
    okno.bModyfikujClick();
    okno.bUsunClick();
    EXPECT_EQ(szczegoly, 0);
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
}

// With the environment from srodowisko(1), the three edit buttons are disabled while preview,
// print and the footer stay enabled; numStr is set for that window. srodowisko(2) enables adding,
// and without numStr the footer and its label are disabled.
TEST_F(Zalaczniki, RightsAndPageNumberingShapeTheWindow)
{
    SrodowiskoSlownikow s = srodowisko(1);
    s.numStr = true;
    okno.przygotuj(s, 10, 0, QStringLiteral("Tokarnia"));
    okno.otworzListe();
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, bDodaj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, bModyfikuj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, bUsun)->isEnabled());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmZalaczniki, BitBtnWithColor2)->isEnabled());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmZalaczniki, bWydruk)->isEnabled());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmZalaczniki, eStopka)->isEnabled());
    // Rights are applied by przygotuj itself: no list reload follows.
    okno.przygotuj(srodowisko(2), 10, 0, QStringLiteral("Tokarnia"));
    EXPECT_TRUE(SKLADNIK(&okno, TfrmZalaczniki, bDodaj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, eStopka)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, lStopka)->isEnabled());
}

// The report opener gets the current attachment's Id, a number for the button (2 for
// BitBtnWithColor2, 1 for bWydruk), the dates check box and the footer text.
TEST_F(Zalaczniki, PreviewAndPrintHandTheCurrentAttachmentToItsReport)
{
    QList<QVariantList> wywolania;
    Openers::registerOpener(opener::kRaportZalacznika, [&](QWidget *, const QVariantList &args) {
        wywolania << args;
        return QVariant(true);
    });
    SKLADNIK(&okno, TfrmZalaczniki, cbDaty)->setChecked(false);
    SKLADNIK(&okno, TfrmZalaczniki, eStopka)->setText(QStringLiteral("Stopka"));
    SKLADNIK(&okno, TfrmZalaczniki, BitBtnWithColor2)->click();
    SKLADNIK(&okno, TfrmZalaczniki, bWydruk)->click();
    EXPECT_EQ(wywolania, (QList<QVariantList>{{1, 2, false, "Stopka"}, {1, 1, false, "Stopka"}}));
    // Without a current attachment there is nothing to print.
    wiadomosci.scriptAnswers({Answer::Yes});
    okno.bUsunClick();
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, BitBtnWithColor2)->isEnabled());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmZalaczniki, bWydruk)->isEnabled());
    // The opener captures the local list by reference, so it must not outlive this test.
    Openers::unregisterOpener(opener::kRaportZalacznika);
}

// Another computer holds the row: the save fails as busy, the dialog stays open with the input
// and the attachment keeps its stored values.
TEST_F(Zalaczniki, BusyRowKeepsTheDialogOpenWithTheInput)
{
    // The second computer's open transaction has updated attachment 1 and holds that row until its
    // rollback.
    QSqlDatabase b = drugi();
    ASSERT_TRUE(b.transaction());
    ASSERT_TRUE(TestDatabase::exec(b, QStringLiteral("UPDATE OZALACZNIK SET TYTUL = 'B' WHERE Id = 1")));
    bool otwarty = false;
    wDialogu = [&](TfrmZalSzcz &d) {
        SKLADNIK(&d, TfrmZalSzcz, eTytul)->setText("Nowy tytuł");
        SKLADNIK(&d, TfrmZalSzcz, bOK)->click();
        // frmZalSzcz points at the dialog being run; a result other than Accepted means OK was
        // refused.
        otwarty = frmZalSzcz->result() != QDialog::Accepted;
        EXPECT_EQ(SKLADNIK(&d, TfrmZalSzcz, eTytul)->text(), "Nowy tytuł");
    };
    okno.bModyfikujClick();
    EXPECT_TRUE(otwarty);
    // The only message is the server's busy text.
    EXPECT_EQ(wiadomosci.texts(), QStringList{serverBusyText()});
    b.rollback();
    // After the rollback the stored title is the original, so the window's save wrote nothing.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT TYTUL FROM OZALACZNIK WHERE Id = 1")).toString(), "Instrukcja obsługi");
}

// Another database error is shown with its text, and nothing new is listed.
TEST_F(Zalaczniki, OtherErrorsAreShown)
{
    // Inserts into OZALACZNIK fail with a text containing "blad testowy", as checked below.
    wstawianieZawodzi(t, "OZALACZNIK");
    wDialogu = [](TfrmZalSzcz &d) {
        SKLADNIK(&d, TfrmZalSzcz, eNrZal)->setText("2");
        SKLADNIK(&d, TfrmZalSzcz, bOK)->click();
    };
    okno.bDodajClick();
    ASSERT_EQ(wiadomosci.texts().size(), 1);
    EXPECT_TRUE(wiadomosci.last().contains("blad testowy")) << wiadomosci.last().toStdString();
    EXPECT_EQ(wiadomosci.messages().first().kind, MessageKind::Error);
    EXPECT_EQ(SKLADNIK(&okno, TfrmZalaczniki, DBGrid1)->rowCount(), 1);
    // The dialog still holds an attachment with Id -1, so a second OK would insert again.
    EXPECT_EQ(frmZalSzcz->zalacznik().Id, -1) << "still a new attachment for another try";
}

// zablokujStanowisko returns false when the session is taken and true when it is refused, after
// showing the refusal text.
TEST_F(Zalaczniki, SecondComputerIsRefusedTheStationSession)
{
    QSqlDatabase a = t.open(QStringLiteral("PC-A"), QStringLiteral("PC-A"));
    QSqlDatabase b = drugi();
    EXPECT_FALSE(Blokady(a, QStringLiteral("PC-A"), false).zablokujStanowisko(10));
    EXPECT_TRUE(Blokady(b, QStringLiteral("PC-B"), false).zablokujStanowisko(10));
    // The refusal text quotes the time of the holder's session start, read back from OStanow.
    const QDateTime czas = t.scalar(QStringLiteral("SELECT CzasRozp FROM OStanow WHERE Id = 10")).toDateTime();
    EXPECT_EQ(wiadomosci.texts(),
              QStringList{lockRefusalText(QStringLiteral("Dostęp do danych o stanowisku został zablokowany  o godzinie "),
                                          czas, "PC-A")});
    // The refused computer does not overwrite the holder's name.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT CompName FROM OStanow WHERE Id = 10")).toString(), "PC-A");
}

} // namespace
