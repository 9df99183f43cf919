// The engine's small windows offscreen: the print dialog's mapping (never its modal loop),
// the progress form on a real print run, the find dialog and the label editor.

#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/RpLabel.h"
#include "reportengine/RpPrintDialog.h"
#include "reportengine/RpPrinter.h"
#include "reportengine/TRpLabelEditor.h"
#include "reportengine/TRpProgressForm.h"
#include "reportengine/TSearchDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "PreviewReport.h"

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using brym::test::PreviewReport;

namespace {

QPrinter *pdfPrinter(QTemporaryDir &dir)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("out.pdf"));
    return printer;
}

TEST(RpPrintDialog, OptionsOfferOnlyWhatIsAskedFor)
{
    using O = QAbstractPrintDialog;
    const auto none = TRpPrintDialog::DialogOptions(0);
    EXPECT_FALSE(none.testFlag(O::PrintPageRange));
    EXPECT_FALSE(none.testFlag(O::PrintSelection));
    EXPECT_FALSE(none.testFlag(O::PrintToFile));
    const auto all = TRpPrintDialog::DialogOptions(poPageNums | poSelection | poPrintToFile);
    EXPECT_TRUE(all.testFlag(O::PrintPageRange));
    EXPECT_TRUE(all.testFlag(O::PrintSelection));
    EXPECT_TRUE(all.testFlag(O::PrintToFile));
    EXPECT_FALSE(TRpPrintDialog::DialogOptions(poPrintToFile | poDisablePrintToFile)
                     .testFlag(O::PrintToFile));
}

