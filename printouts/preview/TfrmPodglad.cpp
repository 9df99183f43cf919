/*
 * A report preview dialog that attaches a TRpPrinter to a TRpPreview control, pages and zooms
 * through it, prints, and exports the pages to PDF, optionally recording the file in the document
 * circulation. Each showing asks ObiegDokumentow what the user may record and offers the matching
 * checkbox; bbPDFClick exports first, then records. The first window made becomes frmPodglad,
 * which zarejestrujPodglad's callback reuses for every printout, while TRpMyPreviewInterface makes
 * a new window that deletes itself on close. The export and the user lookup sit behind replaceable
 * functions.
 */
#include "printouts/preview/TfrmPodglad.h"

#include "ui_TfrmPodglad.h"

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/ProgramState.h"
#include "core/settings/RejestracjaPodgladu.h"
#include "core/login/Sesja.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "reportengine/export/TExportRp.h"
#include "reportengine/preview/RpPreview.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

using namespace brym;

TfrmPodglad *frmPodglad = nullptr;

// On page 1 of 3 only next and last are enabled; on page 3 of 3 only first and previous; a single
// page enables none.
PrzyciskiStron przyciskiStron(int strona, int liczba)
{
    PrzyciskiStron p;
    p.poczatek = p.poprzednia = strona > 1;
    p.nastepna = p.koniec = strona < liczba;
    return p;
}

namespace {

// The report's pages as a PDF through the export component (8-bit pages).
bool eksportDoPdf(TRpPrinter *printer, QString &plik, QString &katalog, bool dialog, bool poziomo)
{
    TExportRp ExpRp;
    ExpRp.PixelFormat = QImage::Format_Indexed8;
    return ExpRp.Eksportuj(plik, katalog, dialog, poziomo, printer);
}

TfrmPodglad::EksportPdf &eksport()
{
    // This is a function-local static, so ustawEksport can replace the export for every window;
    // passing a null one restores the default.
    static TfrmPodglad::EksportPdf e = eksportDoPdf;
    return e;
}

TfrmPodglad::Uzytkownik &uzytkownik()
{
    static TfrmPodglad::Uzytkownik u = [] {
        // By default the session is read at each call, not once.
        return std::make_pair(brym::Sesja::nazwaUzytkownika(), brym::Sesja::nazwaWyswietlana());
    };
    return u;
}

} // namespace

void TfrmPodglad::ustawEksport(EksportPdf e) { eksport() = e ? std::move(e) : EksportPdf(eksportDoPdf); }
void TfrmPodglad::ustawUzytkownika(Uzytkownik u) { uzytkownik() = std::move(u); }

TfrmPodglad::TfrmPodglad(QWidget *parent) : QDialog(parent), m_ui(this, &frmPodglad)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The control is parented to the preview area and placed in its layout.
    m_podglad = new TRpPreview(m_ui->obszarPodgladu);
    m_podglad->setObjectName(QStringLiteral("rpPodglad"));
    m_ui->obszarPodgladu->layout()->addWidget(m_podglad);
    connect(m_podglad, &TRpPreview::pageAvailable, this, guarded([this] { rpPodgladPageAvailable(); }));
    // The circulation boxes stay hidden until FormShow finds a state for them.
    m_ui->cbInit->setVisible(false);
    m_ui->cbActual->setVisible(false);
    m_ui->cbSkala->setCurrentText(QStringLiteral("100"));
    m_ui->StatusBar1->showMessage(QStringLiteral("Strona 1 z 1"));
    // Each button's click calls its member through guarded.
    const std::pair<QPushButton *, void (TfrmPodglad::*)()> przyciski[] = {
        {m_ui->bbStrona, &TfrmPodglad::bbStronaClick},       {m_ui->bbSzerokosc, &TfrmPodglad::bbSzerokoscClick},
        {m_ui->bbPoczatek, &TfrmPodglad::bbPoczatekClick},   {m_ui->bbPoprzednia, &TfrmPodglad::bbPoprzedniaClick},
        {m_ui->bbNastepna, &TfrmPodglad::bbNastepnaClick},   {m_ui->bbKoniec, &TfrmPodglad::bbKoniecClick},
        {m_ui->bbDrukuj, &TfrmPodglad::bbDrukujClick},       {m_ui->bbUstawienia, &TfrmPodglad::bbUstawieniaClick},
        {m_ui->bbZamknij, &TfrmPodglad::bbZamknijClick}};
    for (const auto &[przycisk, metoda] : przyciski)
        connect(przycisk, &QPushButton::clicked, this, guarded(this, metoda));
    connect(m_ui->bbPDF, &QPushButton::clicked, this, guarded([this] { bbPDFClick(); }));
    connect(m_ui->cbSkala, &QComboBox::currentTextChanged, this, guarded(this, &TfrmPodglad::cbSkalaChange));
    ustawPrzyciski();
    // Only the first window becomes frmPodglad.
    if (!frmPodglad)
        frmPodglad = this;
}

TfrmPodglad::~TfrmPodglad()
{
    odepnij();
}

