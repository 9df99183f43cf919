/*
 * Exercises the report model without running a report: unit conversion, page sizes and
 * orientation, zoom and column limits, alignment of printables, refusal of circular links, band
 * list order and naming, group value checks, stretch measurement, report defaults, frame bars and
 * the printer setup hook. Each test builds a TRpReport on the stack and creates bands and
 * printables with new, passing the report or a band as parent. The test deletes one only when
 * deletion is what it checks. Most expectations are in native units, where 254 make an inch and 10
 * make a millimetre, so 2100 is 210 mm.
 */
#include "reportengine/report/RpBand.h"
#include "reportengine/base/RpError.h"
#include "reportengine/base/RpMessages.h"
#include "reportengine/report/RpPrintable.h"
#include "reportengine/report/RpReport.h"
#include "support/QtApplication.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Shared fixture whose only job is to make sure a Qt application object exists before any report
// object is built.
class RpReportModel : public ::testing::Test {
protected:
    void SetUp() override { brym::test::ensureApplication(); }
};

TEST_F(RpReportModel, UnitConversionsBothWays)
{
    // A default context as the conversions below assume it: 96 pixels per inch, zoom 100 and font
    // size 12.
    TRpUnitContext screen;               // 96 pixels per inch, zoom 100, size 12
    TRpUnitContext zoomed = screen;
    zoomed.zoom = 200;
    TRpUnitContext small = screen;
    // A negative font size must convert like its magnitude, so the expected value below uses 6.
    small.fontSize = -6;                 // the absolute value counts
    // One conversion per row. The test checks it in both directions, so each row must round-trip
    // within 1e-9.
    struct Case {
        double native;
        TRpUnit unit;
        bool horizontal;
        TRpUnitContext context;
        double expected;
    } cases[] = {
        {2100, rpUnitMM, true, screen, 210},
        {127, rpUnitInches, false, screen, 0.5},
        {254, rpUnitPixels, true, screen, 96},
        {254, rpUnitPixels, true, zoomed, 192},
        {254, rpUnitCharacters, true, screen, 25.4 / (80.0 / 12 / 2.54)},
        {254, rpUnitCharacters, false, screen, 25.4 / (145.3 / 12 / 2.54)},
        {254, rpUnitCharacters, true, small, 25.4 / (80.0 / 6 / 2.54)},
        {1234, rpUnitNative, false, screen, 1234},
    };
    // Rows worth tracing: 2100 native is 210 mm; 254 native is one inch, so 96 pixels at zoom 100
    // and 192 at zoom 200. Characters divide millimetres by 80/size/2.54 across and by
    // 145.3/size/2.54 down, so 25.4 mm at size 12 is about 9.68 characters across.
    for (const Case &c : cases) {
        EXPECT_NEAR(RpNativeToUnits(c.native, c.unit, c.horizontal, c.context), c.expected, 1e-9)
            << c.unit << " zoom " << c.context.zoom;
        // The inverse direction starts from the expected value and must come back to the native
        // number.
        EXPECT_NEAR(RpUnitsToNative(c.expected, c.unit, c.horizontal, c.context), c.native, 1e-9)
            << c.unit;
    }
}

// The size object reports values in the report's current units and reacts to the report's zoom and
// font size without being told again.
TEST_F(RpReportModel, SizeObjectsReadInTheirUnitsAndTheReportFontSize)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *band = report.CreateBand(rbDetail);
    auto *label = new TRpPrintable(band);
    TRpPrintableSize *size = label->Size();
    size->SetWidth(50);
    // 50 mm is stored as 500 native units.
    EXPECT_EQ(size->NativeValue(TRpPrintableSize::WidthIndex), 500);

    // Pixels at zoom 200 count twice the screen pixels.
    report.SetZoom(200);
    // SaveUnits changes what Width returns until RestoreUnits. The expected value treats the width
    // as screen pixels scaled by the zoom.
    size->SaveUnits();
    // At 96 pixels per inch one pixel is 254/96 native units, so 500 native is about 189 pixels,
    // and about 378 at zoom 200.
    EXPECT_NEAR(size->Width(), 500 / (254 / size->ScreenPixelsPerInch()) * 2, 1e-9);
    // RestoreUnits must bring back the millimetres in use before SaveUnits.
    size->RestoreUnits();
    EXPECT_EQ(size->Units(), rpUnitMM);

    // Characters count with the report's font size (12 unless set).
    report.SetUnits(rpUnitCharacters);
    // 50 mm at size 12: 50 / (80/12/2.54) is about 19.05 characters.
    EXPECT_NEAR(size->Width(), 50 / (80.0 / 12 / 2.54), 1e-9);
    // Halving the font size halves the character width, so the same 50 mm reads as about 9.5
    // characters.
    report.SetFontSize(6);
    EXPECT_NEAR(size->Width(), 50 / (80.0 / 6 / 2.54), 1e-9);
    // Setting units on the report reaches the band's and the page's size objects too, not only the
    // printable's.
    EXPECT_EQ(band->Size()->Units(), rpUnitCharacters);
    EXPECT_EQ(report.Page()->Units(), rpUnitCharacters);
}

