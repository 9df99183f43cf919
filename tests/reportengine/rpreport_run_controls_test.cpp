// The report's own printable controls run through the report run over a real Firebird
// table: labels, fields, sums, system data and a memo read back from the pages, and the
// same pages whether the run counts, previews or prints.

#include "platform/printer/PrinterBackend.h"
#include "reportengine/report/RpController.h"
#include "printouts/dataset/RpSqlDataSet.h"
#include "reportengine/controls/RpDBText.h"
#include "reportengine/controls/RpExprControl.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/controls/RpMemo.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpSysData.h"
#include "reportengine/controls/RpTextFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include "support/PageDump.h"
#include "support/QtApplication.h"
#include "support/ReportRunFixture.h"
#include "support/TestDatabase.h"
#include "support/ToolOutput.h"
#include "support/QStringPrinting.h"

using brym::test::dumpPage;
using brym::test::findText;
using brym::test::PageText;
using brym::test::pageTexts;
using brym::test::toolOutput;

namespace {

using Pages = std::vector<std::vector<PageText>>;

// Two runs match only when they have the same page count, the same number of texts per page, and
// every text equal in content and position, in the same order.
bool samePages(const Pages &a, const Pages &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t p = 0; p < a.size(); ++p) {
        if (a[p].size() != b[p].size())
            return false;
        for (size_t i = 0; i < a[p].size(); ++i)
            if (a[p][i].text != b[p][i].text || a[p][i].x != b[p][i].x
                || a[p][i].y != b[p][i].y)
                return false;
    }
    return true;
}

// Drops positions, keeping the texts of a page in their recorded order.
QStringList textsOf(const std::vector<PageText> &page)
{
    QStringList out;
    for (const PageText &t : page)
        out << t.text;
    return out;
}

// Printer pages are numbered from 1, so the loop runs to PageCount inclusive.
Pages pagesOf(TRpPrinter &printer)
{
    Pages pages;
    for (int n = 1; n <= printer.PageCount(); ++n)
        pages.push_back(pageTexts(*printer.GetPage(n)));
    return pages;
}

// Builds reports on the shared fixture's database and report, places controls one line high at the
// top of a band, and reads back what the run drew.
class RpReportRunControls : public brym::test::ReportRunFixture {
protected:
    // Runs once for the suite: group A holds records 1–10 and B holds 11–25, each amount equal to
    // its number, so group sums are 55 and 270 and the total is 325. NOTATKI is created empty; the
    // memo test fills it.
    static void SetUpTestSuite()
    {
        QList<QVariantList> rows;
        // Group A: records 1..10, group B: records 11..25; the amount is the number.
        for (int i = 1; i <= 25; ++i)
            rows.append({i, i <= 10 ? "A" : "B", QStringLiteral("poz%1").arg(i), i});
        createTable("CREATE TABLE POZYCJE (NR INTEGER, GRUPA VARCHAR(10), NAZWA VARCHAR(20), "
                    "KWOTA INTEGER);\n"
                    "CREATE TABLE NOTATKI (NR INTEGER, OPIS BLOB SUB_TYPE TEXT, KROTKI VARCHAR(40));",
                    "POZYCJE", {"NR", "GRUPA", "NAZWA", "KWOTA"}, rows);
    }

    void SetUp() override
    {
        // Each test gets a fresh report; page-position checks below treat 2200 as the page length
        // with 100 margins.
        newReport(2400, 2200, rpoFirstPageHeader | rpoLastPageFooter);
        // The control height and several position checks depend on the line height of the report's
        // font.
        lh = brym::RpLineHeight(report->Font);
    }

