/*
 * Implements the dialog for one structure element or work station. WczytajElement fills the line
 * edits from a TStrukt through the kPola table of member pointers, reloads the continuation list
 * from OStrukt and shows the logo; ZapiszElement copies the same table back, so a field listed in
 * kPola is both read and written. The caller runs WczytajElement, then Przygotuj or WykonajForm,
 * and calls ZapiszElement only after OK, which bOkClick allows or refuses. m_plikLogo carries the
 * logo file name from filling, or from bZnakFirmClick, to the copy back. The view-only right
 * (AZAKL 1) makes every editor read-only and swaps OK and Cancel for Close.
 */
#include "core/structure/TfrmStrukt.h"
#include "ui_TfrmStrukt.h"

#include "core/login/Sesja.h"
#include "core/widgets/DopasowanieKontrolek.h"
#include "core/formats/FormatyProgramu.h"
#include "core/settings/SciezkiPlikow.h"
#include "core/structure/PlikStruktury.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TPrawaDostepu.h"
#include "core/structure/TStrukt.h"
#include "platform/BgrColor.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "core/formats/PolskiPorzadek.h"

#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabBar>

using brym::StrukturaDrzewa;

TfrmStrukt *frmStrukt = nullptr;

const QString TfrmStrukt::kBrakKontynuacji = QStringLiteral("Bez kontynuacji");

namespace {

// Indices of the tabs in pgStrukt; the second one is hidden for work stations.
constexpr int kTabPodstawowe = 0;
constexpr int kTabDodatkowe = 1;
// Box of the logo label: images larger than this are fitted, smaller ones are centred in it.
constexpr QSize kPoleLogo(200, 100);

// Text of a line edit as the element keeps it.
struct PoleTekstowe {
    // Pointer to a member of the generated Ui class, applied with ->* to m_ui.get().
    QLineEdit *Ui::TfrmStrukt::*pole;
    QString TStrukt::*wartosc;
};

// Filling and copying back both walk this table, so a line edit must be listed here with its
// TStrukt string to be loaded and saved. The date, the station fields and the description are
// handled apart because they need conversion or belong to the station.
const PoleTekstowe kPola[] = {
    {&Ui::TfrmStrukt::mNazSkr, &TStrukt::SkrotNazwa},  {&Ui::TfrmStrukt::mKod, &TStrukt::Kod},
    {&Ui::TfrmStrukt::mNazwa, &TStrukt::Nazwa},        {&Ui::TfrmStrukt::mGmina, &TStrukt::Gmina},
    {&Ui::TfrmStrukt::mMiejscowosc, &TStrukt::Miejscow}, {&Ui::TfrmStrukt::mAdres, &TStrukt::Adres},
    {&Ui::TfrmStrukt::eKodPocz, &TStrukt::KodPocz},    {&Ui::TfrmStrukt::eTelefon, &TStrukt::Telefon},
    {&Ui::TfrmStrukt::eFax, &TStrukt::Fax},            {&Ui::TfrmStrukt::eEmail, &TStrukt::Email},
    {&Ui::TfrmStrukt::eNIP, &TStrukt::NIP},            {&Ui::TfrmStrukt::eNrRegon, &TStrukt::NrRegon},
    {&Ui::TfrmStrukt::eKodEKD, &TStrukt::KodEKD},      {&Ui::TfrmStrukt::eKodPKD, &TStrukt::KodPKD},
    {&Ui::TfrmStrukt::eNrPIS, &TStrukt::NrPIS},        {&Ui::TfrmStrukt::eBranzaKGN, &TStrukt::BranzaKGN},
};

} // namespace

TfrmStrukt::TfrmStrukt(QWidget *parent) : QDialog(parent), m_ui(this, &frmStrukt)
{
    {
        TBitBtnWithColor::FormLoading wczytywanie;
        m_ui->setupUi(this);
    }
    setProperty("HelpContext", kKontekstPomocy);
    m_ui->bOk->setDefault(true);
    // Close is shown only in view-only mode, by FormShow.
    m_ui->bZamknij->setVisible(false);
    m_ui->imLogo->setScaledContents(true);
    // QLineEdit has no click signal: the filter turns a mouse press on the date field into
    // eDataUtwClick.
    m_ui->eDataUtw->installEventFilter(this);
    // OK accepts only when bOkClick passes; otherwise the dialog stays open with the focus on the
    // offending field.
    connect(m_ui->bOk, &QAbstractButton::clicked, this, brym::guarded([this] {
        if (bOkClick())
            accept();
    }));
    connect(m_ui->bAnul, &QAbstractButton::clicked, this, brym::guarded(this, &QDialog::reject));
    connect(m_ui->bZamknij, &QAbstractButton::clicked, this, brym::guarded(this, &QDialog::reject));
    connect(m_ui->bZnakFirm, &QAbstractButton::clicked, this, brym::guarded(this, &TfrmStrukt::bZnakFirmClick));
    pgStruktDrawTab();
}