// Units come from the locale's measurement system: the US gets inches, while Poland and the United
// Kingdom both get millimetres.
TEST_F(RpReportModel, DefaultUnitsAndPageFollowTheLocale)
{
    EXPECT_EQ(RpUnitsForLocale(QLocale(QLocale::English, QLocale::UnitedStates)), rpUnitInches);
    EXPECT_EQ(RpUnitsForLocale(QLocale(QLocale::Polish, QLocale::Poland)), rpUnitMM);
    EXPECT_EQ(RpUnitsForLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)), rpUnitMM);
    // The default units are those of the system locale, so this holds on any machine.
    EXPECT_EQ(RpDefaultUnits(), RpUnitsForLocale(QLocale::system()));

    // A new report's page follows its units: Letter with half-inch margins in inches, A4 with 10
    // mm margins in millimetres, both with one column and no column gap.
    struct Case {
        TRpUnit units;
        TRpPaperSize paper;
        double margin, width, length;
    } cases[] = {
        {rpUnitInches, rpPaperLetter, 0.5, 8.5, 11},
        {rpUnitMM, rpPaperA4, 10, 210, 297},
    };
    for (const Case &c : cases) {
        TRpReport report(nullptr, c.units);
        TRpPage *page = report.Page();
        EXPECT_EQ(page->PaperSize(), c.paper);
        EXPECT_EQ(page->Columns(), 1);
        EXPECT_EQ(page->ColumnSpace(), 0);
        // All four margins share the same default, so they are checked in one loop.
        for (double m : {page->TopMargin(), page->BottomMargin(), page->LeftMargin(),
                         page->RightMargin()})
            EXPECT_NEAR(m, c.margin, 1e-9) << c.units;
        EXPECT_NEAR(page->Width(), c.width, 1e-9);
        EXPECT_NEAR(page->Length(), c.length, 1e-9);
    }
}

// Paper codes map to fixed dimensions in the page's units, orientation swaps width and length, and
// codes without dimensions leave the current size alone.
TEST_F(RpReportModel, PaperSizesAndOrientation)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpPage *page = report.Page();
    struct Case {
        TRpPaperSize size;
        TRpOrientation orientation;
        double width, length;
    } cases[] = {
        {9, rpOrientationPortrait, 210, 297},
        {9, rpOrientationLandscape, 297, 210},
        {1, rpOrientationPortrait, 215.9, 279.4},
        {5, rpOrientationLandscape, 355.6, 215.9},
        {8, rpOrientationPortrait, 297, 420},
        {11, rpOrientationPortrait, 148, 210},
        {66, rpOrientationPortrait, 420, 594},
        {68, rpOrientationPortrait, 445, 322}, // the transverse sizes lie across
    };
    // Orientation is set before the code in each row. Landscape rows expect the longer side as
    // width; code 68 lists its longer side as width even in portrait.
    for (const Case &c : cases) {
        page->SetOrientation(c.orientation);
        page->SetPaperSize(c.size);
        EXPECT_NEAR(page->Width(), c.width, 1e-9) << c.size;
        EXPECT_NEAR(page->Length(), c.length, 1e-9) << c.size;
    }

    // A4 landscape and back to portrait.
    page->SetOrientation(rpOrientationPortrait);
    // Switching orientation on an already chosen paper swaps the two sides at once and swaps them
    // back.
    page->SetPaperSize(9);
    page->SetOrientation(rpOrientationLandscape);
    EXPECT_NEAR(page->Width(), 297, 1e-9);
    EXPECT_NEAR(page->Length(), 210, 1e-9);
    page->SetOrientation(rpOrientationPortrait);
    EXPECT_NEAR(page->Width(), 210, 1e-9);
    EXPECT_NEAR(page->Length(), 297, 1e-9);

    // Every standard code has dimensions except the two reserved ones.
    for (int size = 1; size <= 68; ++size)
        EXPECT_EQ(RpPaperDimensions(size).isEmpty(), size == 48 || size == 49) << size;

    // The default, the custom and the reserved sizes change neither dimension; a custom
    // paper takes the panel's size.
    for (TRpPaperSize size : {0, 69, 48}) {
        // Each pass first resets to code 9 and a known 100 by 150 so that the code under test
        // starts from the same size.
        page->SetPaperSize(9);
        page->SetWidth(100);
        page->SetLength(150);
        // Codes 0, 69 and 48 have no dimensions, so the width and length set just before survive
        // while the code itself is stored.
        page->SetPaperSize(size);
        EXPECT_EQ(page->PaperSize(), size);
        EXPECT_NEAR(page->Width(), 100, 1e-9) << size;
        EXPECT_NEAR(page->Length(), 150, 1e-9) << size;
    }
    // The loop left code 48, and a panel resize only changes the size of a custom paper.
    page->PanelResized(120, 170);
    EXPECT_NEAR(page->Width(), 100, 1e-9); // 48 is not custom
    // With the custom code the panel's size becomes the page's width and length.
    page->SetPaperSize(rpPaperCustom);
    page->PanelResized(120, 170);
    EXPECT_NEAR(page->Width(), 120, 1e-9);
    EXPECT_NEAR(page->Length(), 170, 1e-9);

    // A standard size keeps the page's own units.
    TRpReport inches(nullptr, rpUnitInches);
    // A4 is defined in native units and converted for an inch report: 2100 / 254 is about 8.27
    // inches.
    inches.Page()->SetPaperSize(rpPaperA4);
    EXPECT_EQ(inches.Page()->Units(), rpUnitInches);
    EXPECT_NEAR(inches.Page()->Width(), 2100 / 254.0, 1e-9);
}

