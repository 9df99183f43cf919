/*
 * Tests the structure editor window's export of a tree branch to a text file, and its import back
 * under a chosen node. Two layouts are covered: one with the codes of the ancestors before a "|"
 * field, and one with tab indentation. The tests also check refused rows, the listing of those
 * rows and memory use on large files. StructureFileTest extends EditorDatabaseTest: it sets a
 * temporary home, calls przedsiebiorstwo and zaloguj(2), and opens a prepared TfrmtvStrukt wired
 * to a progress recorder. File dialogs answer from a queue, and the error-list opener is replaced
 * by one that records its arguments. wybierz, eksportuj and importuj combine node selection, the
 * layout box and a queued file name before pressing the button; obraz renders the tree as indented
 * text so that whole trees compare in one expectation.
 */
#include "core/settings/Openers.h"
#include "core/structure/PlikStruktury.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/structure/TfrmtvStrukt.h"
#include "editor_fixture.h"
#include "platform/Dialogs.h"
#include "support/FolderTestu.h"
#include "support/Need.h"
#include "support/PamiecProcesu.h"
#include "support/SkladnikFormy.h"
#include "support/TestFiles.h"
#include "ui_TfrmtvStrukt.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace brym;
using brym::test::EditorDatabaseTest;
using brym::test::need;

namespace {

// Records each start as caption:maximum and counts steps and finishes, so tests can check the
// progress bar's caption, its maximum and how far it went.
struct PostepPliku : PostepDrzewa {
    void start(const QString &caption, int maximum) override { podpisy << caption + ":" + QString::number(maximum); }
    void step() override { ++kroki; }
    void finish() override { ++zamkniecia; }
    QStringList podpisy;
    int kroki = 0, zamkniecia = 0;
};

class StructureFileTest : public EditorDatabaseTest {
protected:
    void SetUp() override
    {
        EditorDatabaseTest::SetUp();
        ASSERT_TRUE(home.isValid());
        qputenv("BRYM_HOME", home.path().toUtf8());
        przedsiebiorstwo();
        zaloguj(2);
        okno = std::make_unique<TfrmtvStrukt>();
        okno->setPostep(&postep);
        okno->Przygotuj();
        // The error-list opener only records the listing's path and context and opens nothing. It
        // is unregistered in TearDown, before the window goes.
        Openers::registerOpener(opener::kListaBledow, [this](QWidget *, const QVariantList &args) {
            listy << args;
            return QVariant();
        });
    }
    void TearDown() override
    {
        Openers::unregisterOpener(opener::kListaBledow);
        okno.reset();
        brym::test::przywrocFolderProgramu();
        EditorDatabaseTest::TearDown();
    }
    QTreeWidget *tree() const { return okno->tvStrukt(); }
    void wybierz(int id)
    {
        tree()->setCurrentItem(EditorDatabaseTest::wezel(tree(), id));
        // The click handler is run directly because the buttons' states and the node an import
        // goes under follow from it.
        okno->tvStruktClick();
    }
    QString plik(const QString &nazwa) const { return QDir(home.path()).filePath(nazwa); }
    QString czytaj(const QString &sciezka) const
    {
        QFile f(sciezka);
        // An absent or unreadable file reads as an empty string, so an expected "" also covers a
        // file that was never created.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool zapisz(const QString &sciezka, const QByteArray &tresc) const
    {
        QFile f(sciezka);
        // True only if the file opened and every byte was written.
        return f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size();
    }
    // The tree as text: each node's text indented by its depth, in tree order.
    QStringList obraz() const
    {
        QStringList linie;
        // The iterator walks the tree depth-first, parents before children. The depth is the count
        // of ancestors, shown as two spaces per level.
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            int glebokosc = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++glebokosc;
            linie << QString(glebokosc * 2, ' ') + (*it)->text(0);
        }
        return linie;
    }
    void eksportuj(int id, bool wgKodow, const QString &nazwa)
    {
        wybierz(id);
        // The box's handler runs after the state changes. A checked box means the by-codes layout.
        SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->setChecked(wgKodow);
        okno->cbTypWczZapClick();
        // The queued name is what the save dialog returns.
        dialogi.queueAnswers({plik(nazwa)});
        okno->bZapiszClick();
    }
    void importuj(const QString &nazwa)
    {
        dialogi.queueAnswers({plik(nazwa)});
        okno->bWczytajClick();
    }

