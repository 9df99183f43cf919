// The windows of the employment data file opened by name: the error listing viewer shows
// its file as plain text whether the file is UTF-8 or Windows-1250; the import holds a
// transaction exactly while it is shown; the export opens with its progress hidden.

#include "OsobyFixture.h"

#include "core/settings/Openers.h"
#include "platform/Cp1250.h"
#include "records/transfer/OtwarcieImportu.h"
#include "platform/SqlRun.h"
#include "records/transfer/TfrmBlad.h"
#include "records/transfer/TfrmWczytZatr.h"
#include "records/transfer/TfrmZapZatr.h"

#include "ui_TfrmBlad.h"
#include "ui_TfrmZapZatr.h"
#include "support/SkladnikFormy.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>

using namespace brym;
using namespace brym::test;

namespace {

TEST(ListaBledow, PokazujePlikWKazdymKodowaniu)
{
    ensureRecordsApplication();
    QTemporaryDir dir;
    const QString tekst = QStringLiteral("Błąd w wierszu nr :1. Zła ilość danych. : \r\n      |,Łódź\r\n \r\n");
    const QString oczekiwany = QStringLiteral("Błąd w wierszu nr :1. Zła ilość danych. : \n      |,Łódź\n \n");
    int pokazane = 0;
    zarejestrujOknaImportu([&](QDialog *okno) {
        ++pokazane;
        EXPECT_EQ(okno, frmBlad);
        return 0;
    });
    for (const QByteArray &bajty : {toWindows1250(tekst), tekst.toUtf8(), QByteArray("\xEF\xBB\xBF") + tekst.toUtf8()}) {
        const QString sciezka = dir.filePath(QStringLiteral("BRYM_BL.TXT"));
        QFile plik(sciezka);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plik.write(bajty);
        plik.close();
        Openers::open(opener::kListaBledow, nullptr, {sciezka});
        ASSERT_NE(frmBlad, nullptr);
        EXPECT_EQ(SKLADNIK(frmBlad, TfrmBlad, REBlad)->toPlainText(), oczekiwany);
        EXPECT_TRUE(SKLADNIK(frmBlad, TfrmBlad, StatusBar1)->currentMessage().endsWith(QStringLiteral("BRYM_BL.TXT")));
    }
    EXPECT_EQ(pokazane, 3);
    EXPECT_EQ(frmBlad->windowTitle(),
              QStringLiteral("Zestawienie stwierdzonych błędów w pliku źródłowym zawierającym informacje o zatrudnieniu"));
    EXPECT_EQ(SKLADNIK(frmBlad, TfrmBlad, bOK)->text(), QStringLiteral("Zamknij"));
    delete frmBlad;
    Openers::unregisterOpener(opener::kListaBledow);
}

// A listing of many megabytes is shown from its first piece; the rest comes as the view
// reaches the end, and all of it reads as the file.
TEST(ListaBledow, DuzyPlikCzytanyPorcjami)
{
    ensureRecordsApplication();
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("BRYM_BL.TXT"));
    QByteArray bajty;
    QString oczekiwany;
    for (int n = 1; bajty.size() < 5 * TfrmBlad::kPorcja; ++n) {
        const QString wpis = QStringLiteral("Błąd w wierszu nr :%1 - błędna wartość kodu płci : \r\n      S1,|,Łuczak,Jan,%1\r\n \r\n").arg(n);
        bajty += wpis.toUtf8();
        oczekiwany += QString(wpis).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QFile plik(sciezka);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(bajty);
    plik.close();

    TfrmBlad okno;
    okno.resize(600, 400);
    okno.show();
    okno.wczytaj(sciezka);
    QPlainTextEdit *widok = SKLADNIK(&okno, TfrmBlad, REBlad);
    const int pokazane = widok->document()->characterCount();
    EXPECT_LT(pokazane, 2 * TfrmBlad::kPorcja);
    EXPECT_TRUE(widok->toPlainText().startsWith(QStringLiteral("Błąd w wierszu nr :1 - ")));
    EXPECT_TRUE(widok->toPlainText().endsWith(QLatin1Char('\n'))); // whole lines only
    // Reaching the end of what is shown brings the next piece.
    widok->verticalScrollBar()->setValue(widok->verticalScrollBar()->maximum());
    EXPECT_GT(widok->document()->characterCount(), pokazane);
    while (okno.wczytajDalej()) {
    }
    EXPECT_EQ(widok->toPlainText(), oczekiwany);
}

TEST(OtwarcieImportu, ImportWTransakcjiEksportBezPostepu)
{
    ensureRecordsApplication();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    PolaczenieProgramu polaczenie(t);
    QStringList widziane;
    zarejestrujOknaImportu([&](QDialog *okno) {
        if (okno == frmWczytZatr && hasOpenTransaction(polaczenie.db()))
            widziane << QStringLiteral("import w transakcji");
        if (okno == frmZapZatr && SKLADNIK(frmZapZatr, TfrmZapZatr, lbZatr)->isHidden())
            widziane << QStringLiteral("eksport");
        return int(QDialog::Rejected);
    });
    Openers::open(opener::kImport, nullptr);
    EXPECT_FALSE(hasOpenTransaction(polaczenie.db()));
    Openers::open(opener::kEksportZatrudnionych, nullptr);
    EXPECT_EQ(widziane, (QStringList{"import w transakcji", "eksport"}));
    delete frmWczytZatr;
    delete frmZapZatr;
    for (const QString &n : {opener::kImport, opener::kEksportZatrudnionych, opener::kListaBledow})
        Openers::unregisterOpener(n);
}

} // namespace
