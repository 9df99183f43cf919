/*
 * Tests TfrmStrukt, the element dialog, mostly on its own. WczytajElement loads a TStrukt, or
 * clears the dialog for a new element of the given type. bOkClick checks name, date and code,
 * ZapiszElement copies the fields back, and bZnakFirmClick picks a logo from the folder named in
 * the ini file. SetUp points the global MyIniFile at an ini in a temporary folder, which also
 * holds the logo images. dialog() builds one dialog and reuses it across a test's cases, so each
 * load must replace what the previous case left.
 */
#include "core/settings/TMyIniFile.h"
#include "core/login/Sesja.h"
#include "core/structure/TfrmStrukt.h"
#include "core/structure/TfrmtvStrukt.h"
#include "editor_fixture.h"
#include "platform/Dialogs.h"
#include "ui_TfrmStrukt.h"
#include "support/SkladnikFormy.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace brym;
using brym::test::EditorDatabaseTest;

namespace {

class ElementDialogTest : public EditorDatabaseTest {
protected:
    void SetUp() override
    {
        EditorDatabaseTest::SetUp();
        // The ini lives in the temporary folder; TearDown clears MyIniFile before ini is
        // destroyed.
        ini = std::make_unique<TMyIniFile>(folder.filePath("otva.ini"));
        MyIniFile = ini.get();
    }
    void TearDown() override
    {
        // The dialog goes first, then the global pointer, then the base fixture's state.
        dlg.reset();
        MyIniFile = nullptr;
        EditorDatabaseTest::TearDown();
    }
    TfrmStrukt &dialog()
    {
        // Built on first use and kept for the test's remaining cases.
        if (!dlg)
            dlg = std::make_unique<TfrmStrukt>();
        return *dlg;
    }
    // The dialog looks for logos in the folder stored under GLOBAL/pathLogo.
    void folderLogo(const QString &sciezka) { ini->ZapiszStr("GLOBAL", "pathLogo", sciezka); }
    QString logo(const QString &nazwa, QSize rozmiar)
    {
        // Writes a red image of the given size into the temporary folder and returns its full
        // path.
        QImage obraz(rozmiar, QImage::Format_RGB32);
        obraz.fill(Qt::red);
        const QString sciezka = folder.filePath(nazwa);
        EXPECT_TRUE(obraz.save(sciezka));
        return sciezka;
    }
    // Station 40 has no database row; kontynuacja becomes its IDKontynStan.
    std::unique_ptr<TStrukt> stanowisko(int kontynuacja)
    {
        auto s = std::make_unique<TStrukt>();
        s->Id = 40;
        s->TypStrukt = 1;
        s->SkrotNazwa = "Nowa";
        s->DataUtw = kDawno;
        s->Stanowisko()->IDKontynStan = kontynuacja;
        return s;
    }
    QStringList kontynuacje()
    {
        QStringList lista;
        for (int i = 0; i < SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->count(); ++i)
            lista << SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->itemText(i);
        return lista;
    }

    QTemporaryDir folder;
    std::unique_ptr<TMyIniFile> ini;
    std::unique_ptr<TfrmStrukt> dlg;
};

TEST_F(ElementDialogTest, ANewElementOrStationStartsEmptyOnTheReferenceDate)
{
    przedsiebiorstwo();
    struct Case {
        int typ;
        bool panelStanowiska, zakladkaDodatkowa;
    } cases[] = {{0, false, true}, {1, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typ);
        // Old text is put in first, to show that loading a new element clears it.
        SKLADNIK(&dialog(), TfrmStrukt, mNazSkr)->setText("stare");
        SKLADNIK(&dialog(), TfrmStrukt, mmOpis)->setPlainText("stary opis");
        ASSERT_TRUE(dialog().WczytajElement(nullptr, c.typ));
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, mNazSkr)->text(), "");
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, mmOpis)->toPlainText(), "");
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, eDataUtw)->text(), "2024-05-06");
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->currentText(), "Bez kontynuacji");
        // Type 0 hides the station panel and shows the second tab; type 1 does the opposite.
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, pStanow)->isVisibleTo(&dialog()), c.panelStanowiska);
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, pgStrukt)->isTabVisible(1), c.zakladkaDodatkowa);
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << "a new element has no logo to miss";
}