TfrmStrukt::~TfrmStrukt() = default;

bool TfrmStrukt::tylkoPodglad()
{
    // With no rights loaded the user is not view-only, so editing is allowed.
    return brym::Sesja::prawa() && brym::Sesja::prawa()->AZAKL == 1;
}

QString TfrmStrukt::folderLogo()
{
    // No ini file gives an empty folder, and so does the ini's missing-key marker; bZnakFirmClick
    // reads empty as no logo folder set up.
    QString folder = MyIniFile ? MyIniFile->CzytajStr(QStringLiteral("GLOBAL"), QStringLiteral("pathLogo"))
                               : QString();
    return folder == QLatin1String(TMyIniFile::kBrakKlucza) ? QString() : folder;
}

void TfrmStrukt::wczytajKontynuacje()
{
    // Read for every element, so stations made since and a moved reference date count.
    QComboBox *lista = m_ui->cmbStareStanowisko;
    // Item 0 is always the no-continuation entry with data 0, so a station whose IDKontynStan is 0
    // finds it in WczytajElement.
    lista->clear();
    lista->addItem(kBrakKontynuacji, 0);
    // Work stations (TypStrukt 1) created on or before the reference date, deleted ones not
    // filtered out, ordered by short name in Polish order and then by ID so equal names keep a
    // fixed order.
    QSqlQuery q = brym::sqlRunNamed(
        StrukturaDrzewa::baza(),
        QStringLiteral(" SELECT ID, SkrotNazwa, DataUsun FROM OStrukt "
                       " WHERE DataUtw <= :DataUtw  AND TypStrukt = 1  ORDER BY ")
            + brym::porzadekPolski({{QStringLiteral("SkrotNazwa"), 100}}) + QStringLiteral(", ID"),
        {{QStringLiteral("DataUtw"), QDateTime(brym::Sesja::dataOdniesienia(), QTime(0, 0))}});
    while (q.next())
        lista->addItem(q.value(1).toString(), q.value(0).toInt());
    lista->setCurrentIndex(0);
}

void TfrmStrukt::wyczyscLogo()
{
    // Also resets the label to the whole 200x100 box, since pokazLogo may have shrunk and moved
    // it.
    m_ui->imLogo->clear();
    m_ui->imLogo->setGeometry(QRect(QPoint(0, 0), kPoleLogo));
}

bool TfrmStrukt::pokazLogo(const QString &sciezka, int szerokoscMax)
{
    wyczyscLogo();
    QImageReader czytnik(sciezka);
    const QImage obraz = czytnik.read();
    if (obraz.isNull())
        return false;
    QLabel *logo = m_ui->imLogo;
    logo->setPixmap(QPixmap::fromImage(obraz));
    // Example: a 150x80 image with szerokoscMax 200 is placed at ((200-150)/2, (100-80)/2) = (25,
    // 10); a 300x80 image is wider than allowed and goes to DopasujLogo.
    if (obraz.width() > szerokoscMax || obraz.height() > kPoleLogo.height())
        brym::DopasujLogo(logo, obraz.size(), false);
    else // its own size, centred in the box
        logo->setGeometry((kPoleLogo.width() - obraz.width()) / 2, (kPoleLogo.height() - obraz.height()) / 2,
                          obraz.width(), obraz.height());
    return true;
}

