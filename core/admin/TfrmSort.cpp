/*
 * Implements the options window. FormShow copies the module's options into m_opcjeZapisane and
 * into the controls. Each radio group, the date format list and the margin edits then write
 * straight into brym::opcjeModulu, so the choices act while the window is open. OK checks both
 * margins, writes the options to the settings file, then stores the identifier set and the unique
 * identifier in OPARAM. reject puts the copy back. A separate list lets the user delete the saved
 * window layout files of chosen modules.
 */
#include "core/admin/TfrmSort.h"
#include "ui_TfrmSort.h"

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TPrawaDostepu.h"
#include "core/login/Sesja.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/BgrColor.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QTabBar>

TfrmSort *frmSort = nullptr;

namespace {

constexpr int kKolorZakladek = 13692660;

} // namespace

// Row i of this list and entry i of plikiUkladuModulow belong to the same module:
// bPrzywrocRozmiarClick maps checked rows to file names by index. Both lists must keep the same
// order and length.
const QStringList &TfrmSort::moduly()
{
    static const QStringList nazwy = {QStringLiteral("Administracja"), QStringLiteral("Ryzyko"),
                                      QStringLiteral("Wypadki"), QStringLiteral("BHP"), QStringLiteral("Dobór")};
    return nazwy;
}

const QStringList &TfrmSort::plikiUkladuModulow()
{
    static const QStringList pliki = {QStringLiteral("zavevuziz.ini"), QStringLiteral("roviduv.ini"),
                                      QStringLiteral("vaveriz.ini"), QStringLiteral("vadozad.ini"),
                                      QStringLiteral("virevar.ini")};
    return pliki;
}

TfrmSort::TfrmSort(QWidget *parent) : QDialog(parent), m_ui(this, &frmSort)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    // Rows are added in the order of moduly, so a row number is also an index into
    // plikiUkladuModulow.
    for (const QString &modul : moduly()) {
        auto *pozycja = new QListWidgetItem(modul, m_ui->chlbModul);
        pozycja->setFlags(pozycja->flags() | Qt::ItemIsUserCheckable);
        pozycja->setCheckState(Qt::Unchecked);
    }
    const std::pair<brym::RadioGroup *, void (TfrmSort::*)()> grupy[] = {
        {m_ui->rgStrukt, &TfrmSort::rgStruktClick},     {m_ui->rgLogo, &TfrmSort::rgLogoClick},
        {m_ui->rgOcRyzKol, &TfrmSort::rgOcRyzKolClick}, {m_ui->rgNumStr, &TfrmSort::rgNumStrClick},
        {m_ui->rgNoweOchr, &TfrmSort::rgNoweOchrClick}, {m_ui->rgKlasZawod, &TfrmSort::rgKlasZawodClick},
        {m_ui->rgUnikPracow, &TfrmSort::rgUnikPracowClick}};
    for (const auto &[grupa, obsluga] : grupy)
        connect(grupa, &brym::RadioGroup::clicked, this, brym::guarded(this, obsluga));
    // Ticking or unticking an identifier rebuilds the list of identifiers that can be chosen as
    // unique.
    for (QCheckBox *pole : {m_ui->cbPESEL, m_ui->cbNIP, m_ui->cbNEP})
        connect(pole, &QCheckBox::clicked, this, brym::guarded(this, &TfrmSort::UstawRgUnikPracow));
    connect(m_ui->cbFormDaty, &QComboBox::activated, this, brym::guarded(this, &TfrmSort::cbFormDatyChange));
    connect(m_ui->bOk, &QAbstractButton::clicked, this, brym::guarded(this, &TfrmSort::bOkClick));
    connect(m_ui->bPrzywrocRozmiar, &QAbstractButton::clicked, this, brym::guarded(this, &TfrmSort::bPrzywrocRozmiarClick));
    // The filter makes leaving either margin edit run eTopMarginExit.
    m_ui->eTopMargin->installEventFilter(this);
    m_ui->eBottomMargin->installEventFilter(this);
    pcUstawieniaDrawTab();
}

TfrmSort::~TfrmSort() = default;

void TfrmSort::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The controls and the snapshot are refreshed on every showing, not only the first.
    brym::runGuarded([this] { FormShow(); });
}

