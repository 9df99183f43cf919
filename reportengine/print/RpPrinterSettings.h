#pragma once
// Printer settings of the report engine: paper sizes in the platform's numbering, output
// bins, the print dialog's choice, and TPrinterSettings which reads a printer's settings
// into plain fields and writes a report's wishes back before printing.

#include <QPrinter>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>

namespace brym {
class PrinterBackend;
}

// Paper size: 0 the printer's default, 1..68 the standard sizes, 69 a custom size.
using TRpPaperSize = int;
inline constexpr TRpPaperSize rpPaperDefault = 0;
inline constexpr TRpPaperSize rpPaperLetter = 1;
inline constexpr TRpPaperSize rpPaperA4 = 9;
inline constexpr TRpPaperSize rpPaperCustom = 69;
inline constexpr int kRpPaperSizeCount = 70;

// Code of a paper size for the printer (the custom size is 256).
int RpPaperCode(TRpPaperSize size);
// Width and length in millimetres of a standard size 1..68; empty for 0, 69 and the two
// reserved sizes.
QSizeF RpPaperDimensions(TRpPaperSize size);

enum TRpBin {
    rpbFirst, rpbUpper, rpbLower, rpbMiddle, rpbManual, rpbEnvelope, rpbEnvManual, rpbAuto,
    rpbTractor, rpbSmallFormat, rpbLargeFormat, rpbLargeCapacity, rpbCassette, rpbLast
};
int RpBinCode(TRpBin bin);
// The paper source of a platform bin code (1 upper ... 11 large capacity, 14 cassette,
// 15 form source); another code is one of the driver's own.
QPrinter::PaperSource RpPaperSourceOfBinCode(int code);

// The printer's duplex mode: the extended code when set (1 simplex, 2 long side, 3 short
// side), else the switch (on is 3, off is 1).
QPrinter::DuplexMode RpDuplexMode(bool duplex, int duplexEx);

enum TRpOrientation { rpOrientationPortrait, rpOrientationLandscape };

// The report's printer settings as a report keeps them.
struct TRpPrinterSettings {
    int Copies = 1;
    int PrinterIndex = -1; // the default printer
    TRpBin Bin = rpbAuto;
    int FirstPage = 0;
    int LastPage = 0;
    int MemoryLimit = 250000;
    bool UseStandardPrinter = true;
    bool PrintMetafile = false;
    bool Duplex = false;
    int DuplexEx = 0;       // 1 simplex, 2 long side, 3 short side; 0 = use Duplex
    bool Collate = false;
    int PrintQuality = 0;
    bool Color = true;
};

// What the print dialog shows and, on OK, hands back to PrinterSetup.
struct TRpPrintDialogChoice {
    int PrinterIndex = -1;      // -1 the default printer, else PrinterBackend::printerNames()
    int MinPage = 1;
    int MaxPage = 9999;
    int FromPage = 1;
    int ToPage = 9999;
    bool PageRange = false;     // the user chose a page range rather than all pages
    int Copies = 1;
    TRpOrientation Orientation = rpOrientationPortrait;
    TRpBin Bin = rpbAuto;
    bool Collate = false;
    bool Duplex = false;
    int DuplexEx = 0;
    int PrintQuality = 0;
    bool Color = true;
};

class TPrinterSettings {
public:
    TPrinterSettings() = default;

    // Stores the printer and, when printers exist, reads its settings.
    void SetPrinter(brym::PrinterBackend *printer);
    brym::PrinterBackend *Printer() const { return m_printer; }
    void ReadFromPrinter();
    void ApplyToPrinter();

    // Vetoes: return true to keep the printer's settings from being read or written.
    std::function<bool(TPrinterSettings &)> OnGetSettings;
    std::function<bool(TPrinterSettings &)> OnApplySettings;

    QString Device, Driver, Port;
    int Copies = 1;
    bool Duplex = false;
    int DuplexEx = 0;
    bool UseStandardPrinter = true;
    bool PrintMetafile = false;
    TRpBin Bin = rpbAuto;
    bool UseCustomBin = false;
    int CustomBinCode = 0;
    int PrintQuality = 0;
    bool Collate = false;
    bool Color = true;
    int MemoryLimit = 250000;
    bool UseCustomPaper = false;
    int CustomPaperCode = 256;
    TRpOrientation Orientation = rpOrientationPortrait;
    TRpPaperSize PaperSize = rpPaperA4;
    std::array<bool, kRpPaperSizeCount> Supported{};
    int PaperLength = 0;    // 0.1 mm, of the default and custom sizes
    int PaperWidth = 0;
    int XResolution = 0;    // pixels per inch
    int YResolution = 0;
    int TopOffset = 0;      // 0.1 mm of unprintable margin
    int LeftOffset = 0;

    // Accepts only a supported size; the default size always.
    void SetPaperSize(TRpPaperSize size);
    // Copies the report's settings into these.
    void Assign(const TRpPrinterSettings &report);

private:
    brym::PrinterBackend *m_printer = nullptr;
};