    // Opens the POZYCJE rows with NR between from and to inclusive, ordered by NR.
    void useRows(int from, int to)
    {
        openData("SELECT NR, GRUPA, NAZWA, KWOTA FROM POZYCJE WHERE NR BETWEEN ? AND ? ORDER BY NR", from, to);
    }
    // Puts a control of type T at the given left and width, top 0 and one line high. AutoSize is
    // turned off so the width stays as set.
    template<typename T> T *place(TRpCustomBand *on, int left, int width)
    {
        auto *control = new T(on);
        TRpPrintableSize *s = control->Size();
        s->SetNativeValue(TRpPrintableSize::LeftIndex, left);
        s->SetNativeValue(TRpPrintableSize::TopIndex, 0);
        s->SetNativeValue(TRpPrintableSize::WidthIndex, width);
        s->SetNativeValue(TRpPrintableSize::HeightIndex, lh);
        control->AutoSize = false;
        return control;
    }
    TRpLabel *label(TRpCustomBand *on, int left, const QString &caption)
    {
        auto *l = place<TRpLabel>(on, left, 1000);
        l->SetCaption(caption);
        return l;
    }
    // A data field bound to the fixture's data set; the mask formats the value, for example 0.00
    // turning 7 into 7.00.
    TRpDBText *field(TRpCustomBand *on, int left, const char *name, const char *mask = "")
    {
        auto *f = place<TRpDBText>(on, left, 500);
        f->DataSet = data.get();
        f->SetDataField(QString::fromLatin1(name));
        f->Mask = QString::fromLatin1(mask);
        return f;
    }
    // A sum over the KWOTA column of the DANE data set. With resetAfterPrint the sum starts again
    // after each print, which is what gives each group footer its own subtotal.
    TRpExpr *sum(TRpCustomBand *on, int left, bool resetAfterPrint)
    {
        auto *e = place<TRpExpr>(on, left, 500);
        e->SetExpression(QStringLiteral("SUM(DANE.KWOTA)"));
        e->ResetAfterPrint = resetAfterPrint;
        return e;
    }
    TRpSysData *sysData(TRpCustomBand *on, int left, brym::TRpSysDataType kind)
    {
        auto *s = place<TRpSysData>(on, left, 500);
        s->SetData(kind);
        return s;
    }

    // Title, page header, a group on GRUPA with its sum in the footer, the detail with
    // four fields, the page number in the page footer and the grand total in the summary.
    void buildListing()
    {
        label(band(rbTitle, 200), 0, QStringLiteral("Wykaz pozycji"));
        label(band(rbPageHeader, 150), 0, QStringLiteral("Nr Nazwa Kwota"));
        // The group breaks whenever DANE.GRUPA changes; its header shows the new group.
        auto *group = band<TRpGroup>(rbGroupHeader, 150);
        group->Expression = "DANE.GRUPA";
        label(group, 0, QStringLiteral("Grupa"));
        field(group, 600, "GRUPA");
        TRpBand *footer = band(rbGroupFooter, 150);
        // The footer is linked to the group so it prints when the group ends, with the group field
        // and the subtotal.
        group->SetFooterBand(footer);
        label(footer, 0, QStringLiteral("Razem grupa"));
        field(footer, 600, "GRUPA");
        sum(footer, 1200, true);
        TRpBand *detail = band(rbDetail, 100);
        field(detail, 0, "NR");
        field(detail, 500, "NAZWA");
        field(detail, 1200, "KWOTA", "0.00");
        // The detail number counts printed records from 1.
        sysData(detail, 1800, brym::rpsDetailNo);
        TRpBand *pageFooter = band(rbPageFooter, 150);
        auto *page = sysData(pageFooter, 0, brym::rpsPageNumber);
        // The system data prints this text before the page number, giving lines such as "Strona
        // 2".
        page->SetText(QStringLiteral("Strona "));
        TRpBand *summary = band(rbSummary, 150);
        label(summary, 0, QStringLiteral("Razem"));
        sum(summary, 1200, false);
    }

    // Line height of the report font, set in SetUp.
    int lh = 0;
};