// Zoom and column counts outside their ranges are dropped and the previous value stays, and every
// zoom change reaches the band, the printable's size and the page.
TEST_F(RpReportModel, ZoomAndColumnsIgnoreValuesOutOfRange)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *band = report.CreateBand(rbDetail);
    auto *printable = new TRpPrintable(band);
    struct Case {
        int set, expected;
    } zooms[] = {{150, 150}, {0, 150}, {301, 150}, {-5, 150}, {300, 300}, {1, 1}};
    // Accepted zooms run from 1 to 300. Rows 0, 301 and -5 keep 150 from the row before.
    for (const Case &c : zooms) {
        report.SetZoom(c.set);
        EXPECT_EQ(report.Zoom(), c.expected) << c.set;
        EXPECT_EQ(band->Zoom(), c.expected) << c.set;
        EXPECT_EQ(printable->Size()->Zoom(), c.expected) << c.set;
        EXPECT_EQ(report.Page()->Zoom(), c.expected) << c.set;
    }

    // A4 with 10 mm margins and 10 mm between columns.
    report.Page()->SetColumnSpace(10);
    // The band width is the usable page width split into columns. A4 minus two 10 mm margins
    // leaves 1900; two columns with a 100 gap give (1900 − 100) / 2 = 900; three give (1900 − 200)
    // / 3 ≈ 566.7, rounded to 567. Counts below 1 keep the last count.
    struct Columns {
        int set, expected, bandWidth;
    } columns[] = {{1, 1, 1900}, {2, 2, 900}, {0, 2, 900}, {-1, 2, 900}, {3, 3, 567}};
    for (const Columns &c : columns) {
        report.Page()->SetColumns(c.set);
        EXPECT_EQ(report.Page()->Columns(), c.expected) << c.set;
        EXPECT_EQ(band->NativeWidth(), c.bandWidth) << c.set;
        // The band starts at the left margin whatever the column count.
        EXPECT_EQ(band->NativeLeft(), 100);
    }
}

// With AlignToBand set, the printable's left edge is computed from its alignment and the band
// width; without it the stored left stays.
TEST_F(RpReportModel, AlignToBandPlacesThePrintable)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *band = report.CreateBand(rbDetail); // 190 mm wide on A4
    auto *p = new TRpPrintable(band);
    // 31 mm wide and 7 mm from the left: 310 and 70 native.
    p->Size()->SetWidth(31);
    p->Size()->SetLeft(7);
    struct Case {
        TRpAlignment alignment;
        bool alignToBand;
        int left;
    } cases[] = {
        {rpAlignRight, false, 70},
        {rpAlignRight, true, 1900 - 310},
        {rpAlignCenter, true, (1900 - 310) / 2},
        {rpAlignLeft, true, 0},
    };
    // Right alignment puts the left edge at 1900 − 310 = 1590, centre at 795, left at 0; without
    // AlignToBand it stays at 70.
    for (const Case &c : cases) {
        p->SetAlignment(c.alignment);
        p->SetAlignToBand(c.alignToBand);
        EXPECT_EQ(p->Size()->NativeValue(TRpPrintableSize::LeftIndex), c.left) << c.alignment;
    }
    // A new band width realigns it.
    p->SetAlignment(rpAlignRight);
    // This report's page has no column gap, so two columns make the band 950 wide, and the
    // right-aligned printable moves to 950 − 310 = 640.
    report.Page()->SetColumns(2);
    EXPECT_EQ(p->Size()->NativeValue(TRpPrintableSize::LeftIndex), 950 - 310);

    // A design-time move in screen pixels lands in the size object in native units.
    p->SetAlignToBand(false);
    // Pixel bounds are converted through the screen resolution into native units while the size
    // keeps its millimetre units. At 96 pixels per inch, 96 pixels give 254 and 24 pixels 63.5,
    // which qRound makes 64.
    p->SetPixelBounds(96, 48, 192, 24);
    EXPECT_EQ(p->Size()->Units(), rpUnitMM);
    const double native = 254 / p->Size()->ScreenPixelsPerInch();
    EXPECT_EQ(p->Size()->NativeValue(TRpPrintableSize::LeftIndex), qRound(96 * native));
    EXPECT_EQ(p->Size()->NativeValue(TRpPrintableSize::HeightIndex), qRound(24 * native));
}

