/*
 * Execute puts the plain fields on a QPrinter with ToPrinter, shows QPrintDialog (or the runner
 * installed by SetRunner), then reads the printer back into the fields with FromPrinter, but only
 * on OK. RpChoiceToDialog and RpDialogToChoice map the report's print-dialog choice to and from
 * the fields. RpExecutePrintDialog chains them on a backend printer picked by the choice's index.
 * The runner and the help handler are function-local statics shared by every dialog object.
 */
#include "reportengine/print/RpPrintDialog.h"

#include "platform/printer/PrinterBackend.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

// Built on first use and shared by all dialogs; while empty, Execute runs the modal dialog itself.
TRpPrintDialog::Runner &runner()
{
    static TRpPrintDialog::Runner r;
    return r;
}

// The platform's bin code of a paper source (the inverse of RpPaperSourceOfBinCode).
int binOfSource(QPrinter::PaperSource source)
{
    // The range is shifted by one, so Upper gives 1 and Auto gives 7, the same code as the
    // fallback below.
    if (source >= QPrinter::OnlyOne && source <= QPrinter::LargeCapacity)
        return int(source) + 1;
    if (source == QPrinter::Cassette)
        return 14;
    if (source == QPrinter::FormSource)
        return 15;
    return 7; // auto
}

// Marks a paper size held only as millimetres in Paperwidth and Paperlength.
constexpr int kCustomPaperCode = 256;

TRpPrintDialog::HelpHandler &helpHandler()
{
    static TRpPrintDialog::HelpHandler h;
    return h;
}

} // namespace

void TRpPrintDialog::SetRunner(Runner r)
{
    runner() = std::move(r);
}

void TRpPrintDialog::SetHelpHandler(HelpHandler handler)
{
    helpHandler() = std::move(handler);
}

QPushButton *TRpPrintDialog::AddHelpButton(QAbstractPrintDialog &dialog) const
{
    // Looks up the dialog's first button box; a dialog without one gets no help button.
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    if (!buttons)
        return nullptr;
    QPushButton *help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("bHelp"));
    // Copied into the lambda so the click never reaches back into this object; the handler itself
    // is looked up at click time, so one installed later still applies, and a context of 0 does
    // nothing.
    const int context = HelpContext;
    // The dialog stays open while its topic is shown.
    QObject::connect(help, &QPushButton::clicked, &dialog, [context] {
        if (context != 0 && helpHandler())
            helpHandler()(context);
    });
    return help;
}

QAbstractPrintDialog::PrintDialogOptions TRpPrintDialog::DialogOptions(int options)
{
    // Page size and collation are always offered; the other options only when their flags are set.
    QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintShowPageSize
                                                 | QAbstractPrintDialog::PrintCollateCopies;
    if (options & poPageNums)
        o |= QAbstractPrintDialog::PrintPageRange;
    if (options & poSelection)
        o |= QAbstractPrintDialog::PrintSelection;
    // poDisablePrintToFile overrides poPrintToFile.
    if ((options & poPrintToFile) && !(options & poDisablePrintToFile))
        o |= QAbstractPrintDialog::PrintToFile;
    return o;
}

int TRpPrintDialog::CopiesReadBack(int dialogCopies, int printerCopies)
{
    // For example a dialog count of 1 with a printer count of 3 gives 3, and a dialog count of 0
    // with a printer count of 0 gives 1.
    if (dialogCopies == 1 && printerCopies > 0)
        return printerCopies;
    return std::max(1, dialogCopies);
}

