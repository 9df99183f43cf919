#pragma once
// A report control that prints a one-line caption rotated by whole degrees (column headings
// at a slant). Rotation needs an outline font: a font that cannot be rotated is kept with a
// message or replaced, as TrueTypeAlert says.

#include "reportengine/controls/RpAngledGeometry.h"
#include "reportengine/report/RpPrintable.h"

#include <functional>

class TRpAngledLabel : public TRpPrintable {
    Q_OBJECT
public:
    explicit TRpAngledLabel(TRpBasePanel *parent = nullptr);

    int Angle() const { return m_angle; }
    // Any whole angle, kept as 0..359 (-30 is 330).
    void SetAngle(int angle);
    brym::TAnchorStyle AnchorStyle() const { return m_anchor; }
    void SetAnchorStyle(brym::TAnchorStyle anchor);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    brym::TTrueTypeAlert TrueTypeAlert() const { return m_alert; }
    void SetTrueTypeAlert(brym::TTrueTypeAlert alert);
    // The control's own font, used unless ParentFont takes the report's.
    const TRpMetaFont &Font() const { return m_font; }
    void SetFont(const TRpMetaFont &font);
    bool ParentFont = false;
    TRpMetaFont PrintFont() const;
    std::function<void(TRpAngledLabel *sender, QString &text)> OnPrint;

    // The unrotated width and height of text (the caption) in native units.
    QSize TextExtent(const QString &text) const;
    QSize TextExtent() const { return TextExtent(m_caption); }
    // The rotated caption's geometry in the control as it stands.
    brym::RpAngledGeometry Geometry() const;

    void Print(int xOffset, int yOffset) override;

signals:
    // A message about the font to show the user.
    void fontMessage(const QString &message);

private:
    void checkTrueType();
    void recompute();
    int m_angle = 45;
    brym::TAnchorStyle m_anchor = brym::asNone;
    bool m_autoSize = true;
    QString m_caption;
    brym::TTrueTypeAlert m_alert = brym::ttaAbort;
    TRpMetaFont m_font;
    QString m_name;
};
