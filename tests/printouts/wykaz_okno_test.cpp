// The employee-list window offscreen: the controls the options drive, the interlocks of
// its boxes, the refused date, and a print of the chosen variant to a PDF file.

#include "printouts/lists/TfrmWydrWykPrac.h"

#include "ui_TfrmWydrWykPrac.h"

#include "PrintoutFixture.h"
#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"

#include <QProcess>
#include <QScopeGuard>
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "support/SkladnikFormy.h"
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace brym;

namespace {

// Reference date that SetUp passes to naDzien; the refused-date test accepts dates before it and
// falls back to it when a later date is entered.
const QDate kDzien(2024, 6, 15);

class WykazOknoTest : public brym::test::PrintoutFixture {
protected:
    // The smallest useful structure: root element 1 "Firma" with station 10 "S1 Tokarz" under it,
    // and one person assigned to that station from 2020-01-01 with no end date, so the window's
    // tree has exactly one top-level item.
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        naDzien(kDzien);
        element(1, 0, 0, 0, "F", QStringLiteral("Firma"));
        element(10, 1, 1, 1, "S1", QStringLiteral("Tokarz"));
        osoba(100, "ADAMSKI", "Jan", "111");
        przydzial(100, 10, QDate(2020, 1, 1));
        budujGlowneDrzewo(glowne);
    }
    void TearDown() override
    {
        // Clears any PDF factory a test installed, so later tests do not write to a file in a
        // removed temporary folder or to the failing path.
        PrinterBackend::setDefaultFactory(nullptr);
        PrintoutFixture::TearDown();
    }

    QTreeWidget glowne;
    // Collects the messages the window would show; an empty texts() means nothing was reported.
    MessageRecorder komunikaty;
};

TEST_F(WykazOknoTest, OptionsDriveTheIdentifierBoxesAndThePersonTypePanel)
{
    // Bits 1 and 4 are set and bit 2 is clear; the expectations below tie bit 1 to PESEL and bit 4
    // to NEP, leaving NIP disabled and unchecked.
    brym::opcjeModulu().IdentPracow = 1 | 4;
    brym::opcjeModulu().Operacyjni = false;
    TfrmWydrWykPrac okno;
    okno.FormShow();
    EXPECT_TRUE(SKLADNIK(&okno, TfrmWydrWykPrac, cbPESEL)->isEnabled() && SKLADNIK(&okno, TfrmWydrWykPrac, cbPESEL)->isChecked());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmWydrWykPrac, cbNIP)->isEnabled() || SKLADNIK(&okno, TfrmWydrWykPrac, cbNIP)->isChecked());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmWydrWykPrac, cbNEP)->isEnabled() && SKLADNIK(&okno, TfrmWydrWykPrac, cbNEP)->isChecked());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmWydrWykPrac, pPolicja)->isHidden());
    EXPECT_FALSE(SKLADNIK(&okno, TfrmWydrWykPrac, eStopka)->isEnabled());
    EXPECT_EQ(SKLADNIK(&okno, TfrmWydrWykPrac, tvStrukt)->topLevelItemCount(), 1);
    // With only station 10 in the tree the selection is "10", the root id is 1, and the path holds
    // each element's name followed by "\r"; the default layout gives WgStanowisk.
    const WykazPracownikow::Wybor w = okno.wybor();
    EXPECT_EQ(w.listaStanowisk, "10");
    EXPECT_EQ(w.idKorzenia, 1);
    EXPECT_EQ(w.sciezkaElementu, "Firma\r");
    EXPECT_EQ(w.wariant, WykazPracownikow::WgStanowisk);
    EXPECT_FALSE(w.opcjaOperacyjni);
}

TEST_F(WykazOknoTest, Interlocks)
{
    TfrmWydrWykPrac okno;
    okno.FormShow();
    auto *bez = SKLADNIK(&okno, TfrmWydrWykPrac, cbPracBezPrzydz);
    auto *wiele = SKLADNIK(&okno, TfrmWydrWykPrac, cbZatrWieloStan);
    auto *uklad = SKLADNIK(&okno, TfrmWydrWykPrac, rgUklad);
    // Rows run in order and the window keeps its state between them. For example, row 3 switches
    // "bez" on, which clears "wiele" and disables the layout group; row 4 checks "wiele" again,
    // which clears "bez" and enables the group. Row 5 picks layout 0, which hides "wiele".
    struct Krok {
        const char *co;
        bool bez, wiele, ukladWlaczony, wieleWidoczne;
        WykazPracownikow::Wariant wariant;
    } kroki[] = {
        {"pracowników", false, false, true, true, WykazPracownikow::WgNazw},
        {"więcej stanowisk", false, true, true, true, WykazPracownikow::WgNazw},
        {"bez przydziału", true, false, false, true, WykazPracownikow::BezPrzydzialu},
        {"więcej stanowisk", false, true, true, true, WykazPracownikow::WgNazw},
        {"nazw stanowisk", false, false, true, false, WykazPracownikow::WgStanowisk},
        {"bez przydziału", true, false, false, false, WykazPracownikow::BezPrzydzialu},
    };
    for (const Krok &k : kroki) {
        const QString co = QString::fromUtf8(k.co);
        // After each widget change the matching handler is called by hand, as a click would do.
        // Index 1 is the list of employees (WgNazw) and index 0 the list by station names.
        if (co == "pracowników" || co == "nazw stanowisk") {
            uklad->setItemIndex(co == "pracowników" ? 1 : 0);
            okno.rgUkladClick();
        } else if (co == "więcej stanowisk") {
            wiele->setChecked(true);
            okno.cbZatrWieloStanClick();
        } else {
            // A toggle, not a set: both "bez przydziału" rows find the box cleared (row 4 clears
            // it), so both switch it on.
            bez->setChecked(!bez->isChecked());
            okno.cbPracBezPrzydzClick();
        }
        EXPECT_EQ(bez->isChecked(), k.bez) << k.co;
        EXPECT_EQ(wiele->isChecked(), k.wiele) << k.co;
        EXPECT_EQ(uklad->isEnabled(), k.ukladWlaczony) << k.co;
        // isHidden reflects an explicit hide even though the offscreen window is never shown,
        // where isVisible would be false throughout.
        EXPECT_EQ(!wiele->isHidden(), k.wieleWidoczne) << k.co;
        EXPECT_EQ(okno.wybor().wariant, k.wariant) << k.co;
    }
}

