/*
 * Translates between the engine's paper size, bin and duplex codes and QPrinter's settings.
 * TPrinterSettings holds a printer backend: ReadFromPrinter copies that printer's state into plain
 * fields, and ApplyToPrinter writes the fields back before a job. Either step can be vetoed by its
 * hook. The free functions do the code conversions both ways. Assign brings in a report's own
 * choices between reading and applying.
 */
#include "reportengine/print/RpPrinterSettings.h"

#include "platform/printer/PrinterBackend.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <cmath>

namespace {

// Width and length in millimetres of the paper sizes 1..68.
const QSizeF kPaper[69] = {
    {0, 0},
    {215.9, 279.4}, {215.9, 279.4}, {279.4, 431.8}, {431.8, 279.4}, {215.9, 355.6},
    {139.7, 215.9}, {184.2, 266.7}, {297, 420}, {210, 297}, {210, 297},
    {148, 210}, {250, 354}, {182, 257}, {215.9, 330.2}, {215, 275},
    {254, 355.6}, {279.4, 431.8}, {215.9, 279.4}, {98.4, 225.4}, {104.8, 241.3},
    {114.3, 263.5}, {120.7, 279.4}, {127, 292.1}, {431.8, 558.8}, {558.8, 863.6},
    {863.6, 1117.6}, {110, 220}, {162, 229}, {324, 458}, {229, 324},
    {114, 162}, {114, 229}, {250, 353}, {176, 250}, {176, 125},
    {110, 230}, {98.4, 190.5}, {92.1, 165.1}, {377.8, 279.4}, {215.9, 304.8},
    {215.9, 330.2}, {250, 353}, {100, 148}, {228.6, 279.4}, {254, 279.4},
    {381, 279.4}, {220, 220}, {0, 0}, {0, 0}, {241.3, 304.8},
    {241.3, 381}, {296.9, 457.2}, {236, 322}, {279.4, 215.9}, {297, 210},
    {304.8, 241.3}, {227, 356}, {305, 487}, {215.9, 322.3}, {210, 330},
    {210, 148}, {257, 182}, {322, 445}, {174, 235}, {201, 276},
    {420, 594}, {420, 297}, {445, 322},
};

// Indexed by the TRpBin value; it has one entry for each of the 14 enumerators.
const int kBinCodes[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 14};

QPrinter::PaperSource paperSource(TRpBin bin)
{
    // rpbFirst shares Upper and rpbLast shares Cassette, and rpbAuto falls to the default, so the
    // mapping cannot be inverted one to one.
    switch (bin) {
    case rpbFirst:
    case rpbUpper: return QPrinter::Upper;
    case rpbLower: return QPrinter::Lower;
    case rpbMiddle: return QPrinter::Middle;
    case rpbManual: return QPrinter::Manual;
    case rpbEnvelope: return QPrinter::Envelope;
    case rpbEnvManual: return QPrinter::EnvelopeManual;
    case rpbTractor: return QPrinter::Tractor;
    case rpbSmallFormat: return QPrinter::SmallFormat;
    case rpbLargeFormat: return QPrinter::LargeFormat;
    case rpbLargeCapacity: return QPrinter::LargeCapacity;
    case rpbCassette:
    case rpbLast: return QPrinter::Cassette;
    default: return QPrinter::Auto;
    }
}

TRpBin binOf(QPrinter::PaperSource source)
{
    // The first enumerator that maps to the source wins, so Upper reads back as rpbFirst and
    // Cassette as rpbCassette. A source that no enumerator maps to gives rpbAuto.
    for (int b = rpbFirst; b <= rpbLast; ++b)
        if (paperSource(TRpBin(b)) == source)
            return TRpBin(b);
    return rpbAuto;
}

QPageSize pageSizeOf(TRpPaperSize size)
{
    const QSizeF mm = RpPaperDimensions(size);
    // FuzzyMatch lets Qt take a named size whose dimensions are close, instead of an unnamed size.
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

} // namespace

int RpPaperCode(TRpPaperSize size)
{
    // Every size but the custom one keeps its own number as its code.
    return size == rpPaperCustom ? 256 : size;
}

QSizeF RpPaperDimensions(TRpPaperSize size)
{
    // Sizes outside 1..68 return an empty size, and so do the entries of the table whose size is
    // zero.
    if (size < 1 || size > 68)
        return {};
    return kPaper[size];
}

QPrinter::DuplexMode RpDuplexMode(bool duplex, int duplexEx)
{
    // For example, duplex on with an extended code of 0 gives 3, short side. An extended code
    // outside 1..3 gives no duplex.
    const int code = duplexEx != 0 ? duplexEx : (duplex ? 3 : 1);
    return code == 2 ? QPrinter::DuplexLongSide
           : code == 3 ? QPrinter::DuplexShortSide
                       : QPrinter::DuplexNone;
}

QPrinter::PaperSource RpPaperSourceOfBinCode(int code)
{
    // For example, code 3 gives 2, which is Middle.
    if (code >= 1 && code <= 11) // upper ... large capacity, in the same order
        return QPrinter::PaperSource(code - 1);
    if (code == 14)
        return QPrinter::Cassette;
    if (code == 15)
        return QPrinter::FormSource;
    return QPrinter::CustomSource;
}

int RpBinCode(TRpBin bin)
{
    return kBinCodes[bin];
}

// Without printers, the fields keep whatever values they already had.
void TPrinterSettings::SetPrinter(brym::PrinterBackend *printer)
{
    m_printer = printer;
    if (m_printer && m_printer->printersExist())
        ReadFromPrinter();
}

void TPrinterSettings::ReadFromPrinter()
{
    if (!m_printer)
        return;
    QPrinter &p = m_printer->printer();
    // Device, driver and port are read before the veto, so a vetoing hook still finds them filled.
    Device = p.printerName();
    Driver = m_printer->isPdfFile() ? QStringLiteral("PDF") : QString();
    Port = p.outputFileName();
    if (OnGetSettings && OnGetSettings(*this))
        return;
    XResolution = YResolution = p.resolution();
    Copies = std::max(p.copyCount(), 1);
    Bin = binOf(p.paperSource());
    Duplex = p.duplex() != QPrinter::DuplexNone;
    const QPageLayout layout = p.pageLayout();
    const QMarginsF margins = layout.minimumMargins();
    // Minimum margins in millimetres become tenths by multiplying by 10. Any other unit is
    // converted as points: 18 pt gives 63.5, rounded to 64.
    const double toTenths = layout.units() == QPageLayout::Millimeter ? 10.0 : 254.0 / 72.0;
    LeftOffset = int(std::lround(margins.left() * toTenths));
    TopOffset = int(std::lround(margins.top() * toTenths));
    Orientation = layout.orientation() == QPageLayout::Landscape ? rpOrientationLandscape
                                                                  : rpOrientationPortrait;
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    PaperWidth = int(std::lround(mm.width() * 10));
    PaperLength = int(std::lround(mm.height() * 10));
    PaperSize = rpPaperCustom;
    // The first standard size within 1 mm on both sides wins; for example, 215.9 x 279.4 is size
    // 1. With no match, the size stays custom with the width and length just read.
    for (int s = 1; s <= 68; ++s) {
        const QSizeF d = RpPaperDimensions(s);
        if (std::abs(d.width() - mm.width()) < 1 && std::abs(d.height() - mm.height()) < 1) {
            PaperSize = s;
            break;
        }
    }
    // PDF output accepts every size. For a real printer only the sizes equivalent to one it lists
    // are marked, plus the default size and the custom size.
    Supported.fill(m_printer->isPdfFile());
    if (!m_printer->isPdfFile()) {
        const QList<QPageSize> sizes = QPrinterInfo(p).supportedPageSizes();
        for (int s = 1; s <= 68; ++s)
            for (const QPageSize &ps : sizes)
                if (ps.isEquivalentTo(pageSizeOf(s)))
                    Supported[s] = true;
    }
    Supported[rpPaperDefault] = true;
    Supported[rpPaperCustom] = true;
    PrintQuality = p.resolution();
    Color = p.colorMode() == QPrinter::Color;
    Collate = p.collateCopies();
}

void TPrinterSettings::SetPaperSize(TRpPaperSize size)
{
    // Out-of-range and unsupported sizes are ignored without an error. The custom size passes only
    // once a read has marked it supported.
    if (size < 0 || size >= kRpPaperSizeCount)
        return;
    if (size == rpPaperDefault || Supported[size])
        PaperSize = size;
}

void TPrinterSettings::Assign(const TRpPrinterSettings &report)
{
    // Orientation, paper size, page range and printer index are not copied. A report quality of 0
    // or less keeps the one read from the printer.
    Copies = report.Copies;
    Bin = report.Bin;
    MemoryLimit = report.MemoryLimit;
    UseStandardPrinter = report.UseStandardPrinter;
    PrintMetafile = report.PrintMetafile;
    Duplex = report.Duplex;
    DuplexEx = report.DuplexEx;
    Collate = report.Collate;
    if (report.PrintQuality > 0)
        PrintQuality = report.PrintQuality;
    Color = report.Color;
}

void TPrinterSettings::ApplyToPrinter()
{
    if (!m_printer)
        return;
    // A hook that returns true stops every write to the printer.
    if (OnApplySettings && OnApplySettings(*this))
        return;
    QPrinter &p = m_printer->printer();
    p.setPageOrientation(Orientation == rpOrientationLandscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
    // The custom paper code when its switch is set, else the code of the size. The
    // user-defined code takes the stored width and length; the default size and codes of
    // the driver's own leave the printer's paper as it is.
    const int paperCode = UseCustomPaper ? CustomPaperCode : RpPaperCode(PaperSize);
    // The custom code sets the stored width and length only when both are positive. The default
    // size (code 0), other codes of the driver's own and the sizes without dimensions all leave
    // the page size as it is. ExactMatch keeps the custom dimensions exact.
    if (paperCode == RpPaperCode(rpPaperCustom)) {
        if (PaperWidth > 0 && PaperLength > 0)
            p.setPageSize(QPageSize(QSizeF(PaperWidth / 10.0, PaperLength / 10.0),
                                    QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    } else if (!RpPaperDimensions(paperCode).isEmpty()) {
        p.setPageSize(pageSizeOf(paperCode));
    }
    // Fewer than one copy is sent as one.
    p.setCopyCount(std::max(Copies, 1));
    p.setDuplex(RpDuplexMode(Duplex, DuplexEx));
    // UseCustomBin chooses the bin code path; a code the platform does not know becomes a custom
    // source.
    p.setPaperSource(UseCustomBin ? RpPaperSourceOfBinCode(CustomBinCode) : paperSource(Bin));
    p.setCollateCopies(Collate);
    p.setColorMode(Color ? QPrinter::Color : QPrinter::GrayScale);
    // Print quality in dots per inch; the quality levels (negative codes) and 0 leave the
    // printer's resolution.
    if (PrintQuality > 0 && PrintQuality != p.resolution())
        p.setResolution(PrintQuality);
}