bool TfrmStrukt::WczytajElement(TStrukt *element, int typ)
{
    const bool stanowisko = typ == 1;
    m_ui->pStanow->setVisible(stanowisko);
    // A work station shows its own panel and hides the extra tab.
    m_ui->pgStrukt->setTabVisible(kTabDodatkowe, !stanowisko);
    // Reloaded before the station's IDKontynStan is looked up below, so the lookup sees the
    // stations of the current reference date.
    wczytajKontynuacje();
    // Cleared so a new element does not inherit the logo of the one shown before.
    m_plikLogo.clear();
    wyczyscLogo();
    // A new element: all fields empty and the creation date defaulting to the reference date.
    if (!element) {
        for (const PoleTekstowe &p : kPola)
            (m_ui.get()->*p.pole)->clear();
        m_ui->eLokalizacja->clear();
        m_ui->eNumerRej->clear();
        m_ui->mmOpis->clear();
        m_ui->eDataUtw->setText(brym::FormatyProgramu::formatDate(brym::Sesja::dataOdniesienia()));
        return true;
    }
    for (const PoleTekstowe &p : kPola)
        (m_ui.get()->*p.pole)->setText(element->*p.wartosc);
    // An invalid date is shown empty, which bOkClick then refuses.
    m_ui->eDataUtw->setText(element->DataUtw.isValid() ? brym::FormatyProgramu::formatDate(element->DataUtw.date())
                                                       : QString());
    m_plikLogo = element->PlikLogo;
    // Only a logo that is named and cannot be read is reported: a work station has none to
    // show (its tab is hidden), and an element may have none at all.
    const QString sciezka = folderLogo() + QLatin1Char('/') + m_plikLogo;
    // A logo that fails to load is cleared from view, but m_plikLogo keeps its name, so
    // ZapiszElement writes the name back unchanged.
    if (!m_plikLogo.isEmpty() && !pokazLogo(sciezka, kPoleLogo.width())) {
        wyczyscLogo();
        if (!stanowisko)
            brym::Messages::warning(
                QStringLiteral("Brak pliku ze znakiem firmowym w następującej lokalizacji :\r\n") + sciezka);
    }
    if (!stanowisko)
        return true;
    const TStanowisko *dane = element->Stanowisko();
    m_ui->eLokalizacja->setText(dane->Lokalizacja);
    m_ui->eNumerRej->setText(dane->NumerRej);
    m_ui->mmOpis->setPlainText(dane->Opis);
    // A continuation Id missing from the list, such as a station created after the reference date,
    // returns false; the combo stays on item 0 and the caller must not show the dialog.
    const int indeks = m_ui->cmbStareStanowisko->findData(dane->IDKontynStan);
    if (indeks < 0) {
        brym::Messages::error(QStringLiteral(" Nieznany identyfikator stanowiska! : ")
                              + QString::number(dane->IDKontynStan));
        return false;
    }
    m_ui->cmbStareStanowisko->setCurrentIndex(indeks);
    return true;
}

void TfrmStrukt::Przygotuj()
{
    // The dialog always opens on the first tab.
    m_ui->pgStrukt->setCurrentIndex(kTabPodstawowe);
    FormShow();
}

bool TfrmStrukt::WykonajForm()
{
    Przygotuj();
    return exec() == QDialog::Accepted;
}

void TfrmStrukt::FormShow()
{
    const bool podglad = tylkoPodglad();
    m_ui->bZnakFirm->setEnabled(!podglad);
    m_ui->bOk->setVisible(!podglad);
    m_ui->bAnul->setVisible(!podglad);
    m_ui->bZamknij->setVisible(podglad);
    m_ui->bZamknij->setDefault(podglad);
    m_ui->bOk->setDefault(!podglad);
    // Every line edit, the date included, follows the view-only state; eDataUtwClick checks
    // read-only before filling the date.
    for (QLineEdit *pole : findChildren<QLineEdit *>())
        pole->setReadOnly(podglad);
    m_ui->mmOpis->setReadOnly(podglad);
    m_ui->cmbStareStanowisko->setEnabled(!podglad);
}