TEST_F(WykazOknoTest, DateAfterTheReferenceDateIsRefused)
{
    TfrmWydrWykPrac okno;
    okno.FormShow();
    SKLADNIK(&okno, TfrmWydrWykPrac, dOd)->setDate(kDzien.addDays(-3));
    // 2024-06-12 lies before the reference date and passes without a message.
    okno.CosClick();
    EXPECT_TRUE(komunikaty.texts().isEmpty());
    SKLADNIK(&okno, TfrmWydrWykPrac, dOd)->setDate(kDzien.addDays(1));
    okno.CosClick();
    EXPECT_EQ(komunikaty.texts(), QStringList({"Data późniejsza od daty odniesienia."}));
    // The refused 2024-06-16 is replaced by the reference date 2024-06-15, not by the previously
    // accepted 2024-06-12.
    EXPECT_EQ(SKLADNIK(&okno, TfrmWydrWykPrac, dOd)->date(), kDzien);
}

TEST_F(WykazOknoTest, PrintGoesToPdfAndLeavesNoTable)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("wykaz.pdf");
    // The path is captured by value, so every printer the print creates writes to the same file in
    // the temporary folder.
    PrinterBackend::setDefaultFactory([pdf] { return PrinterBackend::pdfFile(pdf); });
    // Page numbering on, which produces the "Strona 1 / 1" footer checked below.
    brym::opcjeModulu().NumStr = true;
    TfrmWydrWykPrac okno;
    okno.FormShow();
    SKLADNIK(&okno, TfrmWydrWykPrac, eStopka)->setText("Stopka działu");
    okno.bDrukujClick();
    EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    // qpdf and pdftotext are run from PATH; an exit code of 0 from "qpdf --check" means the file's
    // structure was accepted.
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", pdf});
    qpdf.waitForFinished();
    EXPECT_EQ(qpdf.exitCode(), 0);
    QProcess tekst;
    // "-layout" keeps each printed line together and "-" sends the text to standard output, so
    // "S1, Tokarz" and "ADAMSKI Jan" can be found as printed.
    tekst.start("pdftotext", {"-layout", pdf, "-"});
    tekst.waitForFinished();
    const QString t = QString::fromUtf8(tekst.readAllStandardOutput());
    EXPECT_TRUE(t.contains("ADAMSKI Jan")) << t.toStdString();
    EXPECT_TRUE(t.contains("S1, Tokarz"));
    EXPECT_TRUE(t.contains("Stopka działu"));
    EXPECT_TRUE(QRegularExpression("Strona 1\\s*/\\s*1").match(t).hasMatch()) << t.toStdString();
    // Checked after the print and again after FormClose, so neither step leaves a temporary table
    // behind.
    EXPECT_EQ(tabeleTymczasowe(), 0);
    okno.FormClose();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

// "więcej niż jednym stanowisku" when no one holds two stations: one message that there is
// nothing to print, no preview and no file; a print that fails is told once too.
TEST_F(WykazOknoTest, EmptyListAndFailedPrintEachSayItOnce)
{
    TfrmWydrWykPrac okno;
    okno.FormShow();
    // Layout 1 first, because under layout 0 the multi-station box is hidden. The only person
    // holds a single station, so the list is empty.
    SKLADNIK(&okno, TfrmWydrWykPrac, rgUklad)->setItemIndex(1);
    okno.rgUkladClick();
    SKLADNIK(&okno, TfrmWydrWykPrac, cbZatrWieloStan)->setChecked(true);
    okno.cbZatrWieloStanClick();
    int podglady = 0;
    // Counts previews and closes each one at once, so a preview could not block the test; an empty
    // report should reach none.
    ustawPokazPodgladu([&podglady](TRpPrinter *printer, const DokumentPodgladu &) {
        ++podglady;
        printer->ClosePreview();
    });
    // Restores the default preview even when an ASSERT leaves the test early.
    const auto bezPodgladu = qScopeGuard([] { ustawPokazPodgladu(nullptr); });
    okno.bPodgladClick();
    EXPECT_EQ(komunikaty.texts(), QStringList{QStringLiteral("Raport nie zawiera żadnej strony.")});
    EXPECT_EQ(podglady, 0);

    komunikaty.clear();
    SKLADNIK(&okno, TfrmWydrWykPrac, cbZatrWieloStan)->setChecked(false);
    okno.cbZatrWieloStanClick();
    // A folder that does not exist makes writing the PDF fail. Both numbering settings are tried,
    // and each failed print must produce exactly one message.
    PrinterBackend::setDefaultFactory([] { return PrinterBackend::pdfFile("/nonexistent-folder/x/wykaz.pdf"); });
    for (bool numeracja : {false, true}) {
        brym::opcjeModulu().NumStr = numeracja;
        okno.bDrukujClick();
        EXPECT_EQ(komunikaty.texts().size(), 1) << komunikaty.texts().join('|').toStdString();
        komunikaty.clear();
    }
    okno.FormClose();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

} // namespace
