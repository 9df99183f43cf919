/*
 * Dialog that follows a TRpPrinter's progress signal and cancels the printer on request.
 * SetPrinter swaps the single signal connection, ProgressChanged updates gauge and label and pumps
 * the event loop, and the Cancel button forwards to the printer while it still exists.
 */
#include "reportengine/report/TRpProgressForm.h"

#include "reportengine/base/RpMessages.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TRpProgressForm::TRpProgressForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TRpProgressForm"));
    setWindowTitle(QStringLiteral("Printing progress"));
    Info = new QLabel(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setAlignment(Qt::AlignCenter);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    CancelButton = new QPushButton(brym::RpText(65027), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Info);
    layout->addWidget(Gauge);
    layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
    resize(320, 120);
    connect(CancelButton, &QPushButton::clicked, this, &TRpProgressForm::CancelButtonClick);
}

std::unique_ptr<QObject> TRpProgressForm::OpenForPrint(TCustomRpReport *report,
                                                      TRpPrinter *printer)
{
    // Without a QApplication no widgets can exist, so callers get null and print without a window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto form = std::make_unique<TRpProgressForm>();
    form->SetPrinter(printer);
    // A hidden form stays connected, so progress is still followed and the event loop still
    // pumped.
    if (report->ShowProgress)
        form->show();
    return form;
}

void TRpProgressForm::SetPrinter(TRpPrinter *printer)
{
    // Dropping the old connection first keeps a previously watched printer from moving this gauge.
    disconnect(m_connection);
    m_printer = printer;
    if (printer)
        m_connection = connect(printer, &TRpPrinter::progressChanged, this,
                               &TRpProgressForm::ProgressChanged);
}

void TRpProgressForm::ProgressChanged(int percent)
{
    // Example: 37 is ignored and 40 updates, which limits repaints and event pumping to every
    // fifth percent.
    if (percent % 5 != 0)
        return;
    Gauge->setValue(std::clamp(percent, 0, 100));
    Info->setText(QString::number(percent) + QStringLiteral("% ") + brym::RpText(brym::SRpCompleted));
    // Lets the window paint and its Cancel button be pressed while the run goes on.
    QApplication::processEvents();
}

void TRpProgressForm::CancelButtonClick()
{
    // m_printer is a QPointer, so a printer that was destroyed reads as null here.
    if (m_printer)
        m_printer->Cancel();
}
