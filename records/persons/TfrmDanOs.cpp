/*
 * Lists persons' data in one grid fed by one of four row models: all persons (editable in place),
 * persons employed at stations of the accessible structure, those employed under the selected tree
 * node, and those with an open enterprise period but no current station. rgFiltrClick picks the
 * model and sets the buttons from the user's rights; ustawFiltr lays a name or PESEL prefix, a
 * person-type filter, an optional outside filter and a station person set over all four. An
 * in-place edit is tracked through m_wierszEdycji and stored by tbDanOsPost under the persons'
 * guard. Actions that change the row or the list, or close the window, store it first and stay put
 * when that fails.
 */
#include "records/persons/TfrmDanOs.h"

#include "ui_TfrmDanOs.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/Openers.h"
#include "core/settings/ProgramState.h"
#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/staffing/ZapisOkresow.h"
#include "platform/SqlRun.h"
#include "platform/BgrColor.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "records/shared/DelegatListy.h"
#include "records/persons/PolaOsoby.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmChorZawRent.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/employment/TfrmOStanZatr.h"
#include "records/employment/TfrmPrzypPrac.h"
#include "records/shared/WyborWiersza.h"
#include "records/persons/ZapisOsoby.h"
#include "records/employment/ZmianaStanuZatr.h"
#include "core/formats/PolskiPorzadek.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>

using namespace brym;

// The first window built registers itself here.
TfrmDanOs *frmDanOs = nullptr;

namespace {

// A value of a row by a field index looked up before (-1: a field the statement lacks).
const QVariant &wartosc(const brym::QueryTableModel::Row &r, int pole)
{
    // A reference to a static is returned, so the result stays valid after the call even for a
    // missing field.
    static const QVariant brak;
    return pole >= 0 && pole < r.size() ? r.at(pole) : brak;
}

// Whether the text of a value begins with the prefix, in any case; a text is read in place.
bool zaczynaSieOd(const QVariant &v, const QString &prefiks)
{
    // Values of other types go through toString, so a numeric value still matches a typed prefix.
    if (v.metaType().id() == QMetaType::QString)
        return static_cast<const QString *>(v.constData())->startsWith(prefiks, Qt::CaseInsensitive);
    return v.toString().startsWith(prefiks, Qt::CaseInsensitive);
}

// All four person statements select these same columns, so the shared column set and the filters
// find the same fields in each model.
const QString kKolumnyOsoby = QStringLiteral(
    "Nazwisko, Imie, IdOsoby, Pesel, Plec, ImOjca, DataUr, MiejsceUr, NIP, KodPocz, Miejscow, "
    "Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, TypSlBhp, KompSlBhp, NEP");

// A typed birth date: an empty text is NULL, a text that is no date is refused with a warning.
QVariant dataUrodzenia(const QString &tekst)
{
    // A null QDateTime stores NULL, while the default QVariant returned after a refusal stores
    // nothing.
    if (tekst.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    if (!przyjmijWartoscOsoby(pola::DataUr, tekst))
        return {};
    // A valid text is stored as midnight of that day.
    return QDateTime(FormatyProgramu::parseDate(tekst.trimmed()), QTime(0, 0));
}

// The grid's columns: the person's values in their order, each text cut to its column's
// length, the coded ones shown by their texts, the birth date in the short date format.
QList<QueryTableModel::Column> kolumnySiatki()
{
    QList<QueryTableModel::Column> kolumny;
    // Grid column i - 1 shows value i, in the order of pola::Indeks.
    for (int i = 1; i <= pola::kLiczba; ++i) {
        const PoleOsoby &pole = poleOsoby(i);
        QueryTableModel::Column c;
        c.field = pole.kolumna;
        c.title = pole.tytul;
        if (i == pola::DataUr) {
            c.text = [](const QVariant &v) { return v.isNull() ? QString() : FormatyProgramu::formatDate(v.toDate()); };
            c.value = dataUrodzenia;
        } else if (pole.kodowane()) {
            // The lambdas hold a reference to the PoleOsoby returned by poleOsoby, so that object
            // must outlive the models.
            c.text = [&pole](const QVariant &v) { return pole.tekstKodu(v); };
            c.value = [&pole](const QString &t) { return pole.kodTekstu(t); };
        } else {
            // Refused by the person's rules with their message; the delegate keeps the text typed.
            c.value = [i](const QString &t) { return przyjmijWartoscOsoby(i, t) ? QVariant(t) : QVariant(); };
        }
        kolumny << c;
    }
    return kolumny;
}

// Refused by the grid: a number another person holds.
QString tekstIstniejacegoNumeru(const QString &identyfikator)
{
    return QStringLiteral("Pracownik o takim numerem ") + identyfikator + QStringLiteral(" istnieje już w bazie danych");
}

// Work-station Ids as a comma list; "0" (no station) for none.
QString listaId(const QList<int> &ids)
{
    // For example, {4, 7} gives "4,7". An empty list gives "0", so the IN list in the statement is
    // never empty.
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return t.isEmpty() ? QStringLiteral("0") : t.join(QLatin1Char(','));
}

} // namespace

TfrmDanOs::TfrmDanOs(QWidget *parent)
    : QDialog(parent), ui(this, &frmDanOs),
      m_tbDanOs(std::make_unique<QueryTableModel>()), m_qryIdZatr(std::make_unique<QueryTableModel>()),
      m_qryGetIdPrac(std::make_unique<QueryTableModel>()), m_qryIdPrac(std::make_unique<QueryTableModel>())
{
    ui->setupUi(this);
    setProperty("HelpContext", 31000);
    // The four models share one column set, so a row looks and converts the same in every list.
    const auto kolumny = kolumnySiatki();
    for (QueryTableModel *m : {m_tbDanOs.get(), m_qryIdZatr.get(), m_qryGetIdPrac.get(), m_qryIdPrac.get()})
        m->setColumns(kolumny);
    // Only the all-persons model is given the edit handler; edits are checked and tracked for that
    // model alone.
    m_tbDanOs->setEditHandler([this](int w, const QString &p, const QVariant &v) { return edycjaPola(w, p, v); });
    // Coded values are chosen from the texts of their codes (grid column k shows value k + 1).
    ui->grDanOs->setItemDelegate(new DelegatListy([](int k) {
        return k >= 0 && k < pola::kLiczba ? poleOsoby(k + 1).pozycje : QStringList();
    }, this));

    // Each statement is kept as a list of text lines so that entry 1 (the FROM) and entry 6 (the
    // station condition) can be replaced for each list. The order is Polish alphabetical on the
    // surname, then IdOsoby.
    const QString wybor = QStringLiteral("SELECT DISTINCT ") + kKolumnyOsoby;
    const QString wgNazwisk = QStringLiteral("ORDER BY ") + porzadekPolski({{QStringLiteral("Nazwisko"), 50}})
                              + QStringLiteral(", IdOsoby");
    // DISTINCT shows a person once even when he holds several current stations at the reference
    // date.
    m_idZatr = {wybor, QStringLiteral("FROM ODanOs,OPracow "),
                QStringLiteral("WHERE ((ODanOs.IdOsoby=OPracow.IdPrac) AND"),
                QStringLiteral("(OPracow.DataZatr <= :nowdata) AND"),
                QStringLiteral("((OPracow.DataZak IS NULL) OR "),
                QStringLiteral("(OPracow.DataZak > :nowdata))) "), QString(),
                wgNazwisk};
    m_getIdPrac = {wybor, QStringLiteral("FROM ODanOs,OPracow"),
                   QStringLiteral("WHERE ((ODanOs.IdOsoby=OPracow.IdPrac) AND"),
                   QStringLiteral("(OPracow.DataZatr <= :nowdata) AND"),
                   QStringLiteral("((OPracow.DataZak IS NULL) OR "),
                   QStringLiteral("(OPracow.DataZak > :nowdata)) AND"),
                   QStringLiteral("(OPracow.IdStan IN (0)))"), wgNazwisk};
    // Persons with an enterprise period open at the reference date and no OPracow row without an
    // end date, that is, with no station held now.
    m_idPrac = {wybor, QStringLiteral("FROM ODanOs,OStanZatr"),
                QStringLiteral("WHERE ((ODanOs.IdOsoby=OStanZatr.IdPrac) AND"),
                QStringLiteral("(OStanZatr.DataZatr <= :nowdata) AND"),
                QStringLiteral("((OStanZatr.DataZwol IS NULL) OR "),
                QStringLiteral("(OStanZatr.DataZwol > :nowdata)) AND"),
                QStringLiteral("(ODanOs.IdOsoby NOT IN   "),
                QStringLiteral("(SELECT  IdPrac FROM OPracow"),
                QStringLiteral("WHERE (Opracow.DataZak IS NULL))))"), wgNazwisk};

    // The radio buttons are made later by ustawPozycjeListy; each button's id is its position in
    // the list.
    m_grupaListy = new QButtonGroup(this);
    connect(m_grupaListy, &QButtonGroup::idClicked, this, brym::guarded([this](int) { rgFiltrClick(); }));
    connect(ui->rbNazwisko, &QRadioButton::clicked, this, brym::guarded([this] { rgFiltrClick(); }));
    connect(ui->rbPesel, &QRadioButton::clicked, this, brym::guarded([this] { rgFiltrClick(); }));
    connect(ui->cbFiltr, &QCheckBox::clicked, this, brym::guarded([this] { cbFiltrClick(); }));
    connect(ui->bPokaz, &QPushButton::clicked, this, brym::guarded([this] { bPokazClick(); }));
    connect(ui->cbCywilni, &QCheckBox::clicked, this, brym::guarded([this] { TypPracFiltr(); }));
    connect(ui->cbOperacyjni, &QCheckBox::clicked, this, brym::guarded([this] { TypPracFiltr(); }));
    connect(ui->bDodaj, &QPushButton::clicked, this, brym::guarded([this] { bDodajClick(); }));
    connect(ui->bModyf, &QPushButton::clicked, this, brym::guarded([this] { bModyfClick(); }));
    connect(ui->bUsun, &QPushButton::clicked, this, brym::guarded([this] { bUsunClick(); }));
    connect(ui->bUsun_jk, &QPushButton::clicked, this, brym::guarded([this] { bUsun_jkClick(); }));
    connect(ui->bZatrudnienie, &QPushButton::clicked, this, brym::guarded([this] { bZatrudnienieClick(); }));
    connect(ui->bChorZaw, &QPushButton::clicked, this, brym::guarded([this] { bChorZawClick(); }));
    connect(ui->bPrzyp, &QPushButton::clicked, this, brym::guarded([this] { bPrzypClick(); }));
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded(this, &QDialog::accept));
    connect(ui->bAnuluj, &QPushButton::clicked, this, brym::guarded(this, &QDialog::reject));
    connect(ui->bZamknij, &QPushButton::clicked, this, brym::guarded(this, &QDialog::reject));
    connect(ui->grDanOs, &QAbstractItemView::doubleClicked, this, brym::guarded([this] { grDanOsDblClick(); }));
    ui->grDanOs->installEventFilter(this);
    // These stay hidden until przygotujListe, przygotujWybor or the name filter's checkbox shows
    // them.
    ui->bModyf->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(ui->bOK), static_cast<QWidget *>(ui->bAnuluj),
                       static_cast<QWidget *>(ui->eFiltr), static_cast<QWidget *>(ui->bPokaz),
                       static_cast<QWidget *>(ui->rgPoleFiltr)})
        w->setVisible(false);
    if (!frmDanOs)
        frmDanOs = this;
    ui.pamietajUklad();
}

