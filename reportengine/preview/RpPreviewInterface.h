#pragma once
// How the report printer opens a preview window: an interface object of the class the
// program registers (the engine's standard preview unless replaced) is made for one
// Show, shows the window and goes. Also the list of export filters the preview's save
// dialog offers after the report file.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TRpPrinter;
class TRpExportFilter;

class TRpPreviewInterface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Each opens a window showing printer's pages and returns it; the base opens none.
    virtual QObject *Show(TRpPrinter *printer) { return nullptr; }
    virtual QObject *ShowModal(TRpPrinter *printer) { return nullptr; }
};

class TRpStandardPreviewInterface : public TRpPreviewInterface {
    Q_OBJECT
public:
    using TRpPreviewInterface::TRpPreviewInterface;
    QObject *Show(TRpPrinter *printer) override;
    QObject *ShowModal(TRpPrinter *printer) override;
};

// Makes one interface object of the registered class.
using TRpPreviewInterfaceClass = std::function<std::unique_ptr<TRpPreviewInterface>()>;

// Makes the class the one every later preview opens through (null: none opens).
void RegisterPreviewClass(TRpPreviewInterfaceClass previewClass);
template <class T>
void RegisterPreviewClass()
{
    RegisterPreviewClass([] { return std::unique_ptr<TRpPreviewInterface>(new T); });
}

class TRpExportFilterLibrary {
public:
    struct Entry {
        std::function<std::unique_ptr<TRpExportFilter>()> filterClass;
        QString description;
        QString extension;
    };

    // The one library of the engine.
    static TRpExportFilterLibrary &Instance();

    void Add(Entry entry) { m_entries.append(std::move(entry)); }
    const QList<Entry> &Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    // The save dialog's filter: the report file first, then every filter, as
    // "description (*.ext)|*.ext" pairs joined by "|".
    QString SaveDialogFilter() const;

private:
    QList<Entry> m_entries;
};

// The same filter in the toolkit's form ("Name (*.ext);;...").
QString RpQtFileFilter(const QString &filter);

namespace brym {
// Installs the engine's windows: the print dialog of PrinterSetup and the standard preview.
// The program calls it once at start, before it registers a preview class of its own.
void InitReportEngineWindows();
} // namespace brym
