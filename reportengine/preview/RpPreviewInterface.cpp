/*
 * Stores the preview class that the report printer opens its windows through, and implements the
 * standard interface on top of TRpStandardPreview. RegisterPreviewClass keeps the factory in a
 * function-local static and installs an opener on TRpPrinter that makes a fresh interface object
 * for each call. The export filter library builds the save dialog's filter string, and
 * RpQtFileFilter turns that string into Qt's form. InitReportEngineWindows wires in the print
 * dialog hook and the standard class.
 */
#include "reportengine/preview/RpPreviewInterface.h"

#include "reportengine/base/RpMessages.h"
#include "reportengine/print/RpPrintDialog.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/preview/TRpStandardPreview.h"

#include <QEventLoop>
#include <QPointer>

namespace {

TRpPreviewInterfaceClass &registeredClass()
{
    // The registered factory lives in a function-local static, so it is constructed on first use
    // from whichever translation unit reaches it first.
    static TRpPreviewInterfaceClass c;
    return c;
}

} // namespace

QObject *TRpStandardPreviewInterface::Show(TRpPrinter *printer)
{
    TRpStandardPreview *preview = TRpStandardPreview::CreatePreview(nullptr, printer);
    preview->show();
    return preview;
}

QObject *TRpStandardPreviewInterface::ShowModal(TRpPrinter *printer)
{
    // The window is application modal, so other windows take no input while the local loop runs.
    TRpStandardPreview *preview = TRpStandardPreview::CreatePreview(nullptr, printer);
    preview->setWindowModality(Qt::ApplicationModal);
    const QPointer<TRpStandardPreview> guard(preview);
    QEventLoop loop;
    QObject::connect(preview, &TRpStandardPreview::closed, &loop, &QEventLoop::quit);
    preview->show();
    loop.exec();
    // The guard yields null when the window has already been deleted by the time the loop returns.
    return guard.data();
}

void RegisterPreviewClass(TRpPreviewInterfaceClass previewClass)
{
    registeredClass() = std::move(previewClass);
    // An empty factory clears the opener, so the printer opens no preview at all.
    if (!registeredClass()) {
        TRpPrinter::SetPreviewOpener(nullptr);
        return;
    }
    TRpPrinter::SetPreviewOpener([](TRpPrinter *printer) -> QObject * {
        // One interface object for one Show.
        const std::unique_ptr<TRpPreviewInterface> preview = registeredClass()();
        // The interface object dies when the lambda returns, while the window it showed lives on.
        return preview ? preview->Show(printer) : nullptr;
    });
}

TRpExportFilterLibrary &TRpExportFilterLibrary::Instance()
{
    static TRpExportFilterLibrary library;
    return library;
}

QString TRpExportFilterLibrary::SaveDialogFilter() const
{
    const QString rpf = QStringLiteral("RPF");
    QString filter = brym::RpText(brym::SRpReportFile) + QStringLiteral("(*.") + rpf
                     + QStringLiteral(")|*.") + rpf;
    for (const Entry &e : m_entries)
        filter += QLatin1Char('|') + e.description + QStringLiteral(" (*.") + e.extension
                  + QStringLiteral(")|*.") + e.extension;
    return filter;
}

QString RpQtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read two at a time and a trailing unpaired part is dropped;
    // "Report(*.RPF)|*.RPF|Text|*.txt" gives "Report(*.RPF);;Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // "Name(*.x)" keeps its own pattern; a name without one gets the pattern of the pair.
        out << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                    : parts[i] + QStringLiteral(" (") + parts[i + 1]
                                                          + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

namespace brym {

void InitReportEngineWindows()
{
    TCustomRpReport::SetPrintDialogHook(RpExecutePrintDialog);
    RegisterPreviewClass<TRpStandardPreviewInterface>();
}

} // namespace brym