TfrmDanOs::~TfrmDanOs() = default;

SrodowiskoOsob &TfrmDanOs::env() const { return srodowiskoOsob(); }

QueryTableModel *TfrmDanOs::model(Zrodlo z) const
{
    switch (z) {
    case Zrodlo::tbDanOs: return m_tbDanOs.get();
    case Zrodlo::qryIdZatr: return m_qryIdZatr.get();
    case Zrodlo::qryGetIdPrac: return m_qryGetIdPrac.get();
    case Zrodlo::qryIdPrac: return m_qryIdPrac.get();
    case Zrodlo::Brak: break;
    }
    return nullptr;
}

// Sets the window up as a plain list. Clearing m_wybor makes listaZeStruktury use the selected
// node as it is, and the outside filter is dropped.
void TfrmDanOs::przygotujListe(bool edycjaNiedostepna)
{
    m_edycjaNiedostepna = edycjaNiedostepna;
    for (QWidget *w : {static_cast<QWidget *>(ui->bZamknij), static_cast<QWidget *>(ui->bUsun),
                       static_cast<QWidget *>(ui->bUsun_jk), static_cast<QWidget *>(ui->bZatrudnienie)})
        w->setVisible(true);
    ui->cbFiltr->setChecked(false);
    m_filtrBazowy = nullptr;
    m_wybor = false;
}

// The outside filter takes effect when FormShow runs ustawFiltr.
void TfrmDanOs::przygotujWybor(std::function<bool(int)> filtrBazowy)
{
    m_filtrBazowy = std::move(filtrBazowy);
    ui->bOK->setVisible(true);
    ui->bAnuluj->setVisible(true);
    m_wybor = true;
    ustawPozycjeListy();
    // Position 2 of the full list and position 1 of the two-item list are both "ze struktury".
    const int zeStruktury = env().aOsobWysw == 2 ? 2 : 1;
    if (auto *b = m_grupaListy->button(zeStruktury))
        b->setChecked(true);
}

void TfrmDanOs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for, not a restore by the window system, reload the data.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

void TfrmDanOs::ustawPozycjeListy()
{
    // Users with aOsobWysw 0 get only two items. The buttons are rebuilt only when the texts
    // differ.
    QStringList pozycje{QStringLiteral("wszystkie"), QStringLiteral("zatrudnione"),
                        QStringLiteral("ze struktury"), QStringLiteral("bez przydziału")};
    if (env().aOsobWysw == 0)
        pozycje = {QStringLiteral("zatrudnione"), QStringLiteral("ze struktury")};
    if (pozycje == pozycjeListy())
        return;
    const int zaznaczona = m_grupaListy->checkedId();
    for (QAbstractButton *b : m_grupaListy->buttons()) {
        m_grupaListy->removeButton(b);
        delete b;
    }
    for (int i = 0; i < pozycje.size(); ++i) {
        auto *rb = new QRadioButton(pozycje.at(i), ui->rgFiltr);
        rb->setObjectName(QStringLiteral("rgFiltr%1").arg(i));
        ui->rgFiltr->layout()->addWidget(rb);
        m_grupaListy->addButton(rb, i);
    }
    // The checked position is kept when it still exists, otherwise item 0 is checked. For example,
    // item 3 of the four-item list becomes item 0 of the two-item list; checkedId -1 (none
    // checked) also gives item 0.
    m_grupaListy->button(zaznaczona >= 0 && zaznaczona < pozycje.size() ? zaznaczona : 0)->setChecked(true);
    // The modify button, which edits through TfrmDanOsOgr, is offered only to users with aOsobWysw
    // 0.
    ui->bModyf->setVisible(env().aOsobWysw == 0);
}