void TfrmSort::FormShow()
{
    const OpcjeModulu &o = brym::opcjeModulu();
    // The copy that reject restores; OK and the database saves update it.
    m_opcjeZapisane = o;
    m_zmienionoDrzewo = false;
    // Kept so OK can tell whether the tree sorting or the risk colouring changed during this
    // showing.
    m_sortPrzed = o.SortStrukList;
    m_kolorPrzed = o.OcenaRyzKol;
    // For rgStrukt index 1 means true; for the other groups index 0 means true.
    m_ui->rgStrukt->setItemIndex(o.SortStrukList ? 1 : 0);
    m_ui->rgLogo->setItemIndex(o.WydrZnakFirm ? 0 : 1);
    m_ui->rgOcRyzKol->setItemIndex(o.OcenaRyzKol ? 0 : 1);
    m_ui->rgNumStr->setItemIndex(o.NumStr ? 0 : 1);
    m_ui->rgNoweOchr->setItemIndex(o.NoweOchr ? 0 : 1);
    // A saved format missing from the list is added first, so findText finds it and it can be
    // selected.
    if (m_ui->cbFormDaty->findText(o.FormDaty) < 0)
        m_ui->cbFormDaty->addItem(o.FormDaty);
    m_ui->cbFormDaty->setCurrentIndex(m_ui->cbFormDaty->findText(o.FormDaty));
    m_ui->eTopMargin->setText(o.TopMargin);
    m_ui->eBottomMargin->setText(o.BottomMargin);
    // IdentPracow is a bit set: 1 is PESEL, 2 is NIP, 4 is NEP. For example, 5 ticks PESEL and
    // NEP.
    m_ui->cbPESEL->setChecked(o.IdentPracow & 1);
    m_ui->cbNIP->setChecked(o.IdentPracow & 2);
    m_ui->cbNEP->setChecked(o.IdentPracow & 4);
    // m_unikEdycja holds the working choice (1 to 3); UnikPracow changes only when zapiszUnikalny
    // stores a new one.
    m_unikEdycja = o.UnikPracow;
    UstawRgUnikPracow();
    const TPrawaDostepu *prawa = brym::Sesja::prawa();
    // The identifier group is disabled when no rights are loaded or AOSOB is 0.
    m_ui->gbIdentPracow->setEnabled(prawa && prawa->AOSOB != 0);
    m_ui->rgKlasZawod->setItemIndex(o.KZS);
    m_ui->pcUstawienia->setCurrentIndex(0);
}

void TfrmSort::reject()
{
    // The choices take effect at once while the window is open; closing it without saving
    // takes them all back, the program's date format with them.
    brym::opcjeModulu() = m_opcjeZapisane;
    brym::ZastosujFormatDaty(m_opcjeZapisane.FormDaty);
    if (frmStanowiska)
        frmStanowiska->PokazDate();
    QDialog::reject();
}

void TfrmSort::rgStruktClick() { brym::opcjeModulu().SortStrukList = m_ui->rgStrukt->itemIndex() == 1; }
void TfrmSort::rgLogoClick() { brym::opcjeModulu().WydrZnakFirm = m_ui->rgLogo->itemIndex() == 0; }
void TfrmSort::rgOcRyzKolClick() { brym::opcjeModulu().OcenaRyzKol = m_ui->rgOcRyzKol->itemIndex() == 0; }
void TfrmSort::rgNumStrClick() { brym::opcjeModulu().NumStr = m_ui->rgNumStr->itemIndex() == 0; }
void TfrmSort::rgNoweOchrClick() { brym::opcjeModulu().NoweOchr = m_ui->rgNoweOchr->itemIndex() == 0; }

void TfrmSort::rgKlasZawodClick()
{
    // With nothing selected the index is negative and KZS keeps its value.
    if (m_ui->rgKlasZawod->itemIndex() >= 0)
        brym::opcjeModulu().KZS = m_ui->rgKlasZawod->itemIndex();
}

void TfrmSort::cbFormDatyChange()
{
    brym::ZastosujFormatDaty(m_ui->cbFormDaty->currentText());
    if (frmStanowiska)
        frmStanowiska->PokazDate();
}

