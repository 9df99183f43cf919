/*
 * Paints a push button with its own face colour, an optional glyph and a caption placed by
 * calcButtonLayout. A kind presets the default flag, the cancel flag, the modal result, the
 * caption and a drawn glyph strip. The glyph is a horizontal strip of up to four equal pictures
 * whose lower-left pixel marks the transparent colour. stateImage cuts the picture for the state,
 * paints it on the face colour and caches it until the colour, glyph, font, enabled state or
 * palette change. A click then opens help, closes the window, or ends the dialog with the modal
 * result.
 */
#include "core/widgets/TBitBtnWithColor.h"

#include "core/settings/Openers.h"
#include "platform/BgrColor.h"
#include "platform/Guard.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

// While above zero, setKind keeps a caption the button already has instead of putting in the
// kind's caption.
int TBitBtnWithColor::s_loading = 0;

namespace {

// Preset of one kind: the caption id is turned into text by kindCaption, and the modal result is
// what a click ends the dialog with (0: no result).
struct KindPreset {
    int captionId;
    int modalResult;
    bool isDefault;
    bool isCancel;
};

// Indexed by TBitBtnWithColorKind.
constexpr KindPreset kPresets[] = {
    {0, 0, false, false},     // bkCustom
    {61508, 1, true, false},  // bkOK
    {61509, 2, false, true},  // bkCancel
    {61512, 0, false, false}, // bkHelp
    {61510, 6, true, false},  // bkYes
    {61511, 7, false, true},  // bkNo
    {61513, 0, false, false}, // bkClose
    {61516, 3, false, false}, // bkAbort
    {61515, 4, false, false}, // bkRetry
    {61514, 5, false, false}, // bkIgnore
    {61517, 8, false, false}, // bkAll
};

// Each picture of a kind's strip is 18x18, so a strip of two pictures is 36x18.
constexpr int kGlyphSize = 18;

// One picture of a kind glyph, drawn on a transparent 18x18 image.
void drawKindPicture(QPainter &p, TBitBtnWithColor::TBitBtnWithColorKind kind, const QColor &ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Help and Ignore are drawn as a bold 15-pixel character centred in the 18x18 box.
    auto mark = [&](const QString &text) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, text);
    };
    // Several kinds share a shape: OK and Yes a tick, Cancel, No and Abort a cross, All two ticks;
    // bkCustom draws nothing.
    switch (kind) {
    case TBitBtnWithColor::bkOK:
    case TBitBtnWithColor::bkYes:
        p.drawPolyline(QPolygonF({QPointF(3, 9.5), QPointF(7, 13.5), QPointF(15, 4.5)}));
        break;
    case TBitBtnWithColor::bkCancel:
    case TBitBtnWithColor::bkNo:
    case TBitBtnWithColor::bkAbort:
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
        break;
    case TBitBtnWithColor::bkHelp:
        mark(QStringLiteral("?"));
        break;
    case TBitBtnWithColor::bkClose:
        p.drawRect(QRectF(3, 3, 9, 12));
        p.drawLine(QPointF(9, 9), QPointF(16, 9));
        p.drawLine(QPointF(13, 6), QPointF(16, 9));
        p.drawLine(QPointF(13, 12), QPointF(16, 9));
        break;
    case TBitBtnWithColor::bkRetry:
        p.drawArc(QRectF(3.5, 3.5, 11, 11), 30 * 16, 280 * 16);
        p.drawLine(QPointF(14, 3), QPointF(14, 7.5));
        p.drawLine(QPointF(14, 7.5), QPointF(10, 7.5));
        break;
    case TBitBtnWithColor::bkIgnore:
        mark(QStringLiteral("!"));
        break;
    case TBitBtnWithColor::bkAll:
        p.drawPolyline(QPolygonF({QPointF(1.5, 9.5), QPointF(4.5, 12.5), QPointF(10, 5)}));
        p.drawPolyline(QPolygonF({QPointF(7.5, 9.5), QPointF(10.5, 12.5), QPointF(16, 5)}));
        break;
    case TBitBtnWithColor::bkCustom:
        break;
    }
}

