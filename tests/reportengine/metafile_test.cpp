#include "reportengine/metafile/MeasuringDevice.h"
#include "reportengine/metafile/TRpMetafile.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include "support/QtApplication.h"

namespace {

void ensureApp() { brym::test::ensureApplication(); }

// A page using every kind of record: A4 in native units.
TRpMetafile samplePage()
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas c(page);
    TRpMetaFont font;
    font.family = QStringLiteral("Arial");
    font.size = 12;
    font.bold = true;
    c.SetFont(font);
    c.TextOut(200, 200, QStringLiteral("Miasto: Łódź"));
    font.escapement = 900;
    font.bold = false;
    font.color = Qt::blue;
    c.SetFont(font);
    c.TextOut(300, 1500, QStringLiteral("obrócony"), rpTextLeft | rpTextBaseline);
    font.escapement = 0;
    c.SetFont(font);
    c.TextRect(QRect(1000, 400, 300, 60), 1300, 400, QStringLiteral("za długi tekst ucięty"),
               rpTextRight);
    c.SetPen({Qt::red, Qt::DashLine, 5, false});
    c.SetBrush({Qt::yellow, Qt::SolidPattern});
    c.Rectangle(QRect(100, 600, 800, 300));
    c.Ellipse(QRect(1000, 600, 400, 300));
    c.SetPen({Qt::black, Qt::SolidLine, 0, true});
    c.SetBrush({Qt::green, Qt::BDiagPattern});
    c.RoundRect(QRect(1500, 600, 400, 300), 80, 60);
    c.Line(100, 1000, 2000, 1000);
    c.Save();
    c.IntersectClipRect(QRect(100, 1100, 500, 200));
    c.SetBrush({Qt::darkCyan, Qt::SolidPattern});
    c.FillRect(QRect(0, 1000, 2100, 600));
    c.Restore();
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::magenta);
    logo.setPixel(3, 3, qRgb(1, 2, 3));
    c.StretchDraw(QRect(1200, 1800, 400, 200), logo);
    return page;
}

QImage render(const TRpMetafile &page)
{
    QImage img(420, 594, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    page.Play(p, QRectF(0, 0, img.width(), img.height()));
    return img;
}

TEST(Metafile, SerialisedPagePlaysToTheSamePixels)
{
    ensureApp();
    const TRpMetafile page = samplePage();
    const QByteArray bytes = page.Serialize();
    EXPECT_EQ(TRpMetafile::SerializedSize(bytes.left(TRpMetafile::kHeaderSize)), bytes.size());

    TRpMetafile loaded;
    QString error;
    ASSERT_TRUE(loaded.Deserialize(bytes, &error)) << error.toStdString();
    EXPECT_EQ(loaded.Width(), 2100);
    EXPECT_EQ(loaded.Height(), 2970);
    EXPECT_EQ(loaded.Records().size(), page.Records().size());
    EXPECT_EQ(loaded.Serialize(), bytes);

    const QImage original = render(page);
    EXPECT_EQ(render(loaded), original);
    // The page is not blank: the yellow rectangle and the stretched logo show.
    EXPECT_EQ(original.pixelColor(50, 150), QColor(Qt::yellow));
    EXPECT_EQ(original.pixelColor(260, 380), QColor(Qt::magenta));
}

TEST(Metafile, TextSearchIgnoresCaseOfPolishLetters)
{
    ensureApp();
    const TRpMetafile page = samplePage();
    struct Case {
        const char *search;
        bool matchCase;
        bool found;
    } cases[] = {
        {"ŁÓDŹ", false, true},  {"łÓdź", false, true}, {"ŁÓDŹ", true, false},
        {"Łódź", true, true},   {"ucięty", false, true}, {"Warszawa", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(page.ContainsText(QString::fromUtf8(c.search), c.matchCase), c.found)
            << c.search << " matchCase=" << c.matchCase;

    const auto texts = page.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].pos, QPoint(200, 200));
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[1].font.escapement, 900);
    EXPECT_EQ(texts[2].flags & rpTextHorzMask, rpTextRight);
}

