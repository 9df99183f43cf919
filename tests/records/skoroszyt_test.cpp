// Workbooks as a source of the employment import: the conversion of the first sheet by its
// row and column rules, the refusal of unreadable, empty, truncated and .xlsx files, and an
// import of a workbook through the window. The workbooks are written by
// tests/records/data/make_workbooks.py.

#include "OsobyFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/OpcjeModulu.h"
#include "platform/Messages.h"
#include "records/transfer/KonwersjaXls.h"
#include "records/transfer/SkoroszytXls.h"
#include "records/transfer/TfrmWczytZatr.h"
#include "support/TestWorkbooks.h"

#include "ui_TfrmWczytZatr.h"
#include "support/SkladnikFormy.h"

#include <QFile>

using namespace brym;
using namespace brym::test;

namespace {

// Full path of a named workbook, got from testWorkbook.
QString skoroszyt(const char *nazwa) { return testWorkbook(nazwa); }

TEST(Skoroszyt, WierszeIKomorkiPierwszegoArkusza)
{
    UkladPliku u;
    u.formatDaty = QStringLiteral("dd.MM.yyyy");
    // The date format given in u is used for the dates of the converted lines. KonwertujXls
    // returns nullopt when it refuses a workbook.
    const std::optional<QStringList> linie = KonwertujXls(skoroszyt("dobry.xls"), u);
    ASSERT_TRUE(linie.has_value());
    const QString reszta = QStringLiteral(",Jan,%1,1,Adam,17.05.1980,Łódź,%2,,,90-001,Łódź,łódzkie,Piotrkowska,12,,1,ABC123");
    // Each line starts with the station code, if any, and "|". The Nowak row has no code, so its
    // line starts with "|".
    EXPECT_EQ(*linie, (QStringList{
        QStringLiteral("S1,|,Kowalski") + reszta.arg("02345678901", "01.02.2020"),
        QStringLiteral("|,Nowak") + reszta.arg("85010112345", "04.03.2021"),
        QStringLiteral("S2,|,Wiśniewski") + reszta.arg("85010154321", "01.01.2019")}));
    // Each converted line passes the reader.
    u.formatDaty = QStringLiteral("dd.MM.yyyy");
    // czytajWiersz returns an empty string when the line is read without error.
    for (const QString &l : *linie) {
        WierszDanych w;
        EXPECT_EQ(czytajWiersz(l, 1, u, w), QString()) << l.toStdString();
    }
}

// A workbook using every field column (three identifiers and the service columns): the
// header scan counts all 24 and the last field reaches the line.
TEST(Skoroszyt, KazdaKolumnaPol)
{
    UkladPliku u;
    // The identifier setting together with operacyjni makes the header scan count all 24 columns.
    // The last value, 2, comes back as typSlBhp.
    u.identPracow = 7;
    u.operacyjni = true;
    u.formatDaty = QStringLiteral("dd.MM.yyyy");
    const std::optional<QStringList> linie = KonwertujXls(skoroszyt("wszystkie_pola.xls"), u);
    ASSERT_TRUE(linie.has_value());
    ASSERT_EQ(linie->size(), 1);
    EXPECT_EQ(linie->first(), QStringLiteral("S1,|,N-7,Kowalski,Jan,85010112340,1,Adam,17.05.1980,Łódź,01.02.2020,,,5260001246,"
                                             "90-001,Łódź,łódzkie,Piotrkowska,12,,1,ABC123,1,kpt.,1,2"));
    WierszDanych w;
    EXPECT_EQ(czytajWiersz(linie->first(), 1, u, w), QString());
    EXPECT_EQ(w.typSlBhp, 2);
}

TEST(Skoroszyt, OdmowaSkoroszytowNieDoOdczytania)
{
    UkladPliku u;
    // Each of these workbooks is refused with nullopt, not with a partial list.
    for (const char *nazwa : {"po_koncu.xls", "pusty.xls", "uszkodzony.xls", "brak.xls"})
        EXPECT_FALSE(KonwertujXls(skoroszyt(nazwa), u).has_value()) << nazwa;

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("dane.xlsx"));
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A ZIP signature followed by filler, as an .xlsx file begins. It looks like a workbook, but
    // it is not one that can be converted.
    f.write(QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'));
    f.close();
    EXPECT_FALSE(jestSkoroszytem(xlsx));
    EXPECT_TRUE(wygladaNaSkoroszyt(xlsx));
    EXPECT_FALSE(KonwertujXls(xlsx, u).has_value());
    // Told by the content, not by the name.
    const QString bezNazwy = dir.filePath(QStringLiteral("DANE.DAT"));
    // The .DAT name still passes, because the check goes by the content.
    ASSERT_TRUE(QFile::copy(skoroszyt("dobry.xls"), bezNazwy));
    EXPECT_TRUE(jestSkoroszytem(bezNazwy));
    EXPECT_TRUE(KonwertujXls(bezNazwy, u).has_value());
}

class ImportSkoroszytu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.isValid());
        ensureRecordsApplication();
        FormatyProgramu::reset();
        // Set before the window is built, together with the elements whose codes S1 and S2 match
        // the station codes in dobry.xls.
        brym::opcjeModulu().KZS = 2;
        dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
        dodajElement(t, 10, 1, 1, 1, QStringLiteral("S1"));
        dodajElement(t, 11, 1, 1, 1, QStringLiteral("S2"));
        noweSrodowisko(t.db(), QStringLiteral("ADMIN"));
        // The conversion program of the build (a test program has none beside it).
        programKonwersjiXls().program = QStringLiteral(BRYM_BINARY_DIR "/zavevuziz-xls");
        okno = new TfrmWczytZatr;
        ASSERT_TRUE(okno->przygotuj());
    }
    void TearDown() override
    {
        // The global conversion program and the environment are put back, so that later tests do
        // not see this fixture's values.
        programKonwersjiXls() = ProgramKonwersjiXls{};
        delete okno;
        srodowiskoOsob() = SrodowiskoOsob{};
    }

    int osob() { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(); }

    TestDatabase t;
    QTemporaryDir dir;
    TfrmWczytZatr *okno = nullptr;
};