QStringList TfrmDanOs::pozycjeListy() const
{
    QStringList p;
    for (QAbstractButton *b : m_grupaListy->buttons())
        p << b->text();
    return p;
}

void TfrmDanOs::ustawListe(int indeks)
{
    // The list is rebuilt before the choice so that an index of the full list is not lost on a
    // narrower one.
    ustawPozycjeListy();
    if (auto *b = m_grupaListy->button(indeks))
        b->setChecked(true);
    rgFiltrClick();
}

void TfrmDanOs::FormShow()
{
    ustawPozycjeListy();
    // aOsob 1 (view only) turns this window into a close-only list.
    const bool tylkoOdczyt = env().aOsob == 1;
    if (tylkoOdczyt) {
        ui->bOK->setVisible(false);
        ui->bAnuluj->setVisible(false);
        ui->bZamknij->setVisible(true);
    }
    runGuarded([this] {
        // The load runs on its own guard, so a failed load still lets the rest of the showing run.
        m_tbDanOs->load(env().db,
            QStringLiteral("SELECT ") + kKolumnyOsoby
                + QStringLiteral(", DataINSERT, UzytkINSERT, DataUPDATE, UzytkUPDATE FROM ODanOs ORDER BY ")
                + porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
                + QStringLiteral(", Pesel, IdOsoby"));
    });
    // After a reload no row is being edited.
    m_wierszEdycji = -1;
    m_nowy = false;
    ustawFiltr();
    rgFiltrClick();
    ui->pPolicja->setVisible(env().operacyjni);
    ui->bChorZaw->setVisible(env().operacyjni);
    // With the Operacyjni section both person types are shown, and m_filtrTypu -1 means no type
    // filter.
    if (env().operacyjni) {
        ui->cbCywilni->setChecked(true);
        ui->cbOperacyjni->setChecked(true);
        m_cywilniPokazani = m_operacyjniPokazani = true;
        m_filtrTypu = -1;
    }
    // The filter is laid again with the prefix cleared, so a reopened window shows every row of
    // the chosen list.
    m_filtrNazwy.clear();
    ustawFiltr();
    ustawKolumny();
    // View-only rights end with the buttons off, no editing, and the grid recoloured to match.
    if (tylkoOdczyt) {
        ustawCztery(false);
        m_tbDanOs->setEditable(false);
        pokolorujSiatke();
    }
}

void TfrmDanOs::ustawKolumny()
{
    // Hidden columns get their width as well.
    for (int i = 1; i <= pola::kLiczba; ++i) {
        ui->grDanOs->setColumnHidden(i - 1, !poleOsobyWidoczne(i, env().identPracow, env().operacyjni));
        ui->grDanOs->setColumnWidth(i - 1, szerokoscKolumnyOsoby(*ui->grDanOs, i));
    }
}

void TfrmDanOs::ustawCztery(bool wlaczone)
{
    ui->bDodaj->setEnabled(wlaczone);
    ui->bUsun->setEnabled(wlaczone);
    ui->bUsun_jk->setEnabled(wlaczone);
    ui->bModyf->setEnabled(wlaczone);
}

void TfrmDanOs::pokaz(Zrodlo zrodlo)
{
    m_zrodlo = zrodlo;
    // The model and selection model are swapped only when the source changes. WyborWiersza asks
    // zgodaNaWiersz before the current row moves, so a row that cannot be stored holds the cursor.
    // Qt deletes neither the replaced selection models, so both are deleted here.
    if (ui->grDanOs->model() != model(zrodlo)) {
        // The cursor leaves a row being edited only when the row is stored.
        QItemSelectionModel *poprzedni = ui->grDanOs->selectionModel();
        ui->grDanOs->setModel(model(zrodlo));
        QItemSelectionModel *domyslny = ui->grDanOs->selectionModel();
        ui->grDanOs->setSelectionModel(new WyborWiersza(model(zrodlo), ui->grDanOs,
                                                        [this](int wiersz) { return zgodaNaWiersz(wiersz); }));
        delete domyslny;
        delete poprzedni;
    }
    ustawKolumny();
    // The row-change connection is made again each time because the selection model may be new.
    // Resetting m_ostatniWiersz makes the first row's change always reach zmianaWiersza.
    disconnect(m_polaczenieWiersza);
    m_polaczenieWiersza = connect(ui->grDanOs->selectionModel(), &QItemSelectionModel::currentRowChanged,
                                  this, brym::guarded([this](const QModelIndex &cur) { zmianaWiersza(cur.row()); }));
    m_ostatniWiersz = -1;
    if (model(zrodlo)->rowCount() > 0)
        ustawBiezacyWiersz(0);
}

void TfrmDanOs::otworzIdZatr()
{
    if (m_tabela) // kept across actions: the server may have come back meanwhile
        m_tabela->odnow();
    // :nowdata is the reference date, so only employments current on that day are listed.
    m_qryIdZatr->loadNamed(env().db, sqlIdZatr(), {{QStringLiteral("nowdata"), env().dataOdniesienia}});
}

