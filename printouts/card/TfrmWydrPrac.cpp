/*
 * A dialog where the user picks one person and the options of the employee card, then prints or
 * previews it. bUstawClick loads into a model the persons employed within the chosen dates.
 * filtruj hides rows by surname prefix and worker type and keeps the current row on a visible one.
 * wybor reads the current row and the checkboxes into a Wybor, and Wlacz checks them, prepares the
 * card and runs the printout. The report and the card are made on first use by karta() and then
 * reused for every later run of the dialog.
 */
#include "printouts/card/TfrmWydrPrac.h"

#include "ui_TfrmWydrPrac.h"

#include "core/login/Sesja.h"
#include "core/widgets/DopasowanieKontrolek.h"
#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/login/TPrawaDostepu.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "printouts/pipeline/TabeleWydruku.h"
#include "printouts/pipeline/WidoczneStanowiska.h"
#include "core/formats/PolskiPorzadek.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QScopeGuard>

using namespace brym;

TfrmWydrPrac *frmWydrPrac = nullptr;

namespace {
// These roles hold, on the surname item of each row, the person's Id, sex and worker type, which
// wybor and filtruj read back without showing them as columns.
constexpr int kRolaId = Qt::UserRole;
constexpr int kRolaPlec = Qt::UserRole + 1;
constexpr int kRolaTyp = Qt::UserRole + 2;
}