TEST_F(ElementDialogTest, TheContinuationListIsReadAfreshForEveryElement)
{
    przedsiebiorstwo();
    element(20, 5, 1, 1, "S4", "Lakiernia");
    // Station 20 is created on 2024-06-01, after the reference date kDzien.
    ASSERT_TRUE(exec("UPDATE OStrukt SET DataUtw = ? WHERE Id = 20", {QDateTime(QDate(2024, 6, 1), QTime(0, 0))}));
    auto nowa = stanowisko(20);
    folderLogo(folder.path());
    // While the reference date precedes its creation, station 20 is missing from the list, which
    // holds the three fixture stations sorted by name. Continuation 20 is reported unknown and the
    // load fails.
    EXPECT_FALSE(dialog().WczytajElement(nowa.get(), 1)) << "created after the reference date";
    EXPECT_EQ(messages.last(), " Nieznany identyfikator stanowiska! : 20");
    EXPECT_EQ(kontynuacje(), QStringList({"Bez kontynuacji", "Magazyn", "Spawalnia", "Tokarnia"}));

    // With the reference date moved to 2024-06-01, loading again reads the list anew, and
    // Lakiernia is selected.
    brym::Sesja::setDataOdniesienia(QDate(2024, 6, 1));
    ASSERT_TRUE(dialog().WczytajElement(nowa.get(), 1));
    EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->currentText(), "Lakiernia");
    EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->currentData().toInt(), 20);
}

TEST_F(ElementDialogTest, AnUnknownContinuationKeyLeavesTheEditorCleanly)
{
    przedsiebiorstwo();
    // Tokarnia is made to continue station 999, which has no row.
    ASSERT_TRUE(exec("UPDATE OStanow SET IDKontynStan = 999 WHERE Id = 10"));
    zaloguj(2);
    TfrmtvStrukt okno;
    int pokazania = 0;
    okno.setPokazDialog([&](TfrmStrukt &) { return ++pokazania, true; });
    okno.Przygotuj();
    okno.tvStrukt()->setCurrentItem(wezel(okno.tvStrukt(), 10));
    okno.tvStruktClick();
    // The unknown key stops the modify before the dialog is shown; the station is not left held
    // and nothing counts as changed.
    okno.bModyfClick();
    EXPECT_EQ(messages.last(), " Nieznany identyfikator stanowiska! : 999");
    EXPECT_EQ(pokazania, 0);
    EXPECT_FALSE(okno.zmieniono());
    EXPECT_TRUE(otwarteSesje().isEmpty());
}

TEST_F(ElementDialogTest, TheLogoIsLoadedFromItsFolderAndAMissingNamedLogoOfAnElementReported)
{
    folderLogo(folder.path());
    struct Case {
        const char *plik;
        QSize obraz;
        int typ;
        bool komunikat;
        QRect ramka;
    } cases[] = {
        {"", {}, 0, false, QRect(0, 0, 200, 100)}, // no logo named: nothing to report
        {"brak.png", {}, 0, true, QRect(0, 0, 200, 100)},
        {"szeroki.png", {400, 100}, 0, false, QRect(0, 25, 200, 50)},
        {"maly.png", {50, 20}, 0, false, QRect(75, 40, 50, 20)},
        {"", {}, 1, false, QRect(0, 0, 200, 100)}, // a station shows no logo
        {"brak.png", {}, 1, false, QRect(0, 0, 200, 100)},
    };
    // The logo frame is 200 by 100. A 400x100 image is scaled to 200x50 and centred at y 25; a
    // 50x20 one keeps its size and is centred at 75,40.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.plik) + " type " + std::to_string(c.typ));
        messages.clear();
        // Cases without a size have no file, as with brak.png.
        if (!c.obraz.isEmpty())
            logo(c.plik, c.obraz);
        auto element = stanowisko(0);
        element->TypStrukt = c.typ;
        element->PlikLogo = c.plik;
        ASSERT_TRUE(dialog().WczytajElement(element.get(), c.typ));
        // Only an element of type 0 with a named logo reports a missing file; the message joins
        // the folder and the name.
        if (c.komunikat)
            EXPECT_EQ(messages.texts(), QStringList({"Brak pliku ze znakiem firmowym w następującej lokalizacji :\r\n"
                                                     + folder.path() + "/" + c.plik}));
        else
            EXPECT_TRUE(messages.messages().isEmpty());
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, imLogo)->pixmap().isNull(), c.obraz.isEmpty());
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, imLogo)->geometry(), c.ramka);
        // The name is kept even when its file is missing.
        EXPECT_EQ(dialog().plikLogo(), c.plik);
    }
}

