/*
 * Lists the attachments of one owner (IdTyp, Typ) and lets the user add, modify, delete, preview
 * and print them. przygotuj sets the owner, rights and title and empties the list. The rows are
 * read from OZALACZNIK when the program shows the dialog, and again after every edit or delete,
 * keeping the cursor on the same attachment by Id. m_wiersze holds the rows in grid order, so
 * biezacy maps the current grid row to its attachment. Adds and modifications go through the
 * shared TfrmZalSzcz dialog, which writes the row itself.
 */
#include "records/attachments/TfrmZalaczniki.h"

#include "ui_TfrmZalaczniki.h"

#include "core/formats/BrakDaty.h"
#include "core/widgets/DopasowanieKontrolek.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/Openers.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/attachments/TfrmZalSzcz.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>

using namespace brym;

TfrmZalaczniki *frmZalaczniki = nullptr;

TfrmZalaczniki::TfrmZalaczniki(QWidget *parent) : QDialog(parent), ui(this, &frmZalaczniki)
{
    // Its copy of the shared connection goes before the connection is switched or removed.
    brym::przyZamykaniuPolaczenia(this, [this] { m_srodowisko.db = QSqlDatabase(); });
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    ui->eStopka->clear();
    ui->DBGrid1->verticalHeader()->setVisible(false);
    // The title column takes all remaining width, while the number and date columns are at least
    // as wide as their titles.
    ui->DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int kolumna : {0, 2, 3})
        brym::poszerzDoTytulu(*ui->DBGrid1, kolumna);
    connect(ui->bDodaj, &QPushButton::clicked, this, guarded(this, &TfrmZalaczniki::bDodajClick));
    connect(ui->bModyfikuj, &QPushButton::clicked, this, guarded(this, &TfrmZalaczniki::bModyfikujClick));
    connect(ui->bUsun, &QPushButton::clicked, this, guarded(this, &TfrmZalaczniki::bUsunClick));
    connect(ui->BitBtnWithColor2, &QPushButton::clicked, this, guarded(this, &TfrmZalaczniki::bPodgladClick));
    connect(ui->bWydruk, &QPushButton::clicked, this, guarded(this, &TfrmZalaczniki::bWydrukClick));
    connect(ui->bOK, &QPushButton::clicked, this, &QDialog::accept);
    // The report prints the attachment under the cursor: without one there is nothing to print.
    connect(ui->DBGrid1, &QTableWidget::currentCellChanged, this, [this] { ustawPrzyciskiRaportu(); });
    // Disables the report buttons at first, since the grid starts with no current row.
    ustawPrzyciskiRaportu();
    if (!frmZalaczniki)
        frmZalaczniki = this;
    ui.pamietajUklad();
}

TfrmZalaczniki::~TfrmZalaczniki() = default;

void TfrmZalaczniki::WykonajForm(const SrodowiskoSlownikow &srodowisko, int idTyp, int typ,
                                 const QString &nazwaStanowiska, const UruchomOkno &uruchom)
{
    przygotuj(srodowisko, idTyp, typ, nazwaStanowiska);
    uruchom(this);
}

void TfrmZalaczniki::przygotuj(const SrodowiskoSlownikow &srodowisko, int idTyp, int typ,
                               const QString &nazwaStanowiska)
{
    m_srodowisko = srodowisko;
    m_idTyp = idTyp;
    m_typ = typ;
    m_wiersze.clear();
    ui->DBGrid1->setRowCount(0);
    setWindowTitle(QStringLiteral(" Załączniki do stanowiska: ") + nazwaStanowiska);
    // prawo 1 means read-only and disables add, modify and delete; any other value enables them.
    const bool zapis = srodowisko.prawo != 1;
    ui->bDodaj->setEnabled(zapis);
    ui->bModyfikuj->setEnabled(zapis);
    ui->bUsun->setEnabled(zapis);
    // numStr decides whether a footer text can be entered for the report.
    ui->lStopka->setEnabled(srodowisko.numStr);
    ui->eStopka->setEnabled(srodowisko.numStr);
}

void TfrmZalaczniki::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Only a show made by the program reloads the list.
    if (!event->spontaneous())
        runGuarded([this] { otworzListe(); });
}