TEST_F(ImportSkoroszytu, DobrySkoroszytWczytany)
{
    const QString plik = dir.filePath(QStringLiteral("DANE.XLS"));
    ASSERT_TRUE(QFile::copy(skoroszyt("dobry.xls"), plik));
    MessageRecorder rec;
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik);
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, lbZatr)->text(), QStringLiteral("Dane wczytano poprawnie !!!")) << rec.texts().join('\n').toStdString();
    // Accepted finishes the import. Three persons result, but only two open employments, because
    // the Nowak line carries no station code.
    okno->zakoncz(QDialog::Accepted);
    EXPECT_EQ(osob(), 3);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE Pesel = '02345678901'")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE DataZak IS NULL")).toInt(), 2);
}

TEST_F(ImportSkoroszytu, XlsxIUszkodzonyOdmowione)
{
    const QString xlsx = dir.filePath(QStringLiteral("dane.xlsx"));
    {
        QFile f(xlsx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'));
    }
    // For each refused file, the buttons stay enabled so another file can be picked, and nothing
    // is imported.
    for (const QString &plik : {xlsx, skoroszyt("uszkodzony.xls"), skoroszyt("po_koncu.xls")}) {
        MessageRecorder rec;
        SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik);
        SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
        EXPECT_EQ(rec.last(), QStringLiteral("Błędna struktura pliku z danymi")) << plik.toStdString();
        EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());
        EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bWybierzPlik)->isEnabled());
    }
    okno->zakoncz(QDialog::Accepted);
    EXPECT_EQ(osob(), 0);
}

} // namespace