bool TfrmSort::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_sprawdzamMargines) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window (another window, a menu) is not leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            eTopMarginExit(qobject_cast<QLineEdit *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmSort::eTopMarginExit(QLineEdit *edit)
{
    if (!edit)
        return true;
    if (!brym::jestLiczbaMarginesu(edit->text())) {
        m_sprawdzamMargines = true; // the message box takes the focus
        brym::Messages::warning(QStringLiteral("Zły format danych!"));
        edit->setFocus();
        m_sprawdzamMargines = false;
        return false;
    }
    // Only numbers are taken over: a text being typed in the other edit waits for its own exit.
    OpcjeModulu &o = brym::opcjeModulu();
    // Each edit is taken over only when it holds a number. For example, leaving a valid top margin
    // while the bottom edit holds "1," updates only TopMargin.
    if (brym::jestLiczbaMarginesu(m_ui->eTopMargin->text()))
        o.TopMargin = m_ui->eTopMargin->text();
    if (brym::jestLiczbaMarginesu(m_ui->eBottomMargin->text()))
        o.BottomMargin = m_ui->eBottomMargin->text();
    return true;
}

void TfrmSort::UstawRgUnikPracow()
{
    brym::RadioGroup *grupa = m_ui->rgUnikPracow;
    // The choices are rebuilt from the ticked boxes. The selection comes back only if the box for
    // m_unikEdycja is still ticked; otherwise nothing is selected and OK refuses. With NIP and NEP
    // ticked and m_unikEdycja 3, the items are the column names for 2 and 3, and index 1 is
    // selected.
    grupa->clear();
    const QCheckBox *pola[] = {m_ui->cbPESEL, m_ui->cbNIP, m_ui->cbNEP};
    for (int i = 0; i < 3; ++i) {
        if (!pola[i]->isChecked())
            continue;
        grupa->addItem(brym::kolumnaIdentyfikatora(i + 1));
        if (m_unikEdycja == i + 1)
            grupa->setItemIndex(grupa->count() - 1);
    }
}

void TfrmSort::rgUnikPracowClick()
{
    // The selected text is matched back to its number 1 to 3 by comparing it with each column
    // name.
    for (int unik = 1; unik <= 3; ++unik)
        if (brym::kolumnaIdentyfikatora(unik) == m_ui->rgUnikPracow->currentText())
            m_unikEdycja = unik;
}

int TfrmSort::zaznaczoneIdentyfikatory() const
{
    // For example, PESEL and NEP ticked give 1 | 4 = 5.
    return (m_ui->cbPESEL->isChecked() ? 1 : 0) | (m_ui->cbNIP->isChecked() ? 2 : 0)
           | (m_ui->cbNEP->isChecked() ? 4 : 0);
}

bool TfrmSort::bOkClick()
{
    // If either margin is not a number, the window stays open and nothing is saved.
    if (!eTopMarginExit(m_ui->eTopMargin) || !eTopMarginExit(m_ui->eBottomMargin))
        return false;
    OpcjeModulu &o = brym::opcjeModulu();
    if (o.SortStrukList != m_sortPrzed || o.OcenaRyzKol != m_kolorPrzed)
        m_zmienionoDrzewo = true;
    if (MyIniFile)
        brym::ZapiszOpcje(*MyIniFile, o);
    // What the settings file now holds is what a later Escape goes back to.
    m_opcjeZapisane = o;
    if (frmStanowiska)
        frmStanowiska->PokazDate();
    try {
        // By this point the settings file and m_opcjeZapisane already hold the options. If a
        // database step fails, the window stays open, and a later Escape no longer takes those
        // options back.
        if (!zapiszIdentyfikatory() || !zapiszUnikalny())
            return false;
    } catch (const brym::SqlFailure &blad) {
        brym::Messages::error(blad.text());
        return false;
    }
    accept();
    return true;
}

bool TfrmSort::zapiszIdentyfikatory()
{
    OpcjeModulu &o = brym::opcjeModulu();
    const int zbior = zaznaczoneIdentyfikatory();
    // An unchanged set returns before the empty check, so the database is written only for a new
    // set.
    if (zbior == o.IdentPracow)
        return true;
    if (zbior == 0) {
        brym::Messages::warning(QStringLiteral("Proszę wybrać przynajmniej jedno pole (numer identyfikujący pracownika)\r\nuwzględniane w danych osobowych"));
        return false;
    }
    // The statement runs before the options change, so if it throws they keep their old set.
    brym::sqlRun(brym::GlownaBazaDanych(), QStringLiteral("UPDATE OPARAM SET IdentPracow = ?"), {zbior});
    // Saved now, so a later Escape keeps it, as it keeps the settings file's options.
    o.IdentPracow = zbior;
    m_opcjeZapisane.IdentPracow = zbior;
    return true;
}

bool TfrmSort::zapiszUnikalny()
{
    OpcjeModulu &o = brym::opcjeModulu();
    // Having no selection is refused even when the unique identifier did not change.
    if (m_ui->rgUnikPracow->itemIndex() < 0) {
        brym::Messages::warning(QStringLiteral("Proszę wskazać numer jednoznacznie identyfikujący pracownika!"));
        return false;
    }
    if (m_unikEdycja == o.UnikPracow)
        return true;
    const QSqlDatabase db = brym::GlownaBazaDanych();
    const QString numer = QStringLiteral("Numer ") + brym::kolumnaIdentyfikatora(m_unikEdycja);
    // Before the new choice is stored, the main database is checked for empty or repeated values
    // in that column; either refuses it with a message.
    switch (brym::SprawdzIdentyfikator(m_unikEdycja, db)) {
    case brym::StanIdentyfikatora::Puste:
        brym::Messages::warning(numer + QStringLiteral(" nie może jednoznacznie identyfikować pracownika, ponieważ zawiera wartości puste!"));
        return false;
    case brym::StanIdentyfikatora::Powtorzone:
        brym::Messages::warning(numer + QStringLiteral(" nie może jednoznacznie identyfikować pracownika, ponieważ nie zawiera wartości unikalnych!"));
        return false;
    case brym::StanIdentyfikatora::Poprawny:
        break;
    }
    brym::sqlRun(db, QStringLiteral("UPDATE OPARAM SET UnikPracow = ?"), {m_unikEdycja});
    o.UnikPracow = m_unikEdycja;
    m_opcjeZapisane.UnikPracow = m_unikEdycja;
    return true;
}

void TfrmSort::pcUstawieniaDrawTab()
{
    const QColor tlo = brym::colorFromBgr(kKolorZakladek);
    // The colour comes from kKolorZakladek through colorFromBgr, and the selected tab is shown in
    // bold.
    m_ui->pcUstawienia->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; padding: 4px 14px; border: 1px solid #a0a0a0; }"
                       " QTabBar::tab:selected { font-weight: bold; }").arg(tlo.name()));
}

