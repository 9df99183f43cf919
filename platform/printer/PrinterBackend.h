#pragma once
// The printer the report engine prints on: a QPrinter with one print job at a time,
// drawn on in full-page mode (the painter's origin is the paper's corner). A native
// printer for the program; a PDF-file printer for tests and for printing to a file.

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace brym {

class PrinterBackend {
public:
    // The system's default printer.
    static std::unique_ptr<PrinterBackend> native();
    // Names of the installed printers, in the order a printer index counts them.
    static QStringList printerNames();
    // The installed printer of that name with its driver's default settings; null when no
    // printer of that name is installed.
    static std::unique_ptr<PrinterBackend> forPrinter(const QString &name);
    // Replaces the installed printers (tests have no printing system): their names and
    // how one is opened. An empty list restores the system's printers.
    using PrinterOpener = std::function<std::unique_ptr<PrinterBackend>(const QString &name)>;
    static void setInstalledPrinters(const QStringList &names, PrinterOpener open);
    // A printer writing a PDF file.
    static std::unique_ptr<PrinterBackend> pdfFile(const QString &fileName);
    // What the report engine prints on unless told otherwise: native() unless a test or
    // the program installs another maker.
    static std::unique_ptr<PrinterBackend> createDefault();
    using Factory = std::function<std::unique_ptr<PrinterBackend>()>;
    static void setDefaultFactory(Factory factory);

    ~PrinterBackend();

    QPrinter &printer() { return *m_printer; }
    bool isPdfFile() const { return m_pdf; }
    // True when at least one printer is installed (always for a PDF file).
    bool printersExist() const;

    // Starts a print job titled title; false when the device cannot be opened.
    bool beginJob(const QString &title);
    // Starts the next sheet of a running job.
    bool newPage();
    void endJob();
    // Stops a running job; a PDF file of an aborted job is removed.
    void abortJob();
    bool printing() const { return m_painter.isActive(); }
    QPainter &painter() { return m_painter; }
    // The whole sheet in device pixels.
    QRectF paperRect() const;
    int jobsStarted() const { return m_jobs; }

private:
    explicit PrinterBackend(bool pdf, std::unique_ptr<QPrinter> printer = nullptr);
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_pdf;
    int m_jobs = 0;
};

} // namespace brym