    QTemporaryDir home;
    std::unique_ptr<TfrmtvStrukt> okno;
    PostepPliku postep;
    DialogRecorder dialogi;
    QList<QVariantList> listy;
};

TEST_F(StructureFileTest, ExportOfATopLevelElementByCodesAndOfAMiddleChild)
{
    EXPECT_TRUE(SKLADNIK(okno, TfrmtvStrukt, bZapisz)->isEnabled());
    EXPECT_EQ(SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->text(), "wg kodów");
    eksportuj(1, true, "a.txt");
    ASSERT_EQ(dialogi.calls().size(), 1);
    EXPECT_EQ(dialogi.calls()[0].kind, "save");
    // The save dialog starts at struktura.txt in the home folder.
    EXPECT_EQ(dialogi.calls()[0].dir, plik("struktura.txt"));
    // Each by-codes row lists the codes of its ancestors, then "|", then name, code, type and
    // date. A top-level row starts with "|", and rows follow tree order, so Dział's station comes
    // before Tokarnia.
    EXPECT_EQ(czytaj(plik("a.txt")), "|,Zakład,A,0,2020-01-01\nA,|,Wydział,W,0,2020-01-01\nA,W,|,Dział,D,0,2020-01-01\n"
                                     "A,W,D,|,Spawalnia,S2,1,2020-01-01\nA,W,|,Tokarnia,S1,1,2020-01-01\n");
    EXPECT_EQ(messages.texts(), QStringList({"Wybrany element struktury przedsiębiorstwa został zapisany w pliku"}));
    EXPECT_EQ(postep.podpisy, QStringList({"Zapisywanie wybranego elementu struktury przedsiębiorstwa:7"}));
    // Five rows give five steps and one finish, while the caption carries a maximum of 7.
    EXPECT_EQ(postep.kroki, 5);
    EXPECT_EQ(postep.zamkniecia, 1);

    // A middle child: its branch ends at its next sibling; without an extension ".txt" is added.
    eksportuj(3, false, "b");
    // Under indentation, the branch's root has no tab and each level below adds one. Tokarnia, the
    // next sibling of Dział, is not part of the branch.
    EXPECT_EQ(czytaj(plik("b.txt")), "Dział,D,0,2020-01-01\n\tSpawalnia,S2,1,2020-01-01\n");
    EXPECT_EQ(SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->text(), "wg tabulacji");

    // A code the file could not carry back: refused before anything is written.
    messages.clear();
    // A comma in a child's code is enough to refuse the whole export. The code is restored
    // afterwards so the later steps work on the original tree.
    StrukturaDrzewa::strukt(EditorDatabaseTest::wezel(tree(), 3))->Kod = QStringLiteral("01,02");
    eksportuj(1, true, "c.txt");
    EXPECT_EQ(messages.texts(), QStringList({"Wybranego elementu struktury przedsiębiorstwa nie można zapisać w pliku: "
                                             "kod \"01,02\" zawiera znak \",\", \"|\" lub znak sterujący"}));
    EXPECT_FALSE(QFile::exists(plik("c.txt")));
    StrukturaDrzewa::strukt(EditorDatabaseTest::wezel(tree(), 3))->Kod = QStringLiteral("D");

    // A cancelled dialog writes nothing; nothing of the editor changed.
    messages.clear();
    // No answer is queued, so the dialog returns no file.
    okno->bZapiszClick();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(okno->zmieniono());
}

TEST_F(StructureFileTest, AnIndentationExportImportedUnderAnotherElementIsWrittenAtOkAndASecondImportIsRefused)
{
    eksportuj(2, true, "w.txt"); // by codes ...
    // The second export overwrites the first, so the file ends up indented.
    eksportuj(2, false, "w.txt"); // ... then by indentation, over it
    SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->setChecked(true);
    okno->cbTypWczZapClick();
    // Node 5 is the element the branch is imported under, shown as Biuro below.
    wybierz(5);
    messages.clear();
    postep = PostepPliku();
    importuj("w.txt");
    // The box was set to codes, yet the indented first line switches it to indentation.
    EXPECT_EQ(SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->text(), "wg tabulacji") << "the file's first line decides the layout";
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->isChecked());
    EXPECT_EQ(messages.texts(), QStringList({"Struktura przedsiębiorstwa została wczytana z pliku"}));
    EXPECT_EQ(postep.podpisy, QStringList({"Wczytywanie struktury przedsiębiorstwa:4"}));
    EXPECT_EQ(postep.kroki, 4);
    EXPECT_TRUE(okno->zmieniono());
    // Four new rows raise the key counter from 12 to 16. Nothing reaches the database until OK.
    EXPECT_EQ(okno->licznikKluczy(), 16);
    const QStringList poImporcie = obraz();
    EXPECT_EQ(poImporcie, QStringList({"[B] Biuro", "  [S3] Magazyn", "  [W] Wydział", "    [D] Dział", "      [S2] Spawalnia",
                                       "    [S1] Tokarnia", "[A] Zakład", "  [W] Wydział", "    [D] Dział",
                                       "      [S2] Spawalnia", "    [S1] Tokarnia"}));
    EXPECT_EQ(czytaj(plik("BRYM_BL.TXT")), "");

