#pragma once
// The window that shows how far a print has got and lets the user cancel it: it follows
// the report printer's progress in steps of 5 per cent, and Cancel cancels the printer.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TCustomRpReport;
class TRpPrinter;

class TRpProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TRpProgressForm(QWidget *parent = nullptr);

    // The window of report's Print to printer, watching it, shown when the report shows
    // progress; null without a widget application.
    static std::unique_ptr<QObject> OpenForPrint(TCustomRpReport *report, TRpPrinter *printer);

    // The printer watched (null for none); its progress moves the gauge.
    void SetPrinter(TRpPrinter *printer);
    TRpPrinter *Printer() const { return m_printer; }
    // A progress of percent: a multiple of 5 moves the gauge and the text, others are
    // skipped.
    void ProgressChanged(int percent);

    QLabel *Info;
    QPushButton *CancelButton;
    QProgressBar *Gauge;

private:
    void CancelButtonClick();

    QPointer<TRpPrinter> m_printer;
    QMetaObject::Connection m_connection;
};
