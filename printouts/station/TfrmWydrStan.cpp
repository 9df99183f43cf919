/*
 * Parameter window of the work-station printout. Each showing copies the main structure tree into
 * the window's own tree, sets the period to the year ending on the reference date, and registers
 * that tree with frmStanowiska as the printout tree. Hiding the window deregisters the tree and
 * rebuilds the main tree's node list. The chosen node is kept in m_wybrany and is selected again,
 * with focus, after each checkbox, date edit or button. Wlacz gathers the node and the controls
 * into TrpStanFrm::Parametry and hands them to the shared rpStanFrm, which the constructor creates
 * when none exists yet.
 */
#include "printouts/station/TfrmWydrStan.h"

#include "ui_TfrmWydrStan.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "printouts/station/TrpStanFrm.h"

#include <QCheckBox>
#include <QScopeGuard>

using namespace brym;

TfrmWydrStan *frmWydrStan = nullptr;

TfrmWydrStan::TfrmWydrStan(QWidget *parent) : QDialog(parent), m_ui(this, &frmWydrStan)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    setMinimumSize(590, 500);
    m_ui.pamietajUklad();
    // These dates are replaced on each showing by FormShow, which sets one year up to the
    // reference date.
    const QDate ref = brym::Sesja::dataOdniesienia();
    m_ui->dOd->setDate(ref);
    m_ui->dDo->setDate(ref);
    // The new report is not stored here, because its constructor registers itself in rpStanFrm
    // when that is still null.
    if (!rpStanFrm)
        new TrpStanFrm;
    m_ui->eStopka->clear();
    connect(m_ui->tvStrukt, &QTreeWidget::itemClicked, this, guarded(this, &TfrmWydrStan::tvStruktClick));
    connect(m_ui->tvStrukt, &QTreeWidget::currentItemChanged, this, guarded(this, &TfrmWydrStan::tvStruktClick));
    auto ustawObrazy = [this] { StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt); };
    connect(m_ui->tvStrukt, &QTreeWidget::itemExpanded, this, guarded(ustawObrazy));
    connect(m_ui->tvStrukt, &QTreeWidget::itemCollapsed, this, guarded(ustawObrazy));
    // Every parameter control first selects the chosen node again, so that focus and selection
    // return to the tree.
    for (QCheckBox *cb : {m_ui->cbAdmin, m_ui->cbRyzyko, m_ui->cbWypadki, m_ui->cbBHP, m_ui->cbDobor, m_ui->cbOkres})
        connect(cb, &QCheckBox::clicked, this, guarded([this, cb] { CosClick(cb); }));
    for (QDateEdit *d : {m_ui->dOd, m_ui->dDo})
        connect(d, &QDateEdit::editingFinished, this, guarded([this, d] { CosClick(d); }));
    connect(m_ui->bDrukuj, &QPushButton::clicked, this, guarded(this, &TfrmWydrStan::bDrukujClick));
    connect(m_ui->bPodglad, &QPushButton::clicked, this, guarded(this, &TfrmWydrStan::bPodgladClick));
    connect(m_ui->bUstawienia, &QPushButton::clicked, this, guarded(this, &TfrmWydrStan::bUstawieniaClick));
    if (!frmWydrStan)
        frmWydrStan = this;
}

TfrmWydrStan::~TfrmWydrStan() = default;

void TfrmWydrStan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs after the base showEvent, and its exceptions are handled by runGuarded.
    runGuarded([this] { FormShow(); });
}

void TfrmWydrStan::hideEvent(QHideEvent *event)
{
    // The main window's tree is again the one whose nodes the structure routines know.
    if (frmStanowiska)
        frmStanowiska->setDrzewoWydrukow(nullptr);
    // The node list is rebuilt only when a main tree exists.
    if (QTreeWidget *glowne = StrukturaDrzewa::glowneDrzewo())
        StrukturaDrzewa::odtworzListeWezlow(glowne);
    QDialog::hideEvent(event);
}

