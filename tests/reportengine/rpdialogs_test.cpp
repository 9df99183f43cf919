// The engine's small windows offscreen: the print dialog's mapping (never its modal loop),
// the progress form on a real print run, the find dialog and the label editor.

#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/print/RpPrintDialog.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/controls/TRpLabelEditor.h"
#include "reportengine/report/TRpProgressForm.h"
#include "reportengine/preview/TSearchDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QFontDatabase>
#include <QFontDialog>
#include <tuple>
#include <gtest/gtest.h>
#include "PreviewReport.h"
#include "support/QStringPrinting.h"

using brym::test::PreviewReport;

namespace {

// The caller owns the returned printer. Its PDF output goes into the temporary directory, so no
// case reaches a real device.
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
    // With no engine flags set, none of Qt's page range, selection or print-to-file options are
    // on.
    const auto none = TRpPrintDialog::DialogOptions(0);
    EXPECT_FALSE(none.testFlag(O::PrintPageRange));
    EXPECT_FALSE(none.testFlag(O::PrintSelection));
    EXPECT_FALSE(none.testFlag(O::PrintToFile));
    const auto all = TRpPrintDialog::DialogOptions(poPageNums | poSelection | poPrintToFile);
    EXPECT_TRUE(all.testFlag(O::PrintPageRange));
    EXPECT_TRUE(all.testFlag(O::PrintSelection));
    EXPECT_TRUE(all.testFlag(O::PrintToFile));
    // poDisablePrintToFile wins over poPrintToFile: when both are given, the file option stays
    // off.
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
    // Each paper code is written with its size. The width and length must come back within half a
    // millimetre, and code 256 pairs with a non-standard 100 by 150 size.
    struct Case {
        int paper;
        int orientation;
        double width, length; // millimetres, for the custom size
    } cases[] = {{9, 1, 210, 297}, {8, 2, 297, 420}, {1, 1, 215.9, 279.4},
                 {11, 2, 148, 210}, {256, 1, 100, 150}};
    for (const Case &c : cases) {
        // Each case gets a fresh printer, so no setting from the previous case can make a round
        // trip pass.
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
        // The copy count is handed over separately from the printer, as Qt reports it through
        // copyCount().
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
    // Setting PageRange on the choice gives the dialog exactly poPageNums and the page-numbers
    // range. The dialog's maximum page comes from MaxPage.
    RpChoiceToDialog(choice, dialog);
    EXPECT_EQ(dialog.Options, poPageNums);
    EXPECT_EQ(dialog.MaxPage, 7);
    EXPECT_EQ(dialog.PrintRange, prPageNums);
    EXPECT_EQ(dialog.Orientation, 2);
    // rpbLower maps to output bin 2, and Color false maps to colour option 1. The reverse mapping
    // must turn both back into the same choice values.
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
    // Bin 258 has no entry in the table, so it reads back as rpbAuto rather than keeping a stale
    // bin.
    RpDialogToChoice(dialog, back);
    EXPECT_EQ(back.Bin, rpbAuto);
}

TEST(RpPrintDialog, PrinterSetupStoresWhatTheUserChose)
{
    PreviewReport r(10);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("setup.pdf");
    // Every printer the engine opens during this test writes to the PDF file, not to a system
    // printer.
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    // PrinterSetup only goes through TRpPrintDialog once this hook is installed.
    TCustomRpReport::SetPrintDialogHook(RpExecutePrintDialog);
    int shownRangeMax = 0;
    bool accept = true;
    // The runner takes the place of the dialog's modal loop. It sees the dialog and printer as the
    // engine prepared them, and its return value stands for OK (true) or Cancel (false).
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
    // The report is prepared first, so the page count exists before the dialog is set up. The test
    // expects that count as the dialog's largest page.
    ASSERT_TRUE(r.report->Prepare());
    ASSERT_TRUE(r.report->PrinterSetup());
    EXPECT_EQ(shownRangeMax, r.report->RpPrinter->PageCount());
    // Tag stays 0 after an accepted setup; after a cancelled one the test expects 1.
    EXPECT_EQ(r.report->Tag, 0);
    EXPECT_EQ(r.report->PrinterSettings.Copies, 3);
    EXPECT_EQ(r.report->PrinterSettings.FirstPage, 2);
    EXPECT_EQ(r.report->PrinterSettings.LastPage, 3);
    EXPECT_EQ(r.report->Page()->Orientation(), rpOrientationLandscape);

    accept = false;
    ASSERT_TRUE(r.report->PrinterSetup());
    EXPECT_EQ(r.report->Tag, 1);
    // On cancel the stored settings are left as they were, so the three copies from the first run
    // remain.
    EXPECT_EQ(r.report->PrinterSettings.Copies, 3);

    // The runner, hook and factory are global, so they are cleared for the tests that follow.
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
    // 42 per cent has not reached the first five-per-cent step above zero, so the gauge stays at 0
    // and the text stays empty.
    printer.SetProgress(42);
    EXPECT_EQ(form.Gauge->value(), 0);
    EXPECT_EQ(form.Info->text(), "");
    printer.SetProgress(45);
    // At 45, a multiple of five, both the gauge and the text update.
    EXPECT_EQ(form.Gauge->value(), 45);
    EXPECT_EQ(form.Info->text(), "45%  Completed");
    printer.SetProgress(47);
    // 47 is not yet the next step (50), so the text still shows 45.
    EXPECT_EQ(form.Info->text(), "45%  Completed");
}

TEST(RpProgressForm, CancelStopsThePrintRunWithThePagesSoFar)
{
    // Three hundred rows give more than five pages, so a cancel at 45 per cent falls well before
    // the end.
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
    // Pages are counted as they finish, so the count at the moment of cancelling can be compared
    // with the final count.
    r.report->OnEndPage = [&](TCustomRpReport *) { ++pages; };
    QObject::connect(r.report.get(), &TCustomRpReport::progressChanged, [&](int percent) {
        // Only the first progress report at or above 45 per cent acts. Later reports return early
        // because pagesWhenCancelled is then set.
        if (percent < 45 || pagesWhenCancelled >= 0)
            return;
        // The progress form is found among the top-level windows, as a user would see it while the
        // print runs.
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
    // At most the page in progress when Cancel was clicked may still finish; no further pages are
    // printed.
    EXPECT_LE(pages, pagesWhenCancelled + 1);
    EXPECT_LT(pages, allPages);
    // Once Print returns, no progress form may remain among the top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TRpProgressForm *>(w), nullptr) << "the form outlived the print";
}

TEST(RpProgressForm, AnInstalledHookOpensThePrintsWindowInsteadForThePrintOnly)
{
    PreviewReport r(30);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("hooked.pdf");
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    // This reports whether the engine's own progress form is open at the moment it is called.
    const auto engineWindowShown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TRpProgressForm *>(w))
                return true;
        return false;
    };

    int opened = 0;
    TCustomRpReport *openedFor = nullptr;
    TRpPrinter *watched = nullptr;
    QPointer<QObject> window;
    // The hook gets the report and its printer and returns an object that the run keeps. The
    // QPointer turns null once that object is deleted, which shows when the window goes away.
    TCustomRpReport::SetPrintProgressHook([&](TCustomRpReport *report, TRpPrinter *printer) {
        ++opened;
        openedFor = report;
        watched = printer;
        auto object = std::make_unique<QObject>();
        window = object.get();
        return object;
    });
    bool aliveWhileRunning = false;
    bool engineWindowDuringRun = false;
    QObject::connect(r.report.get(), &TCustomRpReport::progressChanged, [&](int) {
        // The object must still exist on every progress report, and the run must still print
        // through the printer that was passed to the hook.
        aliveWhileRunning = window && r.report->RpPrinter == watched;
        engineWindowDuringRun = engineWindowDuringRun || engineWindowShown();
    });
    EXPECT_TRUE(r.report->Print());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedFor, r.report.get());
    EXPECT_TRUE(aliveWhileRunning) << "the window lives while the run goes to its printer";
    EXPECT_TRUE(window.isNull()) << "the window goes with the print";
    EXPECT_FALSE(engineWindowDuringRun);