TfrmPodglad *TfrmPodglad::CreatePodglad(QWidget *owner, TRpPrinter *printer)
{
    auto *okno = new TfrmPodglad(owner);
    okno->przypnij(printer);
    return okno;
}

void TfrmPodglad::Pokaz(TRpPrinter *printer, const DokumentPodgladu &dokument)
{
    Skrot = dokument.Skrot;
    IdTabeli = dokument.IdTabeli;
    Poziomo = dokument.Poziomo;
    Raport = dokument.Raport;
    setWindowTitle(dokument.Tytul.isEmpty() ? QStringLiteral("Podgląd raportu") : dokument.Tytul);
    przypnij(printer);
    // The printout's window that asked for the preview is modal and waits for this one:
    // the preview must take input above it.
    setWindowModality(Qt::ApplicationModal);
    show();
}

void TfrmPodglad::przypnij(TRpPrinter *printer)
{
    // The previous printer is let go before the new one is set.
    odepnij();
    m_printer = printer;
    // This flag is re-armed so that the first page available after this attachment is shown as
    // page 1.
    m_pierwszaStrona = true;
    m_podglad->SetRpPrinter(printer);
    // Pages already made are handled now, rather than waiting for the next pageAvailable.
    if (printer && printer->PageCount() > 0)
        rpPodgladPageAvailable();
    ustawPrzyciski();
}

void TfrmPodglad::odepnij()
{
    m_printer = nullptr;
    // The control's printer is set to null only when it holds one.
    if (m_podglad && m_podglad->RpPrinter())
        m_podglad->SetRpPrinter(nullptr);
}

int TfrmPodglad::strona() const { return m_podglad->PageNumber(); }
// Returns zero when no printer is attached, whatever the control reports.
int TfrmPodglad::liczbaStron() const { return m_printer ? m_podglad->PageCount() : 0; }
int TfrmPodglad::zoom() const { return m_podglad->Zoom(); }

void TfrmPodglad::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TfrmPodglad::hideEvent(QHideEvent *event)
{
    // Closed by its button, the window's frame or Esc: the report's preview run ends.
    runGuarded([this] { FormClose(); });
    QDialog::hideEvent(event);
}

void TfrmPodglad::FormShow()
{
    // Both boxes are hidden and cleared at each showing, because the circulation state is worked
    // out anew.
    for (QCheckBox *cb : {m_ui->cbInit, m_ui->cbActual}) {
        cb->setVisible(false);
        cb->setChecked(false);
    }
    // The time of day in millionths of a day: at 12:00 it is 43 200 000 ms × 1 000 000 / 86 400
    // 000 = 500 000. The product is computed in 64 bits.
    const qint64 n = qint64(ProgramState::now().time().msecsSinceStartOfDay()) * 1000000 / 86400000;
    const auto [login, nadawca] = uzytkownik()();
    m_obieg.Ustal(GlownaBazaDanych(), Skrot, IdTabeli, login, n);
    // At most one box is offered, the one matching the state.
    if (m_obieg.stan() == ObiegDokumentow::MozeInicjowac)
        m_ui->cbInit->setVisible(true);
    else if (m_obieg.stan() == ObiegDokumentow::MozeAktualizowac)
        m_ui->cbActual->setVisible(true);
}

void TfrmPodglad::FormClose()
{
    // The report's preview run ends first, then the control lets the printer go.
    if (TRpPrinter *printer = m_printer)
        printer->ClosePreview();
    odepnij();
}

void TfrmPodglad::rpPodgladPageAvailable()
{
    // Only the first page event after an attachment moves to page 1; later ones just refresh the
    // buttons.
    if (m_pierwszaStrona && liczbaStron() > 0) {
        m_pierwszaStrona = false;
        m_podglad->SetPageNumber(1);
    }
    ustawPrzyciski();
}

// The buttons follow the page shown and the pages there are, after every move.
void TfrmPodglad::ustawPrzyciski()
{
    // With no pages this still reads "Strona 1 z 1", and the page shown is clamped into 1..liczba.
    const int liczba = qMax(1, liczbaStron());
    const int biezaca = qBound(1, strona(), liczba);
    const PrzyciskiStron p = przyciskiStron(biezaca, liczba);
    m_ui->bbPoczatek->setEnabled(p.poczatek);
    m_ui->bbPoprzednia->setEnabled(p.poprzednia);
    m_ui->bbNastepna->setEnabled(p.nastepna);
    m_ui->bbKoniec->setEnabled(p.koniec);
    m_ui->StatusBar1->showMessage(QStringLiteral("Strona %1 z %2").arg(biezaca).arg(liczba));
}

void TfrmPodglad::idzDo(int strona)
{
    // Targets out of range are clamped, so previous on page 1 stays on page 1 and next on the last
    // page stays there.
    if (liczbaStron() > 0)
        m_podglad->SetPageNumber(qBound(1, strona, liczbaStron()));
    ustawPrzyciski();
}

void TfrmPodglad::bbStronaClick() { m_podglad->ZoomToFit(); }
void TfrmPodglad::bbSzerokoscClick() { m_podglad->ZoomToWidth(); }