TEST(Metafile, DamagedBytesAreRefused)
{
    ensureApp();
    const QByteArray good = samplePage().Serialize();
    auto patched = [&](int offset, QByteArray with) {
        QByteArray b = good;
        b.replace(offset, with.size(), with);
        return b;
    };
    const QByteArray bad[] = {
        QByteArray(),
        good.left(10),
        good.left(good.size() - 1),                          // truncated
        good + QByteArray("x"),                              // trailing byte
        patched(0, "XPMF"),                                  // not a page
        patched(4, QByteArray::fromHex("0900")),             // unknown version
        patched(20, QByteArray::fromHex("FFFFFF7F")),        // absurd record count
        patched(25, QByteArray::fromHex("FFFFFF00")),        // first record runs past the end
    };
    for (const QByteArray &b : bad) {
        TRpMetafile page;
        QString error;
        EXPECT_FALSE(page.Deserialize(b, &error)) << b.size();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Metafile, CanvasWritesStateOnlyWhenItChanges)
{
    ensureApp();
    TRpMetafile page(100, 100);
    TRpMetafileCanvas c(page);
    c.TextOut(0, 0, "a");
    c.TextOut(0, 10, "b");             // same font: no second font record
    c.Line(0, 0, 10, 10);
    c.Line(0, 0, 20, 20);              // same pen
    c.Save();
    c.SetPen({Qt::red, Qt::SolidLine, 1, false});
    c.Line(0, 0, 5, 5);
    c.Restore();
    c.SetPen({Qt::red, Qt::SolidLine, 1, false});
    c.Line(0, 0, 5, 5);                // after Restore the red pen must be selected again
    std::vector<TRpMetaOp> ops;
    for (const auto &r : page.Records())
        ops.push_back(r.op);
    using O = TRpMetaOp;
    EXPECT_EQ(ops, (std::vector<O>{O::Font, O::Text, O::Text, O::Pen, O::Line, O::Line, O::Save,
                                   O::Pen, O::Line, O::Restore, O::Pen, O::Line}));
}

TEST(Metafile, CanvasThatDoesNotRecordKeepsOnlyTheMarksOfPlacedTextsAndImages)
{
    ensureApp();
    TRpMetafile page(100, 100);
    TRpMetafileCanvas c(page);
    c.SetRecording(false);
    c.TextOut(0, 0, "a");
    c.Line(0, 0, 10, 10);
    c.FillRect(QRect(0, 0, 5, 5));
    QImage image(4000, 4000, QImage::Format_RGB32);
    image.fill(Qt::red);
    c.StretchDraw(QRect(0, 0, 10, 10), image);
    c.TextRect(QRect(0, 0, 5, 5), 0, 0, "b");
    std::vector<TRpMetaOp> ops;
    for (const auto &r : page.Records()) {
        ops.push_back(r.op);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_TRUE(r.image.isNull());
    }
    using O = TRpMetaOp;
    EXPECT_EQ(ops, (std::vector<O>{O::Text, O::Image, O::Text}));
}

// Widths are kept per font and text: the same text measures the same every time, in
// every font, whichever was measured before; numbers, dates and amounts added up from their
// characters measure exactly as shaped.
TEST(MeasuringDevice, KeptWidthsAreTheWidthsMeasured)
{
    ensureApp();
    TRpMetaFont a;
    a.family = QStringLiteral("Arial");
    a.size = 10;
    TRpMetaFont b = a;
    b.bold = true;
    TRpMetaFont c = a;
    c.family = QStringLiteral("Courier New");
    c.italic = true;
    c.size = 7.5;
    const QStringList texts{"Kowalski", "Żółć", "", "Kowalski Jan 17", "0", "123456", "2019-03-10",
                            "1 234,50", "12:30", "80010112345", "-0.5", "3/4", "  1 1  ", "11111111111111111111"};
    for (const QString &t : texts) {
        for (const TRpMetaFont &f : {a, b, c}) {
            const double expected = QFontMetricsF(brym::MeasuringDevice::qfont(f), brym::MeasuringDevice::device())
                                        .horizontalAdvance(t);
            EXPECT_DOUBLE_EQ(brym::MeasuringDevice::textWidth(f, t), expected) << t.toStdString();
            EXPECT_DOUBLE_EQ(brym::MeasuringDevice::textWidth(f, t), expected) << t.toStdString();
        }
    }
}

TEST(MeasuringDevice, OnePixelIsOneNativeUnit)
{
    ensureApp();
    TRpMetaFont font;
    font.family = QStringLiteral("Arial");
    font.size = 72; // one inch high em
    const QFontMetricsF fm = brym::MeasuringDevice::metrics(font);
    // "Arial" is Liberation Sans here: ascent + descent is 1.117 em.
    EXPECT_NEAR(fm.height(), 254 * 1.117, 254 * 0.01);
    const double w = brym::MeasuringDevice::textWidth(font, QStringLiteral("WWWW"));
    EXPECT_NEAR(brym::MeasuringDevice::textWidth(font, QStringLiteral("WWWWWWWW")), 2 * w, 0.01);
    font.size = 36;
    EXPECT_NEAR(brym::MeasuringDevice::textWidth(font, QStringLiteral("WWWW")), w / 2, 0.5);
}

} // namespace

