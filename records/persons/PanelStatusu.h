#pragma once
// The one-panel status line of the personal-data window, drawn by the window itself: the
// text in red on the button-face colour, 10 pixels from the left; an empty text leaves
// just the face.

#include <QLabel>

namespace brym {

class PanelStatusu : public QLabel {
    Q_OBJECT
public:
    static constexpr int kOdstep = 10;

    explicit PanelStatusu(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brym
