/*
 * Wraps a QPrinter and one QPainter, with static makers that choose between the system's printers,
 * a replaceable list of installed printers, a PDF file, or an installed default maker. Two
 * function-local statics hold the process-wide state: the default maker and the installed-printer
 * override. printerNames and forPrinter consult the override whenever its opener is set. A job
 * runs as beginJob, then newPage between sheets, then endJob or abortJob. Whether the painter is
 * active is the only job state, so the destructor closes a job left open.
 */
#include "platform/printer/PrinterBackend.h"

#include <QFile>
#include <QPrinterInfo>

namespace brym {

namespace {
PrinterBackend::Factory &defaultFactory()
{
    // Empty until setDefaultFactory, and createDefault then falls back to native().
    static PrinterBackend::Factory factory;
    return factory;
}

// The override is active only while open is set; setInstalledPrinters keeps names and opener
// together or clears both.
struct InstalledPrinters {
    QStringList names;
    PrinterBackend::PrinterOpener open;
};

InstalledPrinters &installedPrinters()
{
    static InstalledPrinters printers;
    return printers;
}
} // namespace

// With no printer given, a high-resolution QPrinter is made. Full-page mode puts the painter's
// origin at the paper corner, matching paperRect.
PrinterBackend::PrinterBackend(bool pdf, std::unique_ptr<QPrinter> printer)
    : m_printer(printer ? std::move(printer) : std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_pdf(pdf)
{
    m_printer->setFullPage(true);
}

PrinterBackend::~PrinterBackend()
{
    // A job left open is ended so the device is closed.
    if (m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<PrinterBackend> PrinterBackend::native()
{
    return std::unique_ptr<PrinterBackend>(new PrinterBackend(false));
}

QStringList PrinterBackend::printerNames()
{
    // The override wins whenever an opener is set, so tests see only their names, in the order a
    // printer index counts them.
    if (installedPrinters().open)
        return installedPrinters().names;
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<PrinterBackend> PrinterBackend::forPrinter(const QString &name)
{
    // An unknown name returns null before any opener or driver is asked.
    if (!printerNames().contains(name))
        return nullptr;
    if (installedPrinters().open)
        return installedPrinters().open(name);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::unique_ptr<PrinterBackend>(
        new PrinterBackend(false, std::make_unique<QPrinter>(info, QPrinter::HighResolution)));
}

void PrinterBackend::setInstalledPrinters(const QStringList &names, PrinterOpener open)
{
    // An empty list or a missing opener clears both names and opener.
    if (names.isEmpty() || !open)
        installedPrinters() = {};
    else
        installedPrinters() = {names, std::move(open)};
}

std::unique_ptr<PrinterBackend> PrinterBackend::pdfFile(const QString &fileName)
{
    // The PDF flag makes printersExist true and makes abortJob delete the file.
    std::unique_ptr<PrinterBackend> b(new PrinterBackend(true));
    b->m_printer->setOutputFormat(QPrinter::PdfFormat);
    b->m_printer->setOutputFileName(fileName);
    return b;
}

std::unique_ptr<PrinterBackend> PrinterBackend::createDefault()
{
    if (defaultFactory())
        return defaultFactory()();
    return native();
}

void PrinterBackend::setDefaultFactory(Factory factory)
{
    defaultFactory() = std::move(factory);
}

bool PrinterBackend::printersExist() const
{
    return m_pdf || !QPrinterInfo::availablePrinters().isEmpty();
}

bool PrinterBackend::beginJob(const QString &title)
{
    // A job already running counts as started; the title and the job count stay unchanged.
    if (m_painter.isActive())
        return true;
    m_printer->setDocName(title);
    if (!m_painter.begin(m_printer.get()))
        return false;
    // jobsStarted counts only jobs whose painter actually opened.
    ++m_jobs;
    return true;
}

bool PrinterBackend::newPage()
{
    return m_painter.isActive() && m_printer->newPage();
}

void PrinterBackend::endJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PrinterBackend::abortJob()
{
    if (!m_painter.isActive())
        return;
    // The printer is aborted before the painter ends. For a PDF, the partial file is then removed.
    m_printer->abort();
    m_painter.end();
    if (m_pdf)
        QFile::remove(m_printer->outputFileName());
}

QRectF PrinterBackend::paperRect() const
{
    return m_printer->paperRect(QPrinter::DevicePixel);
}

} // namespace brym