TEST(RpPrintDialog, OneCopyFromTheDialogKeepsThePrintersCount)
{
    struct Case {
        int dialog, printer, expected;
    } cases[] = {{1, 3, 3}, {1, 1, 1}, {4, 3, 4}, {2, 1, 2}, {1, 0, 1}, {0, 0, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(TRpPrintDialog::CopiesReadBack(c.dialog, c.printer), c.expected)
            << c.dialog << " " << c.printer;
}

TEST(RpPrintDialog, PaperOrientationRangeAndCopiesRoundTripThroughThePrinter)
{
    brym::test::ensureApplication();
    QTemporaryDir dir;
    struct Case {
        int paper;
        int orientation;
        double width, length; // millimetres, for the custom size
    } cases[] = {{9, 1, 210, 297}, {8, 2, 297, 420}, {1, 1, 215.9, 279.4},
                 {11, 2, 148, 210}, {256, 1, 100, 150}};
    for (const Case &c : cases) {
        std::unique_ptr<QPrinter> printer(pdfPrinter(dir));
        TRpPrintDialog out;
        out.PaperSize = c.paper;
        out.Paperwidth = c.width;
        out.Paperlength = c.length;
        out.Orientation = c.orientation;
        out.PrintRange = prPageNums;
        out.FromPage = 2;
        out.ToPage = 5;
        out.Copies = 3;
        out.Collate = 1;
        out.ToPrinter(*printer);
        TRpPrintDialog back;
        back.FromPrinter(*printer, printer->copyCount());
        EXPECT_EQ(back.PaperSize, c.paper);
        EXPECT_NEAR(back.Paperwidth, c.width, 0.5) << c.paper;
        EXPECT_NEAR(back.Paperlength, c.length, 0.5) << c.paper;
        EXPECT_EQ(back.Orientation, c.orientation) << c.paper;
        EXPECT_EQ(back.PrintRange, prPageNums);
        EXPECT_EQ(back.FromPage, 2);
        EXPECT_EQ(back.ToPage, 5);
        EXPECT_EQ(back.Copies, 3);
        EXPECT_EQ(back.Collate, 1);
    }
}

TEST(RpPrintDialog, ChoiceMapsOntoTheDialogAndBack)
{
    TRpPrintDialogChoice choice;
    choice.MinPage = 1;
    choice.MaxPage = 7;
    choice.FromPage = 2;
    choice.ToPage = 4;
    choice.PageRange = true;
    choice.Copies = 2;
    choice.Orientation = rpOrientationLandscape;
    choice.Bin = rpbLower;
    choice.Collate = true;
    choice.DuplexEx = 3;
    choice.Duplex = true;
    choice.Color = false;
    TRpPrintDialog dialog;
    RpChoiceToDialog(choice, dialog);
    EXPECT_EQ(dialog.Options, poPageNums);
    EXPECT_EQ(dialog.MaxPage, 7);
    EXPECT_EQ(dialog.PrintRange, prPageNums);
    EXPECT_EQ(dialog.Orientation, 2);
    EXPECT_EQ(dialog.OutputBin, 2);
    EXPECT_EQ(dialog.ColorOption, 1);
    TRpPrintDialogChoice back;
    RpDialogToChoice(dialog, back);
    EXPECT_TRUE(back.PageRange);
    EXPECT_EQ(back.FromPage, 2);
    EXPECT_EQ(back.ToPage, 4);
    EXPECT_EQ(back.Copies, 2);
    EXPECT_EQ(back.Orientation, rpOrientationLandscape);
    EXPECT_EQ(back.Bin, rpbLower);
    EXPECT_TRUE(back.Collate);
    EXPECT_EQ(back.DuplexEx, 3);
    EXPECT_FALSE(back.Color);
    // A bin code outside the table is the automatic bin.
    dialog.OutputBin = 258;
    RpDialogToChoice(dialog, back);
    EXPECT_EQ(back.Bin, rpbAuto);
}

TEST(RpPrintDialog, PrinterSetupStoresWhatTheUserChose)
{
    PreviewReport r(10);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("setup.pdf");
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    TCustomRpReport::SetPrintDialogHook(RpExecutePrintDialog);
    int shownRangeMax = 0;
    bool accept = true;
    TRpPrintDialog::SetRunner([&](QAbstractPrintDialog &dialog, QPrinter &printer) {
        shownRangeMax = dialog.maxPage();
        if (!accept)
            return false;
        // The user picks pages 2-3, three copies and landscape.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(3);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    ASSERT_TRUE(r.report->Prepare());
    ASSERT_TRUE(r.report->PrinterSetup());
    EXPECT_EQ(shownRangeMax, r.report->RpPrinter->PageCount());
    EXPECT_EQ(r.report->Tag, 0);
    EXPECT_EQ(r.report->PrinterSettings.Copies, 3);
    EXPECT_EQ(r.report->PrinterSettings.FirstPage, 2);
    EXPECT_EQ(r.report->PrinterSettings.LastPage, 3);
    EXPECT_EQ(r.report->Page()->Orientation(), rpOrientationLandscape);

    accept = false;
    ASSERT_TRUE(r.report->PrinterSetup());
    EXPECT_EQ(r.report->Tag, 1);
    EXPECT_EQ(r.report->PrinterSettings.Copies, 3);

    TRpPrintDialog::SetRunner(nullptr);
    TCustomRpReport::SetPrintDialogHook(nullptr);
    brym::PrinterBackend::setDefaultFactory(nullptr);
}

TEST(RpProgressForm, MovesInStepsOfFivePerCent)
{
    brym::test::ensureApplication();
    TRpPrinter printer;
    TRpProgressForm form;
    form.SetPrinter(&printer);
    EXPECT_EQ(form.windowTitle(), "Printing progress");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");
    printer.SetProgress(42);
    EXPECT_EQ(form.Gauge->value(), 0);
    EXPECT_EQ(form.Info->text(), "");
    printer.SetProgress(45);
    EXPECT_EQ(form.Gauge->value(), 45);
    EXPECT_EQ(form.Info->text(), "45%  Completed");
    printer.SetProgress(47);
    EXPECT_EQ(form.Info->text(), "45%  Completed");
}

TEST(RpProgressForm, CancelStopsThePrintRunWithThePagesSoFar)
{
    PreviewReport r(300);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    ASSERT_TRUE(r.report->Prepare());
    const int allPages = r.report->RpPrinter->PageCount();
    ASSERT_GT(allPages, 5);

    int pages = 0;
    int pagesWhenCancelled = -1;
    bool formShown = false;
    r.report->OnEndPage = [&](TCustomRpReport *) { ++pages; };
    QObject::connect(r.report.get(), &TCustomRpReport::progressChanged, [&](int percent) {
        if (percent < 45 || pagesWhenCancelled >= 0)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<TRpProgressForm *>(w)) {
                formShown = form->isVisible();
                pagesWhenCancelled = pages;
                form->CancelButton->click();
            }
        }
    });
    r.report->Print();
    brym::PrinterBackend::setDefaultFactory(nullptr);
    EXPECT_TRUE(formShown);
    ASSERT_GE(pagesWhenCancelled, 0);
    EXPECT_TRUE(r.report->Cancelled);
    EXPECT_TRUE(r.report->Available);
    EXPECT_LE(pages, pagesWhenCancelled + 1);
    EXPECT_LT(pages, allPages);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TRpProgressForm *>(w), nullptr) << "the form outlived the print";
}

TEST(RpSearchDlg, TextsAndWhichButtonClosedIt)
{
    brym::test::ensureApplication();
    TSearchDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Search for Text");
    EXPECT_EQ(dialog.Label1->text(), "Search Text");
    EXPECT_EQ(dialog.CheckBox1->text(), "Match case");
    EXPECT_EQ(dialog.SpeedButton2->text(), "Search");
    EXPECT_EQ(dialog.SpeedButton1->text(), "Cancel");
    dialog.Edit1->setText("Wiersz");
    dialog.CheckBox1->setChecked(true);
    dialog.SpeedButton2->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.SearchText(), "Wiersz");
    EXPECT_TRUE(dialog.MatchCase());
    dialog.SpeedButton1->click();
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(RpLabelEditor, WritesBackOnOkAndKeepsTheFormOpenForASizeThatIsNoNumber)
{
    brym::test::ensureApplication();
    brym::MessageRecorder messages;
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *band = report.CreateBand(rbDetail);
    auto *label = new TRpLabel(band);
    label->SetCaption("Nazwa");
    label->Size()->SetWidth(40);
    label->Size()->SetHeight(6);
    TRpLabelEditor editor;
    EXPECT_EQ(editor.Name(), "RPLABEL");
    EXPECT_EQ(editor.Description(), "Text Control");
    EXPECT_EQ(editor.EditedClass(), &TRpLabel::staticMetaObject);

    TRpLabelEditorForm form;
    EXPECT_EQ(form.windowTitle(), "Text Settings");
    form.Prepare(label);
    EXPECT_EQ(form.Value->text(), "Nazwa");
    EXPECT_EQ(form.Width->text(), "40");
    EXPECT_EQ(form.Height->text(), "6");
    form.show();
    form.Value->setText("Nowa nazwa");
    form.Width->clear();
    form.OKBtnClick();
    EXPECT_EQ(messages.texts(), QStringList{"Conversion error"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Value->text(), "Nowa nazwa");
    EXPECT_EQ(label->Caption(), "Nazwa");

    form.Width->setText("55");
    form.Transparent->setChecked(true);
    form.OKBtnClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(label->Caption(), "Nowa nazwa");
    EXPECT_DOUBLE_EQ(label->Size()->Width(), 55);
    EXPECT_DOUBLE_EQ(label->Size()->Height(), 6);
    EXPECT_TRUE(label->Transparent);
}

} // namespace
