#include "reportengine/controls/RpLabel.h"

#include "reportengine/report/RpBand.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpShapeGeometry.h"
#include "reportengine/metafile/MeasuringDevice.h"

#include <QRect>
#include <optional>

using namespace brym;

namespace {

// Width of one drawn side of a frame in native units.
int framePen(const TRpFrame *frame, bool drawn)
{
    if (!drawn)
        return 0;
    if (frame->Width > 0)
        return frame->Width;
    return frame->Width == -1 ? 1 : 0;
}

RpHorzAlign horzAlign(TRpAlignment alignment)
{
    switch (alignment) {
    case rpAlignRight: return RpHorzAlign::Right;
    case rpAlignCenter: return RpHorzAlign::Center;
    case rpAlignLeft: break;
    }
    return RpHorzAlign::Left;
}

} // namespace

TRpCustomLabel::TRpCustomLabel(TRpBasePanel *parent, bool captionSource)
    : TRpPrintable(parent), m_captionSource(captionSource)
{
    // Renamed while its caption is empty or its old name, the control shows its new name.
    connect(this, &QObject::objectNameChanged, this, [this](const QString &name) {
        if (m_caption.isEmpty() || m_caption == m_name)
            SetCaption(name);
        m_name = name;
    });
}

void TRpCustomLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_printText = caption;
}

const TRpMetaFont &TRpCustomLabel::PrintFont() const
{
    if (ParentFont)
        if (TCustomRpReport *report = ParentReport())
            return report->Font;
    return Font;
}

RpLineBreaking TRpCustomLabel::lineBreaking() const
{
    RpLineBreaking breaking;
    breaking.width = Size()->NativeValue(TRpPrintableSize::WidthIndex);
    breaking.autoSize = AutoSize;
    breaking.wordWrap = WordWrap;
    return breaking;
}

QStringList TRpCustomLabel::formatted(const QString &text) const
{
    const RpTextMeasure measure = RpDeviceMeasure(PrintFont());
    if (m_captionSource)
        return RpFormatText(text, lineBreaking(), measure);
    return RpFormatLines(m_sourceLines, lineBreaking(), measure);
}

QStringList TRpCustomLabel::FormattedLines() const
{
    return formatted(m_printText);
}

int TRpCustomLabel::LinesHeight(const QString &text) const
{
    return RpTextHeight(int(formatted(text).size()), RpLineHeight(PrintFont()));
}

int TRpCustomLabel::LinesHeight(const QStringList &lines) const
{
    const QStringList out = RpFormatLines(lines, lineBreaking(), RpDeviceMeasure(PrintFont()));
    return RpTextHeight(int(out.size()), RpLineHeight(PrintFont()));
}

int TRpCustomLabel::GrownHeight() const
{
    const int height = Size()->NativeValue(TRpPrintableSize::HeightIndex);
    const int lineCount = int(formatted(m_printText).size());
    const RpLineRun run = RpRunLines(0, lineCount, framePen(Frame(), Frame()->DrawTop), height,
                                     RpLineHeight(PrintFont()), true, [](int) { return true; });
    return run.bottom;
}

void TRpCustomLabel::UpdateLines()
{
    m_lines = FormattedLines();
    if (m_sizing || !ParentReport())
        return;
    m_sizing = true;
    TRpPrintableSize *size = Size();
    const int lineHeight = RpLineHeight(PrintFont());
    const int height = size->NativeValue(TRpPrintableSize::HeightIndex);
    if (AutoSize) {
        const int oldWidth = size->NativeValue(TRpPrintableSize::WidthIndex);
        const int newWidth =
            RpAutoSizeWidth(m_lines, RpDeviceMeasure(PrintFont()),
                            framePen(Frame(), Frame()->DrawLeft),
                            framePen(Frame(), Frame()->DrawRight));
        const int left = size->NativeValue(TRpPrintableSize::LeftIndex);
        size->SetNativeValue(TRpPrintableSize::LeftIndex,
                             RpAutoSizeLeft(horzAlign(Alignment()), RightToLeft, left, oldWidth,
                                            newWidth));
        size->SetNativeValue(TRpPrintableSize::WidthIndex, newWidth);
        size->SetNativeValue(TRpPrintableSize::HeightIndex,
                             RpMinimumTextHeight(height, lineHeight));
        Realign();
    } else if (m_captionSource) {
        size->SetNativeValue(TRpPrintableSize::HeightIndex,
                             RpMinimumTextHeight(height, lineHeight));
    }
    m_sizing = false;
}

void TRpCustomLabel::Prepare(TRpPrinter *printer)
{
    TRpPrintable::Prepare(printer);
    SetCaption(m_caption);
    m_nextLine = 0;
    SetFinished(true);
    UpdateLines();
}

