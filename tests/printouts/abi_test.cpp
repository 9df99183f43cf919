// The personal-data processing report: who is listed as employed on the reference date,
// the title by the choice, landscape pages with the header also for an empty list, and the
// list's current row kept after printing.

#include "printouts/processing/TfrmAbi.h"

#include "ui_TfrmAbi.h"

#include "PrintoutFixture.h"
#include "platform/SqlRun.h"
#include "platform/printer/PrinterBackend.h"
#include "support/SkladnikFormy.h"

#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace brym;

namespace {

const QDate kDzien(2024, 6, 15);

class AbiTest : public brym::test::PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        naDzien(kDzien);
    }
    void TearDown() override
    {
        PrinterBackend::setDefaultFactory(nullptr);
        PrintoutFixture::TearDown();
    }
    QStringList nazwiska(TfrmAbi &okno)
    {
        QStringList out;
        for (int r = 0; r < okno.model()->rowCount(); ++r)
            out << okno.model()->item(r, 3)->text();
        return out;
    }
};

TEST_F(AbiTest, EmployedOnTheDateListedOnceAndTitleByChoice)
{
    osoba(1, "ADAMSKI", "Jan", "111");
    osoba(2, "BOREK", "Ewa");
    osoba(3, "CEGLARZ", "Olek");
    osoba(4, "DUDEK", "Piotr");
    ASSERT_TRUE(exec("UPDATE ODanOs SET DATAINSERT = ?, UZYTKINSERT = 'ADMIN' WHERE IdOsoby = 1",
                     {o(QDate(2023, 5, 6))}));
    przydzial(1, 10, QDate(2020, 1, 1));
    przydzial(1, 11, QDate(2021, 1, 1)); // two stations: listed once
    przydzial(2, 10, QDate(2020, 1, 1), kDzien);  // ends on the date: not employed
    przydzial(3, 10, kDzien);                     // starts on it: employed
    TfrmAbi okno;
    okno.rgWyborClick();
    EXPECT_EQ(nazwiska(okno), QStringList({"ADAMSKI", "CEGLARZ"}));
    EXPECT_EQ(okno.model()->item(0, 5)->text(), "2023-05-06");
    EXPECT_EQ(okno.model()->item(0, 6)->text(), "ADMIN");
    EXPECT_EQ(okno.tytul(), QStringLiteral("Raport z przetwarzania danych osobowych pracowników (zatrudnionych)"));
    SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(0);
    okno.rgWyborClick();
    EXPECT_EQ(nazwiska(okno), QStringList({"ADAMSKI", "BOREK", "CEGLARZ", "DUDEK"}));
    EXPECT_EQ(okno.tytul(), QStringLiteral("Raport z przetwarzania danych osobowych pracowników (wszystkich)"));

    TfrmRpDaneABI &r = okno.raport();
    r.lTytul->SetCaption(okno.tytul());
    r.UstawZrodlo(okno.osoby());
    const QStringList t = przygotuj(r);
    r.UstawZrodlo(nullptr);
    EXPECT_EQ(r.Page()->Orientation(), rpOrientationLandscape);
    EXPECT_TRUE(t.contains("Wydrukowano : 2024-06-15"));
    EXPECT_TRUE(t.contains(okno.tytul()));
    const int i = t.indexOf("111");
    ASSERT_GE(i, 0) << t.join('|').toStdString();
    // NEP, PESEL, NIP, the name, the first entry's date and user, left to right.
    EXPECT_LT(i, t.indexOf("ADAMSKI Jan"));
    EXPECT_LT(t.indexOf("ADAMSKI Jan"), t.indexOf("2023-05-06"));
    EXPECT_LT(t.indexOf("2023-05-06"), t.indexOf("ADMIN"));
    EXPECT_TRUE(t.contains("ADAMSKI Jan"));
    EXPECT_TRUE(t.contains("DUDEK Piotr"));
}

TEST_F(AbiTest, EmptyListPrintsItsHeaderAndPrintingKeepsTheCurrentRow)
{
    TfrmAbi okno;
    okno.rgWyborClick();
    TfrmRpDaneABI &r = okno.raport();
    r.lTytul->SetCaption(okno.tytul());
    r.UstawZrodlo(okno.osoby());
    const QStringList t = przygotuj(r);
    r.UstawZrodlo(nullptr);
    EXPECT_TRUE(t.contains("Nazwisko, imię")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains("Pierwsze wprowadzenie danych"));

    osoba(1, "ADAMSKI", "Jan");
    osoba(2, "BOREK", "Ewa");
    osoba(3, "CEGLARZ", "Olek");
    SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(0);
    okno.rgWyborClick();
    SKLADNIK(&okno, TfrmAbi, grDanOs)->setCurrentIndex(okno.model()->index(2, 0));
    brym::opcjeModulu().NumStr = true;
    const QString pdf = wydrukPdf([&okno] { okno.Drukuj(1); });
    EXPECT_TRUE(pdf.contains("CEGLARZ Olek")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("(wszystkich)")));
    EXPECT_EQ(SKLADNIK(&okno, TfrmAbi, grDanOs)->currentIndex().row(), 2);
    EXPECT_EQ(r.Czesci.liczbaStron, 1);
}

// A list that cannot be read goes to the guard with the engine's text, and the window is
// left without a list: neither its rows nor a source for the report.
TEST_F(AbiTest, ListThatCannotBeReadFailsWithTheEngineTextAndLeavesNoList)
{
    osoba(1, "ADAMSKI", "Jan");
    ASSERT_TRUE(exec("ALTER TABLE ODanOs DROP UZYTKUPDATE"));
    TfrmAbi okno;
    SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(0);
    try {
        okno.rgWyborClick();
        ADD_FAILURE() << "the list was read";
    } catch (const SqlFailure &f) {
        EXPECT_TRUE(f.text().contains("UZYTKUPDATE", Qt::CaseInsensitive)) << f.text().toStdString();
    }
    EXPECT_EQ(okno.osoby(), nullptr);
    EXPECT_EQ(okno.model()->rowCount(), 0);
    EXPECT_EQ(okno.raport().DataSet(), nullptr);
}

} // namespace