void TfrmDanOs::rgFiltrClick()
{
    // An edit that cannot be stored blocks the switch, and the radio button returns to the list
    // still shown.
    if (!tbDanOsPost()) {
        // The list stays as it is, and so does its choice.
        if (auto *b = m_grupaListy->button(m_listaPokazana))
            b->setChecked(true);
        return;
    }
    ui->StatusBar1->clear();
    ui->bZatrudnienie->setEnabled(false);
    // The meaning of a position depends on aOsobWysw. With 2: 0 all, 1 employed in the accessible
    // structure, 2 from the selected node, 3 without a station. Otherwise: 0 accessible structure,
    // 1 selected node.
    const int indeks = m_grupaListy->checkedId();
    const bool pelny = env().aOsob == 2;
    runGuarded([&] {
        if (env().aOsobWysw != 2) {
            if (indeks == 0) {
                ui->bZatrudnienie->setEnabled(true);
                ui->rgDanOsob->setTitle(QStringLiteral(" Dane osobowe pracowników zatrudnionych na stanowiskach z dostępnej struktury organizacyjnej "));
                QList<int> ids;
                // Stations under every top-level node (nrPoz 0) make up the accessible structure.
                for (int i = 0; i < env().drzewo.size(); ++i)
                    if (env().drzewo.at(i).nrPoz == 0)
                        ids << env().stanowiskaWezla(i);
                m_tabela.reset();
                ustawOsobyListy(Zrodlo::Brak, {});
                // Up to 401 station Ids go inline into an IN list. For more, with a transaction
                // open, the statement lists all current employments and the station check moves to
                // the person set of ustawOsobyListy. Otherwise a temporary table of the Ids is
                // joined. For example, 500 stations with no open transaction use the temporary
                // table.
                if (ids.size() <= 401) {
                    m_idZatr[1] = QStringLiteral(" FROM ODanOs,OPracow");
                    m_idZatr[6] = QStringLiteral(" AND (OPracow.IdStan IN (") + listaId(ids) + QStringLiteral("))");
                } else if (hasOpenTransaction(env().db)) {
                    m_idZatr[1] = QStringLiteral(" FROM ODanOs,OPracow");
                    m_idZatr[6] = QString();
                    ustawOsobyListy(Zrodlo::qryIdZatr, ids);
                } else {
                    m_tabela = std::make_unique<TabelaTymczasowa>(listaId(ids));
                    m_idZatr[1] = QStringLiteral(" FROM ODanOs,OPracow,") + m_tabela->nazwa();
                    m_idZatr[6] = QStringLiteral(" AND (OPracow.IdStan =") + m_tabela->nazwa() + QStringLiteral(".IdPom)");
                }
                otworzIdZatr();
                pokaz(Zrodlo::qryIdZatr);
                ui->bDodaj->setEnabled(true);
                ui->bModyf->setEnabled(true);
                ui->bUsun->setEnabled(false);
                ui->bUsun_jk->setEnabled(false);
            } else if (indeks == 1) {
                listaZeStruktury();
            } else {
                pokaz(Zrodlo::tbDanOs);
                if (pelny) {
                    ustawCztery(true);
                    ui->bZatrudnienie->setEnabled(true);
                }
            }
        } else {
            // Editing starts off and is turned on only for the all-persons list with full rights
            // while editing is available.
            m_tbDanOs->setEditable(false);
            if (indeks == 0) {
                pokaz(Zrodlo::tbDanOs);
                ui->rgDanOsob->setTitle(QStringLiteral(" Dane osobowe wszystkich pracowników "));
                ui->bZatrudnienie->setEnabled(true);
                if (!pelny) {
                    ustawCztery(false);
                } else if (m_edycjaNiedostepna) {
                    ui->StatusBar1->setText(QStringLiteral("Opcja modyfikacji i dodawania danych tymczasowo niedostępna. Spróbuj później."));
                    ustawCztery(false);
                } else {
                    ustawCztery(true);
                    m_tbDanOs->setEditable(true);
                }
            } else if (indeks == 1) {
                ui->rgDanOsob->setTitle(QStringLiteral(" Dane osobowe pracowników zatrudnionych na stanowiskach z dostępnej struktury organizacyjnej "));
                otworzIdZatr();
                pokaz(Zrodlo::qryIdZatr);
                ustawCztery(false);
            } else if (indeks == 2) {
                listaZeStruktury();
            } else if (indeks == 3) {
                ui->rgDanOsob->setTitle(QStringLiteral(" Dane osobowe pracowników nie przypisanych do stanowisk "));
                m_qryIdPrac->loadNamed(env().db, m_idPrac.join(QLatin1Char('\n')),
                                       {{QStringLiteral("nowdata"), env().dataOdniesienia}});
                pokaz(Zrodlo::qryIdPrac);
                ustawCztery(false);
            } else {
                pokaz(Zrodlo::tbDanOs);
                if (pelny) {
                    ustawCztery(true);
                    ui->bZatrudnienie->setEnabled(true);
                }
            }
        }
    });
    // Kept so that a blocked switch can check this list's button again.
    m_listaPokazana = m_grupaListy->checkedId();
    // Whatever the list, only full rights add, modify, delete and release.
    if (!pelny) {
        ustawCztery(false);
        m_tbDanOs->setEditable(false);
    }
    pokolorujSiatke();
}

void TfrmDanOs::listaZeStruktury()
{
    // The previous node's list, temporary table and person set are dropped before the new one is
    // built.
    m_qryGetIdPrac->clear();
    m_tabela.reset();
    ustawOsobyListy(Zrodlo::Brak, {});
    int wezel = env().wybranyWezel;
    // Without a valid selected node, the list falls back to item 0 and is shown again from the
    // start.
    if (wezel < 0 || wezel >= env().drzewo.size()) {
        if (auto *b = m_grupaListy->button(0))
            b->setChecked(true);
        rgFiltrClick();
        return;
    }
    // In choice mode a selected work station is replaced by its parent element, so persons at the
    // sibling stations are listed too. A parent not found in the tree leaves the station as it is.
    if (m_wybor && env().drzewo.at(wezel).typ == 1 && env().drzewo.at(wezel).idRodzica != 0) {
        const int rodzic = env().indeksElementu(env().drzewo.at(wezel).idRodzica);
        if (rodzic >= 0)
            wezel = rodzic;
    }
    const WezelStruktury &w = env().drzewo.at(wezel);
    ui->rgDanOsob->setTitle(QStringLiteral(" Dane osobowe pracowników zatrudnionych w: ") + w.kod
                            + QLatin1Char(' ') + w.skrotNazwa + QLatin1Char(' '));
    const QList<int> ids = env().stanowiskaWezla(wezel);
    // The same three ways as in rgFiltrClick. Here the transaction case keeps only persons who
    // have a station, and the person set narrows them to this node's stations.
    if (ids.size() <= 401) {
        m_getIdPrac[1] = QStringLiteral("FROM ODanOs,OPracow");
        m_getIdPrac[6] = QStringLiteral(" (OPracow.IdStan IN (") + listaId(ids) + QStringLiteral(")))");
    } else if (hasOpenTransaction(env().db)) {
        m_getIdPrac[1] = QStringLiteral("FROM ODanOs,OPracow");
        m_getIdPrac[6] = QStringLiteral(" (OPracow.IdStan IS NOT NULL))");
        ustawOsobyListy(Zrodlo::qryGetIdPrac, ids);
    } else {
        m_tabela = std::make_unique<TabelaTymczasowa>(listaId(ids));
        m_getIdPrac[1] = QStringLiteral(" FROM ODanOs,OPracow,") + m_tabela->nazwa();
        m_getIdPrac[6] = QStringLiteral(" (OPracow.IdStan =") + m_tabela->nazwa() + QStringLiteral(".IdPom))");
    }
    // Loaded with the reference date, like the other employment lists.
    m_qryGetIdPrac->loadNamed(env().db, sqlGetIdPrac(), {{QStringLiteral("nowdata"), env().dataOdniesienia}});
    pokaz(Zrodlo::qryGetIdPrac);
    ustawCztery(false);
}

void TfrmDanOs::ustawOsobyListy(Zrodlo zrodlo, const QList<int> &stanowiska)
{
    m_zrodloOsob = zrodlo;
    m_osobyListy.clear();
    // Brak clears the set, and with it the station check of every model. Otherwise the set holds
    // each person whose employment current at the reference date is at one of the stations.
    if (zrodlo != Zrodlo::Brak) {
        const QSet<int> wybrane(stanowiska.cbegin(), stanowiska.cend());
        // Checking the stations on the client keeps the statement free of a station list however
        // many Ids there are.
        QSqlQuery q = sqlRunNamed(env().db,
            QStringLiteral("SELECT IdPrac, IdStan FROM OPracow WHERE DataZatr <= :nowdata"
                           " AND (DataZak IS NULL OR DataZak > :nowdata)"),
            {{QStringLiteral("nowdata"), env().dataOdniesienia}});
        // A person employed at several listed stations is counted once by the set.
        while (q.next())
            if (wybrane.contains(q.value(1).toInt()))
                m_osobyListy.insert(q.value(0).toInt());
    }
    ustawFiltr();
}

