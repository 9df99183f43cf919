/*
 * The print menu dialog. Each button opens a printout window, either by creating the station
 * window directly or through the opener registry by name. The dialog also holds the shared table
 * of BHP groups, which is dropped when it is replaced or when OK closes the menu.
 * zarejestrujMenuWydrukow creates the dialog on first use and runs it modally through the
 * replaceable uruchom.
 */
#include "printouts/TfrmWydruk.h"

#include "ui_TfrmWydruk.h"

#include "core/settings/LayoutPersistence.h"
#include "core/settings/Openers.h"
#include "platform/Guard.h"
#include "printouts/station/TfrmWydrStan.h"

#include <QApplication>

// Holds the first print menu created. Both the opener and the constructor read it.
TfrmWydruk *frmWydruk = nullptr;

const QString TfrmWydruk::kWydrPrac = QStringLiteral("TfrmWydrPrac");
const QString TfrmWydruk::kWydrWykPrac = QStringLiteral("TfrmWydrWykPrac");
const QString TfrmWydruk::kAnalizaKoszt = QStringLiteral("TfrmAnalizaKoszt");

// By default a window runs with exec(). Tests can assign another function in its place.
std::function<int(QDialog *)> TfrmWydruk::uruchom = [](QDialog *okno) { return okno->exec(); };

TfrmWydruk::TfrmWydruk(QWidget *parent) : QDialog(parent), m_ui(this, &frmWydruk)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    m_ui->tvpom->setVisible(false);
    // Every button handler goes through guarded(), which wraps the handler when the button is
    // clicked.
    connect(m_ui->bStanow, &QPushButton::clicked, this, brym::guarded(this, &TfrmWydruk::bStanowClick));
    connect(m_ui->bPracow, &QPushButton::clicked, this, brym::guarded(this, &TfrmWydruk::bPracowClick));
    connect(m_ui->bWykazPracow, &QPushButton::clicked, this,
            brym::guarded(this, &TfrmWydruk::bWykazPracowClick));
    connect(m_ui->bAnaliza, &QPushButton::clicked, this, brym::guarded(this, &TfrmWydruk::bAnalizaClick));
    connect(m_ui->bOK, &QPushButton::clicked, this, brym::guarded(this, &TfrmWydruk::bOKClick));
    // Only the first dialog built becomes frmWydruk. Later instances leave it unchanged.
    if (!frmWydruk)
        frmWydruk = this;
}

TfrmWydruk::~TfrmWydruk() = default;

void TfrmWydruk::showEvent(QShowEvent *event)
{
    brym::wysrodkujNaEkranie(this);
    QDialog::showEvent(event);
    // FormActivate runs after the dialog is centred and shown, inside runGuarded.
    brym::runGuarded([this] { FormActivate(); });
}

void TfrmWydruk::FormActivate() {}

void TfrmWydruk::bStanowClick()
{
    // A station window is created only while frmWydrStan is unset. After that, the same window is
    // run each time.
    if (!frmWydrStan)
        new TfrmWydrStan;
    uruchom(frmWydrStan);
}

void TfrmWydruk::bPracowClick() { brym::Openers::open(kWydrPrac, this); }
void TfrmWydruk::bWykazPracowClick() { brym::Openers::open(kWydrWykPrac, this); }
void TfrmWydruk::bAnalizaClick() { brym::Openers::open(kAnalizaKoszt, this); }

void TfrmWydruk::bOKClick()
{
    // The group table is dropped before the dialog is accepted, so it does not outlive the menu's
    // use.
    UsunTabeleGrupBHP();
    accept();
}

QString TfrmWydruk::UtworzTabeleGrupBHP(const QSqlDatabase &db)
{
    // The previous table is released first. Its TabelaKolejnosci is destroyed, and that destructor
    // drops it before a new one is made.
    UsunTabeleGrupBHP();
    m_tabelaGrup = brym::UtworzTabeleGrupBHP(db);
    return m_tabelaGrup->nazwa();
}

void TfrmWydruk::UsunTabeleGrupBHP() { m_tabelaGrup.reset(); }

QString TfrmWydruk::nazwaTabeliGrupBHP() const
{
    // Returns an empty string while no group table exists.
    return m_tabelaGrup ? m_tabelaGrup->nazwa() : QString();
}

namespace brym {

void zarejestrujMenuWydrukow()
{
    // The opener ignores its parent widget and arguments. It reuses one shared dialog and returns
    // an empty QVariant.
    Openers::registerOpener(opener::kWydruki, [](QWidget *, const QVariantList &) {
        if (!frmWydruk)
            new TfrmWydruk;
        TfrmWydruk::uruchom(frmWydruk);
        return QVariant();
    });
}

} // namespace brym