// Link bands, parent bands and masters each form a chain, and any change that would close a loop
// throws ERpError and leaves the old link in place.
TEST_F(RpReportModel, CircularLinksAreRefused)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *a = report.CreateBand(rbDetail);
    TRpBand *b = report.CreateBand(rbDetail);
    TRpBand *c = report.CreateBand(rbDetail);
    auto *childA = new TRpChildBand(&report);
    auto *childB = new TRpChildBand(&report);
    auto *sub1 = new TRpSubDetail(&report);
    auto *sub2 = new TRpSubDetail(&report);
    auto *sub3 = new TRpSubDetail(&report);

    struct Case {
        const char *what;
        std::function<void()> change;
        bool refused;
    } cases[] = {
        {"link to itself", [&] { a->SetLinkBand(a); }, true},
        {"link a to b", [&] { a->SetLinkBand(b); }, false},
        {"link b to c", [&] { b->SetLinkBand(c); }, false},
        {"link c back to a", [&] { c->SetLinkBand(a); }, true},
        {"link c to nothing", [&] { c->SetLinkBand(nullptr); }, false},
        {"child of itself", [&] { childA->SetParentBand(childA); }, true},
        {"child of a child", [&] { childB->SetParentBand(childA); }, false},
        {"child back to its child", [&] { childA->SetParentBand(childB); }, true},
        {"child of a band", [&] { childA->SetParentBand(a); }, false},
        {"master itself", [&] { sub1->SetMaster(sub1); }, true},
        {"master chain", [&] { sub2->SetMaster(sub1); sub3->SetMaster(sub2); }, false},
        {"master back to the last", [&] { sub1->SetMaster(sub3); }, true},
        {"master the report", [&] { sub1->SetMaster(&report); }, false},
    };
    // Rows run in order, so each one builds on the links left by the rows before: a→b→c exists
    // when c→a is tried.
    for (const Case &c : cases) {
        try {
            c.change();
            EXPECT_FALSE(c.refused) << c.what;
        } catch (const ERpError &e) {
            EXPECT_TRUE(c.refused) << c.what;
            EXPECT_EQ(e.message(), QStringLiteral("Circular linking not allowed")) << c.what;
        }
    }
    // Refusals left the links as they were.
    EXPECT_EQ(a->LinkBand(), b);
    EXPECT_EQ(b->LinkBand(), c);
    EXPECT_EQ(c->LinkBand(), nullptr);
    EXPECT_EQ(childA->ParentBand(), a);
    EXPECT_EQ(childB->ParentBand(), childA);
    EXPECT_EQ(sub3->Master(), sub2);
    EXPECT_EQ(sub1->Master(), &report);

    // The fit height adds the linked chain.
    a->Size()->SetNativeValue(TRpBandSize::HeightIndex, 100);
    b->Size()->SetNativeValue(TRpBandSize::HeightIndex, 40);
    c->Size()->SetNativeValue(TRpBandSize::HeightIndex, 5);
    EXPECT_EQ(a->FitHeight(), 145);
    EXPECT_EQ(c->FitHeight(), 5);

    // A master that is neither the report nor a controller band is ignored.
    sub2->SetMaster(a);
    EXPECT_EQ(sub2->Master(), sub1);
}

// A designed report whose bands carry their names; the builder returns nothing.
using Designer = std::function<void(TRpReport &)>;

// Creates a band of type T named for the order tests. TRpBand takes its band type in the
// constructor; other band classes take only the report.
template <class T = TRpBand>
T *named(TRpReport &report, const char *name, TRpBandType type = rbDetail)
{
    T *band;
    if constexpr (std::is_same_v<T, TRpBand>)
        band = new TRpBand(&report, type);
    else
        band = new T(&report);
    // The object name is what the band list test reads back, so every band it compares must be
    // created through this helper.
    band->setObjectName(QString::fromLatin1(name));
    return band;
}

// Creates a named child band and attaches it to parent, which may be null to leave the child
// without a parent.
TRpChildBand *childOf(TRpReport &report, const char *name, TRpCustomBand *parent)
{
    auto *child = named<TRpChildBand>(report, name);
    child->SetParentBand(parent);
    return child;
}