QString TfrmDanOs::tabelaTymczasowa() const
{
    return m_tabela ? m_tabela->nazwa() : QString();
}

void TfrmDanOs::pokolorujSiatke()
{
    // The first colour is used only when adding is enabled, all persons are visible and the rights
    // are not view-only; every other case gets the second colour.
    const bool zolta = ui->bDodaj->isEnabled() && env().aOsobWysw == 2 && env().aOsob != 1;
    QPalette p = ui->grDanOs->palette();
    p.setColor(QPalette::Base, colorFromBgr(zolta ? 0xDFFFFF : 0xF3F3F3));
    ui->grDanOs->setPalette(p);
    // Edit triggers are on only while the editable all-persons list is shown; every other list is
    // read-only in the grid.
    ui->grDanOs->setEditTriggers(m_zrodlo == Zrodlo::tbDanOs && m_tbDanOs->isEditable()
                                     ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

QColor TfrmDanOs::kolorSiatki() const { return ui->grDanOs->palette().color(QPalette::Base); }
QString TfrmDanOs::tekstStatusu() const { return ui->StatusBar1->text(); }
bool TfrmDanOs::edytowalna() const { return m_zrodlo == Zrodlo::tbDanOs && m_tbDanOs->isEditable(); }

// Filters ----------------------------------------------------------------------------------

void TfrmDanOs::ustawFiltr(bool zawezenie)
{
    using Row = QueryTableModel::Row;
    using RowTest = QueryTableModel::RowTest;
    // Copies of the filter state are captured, so a filter laid now keeps its values when the
    // members change later.
    auto bazowy = m_filtrBazowy;
    const QString nazwa = m_filtrNazwy;
    const bool pesel = m_filtrPesel;
    const int typ = m_filtrTypu;
    QueryTableModel::Filter f;
    // With no criterion f stays empty, and the models show every row unless a person set applies.
    if (bazowy || !nazwa.isEmpty() || typ >= 0) {
        // The filter is a factory: given a model, it looks up the field indexes once and returns
        // the test for each row. For example, prefix "kow" on the surname with type 1 keeps
        // Kowalski with TYPPRAC 1 and drops him with TYPPRAC 0.
        f = [bazowy, nazwa, pesel, typ](const QueryTableModel &m) -> RowTest {
            const int id = m.fieldIndex(QStringLiteral("IDOSOBY"));
            const int pole = m.fieldIndex(pesel ? QStringLiteral("PESEL") : QStringLiteral("NAZWISKO"));
            const int typPrac = m.fieldIndex(QStringLiteral("TYPPRAC"));
            return [=](const Row &r) {
                if (bazowy && !bazowy(wartosc(r, id).toInt()))
                    return false;
                if (!nazwa.isEmpty() && !zaczynaSieOd(wartosc(r, pole), nazwa))
                    return false;
                return typ < 0 || wartosc(r, typPrac).toInt() == typ;
            };
        };
    }
    for (Zrodlo z : {Zrodlo::tbDanOs, Zrodlo::qryIdZatr, Zrodlo::qryGetIdPrac, Zrodlo::qryIdPrac}) {
        QueryTableModel::Filter filtr = f;
        // Only the model whose list the station person set belongs to gets the set, joined with
        // the other criteria.
        if (z == m_zrodloOsob) {
            // The list's stations are checked here rather than by its statement.
            filtr = [f, osoby = m_osobyListy](const QueryTableModel &m) -> RowTest {
                const int id = m.fieldIndex(QStringLiteral("IDOSOBY"));
                const RowTest test = f ? f(m) : RowTest();
                return [=](const Row &r) { return osoby.contains(wartosc(r, id).toInt()) && (!test || test(r)); };
            };
        }
        // Narrowing re-tests only the rows shown now; setting the filter re-tests them all.
        if (zawezenie)
            model(z)->narrowFilter(std::move(filtr));
        else
            model(z)->setFilter(std::move(filtr));
    }
}

void TfrmDanOs::cbFiltrClick()
{
    // Unchecking clears the prefix; checking only shows the filter's controls until Pokaż is
    // pressed.
    const bool on = ui->cbFiltr->isChecked();
    if (!on && !tbDanOsPost()) {   // the name filter stays while a row cannot be stored
        ui->cbFiltr->setChecked(true);
        return;
    }
    // The controls are shown with the checkbox checked and hidden with it unchecked.
    ui->eFiltr->setVisible(on);
    ui->bPokaz->setVisible(on);
    ui->rgPoleFiltr->setVisible(on);
    if (!on) {
        m_filtrNazwy.clear();
        ustawFiltr();
    }
}

void TfrmDanOs::bPokazClick()
{
    if (!tbDanOsPost())
        return;
    // The prefix is lower-cased; zaczynaSieOd ignores case anyway. "kow" after "ko" on the same
    // field narrows, while "ka" after "ko", or a switch between surname and PESEL, tests every row
    // again.
    const QString nazwa = ui->eFiltr->text().toLower();
    const bool pesel = ui->rbPesel->isChecked();
    // A longer prefix of the same field keeps a part of the rows shown now: only they are
    // looked at again.
    const bool zawezenie = pesel == m_filtrPesel && nazwa.startsWith(m_filtrNazwy);
    m_filtrNazwy = nazwa;
    m_filtrPesel = pesel;
    ustawFiltr(zawezenie);
}

void TfrmDanOs::TypPracFiltr()
{
    if (!tbDanOsPost()) {   // the type filter stays while a row cannot be stored
        ui->cbCywilni->setChecked(m_cywilniPokazani);
        ui->cbOperacyjni->setChecked(m_operacyjniPokazani);
        return;
    }
    m_cywilniPokazani = ui->cbCywilni->isChecked();
    m_operacyjniPokazani = ui->cbOperacyjni->isChecked();
    const bool c = m_cywilniPokazani;
    const bool o = m_operacyjniPokazani;
    // Civilians only give 0 and operational only give 1. Both, or neither, give -1: no type
    // filter, so every row shows.
    m_filtrTypu = c && !o ? 0 : (o && !c ? 1 : -1);
    ustawFiltr();
}

// Current row --------------------------------------------------------------------------------

int TfrmDanOs::biezacyWiersz() const
{
    // -1 before any list has been shown.
    return ui->grDanOs->model() ? ui->grDanOs->currentIndex().row() : -1;
}

void TfrmDanOs::ustawBiezacyWiersz(int wiersz)
{
    // Column 1 is the cell made current.
    const QModelIndex i = ui->grDanOs->model()->index(wiersz, 1);
    ui->grDanOs->setCurrentIndex(i);
    zmianaWiersza(biezacyWiersz());   // also when the row was current before the list was shown
}

int TfrmDanOs::idBiezacejOsoby() const
{
    // The person is read only from the model the checked item stands for.
    const int wiersz = biezacyWiersz();
    const int indeks = m_grupaListy->checkedId();
    Zrodlo z = Zrodlo::Brak;
    // For aOsobWysw other than 2, position 0 is the accessible structure and 1 the selected node.
    // std::clamp turns checkedId -1 into 0.
    if (env().aOsobWysw != 2)
        z = indeks == 0 ? Zrodlo::qryIdZatr : (indeks == 1 ? Zrodlo::qryGetIdPrac : Zrodlo::Brak);
    else
        z = std::array{Zrodlo::tbDanOs, Zrodlo::qryIdZatr, Zrodlo::qryGetIdPrac, Zrodlo::qryIdPrac}
                [std::clamp(indeks, 0, 3)];
    // When the fallback to item 0 shows another model than expected, or no row is current, the Id
    // is 0.
    if (z != m_zrodlo || wiersz < 0)
        return 0;
    return model(z)->value(wiersz, QStringLiteral("IDOSOBY")).toInt();
}

bool TfrmDanOs::zgodaNaWiersz(int wiersz)
{
    // Moving within the edited row, or with no edit pending, is always allowed; leaving an edited
    // row requires that it be stored.
    if (m_zrodlo != Zrodlo::tbDanOs || m_wierszEdycji < 0 || wiersz == m_wierszEdycji)
        return true;
    return tbDanOsPost();
}

void TfrmDanOs::zmianaWiersza(int wiersz)
{
    if (m_ostatniWiersz == wiersz)
        return;
    // Landing on another row of the all-persons list checks its required identifier. An empty one
    // brings only a message; the cursor stays on the row.
    m_ostatniWiersz = wiersz;
    // The row being edited was stored before the cursor left it (zgodaNaWiersz).
    if (m_zrodlo == Zrodlo::tbDanOs && wiersz >= 0 && wiersz < m_tbDanOs->rowCount() && wiersz != m_wierszEdycji)
        SprawdzPoleWymagane(wiersz);
}

// Grid editing -------------------------------------------------------------------------------

bool TfrmDanOs::SprawdzPoleWymagane(int wiersz)
{
    // For example, unikPracow 2 needs the NIP field to be non-blank, and a value outside 1 to 3
    // needs nothing.
    const QString pole = nazwaIdentyfikatora(env().unikPracow);
    if (pole.isEmpty())
        return true;
    if (!m_tbDanOs->value(wiersz, pole).toString().trimmed().isEmpty())
        return true;
    Messages::error(QStringLiteral("Proszę uzupełnić pole wymagane: ") + pole);
    return false;
}

bool TfrmDanOs::rozpocznijEdycje(int wiersz)
{
    // Further changes in the same row keep the first snapshot.
    if (m_wierszEdycji == wiersz)
        return true;
    // A pending edit of another row must be stored before this row's edit starts.
    if (m_wierszEdycji >= 0 && !tbDanOsPost())
        return false;
    m_wierszEdycji = wiersz;
    m_nowy = false;
    // The row and its sex as they were before the change, used by tbDanOsCancel and by the
    // employment recalculation when the sex changes.
    m_wierszPrzed = m_tbDanOs->rowAt(wiersz);
    m_plecPrzed = m_tbDanOs->value(wiersz, QStringLiteral("PLEC")).toInt();
    return true;
}

bool TfrmDanOs::edycjaPola(int wiersz, const QString &pole, const QVariant &wartosc)
{
    // Field names are compared in upper case.
    const QString p = pole.toUpper();
    if ((p == QLatin1String("PESEL") || p == QLatin1String("NIP") || p == QLatin1String("NEP"))
        && !wartosc.toString().isEmpty()) {
        // A non-empty identifier is looked up among the other persons, excluding the row's own Id.
        // A failed lookup refuses the value as well.
        QVariant inna;
        if (!runGuarded([&] {
                inna = ZapisOsoby(env().db).osobaZIdentyfikatorem(p, wartosc.toString(),
                                                                 m_tbDanOs->value(wiersz, QStringLiteral("IDOSOBY")).toInt());
            }))
            return false;
        // For example, a PESEL held by person 12 typed into person 30's row shows the error and
        // stores nothing.
        if (inna.isValid()) {
            Messages::error(tekstIstniejacegoNumeru(p));
            return false;
        }
    }
    return rozpocznijEdycje(wiersz);   // a refused value leaves the row as it was
}

bool TfrmDanOs::tbDanOsPost()
{
    // With no edit pending there is nothing to store.
    if (m_wierszEdycji < 0)
        return true;
    const int w = m_wierszEdycji;
    // Order of checks: the required identifier, then surname and first name, then the duplicate
    // check made while storing.
    if (!SprawdzPoleWymagane(w))
        return false;
    if (m_tbDanOs->value(w, QStringLiteral("NAZWISKO")).toString().isEmpty()
        || m_tbDanOs->value(w, QStringLiteral("IMIE")).toString().isEmpty()) {
        Messages::error(QStringLiteral("Pola: Nazwisko i Imię muszą być wypełnione !"));
        return false;
    }
    // The same time and user name are written to the database and then into the row's stamp
    // columns.
    const QDateTime teraz = ProgramState::now();
    const QString uzytkownik = env().uzytkownik;
    int id = m_tbDanOs->value(w, QStringLiteral("IDOSOBY")).toInt();
    const int plecPo = m_tbDanOs->value(w, QStringLiteral("PLEC")).toInt();
    DaneOsoby dane;
    for (const QueryTableModel::Column &k : m_tbDanOs->columns())
        dane.dodaj(k.field, m_tbDanOs->value(w, k.field));
    // The identifiers typed into the row, looked up again under the persons' guard: another
    // computer may have stored one since it was typed.
    QList<IdentyfikatorOsoby> identyfikatory;
    for (const char *p : {"PESEL", "NIP", "NEP"}) {
        const QString pole = QString::fromLatin1(p);
        const QString wartosc = m_tbDanOs->value(w, pole).toString();
        // Only identifiers that are new or changed against the snapshot are looked up again. A new
        // row sends every non-empty one; editing only the street of a stored person sends none.
        if (!wartosc.isEmpty() && (m_nowy || wartosc != m_wierszPrzed.value(m_tbDanOs->fieldIndex(pole)).toString()))
            identyfikatory.append({pole, wartosc});
    }
    QString powtorzony;
    // zapiszPodStraza returns the name of a duplicated identifier, or an empty text; a throw makes
    // zapisana false.
    const bool zapisana = runGuarded([&] {
        powtorzony = zapiszPodStraza(env().db, identyfikatory, m_nowy ? 0 : id, [&](ZapisOsoby &zapis) {
            // A new person also gets an enterprise period from the reference date.
            if (m_nowy) {
                id = zapis.wstaw(dane, teraz, uzytkownik);
                ZapisOkresow(env().db).wstaw({id, env().dataOdniesienia});
            } else {
                zapis.zmien(id, dane, teraz, uzytkownik);
            }
            // A changed sex recalculates the person's employment from the old sex, then verifies
            // it. A new row's snapshot sex of 0 against the default 1 takes this path unless the
            // sex was set to 0.
            if (plecPo != m_plecPrzed) {
                ZmStrZatrOsoby(env().db, id, m_plecPrzed);
                WeryfikujZatrudn(env().db, id);
            }
        });
    });
    // A duplicate or a failure keeps the edit pending, so the user can correct the row or cancel
    // it.
    if (!powtorzony.isEmpty()) {
        Messages::error(tekstIstniejacegoNumeru(powtorzony));
        return false;
    }
    if (!zapisana)
        return false;
    // The new Id and the audit stamps are written into the row, so the grid shows them without a
    // reload.
    m_tbDanOs->setValue(w, QStringLiteral("IDOSOBY"), id);
    m_tbDanOs->setValue(w, m_nowy ? QStringLiteral("DATAINSERT") : QStringLiteral("DATAUPDATE"), teraz);
    m_tbDanOs->setValue(w, m_nowy ? QStringLiteral("UZYTKINSERT") : QStringLiteral("UZYTKUPDATE"), uzytkownik);
    // The edit is cleared only after a successful store.
    m_wierszEdycji = -1;
    m_nowy = false;
    return true;
}

void TfrmDanOs::tbDanOsCancel()
{
    if (m_wierszEdycji < 0)
        return;
    const int w = m_wierszEdycji;
    const bool nowy = m_nowy;
    // Setting this to -1 first stops zgodaNaWiersz from trying to store the row while it is
    // removed or restored.
    m_wierszEdycji = -1;   // first: the cursor may leave the row while it goes
    m_nowy = false;
    // A new row is removed; a stored row gets its snapshot back.
    if (nowy)
        m_tbDanOs->removeShownRow(w);
    else
        m_tbDanOs->setRow(w, m_wierszPrzed);
}

void TfrmDanOs::bDodajClick()
{
    if (env().aOsob != 2)
        return;
    // With limited visibility the person is added in TfrmDanOsOgr mode 0, as an operational person
    // when only Operacyjni is checked. The list reloads only when that window reports success.
    if (env().aOsobWysw != 2) {
        if (!frmDanOsOgr)
            new TfrmDanOsOgr(nullptr);
        if (frmDanOsOgr->WykonajForm(0, {}, ui->cbOperacyjni->isChecked() && !ui->cbCywilni->isChecked())) {
            runGuarded([this] { otworzIdZatr(); });
        }
        return;
    }
    // The all-persons list must be editable, and any pending edit stored, before a new row is
    // added.
    if (!edytowalna() || !tbDanOsPost())
        return;
    const bool operacyjni = ui->cbOperacyjni->isChecked() && !ui->cbCywilni->isChecked();
    // Unset fields stay null; sex, document type, person type and the two service codes get
    // defaults.
    QueryTableModel::Row r(m_tbDanOs->fields().size());
    auto ustaw = [&](const char *pole, const QVariant &v) { r[m_tbDanOs->fieldIndex(QString::fromLatin1(pole))] = v; };
    ustaw("PLEC", 1);
    ustaw("TYPDOK", 0);
    ustaw("TYPPRAC", operacyjni ? 1 : 0);
    ustaw("TYPSLBHP", 0);
    ustaw("KOMPSLBHP", 0);
    // The new row is pending at once: m_nowy makes tbDanOsPost insert it, and the snapshot lets an
    // untouched row be dropped.
    const int w = m_tbDanOs->appendRow(r);
    m_wierszEdycji = w;
    m_nowy = true;
    m_wierszPrzed = m_tbDanOs->rowAt(w);   // what the row holds until the user types
    m_plecPrzed = 0;
    // Recording the row as last seen stops zmianaWiersza from warning about the blank row's
    // missing identifier.
    m_ostatniWiersz = w;
    // Typing lands in the new row: its first editable cell is current and the grid has the focus.
    ui->grDanOs->setCurrentIndex(pierwszaEdytowalna(w));
    ui->grDanOs->setFocus(Qt::OtherFocusReason);
}

QModelIndex TfrmDanOs::pierwszaEdytowalna(int wiersz) const
{
    // Columns are taken in their visual order, so a moved column counts where it is shown.
    const QHeaderView *naglowek = ui->grDanOs->horizontalHeader();
    for (int v = 0; v < naglowek->count(); ++v) {
        const int kolumna = naglowek->logicalIndex(v);
        const QModelIndex i = m_tbDanOs->index(wiersz, kolumna);
        if (!ui->grDanOs->isColumnHidden(kolumna) && i.flags().testFlag(Qt::ItemIsEditable))
            return i;
    }
    // With no shown editable column, column 1 is used.
    return m_tbDanOs->index(wiersz, 1);
}

bool TfrmDanOs::nowyNietkniety() const
{
    // A new row that still equals its snapshot means nothing was typed into it.
    return m_nowy && m_wierszEdycji >= 0 && m_tbDanOs->rowAt(m_wierszEdycji) == m_wierszPrzed;
}

void TfrmDanOs::bModyfClick()
{
    // Works only for full rights on the accessible-structure list.
    if (env().aOsob != 2 || m_zrodlo != Zrodlo::qryIdZatr)
        return;
    const int w = biezacyWiersz();
    if (w < 0)
        return;
    const int id = m_qryIdZatr->value(w, QStringLiteral("IDOSOBY")).toInt();
    bool zajeta = false;
    // A failed attempt, or a session held by another computer, stops here. A missing routine lets
    // the edit go ahead.
    if (!runGuarded([&] { zajeta = env().zablokujOsobe && env().zablokujOsobe(id); }) || zajeta)
        return;
    // The whole row is passed to TfrmDanOsOgr as a field-to-value map.
    QVariantMap osoba;
    for (const QString &f : m_qryIdZatr->fields())
        osoba.insert(f, m_qryIdZatr->value(w, f));
    if (!frmDanOsOgr)
        new TfrmDanOsOgr(nullptr);
    const bool ok = frmDanOsOgr->WykonajForm(1, osoba, ui->cbOperacyjni->isChecked() && !ui->cbCywilni->isChecked());
    // The session is released whatever the editor's outcome; the list reloads only on success.
    runGuarded([&] {
        if (env().odblokujOsobe)
            env().odblokujOsobe(id);
        if (ok)
            otworzIdZatr();
    });
}

// Delete, release, employ again ---------------------------------------------------------------

void TfrmDanOs::bUsunClick()
{
    // Also reached through Ctrl+Delete in the grid.
    if (env().aOsob != 2 || m_zrodlo != Zrodlo::tbDanOs)
        return;
    const int w = biezacyWiersz();
    if (w < 0)
        return;
    // Deletion is refused for anyone who has, or had, a station row in OPracow.
    if (m_nowy && w == m_wierszEdycji) {   // an insert not yet posted is just dropped
        tbDanOsCancel();
        return;
    }
    if (m_wierszEdycji >= 0 && m_wierszEdycji != w && !tbDanOsPost())
        return;   // rows below the one deleted move up: no other row may be pending
    const QString zatr = QStringLiteral("Zatrudnienie");
    if (Messages::question(QStringLiteral("Usunąć pracownika z bazy danych?"), zatr) != Answer::Yes)
        return;
    const int id = m_tbDanOs->value(w, QStringLiteral("IDOSOBY")).toInt();
    bool sesja = false;   // the session is ours: a failed delete releases it, a done one takes it along
    bool usuniety = false;
    const bool bezBledu = runGuarded([&] {
        if (sqlScalar(env().db, QStringLiteral("select idPrac from OPracow  where idPrac = ?"), {id}).isValid()) {
            Messages::error(QStringLiteral("Brak możliwości usunięcia pracownika - jest/był zatrudniony na stanowisku !!!"));
            return;
        }
        if (env().zablokujOsobe && env().zablokujOsobe(id))
            return;
        sesja = true;
        // Both the person's periods and his data row go in one transaction.
        inTransaction(env().db, [&] {
            ZapisOkresow(env().db).usunOsoby(id);
            sqlRun(env().db, QStringLiteral("DELETE FROM ODanOs WHERE IdOsoby = ?"), {id});
        });
        usuniety = true;
    });
    // A failure that comes after the session was taken releases it. A refusal before that point
    // leaves nothing to release.
    if (!usuniety) {
        if (!bezBledu && sesja) {
            try {
                if (env().odblokujOsobe)
                    env().odblokujOsobe(id);
            } catch (const SqlFailure &) {
                // Not shown: the failure of the delete was. A release cut off by a lost
                // link is done once the database answers again; one failing otherwise
                // stays open until this computer's next start.
            }
        }
        return;
    }
    if (m_wierszEdycji == w)
        m_wierszEdycji = -1;   // first: the cursor leaves the row while it goes
    m_tbDanOs->removeShownRow(w);
    // Recording the new current row keeps zmianaWiersza from checking it again as a fresh arrival.
    m_ostatniWiersz = biezacyWiersz();
}

namespace {

// The periods in the enterprise of the person of a row of the list, in the given mode.
void okresyOsoby(const QueryTableModel &lista, int wiersz, int tryb, bool edycjaNiedostepna)
{
    // Every field of the row is passed, so the period window has the person's full data.
    QVariantMap osoba;
    for (const QString &pole : lista.fields())
        osoba.insert(pole, lista.value(wiersz, pole));
    if (!frmOStanZatr)
        new TfrmOStanZatr;   // kept until exit, like the resident windows
    frmOStanZatr->WykonajForm(tryb, osoba, edycjaNiedostepna);
}

} // namespace

bool TfrmDanOs::zatrudnionyOkres(int id)
{
    // An enterprise period with no release date means the person is employed now.
    return sqlScalar(env().db, QStringLiteral("select IdPrac from OStanZatr  where idPrac = ? and datazwol is null"),
                     {id}).isValid();
}

void TfrmDanOs::bUsun_jkClick()
{
    // The list is the accessible structure for limited visibility and all persons otherwise, and
    // must be the one shown.
    const Zrodlo z = env().aOsobWysw != 2 ? Zrodlo::qryIdZatr : Zrodlo::tbDanOs;
    const int w = m_zrodlo == z ? biezacyWiersz() : -1;
    if (w < 0)
        return;
    const int id = model(z)->value(w, QStringLiteral("IDOSOBY")).toInt();
    bool zwolnic = false;
    runGuarded([&] {
        // In order: the person must be employed now, the user must confirm, and no station may be
        // held now. Only then does the period window open.
        if (!zatrudnionyOkres(id)) {
            Messages::error(QStringLiteral("Ta osoba nie jest aktualnie zatrudniona."), QStringLiteral("Zatrudnienie"));
            return;
        }
        if (Messages::question(QStringLiteral("Zwolnić osobę ?")) != Answer::Yes)
            return;
        if (sqlScalar(env().db, QStringLiteral("select idPrac from OPracow  where idPrac = ? and datazak is null"), {id}).isValid()) {
            Messages::error(QStringLiteral("Nie można zwolnić tej osoby ponieważ jest ona aktualnie zatrudniona na stanowisku.\n\rProszę sprawdzić opcję - Przypisanie."));
            return;
        }
        zwolnic = true;
    });
    if (!zwolnic)
        return;
    okresyOsoby(*model(z), w, TfrmOStanZatr::Zwolnienie, m_edycjaNiedostepna);
}

void TfrmDanOs::grDanOsDblClick()
{
    // Works only on the full all-persons list, for users with full rights and full visibility.
    if (m_zrodlo != Zrodlo::tbDanOs || m_grupaListy->checkedId() != 0 || env().aOsob != 2
        || env().aOsobWysw != 2)
        return;
    const int w = biezacyWiersz();
    // A new row not yet stored has no Id to employ.
    if (w < 0 || (m_nowy && w == m_wierszEdycji))
        return;
    const int id = m_tbDanOs->value(w, QStringLiteral("IDOSOBY")).toInt();
    runGuarded([&] {
        // A person already employed is passed over without a message.
        if (zatrudnionyOkres(id))
            return;
        const QString pytanie = QStringLiteral("Zatrudnić ponownie osobę\r\n")
            + m_tbDanOs->value(w, QStringLiteral("IMIE")).toString() + QLatin1Char(' ')
            + m_tbDanOs->value(w, QStringLiteral("NAZWISKO")).toString() + QLatin1Char('?');
        if (Messages::question(pytanie, QStringLiteral("Zatrudnienie")) != Answer::Yes)
            return;
        // After confirmation the person is employed again with a new period from the reference
        // date.
        ZapisOkresow(env().db).wstaw({id, env().dataOdniesienia});
    });
}

// Other buttons, closing ---------------------------------------------------------------------

void TfrmDanOs::bZatrudnienieClick()
{
    // Not while a new row is pending, since it has no stored person yet.
    if (m_nowy)
        return;
    const int w = biezacyWiersz();
    if (w >= 0 && (m_zrodlo == Zrodlo::qryIdZatr || m_zrodlo == Zrodlo::tbDanOs))
        okresyOsoby(*modelWidoczny(), w, TfrmOStanZatr::Wszystkie, m_edycjaNiedostepna);
}

void TfrmDanOs::bChorZawClick()
{
    // The record shows the person as stored: an edit of the row is stored first, as for the
    // other buttons, and a row that cannot be stored keeps the user here.
    if (!tbDanOsPost())
        return;
    // 0 when the shown list is not the one the checked item stands for, or no row is current.
    m_idOsoby = idBiezacejOsoby();
    if (!frmChorZawRent)
        new TfrmChorZawRent;   // kept until exit, like the resident windows
    frmChorZawRent->WykonajForm(m_idOsoby);
}

void TfrmDanOs::bPrzypClick()
{
    // Opened modally for the current person.
    TfrmPrzypPrac okno(this);
    okno.wypelnij(env().db, idBiezacejOsoby());
    okno.exec();
}

bool TfrmDanOs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->grDanOs && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete deletes the current person, as the delete button does.
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            bUsunClick();
            return true;
        }
        // Escape puts back a typed row and keeps the window; a new row nothing was typed into
        // goes with the window (done drops it).
        if (k->key() == Qt::Key_Escape && m_wierszEdycji >= 0 && !nowyNietkniety()) {
            tbDanOsCancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDanOs::FormClose()
{
    // Hiding these buttons makes the next przygotujListe or przygotujWybor start from a hidden
    // set.
    tbDanOsPost();
    for (QWidget *w : {static_cast<QWidget *>(ui->bOK), static_cast<QWidget *>(ui->bAnuluj),
                       static_cast<QWidget *>(ui->bZamknij), static_cast<QWidget *>(ui->bUsun_jk),
                       static_cast<QWidget *>(ui->bZatrudnienie), static_cast<QWidget *>(ui->eFiltr),
                       static_cast<QWidget *>(ui->bPokaz), static_cast<QWidget *>(ui->rgPoleFiltr)})
        w->setVisible(false);
    // The current person's Id is kept after the window closes.
    m_idOsoby = idBiezacejOsoby();
}

void TfrmDanOs::done(int result)
{
    // An untouched new row is dropped without asking.
    if (nowyNietkniety())
        tbDanOsCancel();   // nothing to store, nothing to ask for
    // Every way of closing passes here, so a pending edit is stored or the window stays open.
    if (!tbDanOsPost())
        return;   // a row that cannot be stored keeps the window open, row and all
    FormClose();
    QDialog::done(result);
}
