/*
 * Checks TBitBtnWithColor from its pure layout arithmetic up to clicks inside real windows and
 * dialogs. calcButtonLayout is called with no widget; the other tests build buttons after
 * ensureApplication. The kind presets set the caption, modal result, default or cancel role and a
 * two-image glyph strip, and changing any of these except the caption turns the kind back to
 * custom. Painting is checked with grab() and stateImage(), and help buttons go through an opener
 * registered in Openers for the length of one test.
 */
#include "core/settings/Openers.h"
#include "core/widgets/TBitBtnWithColor.h"
#include "platform/BgrColor.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>
#include "support/QtApplication.h"

namespace {

// Every test that builds a widget calls this first. The layout test is plain arithmetic and does
// not.
void app() { brym::test::ensureApplication(); }

using B = TBitBtnWithColor;

// One layout input (client rectangle, glyph and caption sizes, side, margin, spacing) with the
// expected top-left corners of the glyph and the caption.
struct LayoutCase {
    const char *what;
    QRect client;
    QSize glyph;
    QSize text;
    B::TButtonLayout layout;
    int margin;
    int spacing;
    QPoint glyphPos;
    QPoint textPos;
};

TEST(ButtonLayout, PlacesGlyphAndCaptionAsTheMarginAndSpacingSay)
{
    // none is a default QSize, given for a missing glyph or a missing caption.
    const QSize g(16, 16), t(40, 14), none;
    const QRect wide(0, 0, 100, 30), square(0, 0, 60, 60);
    // Worked numbers for the first row: glyph, spacing and caption take 16 + 4 + 40 = 60 of 100,
    // so the margin is (100 − 60) / 2 = 20 and the caption starts at 20 + 16 + 4 = 40. Vertically
    // each is centred: (30 − 16) / 2 = 7 and (30 − 14) / 2 = 8. With spacing -1 and margin 5 the
    // caption is at 40 = 5 + 16 + 19, half of the 39 left over. In the too-small row, (30 − 56) /
    // 3 truncates to −8, so the caption lands at −8 + 16 − 8 = 0.
    const LayoutCase cases[] = {
        {"margin -1 centres the pair", wide, g, t, B::blGlyphLeft, -1, 4, {20, 7}, {40, 8}},
        {"margin and spacing -1: three equal gaps", wide, g, t, B::blGlyphLeft, -1, -1, {14, 7}, {44, 8}},
        {"spacing -1 spreads the rest", wide, g, t, B::blGlyphLeft, 5, -1, {5, 7}, {40, 8}},
        {"fixed margin and spacing", wide, g, t, B::blGlyphLeft, 5, 4, {5, 7}, {25, 8}},
        {"glyph right: margin from the right edge", wide, g, t, B::blGlyphRight, 5, 4, {79, 7}, {35, 8}},
        {"glyph right, centred", wide, g, t, B::blGlyphRight, -1, 4, {64, 7}, {20, 8}},
        {"glyph top, centred", square, g, t, B::blGlyphTop, -1, 4, {22, 13}, {10, 33}},
        {"glyph bottom: margin from the bottom", square, g, t, B::blGlyphBottom, 3, 2, {22, 41}, {10, 25}},
        {"no glyph: spacing counts 0", wide, none, t, B::blGlyphLeft, -1, 4, {30, 15}, {30, 8}},
        {"no caption, both -1: spacing 0, glyph centred", wide, g, none, B::blGlyphLeft, -1, -1, {42, 7}, {58, 15}},
        {"client rectangle offset", QRect(2, 3, 100, 30), g, t, B::blGlyphLeft, 5, 4, {7, 10}, {27, 11}},
        {"too small: gaps truncate toward zero", QRect(0, 0, 30, 30), g, t, B::blGlyphLeft, -1, -1, {-8, 7}, {0, 8}},
    };
    for (const LayoutCase &c : cases) {
        const brym::ButtonLayoutResult r =
            brym::calcButtonLayout(c.client, c.glyph, c.text, c.layout, c.margin, c.spacing);
        EXPECT_EQ(r.glyphPos, c.glyphPos) << c.what;
        EXPECT_EQ(r.textRect.topLeft(), c.textPos) << c.what;
    }
}

TEST(Button, StartsAsTheClassDefaultsSay)
{
    app();
    B button;
    // Until setColor is called, the face colour is the palette's button colour.
    EXPECT_EQ(button.faceColor(), button.palette().color(QPalette::Button));
    EXPECT_EQ(button.spacing(), 4);
    EXPECT_EQ(button.margin(), -1);
    EXPECT_EQ(button.kind(), B::bkCustom);
    EXPECT_EQ(button.buttonLayout(), B::blGlyphLeft);
    EXPECT_EQ(button.buttonStyle(), B::bsAutoDetect);
    EXPECT_EQ(button.numGlyphs(), 1);
}

TEST(Button, RefusesMarginBelowMinusOneAndClampsGlyphCount)
{
    app();
    B button;
    button.setMargin(3);
    // A margin below -1 is ignored and the previous value of 3 stays. -1 itself is accepted and
    // means centred.
    button.setMargin(-2);
    EXPECT_EQ(button.margin(), 3);
    button.setMargin(-1);
    EXPECT_EQ(button.margin(), -1);
    // Pairs of given and kept glyph counts: anything under 1 becomes 1 and anything over 4 becomes
    // 4.
    const std::pair<int, int> counts[] = {{0, 1}, {-5, 1}, {3, 3}, {4, 4}, {9, 4}};
    for (auto [given, kept] : counts) {
        button.setNumGlyphs(given);
        EXPECT_EQ(button.numGlyphs(), kept) << given;
    }
}

TEST(Button, KindsSetCaptionRoleAndModalResult)
{
    app();
    struct KindCase {
        B::TBitBtnWithColorKind kind;
        QString caption;
        int modalResult;
        bool isDefault;
        bool isCancel;
    };
    // Help and Close carry modal result 0, so they act through their own behaviour, not by ending
    // a dialog. A leading & marks the mnemonic letter.
    const KindCase cases[] = {
        {B::bkOK, "OK", 1, true, false},            {B::bkCancel, "Anuluj", 2, false, true},
        {B::bkHelp, "&Pomoc", 0, false, false},     {B::bkYes, "&Tak", 6, true, false},
        {B::bkNo, "&Nie", 7, false, true},          {B::bkClose, "&Zamknij", 0, false, false},
        {B::bkAbort, "Przerwij", 3, false, false},  {B::bkRetry, "Ponów", 4, false, false},
        {B::bkIgnore, "&Ignoruj", 5, false, false}, {B::bkAll, "&Wszystko", 8, false, false},
    };
    for (const KindCase &c : cases) {
        B button;
        // The old caption is set first to show that a preset replaces an existing caption.
        button.setText("stary");
        button.setKind(c.kind);
        EXPECT_EQ(button.kind(), c.kind);
        EXPECT_EQ(button.text(), c.caption) << int(c.kind);
        EXPECT_EQ(button.modalResult(), c.modalResult) << int(c.kind);
        EXPECT_EQ(button.isDefault(), c.isDefault) << int(c.kind);
        EXPECT_EQ(button.isCancel(), c.isCancel) << int(c.kind);
        // Every preset brings a strip of two images, and the second one (the disabled image) is
        // not null.
        EXPECT_EQ(button.numGlyphs(), 2);
        EXPECT_FALSE(button.glyph().isNull());
        EXPECT_FALSE(button.stateImage(1).isNull());
    }
}

TEST(Button, KindReadsCustomOnceItsPresetNoLongerHolds)
{
    app();
    // Each change breaks one part of the OK preset: its default role, its cancel role, its modal
    // result or its glyph.
    const std::function<void(B &)> changes[] = {
        [](B &b) { b.setDefault(false); },
        [](B &b) { b.setCancel(true); },
        [](B &b) { b.setModalResult(B::mrCancel); },
        [](B &b) { QPixmap own(16, 16); own.fill(Qt::red); b.setGlyph(own); },
    };
    for (const auto &change : changes) {
        B button;
        button.setKind(B::bkOK);
        change(button);
        EXPECT_EQ(button.kind(), B::bkCustom);
    }
    B button;
    button.setKind(B::bkOK);
    button.setText("Zapisz");
    // The caption alone can be changed without losing the kind.
    EXPECT_EQ(button.kind(), B::bkOK) << "the caption is not part of the preset";
}

TEST(Button, FormLoadingKeepsTheFormsCaption)
{
    app();
    B button;
    {
        // While a FormLoading object is alive, setKind keeps the caption the form already gave. It
        // still applies the rest of the preset, as the modal result of 2 shows.
        B::FormLoading loading;
        button.setText("Zamknij");
        button.setKind(B::bkCancel);
    }
    EXPECT_EQ(button.text(), "Zamknij");
    EXPECT_EQ(button.modalResult(), 2);
    EXPECT_EQ(B::kindCaption(12345), QString()) << "a missing caption id gives no caption";
}

TEST(Button, FaceAndGlyphBackgroundFollowColorAtOnce)
{
    app();
    B button;
    button.resize(120, 40);
    // A glyph whose lower-left pixel (the transparent colour) is white, with one black dot.
    QImage strip(16, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(8, 8, qRgb(0, 0, 0));
    button.setGlyph(QPixmap::fromImage(strip));

    // Colours are given as BGR integers. In the check below, 12577264 (0xBFE9F0) gives red 240,
    // green 233 and blue 191, so the lowest byte is red.
    for (int bgr : {12577264, 0x0000FF, 0xFF0000}) {
        button.setColor(bgr);
        const QColor expected = brym::colorFromBgr(bgr);
        EXPECT_EQ(button.faceColor(), expected);
        // grab() paints the widget, so the checks see what is drawn, not only the stored colour.
        const QImage face = button.grab().toImage();
        EXPECT_EQ(face.pixelColor(6, 20).rgb(), expected.rgb()) << bgr;   // inside the edge, left of the glyph
        EXPECT_EQ(face.pixelColor(110, 6).rgb(), expected.rgb()) << bgr;
        const QImage up = button.stateImage(0).toImage();
        // The transparent pixel of the up image takes the face colour at once, while the black dot
        // is kept.
        EXPECT_EQ(up.pixelColor(0, 15).rgb(), expected.rgb()) << "transparent colour shows the face";
        EXPECT_EQ(up.pixelColor(8, 8).rgb(), qRgb(0, 0, 0));
    }
    EXPECT_EQ(brym::colorFromBgr(12577264), QColor(240, 233, 191));
    EXPECT_EQ(brym::bgrFromColor(QColor(244, 238, 208)), 13692660);
}

TEST(Button, DisabledImageIsMadeFromTheGlyphWhenTheStripHasNone)
{
    app();
    B button;
    button.setColor(0x00FF00);
    QImage strip(16, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(5, 5, qRgb(0, 0, 0));
    button.setGlyph(QPixmap::fromImage(strip));
    // With a one-image strip the disabled image is built from the glyph. The black pixel at (5, 5)
    // becomes the palette's Dark colour, the pixel one step down and right becomes Light, and the
    // background becomes the face colour.
    const QImage disabled = button.stateImage(1).toImage();
    EXPECT_EQ(disabled.pixelColor(5, 5).rgb(), button.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(disabled.pixelColor(6, 6).rgb(), button.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(disabled.pixelColor(0, 0).rgb(), qRgb(0, 255, 0));
    // Down and exclusive fall back to the up image.
    EXPECT_EQ(button.stateImage(2).toImage(), button.stateImage(0).toImage());
    EXPECT_EQ(button.stateImage(3).toImage(), button.stateImage(0).toImage());
}

TEST(Button, HelpKindAsksForTheNearestHelpContextOrActsAsAPlainButton)
{
    app();
    QList<int> asked;
    brym::Openers::registerOpener(brym::opener::kPomoc, [&](QWidget *, const QVariantList &args) {
        asked << args.value(0).toInt();
        return QVariant();
    });
    QWidget window;
    QWidget panel(&window);
    B button(&panel);
    button.setKind(B::bkHelp);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });

    // With no HelpContext on the button or on any of its ancestors, the opener is not called and
    // the click reaches clicked like any button's.
    button.click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(clicks, 1);

    // Each click sets the property one level closer. The nearest one wins: window 53000, then
    // panel 12000, then the button's own 7.
    window.setProperty("HelpContext", 53000);
    button.click();
    panel.setProperty("HelpContext", 12000);
    button.click();
    button.setProperty("HelpContext", 7);
    button.click();
    EXPECT_EQ(asked, (QList<int>{53000, 12000, 7}));
    // The opener is removed so later tests see kPomoc unregistered.
    brym::Openers::unregisterOpener(brym::opener::kPomoc);
}

TEST(Button, CloseKindClosesItsFormAndModalResultsEndADialog)
{
    app();
    QWidget form;
    B close(&form);
    close.setKind(B::bkClose);
    form.show();
    // Close hides the form that holds the button.
    close.click();
    EXPECT_FALSE(form.isVisible());

    // Cancel ends the dialog as Escape does, OK as Enter does; the others with their value.
    struct End {
        B::TBitBtnWithColorKind kind;
        int result;
        int accepted;
        int rejected;
    };
    const End ends[] = {{B::bkOK, QDialog::Accepted, 1, 0},  {B::bkCancel, QDialog::Rejected, 0, 1},
                        {B::bkYes, 6, 0, 0},                 {B::bkNo, 7, 0, 0},
                        {B::bkAbort, 3, 0, 0},               {B::bkRetry, 4, 0, 0},
                        {B::bkIgnore, 5, 0, 0},              {B::bkAll, 8, 0, 0}};
    for (const End &e : ends) {
        QDialog dialog;
        int accepted = 0, rejected = 0;
        QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });
        QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejected; });
        B button(&dialog);
        button.setKind(e.kind);
        dialog.show();
        button.click();
        EXPECT_EQ(dialog.result(), e.result) << int(e.kind);
        EXPECT_EQ(accepted, e.accepted) << int(e.kind);
        EXPECT_EQ(rejected, e.rejected) << int(e.kind);
        EXPECT_FALSE(dialog.isVisible()) << int(e.kind);
    }

    // Called from a modal loop, the caller sees Cancel as QDialog::Rejected.
    QDialog dialog;
    B cancel(&dialog);
    cancel.setKind(B::bkCancel);
    // The zero timer fires inside exec()'s event loop, so the click happens while the dialog is
    // running modally.
    QTimer::singleShot(0, &cancel, &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    // A button of no kind and no modal result leaves its dialog open.
    QDialog open;
    B plain(&open);
    open.show();
    // A button of custom kind with modal result 0 does nothing to its dialog.
    plain.click();
    EXPECT_TRUE(open.isVisible());
}

TEST(Openers, UnregisteredNameShowsAPlainInformationBox)
{
    app();
    brym::MessageRecorder recorder;
    // An unknown name gives an invalid QVariant. The recorder collects exactly one Information
    // message with the fixed text.
    EXPECT_FALSE(brym::Openers::open(QStringLiteral("NieMaTakiego"), nullptr).isValid());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].kind, brym::MessageKind::Information);
    EXPECT_EQ(recorder.last(), QStringLiteral("Ta funkcja nie jest jeszcze dostępna w tej wersji programu."));
}

} // namespace