// The glyph strip of a kind (enabled, disabled), made once per kind and kept for the run.
QPixmap kindGlyph(TBitBtnWithColor::TBitBtnWithColorKind kind)
{
    // The first call for a kind draws its strip, and later calls return the cached pixmap.
    static QHash<int, QPixmap> cache;
    auto it = cache.constFind(kind);
    if (it != cache.constEnd())
        return *it;
    static const QHash<int, QColor> inks = {
        {TBitBtnWithColor::bkOK, QColor(0, 128, 0)},      {TBitBtnWithColor::bkYes, QColor(0, 128, 0)},
        {TBitBtnWithColor::bkCancel, QColor(192, 0, 0)},  {TBitBtnWithColor::bkNo, QColor(192, 0, 0)},
        {TBitBtnWithColor::bkAbort, QColor(192, 0, 0)},   {TBitBtnWithColor::bkHelp, QColor(0, 0, 160)},
        {TBitBtnWithColor::bkClose, QColor(96, 64, 0)},   {TBitBtnWithColor::bkRetry, QColor(0, 96, 160)},
        {TBitBtnWithColor::bkIgnore, QColor(160, 96, 0)}, {TBitBtnWithColor::bkAll, QColor(0, 128, 0)}};
    // The strip's lower-left pixel is its transparent colour: keep that pixel in the background.
    const QColor background(255, 0, 255);
    QImage strip(2 * kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    strip.fill(background);
    // Picture 0 is drawn in the kind's ink for the enabled state, and picture 1 in grey (128, 128,
    // 128) for the disabled one.
    for (int image = 0; image < 2; ++image) {
        QImage picture(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawKindPicture(painter, kind, image == 0 ? inks.value(kind) : QColor(128, 128, 128));
        painter.end();
        // Hard edges so that the transparent colour never blends into the picture.
        for (int y = 0; y < kGlyphSize; ++y)
            for (int x = 0; x < kGlyphSize; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Only pixels at least 96 of 255 opaque are copied, fully opaque. The strip's
                // lower-left pixel is never painted, so it keeps the background colour that
                // stripImage takes as transparent.
                if (c.alpha() >= 96 && !(x == 0 && y == kGlyphSize - 1))
                    strip.setPixelColor(image * kGlyphSize + x, y, QColor(c.red(), c.green(), c.blue()));
            }
    }
    QPixmap pixmap = QPixmap::fromImage(strip);
    cache.insert(kind, pixmap);
    return pixmap;
}

// Image k of the strip with its transparent colour (the lower-left pixel) made transparent.
QImage stripImage(const QPixmap &glyph, int numGlyphs, int index)
{
    // The strip is split into equal widths; for a 36-pixel strip of 2 pictures, index 1 copies
    // columns 18 to 35.
    const int width = glyph.width() / numGlyphs;
    QImage image = glyph.toImage().copy(index * width, 0, width, glyph.height())
                       .convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // The transparent colour is always read from the whole strip's lower-left pixel, not from the
    // cut picture.
    const QRgb transparent = glyph.toImage().pixel(0, glyph.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == (transparent | 0xFF000000u))
                line[x] = 0;
    }
    return image;
}

} // namespace

TBitBtnWithColor::TBitBtnWithColor(QWidget *parent)
    : QPushButton(parent), m_color(brym::bgrFromColor(palette().color(QPalette::Button)))
{
    connect(this, &QAbstractButton::clicked, this, brym::guarded(this, &TBitBtnWithColor::onClicked));
}

TBitBtnWithColor::~TBitBtnWithColor() = default;

QColor TBitBtnWithColor::faceColor() const
{
    return brym::colorFromBgr(m_color);
}

void TBitBtnWithColor::setColor(int bgr)
{
    // Cached images are painted on the face colour, so a new colour drops them, and an unchanged
    // one skips the repaint.
    if (bgr == m_color)
        return;
    m_color = bgr;
    invalidateImages();
}

void TBitBtnWithColor::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    // A glyph set by hand makes kind() report bkCustom from then on.
    m_glyphChangedByUser = true;
    invalidateImages();
}

