#pragma once
// The push button of every window of the program: drawn by ourselves with a face colour of
// its own (Color, an integer in BGR order as the forms store it), an optional strip of glyph
// images, a layout of glyph and caption, and kind presets (OK, Cancel, Help, ...).
//
// Forms use it through Qt Designer as a promoted QPushButton (header "core/widgets/TBitBtnWithColor.h").
// A form that sets both Kind and its own caption loads inside a TBitBtnWithColor::FormLoading
// scope, so that the preset does not replace the caption given in the form.

#include <QPixmap>
#include <QPushButton>
#include <array>
#include <functional>

class TBitBtnWithColor : public QPushButton {
    Q_OBJECT
public:
    enum TBitBtnWithColorKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort,
                                bkRetry, bkIgnore, bkAll };
    Q_ENUM(TBitBtnWithColorKind)
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TButtonLayout)
    enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
    Q_ENUM(TButtonStyle)

    // Modal results a kind gives. A click ends the button's dialog: mrCancel as rejected
    // (QDialog::Rejected, 0, like Escape), mrOk as accepted (1), any other with its value.
    enum ModalResultValue { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                            mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8 };

    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(TBitBtnWithColorKind Kind READ kind WRITE setKind)
    Q_PROPERTY(TButtonLayout Layout READ buttonLayout WRITE setButtonLayout)
    Q_PROPERTY(int Margin READ margin WRITE setMargin)
    Q_PROPERTY(int NumGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(int Spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(TButtonStyle Style READ buttonStyle WRITE setButtonStyle)
    Q_PROPERTY(bool Cancel READ isCancel WRITE setCancel)
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)

    explicit TBitBtnWithColor(QWidget *parent = nullptr);
    ~TBitBtnWithColor() override;

    int color() const { return m_color; }
    void setColor(int bgr);
    QColor faceColor() const;

    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);

    TBitBtnWithColorKind kind() const;
    void setKind(TBitBtnWithColorKind kind);

    TButtonLayout buttonLayout() const { return m_layout; }
    void setButtonLayout(TButtonLayout layout);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    int numGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int count);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    TButtonStyle buttonStyle() const { return m_style; }
    void setButtonStyle(TButtonStyle style);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    // Image of a state (0 up, 1 disabled, 2 down, 3 exclusive) over the face colour;
    // a null pixmap without a glyph.
    QPixmap stateImage(int state) const;

    // Caption texts of the kinds by their string ids (61508-61517); empty for another id.
    static QString kindCaption(int stringId);

    // While one exists, setting Kind keeps a caption that is already set (a form being loaded).
    class FormLoading {
    public:
        FormLoading() { ++s_loading; }
        ~FormLoading() { --s_loading; }
        FormLoading(const FormLoading &) = delete;
        FormLoading &operator=(const FormLoading &) = delete;
    };

    // Help requests of bkHelp buttons: the help context of the nearest widget up the parent
    // chain (the button first) whose dynamic property "HelpContext" is non-zero.
    static int helpContextOf(const QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onClicked();
    void invalidateImages();
    void drawCaption(class QPainter &painter, const QRect &rect, const QString &text) const;

    int m_color;
    QPixmap m_glyph;
    TBitBtnWithColorKind m_kind = bkCustom;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_numGlyphs = 1;
    int m_spacing = 4;
    TButtonStyle m_style = bsAutoDetect;
    bool m_cancel = false;
    int m_modalResult = 0;
    bool m_glyphChangedByUser = false;
    mutable std::array<QPixmap, 4> m_images;
    static int s_loading;
};

namespace brym {

// Where the glyph and the caption of a button go inside its client rectangle.
struct ButtonLayoutResult {
    QPoint glyphPos;
    QRect textRect;
};

ButtonLayoutResult calcButtonLayout(const QRect &client, const QSize &glyphSize,
                                    const QSize &textSize, TBitBtnWithColor::TButtonLayout layout,
                                    int margin, int spacing);

} // namespace brym