// The report's band list follows a print order fixed by band kind and by the links between groups,
// sub-details and children, not by creation order.
TEST_F(RpReportModel, BandListOrderOfDesignedReports)
{
    // Each row designs a fresh report and lists the expected object names in band list order. In
    // the group row the group created first wraps the other, its footer comes last, and children
    // follow their band, grandchildren after children. When two title bands exist, only the one
    // created first takes the title slot; the other, the overlay and the parentless child come at
    // the end.
    struct Case {
        const char *what;
        Designer design;
        QStringList order;
    } cases[] = {
        {"fixed bands in any order",
         [](TRpReport &r) {
             named(r, "Summary", rbSummary);
             named(r, "PageFooter", rbPageFooter);
             named(r, "Detail", rbDetail);
             named(r, "ColumnHeader", rbColumnHeader);
             named(r, "Title", rbTitle);
             named(r, "PageHeader", rbPageHeader);
         },
         {"PageHeader", "Title", "ColumnHeader", "Detail", "Summary", "PageFooter"}},
        {"groups around the detail, footers inner first, children after their bands",
         [](TRpReport &r) {
             TRpBand *detail = named(r, "Detail", rbDetail);
             TRpBand *outerFooter = named(r, "OuterFooter", rbGroupFooter);
             TRpBand *innerFooter = named(r, "InnerFooter", rbGroupFooter);
             auto *outer = named<TRpGroup>(r, "Outer");
             auto *inner = named<TRpGroup>(r, "Inner");
             outer->SetFooterBand(outerFooter);
             inner->SetFooterBand(innerFooter);
             TRpChildBand *child = childOf(r, "DetailChild", detail);
             childOf(r, "DetailGrandChild", child);
             childOf(r, "OuterChild", outer);
         },
         {"Outer", "OuterChild", "Inner", "Detail", "DetailChild", "DetailGrandChild",
          "InnerFooter", "OuterFooter"}},
        {"sub-details before and after the detail, nested, with headers and footers",
         [](TRpReport &r) {
             named(r, "Summary", rbSummary);
             auto *after = named<TRpSubDetail>(r, "After");
             named(r, "Detail", rbDetail);
             auto *before = named<TRpSubDetail>(r, "Before");
             before->SetPrintBefore(true);
             before->SetHeaderBand(named(r, "BeforeHeader"));
             after->SetFooterBand(named(r, "AfterFooter"));
             auto *nested = named<TRpSubDetail>(r, "Nested");
             nested->SetMaster(after);
             nested->SetHeaderBand(named(r, "NestedHeader"));
             auto *nestedGroup = named<TRpGroup>(r, "NestedGroup");
             nestedGroup->SetMaster(after);
         },
         {"BeforeHeader", "Before", "Detail", "NestedGroup", "After", "NestedHeader", "Nested",
          "AfterFooter", "Summary"}},
        {"a page footer's child, then the bands no controller prints",
         [](TRpReport &r) {
             named(r, "Overlay", rbOverlay);
             TRpBand *footer = named(r, "PageFooter", rbPageFooter);
             named(r, "SecondTitle", rbTitle);
             named(r, "Title", rbTitle);
             childOf(r, "FooterChild", footer);
             named(r, "Detail", rbDetail);
             childOf(r, "Orphan", nullptr);
         },
         {"SecondTitle", "Detail", "PageFooter", "FooterChild", "Overlay", "Title", "Orphan"}},
    };
    for (const Case &c : cases) {
        TRpReport report(nullptr, rpUnitMM);
        c.design(report);
        QStringList names;
        // BandList is read after the whole design is done, so it reflects every link made in the
        // lambda.
        for (TRpCustomBand *band : report.BandList())
            names.append(band->objectName());
        EXPECT_EQ(names, c.order) << c.what;
    }
}

// Changing a band's type or deleting it updates both the band list and the typed accessors.
TEST_F(RpReportModel, BandTypeChangesRebuildTheList)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *x = named(report, "X", rbDetail);
    TRpBand *y = named(report, "Y", rbDetail);
    EXPECT_EQ(report.BandList(), (QList<TRpCustomBand *>{x, y}));
    // Turning y into a page header moves it before the detail x.
    y->SetBandType(rbPageHeader);
    EXPECT_EQ(report.BandList(), (QList<TRpCustomBand *>{y, x}));
    EXPECT_EQ(report.Bands().PageHeader(), y);
    EXPECT_EQ(report.Bands().Detail(), x);
    EXPECT_EQ(report.Bands().Title(), nullptr);
    // Deleting the band is enough to drop it from the list; no call on the report is needed.
    delete y;
    EXPECT_EQ(report.BandList(), (QList<TRpCustomBand *>{x}));
}