TEST_F(ElementDialogTest, TheLogoMustBeChosenFromTheLogoFolder)
{
    DialogRecorder wybory;
    QTemporaryDir inny;
    const QString wPorzadku = logo("znak.png", {80, 40});
    struct Case {
        QString folder, wybor, komunikat, plik;
    } cases[] = {
        {"", "", "Skontaktuj się z administratorem, \n\rw celu ustalenia ścieżki dostępu do znaku firmowego!", ""},
        {folder.path(), inny.filePath("znak.png"), "Błąd ! Proszę wybrać nastepującą lokalizację: \n\r" + folder.path(), ""},
        {folder.path(), "", "", ""},
        {folder.path(), wPorzadku, "", "znak.png"},
    };
    // Before each case the dialog is reloaded blank and the folder set. An empty folder sends the
    // user to the administrator and opens no file dialog. A file from another folder is refused
    // with the right folder named, an empty answer cancels quietly, and a file in the folder is
    // kept by its bare name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wybor.toStdString());
        messages.clear();
        dialog().WczytajElement(nullptr, 0);
        folderLogo(c.folder);
        if (!c.folder.isEmpty()) // without a folder no dialog opens
            wybory.queueAnswers({c.wybor});
        dialog().bZnakFirmClick();
        EXPECT_EQ(messages.last(), c.komunikat);
        EXPECT_EQ(dialog().plikLogo(), c.plik);
    }
    ASSERT_FALSE(wybory.calls().isEmpty());
    EXPECT_EQ(wybory.calls().last().caption, "Wybierz plik ze znakiem firmowym");
    EXPECT_EQ(wybory.calls().last().dir, folder.path());
}

TEST_F(ElementDialogTest, NameAndADateOfTheProgramsFormatAreRequired)
{
    struct Case {
        const char *nazwa, *data;
        bool ok;
    } cases[] = {
        {"Zakład", "2024-05-06", true},
        {"", "2024-05-06", false},
        {"Zakład", "", false},
        {"Zakład", "06.05.2024", false},
        {"Zakład", "2024-13-45", false},
    };
    // Shown, since focus only reaches visible widgets.
    dialog().show();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.nazwa) + " " + c.data);
        messages.clear();
        // Each case starts on the second tab with the code focused, so a refusal visibly returns
        // to the first tab and the name field.
        SKLADNIK(&dialog(), TfrmStrukt, pgStrukt)->setCurrentIndex(1);
        SKLADNIK(&dialog(), TfrmStrukt, mKod)->setFocus();
        SKLADNIK(&dialog(), TfrmStrukt, mNazSkr)->setText(c.nazwa);
        SKLADNIK(&dialog(), TfrmStrukt, eDataUtw)->setText(c.data);
        // The date must be a real date in yyyy-MM-dd: 06.05.2024 and 2024-13-45 are both refused
        // like a missing one.
        EXPECT_EQ(dialog().bOkClick(), c.ok);
        if (c.ok)
            continue;
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.last(), "Element struktury musi posiadać określoną nazwę i datę utworzenia");
        EXPECT_EQ(messages.messages().first().caption, "Uwaga!");
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, pgStrukt)->currentIndex(), 0);
        EXPECT_EQ(dialog().focusWidget(), SKLADNIK(&dialog(), TfrmStrukt, mNazSkr));
    }
}

// The structure file parts its lines at "," and "|": a code holding one, or a control
// character, is refused and the dialog stays open on it.
TEST_F(ElementDialogTest, ACodeTheStructureFileCannotCarryIsRefused)
{
    dialog().show();
    for (const char *kod : {"01,02", "0|1", "0\t1"}) {
        SCOPED_TRACE(kod);
        messages.clear();
        SKLADNIK(&dialog(), TfrmStrukt, pgStrukt)->setCurrentIndex(1);
        SKLADNIK(&dialog(), TfrmStrukt, mNazSkr)->setText("Dział");
        SKLADNIK(&dialog(), TfrmStrukt, mKod)->setText(kod);
        SKLADNIK(&dialog(), TfrmStrukt, eDataUtw)->setText("2024-05-06");
        EXPECT_FALSE(dialog().bOkClick());
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.last(), "Kod elementu struktury nie może zawierać znaków \",\" i \"|\" ani znaków sterujących");
        EXPECT_EQ(messages.messages().first().caption, "Uwaga!");
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, pgStrukt)->currentIndex(), 0);
        EXPECT_EQ(dialog().focusWidget(), SKLADNIK(&dialog(), TfrmStrukt, mKod));
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, mKod)->text(), kod);
    }
    // A hyphen is allowed; the name and date remain from the last case.
    SKLADNIK(&dialog(), TfrmStrukt, mKod)->setText("01-02");
    EXPECT_TRUE(dialog().bOkClick());
}

