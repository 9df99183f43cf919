#pragma once
// A report run over a real Firebird table, for the report engine's tests: the database made
// once for the suite, a report on custom paper with margins of 100 made anew for each test,
// the data set "DANE" over a range of the table's records, and bands of a type and height.
// Header-only: it needs the report engine, which the support library does not link.
//
//   static void SetUpTestSuite() { createTable("CREATE TABLE T (NR INTEGER);", "T", {"NR"}, rows); }
//   void SetUp() override { newReport(2100, 1000, 0); }
//   openData("SELECT NR FROM T WHERE NR BETWEEN ? AND ? ORDER BY NR", 1, 10);

#include "printouts/dataset/RpSqlDataSet.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/report/RpReport.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>
#include "support/QtApplication.h"
#include "support/TestDatabase.h"

namespace brym::test {

class ReportRunFixture : public ::testing::Test {
protected:
    // For the suite's SetUpTestSuite: a database made by the script, rows put in one table.
    static void createTable(const char *script, const char *table, const QStringList &columns,
                            const QList<QVariantList> &rows)
    {
        ensureApplication();
        db = new TestDatabase(TestDatabase::Empty, QString::fromUtf8(script));
        ASSERT_TRUE(db->isValid());
        ASSERT_TRUE(db->insertRows(QString::fromUtf8(table), columns, rows));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    // For the test's SetUp: a report on custom paper of width × length (native units).
    void newReport(int width, int length, int options)
    {
        report = std::make_unique<TRpReport>(nullptr, rpUnitNative);
        TRpPage *page = report->Page();
        page->SetPaperSize(rpPaperCustom);
        page->SetWidth(width);
        page->SetLength(length);
        page->SetTopMargin(100);
        page->SetBottomMargin(100);
        page->SetLeftMargin(100);
        page->SetRightMargin(100);
        report->Options = options;
        report->RefitBands();
    }
    // A test that printed leaves the default printer to the next one.
    void TearDown() override { brym::PrinterBackend::setDefaultFactory(nullptr); }

    // The report's data set "DANE" over the statement, its two parameters bound to from and to.
    void openData(const char *select, int from, int to)
    {
        QSqlQuery query(db->db());
        ASSERT_TRUE(query.prepare(QString::fromUtf8(select)));
        query.addBindValue(from);
        query.addBindValue(to);
        data = std::make_unique<brym::RpSqlDataSet>("DANE", std::move(query));
        ASSERT_TRUE(data->open());
        report->SetDataSet(data.get());
    }

    // A band of the type and height: of the report's own making, or a group or child band.
    template<typename Band = TRpBand> Band *band(TRpBandType type, int height)
    {
        Band *b;
        if constexpr (std::is_same_v<Band, TRpBand>)
            b = report->CreateBand(type);
        else
            b = new Band(report.get());
        b->Size()->SetNativeValue(TRpBandSize::HeightIndex, height);
        return b;
    }

    // One suite at a time holds the database.
    static inline TestDatabase *db = nullptr;
    std::unique_ptr<TRpReport> report;
    std::unique_ptr<brym::RpSqlDataSet> data;
};

} // namespace brym::test