// A full run over 25 records: page furniture on every page, each record once, group subtotals, the
// grand total and fixed positions.
TEST_F(RpReportRunControls, ListingWithGroupSumsPageNumbersAndDetailNumbers)
{
    useRows(1, 25);
    buildListing();
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    const Pages pages = pagesOf(*report->RpPrinter);
    // The listing is built to be longer than one page, so page headers and numbers are checked on
    // more than one page.
    ASSERT_GE(pages.size(), 2u);

    QStringList all;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(dumpPage(*report->RpPrinter->GetPage(int(p) + 1)).toStdString());
        const QStringList texts = textsOf(pages[p]);
        // The page header opens every page (the title follows it on page 1), the page
        // number closes it.
        ASSERT_GE(texts.size(), 2);
        // Because of rpoFirstPageHeader the page header precedes even the title on page 1.
        EXPECT_EQ(texts.front(), "Nr Nazwa Kwota");
        EXPECT_EQ(texts[1] == "Wykaz pozycji", p == 0);
        EXPECT_EQ(texts.back(), QStringLiteral("Strona %1").arg(p + 1));
        const PageText *number = findText(pages[p], QStringLiteral("Strona %1").arg(p + 1));
        // The page footer sits at page length minus bottom margin minus its 150 height: 2200 − 100
        // − 150 = 1950.
        EXPECT_EQ(number->y, 2200 - 100 - 150);
        all << texts;
    }

    // Every record once, in order, with its number counted from 1 and its amount masked.
    for (int nr = 1; nr <= 25; ++nr) {
        SCOPED_TRACE(nr);
        const int at = all.indexOf(QStringLiteral("poz%1").arg(nr));
        // The name is preceded by its number, so it can never be the first text.
        ASSERT_GE(at, 1);
        EXPECT_EQ(all.mid(at - 1, 4),
                  QStringList({QString::number(nr), QStringLiteral("poz%1").arg(nr),
                               QStringLiteral("%1.00").arg(nr), QString::number(nr)}));
        EXPECT_EQ(all.count(QStringLiteral("poz%1").arg(nr)), 1);
    }
    // Group footers show the group just ended and its own sum, the summary the total.
    const int footerA = all.indexOf("Razem grupa");
    ASSERT_GE(footerA, 0);
    // Group A's footer shows A and 1 + … + 10 = 55, right after the last A record.
    EXPECT_EQ(all.mid(footerA, 3), QStringList({"Razem grupa", "A", "55"}));
    // The last A detail row is poz10, 10.00 and its detail number 10, so its name sits three texts
    // before the footer.
    EXPECT_EQ(all.indexOf("poz10"), footerA - 3);
    EXPECT_EQ(all.mid(footerA + 3, 2), QStringList({"Grupa", "B"}));
    const int footerB = all.indexOf("Razem grupa", footerA + 1);
    ASSERT_GE(footerB, 0);
    // Group B's subtotal is 11 + … + 25 = 270, which shows that the A sum was reset after
    // printing.
    EXPECT_EQ(all.mid(footerB, 3), QStringList({"Razem grupa", "B", "270"}));
    EXPECT_EQ(all.indexOf("poz25"), footerB - 3);
    const int total = all.indexOf("Razem");
    ASSERT_GE(total, 0);
    // The summary's sum is not reset, so it gives the whole 325.
    EXPECT_EQ(all.mid(total, 2), QStringList({"Razem", "325"}));

    // Positions: the title and the first group header on page 1, details one band apart,
    // the fields at their places on the band.
    const PageText *title = findText(pages[0], "Wykaz pozycji");
    ASSERT_TRUE(title);
    // The title label is at band position 0, so it lands on the left margin of 100.
    EXPECT_EQ(title->x, 100);
    const PageText *first = findText(pages[0], "poz1");
    const PageText *second = findText(pages[0], "poz2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->y - first->y, 100);
    // NAZWA sits 500 to the right of the band's start, where the title also begins.
    EXPECT_EQ(first->x - title->x, 500);
    // Page 1: header (150) + title (200) + group header (150) above the first record.
    EXPECT_EQ(title->y, 100 + 150);
    // Top margin 100, page header 150, title 200 and group header 150 put the first record at 600.
    EXPECT_EQ(first->y, 100 + 150 + 200 + 150);

    // A second run of the same report counts the same.
    ASSERT_TRUE(report->Prepare());
    EXPECT_TRUE(samePages(pagesOf(*report->RpPrinter), pages));
}

// A disabled detail band prints nothing, yet each record still adds to the summary's sum: 1 + … +
// 5 = 15.
TEST_F(RpReportRunControls, DisabledDetailStillCountsInTheSum)
{
    useRows(1, 5);
    TRpBand *detail = band(rbDetail, 100);
    field(detail, 0, "NR");
    detail->SetEnabled(false);
    TRpBand *summary = band(rbSummary, 150);
    label(summary, 0, QStringLiteral("Razem"));
    sum(summary, 1200, false);
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    ASSERT_EQ(report->RpPrinter->PageCount(), 1);
    std::unique_ptr<TRpMetafile> page = report->RpPrinter->GetPage(1);
    // Only the summary's two texts appear on the single page.
    EXPECT_EQ(brym::test::pageTextList(*page), QStringList({"Razem", "15"})) << dumpPage(*page).toStdString();
}