void TfrmZalaczniki::otworzListe()
{
    // The current attachment is remembered before the reload so the cursor can return to it.
    const std::optional<TZalacznik> byl = biezacy();
    QSqlQuery q = sqlRun(m_srodowisko.db,
                         QStringLiteral(" SELECT Id, IDTYP, TYP, NRZAL, TYTUL, TRESC, DATAWPR, DATAWAZ FROM OZALACZNIK"
                                        " WHERE IDTyp = ? AND Typ = ?"),
                         {m_idTyp, m_typ});
    QList<TZalacznik> wiersze;
    while (sqlNext(q)) // a text read only in part fails the list instead of showing that part
        wiersze.append(TZalacznik::CreateZDanymi(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                                 q.value(3).toInt(), q.value(4).toString(), q.value(5).toString(),
                                                 dzienZBazy(q.value(6)), dzienZBazy(q.value(7))));
    // m_wiersze is replaced only after every row has been read, so a failed read leaves the
    // previous list and grid as they were.
    m_wiersze = wiersze;
    QTableWidget *grid = ui->DBGrid1;
    // Signals are blocked so currentCellChanged does not fire while rows are rebuilt. ustawBiezacy
    // updates the buttons afterwards.
    const QSignalBlocker cicho(grid);
    grid->setRowCount(0);
    grid->setRowCount(int(m_wiersze.size()));
    // The cursor goes to the first row, or to the row of the previous attachment if it is still
    // there. After a delete that Id is gone, so the cursor lands on row 0, or nowhere on an empty
    // list.
    int biezacyWiersz = m_wiersze.isEmpty() ? -1 : 0;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        const TZalacznik &z = m_wiersze.at(w);
        const QString teksty[] = {QString::number(z.NrZal), z.Tytul, tekstDnia(z.DataWpr), tekstDnia(z.DataWaz)};
        for (int k = 0; k < 4; ++k)
            grid->setItem(w, k, new QTableWidgetItem(teksty[k]));
        if (byl && byl->Id == z.Id)
            biezacyWiersz = w;
    }
    ustawBiezacy(biezacyWiersz);
}

std::optional<TZalacznik> TfrmZalaczniki::biezacy() const
{
    const int w = ui->DBGrid1->currentRow();
    if (w < 0 || w >= m_wiersze.size())
        return std::nullopt;
    return m_wiersze.at(w);
}

void TfrmZalaczniki::ustawBiezacy(int wiersz)
{
    if (wiersz < 0)
        ui->DBGrid1->setCurrentCell(-1, -1);
    else
        ui->DBGrid1->setCurrentCell(wiersz, 1);
    ustawPrzyciskiRaportu();
}

// The attachment is taken by value. WykonajForm replaces this copy with what it wrote, including a
// new key, which is then found in the reloaded list.
void TfrmZalaczniki::edytuj(TZalacznik zalacznik)
{
    if (!frmZalSzcz)
        new TfrmZalSzcz;   // kept until exit
    const bool zapisany = frmZalSzcz->WykonajForm(zalacznik, m_srodowisko.db, m_srodowisko.dataOdniesienia,
                                                  uruchomSzczegoly);
    // The list is reloaded whether or not the dialog wrote anything.
    otworzListe();
    if (zapisany)
        for (int w = 0; w < m_wiersze.size(); ++w)
            if (m_wiersze.at(w).Id == zalacznik.Id)
                ustawBiezacy(w);
}

void TfrmZalaczniki::bDodajClick()
{
    edytuj(TZalacznik::Create(m_idTyp, m_typ, m_srodowisko.dataOdniesienia));
}

void TfrmZalaczniki::bModyfikujClick()
{
    const std::optional<TZalacznik> z = biezacy();
    if (!z)
        return;
    // The copy takes the window's owner keys rather than the ones read from the row.
    edytuj(TZalacznik::CreateZDanymi(z->Id, m_idTyp, m_typ, z->NrZal, z->Tytul, z->Tresc, z->DataWpr, z->DataWaz));
}

void TfrmZalaczniki::bUsunClick()
{
    const std::optional<TZalacznik> z = biezacy();
    if (!z)
        return;
    if (Messages::question(QStringLiteral("Usunąć wskazany załącznik ?"), QStringLiteral("Usunąć załącznik ?"))
        != Answer::Yes)
        return;
    // The delete runs in its own transaction. A failure throws, and the list is then not reloaded.
    inTransaction(m_srodowisko.db, [&] {
        sqlRun(m_srodowisko.db, QStringLiteral("DELETE FROM OZALACZNIK WHERE ID = ?"), {z->Id});
    });
    otworzListe();
}

void TfrmZalaczniki::ustawPrzyciskiRaportu()
{
    const bool jest = biezacy().has_value();
    ui->BitBtnWithColor2->setEnabled(jest);
    ui->bWydruk->setEnabled(jest);
}

// The attachment report, of the printouts: mode 2 previews, 1 prints.
void TfrmZalaczniki::raport(int tryb)
{
    const std::optional<TZalacznik> z = biezacy();
    if (!z)
        return;
    // The report gets the attachment's Id, the mode, the dates checkbox and the footer text.
    Openers::open(opener::kRaportZalacznika, this,
                  {z->Id, tryb, ui->cbDaty->isChecked(), ui->eStopka->text()});
}

void TfrmZalaczniki::bPodgladClick() { raport(2); }

void TfrmZalaczniki::bWydrukClick() { raport(1); }