    // The same file again under the same element: every row is refused and the tree stays.
    messages.clear();
    // The Yes answer to the question opens the listing through the recorded opener.
    messages.scriptAnswers({Answer::Yes});
    importuj("w.txt");
    const QString lista = plik("BRYM_BL.TXT");
    EXPECT_EQ(messages.texts(),
              QStringList({"Błędne wiersze zostały zapisane do pliku : " + lista
                           + "\rŻadne dane z pliku tekstowego nie zostały wczytane do bazy danych !!!"
                             "\rPokazać zawartość pliku z błędami ?"}));
    EXPECT_EQ(messages.messages().value(0).kind, MessageKind::Question);
    // Each entry holds the reason with its line number, then the original line indented by six
    // spaces, then a line with one space. Row 1 repeats an existing code; the rows below it then
    // have no parent to go under.
    EXPECT_EQ(czytaj(lista),
              "element o podanym kodzie istnieje już w strukturze przedsiębiorstwa występujący w wierszu nr : 1\n"
              "      Wydział,W,0,2020-01-01\n \n"
              "brak możliwości przyporządkowania danego elementu do struktury przedsiębiorstwa występujący w wierszu nr : 2\n"
              "      \tDział,D,0,2020-01-01\n \n"
              "brak możliwości przyporządkowania danego elementu do struktury przedsiębiorstwa występujący w wierszu nr : 3\n"
              "      \t\tSpawalnia,S2,1,2020-01-01\n \n"
              "brak możliwości przyporządkowania danego elementu do struktury przedsiębiorstwa występujący w wierszu nr : 4\n"
              "      \tTokarnia,S1,1,2020-01-01\n \n");
    EXPECT_EQ(listy, QList<QVariantList>({{lista, TfrmtvStrukt::kKontekstBledowTabulacji}}));
    // One refused row is enough for the whole import to be dropped, so the tree and the key
    // counter stay as after the first import.
    EXPECT_EQ(obraz(), poImporcie);
    EXPECT_EQ(okno->licznikKluczy(), 16);

