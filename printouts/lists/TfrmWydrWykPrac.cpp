/*
 * Drives the employee list window: the structure node, the layout in rgUklad, the cbPracBezPrzydz
 * and cbZatrWieloStan options, the identifier boxes and the date. The check boxes and the layout
 * choice keep one another consistent, and the date is reset whenever it goes past the session's
 * reference date. Wlacz turns the choices into a Wybor, lets WykazPracownikow prepare its report
 * and runs it, with zakoncz called after every run. The three reports and the list are made
 * together on first use; only TRpWykPracow(false) may exist earlier, made by printer setup.
 */
#include "printouts/lists/TfrmWydrWykPrac.h"

#include "ui_TfrmWydrWykPrac.h"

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

TfrmWydrWykPrac *frmWydrWykPrac = nullptr;

namespace {
const QString kZleZaznaczono = QStringLiteral(" Źle zaznaczono składniki do wydruku");
}

TfrmWydrWykPrac::TfrmWydrWykPrac(QWidget *parent)
    : QDialog(parent), ui(this, &frmWydrWykPrac)
{
    ui->setupUi(this);
    // The layout starts at index 0, and the date at the reference date.
    ui->rgUklad->setItemIndex(0);
    setProperty("HelpContext", kKontekstPomocy);
    ui.pamietajUklad();
    ui->dOd->setDate(brym::Sesja::dataOdniesienia());
    ui->eStopka->clear();
    ui->bDrukuj->setDefault(true);

    connect(ui->tvStrukt, &QTreeWidget::currentItemChanged, this,
            guarded([this] { tvStruktChange(); }));
    connect(ui->tvStrukt, &QTreeWidget::itemExpanded, this,
            [this] { StrukturaDrzewa::ustawObrazy(ui->tvStrukt); });
    connect(ui->tvStrukt, &QTreeWidget::itemCollapsed, this,
            [this] { StrukturaDrzewa::ustawObrazy(ui->tvStrukt); });
    connect(ui->rgUklad, &RadioGroup::clicked, this, guarded([this] { rgUkladClick(); }));
    connect(ui->cbPracBezPrzydz, &QCheckBox::clicked, this,
            guarded([this] { cbPracBezPrzydzClick(); }));
    connect(ui->cbZatrWieloStan, &QCheckBox::clicked, this,
            guarded([this] { cbZatrWieloStanClick(); }));
    connect(ui->dOd, &QDateEdit::editingFinished, this, guarded([this] { CosClick(); }));
    connect(ui->bDrukuj, &QPushButton::clicked, this, guarded([this] { bDrukujClick(); }));
    connect(ui->bPodglad, &QPushButton::clicked, this, guarded([this] { bPodgladClick(); }));
    connect(ui->bUstawienia, &QPushButton::clicked, this,
            guarded([this] { bUstawieniaClick(); }));
    connect(ui->bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmWydrWykPrac::~TfrmWydrWykPrac()
{
    m_wykaz.reset();
}

void TfrmWydrWykPrac::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TfrmWydrWykPrac::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmWydrWykPrac::FormShow()
{
    ui->dOd->setDisplayFormat(FormatyProgramu::shortDateFormat());
    if (QTreeWidget *glowne = StrukturaDrzewa::glowneDrzewo())
        StrukturaDrzewa::KopiujDrzewo(glowne, ui->tvStrukt);
    StrukturaDrzewa::ustawObrazy(ui->tvStrukt);
    m_wezel = ui->tvStrukt->topLevelItem(0);
    zaznaczWezel();
    tvStruktChange();
    const OpcjeModulu &opcje = brym::opcjeModulu();
    ui->pPolicja->setVisible(opcje.Operacyjni);
    ui->lStopka->setEnabled(opcje.NumStr);
    ui->eStopka->setEnabled(opcje.NumStr);
    // Each identifier box is enabled and ticked only when its bit is set in IdentPracow. For
    // example, IdentPracow 5 is 1 + 4, which turns on cbPESEL and cbNEP and leaves cbNIP off.
    const struct {
        QCheckBox *box;
        int bit;
    } identyfikatory[] = {{ui->cbPESEL, 1}, {ui->cbNIP, 2}, {ui->cbNEP, 4}};
    for (const auto &i : identyfikatory) {
        const bool wUzyciu = (opcje.IdentPracow & i.bit) != 0;
        i.box->setEnabled(wUzyciu);
        i.box->setChecked(wUzyciu);
    }
    // Hides cbZatrWieloStan unless layout 1 is chosen.
    rgUkladClick();
}

void TfrmWydrWykPrac::FormClose()
{
    if (m_wykaz)
        m_wykaz->zakoncz();
}

void TfrmWydrWykPrac::tvStruktChange()
{
    // Without a current item the last node is kept.
    if (QTreeWidgetItem *w = ui->tvStrukt->currentItem())
        m_wezel = w;
    const TStrukt *s = m_wezel ? StrukturaDrzewa::strukt(m_wezel) : nullptr;
    // The path is empty when there is no node or the node has no structure record.
    m_sciezka = s ? StrukturaDrzewa::SciezkaStruktury(s->Id, StrukturaDrzewa::baza()) : QString();
}

void TfrmWydrWykPrac::rgUkladClick()
{
    // cbZatrWieloStan shows only with layout 1 and is cleared on every layout click, so it never
    // stays ticked while hidden.
    ui->cbZatrWieloStan->setVisible(ui->rgUklad->itemIndex() == 1);
    ui->cbZatrWieloStan->setChecked(false);
}

void TfrmWydrWykPrac::cbPracBezPrzydzClick()
{
    // cbPracBezPrzydz and cbZatrWieloStan exclude each other. While cbPracBezPrzydz is ticked the
    // layout choice is disabled, because wybor does not read it then.
    ui->rgUklad->setEnabled(!ui->cbPracBezPrzydz->isChecked());
    if (ui->cbPracBezPrzydz->isChecked())
        ui->cbZatrWieloStan->setChecked(false);
}

void TfrmWydrWykPrac::cbZatrWieloStanClick()
{
    if (ui->cbZatrWieloStan->isChecked())
        ui->cbPracBezPrzydz->setChecked(false);
    ui->rgUklad->setEnabled(!ui->cbPracBezPrzydz->isChecked());
}

void TfrmWydrWykPrac::CosClick()
{
    // A date later than the reference date is set back to the reference date.
    if (ui->dOd->date() > brym::Sesja::dataOdniesienia()) {
        Messages::information(QStringLiteral("Data późniejsza od daty odniesienia."));
        ui->dOd->setDate(brym::Sesja::dataOdniesienia());
    }
}

WykazPracownikow::Wybor TfrmWydrWykPrac::wybor() const
{
    WykazPracownikow::Wybor w;
    // cbPracBezPrzydz takes precedence over the layout choice.
    if (ui->cbPracBezPrzydz->isChecked())
        w.wariant = WykazPracownikow::BezPrzydzialu;
    else if (ui->rgUklad->itemIndex() == 1)
        w.wariant = WykazPracownikow::WgNazw;
    else
        w.wariant = WykazPracownikow::WgStanowisk;
    w.data = ui->dOd->date();
    w.listaStanowisk = m_wezel ? StrukturaDrzewa::IdStanowiskWezla(m_wezel) : QStringLiteral("-1");
    w.idKorzenia = m_wezel ? StrukturaDrzewa::IdKorzenia(m_wezel) : 0;
    w.sciezkaElementu = m_sciezka;
    w.opcjaOperacyjni = brym::opcjeModulu().Operacyjni;
    w.cywilni = ui->cbCywilni->isChecked();
    w.operacyjni = ui->cbOperacyjni->isChecked();
    w.identyfikatory = {ui->cbPESEL->isChecked(), ui->cbNIP->isChecked(),
                        ui->cbNEP->isChecked()};
    w.dataZatrudnienia = ui->cbDataZatr->isChecked();
    w.wieloStanowisk = ui->cbZatrWieloStan->isChecked();
    return w;
}

WykazPracownikow &TfrmWydrWykPrac::wykaz()
{
    if (!m_wykaz) {
        // A stations report made earlier by printer setup is reused; the other two reports are
        // made here every time the list is made.
        if (!m_rpWykPracow)
            m_rpWykPracow = std::make_unique<TRpWykPracow>(false);
        m_rpWykPracowBez = std::make_unique<TRpWykPracow>(true);
        m_rpWykPracowWgNazw = std::make_unique<TRpWykPracowWgNazw>();
        m_wykaz = std::make_unique<WykazPracownikow>(*m_rpWykPracow, *m_rpWykPracowBez,
                                                     *m_rpWykPracowWgNazw);
    }
    return *m_wykaz;
}

void TfrmWydrWykPrac::Wlacz(int tryb)
{
    WykazPracownikow &w = wykaz();
    // The run's tables and queries go on every path.
    const auto zakonczenie = qScopeGuard([&w] { w.zakoncz(); });
    // false means the choice gives nothing to print; the scope guard clears the tables on this
    // path as well.
    if (!w.przygotuj(wybor())) {
        Messages::warning(kZleZaznaczono);
        return;
    }
    TRpRaportModulu &raport = w.raport();
    // The run shows its own message when it fails.
    WykonajWydruk(raport, tryb, ui->eStopka->text(), QStringLiteral("WykPrac"));
}

void TfrmWydrWykPrac::zaznaczWezel()
{
    if (m_wezel) {
        ui->tvStrukt->setCurrentItem(m_wezel);
        ui->tvStrukt->setFocus();
    }
}

void TfrmWydrWykPrac::bDrukujClick()
{
    Wlacz(1);
    // After the run the focus goes back to the chosen node.
    zaznaczWezel();
}

void TfrmWydrWykPrac::bPodgladClick()
{
    Wlacz(2);
    zaznaczWezel();
}

void TfrmWydrWykPrac::bUstawieniaClick()
{
    // Printer setup needs only the stations report; it is made here if it does not exist yet, and
    // wykaz() reuses it later.
    if (!m_rpWykPracow)
        m_rpWykPracow = std::make_unique<TRpWykPracow>(false);
    m_rpWykPracow->PrinterSetup();
    zaznaczWezel();
}