// Created bands get the lowest free number in their class's name series, and the Has switches
// create or remove bands of their kind.
TEST_F(RpReportModel, CreatedBandsAreNamedUniquely)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *first = report.CreateBand(rbDetail);
    TRpBand *second = report.CreateBand(rbGroupFooter);
    EXPECT_EQ(first->objectName(), "RpBand1");
    EXPECT_EQ(second->objectName(), "RpBand2");
    EXPECT_EQ(second->BandType(), rbGroupFooter);
    EXPECT_EQ(first->Report(), &report);
    delete first;
    // RpBand1 is free again after the delete, so it is reused; the next band skips the taken
    // RpBand2 and gets RpBand3.
    EXPECT_EQ(report.CreateBand(rbDetail)->objectName(), "RpBand1");
    EXPECT_EQ(report.CreateBand(rbDetail)->objectName(), "RpBand3");

    // The Has switches create and free the band of their kind.
    EXPECT_FALSE(report.Bands().HasTitle());
    // The title created by the switch shares the RpBand series and gets the next free number, 4.
    report.Bands().SetHasTitle(true);
    ASSERT_TRUE(report.Bands().HasTitle());
    EXPECT_EQ(report.Bands().Title()->objectName(), "RpBand4");
    report.Bands().SetHasTitle(false);
    EXPECT_FALSE(report.Bands().HasTitle());

    // A removed child hands its own child to the band.
    TRpBand *band = report.CreateBand(rbPageFooter);
    band->SetHasChild(true);
    TRpChildBand *child = band->ChildBand();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->objectName(), "RpChildBand1");
    child->SetHasChild(true);
    TRpChildBand *grandChild = child->ChildBand();
    EXPECT_EQ(grandChild->objectName(), "RpChildBand2");
    // Removing the middle child links the grandchild straight to the band, in both directions.
    band->SetHasChild(false);
    EXPECT_EQ(band->ChildBand(), grandChild);
    EXPECT_EQ(grandChild->ParentBand(), band);

    // A sub-detail's header and footer switches; a freed footer clears the reference.
    auto *sub = new TRpSubDetail(&report);
    sub->Bands().SetHasHeader(true);
    sub->Bands().SetHasFooter(true);
    ASSERT_NE(sub->HeaderBand(), nullptr);
    EXPECT_EQ(sub->HeaderBand()->BandType(), rbGroupHeader);
    EXPECT_EQ(sub->FooterBand()->BandType(), rbGroupFooter);
    auto *group = new TRpGroup(&report);
    // The same footer band is given to a group as well, so freeing it through the sub-detail must
    // also clear the group's reference.
    group->SetFooterBand(sub->FooterBand());
    sub->Bands().SetHasFooter(false);
    EXPECT_EQ(sub->FooterBand(), nullptr);
    EXPECT_EQ(group->FooterBand(), nullptr);
    // No band is left out of the ordered list after all these creations and removals.
    EXPECT_EQ(report.BandList().size(), report.AllBands().size());
}

// Group value comparison decides when a group breaks. Type changes count as changes, strings
// compare case-sensitively on at most 255 characters, and two errors never differ.
TEST_F(RpReportModel, GroupValueComparison)
{
    using R = TRpEvResult;
    // The two strings differ only in their 256th character, which the comparison does not look at.
    const QString longA = QString(255, 'a') + "x";
    const QString longB = QString(255, 'a') + "y";
    struct Case {
        R stored, current;
        bool changed;
    } cases[] = {
        {R::Integer(1), R::Integer(1), false},
        {R::Integer(1), R::Integer(2), true},
        {R::Integer(1), R::Float(1), true},
        {R::Float(1.5), R::Float(1.5), false},
        {R::Float(1.5), R::Float(1.25), true},
        {R::String("abc"), R::String("abc"), false},
        {R::String("abc"), R::String("ABC"), true},
        {R::String(longA), R::String(longB), false}, // short strings of 255 characters
        {R::Bool(true), R::Bool(true), false},
        {R::Bool(true), R::Bool(false), true},
        {R::Error("x"), R::Error("y"), false},
        {R::Error("x"), R::String("x"), true},
    };
    // Messages print both values as text so a failing row can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(RpGroupValueChanged(c.stored, c.current), c.changed)
            << RpResultToText(c.stored).toStdString() << " / "
            << RpResultToText(c.current).toStdString();

    TRpReport report(nullptr, rpUnitMM);
    auto *group = new TRpGroup(&report);
    group->Evaluator().Prepare(QStringLiteral("2+3"));
    // The first call has no stored value, so it reports a change and stores 2+3 = 5; the second
    // call sees the same value.
    EXPECT_TRUE(group->CheckChanged()); // the first value always counts as a change
    EXPECT_FALSE(group->CheckChanged());
    EXPECT_EQ(group->Value.intValue, 5);

    // With reprint on a new page and the group open since page 1, the check is true only on the
    // first call for a later page.
    group->ReprintOnNewPage = true;
    group->Open = true;
    group->HeaderPage = 1;
    EXPECT_FALSE(group->CheckReprint(1));
    // Page 2 differs from the header page, so the header reprints; the repeated call on page 2
    // returns false, so the page seen last has been recorded.
    EXPECT_TRUE(group->CheckReprint(2));
    EXPECT_FALSE(group->CheckReprint(2));
}