TBitBtnWithColor::TBitBtnWithColorKind TBitBtnWithColor::kind() const
{
    // The preset kind is reported only while the default flag, cancel flag, modal result and glyph
    // still match it; a bkOK button whose modal result was changed to 2 reads as bkCustom, while
    // m_kind still holds bkOK.
    if (m_kind == bkCustom)
        return bkCustom;
    // kPresets is indexed by the enum's value, so its rows must stay in the enum's order.
    const KindPreset &preset = kPresets[m_kind];
    if (isDefault() != preset.isDefault || m_cancel != preset.isCancel
        || m_modalResult != preset.modalResult || m_glyphChangedByUser)
        return bkCustom;
    return m_kind;
}

void TBitBtnWithColor::setKind(TBitBtnWithColorKind kind)
{
    m_kind = kind;
    // bkCustom only records the kind and keeps the current flags, caption, result and glyph.
    if (kind == bkCustom)
        return;
    const KindPreset &preset = kPresets[kind];
    setDefault(preset.isDefault);
    m_cancel = preset.isCancel;
    // A preset with caption id 0 never sets a caption.
    if (preset.captionId != 0 && !(s_loading > 0 && !text().isEmpty()))
        setText(kindCaption(preset.captionId));
    m_modalResult = preset.modalResult;
    // A preset kind always uses the drawn two-picture strip and clears the hand-set mark, so
    // kind() matches again.
    m_glyph = kindGlyph(kind);
    m_numGlyphs = 2;
    m_glyphChangedByUser = false;
    invalidateImages();
}

void TBitBtnWithColor::setButtonLayout(TButtonLayout layout)
{
    if (layout != m_layout) {
        m_layout = layout;
        update();
    }
}

void TBitBtnWithColor::setMargin(int margin)
{
    // -1 lets calcButtonLayout compute the margin; values below -1 are ignored.
    if (margin != m_margin && margin >= -1) {
        m_margin = margin;
        update();
    }
}

void TBitBtnWithColor::setNumGlyphs(int count)
{
    // Counts outside 1..4 are clamped, so 7 becomes 4.
    count = std::clamp(count, 1, 4);
    if (count != m_numGlyphs) {
        m_numGlyphs = count;
        invalidateImages();
    }
}

void TBitBtnWithColor::setSpacing(int spacing)
{
    if (spacing != m_spacing) {
        m_spacing = spacing;
        update();
    }
}

void TBitBtnWithColor::setButtonStyle(TButtonStyle style)
{
    if (style != m_style) {
        m_style = style;
        update();
    }
}

QString TBitBtnWithColor::kindCaption(int stringId)
{
    // An id that is not listed gives an empty caption.
    switch (stringId) {
    case 61508: return QStringLiteral("OK");
    case 61509: return QStringLiteral("Anuluj");
    case 61510: return QStringLiteral("&Tak");
    case 61511: return QStringLiteral("&Nie");
    case 61512: return QStringLiteral("&Pomoc");
    case 61513: return QStringLiteral("&Zamknij");
    case 61514: return QStringLiteral("&Ignoruj");
    case 61515: return QStringLiteral("Ponów");
    case 61516: return QStringLiteral("Przerwij");
    case 61517: return QStringLiteral("&Wszystko");
    default: return QString();
    }
}

int TBitBtnWithColor::helpContextOf(const QWidget *widget)
{
    // The first nonzero HelpContext property found walking up from the widget wins; the walk stops
    // after checking the first window, so a dialog without its own context gives 0 even when the
    // window under it has one.
    for (; widget; widget = widget->parentWidget()) {
        const int context = widget->property("HelpContext").toInt();
        if (context != 0)
            return context;
        // A dialog without a context of its own does not show the topic of the window under it.
        if (widget->isWindow())
            break;
    }
    return 0;
}

void TBitBtnWithColor::invalidateImages()
{
    // Clearing the four cached pixmaps makes the next paint rebuild each state from the glyph.
    for (QPixmap &image : m_images)
        image = QPixmap();
    update();
}