// A memo taller than the remaining page splits, continuing at the top of the next page, and its
// left frame line is drawn separately on each part.
TEST_F(RpReportRunControls, StretchingMemoContinuesOnTheNextPageWithItsFrame)
{
    useRows(1, 2);
    // One pixel taller than a line, so a one-line memo fits without stretching.
    TRpBand *detail = band(rbDetail, lh + 1);
    auto *memo = place<TRpMemo>(detail, 100, 1500);
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("Linia %1").arg(i);
    memo->SetLines(lines);
    memo->AutoStretch = true;
    memo->Frame()->DrawLeft = true;
    // The first record takes one line; the second starts below it and runs into page 2.
    detail->OnBeforePrint = [&](TRpCustomBand *, bool &) {
        memo->SetLines(data->fieldText(0) == "1" ? QStringList{"Krótki"} : lines);
    };
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    // Top and bottom margins of 100 leave 2000 for bands; this report has no page footer.
    const int usable = 2200 - 200;
    // Lines that fit on an empty page, rounded down.
    const int perPage = usable / lh;
    ASSERT_LT(perPage, 80) << "the memo must be longer than a page";
    ASSERT_EQ(report->RpPrinter->PageCount(), 2);

    for (int n = 1; n <= 2; ++n) {
        std::unique_ptr<TRpMetafile> page = report->RpPrinter->GetPage(n);
        SCOPED_TRACE(dumpPage(*page).toStdString());
        const std::vector<PageText> texts = pageTexts(*page);
        const int firstLine = n == 1 ? 1 : perPage;
        const int lastLine = n == 1 ? perPage - 1 : 80;
        ASSERT_EQ(int(texts.size()), (n == 1 ? 1 : 0) + lastLine - firstLine + 1);
        const size_t skip = n == 1 ? 1 : 0;
        EXPECT_EQ(texts[skip].text, QStringLiteral("Linia %1").arg(firstLine));
        EXPECT_EQ(texts.back().text, QStringLiteral("Linia %1").arg(lastLine));
        // The long memo starts at the top margin plus the first band's height on page 1, and at
        // the top margin on page 2.
        EXPECT_EQ(texts[skip].y, 100 + (n == 1 ? lh + 1 : 0));
        // The left frame line runs down the part printed on this page.
        int frameHeight = 0;
        QColor brush;
        // Records are scanned in order, and the current brush colour is tracked so a black
        // one-unit-wide fill at x 200 (margin 100 + memo left 100) at the first line's height can
        // be picked out as the frame line.
        for (const TRpMetaRecord &r : page->Records()) {
            if (r.op == TRpMetaOp::Brush)
                brush = r.brush.color;
            else if (r.op == TRpMetaOp::FillRect && brush == Qt::black && r.rect.width() == 1
                     && r.rect.left() == 200 && r.rect.top() == texts[skip].y)
                frameHeight = r.rect.height();
        }
        // The frame must cover at least the lines printed on this page.
        EXPECT_GE(frameHeight, (lastLine - firstLine + 1) * lh);
    }
}

// A BLOB text field is read as a memo and printed one line per stored line, stretching the band,
// while line feeds in a plain string field disappear.
TEST_F(RpReportRunControls, MemoFieldPrintsItsLinesAndStretchesTheBand)
{
    ASSERT_TRUE(db->insertRows("NOTATKI", {"NR", "OPIS", "KROTKI"},
                               {{1, "pierwsza\ndruga\r\ntrzecia\n", "jeden\ndwa"},
                                {2, "czwarta", "trzy"}}));
    QSqlQuery query(db->db());
    ASSERT_TRUE(query.prepare("SELECT NR, OPIS, KROTKI FROM NOTATKI ORDER BY NR"));
    data = std::make_unique<brym::RpSqlDataSet>("DANE", std::move(query));
    ASSERT_TRUE(data->open());
    report->SetDataSet(data.get());
    // The checks below depend on OPIS being read as a memo and KROTKI as a plain string.
    ASSERT_EQ(data->fieldKind(1), brym::RpFieldKind::Memo);
    ASSERT_EQ(data->fieldKind(2), brym::RpFieldKind::String);

    TRpBand *detail = band(rbDetail, lh);
    TRpDBText *memo = field(detail, 0, "OPIS");
    memo->AutoStretch = true;
    field(detail, 1000, "KROTKI");
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    std::unique_ptr<TRpMetafile> page = report->RpPrinter->GetPage(1);
    SCOPED_TRACE(dumpPage(*page).toStdString());
    const std::vector<PageText> texts = pageTexts(*page);
    // The memo's lines one below the other; a line feed in a short text joins its words.
    const PageText *first = findText(texts, "pierwsza");
    const PageText *third = findText(texts, "trzecia");
    const PageText *next = findText(texts, "czwarta");
    ASSERT_TRUE(first && findText(texts, "druga") && third && next);
    EXPECT_EQ(third->y - first->y, 2 * lh);
    // The line feed in jeden\ndwa is dropped, so the two words print together.
    EXPECT_TRUE(findText(texts, "jedendwa"));
    // The band stretched to the three lines: the second record starts below them.
    EXPECT_EQ(next->y - first->y, 3 * lh);
    // After the run the control no longer reports itself as a memo field.
    EXPECT_FALSE(memo->MemoField()); // unprepared after the run
}