#include "fuzz/FuzzInputs.h"

#include <cmath>

namespace {

// Pages from outside that no recorder writes: each is refused with its reason, before
// anything of it is drawn or decoded beyond the bound.
TEST(Metafile, HostilePagesAreRefused)
{
    ensureApp();
    TRpMetafile tiny(9, 2970);
    TRpMetafile endless(2100, TRpMetafile::kMaxPageSide + 1);
    TRpMetafile pen(2100, 2970);
    TRpMetafileCanvas penCanvas(pen);
    penCanvas.SetPen({Qt::black, Qt::SolidLine, -3, false});
    penCanvas.Line(0, 0, 10, 10);
    TRpMetafile font(2100, 2970);
    TRpMetafileCanvas fontCanvas(font);
    fontCanvas.SetFont({QStringLiteral("Arial"), std::nan(""), false, false, false, false,
                        Qt::black, 0});
    fontCanvas.TextOut(0, 0, QStringLiteral("x"));
    TRpMetafile turn(2100, 2970);
    TRpMetafileCanvas turnCanvas(turn);
    TRpMetaFont turned;
    turned.escapement = -3601;
    turnCanvas.SetFont(turned);
    turnCanvas.TextOut(0, 0, QStringLiteral("x"));
    // Rectangles over the whole int range: their extents are counted without overflow.
    TRpMetafile whole(2100, 2970);
    TRpMetafileCanvas wholeCanvas(whole);
    const QRect all(QPoint(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()),
                    QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
    wholeCanvas.StretchDraw(all, QImage(4, 4, QImage::Format_RGB32));
    wholeCanvas.Rectangle(all);
    struct Case {
        const char *what;
        TRpMetafile page;
        const char *reason;
    } cases[] = {
        {"rectangles over the whole int range", whole, "zapis strony 0 jest uszkodzony"},
        {"83 x 122000 with one text", brym::fuzz::narrowTallPage(), "rozmiar strony 83 x 122000 nie jest rozmiarem papieru"},
        {"under 1 mm", tiny, "rozmiar strony 9 x 2970 nie jest rozmiarem papieru"},
        {"over 5 m", endless, "rozmiar strony 2100 x 50001 nie jest rozmiarem papieru"},
        {"rectangle at the int limits", brym::fuzz::overflowingPage(), "zapis strony 2 jest uszkodzony"},
        {"escapement past one turn", turn, "zapis strony 0 jest uszkodzony"},
        {"negative pen width", pen, "zapis strony 0 jest uszkodzony"},
        {"font size not a number", font, "zapis strony 0 jest uszkodzony"},
        {"8 images of 5600 x 5600", brym::fuzz::imagesPage(8, 5600),
         "obrazy strony przekraczają 33554432 pikseli"},
    };
    for (const Case &c : cases) {
        TRpMetafile loaded;
        QString error;
        EXPECT_FALSE(loaded.Deserialize(c.page.Serialize(), &error)) << c.what;
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.what;
        EXPECT_TRUE(loaded.Records().empty()) << c.what;
    }

    // The limits themselves are paper sizes; one image of 5600 x 5600 fits a page.
    for (const auto &[w, h] : {std::pair{TRpMetafile::kMinPageSide, TRpMetafile::kMaxPageSide},
                               std::pair{TRpMetafile::kMaxPageSide, TRpMetafile::kMinPageSide}}) {
        TRpMetafile loaded;
        EXPECT_TRUE(loaded.Deserialize(TRpMetafile(w, h).Serialize())) << w << " x " << h;
    }
    TRpMetafile oneImage;
    ASSERT_TRUE(oneImage.Deserialize(brym::fuzz::imagesPage(1, 5600).Serialize()));
    EXPECT_EQ(oneImage.Records().front().image.size(), QSize(5600, 5600));
}

// The player scales both directions by one factor: a page keeps its proportions on a
// target of other proportions, and a page far longer than wide draws its text unstretched.
TEST(Metafile, PlayerScalesBothDirectionsByOneFactor)
{
    ensureApp();
    TRpMetafile page(1000, 500);
    TRpMetafileCanvas c(page);
    c.SetBrush({Qt::blue, Qt::SolidPattern});
    c.FillRect(QRect(0, 0, 1000, 500));
    QImage img(400, 400, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        page.Play(p, QRectF(0, 0, 400, 400));
    }
    EXPECT_EQ(img.pixelColor(399, 150), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(200, 190), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(200, 210), QColor(Qt::white));

    // Scaled apart, this page crashed inside the glyph rendering (the reader refuses its
    // size; a page built in memory still reaches the player).
    const TRpMetafile tall = brym::fuzz::narrowTallPage(3, 121856);
    QImage preview(160, 120, QImage::Format_ARGB32);
    preview.fill(Qt::white);
    QPainter p(&preview);
    tall.Play(p, QRectF(0, 0, preview.width(), preview.height()));
}

} // namespace

namespace {

// The recorder never writes a page its reader refuses: an image keeps no more pixels than
// its rectangle shows at 600 dpi, and the images of a page stay within the page's limit.
TEST(Metafile, CanvasKeepsImagesWithinWhatReadersAccept)
{
    ensureApp();
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas c(page);
    QImage photo(3000, 3000, QImage::Format_Mono);
    photo.fill(1);
    c.StretchDraw(QRect(0, 0, 254, -254), photo); // one inch square
    const QImage logo(20, 10, QImage::Format_RGB32);
    c.StretchDraw(QRect(0, 0, 254, 254), logo);
    for (int i = 0; i < 4; ++i)
        c.StretchDraw(QRect(0, 0, 2100, 2970), photo);
    std::vector<QSize> sizes;
    qint64 pixels = 0;
    for (const TRpMetaRecord &r : page.Records()) {
        sizes.push_back(r.image.size());
        pixels += qint64(r.image.width()) * r.image.height();
    }
    ASSERT_EQ(sizes.size(), 6u);
    EXPECT_EQ(sizes[0], QSize(600, 600));
    EXPECT_EQ(sizes[1], QSize(20, 10));
    EXPECT_EQ(sizes[2], QSize(3000, 3000));
    EXPECT_EQ(sizes[4], QSize(3000, 3000));
    EXPECT_LT(sizes[5].width(), 3000);
    EXPECT_LE(pixels, TRpMetafile::kMaxPagePixels);
    TRpMetafile loaded;
    QString error;
    EXPECT_TRUE(loaded.Deserialize(page.Serialize(), &error)) << error.toStdString();
}

} // namespace

// The kept widths are bounded by evicting the texts not measured for a generation: those
// measured again stay, and a full cache never starts afresh.
TEST(MeasuringDevice, KeptWidthsEvictTheTextsNotMeasuredAgain)
{
    ensureApp();
    const QFontMetricsF metrics(brym::MeasuringDevice::qfont(TRpMetaFont()), brym::MeasuringDevice::device());
    brym::TextWidths widths(metrics, 100);
    const QString hot = QStringLiteral("Kowalski Jan");
    for (int i = 0; i < 1000; ++i) {
        const QString text = QStringLiteral("Nr %1").arg(i);
        EXPECT_DOUBLE_EQ(widths(text), metrics.horizontalAdvance(text)) << i;
        EXPECT_DOUBLE_EQ(widths(hot), metrics.horizontalAdvance(hot));
        EXPECT_LE(widths.kept(), 200);
        if (i >= 100) {
            EXPECT_GE(widths.kept(), 100) << i;
        }
    }
    // A long text is measured each time, and a number (in a font whose digits add up, as
    // the report's default font's do) is added up: neither is kept.
    const QString longText(brym::TextWidths::kLongest + 1, u'W');
    const qsizetype before = widths.kept();
    EXPECT_DOUBLE_EQ(widths(longText), metrics.horizontalAdvance(longText));
    EXPECT_TRUE(widths.numericWidthsAddUp());
    EXPECT_DOUBLE_EQ(widths(QStringLiteral("2019-03-10")), metrics.horizontalAdvance(QStringLiteral("2019-03-10")));
    EXPECT_EQ(widths.kept(), before);
}

// A run in more fonts than a handful keeps the measurer (and the widths it keeps) of a font
// it goes back to, however many fonts come between.
TEST(MeasuringDevice, AFontInUseKeepsItsMeasurerAmongManyFonts)
{
    ensureApp();
    TRpMetaFont used;
    used.size = 9;
    const std::shared_ptr<brym::TextWidths> first = brym::MeasuringDevice::widths(used);
    for (int i = 0; i < 100; ++i) {
        TRpMetaFont other;
        other.size = 20 + i;
        brym::MeasuringDevice::widths(other);
        EXPECT_EQ(brym::MeasuringDevice::widths(used), first) << i;
    }
}
