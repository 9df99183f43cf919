#pragma once
// Text controls of a report: the common base that breaks its text into lines and prints
// them into the control's box on the page (growing the band with AutoStretch), and the
// fixed caption.

#include "reportengine/report/RpPrintable.h"
#include "reportengine/controls/RpTextFormat.h"
#include "reportengine/metafile/TRpMetafile.h"

#include <QStringList>
#include <functional>

class TRpCustomLabel;

// Called before a text control prints, with the text it is about to print; a changed text
// is printed in its place for this print only.
using TRpLabelOnPrintEvent = std::function<void(TRpCustomLabel *sender, QString &text)>;

class TRpCustomLabel : public TRpPrintable {
    Q_OBJECT
public:
    explicit TRpCustomLabel(TRpBasePanel *parent = nullptr, bool captionSource = true);

    bool AutoSize = true;
    bool AutoStretch = false;
    bool WordWrap = true;
    TRpLabelOnPrintEvent OnPrint;
    // The control's own font, used unless ParentFont takes the report's.
    TRpMetaFont Font;
    bool ParentFont = false;
    bool RightToLeft = false;

    QString Caption() const { return m_caption; }
    // Stores the caption and makes it the text to print.
    void SetCaption(const QString &caption);
    QStringList Lines() const { return m_sourceLines; }
    void SetLines(const QStringList &lines) { m_sourceLines = lines; }
    // The text the next print starts from (the caption, or a fetched value).
    QString PrintText() const { return m_printText; }

    // The font the control prints with.
    const TRpMetaFont &PrintFont() const;
    // The control's text broken into lines for its current width.
    QStringList FormattedLines() const;
    // Formats the lines and, with AutoSize on a report, fits the control's size to them.
    void UpdateLines();

    void Prepare(TRpPrinter *printer) override;
    void Print(int xOffset, int yOffset) override;

protected:
    // Puts the value to print into the text to print (field, expression, system data).
    virtual void FetchText() {}
    // After the lines were printed.
    virtual void AfterPrint() {}
    // Height of the lines of the text to print: for the controls that stretch their band.
    int LinesHeight() const { return LinesHeight(m_printText); }
    int LinesHeight(const QString &text) const;
    // Height of source lines formatted for the control (a memo field's lines).
    int LinesHeight(const QStringList &lines) const;
    // Height of the control's box after its text printed with AutoStretch: the box grows
    // by a whole line for every line that does not fit, as the print grows it.
    int GrownHeight() const;
    void SetPrintText(const QString &text) { m_printText = text; }
    bool CaptionSource() const { return m_captionSource; }
    void SetCaptionSource(bool on) { m_captionSource = on; }

private:
    QStringList formatted(const QString &text) const;
    // Prints the text to print when it is one line that fits the box as it stands; false,
    // with nothing printed, when it needs the lines' machinery.
    bool printOneLine(TRpMetafileCanvas &canvas, int xOffset, int yOffset);
    brym::RpLineBreaking lineBreaking() const;
    bool m_captionSource;
    QString m_caption;
    QString m_printText;
    QStringList m_sourceLines;
    QStringList m_lines;
    int m_nextLine = 0;
    bool m_sizing = false;
    QString m_name;
};

class TRpLabel : public TRpCustomLabel {
    Q_OBJECT
public:
    explicit TRpLabel(TRpBasePanel *parent = nullptr) : TRpCustomLabel(parent, true) {}

    // A stretching caption: the height its box takes once printed.
    std::optional<int> StretchHeight() const override
    {
        return AutoStretch ? std::optional<int>(GrownHeight()) : std::nullopt;
    }
};