void TRpCustomLabel::Print(int xOffset, int yOffset)
{
    if (!Enabled || !Printer())
        return;
    TRpMetafileCanvas *canvas = Printer()->GetCanvas();
    if (!canvas)
        return;
    FetchText();
    // A text the handler changes prints this once; the fetched one stays.
    std::optional<QString> fetched;
    if (OnPrint) {
        fetched = m_printText;
        QString text = m_printText;
        OnPrint(this, text);
        m_printText = text;
    }
    if (printOneLine(*canvas, xOffset, yOffset)) {
        if (fetched)
            m_printText = *fetched;
        AfterPrint();
        return;
    }
    // Formatting may resize the control (AutoSize): the box is taken afterwards, so the
    // text keeps the right edge or the centre the control had.
    UpdateLines();
    const QRect box = RpPrintableBox(xOffset, yOffset, NativeRect());

    RpTextBox text;
    text.box = box;
    text.align = horzAlign(Alignment());
    text.rightToLeft = RightToLeft;
    text.frameLeft = framePen(Frame(), Frame()->DrawLeft);
    text.frameTop = framePen(Frame(), Frame()->DrawTop);
    text.lineHeight = RpLineHeight(PrintFont());
    text.autoStretch = AutoStretch;
    text.transparent = Transparent;
    text.fill = TRpMetaBrush{Color, Qt::SolidPattern};
    text.font = PrintFont();

    // The band grows with the control: what this control needs beyond the growth the band
    // already has is asked for.
    auto *band = qobject_cast<TRpCustomBand *>(parent());
    int grown = 0;
    const RpGrowRequest grow = [&](int height) {
        if (!band)
            return false;
        const double needed = grown + height - band->Expansion;
        if (needed > 0 && !band->ExpandBand(needed, false))
            return false;
        grown += height;
        return true;
    };
    // A text continued from the previous page prints at the top of a fresh page or column:
    // when not even its next line fits there, that line is printed clipped so that the text
    // always moves on.
    const bool continuing = !Finished();
    const int firstLine = continuing ? m_nextLine : 0;
    const RpLineRun run = RpPrintTextLines(*canvas, text, m_lines, firstLine, grow, continuing);
    m_nextLine = run.finished ? 0 : run.nextLine;
    SetFinished(run.finished);

    if (Frame()->AnyFrame())
        Frame()->Paint(*canvas, QRect(box.left(), box.top(), box.width(), run.bottom - box.top()),
                       Printer()->HorizontalFactor(), Printer()->VerticalFactor());
    if (fetched)
        m_printText = *fetched;
    AfterPrint();
}

bool TRpCustomLabel::printOneLine(TRpMetafileCanvas &canvas, int xOffset, int yOffset)
{
    // Most texts of a long run are one line that fits its fixed-size box: printed as the
    // lines are, without breaking them and without the machinery of growing the band.
    if (!m_captionSource || AutoSize || !Finished() || m_printText.contains(u'\r')
        || m_printText.contains(u'\n'))
        return false;
    const TRpMetaFont &font = PrintFont();
    TextWidths &widths = *MeasuringDevice::widths(font);
    TRpPrintableSize *size = Size();
    if (widths(m_printText) > size->NativeValue(TRpPrintableSize::WidthIndex))
        return false;
    const int lineHeight = qRound(widths.height());
    const int height = size->NativeValue(TRpPrintableSize::HeightIndex);
    if (const int minimum = RpMinimumTextHeight(height, lineHeight);
        minimum != height && !m_sizing && ParentReport()) // as UpdateLines sizes a caption
        size->SetNativeValue(TRpPrintableSize::HeightIndex, minimum);
    const QRect box = RpPrintableBox(xOffset, yOffset, NativeRect());
    const int y = box.top() + framePen(Frame(), Frame()->DrawTop);
    if (y + lineHeight > box.top() + box.height())
        return false; // clipped or growing the band
    if (!Transparent) {
        canvas.SetBrush(TRpMetaBrush{Color, Qt::SolidPattern});
        canvas.FillRect(box);
    }
    const RpTextAnchor anchor = RpTextStart(horzAlign(Alignment()), RightToLeft, box.left(),
                                            box.width(), framePen(Frame(), Frame()->DrawLeft), 0);
    canvas.SetFont(font);
    canvas.TextOut(anchor.x, y, m_printText, anchor.flags | rpTextTop);
    m_nextLine = 0;
    SetFinished(true);
    if (Frame()->AnyFrame())
        Frame()->Paint(canvas, box, Printer()->HorizontalFactor(), Printer()->VerticalFactor());
    return true;
}