void TfrmPodglad::bbPoczatekClick() { idzDo(1); }
void TfrmPodglad::bbPoprzedniaClick() { idzDo(strona() - 1); }
void TfrmPodglad::bbNastepnaClick() { idzDo(strona() + 1); }
void TfrmPodglad::bbKoniecClick() { idzDo(liczbaStron()); }

void TfrmPodglad::cbSkalaChange()
{
    bool ok = false;
    const int z = m_ui->cbSkala->currentText().toInt(&ok);
    // Text that is not a positive integer, for example "abc" or "0", leaves the zoom unchanged.
    if (!ok || z <= 0)
        return;
    m_podglad->SetZoom(z);
    m_podglad->setFocus();
}

void TfrmPodglad::wheelEvent(QWheelEvent *event)
{
    QScrollBar *pasek = m_podglad->verticalScrollBar();
    // A positive delta (wheel turned forward) lowers the scroll value and moves the page up; one
    // notch of 120 moves the bar by 120.
    pasek->setValue(pasek->value() - event->angleDelta().y());
    QDialog::wheelEvent(event);
}

void TfrmPodglad::bbDrukujClick()
{
    // A report prints through itself, and only a bare printer is printed directly; an error is
    // shown unless the user cancelled.
    if (Raport) {
        if (!Raport->Print() && !Raport->Cancelled)
            Messages::error(Raport->LastError());
    } else if (m_printer) {
        m_printer->Print();
    }
}

void TfrmPodglad::bbUstawieniaClick()
{
    // Without a report there is nothing to set up.
    if (Raport)
        Raport->PrinterSetup();
}

bool TfrmPodglad::bbPDFClick()
{
    // A checkbox counts only when the state still allows its action.
    const bool inicjuj = m_obieg.stan() == ObiegDokumentow::MozeInicjowac && m_ui->cbInit->isChecked();
    const bool aktualizuj = m_obieg.stan() == ObiegDokumentow::MozeAktualizowac && m_ui->cbActual->isChecked();
    QSqlDatabase db = GlownaBazaDanych();
    QString plik = m_obieg.nazwaPliku();
    if (!ObiegDokumentow::nazwaBezKatalogu(plik)) { // it could write anywhere
        Messages::warning(QString::fromUtf8(ObiegDokumentow::kZlaNazwa) + plik);
        return false;
    }
    // The export makes the folder of the file it writes, and only that one: a file saved
    // elsewhere leaves the proposed folder unmade.
    QString katalog = ObiegDokumentow::Katalog(db, inicjuj || aktualizuj);
    // A recorded document is written again in its place, without asking.
    if (!eksport()(m_printer, plik, katalog, !m_ui->cbActual->isChecked(), Poziomo))
        return false;
    // The export takes the name and folder by reference and may change them; the name kept here is
    // the one that gets recorded.
    m_obieg.setNazwaPliku(plik);
    if (inicjuj) {
        m_obieg.Inicjuj(db, uzytkownik()().second);
    } else if (aktualizuj && !m_obieg.Aktualizuj(db)) {
        // The step was closed meanwhile, so the user is warned and the file is not opened.
        Messages::warning(QString::fromUtf8(ObiegDokumentow::kZmieniono));
        return false;
    }
    // In full: a folder of the settings may be relative, and the user looks for the file.
    const QString sciezka = QFileInfo(QDir(katalog).filePath(plik)).absoluteFilePath();
    // If the file cannot be opened, the user only gets a warning; the export and the record stand.
    if (!Dialogs::openFile(sciezka))
        Messages::warning(QString::fromUtf8(ObiegDokumentow::kNieOtwarto) + sciezka + QStringLiteral("\r\n")
                          + QString::fromUtf8(ObiegDokumentow::kZapisano));
    // A box that was used is hidden, so the same action is not offered again in this showing.
    for (QCheckBox *cb : {m_ui->cbInit, m_ui->cbActual})
        if (cb->isChecked()) {
            cb->setVisible(false);
            cb->setChecked(false);
        }
    return true;
}

void TfrmPodglad::bbZamknijClick() { close(); }

QObject *TRpMyPreviewInterface::Show(TRpPrinter *printer)
{
    // A new window with no owner, which deletes itself when it is closed.
    TfrmPodglad *okno = TfrmPodglad::CreatePodglad(nullptr, printer);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->show();
    return okno;
}

QObject *TRpMyPreviewInterface::ShowModal(TRpPrinter *printer)
{
    TfrmPodglad *okno = TfrmPodglad::CreatePodglad(nullptr, printer);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    // exec blocks until the window closes.
    okno->exec();
    return okno;
}

namespace brym {

void zarejestrujPodglad()
{
    ustawPokazPodgladu([](TRpPrinter *printer, const DokumentPodgladu &dokument) {
        // The constructor makes the new window frmPodglad, so every later call reuses it.
        if (!frmPodglad)
            new TfrmPodglad;
        frmPodglad->Pokaz(printer, dokument);
    });
    // The registration of TRpMyPreviewInterface as the preview class is handed over as a callback.
    ustawRejestracjePodgladu([] { RegisterPreviewClass<TRpMyPreviewInterface>(); });
}

} // namespace brym