void TRpPrintDialog::ToPrinter(QPrinter &printer) const
{
    // A range needs a positive first page and a last page not before it; 3 to 2, for instance, is
    // cleared to 0, 0.
    if (FromPage > 0 && ToPage >= FromPage)
        printer.setFromTo(FromPage, ToPage);
    else
        printer.setFromTo(0, 0);
    // The cast relies on prAllPages, prSelection and prPageNums having the values of QPrinter's
    // AllPages, Selection and PageRange.
    printer.setPrintRange(QPrinter::PrintRange(PrintRange));
    printer.setCopyCount(std::max(1, Copies));
    printer.setCollateCopies(Collate != 0);
    // A custom code with both sizes positive keeps the exact millimetre size; any other positive
    // code is read as the platform's paper code, such as 9 for A4.
    if (PaperSize == kCustomPaperCode && Paperwidth > 0 && Paperlength > 0) {
        printer.setPageSize(QPageSize(QSizeF(Paperwidth, Paperlength), QPageSize::Millimeter,
                                      QString(), QPageSize::ExactMatch));
    } else if (PaperSize > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(PaperSize);
        if (id != QPageSize::Custom) {
            printer.setPageSize(QPageSize(id));
        } else if (const QSizeF mm = RpPaperDimensions(PaperSize); !mm.isEmpty()) {
            printer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(),
                                          QPageSize::FuzzyMatch));
        }
    }
    // Every value but 2, including 0, gives portrait.
    printer.setPageOrientation(Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDuplex(RpDuplexMode(Duplex, DuplexCode));
    // A bin, quality or colour option of 0 leaves the printer's current setting alone.
    if (OutputBin > 0)
        printer.setPaperSource(RpPaperSourceOfBinCode(OutputBin));
    if (PrintQuality > 0)
        printer.setResolution(PrintQuality);
    if (ColorOption == 1 || ColorOption == 2)
        printer.setColorMode(ColorOption == 1 ? QPrinter::GrayScale : QPrinter::Color);
}

void TRpPrintDialog::FromPrinter(const QPrinter &printer, int printerCopies)
{
    PrintToFile = !printer.outputFileName().isEmpty();
    switch (printer.printRange()) {
    case QPrinter::Selection: PrintRange = prSelection; break;
    case QPrinter::PageRange: PrintRange = prPageNums; break;
    default: PrintRange = prAllPages; break;
    }
    FromPage = printer.fromPage();
    ToPage = printer.toPage();
    Copies = CopiesReadBack(printer.copyCount(), printerCopies);
    OutputBin = binOfSource(printer.paperSource());
    const QPageSize size = printer.pageLayout().pageSize();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Sizes with no platform code (id 0) count as custom, and their millimetres are kept so a
    // later ToPrinter restores them exactly.
    PaperSize = size.id() == QPageSize::Custom ? kCustomPaperCode : size.windowsId();
    if (PaperSize <= 0)
        PaperSize = kCustomPaperCode;
    Paperwidth = mm.width();
    Paperlength = mm.height();
    Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    PrintQuality = printer.resolution();
    ColorOption = printer.colorMode() == QPrinter::Color ? 2 : 1;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: DuplexCode = 1; break;
    case QPrinter::DuplexShortSide: DuplexCode = 3; break;
    // Duplex is then true for both long-side and short-side printing.
    default: DuplexCode = 2; break; // long side, or the printer's own choice
    }
    Duplex = DuplexCode != 1;
    Collate = printer.collateCopies() ? 1 : 0;
}

bool TRpPrintDialog::Execute(QPrinter &printer, QWidget *parent)
{
    ToPrinter(printer);
    // Without a parent the dialog is centred on whatever window is active.
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setOptions(DialogOptions(Options));
    if (Options & poHelp)
        AddHelpButton(dialog);
    // Only a positive maximum not below the minimum is passed on, with the minimum raised to at
    // least 1, so 0 to 10 becomes 1 to 10.
    if (MaxPage >= MinPage && MaxPage > 0)
        dialog.setMinMax(std::max(1, MinPage), MaxPage);
    bool ok;
    // The runner path skips placement and OnShow, yet OnClose below still runs.
    if (runner()) {
        ok = runner()(dialog, printer);
    } else {
        // In the middle across, a third of the free height from the top.
        if (const QScreen *screen = QApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            const QSize size = dialog.sizeHint();
            // For example a free area of 1920 by 1080 at the origin and a dialog of 600 by 480 put
            // it at 660, 200.
            dialog.move(free.left() + (free.width() - size.width()) / 2,
                        free.top() + (free.height() - size.height()) / 3);
        }
        if (OnShow)
            OnShow();
        ok = dialog.exec() == QDialog::Accepted;
    }
    if (OnClose)
        OnClose();
    // On cancel the fields keep the values ToPrinter put on the printer.
    if (ok)
        FromPrinter(printer, printer.copyCount());
    return ok;
}