bool TfrmStrukt::bOkClick()
{
    // Only the short name is required; the date must be non-blank after trimming and parse in the
    // program's date format.
    const QString data = m_ui->eDataUtw->text().trimmed();
    if (m_ui->mNazSkr->text().isEmpty() || data.isEmpty()
        || !brym::FormatyProgramu::parseDate(data).isValid()) {
        brym::Messages::error(QStringLiteral("Element struktury musi posiadać określoną nazwę i datę utworzenia"),
                              QStringLiteral("Uwaga!"));
        m_ui->pgStrukt->setCurrentIndex(kTabPodstawowe);
        m_ui->mNazSkr->setFocus();
        return false;
    }
    // The structure file parts its lines at "," and "|": such a code could not be read back.
    if (!brym::PlikStruktury::KodDozwolony(m_ui->mKod->text())) {
        brym::Messages::error(QString::fromUtf8(kNiedozwolonyKod), QStringLiteral("Uwaga!"));
        m_ui->pgStrukt->setCurrentIndex(kTabPodstawowe);
        m_ui->mKod->setFocus();
        return false;
    }
    return true;
}

void TfrmStrukt::eDataUtwClick()
{
    // A click on a blank editable date puts in the reference date; a filled or read-only date is
    // left alone.
    if (m_ui->eDataUtw->text().isEmpty() && !m_ui->eDataUtw->isReadOnly())
        m_ui->eDataUtw->setText(brym::FormatyProgramu::formatDate(brym::Sesja::dataOdniesienia()));
}

void TfrmStrukt::bZnakFirmClick()
{
    const QString folder = folderLogo();
    if (folder.isEmpty()) {
        brym::Messages::information(
            QStringLiteral("Skontaktuj się z administratorem, \n\rw celu ustalenia ścieżki dostępu do znaku firmowego!"));
        return;
    }
    const QString wybrany = brym::Dialogs::openFileName(this, QStringLiteral("Wybierz plik ze znakiem firmowym"),
                                                        folder, QString());
    if (wybrany.isEmpty())
        return;
    const QString katalog = brym::KatalogPliku(wybrany);
    // Folders are compared after cleanPath and in upper case, so a file from any other folder,
    // subfolders included, is refused: only the bare name is stored and WczytajElement rebuilds
    // the path from the configured folder.
    if (QDir::cleanPath(katalog).toUpper() != QDir::cleanPath(folder).toUpper()) {
        brym::Messages::warning(QStringLiteral("Błąd ! Proszę wybrać nastepującą lokalizację: \n\r") + folder);
        return;
    }
    const QString plik = brym::NazwaPliku(wybrany);
    // Example: with kDlugoscPlikuLogo 32, a name of 33 characters is refused.
    if (plik.size() > kDlugoscPlikuLogo) { // more than the column holds
        brym::Messages::warning(QStringLiteral("Nazwa pliku ze znakiem firmowym może mieć najwyżej %1 znaki:\r\n")
                                    .arg(kDlugoscPlikuLogo)
                                + plik);
        return;
    }
    // The element itself changes only when ZapiszElement runs after OK.
    m_plikLogo = plik;
    pokazLogo(wybrany, 115);
}

void TfrmStrukt::ZapiszElement(TStrukt *element, int typ)
{
    for (const PoleTekstowe &p : kPola)
        element->*p.wartosc = (m_ui.get()->*p.pole)->text();
    // Parsed again at midnight; an unparsable date is possible only if bOkClick was skipped.
    element->DataUtw = QDateTime(brym::FormatyProgramu::parseDate(m_ui->eDataUtw->text().trimmed()), QTime(0, 0));
    element->PlikLogo = m_plikLogo;
    // Station data is written only for type 1, matching WczytajElement.
    if (typ != 1)
        return;
    TStanowisko *dane = element->Stanowisko();
    dane->Lokalizacja = m_ui->eLokalizacja->text();
    dane->NumerRej = m_ui->eNumerRej->text();
    dane->Opis = m_ui->mmOpis->toPlainText();
    // Data 0 of the first item means no continuation.
    dane->IDKontynStan = m_ui->cmbStareStanowisko->currentData().toInt();
}

void TfrmStrukt::pgStruktDrawTab()
{
    // kKolorZakladek is kept in BGR order and converted before it is used as a stylesheet colour.
    const QColor tlo = brym::colorFromBgr(kKolorZakladek);
    m_ui->pgStrukt->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; padding: 4px 14px; border: 1px solid #a0a0a0; }"
                       " QTabBar::tab:selected { font-weight: bold; }").arg(tlo.name()));
}

bool TfrmStrukt::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the press still reaches the line edit after the date is
    // filled.
    if (watched == m_ui->eDataUtw && event->type() == QEvent::MouseButtonPress)
        eDataUtwClick();
    return QDialog::eventFilter(watched, event);
}
