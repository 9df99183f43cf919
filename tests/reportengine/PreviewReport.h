/*
 * Builds a test report over a throwaway database table that is filled with numbered rows. The
 * report reads them through an ordered query that is opened as its dataset. The constructor fixes
 * the page first, then creates the dataset, and only then adds the bands, because the detail
 * band's text control is bound to that dataset. The title band holds a label, the detail band
 * prints the NAZWA field and the page footer prints the page number. The three objects are held in
 * unique pointers, and the destructor tears them down in a fixed order.
 */
#pragma once
// A report over a real Firebird table for the preview's tests: a title, one line per
// record ("Wiersz n" and its name) and the page number in the page footer, on A4 paper.
//
//   PreviewReport r(60);          // 60 records: three portrait pages
//   ASSERT_TRUE(r.report->Prepare());
//   TRpPrinter *printer = r.report->RpPrinter;

#include "printouts/dataset/RpSqlDataSet.h"
#include "reportengine/controls/RpDBText.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpSysData.h"
#include "reportengine/controls/RpTextFormat.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include "support/QtApplication.h"
#include "support/TestDatabase.h"

namespace brym::test {

class PreviewReport {
public:
    // The table holds rows WIERSZ 1..rows; the report lists them on A4 paper.
    explicit PreviewReport(int rows, TRpOrientation orientation = rpOrientationPortrait)
    {
        ensureApplication();
        db = std::make_unique<TestDatabase>(
            TestDatabase::Empty, "CREATE TABLE WIERSZE (NR INTEGER, NAZWA VARCHAR(30));");
        EXPECT_TRUE(db->isValid());
        QList<QVariantList> data;
        // With rows of 3 this appends (1, "Wiersz 1"), (2, "Wiersz 2") and (3, "Wiersz 3"); a rows
        // value of 0 or less leaves the table empty.
        for (int i = 1; i <= rows; ++i)
            data.append({i, QStringLiteral("Wiersz %1").arg(i)});
        EXPECT_TRUE(db->insertRows("WIERSZE", {"NR", "NAZWA"}, data));

        report = std::make_unique<TRpReport>(nullptr, rpUnitNative);
        TRpPage *page = report->Page();
        page->SetOrientation(orientation);
        page->SetPaperSize(rpPaperA4);
        page->SetTopMargin(100);
        page->SetBottomMargin(100);
        page->SetLeftMargin(100);
        page->SetRightMargin(100);
        report->Options = rpoFirstPageHeader | rpoLastPageFooter;
        report->ReportTitle = QStringLiteral("Lista wierszy");
        // Called only after orientation, paper size and margins are all set, so that the bands are
        // fitted to the final page.
        report->RefitBands();

        QSqlQuery query(db->db());
        EXPECT_TRUE(query.prepare("SELECT NR, NAZWA FROM WIERSZE ORDER BY NR"));
        dataSet = std::make_unique<brym::RpSqlDataSet>("DANE", std::move(query));
        EXPECT_TRUE(dataSet->open());
        report->SetDataSet(dataSet.get());

        // Each control is one text line tall in the report's font, sits at the top of its band and
        // has autosize switched off, so the size given here is the size it keeps.
        const int lh = brym::RpLineHeight(report->Font);
        auto place = [lh](auto *control, int left, int width) {
            control->Size()->SetNativeValue(TRpPrintableSize::LeftIndex, left);
            control->Size()->SetNativeValue(TRpPrintableSize::TopIndex, 0);
            control->Size()->SetNativeValue(TRpPrintableSize::WidthIndex, width);
            control->Size()->SetNativeValue(TRpPrintableSize::HeightIndex, lh);
            control->AutoSize = false;
            return control;
        };
        TRpBand *title = report->CreateBand(rbTitle);
        title->Size()->SetNativeValue(TRpBandSize::HeightIndex, 200);
        place(new TRpLabel(title), 0, 1500)->SetCaption(QStringLiteral("Lista wierszy"));
        TRpBand *detail = report->CreateBand(rbDetail);
        detail->Size()->SetNativeValue(TRpBandSize::HeightIndex, 100);
        auto *name = place(new TRpDBText(detail), 0, 1000);
        name->DataSet = dataSet.get();
        name->SetDataField(QStringLiteral("NAZWA"));
        TRpBand *footer = report->CreateBand(rbPageFooter);
        footer->Size()->SetNativeValue(TRpBandSize::HeightIndex, 150);
        auto *pageNo = place(new TRpSysData(footer), 0, 800);
        pageNo->SetData(brym::rpsPageNumber);
        pageNo->SetText(QStringLiteral("Strona "));
    }
    // Resets the report before the dataset it was given, and both are gone before db, the
    // first-declared member, is destroyed.
    ~PreviewReport()
    {
        report.reset();
        dataSet.reset();
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<brym::RpSqlDataSet> dataSet;
    std::unique_ptr<TRpReport> report;
};

} // namespace brym::test
