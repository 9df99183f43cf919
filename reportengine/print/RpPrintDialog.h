#pragma once
// The print dialog of the report engine: the toolkit's print dialog on a QPrinter, with the
// choices kept as plain fields before and after it. The mapping between the fields, the
// printer and the report's print-dialog choice is pure, so it is tested without the
// dialog's modal loop.

#include "reportengine/print/RpPrinterSettings.h"

#include <QAbstractPrintDialog>
#include <QObject>
#include <functional>

class QPrinter;
class QPushButton;
class QWidget;

enum TRpPrintDialogOption {
    poPrintToFile = 0x1,
    poPageNums = 0x2,
    poSelection = 0x4,
    poWarning = 0x8,
    poHelp = 0x10,
    poDisablePrintToFile = 0x20,
};

enum TRpPrintRange { prAllPages = 0, prSelection = 1, prPageNums = 2 };

class TRpPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TRpPrintDialog(QObject *owner = nullptr) : QObject(owner) {}

    int FromPage = 0;
    int ToPage = 0;
    int Collate = 0;
    int Options = 0; // TRpPrintDialogOption flags
    bool PrintToFile = false;
    TRpPrintRange PrintRange = prAllPages;
    int MinPage = 0;
    int MaxPage = 0;
    int Copies = 1;
    int PrintQuality = 0;   // dots per inch; 0 the printer's own
    int ColorOption = 0;    // 1 monochrome, 2 colour, 0 unknown
    int OutputBin = 0;      // the platform's bin code (1 upper ... 7 auto ... 14 cassette)
    int PaperSize = 0;      // the platform's paper code (9 A4 ...; 256 custom)
    bool Duplex = false;
    double Paperwidth = 0;  // millimetres
    double Paperlength = 0;
    int Orientation = 1;    // 1 portrait, 2 landscape
    int DuplexCode = 0;     // 1 simplex, 2 long side, 3 short side
    int HelpContext = 0;
    std::function<void()> OnShow;
    std::function<void()> OnClose;

    // Shows the dialog for printer modally; true on OK with the choices read back.
    bool Execute(QPrinter &printer, QWidget *parent = nullptr);

    // The dialog's options for Options: page numbers, selection and printing to a file
    // are offered only when asked for.
    static QAbstractPrintDialog::PrintDialogOptions DialogOptions(int options);
    // The copies read back: the dialog's count, or the printer's own when the dialog says 1.
    static int CopiesReadBack(int dialogCopies, int printerCopies);
    // Puts the fields on printer before the dialog shows.
    void ToPrinter(QPrinter &printer) const;
    // Reads the choices back from printer after OK.
    void FromPrinter(const QPrinter &printer, int printerCopies);

    // Runs the toolkit's dialog (tests put in their own, which plays the user on the
    // printer and returns whether OK was pressed); null restores the modal dialog.
    using Runner = std::function<bool(QAbstractPrintDialog &dialog, QPrinter &printer)>;
    static void SetRunner(Runner runner);

    // The application's context help, which the help button of a dialog with poHelp asks
    // for HelpContext (the program puts in its help layer; the engine has none of its own).
    using HelpHandler = std::function<void(int context)>;
    static void SetHelpHandler(HelpHandler handler);
    // Puts the help button on dialog (done by Execute when Options has poHelp); nullptr when
    // the dialog has no button row.
    QPushButton *AddHelpButton(QAbstractPrintDialog &dialog) const;
};

// The report's print-dialog choice on the dialog and back: the page range, copies,
// orientation, bin, collate, duplex, quality and colour.
void RpChoiceToDialog(const TRpPrintDialogChoice &choice, TRpPrintDialog &dialog);
void RpDialogToChoice(const TRpPrintDialog &dialog, TRpPrintDialogChoice &choice);

// The print dialog hook of the report's PrinterSetup: the dialog on the chosen printer.
bool RpExecutePrintDialog(TRpPrintDialogChoice &choice);