// A printable whose content needs a given height.
class Stretching : public TRpPrintable {
public:
    // Sets the design top and height directly in native units; needed is the height its content
    // asks for when stretching.
    Stretching(TRpBasePanel *band, int top, int height, int needed) : TRpPrintable(band), m_needed(needed)
    {
        Size()->SetNativeValue(TRpPrintableSize::TopIndex, top);
        Size()->SetNativeValue(TRpPrintableSize::HeightIndex, height);
    }
    // The band's stretch measurement calls this to learn how tall the printable must become.
    std::optional<int> StretchHeight() const override { return m_needed; }

private:
    int m_needed;
};

// A band's stretch measure is the larger of its own height and the lowest stretched bottom plus
// the space the design left below that printable.
TEST_F(RpReportModel, StretchMeasureKeepsTheSpaceBelowTheLowestText)
{
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *band = report.CreateBand(rbDetail);
    band->Size()->SetNativeValue(TRpBandSize::HeightIndex, 100);
    EXPECT_EQ(band->StretchMeasure(), 100);
    // Top 10 needing 60 ends at 70, inside the 100 high band, so the measure stays 100.
    new Stretching(band, 10, 50, 60);  // bottom 70: fits
    EXPECT_EQ(band->StretchMeasure(), 100);
    // Top 20 needing 200 ends at 220. Its design bottom is 70, leaving 30 below it in the band, so
    // the measure becomes 220 + 30 = 250.
    new Stretching(band, 20, 50, 200); // bottom 220, 30 below it in the design
    auto *disabled = new Stretching(band, 0, 10, 900);
    disabled->Enabled = false;
    // The disabled printable would need 900 but is skipped.
    EXPECT_EQ(band->StretchMeasure(), 250);
}

// A new report's options, flags, functions and preview size, and how the run measures space and
// expands bands against the page.
TEST_F(RpReportModel, ReportDefaultsAndAvailableSpace)
{
    TRpReport report(nullptr, rpUnitMM);
    EXPECT_EQ(report.Options, rpoFirstPageHeader | rpoLastPageFooter);
    EXPECT_TRUE(report.ShowProgress);
    EXPECT_TRUE(report.Available);
    EXPECT_EQ(report.PosY, -1);
    // While Available is true no run is in progress, and the available space reads 0.
    EXPECT_EQ(report.AvailableSpace(), 0);
    EXPECT_EQ(report.Functions().Names(),
              (QStringList{"PAGENUMBER", "COLUMNNUMBER", "REPORTTITLE"}));
    // A preview width of 0 does not stick: the width reads 500, while a height of 640 is kept.
    report.SetPreviewWidth(0);
    report.SetPreviewHeight(640);
    EXPECT_EQ(report.PreviewWidth(), 500);
    EXPECT_EQ(report.PreviewHeight(), 640);

    // The run fits bands against the page left below Y.
    report.Available = false;
    report.PosY = 500;
    report.FooterReserve = 150;
    // Available space is page length minus bottom margin, footer reserve and the current Y: 2970 −
    // 100 − 150 − 500 = 2220.
    EXPECT_EQ(report.AvailableSpace(), 2970 - 100 - 150 - 500);
    TRpBand *band = report.CreateBand(rbDetail);
    band->Size()->SetNativeValue(TRpBandSize::HeightIndex, 2000);
    // A 2000 high band can grow by exactly 220 more before exceeding the 2220 left.
    EXPECT_TRUE(band->CanExpand(220));
    EXPECT_FALSE(band->CanExpand(221));
    // With true the expansion becomes the larger of the old and new values, so 100 then 50 leaves
    // 100.
    EXPECT_TRUE(band->ExpandBand(100, true));
    EXPECT_TRUE(band->ExpandBand(50, true)); // a larger expansion stays
    EXPECT_DOUBLE_EQ(band->Expansion, 100);
    // With false the amount is added: 100 + 50 = 150. Adding 100 more would need 2250 and is
    // refused.
    EXPECT_TRUE(band->ExpandBand(50, false));
    EXPECT_DOUBLE_EQ(band->Expansion, 150);
    EXPECT_FALSE(band->ExpandBand(100, false));
    // A run in progress refuses another.
    EXPECT_FALSE(report.Prepare());
    EXPECT_EQ(report.LastError(), "Trwa tworzenie raportu");
    report.Available = true;

    // Text is measured in native units: a 10-point line is about 10/72 inch high.
    EXPECT_EQ(report.Font.family, "Arial");
    EXPECT_EQ(report.Font.size, 10);
    // A 10-point line is 254 × 10 / 72 ≈ 35.3 native units; the measured height must fall between
    // that and twice it to allow for line spacing.
    EXPECT_GT(report.TextHeight(report.Font), 254 * 10 / 72.0);
    EXPECT_LT(report.TextHeight(report.Font), 254 * 20 / 72.0);
    // Width is additive for repeated glyphs, within 1e-6.
    EXPECT_NEAR(report.TextWidth(report.Font, "WW"), 2 * report.TextWidth(report.Font, "W"), 1e-6);
}