QPixmap TBitBtnWithColor::stateImage(int state) const
{
    // Without a glyph or for a state outside 0..3 the result is an empty pixmap, and paintEvent
    // then draws no picture.
    if (m_glyph.isNull() || state < 0 || state > 3)
        return {};
    if (!m_images[state].isNull())
        return m_images[state];
    const int count = std::clamp(m_numGlyphs, 1, 4);
    const int width = m_glyph.width() / count;
    QImage result(width, m_glyph.height(), QImage::Format_RGB32);
    result.fill(faceColor());
    QPainter painter(&result);
    // A strip with a picture for the state uses it. With fewer pictures, state 1 gets an embossed
    // copy of picture 0 and any other state uses picture 0 plainly; a one-picture strip pressed
    // (state 2) shows picture 0.
    if (state < count) {
        painter.drawImage(0, 0, stripImage(m_glyph, count, state));
    } else if (state == 1) {
        // Disabled look made from the glyph's dark pixels: highlight one pixel right and
        // down, then shadow.
        const QImage up = stripImage(m_glyph, count, 0);
        QImage mask(up.size(), QImage::Format_ARGB32);
        mask.fill(Qt::transparent);
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x) {
                const QColor c = up.pixelColor(x, y);
                // Only visible pixels with a grey level below 192 enter the mask, so light parts
                // of the glyph vanish in the disabled look.
                if (c.alpha() > 0 && qGray(c.rgb()) < 192)
                    mask.setPixel(x, y, 0xFF000000u);
            }
        auto tinted = [&](const QColor &colour) {
            QImage image = mask;
            QPainter p(&image);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), colour);
            return image;
        };
        // The light copy is drawn one pixel right and down first, and the dark one over it at the
        // origin.
        painter.drawImage(1, 1, tinted(palette().color(QPalette::Light)));
        painter.drawImage(0, 0, tinted(palette().color(QPalette::Dark)));
    } else {
        painter.drawImage(0, 0, stripImage(m_glyph, count, 0));
    }
    painter.end();
    m_images[state] = QPixmap::fromImage(result);
    return m_images[state];
}

void TBitBtnWithColor::changeEvent(QEvent *event)
{
    // These changes alter the face or the palette colours of the disabled look, so the cached
    // images are dropped.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange
        || event->type() == QEvent::PaletteChange)
        invalidateImages();
    QPushButton::changeEvent(event);
}

void TBitBtnWithColor::onClicked()
{
    // Help and Close act only while the kind still matches its preset; a help button with no
    // context found does nothing.
    if (m_kind == bkHelp && kind() == bkHelp) {
        const int context = helpContextOf(this);
        if (context != 0)
            brym::Openers::open(brym::opener::kPomoc, window(), {context});
        return;
    }
    if (m_kind == bkClose && kind() == bkClose) {
        // The window is closed unless the button is itself a window.
        if (QWidget *form = window(); form && form != this)
            form->close();
        return;
    }
    if (m_modalResult == 0)
        return;
    // A result can only end a QDialog; in any other window the click does nothing more.
    auto *dialog = qobject_cast<QDialog *>(window());
    if (!dialog)
        return;
    // Cancel ends the dialog the way Escape does (rejected, 0) and OK the way Enter does
    // (accepted, 1), so callers comparing with QDialog's results read them right; the
    // other results end the dialog with their own value.
    if (m_modalResult == mrCancel)
        dialog->reject();
    else if (m_modalResult == mrOk)
        dialog->accept();
    else
        dialog->done(m_modalResult);
}