TfrmWydrPrac::TfrmWydrPrac(QWidget *parent)
    : QDialog(parent), ui(this, &frmWydrPrac), m_model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    ui.pamietajUklad();
    m_model->setHorizontalHeaderLabels({"Nazwisko", "Imię", "PESEL", "Typ pracownika"});
    ui->dbgPracow->setModel(m_model);
    for (int kolumna = 0; kolumna < m_model->columnCount(); ++kolumna)
        brym::poszerzDoTytulu(*ui->dbgPracow, kolumna);
    // FormShow later replaces these with a range of one year ending on the reference date.
    ui->dOd->setDate(brym::Sesja::dataOdniesienia());
    ui->dDo->setDate(brym::Sesja::dataOdniesienia());
    ui->eFiltr->hide();
    ui->bPokaz->hide();
    // Multiplicities can be printed only when there are any.
    ui->cbKrotn->setEnabled(
        sqlScalar(GlownaBazaDanych(), QStringLiteral("SELECT Count(*) As P1 FROM PCZYNSESKrotn"))
            .toInt()
        != 0);
    connect(ui->bUstaw, &QPushButton::clicked, this, guarded([this] { bUstawClick(); }));
    connect(ui->cbFiltr, &QCheckBox::clicked, this, guarded([this] { cbFiltrClick(); }));
    connect(ui->bPokaz, &QPushButton::clicked, this, guarded([this] { bPokazClick(); }));
    connect(ui->cbCywilni, &QCheckBox::clicked, this, guarded([this] { cbCywilniClick(); }));
    connect(ui->cbOperacyjni, &QCheckBox::clicked, this, guarded([this] { cbCywilniClick(); }));
    connect(ui->cbBHP, &QCheckBox::clicked, this, guarded([this] { cbBHPClick(); }));
    // The mode, 1 for print or 2 for preview, goes through Wlacz to WykonajWydruk unchanged.
    connect(ui->bDrukuj, &QPushButton::clicked, this, guarded([this] { Wlacz(1); }));
    connect(ui->bPodglad, &QPushButton::clicked, this, guarded([this] { Wlacz(2); }));
    connect(ui->bUstawienia, &QPushButton::clicked, this,
            guarded([this] { karta().raport().PrinterSetup(); }));
    connect(ui->bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmWydrPrac::~TfrmWydrPrac()
{
    // The card keeps a reference to the report. Dropping the card first ends it while that report
    // still exists, whatever the order of the members.
    m_karta.reset();
}

KartaPracownika &TfrmWydrPrac::karta()
{
    if (!m_karta) {
        // The report is made before the card because the card is constructed holding a reference
        // to it.
        m_raport = std::make_unique<TrpPracFrm>();
        m_karta = std::make_unique<KartaPracownika>(*m_raport);
    }
    return *m_karta;
}

void TfrmWydrPrac::FormShow()
{
    ui->dOd->setDisplayFormat(FormatyProgramu::shortDateFormat());
    ui->dDo->setDisplayFormat(FormatyProgramu::shortDateFormat());
    const QDate dzien = brym::Sesja::dataOdniesienia();
    ui->dOd->setDate(dzien.addYears(-1));
    ui->dDo->setDate(dzien);
    const OpcjeModulu &opcje = brym::opcjeModulu();
    ui->pPolicja->setVisible(opcje.Operacyjni);
    // Column 3 (worker type) and the panel are shown only when the module has operational workers;
    // the list is then loaded for the new dates.
    ui->dbgPracow->setColumnHidden(3, !opcje.Operacyjni);
    ui->lStopka->setVisible(opcje.NumStr);
    ui->eStopka->setVisible(opcje.NumStr);
    bUstawClick();
}

void TfrmWydrPrac::bUstawClick()
{
    // Reloading clears the name filter but keeps m_filtrTypu, which filtruj applies again after
    // the load.
    ui->cbFiltr->setChecked(false);
    ui->eFiltr->hide();
    ui->bPokaz->hide();
    m_filtrNazwy.clear();
    m_model->removeRows(0, m_model->rowCount());

    // A user who sees only part of the structure lists only the persons of its stations.
    // (A long list goes through an Id table, dropped when the list is read.)
    const WarunekWidocznych widoczne(QStringLiteral("OPracow.IdStan"));
    // A person is listed when an employment began by dataDo and either is open, ends on or after
    // dataDo, or ends inside the range. An employment that ended before dataOd does not list the
    // person.
    const QString sql =
        QStringLiteral("SELECT DISTINCT ODanOs.Nazwisko , ODanOs.Imie, ODanOs.PESEL,ODanOs.PLEC,"
                       "ODanOs.IdOsoby, ODanOs.TypPrac ")
        + QStringLiteral("FROM ODanOs, OPracow WHERE (OPracow.DataZatr <= :dataDo AND (OPracow.DataZak >= :dataDo OR "
                         "(OPracow.DataZak < :dataDo AND OPracow.DataZak >= :dataOd) OR "
                         "OPracow.DataZak is null)) AND OPracow.IdPrac = ODanOs.IdOsoby ")
        + widoczne.tekst() + QStringLiteral(" ORDER BY ")
        + porzadekPolski({{QStringLiteral("ODanOs.Nazwisko"), 50}}) + QStringLiteral(", ODanOs.IdOsoby");
    // Both dates are bound at midnight.
    QSqlQuery q = sqlRunNamed(GlownaBazaDanych(), sql,
                              {{"dataOd", QDateTime(ui->dOd->date(), QTime(0, 0))},
                               {"dataDo", QDateTime(ui->dDo->date(), QTime(0, 0))}});
    while (q.next()) {
        const int typ = q.value(5).toInt();
        QList<QStandardItem *> wiersz;
        for (int k = 0; k < 3; ++k)
            wiersz << new QStandardItem(q.value(k).toString());
        // Type 1 prints as operational and any other value as civilian. The raw type goes into
        // kRolaTyp for filtruj.
        wiersz << new QStandardItem(typ == 1 ? QStringLiteral("operacyjny")
                                             : QStringLiteral("cywilny"));
        wiersz[0]->setData(q.value(4), kRolaId);
        wiersz[0]->setData(q.value(3), kRolaPlec);
        wiersz[0]->setData(typ, kRolaTyp);
        m_model->appendRow(wiersz);
    }
    filtruj();
}

void TfrmWydrPrac::cbFiltrClick()
{
    const bool wlaczony = ui->cbFiltr->isChecked();
    ui->eFiltr->setVisible(wlaczony);
    ui->bPokaz->setVisible(wlaczony);
    // Showing the filter does not filter yet; that waits for bPokaz. Hiding it drops the typed
    // text at once.
    if (!wlaczony) {
        m_filtrNazwy.clear();
        filtruj();
    }
}

void TfrmWydrPrac::bPokazClick()
{
    m_filtrNazwy = ui->eFiltr->text();
    filtruj();
}

void TfrmWydrPrac::cbCywilniClick()
{
    const bool c = ui->cbCywilni->isChecked(), o = ui->cbOperacyjni->isChecked();
    // Both boxes checked or both cleared gives -1, which means no type filter. Only civilians
    // gives 0, and only operational gives 1.
    m_filtrTypu = c == o ? -1 : (c ? 0 : 1);
    filtruj();
}

// The period choice follows the safety-equipment choice whenever that box is clicked.
void TfrmWydrPrac::cbBHPClick() { ui->cbOkres->setChecked(ui->cbBHP->isChecked()); }

void TfrmWydrPrac::filtruj()
{
    // The surname begins with the typed text, letters in any case; the text is only
    // compared, so any character in it is harmless.
    int pierwszy = -1;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStandardItem *i = m_model->item(r, 0);
        // An empty filter text matches every surname, since every string starts with the empty
        // string.
        const bool pokaz =
            i->text().startsWith(m_filtrNazwy, Qt::CaseInsensitive)
            && (m_filtrTypu < 0 || i->data(kRolaTyp).toInt() == m_filtrTypu);
        ui->dbgPracow->setRowHidden(r, !pokaz);
        if (pokaz && pierwszy < 0)
            pierwszy = r;
    }
    const QModelIndex biezacy = ui->dbgPracow->currentIndex();
    // The current row stays when it is still visible; otherwise it moves to the first visible row,
    // or to none when all rows are hidden.
    if (!biezacy.isValid() || ui->dbgPracow->isRowHidden(biezacy.row()))
        ui->dbgPracow->setCurrentIndex(pierwszy < 0 ? QModelIndex() : m_model->index(pierwszy, 0));
}

