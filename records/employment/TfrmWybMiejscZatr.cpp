/*
 * Lets the caller pick one of a person's station assignments. wypelnij loads the OStrukt and
 * OPracow join into the list: each item shows Kod and SkrotNazwa and keeps the station id under
 * kRolaStanowiska. WykonajForm decides whether the list has to be shown at all, and runs it
 * through the replaceable uruchom only when more than one assignment is listed. wybrana then reads
 * the selection back. OK stays disabled until an item is selected.
 */
#include "records/employment/TfrmWybMiejscZatr.h"

#include "ui_TfrmWybMiejscZatr.h"

#include "platform/Guard.h"
#include "platform/SqlRun.h"
#include "core/formats/PolskiPorzadek.h"

using namespace brym;

// Set by the constructor to the first instance constructed; later instances leave it unchanged.
TfrmWybMiejscZatr *frmWybMiejscZatr = nullptr;

// Starts as the modal runner; WykonajForm calls it only when more than one item is listed.
brym::UruchomOkno TfrmWybMiejscZatr::uruchom = brym::uruchomModalnie;

namespace {
// Items keep the OStrukt.Id under this role, so the station is read back without parsing the item
// text.
constexpr int kRolaStanowiska = Qt::UserRole;
}

TfrmWybMiejscZatr::TfrmWybMiejscZatr(QWidget *parent) : QDialog(parent), ui(this, &frmWybMiejscZatr)
{
    ui->setupUi(this);
    setProperty("HelpContext", 31510);
    // Disabled at first because the list has no selection until the user picks one; wypelnij also
    // clears the selection when it ends.
    ui->bOK->setEnabled(false);
    // OK means a choice: it is usable only while an item is selected.
    connect(ui->lbMiejsc, &QListWidget::itemSelectionChanged, this, brym::guarded([this] {
        ui->bOK->setEnabled(!ui->lbMiejsc->selectedItems().isEmpty());
    }));
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded(this, &TfrmWybMiejscZatr::bOKClick));
    if (!frmWybMiejscZatr)
        frmWybMiejscZatr = this;
}

TfrmWybMiejscZatr::~TfrmWybMiejscZatr() = default;

void TfrmWybMiejscZatr::bOKClick()
{
    // A second guard besides the disabled button: the dialog is accepted only with a selection, so
    // wybrana has something to return.
    if (!ui->lbMiejsc->selectedItems().isEmpty())
        accept();
}

int TfrmWybMiejscZatr::wypelnij(const QSqlDatabase &db, int idOsoby, int idStan)
{
    ui->lbMiejsc->clear();
    // The join gives one row per OPracow assignment, so a station held twice by the person appears
    // twice. The person's id is bound as a value, not spliced into the text.
    QString sql = QStringLiteral(" SELECT OStrukt.Id, Kod, SkrotNazwa FROM OStrukt,OPracow"
                                 " WHERE OStrukt.Id=OPracow.IdStan AND Opracow.IdPrac= ?");
    QVariantList wartosci{idOsoby};
    // Station 0 means no filter. Any other id narrows the list to that station's assignments,
    // which gives mode 1 a count to test.
    if (idStan != 0) {
        sql += QStringLiteral(" AND OStrukt.Id= ?");
        wartosci << idStan;
    }
    // Ordered by station code in Polish collation, then by start date, so two assignments to one
    // station stay next to each other in time order.
    sql += QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("OStrukt.Kod"), 50}})
           + QStringLiteral(", OPracow.DataZatr");
    QSqlQuery q = sqlRun(db, sql, wartosci);
    while (q.next()) {
        auto *item = new QListWidgetItem(q.value(1).toString() + QStringLiteral(" - ") + q.value(2).toString(),
                                         ui->lbMiejsc);
        item->setData(kRolaStanowiska, q.value(0).toInt());
    }
    // No row is left current or selected, so OK stays disabled and wybrana returns false until the
    // user picks an item.
    ui->lbMiejsc->setCurrentRow(-1);
    ui->lbMiejsc->clearSelection();
    return ui->lbMiejsc->count();
}

bool TfrmWybMiejscZatr::wybrana(QString &tekst, int &idStan) const
{
    const QList<QListWidgetItem *> wybrane = ui->lbMiejsc->selectedItems();
    if (wybrane.isEmpty())
        return false;
    tekst = wybrane.first()->text();
    idStan = wybrane.first()->data(kRolaStanowiska).toInt();
    return true;
}

void TfrmWybMiejscZatr::WykonajForm(const QSqlDatabase &db, int idOsoby, int tryb, QString &tekst, int &idStan)
{
    // Reads item 0, so it is called only after wypelnij has returned at least one row.
    auto wezPierwsza = [&] {
        tekst = ui->lbMiejsc->item(0)->text();
        idStan = ui->lbMiejsc->item(0)->data(kRolaStanowiska).toInt();
    };
    // Example with station 7: if the person still has an assignment to 7, the first such item is
    // taken at once. If not, idStan and tekst are reset and the whole list follows. Any mode other
    // than 1 goes straight to the whole list.
    if (tryb == 1 && idStan != 0) {
        if (wypelnij(db, idOsoby, idStan) > 0) {
            wezPierwsza();
            return;
        }
        // The person is no longer assigned to that station: choose again among his stations.
        idStan = 0;
        tekst.clear();
    }
    const int wiersze = wypelnij(db, idOsoby);
    if (wiersze == 0) {
        idStan = 0;
        tekst.clear();
        return;
    }
    if (wiersze == 1) {
        wezPierwsza();
        return;
    }
    // On Cancel the values stay as they were when the dialog opened, which in mode 1 means already
    // reset to 0 and empty text.
    if (uruchom(this) == QDialog::Accepted)
        wybrana(tekst, idStan);
}