namespace brym {

ButtonLayoutResult calcButtonLayout(const QRect &client, const QSize &glyphSize,
                                    const QSize &textSize, TBitBtnWithColor::TButtonLayout layout,
                                    int margin, int spacing)
{
    // The along axis is the one the glyph and text lie on: width for glyph left or right, height
    // for glyph top or bottom.
    const bool horizontal = layout == TBitBtnWithColor::blGlyphLeft
                            || layout == TBitBtnWithColor::blGlyphRight;
    const bool hasGlyph = !glyphSize.isEmpty();
    const bool hasText = !textSize.isEmpty();
    const QSize glyph = hasGlyph ? glyphSize : QSize(0, 0);
    const QSize text = hasText ? textSize : QSize(0, 0);
    // Without both a glyph and a text there is no gap between them, so spacing becomes 0, even
    // when it was -1.
    if (!hasGlyph || !hasText)
        spacing = 0;

    auto along = [horizontal](const QSize &s) { return horizontal ? s.width() : s.height(); };
    auto across = [horizontal](const QSize &s) { return horizontal ? s.height() : s.width(); };
    const int available = along(client.size());
    const int glyphAlong = along(glyph);
    const int textAlong = along(text);

    // For a client 100 wide, glyph 18 and text 40, automatic margin and spacing are both (100 - 18
    // - 40) / 3 = 14, putting the glyph at 14 and the text at 14 + 18 + 14 = 46. With margin -1
    // and spacing 4 the margin is (100 - 62 + 1) / 2 = 19.
    if (margin == -1 && spacing == -1) {
        margin = (available - glyphAlong - textAlong) / 3;
        spacing = margin;
    } else if (margin == -1) {
        margin = (available - (glyphAlong + spacing + textAlong) + 1) / 2;
    } else if (spacing == -1) {
        spacing = (available - margin - glyphAlong - textAlong) / 2;
    }

    // Across the axis both are centred, rounding up: a glyph 18 high in a client 23 high starts at
    // (23 - 18 + 1) / 2 = 3.
    const int glyphAcross = (across(client.size()) - across(glyph) + 1) / 2;
    const int textAcross = (across(client.size()) - across(text) + 1) / 2;
    int glyphAt = margin;
    int textAt = margin + glyphAlong + spacing;
    // For glyph right or bottom the margin is measured from the far end and the text is placed
    // before the glyph.
    if (layout == TBitBtnWithColor::blGlyphRight || layout == TBitBtnWithColor::blGlyphBottom) {
        glyphAt = available - margin - glyphAlong;
        textAt = glyphAt - spacing - textAlong;
    }
    ButtonLayoutResult result;
    if (horizontal) {
        result.glyphPos = client.topLeft() + QPoint(glyphAt, glyphAcross);
        result.textRect = QRect(client.topLeft() + QPoint(textAt, textAcross), text);
    } else {
        result.glyphPos = client.topLeft() + QPoint(glyphAcross, glyphAt);
        result.textRect = QRect(client.topLeft() + QPoint(textAcross, textAt), text);
    }
    return result;
}

} // namespace brym

void TBitBtnWithColor::drawCaption(QPainter &painter, const QRect &rect, const QString &text) const
{
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // A disabled caption is drawn in white one pixel down and right, then in grey over it, for an
    // embossed look; & marks are drawn as underlined mnemonics.
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect, flags, text);
    } else {
        painter.setPen(Qt::white);
        painter.drawText(rect.translated(1, 1), flags, text);
        painter.setPen(Qt::gray);
        painter.drawText(rect, flags, text);
    }
}

void TBitBtnWithColor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    const bool pressed = isDown() || isChecked();
    const QColor face = faceColor();

    // The focused or default button gets a one-pixel outer frame, and the face shrinks inside it.
    if (hasFocus() || isDefault()) {
        qDrawPlainRect(&painter, r, palette().color(QPalette::WindowText), 1);
        r.adjust(1, 1, -1, -1);
    }
    // Pressed, the face is flat inside a dark one-pixel frame; otherwise a bevel two pixels wide
    // is drawn with the face colour as the button colour.
    if (pressed) {
        qDrawPlainRect(&painter, r, palette().color(QPalette::Dark), 1);
        r.adjust(1, 1, -1, -1);
        painter.fillRect(r, face);
    } else {
        QPalette edge = palette();
        edge.setColor(QPalette::Button, face);
        qDrawWinButton(&painter, r, edge, false, nullptr);
        r.adjust(2, 2, -2, -2);
        painter.fillRect(r, face);
    }

    // State 1 is disabled and 2 pressed or checked; stateImage's state 3 is never asked for here.
    int state = 0;
    if (!isEnabled())
        state = 1;
    else if (pressed)
        state = 2;
    const QPixmap image = stateImage(state);
    const QString caption = text();
    const QSize textSize = caption.isEmpty()
        ? QSize() : fontMetrics().size(Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
    QRect content = rect().adjusted(1, 1, -1, -1);
    // The content moves one pixel right and down while pressed, so glyph and caption follow the
    // press.
    if (pressed)
        content.translate(1, 1);
    const brym::ButtonLayoutResult layout =
        brym::calcButtonLayout(content, image.size(), textSize, m_layout, m_margin, m_spacing);
    if (!image.isNull())
        painter.drawPixmap(layout.glyphPos, image);
    if (!caption.isEmpty())
        drawCaption(painter, layout.textRect, caption);

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus frame is inset four pixels, inside the bevel.
        option.rect = rect().adjusted(4, 4, -4, -4);
        option.backgroundColor = face;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