void TfrmWydrStan::FormShow()
{
    const QString format = FormatyProgramu::shortDateFormat();
    m_ui->dOd->setDisplayFormat(format);
    m_ui->dDo->setDisplayFormat(format);
    const QDate ref = brym::Sesja::dataOdniesienia();
    // On each showing the period starts one year before the reference date and ends on it.
    m_ui->dOd->setDate(ref.addYears(-1));
    m_ui->dDo->setDate(ref);
    if (QTreeWidget *glowne = StrukturaDrzewa::glowneDrzewo())
        StrukturaDrzewa::KopiujDrzewo(glowne, m_ui->tvStrukt);
    StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt);
    // After the copy, the first top-level item is the chosen node, or none if the tree is empty.
    m_wybrany = m_ui->tvStrukt->topLevelItemCount() > 0 ? m_ui->tvStrukt->topLevelItem(0) : nullptr;
    zaznaczPonownie();
    // The footer text controls are shown only when the module's NumStr option is on.
    const bool numeracja = brym::opcjeModulu().NumStr;
    m_ui->lStopka->setVisible(numeracja);
    m_ui->eStopka->setVisible(numeracja);
    if (frmStanowiska)
        frmStanowiska->setDrzewoWydrukow(m_ui->tvStrukt);
}

void TfrmWydrStan::zaznaczPonownie()
{
    if (m_wybrany)
        m_ui->tvStrukt->setCurrentItem(m_wybrany);
    m_ui->tvStrukt->setFocus();
}

void TfrmWydrStan::tvStruktClick()
{
    // This is connected to both clicks and current-item changes. A null current item leaves the
    // previous choice in place.
    if (QTreeWidgetItem *w = m_ui->tvStrukt->currentItem())
        m_wybrany = w;
}

void TfrmWydrStan::CosClick(QObject *sender)
{
    zaznaczPonownie();
    // Ticking or unticking cbBHP sets cbOkres to the same state. cbOkres can still be changed on
    // its own afterwards.
    if (sender == m_ui->cbBHP)
        m_ui->cbOkres->setChecked(m_ui->cbBHP->isChecked());
}

bool TfrmWydrStan::Wlacz(int tryb)
{
    const TStrukt *dane = m_wybrany ? StrukturaDrzewa::strukt(m_wybrany) : nullptr;
    // Both a missing node and a node that is not a work station give the same message.
    if (!dane || !dane->jestStanowiskiem()) {
        Messages::information(QString::fromUtf8(kNieWybrano));
        return false;
    }
    TrpStanFrm::Parametry p;
    p.idStan = dane->Id;
    // The company is the root of the chosen node's branch, and the path is read from the main
    // database.
    p.idFirmy = StrukturaDrzewa::IdKorzenia(m_wybrany);
    p.sciezka = StrukturaDrzewa::SciezkaStruktury(dane->Id, GlownaBazaDanych());
    p.od = m_ui->dOd->date();
    p.do_ = m_ui->dDo->date();
    p.admin = m_ui->cbAdmin->isChecked();
    p.ryzyko = m_ui->cbRyzyko->isChecked();
    p.wypadki = m_ui->cbWypadki->isChecked();
    p.bhp = m_ui->cbBHP->isChecked();
    p.dobor = m_ui->cbDobor->isChecked();
    p.okres = m_ui->cbOkres->isChecked();
    p.stopka = m_ui->eStopka->text();
    return rpStanFrm->Wykonaj(tryb, p);
}

void TfrmWydrStan::bDrukujClick()
{
    // The scope guard selects the node again even when Wlacz throws.
    const auto potem = qScopeGuard([this] { zaznaczPonownie(); });
    Wlacz(1);
}

void TfrmWydrStan::bPodgladClick()
{
    const auto potem = qScopeGuard([this] { zaznaczPonownie(); });
    Wlacz(2);
}

void TfrmWydrStan::bUstawieniaClick()
{
    // Printer set-up is skipped when no report instance exists.
    if (rpStanFrm)
        rpStanFrm->rpStan.PrinterSetup();
    zaznaczPonownie();
}
