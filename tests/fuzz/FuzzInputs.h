#pragma once
// Inputs made with the project's own writers, shared by the fuzz seed writer and the unit
// tests: ordinary pages, report files, packed bytes, expressions and ini texts for the seed
// corpora, and the hostile inputs the readers must refuse or bound, which the unit tests
// check and every fuzz run replays.

#include "platform/IniFile.h"
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/store/RpCompress.h"
#include "reportengine/store/RpPageList.h"
#include "reportengine/store/RpStream.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

namespace brym::fuzz {

// An A4 page with one record of every kind.
inline TRpMetafile samplePage(const QString &caption = QStringLiteral("Zestawienie szkoleń"))
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas c(page);
    TRpMetaFont font;
    font.size = 11;
    font.bold = true;
    c.SetFont(font);
    c.TextOut(150, 120, caption);
    font.escapement = 450;
    font.bold = false;
    c.SetFont(font);
    c.TextOut(300, 900, QStringLiteral("ukośny"), rpTextCenter | rpTextBaseline);
    font.escapement = 0;
    c.SetFont(font);
    c.TextRect(QRect(100, 300, 600, 50), 700, 300, QStringLiteral("przycięty z prawej"),
               rpTextRight | rpTextBottom);
    c.SetPen({Qt::darkBlue, Qt::DashDotLine, 4, false});
    c.SetBrush({Qt::lightGray, Qt::Dense4Pattern});
    c.Rectangle(QRect(100, 400, 900, 200));
    c.Ellipse(QRect(1100, 400, 300, 200));
    c.RoundRect(QRect(1500, 400, 400, 200), 60, 40);
    c.Line(100, 700, 2000, 700);
    c.Save();
    c.IntersectClipRect(QRect(100, 750, 400, 100));
    c.FillRect(QRect(0, 700, 2100, 300));
    c.Restore();
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    c.StretchDraw(QRect(1800, 100, 120, 80), logo);
    return page;
}

// A page that crashed the player inside the glyph rendering while it scaled width and
// height apart: 83 units wide, 122 000 long, one text record of 99 bytes (the fuzzer
// also found 3 x 121 856).
inline TRpMetafile narrowTallPage(int width = 83, int height = 122000)
{
    TRpMetafile page(width, height);
    page.Append([] {
        TRpMetaRecord text;
        text.op = TRpMetaOp::Text;
        text.p1 = QPoint(10, 60000);
        text.text = QString(31, u'W');
        return text;
    }());
    return page;
}

// A page whose rectangle and font escapement sit at the ends of the integer range.
inline TRpMetafile overflowingPage()
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas c(page);
    // Corners whose extents overflow an int (QRect(max - 5, 0, max, min) as Qt would keep it,
    // made without overflowing here).
    c.Rectangle(QRect(QPoint(std::numeric_limits<int>::max() - 5, 0), QPoint(-8, std::numeric_limits<int>::max())));
    TRpMetaFont font;
    font.escapement = std::numeric_limits<int>::max();
    c.SetFont(font);
    c.TextOut(100, 100, QStringLiteral("obrót"));
    return page;
}

// An A4 page holding count one-colour images of side x side pixels: small on disk, large
// once decoded. Records put in directly, as a file from outside may hold them (the canvas
// would scale such images down).
inline TRpMetafile imagesPage(int count, int side)
{
    TRpMetafile page(2100, 2970);
    QImage image(side, side, QImage::Format_Mono);
    image.fill(0);
    for (int i = 0; i < count; ++i) {
        TRpMetaRecord rec;
        rec.op = TRpMetaOp::Image;
        rec.rect = QRect(100 + 200 * i, 100, 150, 150);
        rec.image = image;
        page.Append(std::move(rec));
    }
    return page;
}

// The report file of pages, as the page store writes it.
inline QByteArray reportFile(const std::vector<TRpMetafile> &pages, bool compressed)
{
    TRpStream stream(std::numeric_limits<qint64>::max());
    TRpPageList list;
    list.SetStream(&stream);
    list.SetCompressed(compressed);
    for (const TRpMetafile &page : pages)
        list.AddPage(page);
    list.Finish();
    QByteArray bytes(stream.Size(), Qt::Uninitialized);
    stream.Seek(0);
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// "((( ... 1 ... )))" with depth pairs of parentheses.
inline QString nestedExpression(int depth)
{
    return QString(depth, u'(') + u'1' + QString(depth, u')');
}

// count leading signs, alternately "-" and "+", before "1".
inline QString signedExpression(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += i % 2 ? u'+' : u'-';
    return text + u'1';
}

// Expressions of every kind the evaluator knows.
inline QStringList sampleExpressions()
{
    return {
        QStringLiteral("1+2*3"),
        QStringLiteral("(1=1) or (1=1) and (1=2)"),
        QStringLiteral("10 - 4 + 3 / 2 * 4"),
        QStringLiteral("'Ala ' + 'ma' + ' kota'"),
        QStringLiteral("IF(2>1, 'tak', 'nie')"),
        QStringLiteral("not (3 <= 2.5e1)"),
        QStringLiteral("SUM(1) + COUNT + AVERAGE(2.5) + MAX(3) + MIN(-4)"),
        QStringLiteral("UPPER('łódź') + LOWER('ŻÓŁW') + PRETTY('aLA') + TYPEOF(1.5)"),
        QStringLiteral("FORMATNUMERIC('#,##0.00', 1234.5) + STR(INT(7.9)) + STR(FRAC(7.25))"),
        QStringLiteral("COPY('abcdef', 2, 3)"),
        QStringLiteral("SQRT(16) <> DIV(9, 2)"),
        QStringLiteral("[Nazwisko] + AppName"),
        QStringLiteral("DATE + ' ' + TIME"),
        QStringLiteral("TRUE and FALSE"),
        QStringLiteral("-(-5) * +3"),
        QStringLiteral("2147483647 + 1"),
        QStringLiteral("'niedomknięty"),
        QStringLiteral("12x"),
    };
}

// An ini file as the settings write it, in the given encoding.
inline QByteArray iniFile(IniFile::Encoding encoding)
{
    IniFile ini;
    ini.setValue(QStringLiteral("Database"), QStringLiteral("AliasName"), QStringLiteral("Karty"));
    ini.setValue(QStringLiteral("SavedSettings"), QStringLiteral("GLOBAL.path.Str"),
                 QStringLiteral("C:\\BRYM\\dane"));
    ini.setInt(QStringLiteral("SavedSettings"), QStringLiteral("GLOBAL.NumStr.Int"), 42);
    ini.setValue(QStringLiteral("Użytkownik"), QStringLiteral("Nazwa"), QStringLiteral("Józef Żółć"));
    return IniFile::encode(QStringLiteral("; ustawienia\n") + ini.toText()
                               + QStringLiteral("[SavedSettings]\nglobal.path.str=drugi\n"),
                           encoding);
}

} // namespace brym::fuzz