    ASSERT_TRUE(okno->bOkClick());
    // OK writes the imported rows with the Ids the editor gave them. Parents chain through the new
    // Ids, NrPoz is the depth under the top level (1, 2, 3 and 2), and the two stations also get
    // OStanow rows.
    EXPECT_EQ(rows("SELECT Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, Nazwa, DataUtw, Usuniety FROM OStrukt "
                   "WHERE Id > 12 ORDER BY Id"),
              QList<QVariantList>({{13, 5, 1, 0, "W", "Wydział", "", kDawno, 0},
                                   {14, 13, 2, 0, "D", "Dział", "", kDawno, 0},
                                   {15, 14, 3, 1, "S2", "Spawalnia", "", kDawno, 0},
                                   {16, 13, 2, 1, "S1", "Tokarnia", "", kDawno, 0}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OStanow WHERE Id IN (15, 16)").toInt(), 2);
}

TEST_F(StructureFileTest, TheProgramsOwnIndentationExportOfANameWithABarReadsBackIdentical)
{
    // The exported branch's first element is named with a "|"; an empty line is added.
    QTreeWidgetItem *w = EditorDatabaseTest::wezel(tree(), 2);
    StrukturaDrzewa::strukt(w)->SkrotNazwa = QStringLiteral("Wydział | Produkcja");
    w->setText(0, QStringLiteral("[W] Wydział | Produkcja"));
    eksportuj(2, false, "p.txt");
    ASSERT_EQ(czytaj(plik("p.txt")), "Wydział | Produkcja,W,0,2020-01-01\n\tDział,D,0,2020-01-01\n"
                                     "\t\tSpawalnia,S2,1,2020-01-01\n\tTokarnia,S1,1,2020-01-01\n");
    // An empty line is put before the last row to show that empty lines are skipped.
    ASSERT_TRUE(zapisz(plik("p.txt"), czytaj(plik("p.txt")).replace("\n\tTokarnia", "\n\n\tTokarnia").toUtf8()));
    // A "|" inside the name does not make the first line read as the by-codes layout.
    SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->setChecked(true); // the box says codes: the file says otherwise
    okno->cbTypWczZapClick();
    wybierz(5);
    messages.clear();
    importuj("p.txt");
    EXPECT_EQ(messages.texts(), QStringList({"Struktura przedsiębiorstwa została wczytana z pliku"}));
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->isChecked());
    EXPECT_EQ(obraz(), QStringList({"[B] Biuro", "  [S3] Magazyn", "  [W] Wydział | Produkcja", "    [D] Dział",
                                    "      [S2] Spawalnia", "    [S1] Tokarnia", "[A] Zakład", "  [W] Wydział | Produkcja",
                                    "    [D] Dział", "      [S2] Spawalnia", "    [S1] Tokarnia"}));
}

TEST_F(StructureFileTest, AnyRefusedRowLeavesTheTreeAsItWasAndNoOpensNoListing)
{
    // The first row is valid but the second has type 2, so neither is taken. CRLF line ends are
    // accepted, and the listing shows the line without its CR.
    ASSERT_TRUE(zapisz(plik("z.txt"), "A,|,Nowy,N1,0,2020-01-01\r\nA,|,Zly,N2,2,2020-01-01\r\n"));
    wybierz(1);
    const QStringList przed = obraz();
    messages.scriptAnswers({Answer::No});
    importuj("z.txt");
    EXPECT_EQ(obraz(), przed);
    EXPECT_FALSE(okno->zmieniono());
    // The counter stays at 12, and the No answer leaves the opener unused.
    EXPECT_EQ(okno->licznikKluczy(), 12);
    EXPECT_TRUE(listy.isEmpty());
    EXPECT_EQ(czytaj(plik("BRYM_BL.TXT")),
              "bledny typ elementu struktury występujący w wierszu nr : 2\n      A,|,Zly,N2,2,2020-01-01\n \n");
    // A refused import leaves the layout box as it was.
    EXPECT_TRUE(SKLADNIK(okno, TfrmtvStrukt, cbTypWczZap)->isChecked());
    ASSERT_TRUE(okno->bOkClick());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OStrukt WHERE Id > 12").toInt(), 0);
}

TEST_F(StructureFileTest, AnUnreadableFileIsToldAndChangesNothing)
{
    wybierz(1);
    const QStringList przed = obraz();
    ASSERT_TRUE(QDir(home.path()).mkdir("katalog.txt"));
    // A missing file and a directory with a .txt name both give the same warning.
    for (const QString &nazwa : {QString("brak.txt"), QString("katalog.txt")}) {
        messages.clear();
        importuj(nazwa);
        EXPECT_EQ(messages.texts(), QStringList({"Błąd dostępu do pliku"}));
        EXPECT_EQ(messages.messages().value(0).kind, MessageKind::Warning);
    }
    // An export into a file that cannot be created.
    messages.clear();
    eksportuj(1, true, "brak/folderu/a.txt");
    EXPECT_EQ(messages.texts(), QStringList({"Błąd dostępu do pliku"}));
    EXPECT_EQ(obraz(), przed);
    EXPECT_FALSE(okno->zmieniono());
    // A file that cannot be read creates no listing.
    EXPECT_FALSE(QFile::exists(plik("BRYM_BL.TXT")));
}

// A file of many short rows costs the window's read a few times the file: 4 MB of empty
// lines, of refused rows "A,B" among empty lines (bad type and date) and of rows of a station
// under a parent the tree has not (every row refused) peak at under ten times the file, the
// listing going to its file row by row (the refused rows held and the listing built whole:
// 20 to 100 times). The listing numbers the lines of the file, empty ones counted.
TEST_F(StructureFileTest, ManyShortRowsAreReadInAFewTimesTheFile)
{
    // The file is filled to 4 MiB; the memory limit scales with its size.
    constexpr int kBajtow = 4 * 1024 * 1024;
    struct Przypadek {
        const char *nazwa;
        QByteArray powtarzane; // repeated up to kBajtow
        QByteArray koniec;     // after them
        QString ostatni;       // the listing's last entry, %1 its line: empty when none is refused
    };
    // The listing's wording after each reason: the line number, then the line indented by six
    // spaces.
    const QString zaWiersz = QStringLiteral(" występujący w wierszu nr : %1\n      ");
    const QList<Przypadek> przypadki = {
        {"empty lines", "\n", {}, {}},
        {"empty lines, one refused", "\n", "A,B\n",
         PlikStruktury::kBlednyTypIData + zaWiersz + "A,B\n \n"},
        {"refused among empty lines", "A,B\n\n", {}, PlikStruktury::kBlednyTypIData + zaWiersz + "A,B\n \n"},
        {"stations under a missing parent", "X,|,Stanowisko,K,1,2020-01-01\r\n", {},
         PlikStruktury::kBrakPrzyporzadkowania + zaWiersz + "X,|,Stanowisko,K,1,2020-01-01\n \n"},
    };
    wybierz(1);
    const QStringList przed = obraz();
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QFile plik(this->plik("m.txt"));
        // Returns the number of lines written, or a negative value if the file could not be
        // written.
        const qsizetype linii = test::writeRepeated(plik.fileName(), p.powtarzane, p.koniec, kBajtow);
        ASSERT_GE(linii, 0);
        messages.clear();
        messages.scriptAnswers({Answer::No});
        // Growth of the process's peak resident set in kilobytes while the import runs. A negative
        // value means the peak could not be measured, and the case is skipped.
        const long przyrost = test::przyrostSzczytuPamieci([&] { importuj("m.txt"); });
        if (przyrost < 0)
            GTEST_SKIP() << "the peak of the resident set cannot be reset here";
        // The growth in kilobytes is turned into bytes and must stay under ten times the file's
        // size.
        EXPECT_LT(przyrost * 1024.0, 10.0 * double(plik.size())) << "kilobytes at the peak: " << przyrost;
        EXPECT_EQ(obraz(), przed);
        const qint64 listy = QFileInfo(this->plik("BRYM_BL.TXT")).size();
        if (p.ostatni.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList({"Struktura przedsiębiorstwa została wczytana z pliku"}));
            EXPECT_EQ(listy, 0);
            continue;
        }
        EXPECT_EQ(messages.messages().value(0).kind, MessageKind::Question);
        // The last entry names the last line refused: the last line, or the one before the
        // empty line that ends the file.
        QFile lista(this->plik("BRYM_BL.TXT"));
        ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
        // Only the last 400 bytes are read, enough to hold the final entry without loading the
        // whole listing.
        lista.seek(std::max<qint64>(0, lista.size() - 400));
        const QString koncowka = QString::fromUtf8(lista.readAll());
        // When the repeated block ends in an empty line, the file's last line is empty, so the
        // last refused row is one line earlier.
        const QString oczekiwany = p.ostatni.arg(p.powtarzane.endsWith("\n\n") ? linii - 1 : linii);
        EXPECT_TRUE(koncowka.endsWith(oczekiwany)) << koncowka.toStdString();
    }
}