QStringList TfrmWydrPrac::widoczne() const
{
    // Surnames of the visible rows, in model order.
    QStringList out;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (!ui->dbgPracow->isRowHidden(r))
            out << m_model->item(r, 0)->text();
    return out;
}

bool TfrmWydrPrac::wybor(KartaPracownika::Wybor &w) const
{
    const QModelIndex i = ui->dbgPracow->currentIndex();
    // A hidden current row counts as no choice, so the card never prints a person the filter has
    // hidden.
    if (!i.isValid() || ui->dbgPracow->isRowHidden(i.row()))
        return false;
    const QStandardItem *n = m_model->item(i.row(), 0);
    w.idOsoby = n->data(kRolaId).toInt();
    w.plec = n->data(kRolaPlec).toInt();
    w.nazwisko = n->text();
    w.imie = m_model->item(i.row(), 1)->text();
    w.pesel = m_model->item(i.row(), 2)->text();
    QTreeWidget *drzewo = StrukturaDrzewa::glowneDrzewo();
    // The root Id comes from the first top-level item of the main structure tree, or is 0 when
    // there is no tree or it is empty.
    w.idKorzenia = drzewo && drzewo->topLevelItemCount() > 0
                       ? StrukturaDrzewa::IdKorzenia(drzewo->topLevelItem(0))
                       : 0;
    w.od = ui->dOd->date();
    w.doDnia = ui->dDo->date();
    w.ryzyko = ui->cbRyzyko->isChecked();
    w.wypadki = ui->cbWypadki->isChecked();
    w.bhp = ui->cbBHP->isChecked();
    w.okres = ui->cbOkres->isChecked();
    w.krotnosci = ui->cbKrotn->isEnabled() && ui->cbKrotn->isChecked();
    w.bhpStanowiskowe = ui->cbPracStan->isChecked();
    w.bhpOgolne = ui->cbPracOg->isChecked();
    w.bhpWgNazw = false; // the options have no ordering of safety groups by name
    return true;
}

void TfrmWydrPrac::Wlacz(int tryb)
{
    // Safety equipment asked for with neither station nor general lists is refused before anything
    // is prepared.
    if (ui->cbBHP->isChecked() && !ui->cbPracStan->isChecked() && !ui->cbPracOg->isChecked()) {
        Messages::warning(QStringLiteral("Błąd. Nie zaznaczony rodzaj list BHP."));
        return;
    }
    KartaPracownika::Wybor w;
    if (!wybor(w)) {
        Messages::warning(QStringLiteral("Nie wybrano pracownika"));
        return;
    }
    KartaPracownika &k = karta();
    // The run's tables and queries go on every path.
    const auto zakonczenie = qScopeGuard([&k] { k.zakoncz(); });
    if (!k.przygotuj(w)) {
        Messages::error(k.blad());
        return;
    }
    // The run shows its own message when it fails.
    WykonajWydruk(k.raport(), tryb, ui->eStopka->text(), QStringLiteral("WydrPrac"));
}
