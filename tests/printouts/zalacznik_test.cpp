// The attachment report on a real database: the dates by the box and by DATAWAZ, a long
// text over several pages each with its footer and total, the attachment chosen by Id,
// and the printed PDF read back by independent tools.

#include "printouts/attachment/TrpZalacznikFrm.h"

#include "PrintoutFixture.h"
#include "core/settings/Openers.h"
#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"
#include "printouts/RejestracjaWydrukow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace brym;

namespace {

// Waits up to 30 s and returns standard output followed by standard error, so a check can search
// either stream; if the program cannot start, the result is empty and the caller's contains()
// fails.
QString narzedzie(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

class ZalacznikTest : public brym::test::PrintoutFixture {
protected:
    // Attachment 1 (number 7) has no validity date and attachment 2 (number 8) has both dates; the
    // date tests rely on this difference.
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        zalacznik(1, 7, QStringLiteral("Instrukcja stanowiskowa"), QStringLiteral("Treść A"),
                  QDate(2024, 3, 1), {});
        zalacznik(2, 8, QStringLiteral("Ocena ryzyka"), QStringLiteral("Treść B"),
                  QDate(2024, 3, 2), QDate(2025, 3, 2));
    }
    void TearDown() override
    {
        PrinterBackend::setDefaultFactory(nullptr);
        PrintoutFixture::TearDown();
    }
    void zalacznik(int id, int nr, const QString &tytul, const QString &tresc, QDate wpr,
                   QDate waz)
    {
        // An invalid validity date is stored as SQL NULL through brak(), which is how attachment 1
        // has no DATAWAZ.
        ASSERT_TRUE(insert("OZALACZNIK", {{"Id", id}, {"IDTYP", 10}, {"TYP", 0}, {"NRZAL", nr},
                                          {"TYTUL", tytul}, {"TRESC", tresc},
                                          {"DATAWPR", o(wpr)},
                                          {"DATAWAZ", waz.isValid() ? QVariant(o(waz)) : brak()}}));
    }
    // Loads the attachment with or without dates and returns the prepared page text. It then
    // deletes the printer the preparation left, clears the pointer and closes, so the next call on
    // the same f starts from an empty printer.
    QStringList strony(int id, bool zDatami, const QString &stopka = {})
    {
        EXPECT_TRUE(f.Wczytaj(id, zDatami));
        QStringList t = przygotuj(f);
        delete f.RpPrinter;
        f.RpPrinter = nullptr;
        f.Zamknij();
        return t;
    }

    TrpZalacznikFrm f;
};

TEST_F(ZalacznikTest, DatesFollowTheBoxAndTheValidityDate)
{
    // Without dates only the number, title and text print, and neither date label appears.
    const QStringList bez = strony(2, false);
    EXPECT_TRUE(bez.contains("Załącznik nr ")) << bez.join('|').toStdString();
    EXPECT_TRUE(bez.contains("8"));
    EXPECT_TRUE(bez.contains("Ocena ryzyka"));
    EXPECT_TRUE(bez.contains("Treść B"));
    EXPECT_FALSE(bez.contains("Data wpisu"));
    EXPECT_FALSE(bez.contains("Data ważności"));

    const QStringList obie = strony(2, true);
    EXPECT_TRUE(obie.contains("Data wpisu"));
    EXPECT_TRUE(obie.contains("2024-03-02"));
    EXPECT_TRUE(obie.contains("Data ważności"));
    EXPECT_TRUE(obie.contains("2025-03-02"));

    // The first attachment has no validity date: only the entry date prints.
    const QStringList pierwszy = strony(1, true);
    EXPECT_TRUE(pierwszy.contains("Instrukcja stanowiskowa"));
    EXPECT_FALSE(pierwszy.contains("Ocena ryzyka"));
    EXPECT_TRUE(pierwszy.contains("2024-03-01"));
    EXPECT_FALSE(pierwszy.contains("Data ważności"));
}

TEST_F(ZalacznikTest, LongTextRunsOverPagesEachWithFooterAndTotal)
{
    brym::opcjeModulu().NumStr = true;
    QStringList linie;
    // 130 lines joined with CRLF make a text that the test expects to fill exactly three pages.
    for (int i = 1; i <= 130; ++i)
        linie << QStringLiteral("Wiersz %1 instrukcji").arg(i);
    zalacznik(3, 9, QStringLiteral("Długi"), linie.join("\r\n"), QDate(2024, 1, 1), {});
    // Printed as the attachments window asks for it: counted first, then printed.
    const QString tekst = wydrukPdf([] {
        EXPECT_TRUE(TrpZalacznikFrm::Wykonaj(3, 1, true, QStringLiteral("Stopka firmowa")));
    });
    // The shared instance keeps the page count from the counting pass; 3 is the total the footers
    // must show.
    EXPECT_EQ(TrpZalacznikFrm::instancja().Czesci.liczbaStron, 3);
    // pdftotext ends each page with a form feed, so splitting leaves trailing blank pieces, which
    // the loop removes before counting.
    QStringList strony = tekst.split(QLatin1Char('\f'));
    while (!strony.isEmpty() && strony.last().trimmed().isEmpty())
        strony.removeLast();
    ASSERT_EQ(strony.size(), 3) << tekst.toStdString();
    for (int n = 1; n <= 3; ++n) {
        const QString &t = strony[n - 1];
        EXPECT_TRUE(t.contains("Stopka firmowa")) << n;
        // The pattern allows any spacing around "/" because text extraction may change the gaps
        // between footer words.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Strona %1\\s*/\\s*3").arg(n)).match(t).hasMatch())
            << t.toStdString();
    }
    EXPECT_TRUE(strony[2].contains("Wiersz 130 instrukcji"));
}

TEST_F(ZalacznikTest, OpenerPrintsTheChosenAttachmentToPdf)
{
    // Registers the printouts so that opening kRaportZalacznika reaches the attachment report.
    zarejestrujWydruki();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("zalacznik.pdf");
    PrinterBackend::setDefaultFactory([pdf] { return PrinterBackend::pdfFile(pdf); });
    // Attachment 2 is chosen; the checks below require its title and text and the absence of
    // attachment 1's title.
    EXPECT_TRUE(Openers::open(opener::kRaportZalacznika, nullptr, {2, 1, true, QString()}).toBool());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(narzedzie("qpdf", {"--check", pdf}).contains("No syntax or stream encoding errors"));
    const QString tekst = narzedzie("pdftotext", {pdf, "-"});
    EXPECT_TRUE(tekst.contains("Ocena ryzyka")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Treść B")));
    EXPECT_FALSE(tekst.contains("Instrukcja stanowiskowa"));
}

// The attachment cannot be read (its table is gone): false, and one message with the
// database's reason, not silence.
TEST_F(ZalacznikTest, FailedReadIsToldOnce)
{
    MessageRecorder komunikaty;
    // With the table gone, reading any attachment fails inside the database.
    ASSERT_TRUE(exec("DROP TABLE OZALACZNIK"));
    EXPECT_FALSE(TrpZalacznikFrm::Wykonaj(1, 2, true, QString()));
    // Exactly one message, and it must name the missing table, so the database's reason reaches
    // the user.
    ASSERT_EQ(komunikaty.texts().size(), 1);
    EXPECT_TRUE(komunikaty.texts().first().contains("OZALACZNIK", Qt::CaseInsensitive))
        << komunikaty.texts().first().toStdString();
}

} // namespace