// Counting, previewing and printing to PDF must give the same pages: same page count, same texts
// in order, and the same positions after converting to PDF points.
TEST_F(RpReportRunControls, PrepareAPreviewAndAPdfPrintGiveTheSamePages)
{
    useRows(1, 25);
    buildListing();
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    const Pages prepared = pagesOf(*report->RpPrinter);
    ASSERT_GE(prepared.size(), 2u);

    Pages previewed;
    // The preview hook polls every 5 ms; once the printer has finished, it copies the pages and
    // closes the preview so PreviewModal can return.
    report->OnPreview = [&previewed](TRpPrinter *printer) {
        auto *timer = new QTimer(printer);
        QObject::connect(timer, &QTimer::timeout, printer, [&previewed, printer, timer] {
            // Pages are read only once the run is finished; before that the page count may still
            // grow.
            if (printer->GetStatus() == TRpPrinter::rpsFinished) {
                timer->stop();
                previewed = pagesOf(*printer);
                printer->ClosePreview();
            }
        });
        timer->start(5);
    };
    ASSERT_TRUE(report->PreviewModal()) << report->LastError().toStdString();
    EXPECT_TRUE(samePages(previewed, prepared));
    report->OnPreview = nullptr;

    QTemporaryDir dir;
    const QString pdf = dir.filePath("wykaz.pdf");
    // Every printer backend made from now on writes to the temporary PDF instead of a real
    // printer.
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    ASSERT_TRUE(report->Print()) << report->LastError().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    // The page count comes from the pdfinfo tool's output.
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(toolOutput("pdfinfo", {pdf}));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toInt(), int(prepared.size()));
    for (size_t p = 0; p < prepared.size(); ++p) {
        const QString n = QString::number(p + 1);
        const QString text = toolOutput("pdftotext", {"-raw", "-f", n, "-l", n, pdf, "-"});
        SCOPED_TRACE(text.toStdString());
        // Each page of the print holds the texts of the same page counted, in order.
        qsizetype from = 0;
        // Each text is looked for after the end of the previous match, so the texts must appear in
        // the counted order.
        for (const PageText &t : prepared[p]) {
            const qsizetype at = text.indexOf(t.text, from);
            EXPECT_GE(at, 0) << "page " << p + 1 << ": " << t.text.toStdString();
            // A missing text leaves the search start where it was, so later texts are still found.
            if (at >= 0)
                from = at + t.text.size();
        }
        // And at the same places: each text's first word starts where the page put it
        // (native units are 1/254 inch, PDF points 1/72 inch).
        const QString boxes = toolOutput("pdftotext", {"-bbox", "-f", n, "-l", n, pdf, "-"});
        const QRegularExpression wordRe(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>");
        std::vector<std::tuple<double, double, QString>> words;
        for (auto it = wordRe.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            words.emplace_back(w.captured(1).toDouble(), w.captured(3).toDouble(), w.captured(4));
        }
        for (const PageText &t : prepared[p]) {
            const QString first = t.text.section(' ', 0, 0);
            // Native units are 1/254 inch and points 1/72 inch, so 254 native becomes 72 pt. The
            // first word's left edge must be within 2 pt of x, and its bottom must lie below the
            // text's top by less than 20 pt.
            const double x = t.x * 72.0 / 254, y = t.y * 72.0 / 254;
            bool found = false;
            for (const auto &[wx, wy, word] : words)
                found = found || (word == first && std::abs(wx - x) < 2 && wy > y && wy - y < 20);
            EXPECT_TRUE(found) << "page " << p + 1 << ": " << t.text.toStdString() << " at "
                               << x << "," << y << " pt";
        }
    }
}

} // namespace
