#pragma once
// A report control that draws a picture: stretched over its box, or at its natural size
// from the box's corner or centred, clipped to the box.

#include "reportengine/report/RpPrintable.h"

#include <QImage>

class TRpImage : public TRpPrintable {
    Q_OBJECT
public:
    explicit TRpImage(TRpBasePanel *parent = nullptr);

    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);
    bool Center() const { return m_center; }
    void SetCenter(bool on);
    bool Visible = true;
    // True when the picture covers the whole control.
    bool Opaque() const { return m_opaque; }

    void Print(int xOffset, int yOffset) override;

private:
    void pictureChanged();
    QImage m_picture;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_center = false;
    bool m_opaque = false;
};