void TfrmSort::bPrzywrocRozmiarClick()
{
    QList<int> zaznaczone;
    for (int i = 0; i < m_ui->chlbModul->count(); ++i)
        if (m_ui->chlbModul->item(i)->checkState() == Qt::Checked)
            zaznaczone.append(i);
    if (zaznaczone.isEmpty()) {
        brym::Messages::warning(QStringLiteral("Proszę wybrać co najmniej 1 moduł."));
        return;
    }
    // The layout files lie beside this program's own one.
    const QDir folder = QFileInfo(brym::plikUkladu()).absoluteDir();
    QString nieusuniete;
    for (int i : zaznaczone) {
        // value returns an empty name for an index outside the list.
        const QString nazwa = plikiUkladuModulow().value(i);
        const QString sciezka = folder.filePath(nazwa);
        // A module with no layout file is skipped and not reported.
        if (!QFileInfo::exists(sciezka))
            continue;
        // The copy kept under UsunKopieVirtualStore's name is removed only after the file itself
        // was deleted.
        if (QFile::remove(sciezka))
            brym::UsunKopieVirtualStore(nazwa);
        else
            nieusuniete += QLatin1Char(' ') + nazwa;
    }
    // After any failed deletion the user is told which files remain, and ustawPominUklad is not
    // set.
    if (!nieusuniete.isEmpty()) {
        brym::Messages::error(QStringLiteral("Wystąpił problem z usunięciem następujących plików:\r\n") + nieusuniete);
        return;
    }
    // Row 0, Administracja, is the module whose layout file lies beside plikUkladu; only when it
    // is among the checked rows is ustawPominUklad set.
    if (zaznaczone.contains(0))
        brym::ustawPominUklad(true);
    brym::Messages::information(QStringLiteral("Po ponownym uruchomieniu zaznaczonego modułu, okna i niektóre obiekty rozszerzalne \r\nwrócą do ustawień domyślnych."));
}