// Frame bars are filled rectangles along each side, their thickness being the frame width scaled
// by the x or y factor, at least 1 and none at width 0.
TEST_F(RpReportModel, FrameBars)
{
    TRpFrame frame(nullptr);
    EXPECT_FALSE(frame.AnyFrame());
    frame.DrawTop = frame.DrawBottom = frame.DrawLeft = frame.DrawRight = true;
    const QRect rect(10, 20, 100, 50);
    // Width 2 with factors 1.5 and 2.6 gives side bars 3 wide and top and bottom bars 5 high (5.2
    // truncated or rounded); bottom and right bars sit inside the rectangle at 70 − 5 = 65 and 110
    // − 3 = 107.
    struct Case {
        int width;
        double xf, yf;
        QList<QRect> bars;
    } cases[] = {
        {2, 1.5, 2.6, {{10, 20, 100, 5}, {10, 65, 100, 5}, {10, 20, 3, 50}, {107, 20, 3, 50}}},
        {1, 0.1, 0.1, {{10, 20, 100, 1}, {10, 69, 100, 1}, {10, 20, 1, 50}, {109, 20, 1, 50}}},
        {-1, 4, 4, {{10, 20, 100, 1}, {10, 69, 100, 1}, {10, 20, 1, 50}, {109, 20, 1, 50}}},
        {0, 4, 4, {}},
    };
    // Widths of 1 with a factor of 0.1 and −1 with a factor of 4 both give bars one unit thick;
    // width 0 draws nothing.
    for (const Case &c : cases) {
        frame.Width = c.width;
        EXPECT_EQ(frame.Bars(rect, c.xf, c.yf), c.bars) << c.width;
    }
}

} // namespace

// Printer setup goes through a static dialog hook: with none it fails, a declined dialog keeps the
// settings and sets Tag to 1, and an accepted one copies the choices into the report.
TEST_F(RpReportModel, PrinterSetupStoresTheDialogChoicesOrKeepsThemOnCancel)
{
    TRpReport report(nullptr, rpUnitMM);
    // No hook is installed yet, so the call fails and sets the error text.
    EXPECT_FALSE(report.PrinterSetup()); // no dialog installed
    EXPECT_EQ(report.LastError(), "Okno ustawień wydruku jest niedostępne");

    TRpPrintDialogChoice shown;
    bool accept = false;
    TRpPrintDialogChoice answer;
    // The hook records what the report offered, and only when accept is set does it overwrite the
    // choice and return true.
    TCustomRpReport::SetPrintDialogHook([&](TRpPrintDialogChoice &c) {
        shown = c;
        if (accept)
            c = answer;
        return accept;
    });
    report.PrinterSettings.Copies = 2;
    // A declined dialog still makes PrinterSetup return true, marks Tag 1 and leaves the two
    // copies unchanged. The offered range runs from 1 to 9999.
    ASSERT_TRUE(report.PrinterSetup());
    EXPECT_EQ(report.Tag, 1);
    EXPECT_EQ(shown.MinPage, 1);
    EXPECT_EQ(shown.MaxPage, 9999);
    EXPECT_EQ(shown.Copies, 2);
    EXPECT_EQ(report.PrinterSettings.Copies, 2);

    struct Case { bool pageRange; int first, last; };
    // With a page range the chosen pages 3 to 5 are stored; without it both bounds become 0.
    // Copies, orientation, bin and duplex are stored either way.
    for (const Case &c : {Case{true, 3, 5}, Case{false, 0, 0}}) {
        accept = true;
        answer = shown;
        answer.PageRange = c.pageRange;
        answer.FromPage = 3;
        answer.ToPage = 5;
        answer.Copies = 4;
        answer.Orientation = rpOrientationLandscape;
        answer.Bin = rpbManual;
        answer.Duplex = true;
        ASSERT_TRUE(report.PrinterSetup());
        EXPECT_EQ(report.Tag, 0);
        EXPECT_EQ(report.PrinterSettings.FirstPage, c.first);
        EXPECT_EQ(report.PrinterSettings.LastPage, c.last);
        EXPECT_EQ(report.PrinterSettings.Copies, 4);
        EXPECT_EQ(report.Page()->Orientation(), rpOrientationLandscape);
        EXPECT_EQ(report.DialogSettings.Bin, rpbManual);
        EXPECT_TRUE(report.DialogSettings.Duplex);
    }
    // The hook is static and shared by every report, so it is cleared before later tests run.
    TCustomRpReport::SetPrintDialogHook({});
}
