/*
 * Drives the cost analysis window. On show it copies the main structure tree, sets the period to
 * the year that ends on the session's reference date and selects the first node; after that, the
 * current node and its structure path follow the tree's selection. Wlacz turns the window's
 * choices into a Wybor, lets AnalizaKosztow fill the tables and open the queries, and runs the
 * report: mode 1 prints and any other mode previews. zakoncz runs after every run, and again when
 * the window closes. The report and the analysis are made together on first use by analiza() and
 * kept for the window's whole life.
 */
#include "printouts/costs/TfrmAnalizaKoszt.h"

#include "ui_TfrmAnalizaKoszt.h"

#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QTreeWidgetItem>
#include <QScopeGuard>

using namespace brym;

TfrmAnalizaKoszt *frmAnalizaKoszt = nullptr;

TfrmAnalizaKoszt::TfrmAnalizaKoszt(QWidget *parent)
    : QDialog(parent), ui(this, &frmAnalizaKoszt)
{
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    ui.pamietajUklad();
    connect(ui->tvStrukt, &QTreeWidget::currentItemChanged, this,
            guarded([this] { tvStruktChange(); }));
    // Expanding or collapsing a node redraws the tree's node images.
    connect(ui->tvStrukt, &QTreeWidget::itemExpanded, this,
            [this] { StrukturaDrzewa::ustawObrazy(ui->tvStrukt); });
    connect(ui->tvStrukt, &QTreeWidget::itemCollapsed, this,
            [this] { StrukturaDrzewa::ustawObrazy(ui->tvStrukt); });
    connect(ui->cbBHP, &QCheckBox::clicked, this, [this] { cbBHPClick(); });
    connect(ui->bPodglad, &QPushButton::clicked, this, guarded([this] { Wlacz(0); }));
    connect(ui->bDrukuj, &QPushButton::clicked, this, guarded([this] { Wlacz(1); }));
    // Printer setup goes through analiza() first, because m_raport exists only once that has run.
    connect(ui->bUstawienia, &QPushButton::clicked, this,
            guarded([this] { analiza(); m_raport->PrinterSetup(); }));
    connect(ui->bZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAnalizaKoszt::~TfrmAnalizaKoszt()
{
    // The analysis holds a reference to the report, so it is released while m_raport still exists.
    m_analiza.reset();
}

void TfrmAnalizaKoszt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TfrmAnalizaKoszt::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

AnalizaKosztow &TfrmAnalizaKoszt::analiza()
{
    // The report comes first because AnalizaKosztow keeps it by reference; both are made together
    // exactly once.
    if (!m_analiza) {
        m_raport = std::make_unique<TRpAnalizaKoszt>();
        m_analiza = std::make_unique<AnalizaKosztow>(*m_raport);
    }
    return *m_analiza;
}

void TfrmAnalizaKoszt::FormShow()
{
    ui->dtOd->setDisplayFormat(FormatyProgramu::shortDateFormat());
    ui->dtDo->setDisplayFormat(FormatyProgramu::shortDateFormat());
    const QDate dzien = brym::Sesja::dataOdniesienia();
    ui->dtDo->setDate(dzien);
    // The default period is one year back from the reference day: a day in March gives the same
    // day of March one year earlier.
    ui->dtOd->setDate(dzien.addYears(-1));
    if (QTreeWidget *glowne = StrukturaDrzewa::glowneDrzewo())
        StrukturaDrzewa::KopiujDrzewo(glowne, ui->tvStrukt);
    StrukturaDrzewa::ustawObrazy(ui->tvStrukt);
    // With an empty tree m_wezel stays null, and Wlacz then does nothing.
    m_wezel = ui->tvStrukt->topLevelItem(0);
    if (m_wezel)
        ui->tvStrukt->setCurrentItem(m_wezel);
    // Called directly so that m_sciezka is set even when no item became current.
    tvStruktChange();
    ui->lStopka->setEnabled(brym::opcjeModulu().NumStr);
    ui->eStopka->setEnabled(brym::opcjeModulu().NumStr);
    // Matches the three equipment sub-options to cbBHP's starting state.
    cbBHPClick();
}

void TfrmAnalizaKoszt::FormClose()
{
    if (m_analiza)
        m_analiza->zakoncz();
}

void TfrmAnalizaKoszt::tvStruktChange()
{
    // Without a current item the last node is kept.
    if (QTreeWidgetItem *w = ui->tvStrukt->currentItem())
        m_wezel = w;
    const TStrukt *s = m_wezel ? StrukturaDrzewa::strukt(m_wezel) : nullptr;
    // The path is empty when there is no node or the node has no structure record.
    m_sciezka = s ? StrukturaDrzewa::SciezkaStruktury(s->Id, StrukturaDrzewa::baza()) : QString();
}

void TfrmAnalizaKoszt::cbBHPClick()
{
    const bool bhp = ui->cbBHP->isChecked();
    for (QCheckBox *b : {ui->cbBHPGr, ui->cbBHPStanow, ui->cbBHPPracow})
        b->setEnabled(bhp);
}

AnalizaKosztow::Wybor TfrmAnalizaKoszt::wybor() const
{
    AnalizaKosztow::Wybor w;
    w.od = ui->dtOd->date();
    w.doDnia = ui->dtDo->date();
    w.dataOdniesienia = brym::Sesja::dataOdniesienia();
    // Without a node the station list is "-1" and the root Id is 0.
    w.listaStanowisk = m_wezel ? StrukturaDrzewa::IdStanowiskWezla(m_wezel) : QStringLiteral("-1");
    w.idKorzenia = m_wezel ? StrukturaDrzewa::IdKorzenia(m_wezel) : 0;
    w.sciezkaElementu = m_sciezka;
    w.profilaktyka = ui->cbProfilaktyka->isChecked();
    w.swiadczenia = ui->cbSwiadczenia->isChecked();
    w.wypadki = ui->cbWypadki->isChecked();
    w.kosztPom = ui->cbKosztPom->isChecked();
    w.bhp = ui->cbBHP->isChecked();
    w.bhpGrupy = ui->cbBHPGr->isChecked();
    w.bhpStanowisk = ui->cbBHPStanow->isChecked();
    w.bhpPracownikow = ui->cbBHPPracow->isChecked();
    return w;
}

void TfrmAnalizaKoszt::Wlacz(int tryb)
{
    if (!m_wezel)
        return;
    AnalizaKosztow &a = analiza();
    // The statements, both runs of the report and the clearing of the tables in one
    // transaction: with forced writes every transaction costs synchronous page writes, and
    // a transaction per statement kept the run waiting on the disk.
    TransakcjaOdczytu transakcja;
    // The run's tables and queries go on every path.
    const auto zakonczenie = qScopeGuard([&a] { a.zakoncz(); });
    // false means the choice gives nothing to print; the scope guard clears the tables on this
    // path as well.
    if (!a.przygotuj(wybor())) {
        Messages::warning(QStringLiteral(" Źle zaznaczono składniki do wydruku"));
        return;
    }
    // The run shows its own message when it fails.
    WykonajWydruk(*m_raport, tryb == 1 ? 1 : 2, ui->eStopka->text(), QStringLiteral("AnalKoszt"));
    // After the run the focus goes back to the chosen node.
    if (m_wezel) {
        ui->tvStrukt->setCurrentItem(m_wezel);
        ui->tvStrukt->setFocus();
    }
}