TEST_F(ElementDialogTest, EveryFieldGoesBackToItsColumn)
{
    przedsiebiorstwo();
    dialog().WczytajElement(nullptr, 1);
    for (QLineEdit *pole : dialog().findChildren<QLineEdit *>())
        pole->setText(pole->objectName());
    // The date and continuation need valid values, so they are set after the loop.
    SKLADNIK(&dialog(), TfrmStrukt, eDataUtw)->setText("2023-02-03");
    SKLADNIK(&dialog(), TfrmStrukt, mmOpis)->setPlainText("opis");
    SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->setCurrentIndex(SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->findData(11));
    TStrukt s;
    s.Id = 40;
    s.TypStrukt = 1;
    dialog().ZapiszElement(&s, 1);
    // Each edit holds its own name (cut to its limit): a value from the wrong edit shows.
    TfrmStrukt *u = &dialog();
    const std::pair<QString, QLineEdit *> pola[] = {
        {s.SkrotNazwa, SKLADNIK(u, TfrmStrukt, mNazSkr)}, {s.Kod, SKLADNIK(u, TfrmStrukt, mKod)},           {s.Nazwa, SKLADNIK(u, TfrmStrukt, mNazwa)},     {s.Gmina, SKLADNIK(u, TfrmStrukt, mGmina)},
        {s.Miejscow, SKLADNIK(u, TfrmStrukt, mMiejscowosc)}, {s.Adres, SKLADNIK(u, TfrmStrukt, mAdres)},   {s.KodPocz, SKLADNIK(u, TfrmStrukt, eKodPocz)}, {s.Telefon, SKLADNIK(u, TfrmStrukt, eTelefon)},
        {s.Fax, SKLADNIK(u, TfrmStrukt, eFax)},             {s.Email, SKLADNIK(u, TfrmStrukt, eEmail)},    {s.NIP, SKLADNIK(u, TfrmStrukt, eNIP)},         {s.NrRegon, SKLADNIK(u, TfrmStrukt, eNrRegon)},
        {s.KodEKD, SKLADNIK(u, TfrmStrukt, eKodEKD)},       {s.KodPKD, SKLADNIK(u, TfrmStrukt, eKodPKD)},  {s.NrPIS, SKLADNIK(u, TfrmStrukt, eNrPIS)},     {s.BranzaKGN, SKLADNIK(u, TfrmStrukt, eBranzaKGN)},
        {s.Stanowisko()->Lokalizacja, SKLADNIK(u, TfrmStrukt, eLokalizacja)}, {s.Stanowisko()->NumerRej, SKLADNIK(u, TfrmStrukt, eNumerRej)},
    };
    for (const auto &[wartosc, pole] : pola) {
        EXPECT_FALSE(pole->text().isEmpty());
        EXPECT_EQ(wartosc, pole->text()) << pole->objectName().toStdString();
    }
    EXPECT_EQ(s.Stanowisko()->Opis, "opis");
    EXPECT_EQ(s.DataUtw, QDateTime(QDate(2023, 2, 3), QTime(0, 0)));
    EXPECT_EQ(s.Stanowisko()->IDKontynStan, 11);
}

TEST_F(ElementDialogTest, AViewOnlyUserGetsCloseAndCannotChangeAnything)
{
    struct Case {
        int azakl;
        bool podglad;
    } cases[] = {{2, false}, {1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.azakl);
        // Users are removed so zaloguj can insert user 7 again with the next right.
        ASSERT_TRUE(exec("DELETE FROM APRAWADOSTEPU"));
        zaloguj(c.azakl);
        dialog().WczytajElement(nullptr, 1);
        // Przygotuj applies the logged-in user's right: with AZAKL 1 only the close button shows
        // and every field is read-only.
        dialog().Przygotuj();
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, bZamknij)->isVisibleTo(&dialog()), c.podglad);
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, bOk)->isVisibleTo(&dialog()), !c.podglad);
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, bAnul)->isVisibleTo(&dialog()), !c.podglad);
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, bZnakFirm)->isEnabled(), !c.podglad);
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, cmbStareStanowisko)->isEnabled(), !c.podglad);
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, mmOpis)->isReadOnly(), c.podglad);
        for (QLineEdit *pole : dialog().findChildren<QLineEdit *>())
            EXPECT_EQ(pole->isReadOnly(), c.podglad) << pole->objectName().toStdString();
        EXPECT_EQ(SKLADNIK(&dialog(), TfrmStrukt, pgStrukt)->currentIndex(), 0);
    }
}