TEST_F(StructureFileTest, ImportAtLevelZeroAndTheButtonsFollowTheCurrentNode)
{
    wybierz(10);
    // Node 10 is a work station, so importing under it is not allowed.
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, bWczytaj)->isEnabled()) << "a work station takes no import";
    // The top-level box lets the import go to the tree's top level whatever node is current, and
    // it disables export.
    SKLADNIK(okno, TfrmtvStrukt, cbPoz0)->setChecked(true);
    okno->cbPoz0Click();
    EXPECT_TRUE(SKLADNIK(okno, TfrmtvStrukt, bWczytaj)->isEnabled());
    EXPECT_FALSE(SKLADNIK(okno, TfrmtvStrukt, bZapisz)->isEnabled());
    // The name Nowy, zakład keeps its comma, and the row's last three fields become code, type and
    // date.
    ASSERT_TRUE(zapisz(plik("n.txt"), "|,Nowy, zakład,N,0,2020-01-01\nN,|,Sekcja,N1,1,2020-01-01\n"));
    importuj("n.txt");
    EXPECT_EQ(messages.texts(), QStringList({"Struktura przedsiębiorstwa została wczytana z pliku"}));
    QTreeWidgetItem *nowy = need(EditorDatabaseTest::wezel(tree(), 13));
    EXPECT_EQ(nowy->parent(), nullptr);
    EXPECT_EQ(nowy->text(0), "[N] Nowy, zakład");
    EXPECT_EQ(need(EditorDatabaseTest::wezel(tree(), 14))->parent(), nowy);
    // A node added by the import carries the editor's flag.
    EXPECT_TRUE(StrukturaDrzewa::strukt(nowy)->FlagaEdytora);
}

} // namespace