void RpChoiceToDialog(const TRpPrintDialogChoice &choice, TRpPrintDialog &dialog)
{
    // Options is reset to page numbers only, dropping any flags set earlier.
    dialog.Options = poPageNums;
    dialog.MinPage = choice.MinPage;
    dialog.MaxPage = choice.MaxPage;
    dialog.FromPage = choice.FromPage;
    dialog.ToPage = choice.ToPage;
    dialog.PrintRange = choice.PageRange ? prPageNums : prAllPages;
    dialog.Copies = std::max(1, choice.Copies);
    dialog.Orientation = choice.Orientation == rpOrientationLandscape ? 2 : 1;
    dialog.OutputBin = RpBinCode(choice.Bin);
    dialog.Collate = choice.Collate ? 1 : 0;
    dialog.Duplex = choice.Duplex;
    dialog.DuplexCode = choice.DuplexEx;
    dialog.PrintQuality = choice.PrintQuality;
    dialog.ColorOption = choice.Color ? 2 : 1;
}

void RpDialogToChoice(const TRpPrintDialog &dialog, TRpPrintDialogChoice &choice)
{
    choice.PageRange = dialog.PrintRange == prPageNums;
    choice.FromPage = dialog.FromPage;
    choice.ToPage = dialog.ToPage;
    choice.Copies = std::max(1, dialog.Copies);
    choice.Orientation =
        dialog.Orientation == 2 ? rpOrientationLandscape : rpOrientationPortrait;
    // The bin's place in the table of bin codes; a code it does not hold is the automatic bin.
    choice.Bin = rpbAuto;
    // The first bin whose code matches wins; a code none of them have stays the automatic bin.
    for (int b = rpbFirst; b <= rpbLast; ++b) {
        if (RpBinCode(TRpBin(b)) == dialog.OutputBin) {
            choice.Bin = TRpBin(b);
            break;
        }
    }
    choice.Collate = dialog.Collate != 0;
    choice.Duplex = dialog.Duplex;
    choice.DuplexEx = dialog.DuplexCode;
    choice.PrintQuality = dialog.PrintQuality;
    // An unknown option of 0 counts as colour as well.
    choice.Color = dialog.ColorOption != 1;
}

bool RpExecutePrintDialog(TRpPrintDialogChoice &choice)
{
    const QStringList names = brym::PrinterBackend::printerNames();
    // An index outside the listed printers falls back to the default printer, as does a backend
    // that cannot be made for the named one.
    std::unique_ptr<brym::PrinterBackend> backend =
        choice.PrinterIndex >= 0 && choice.PrinterIndex < names.size()
            ? brym::PrinterBackend::forPrinter(names[choice.PrinterIndex])
            : brym::PrinterBackend::createDefault();
    if (!backend)
        backend = brym::PrinterBackend::createDefault();
    TRpPrintDialog dialog;
    RpChoiceToDialog(choice, dialog);
    // On cancel the choice is left exactly as it came in.
    if (!dialog.Execute(backend->printer()))
        return false;
    RpDialogToChoice(dialog, choice);
    // The user may switch printers in the dialog, so the index follows the printer it ended on,
    // but only when that name is in the list.
    const int index = names.indexOf(backend->printer().printerName());
    if (index >= 0)
        choice.PrinterIndex = index;
    return true;
}
