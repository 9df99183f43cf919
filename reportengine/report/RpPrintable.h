#pragma once
// Base of every printable control: its size and frame on the band (or report) it is
// placed on, its alignment, and the hooks a report run calls.

#include "reportengine/report/RpFrame.h"
#include "reportengine/report/RpUnits.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <optional>

class TCustomRpReport;
class TRpBasePanel;
class TRpCustomBand;
class TRpPrinter;

enum TRpAlignment { rpAlignLeft = 0, rpAlignRight = 1, rpAlignCenter = 2 };

// Notifications a band or report sends to its printables.
enum TRpNotifyOperation { rpNotifyRealign = 2 };

class TRpPrintable : public QObject {
    Q_OBJECT
public:
    // Placed on parent (a band or the report) when one is given.
    explicit TRpPrintable(TRpBasePanel *parent = nullptr);

    TRpPrintableSize *Size() const { return m_size; }
    // Left, top, width and height in native units.
    QRect NativeRect() const;
    TRpFrame *Frame() const { return m_frame; }
    QColor Color = Qt::white;
    bool Transparent = false;
    bool Enabled = true;

    TRpAlignment Alignment() const { return m_alignment; }
    virtual void SetAlignment(TRpAlignment alignment);
    bool AlignToBand() const { return m_alignToBand; }
    void SetAlignToBand(bool on);

    // Places the printable on a band or the report: it takes over that panel's units,
    // report and zoom and keeps its position.
    void SetParentPanel(TRpBasePanel *panel);
    TRpBasePanel *ParentPanel() const;
    TCustomRpReport *ParentReport() const;

    // The printer cached while printing (null otherwise).
    TRpPrinter *Printer() const { return m_printer; }
    bool Printing() const { return m_printing; }
    // False while the printable still has output to place on a following column or page.
    bool Finished() const { return m_finished; }

    // Marks the printable as printing and caches the printer.
    virtual void Prepare(TRpPrinter *printer);
    // Prints at the band's offsets (native units): the base draws the frame.
    virtual void Print(int xOffset, int yOffset);
    virtual void Notify(int operation);
    virtual void Unprepare();
    // The height in native units the content needs, for printables that stretch their
    // band (text controls); none for the others.
    virtual std::optional<int> StretchHeight() const { return std::nullopt; }

    // Puts Left where AlignToBand and the alignment want it on the band it stands on.
    void Realign();
    // Writes a design-time move or resize given in screen pixels.
    void SetPixelBounds(double left, double top, double width, double height);

protected:
    void SetFinished(bool finished) { m_finished = finished; }

private:
    // A band that cannot give a printable more room ends its output.
    friend class TRpCustomBand;

private:
    TRpPrintableSize *m_size;
    TRpFrame *m_frame;
    TRpAlignment m_alignment = rpAlignLeft;
    bool m_alignToBand = false;
    TRpPrinter *m_printer = nullptr;
    bool m_printing = false;
    bool m_finished = true;
};

// Base of the run-time editor entries of printables.
class TRpPrintableEditor : public QObject {
    Q_OBJECT
public:
    explicit TRpPrintableEditor(QObject *owner = nullptr) : QObject(owner) {}
    // The class of printable the entry edits.
    virtual const QMetaObject *EditedClass() const { return &TRpPrintable::staticMetaObject; }
    virtual QString Name() const { return QString(); }
    virtual QString Description() const { return QString(); }
    virtual QString Category() const { return QString(); }
    virtual int VerbCount() const { return 0; }
    virtual int ItemCount() const { return 0; }
};