TEST(ElementDialogLimits, FieldsKeepTheirColumnsLimits)
{
    // Needs only the Qt application: no database or login.
    brym::test::aplikacjaEdytora();
    TfrmStrukt d;
    const std::pair<QLineEdit *, int> limity[] = {
        {SKLADNIK(&d, TfrmStrukt, mNazSkr), 100},   {SKLADNIK(&d, TfrmStrukt, mKod), 50},       {SKLADNIK(&d, TfrmStrukt, eDataUtw), 10},  {SKLADNIK(&d, TfrmStrukt, eLokalizacja), 200},
        {SKLADNIK(&d, TfrmStrukt, eNumerRej), 50},  {SKLADNIK(&d, TfrmStrukt, mNazwa), 250},    {SKLADNIK(&d, TfrmStrukt, mGmina), 80},    {SKLADNIK(&d, TfrmStrukt, mMiejscowosc), 80},
        {SKLADNIK(&d, TfrmStrukt, mAdres), 80},     {SKLADNIK(&d, TfrmStrukt, eKodPocz), 6},    {SKLADNIK(&d, TfrmStrukt, eTelefon), 12},  {SKLADNIK(&d, TfrmStrukt, eFax), 12},
        {SKLADNIK(&d, TfrmStrukt, eNIP), 20},       {SKLADNIK(&d, TfrmStrukt, eNrRegon), 16},   {SKLADNIK(&d, TfrmStrukt, eNrPIS), 8},     {SKLADNIK(&d, TfrmStrukt, eKodEKD), 8},
        {SKLADNIK(&d, TfrmStrukt, eKodPKD), 7},     {SKLADNIK(&d, TfrmStrukt, eBranzaKGN), 3},  {SKLADNIK(&d, TfrmStrukt, eEmail), 38},
    };
    for (const auto &[pole, limit] : limity)
        EXPECT_EQ(pole->maxLength(), limit) << pole->objectName().toStdString();
}

// A logo file name longer than its column is refused in the dialog: the kept logo and the
// typed fields stay, and the editor's session saves at OK.
TEST_F(ElementDialogTest, ALogoNameLongerThanItsColumnIsRefusedAndNothingTypedIsLost)
{
    przedsiebiorstwo();
    zaloguj(2);
    folderLogo(folder.path());
    DialogRecorder wybory;
    const QString miesci = logo(QString(28, 'c') + ".png", {80, 40}).section('/', -1);  // 32 characters
    const QString dluzsza = logo(QString(29, 'b') + ".png", {80, 40}).section('/', -1); // 33
    // 60 letters plus .png make 64 characters, double the limit that the 32-character name just
    // meets.
    const QString najdluzsza = logo(QString(60, 'a') + ".png", {80, 40}).section('/', -1);
    ASSERT_EQ(miesci.size(), 32);

    TfrmtvStrukt okno;
    okno.setPokazDialog([&](TfrmStrukt &d) {
        SKLADNIK(&d, TfrmStrukt, mNazSkr)->setText("Nowy wydział");
        SKLADNIK(&d, TfrmStrukt, mKod)->setText("N");
        // Inside the dialog the three logos are chosen in turn; each refusal keeps the earlier
        // choice and the typed name and code.
        for (const QString &wybor : {miesci, dluzsza, najdluzsza}) {
            wybory.queueAnswers({folder.filePath(wybor)});
            d.bZnakFirmClick();
        }
        return d.bOkClick();
    });
    okno.Przygotuj();
    okno.tvStrukt()->setCurrentItem(wezel(okno.tvStrukt(), 1));
    okno.tvStruktClick();
    okno.bDodajClick();
    // frmStrukt still points at the dialog after the add has returned.
    ASSERT_TRUE(frmStrukt);
    const QString odmowa = "Nazwa pliku ze znakiem firmowym może mieć najwyżej 32 znaki:\r\n";
    EXPECT_EQ(messages.texts(), QStringList({odmowa + dluzsza, odmowa + najdluzsza}));
    EXPECT_EQ(frmStrukt->plikLogo(), miesci);
    EXPECT_FALSE(SKLADNIK(frmStrukt, TfrmStrukt, imLogo)->pixmap().isNull()) << "the kept logo is still shown";
    EXPECT_EQ(SKLADNIK(frmStrukt, TfrmStrukt, mNazSkr)->text(), "Nowy wydział");

    // At the editor's OK the new element, key 13 under Zakład, is saved with the 32-character logo
    // name.
    ASSERT_TRUE(okno.bOkClick());
    EXPECT_EQ(rows("SELECT IDRodzStrukt, Kod, SkrotNazwa, PlikLogo FROM OStrukt WHERE Id = 13"),
              QList<QVariantList>({{1, "N", "Nowy wydział", miesci}}));
}

} // namespace