    // No hook: the print runs without any window.
    TCustomRpReport::SetPrintProgressHook(nullptr);
    // The flag is reset, so the second print is judged on its own.
    engineWindowDuringRun = false;
    EXPECT_TRUE(r.report->Print());
    EXPECT_FALSE(engineWindowDuringRun);

    // The engine's form opener is installed again, so later tests see progress forms as the
    // program does.
    TCustomRpReport::SetPrintProgressHook(TRpProgressForm::OpenForPrint);
    brym::PrinterBackend::setDefaultFactory(nullptr);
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
    // The Search button closes the dialog without cancelling. The text and the match-case choice
    // stay readable afterwards.
    dialog.SpeedButton2->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.SearchText(), "Wiersz");
    EXPECT_TRUE(dialog.MatchCase());
    // Clicking Cancel after a search turns Cancelled on.
    dialog.SpeedButton1->click();
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(RpLabelEditor, WritesBackOnOkAndKeepsTheFormOpenForASizeThatIsNoNumber)
{
    brym::test::ensureApplication();
    // Messages the editor would show are recorded instead, so the conversion error can be checked
    // without a modal box.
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
    // The form is shown so the test can tell whether OK closed it.
    form.show();
    form.Value->setText("Nowa nazwa");
    // An empty width is not a number. OK must then report "Conversion error", stay open and keep
    // the typed caption, and the label is not changed at all.
    form.Width->clear();
    form.OKBtnClick();
    EXPECT_EQ(messages.texts(), QStringList{"Conversion error"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Value->text(), "Nowa nazwa");
    EXPECT_EQ(label->Caption(), "Nazwa");

    form.Width->setText("55");
    form.Transparent->setChecked(true);
    // With a valid width, OK closes the form as accepted and writes the caption, the width and the
    // transparency. The untouched height stays 6.
    form.OKBtnClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(label->Caption(), "Nowa nazwa");
    EXPECT_DOUBLE_EQ(label->Size()->Width(), 55);
    EXPECT_DOUBLE_EQ(label->Size()->Height(), 6);
    EXPECT_TRUE(label->Transparent);
}

// The font dialog of the label editor: the font chosen goes into the label with OK only;
// its colour and angle stay the label's.
TEST(RpLabelEditor, TheFontDialogChoosesTheLabelsFontWrittenBackWithOk)
{
    brym::test::ensureApplication();
    const QStringList rodziny = QFontDatabase::families();
    // The test picks a second, different family, so at least two installed families are needed.
    ASSERT_GE(rodziny.size(), 2);
    TRpReport report(nullptr, rpUnitMM);
    TRpBand *band = report.CreateBand(rbDetail);
    auto *label = new TRpLabel(band);
    label->Font.family = rodziny[0];
    label->Font.size = 10;
    label->Font.color = Qt::red;
    label->Font.escapement = 900;
    // This copy is the reference for "unchanged" in the checks that follow.
    const TRpMetaFont przed = label->Font;

    TRpLabelEditorForm form;
    form.Prepare(label);
    ASSERT_NE(form.FontDialog, nullptr);
    // The user picks another face, bold, 14 points, in the dialog.
    QFont wybrana;
    auto wybierz = [&](bool ok) {
        // The timer runs only once the font dialog's modal loop has started after the button
        // click. It then picks the font and closes the dialog; without the timer, the click would
        // block the test.
        QTimer::singleShot(0, form.FontDialog, [&form, &wybrana, &rodziny, ok] {
            EXPECT_TRUE(form.FontDialog->isVisible());
            EXPECT_EQ(form.FontDialog->currentFont().family(), rodziny[0]);
            QFont czcionka(rodziny[1]);
            czcionka.setPointSizeF(14);
            czcionka.setBold(true);
            form.FontDialog->setCurrentFont(czcionka);
            wybrana = form.FontDialog->currentFont();
            // Rejecting the dialog must leave the chosen font equal to the label's; accepting it
            // records the picked font.
            ok ? form.FontDialog->accept() : form.FontDialog->reject();
        });
        form.FontBtn->click();
    };
    wybierz(false);
    EXPECT_TRUE(form.ChosenFont() == przed) << "cancelled: nothing chosen";
    wybierz(true);
    ASSERT_NE(wybrana.family(), rodziny[0]);
    EXPECT_EQ(form.ChosenFont().family, wybrana.family());
    // Choosing a font only stores it in the form; the label's font changes only on OK.
    EXPECT_TRUE(label->Font == przed) << "nothing written before OK";

    // Cancel leaves the label's font alone; OK writes the chosen one.
    form.Button4->click();
    EXPECT_TRUE(label->Font == przed);
    form.OKBtnClick();
    EXPECT_EQ(label->Font.family, wybrana.family());
    EXPECT_DOUBLE_EQ(label->Font.size, wybrana.pointSizeF());
    EXPECT_EQ(label->Font.bold, wybrana.bold());
    // The font dialog does not carry colour or rotation, so the label's red colour and its
    // escapement of 900 must survive the write.
    EXPECT_EQ(label->Font.color, QColor(Qt::red));
    EXPECT_EQ(label->Font.escapement, 900);
}

// With poHelp the print dialog has a help button that asks the program's help for the
// dialog's HelpContext, and stays open; without it, no button.
TEST(RpPrintDialog, HelpButtonWithPoHelpShowsTheHelpContext)
{
    brym::test::ensureApplication();
    QTemporaryDir dir;
    QList<int> konteksty;
    // Each help request appends its context, so the test can check both whether help was asked for
    // and for which context.
    TRpPrintDialog::SetHelpHandler([&](int kontekst) { konteksty << kontekst; });
    bool maPrzycisk = false;
    TRpPrintDialog::SetRunner([&](QAbstractPrintDialog &dialog, QPrinter &) {
        // The help button is found by its object name. Clicking it must not close the dialog; the
        // runner itself then returns false, as a Cancel.
        auto *pomoc = dialog.findChild<QPushButton *>("bHelp");
        maPrzycisk = pomoc != nullptr;
        if (pomoc) {
            EXPECT_FALSE(pomoc->text().isEmpty());
            pomoc->click();
        }
        return false;
    });
    for (const auto &[opcje, kontekst, oczekiwane] : QList<std::tuple<int, int, QList<int>>>{
             {poHelp | poPageNums, 40000, {40000}}, {poPageNums, 40000, {}}, {poHelp, 0, {}}}) {
        konteksty.clear();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(dir.filePath("p.pdf"));
        TRpPrintDialog dialog;
        dialog.Options = opcje;
        dialog.HelpContext = kontekst;
        // Execute returns false because the runner always answers as Cancel.
        EXPECT_FALSE(dialog.Execute(printer));
        EXPECT_EQ(maPrzycisk, (opcje & poHelp) != 0) << opcje;
        EXPECT_EQ(konteksty, oczekiwane) << opcje;
    }
    // Both handlers are static, so they are cleared before the other tests run.
    TRpPrintDialog::SetRunner(nullptr);
    TRpPrintDialog::SetHelpHandler(nullptr);
}

} // namespace
