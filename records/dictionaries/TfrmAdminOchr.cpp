/*
 * Edits the protection dictionaries per hazard group: a personal-equipment tab, for the old or the
 * certified catalogue as the environment's noweOchr chooses, a collective-measures tab, and the
 * group's factors. FormShow reads the groups, factors and every link into memory (m_grupy,
 * m_osobiste, m_zbiorowe). The lists are filled from those copies for the selected group. Each
 * add, change or delete writes inside inTransaction and then updates the copies instead of reading
 * them again. Zakladka bundles one personal tab's widgets so the same handlers serve both tabs.
 * przygotuj must run before the window is shown, because it sets the connection and catalogue that
 * FormShow uses.
 */
#include "records/dictionaries/TfrmAdminOchr.h"

#include "ui_TfrmAdminOchr.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/formats/PolskiPorzadek.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include <QApplication>
#include <QFocusEvent>
#include <QShowEvent>
#include <algorithm>

using namespace brym;

// Set by the first instance constructed; the openers create a window only while it is null.
TfrmAdminOchr *frmAdminOchr = nullptr;

namespace {

const QString kNaLiscie = QStringLiteral(" Ochrona jest już na liście ! ");
const QString kPytanieUsun = QStringLiteral("Usunąć wskazaną ochronę ?");
const QString kTytulUsun = QStringLiteral("Usunąć ochronę ?");
const QString kBrakNazwyZbiorowej = QStringLiteral(" Proszę wpisać nazwę  ochony ! ");
// Each list entry keeps its database Id in this role. Entries are found by Id, not by text.
constexpr int kIdRole = Qt::UserRole;

void sortujOsobiste(QList<PozycjaOsobista> &lista)
{
    std::stable_sort(lista.begin(), lista.end(), [](const PozycjaOsobista &a, const PozycjaOsobista &b) {
        return polskiPorzadek().compare(a.nazwa, b.nazwa) < 0;
    });
}

// A null item gives 0, and pokazOsobista then finds no entry and clears the fields.
int idWpisu(const QListWidgetItem *item) { return item ? item->data(kIdRole).toInt() : 0; }

} // namespace

// The factor names of one group, in the order the query returns them.
TmpGrupyOchr TmpGrupyOchr::Create(const QSqlDatabase &db, int idGrupy)
{
    TmpGrupyOchr g;
    g.IdGrupy = idGrupy;
    QSqlQuery q = sqlRun(db, QStringLiteral(" SELECT  Nazwa  FROM DCzynn WHERE IdGrupy = ?"), {idGrupy});
    while (q.next())
        g.czynniki << q.value(0).toString();
    return g;
}

void WczytajOchronyZbiorowe(const QSqlDatabase &db, QList<TmpRodzOchrZb> &lista)
{
    lista.clear();
    // One row per link of a measure to a group, so a measure shared by groups appears once for
    // each of them.
    QSqlQuery q = sqlRun(db, QStringLiteral(" SELECT ID, NazwaOchrZb, IdGrupy  FROM DOchrZb, DOchZbGr WHERE Id = IdOchrZb"
                                            " ORDER BY ")
                                 + porzadekPolski({{QStringLiteral("NazwaOchrZb"), 255}}) + QStringLiteral(", ID"));
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(2).toInt(), q.value(1).toString()});
    std::stable_sort(lista.begin(), lista.end(), [](const TmpRodzOchrZb &a, const TmpRodzOchrZb &b) {
        return polskiPorzadek().compare(a.Nazwa, b.Nazwa) < 0;
    });
}

TfrmAdminOchr::TfrmAdminOchr(QWidget *parent) : OknoSlownika(parent), ui(this, &frmAdminOchr)
{
    // Its copy of the shared connection goes before the connection is switched or removed.
    brym::przyZamykaniuPolaczenia(this, [this] { m_srodowisko.db = QSqlDatabase(); });
    ui->setupUi(this);
    // The old tab passes no status box and the certified one no date field. Code that touches
    // z.data or z.status checks for null first.
    m_stary = {ui->tsOchrOsob, ui->lbDostOchrOsob, ui->eNrOchr, ui->mmNazwaOchrOsob,
               {ui->mmPrzeznOchrOsob, ui->mmPrzecOchrOsob}, ui->eDatWaz, nullptr, ui->cbAkt, ui->cbNAkt,
               ui->cbWysOchr, ui->bPokaz, ui->bDodajOchrOsob, ui->bModyfikujOchrOsob, ui->bUsunOchrOsob};
    m_nowy = {ui->tsNewOchrOsob, ui->lbDostNewOchrOsob, ui->eNrCertyf, ui->mmNazwaNewOchrOsob,
              {ui->mmParamOchr, ui->mmZnak, ui->mmWymNorm}, nullptr, ui->cbStatus, ui->cbWyswAkt,
              ui->cbWyswNieAkt, ui->cbWysNewOchr, ui->bNewPokaz, ui->bDodajNewOchrOsob,
              ui->bModyfikujNewOchrOsob, ui->bUsunNewOchrOsob};
    // A catalogue exists from construction on, so zakladka() works before przygotuj, which
    // replaces it with the one the environment chooses.
    m_katalog = std::make_unique<KatalogOsobisty>(false);
    const std::pair<QPlainTextEdit *, int> memo[] = {
        {ui->mmNazwaOchrOsob, 255}, {ui->mmPrzeznOchrOsob, 1500}, {ui->mmPrzecOchrOsob, 1000},
        {ui->mmNazwaNewOchrOsob, 255}, {ui->mmParamOchr, 1100}, {ui->mmZnak, 1000}, {ui->mmWymNorm, 600},
        {ui->mmNazwaOchrZb, 255}};
    for (const auto &[m, dlugosc] : memo)
        ograniczDlugosc(m, dlugosc);
    // The date is checked when focus leaves the field (eventFilter).
    ui->eDatWaz->installEventFilter(this);

    connect(ui->cbGrupy, &QComboBox::activated, this, guarded(this, &TfrmAdminOchr::cbGrupyChange));
    for (const Zakladka *z : {&m_stary, &m_nowy}) {
        connect(z->pokaz, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bPokazClick));
        // The fields show the current entry, whether a click or the keys moved it.
        connect(z->lista, &QListWidget::itemClicked, this, guarded(this, &TfrmAdminOchr::lbDostOchrOsobClick));
        // Both signals call the same handler, which reads currentRow, so a click that also changes
        // the row simply shows the same entry twice.
        connect(z->lista, &QListWidget::currentItemChanged, this, guarded(this, &TfrmAdminOchr::lbDostOchrOsobClick));
        connect(z->dodaj, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bDodajOchrOsobClick));
        connect(z->modyfikuj, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bModyfikujOchrOsobClick));
        connect(z->usun, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bUsunOchrOsobClick));
    }
    connect(ui->lbDostOchrZb, &QListWidget::itemClicked, this, guarded(this, &TfrmAdminOchr::lbDostOchrZbClick));
    connect(ui->lbDostOchrZb, &QListWidget::currentItemChanged, this, guarded(this, &TfrmAdminOchr::lbDostOchrZbClick));
    connect(ui->bDodajOchrZb, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bDodajOchrZbClick));
    connect(ui->bModyfikujOchrZb, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bModyfikujOchrZbClick));
    connect(ui->bUsunOchrZb, &QPushButton::clicked, this, guarded(this, &TfrmAdminOchr::bUsunOchrZbClick));
    connect(ui->pcOchrony, &QTabWidget::currentChanged, this, [this] { ustawKontekstPomocy(); });
    connect(ui->bOK, &QPushButton::clicked, this, &QDialog::accept);
    ustawKontekstPomocy();
    if (!frmAdminOchr)
        frmAdminOchr = this;
    ui.pamietajUklad(ui->pnGrupy);
}

TfrmAdminOchr::~TfrmAdminOchr() = default;

void TfrmAdminOchr::ustawKontekstPomocy()
{
    // The collective tab has its own help context; both personal tabs share kKontekstOsobistych.
    setProperty("HelpContext", ui->pcOchrony->currentWidget() == ui->tsOchrZbior ? kKontekstZbiorowych
                                                                                 : kKontekstOsobistych);
}

void TfrmAdminOchr::WykonajForm(const SrodowiskoSlownikow &srodowisko, const UruchomOkno &uruchom)
{
    przygotuj(srodowisko);
    uruchom(this);
}

void TfrmAdminOchr::przygotuj(const SrodowiskoSlownikow &srodowisko)
{
    m_srodowisko = srodowisko;
    m_katalog = std::make_unique<KatalogOsobisty>(srodowisko.noweOchr);
    // Right 1 makes the window read-only: every write button is disabled and every text field is
    // read-only.
    const bool zapis = srodowisko.prawo != 1;
    for (QPushButton *b : {m_stary.dodaj, m_stary.modyfikuj, m_stary.usun, m_nowy.dodaj, m_nowy.modyfikuj,
                           m_nowy.usun, static_cast<QPushButton *>(ui->bDodajOchrZb),
                           static_cast<QPushButton *>(ui->bModyfikujOchrZb), static_cast<QPushButton *>(ui->bUsunOchrZb)})
        b->setEnabled(zapis);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->parent() != ui->cbGrupy)
            e->setReadOnly(!zapis);
    for (QPlainTextEdit *m : findChildren<QPlainTextEdit *>())
        m->setReadOnly(!zapis);
    // Only the tab of the catalogue in use is shown, and it is made current.
    const int stary = ui->pcOchrony->indexOf(ui->tsOchrOsob);
    const int nowy = ui->pcOchrony->indexOf(ui->tsNewOchrOsob);
    ui->pcOchrony->setTabVisible(stary, !srodowisko.noweOchr);
    ui->pcOchrony->setTabVisible(nowy, srodowisko.noweOchr);
    ui->pcOchrony->setCurrentWidget(zakladka().strona);
}

const TfrmAdminOchr::Zakladka &TfrmAdminOchr::zakladka() const
{
    return m_katalog->certyfikowany() ? m_nowy : m_stary;
}

void TfrmAdminOchr::showEvent(QShowEvent *event)
{
    OknoSlownika::showEvent(event);
    // Spontaneous show events come from the window system (for example a restore), so the data is
    // read again only when the program itself shows the window.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

void TfrmAdminOchr::done(int wynik)
{
    // The lists live while the window is open.
    m_osobiste.clear();
    m_zbiorowe.clear();
    m_grupy.clear();
    OknoSlownika::done(wynik);
}

void TfrmAdminOchr::FormShow()
{
    // Everything is read into locals and copied to the members only after every query has
    // succeeded, so a SqlFailure part way leaves the previous lists untouched.
    const QSqlDatabase &db = m_srodowisko.db;
    QList<QPair<QString, int>> grupy;
    QSqlQuery q = sqlRun(db, QStringLiteral(" SELECT NazwaGrupy, Id FROM DGrupy ORDER BY ")
                                 + porzadekPolski({{QStringLiteral("NazwaGrupy"), 255}}) + QStringLiteral(", Id"));
    while (q.next())
        grupy.append({q.value(0).toString(), q.value(1).toInt()});
    // Sorted again with the program's collation, stably, as the loaders do.
    std::stable_sort(grupy.begin(), grupy.end(), [](const auto &a, const auto &b) {
        return polskiPorzadek().compare(a.first, b.first) < 0;
    });
    QList<TmpGrupyOchr> czynniki;
    // One query per group for its factors.
    for (const auto &g : grupy)
        czynniki.append(TmpGrupyOchr::Create(db, g.second));
    QList<PozycjaOsobista> osobiste = m_katalog->wczytaj(db);
    QList<TmpRodzOchrZb> zbiorowe;
    WczytajOchronyZbiorowe(db, zbiorowe);

    m_grupy = czynniki;
    m_osobiste = osobiste;
    m_zbiorowe = zbiorowe;
    {
        // Blocked so filling the combo fires no change for each item; cbGrupyChange runs once
        // after the block.
        const QSignalBlocker cicho(ui->cbGrupy);
        ui->cbGrupy->clear();
        for (const auto &g : grupy)
            ui->cbGrupy->addItem(g.first, g.second);
        // With no groups the index is -1, grupa() gives 0, and every list stays empty.
        ui->cbGrupy->setCurrentIndex(grupy.isEmpty() ? -1 : 0);
    }
    ui->pcOchrony->setCurrentWidget(zakladka().strona);
    cbGrupyChange();
}

int TfrmAdminOchr::grupa() const
{
    // 0 stands for no group, and every filter and add treats it as nothing selected.
    return ui->cbGrupy->currentIndex() < 0 ? 0 : ui->cbGrupy->currentData().toInt();
}

bool TfrmAdminOchr::wybierzGrupe(int idGrupy)
{
    const int i = ui->cbGrupy->findData(idGrupy);
    if (i < 0)
        return false;
    ui->cbGrupy->setCurrentIndex(i);
    cbGrupyChange();
    return true;
}

// A group change refills the factors and the collective list, selects the first measure, resets
// both tabs' filters to show current and non-current items without number prefixes, and then
// refills the personal list.
void TfrmAdminOchr::cbGrupyChange()
{
    const int g = grupa();
    ui->mmNazwaOchrZb->clear();
    ui->lbCzynniki->clear();
    for (const TmpGrupyOchr &grupy : m_grupy)
        if (grupy.IdGrupy == g)
            ui->lbCzynniki->addItems(grupy.czynniki);
    wypelnijZbiorowe();
    if (ui->lbDostOchrZb->count() > 0) {
        ui->lbDostOchrZb->setCurrentRow(0);
        lbDostOchrZbClick();
    }
    for (const Zakladka *z : {&m_stary, &m_nowy}) {
        z->akt->setChecked(true);
        z->nakt->setChecked(true);
        z->prefiks->setChecked(false);
    }
    wypelnijOsobiste();
}

// Personal equipment ------------------------------------------------------------------------

void TfrmAdminOchr::wypelnijOsobiste()
{
    const Zakladka &z = zakladka();
    const int g = grupa();
    z.lista->clear();
    for (const PozycjaOsobista &p : m_osobiste) {
        // Only links to exactly this group are listed; a link to group 0 never shows, although
        // wGrupie counts it as a duplicate.
        if (p.IdGrup != g || g == 0)
            continue;
        const bool aktualna = m_katalog->aktualna(p, m_srodowisko.dataOdniesienia);
        // With both boxes checked every item shows; with neither, none do.
        if (!(aktualna ? z.akt->isChecked() : z.nakt->isChecked()))
            continue;
        // With the prefix box checked the text is the number, two spaces, then the name.
        auto *item = new QListWidgetItem(z.prefiks->isChecked() ? p.numer + QStringLiteral("  ") + p.nazwa : p.nazwa);
        item->setData(kIdRole, p.Id);
        z.lista->addItem(item);
    }
    if (z.lista->count() > 0)
        z.lista->setCurrentRow(0);
    pokazOsobista(z.lista->currentRow());
}

void TfrmAdminOchr::pokazOsobista(int wiersz)
{
    const Zakladka &z = zakladka();
    // m_osobiste holds one copy per link, so the entry is matched by Id and the current group
    // together.
    const int id = wiersz < 0 ? 0 : idWpisu(z.lista->item(wiersz));
    const int g = grupa();
    const auto it = std::find_if(m_osobiste.cbegin(), m_osobiste.cend(),
                                 [&](const PozycjaOsobista &p) { return p.Id == id && p.IdGrup == g; });
    const PozycjaOsobista p = it == m_osobiste.cend() ? PozycjaOsobista{} : *it;
    z.numer->setText(p.numer);
    z.nazwa->setPlainText(p.nazwa);
    for (int i = 0; i < z.teksty.size(); ++i)
        z.teksty[i]->setPlainText(p.teksty.value(i));
    if (z.data)
        z.data->setText(p.dataWaz.isValid() ? FormatyProgramu::formatDate(p.dataWaz) : QString());
    if (z.status)
        z.status->setChecked(it == m_osobiste.cend() ? true : p.status);
}

PozycjaOsobista TfrmAdminOchr::wpisana() const
{
    const Zakladka &z = zakladka();
    PozycjaOsobista p;
    // Number and name are trimmed; the texts are kept as typed.
    p.numer = z.numer->text().trimmed();
    p.nazwa = z.nazwa->toPlainText().trimmed();
    for (const QPlainTextEdit *t : z.teksty)
        p.teksty << t->toPlainText();
    // An empty date field leaves dataWaz invalid, which means no validity date.
    if (z.data && !z.data->text().trimmed().isEmpty())
        p.dataWaz = FormatyProgramu::parseDate(z.data->text());
    if (z.status)
        p.status = z.status->isChecked();
    return p;
}

bool TfrmAdminOchr::wybierzOsobista(int id)
{
    const Zakladka &z = zakladka();
    for (int i = 0; i < z.lista->count(); ++i)
        if (idWpisu(z.lista->item(i)) == id) {
            z.lista->setCurrentRow(i);
            pokazOsobista(i);
            return true;
        }
    return false;
}

bool TfrmAdminOchr::dataPoprawna()
{
    const Zakladka &z = zakladka();
    if (!z.data)
        return true;
    const QString tekst = z.data->text().trimmed();
    // An empty date is accepted. Otherwise the warning shows today's date in the expected format.
    if (tekst.isEmpty() || FormatyProgramu::parseDate(tekst).isValid())
        return true;
    Messages::warning(QStringLiteral("Niepoprawny format daty (dzisiejsza data: ")
                      + FormatyProgramu::formatDate(QDate::currentDate()) + QStringLiteral(")"));
    z.data->setFocus();
    return false;
}

bool TfrmAdminOchr::eDatWazExit()
{
    return dataPoprawna();
}

void TfrmAdminOchr::bPokazClick()
{
    wypelnijOsobiste();
}

void TfrmAdminOchr::lbDostOchrOsobClick()
{
    pokazOsobista(zakladka().lista->currentRow());
}

void TfrmAdminOchr::bDodajOchrOsobClick()
{
    const QSqlDatabase &db = m_srodowisko.db;
    const int g = grupa();
    const PozycjaOsobista p = wpisana();
    // Only an entry with both number and name empty is refused. With no group selected the add
    // stops without a message.
    if (p.numer.isEmpty() && p.nazwa.isEmpty()) {
        uwaga(m_katalog->brakDanych());
        return;
    }
    if (!dataPoprawna() || g == 0)
        return;
    // Looked up first, so an item already in the catalogue is linked again rather than inserted
    // twice.
    const std::optional<PozycjaOsobista> istniejaca = m_katalog->znajdz(db, p.numer, p.nazwa);
    // Also true when the item is linked to group 0.
    if (m_katalog->wGrupie(db, p.numer, p.nazwa, g)) {
        uwaga(kNaLiscie);
        if (istniejaca)
            wybierzOsobista(istniejaca->Id);
        return;
    }
    PozycjaOsobista nowa;
    // The catalogue insert and the link go through a single inTransaction call.
    inTransaction(db, [&] {
        if (istniejaca) {
            nowa = *istniejaca;   // the stored values, not the typed ones
        } else {
            nowa = p;
            nowa.Id = m_katalog->wstaw(db, p);
        }
        m_katalog->powiaz(db, nowa.Id, g);
    });
    // The group is set only on the in-memory copy; the catalogue row has no group.
    nowa.IdGrup = g;
    m_osobiste.append(nowa);
    sortujOsobiste(m_osobiste);
    // Only the certified catalogue warns that an existing item was reused with its stored values;
    // the old one reuses it silently.
    if (istniejaca && m_katalog->certyfikowany())
        uwaga(QStringLiteral(" Ochrona o podanej nazwie i podanym numerze jest już w bazie danych! \n\r"
                             "Zostanie przypisana do wybranej grupy zagrożeń"));
    // cbGrupyChange resets the filters to show everything, so wybierzOsobista can find the new
    // entry.
    cbGrupyChange();
    wybierzOsobista(nowa.Id);
}

void TfrmAdminOchr::bModyfikujOchrOsobClick()
{
    const Zakladka &z = zakladka();
    QListWidgetItem *item = z.lista->currentItem();
    if (!item)
        return;
    PozycjaOsobista p = wpisana();
    p.Id = idWpisu(item);
    // A change needs only a name, unlike an add, which accepts a number alone.
    if (p.nazwa.isEmpty()) {
        uwaga(m_katalog->brakDanych());
        return;
    }
    if (!dataPoprawna())
        return;
    // zmien rewrites the one catalogue row that every group links to, hence the loop over every
    // copy below.
    inTransaction(m_srodowisko.db, [&] { m_katalog->zmien(m_srodowisko.db, p); });
    // Every group's copy of the item takes the new values.
    for (PozycjaOsobista &o : m_osobiste)
        if (o.Id == p.Id) {
            const int g = o.IdGrup;
            o = p;
            o.IdGrup = g;
        }
    // Sorted again because the name may have changed.
    sortujOsobiste(m_osobiste);
    // Unlike an add, the filters are kept, so an item that no longer passes them drops out and is
    // not selected.
    wypelnijOsobiste();
    wybierzOsobista(p.Id);
}

void TfrmAdminOchr::bUsunOchrOsobClick()
{
    QListWidgetItem *item = zakladka().lista->currentItem();
    if (!item)
        return;
    if (Messages::question(kPytanieUsun, kTytulUsun) != Answer::Yes)
        return;
    const int id = idWpisu(item);
    // Removes the item's links to every group, not only the selected one; the catalogue row stays.
    // Every in-memory copy goes too.
    inTransaction(m_srodowisko.db, [&] { m_katalog->usunPowiazania(m_srodowisko.db, id); });
    m_osobiste.removeIf([id](const PozycjaOsobista &p) { return p.Id == id; });
    cbGrupyChange();
}

// Collective measures -----------------------------------------------------------------------

void TfrmAdminOchr::wypelnijZbiorowe()
{
    const int g = grupa();
    ui->lbDostOchrZb->clear();
    for (const TmpRodzOchrZb &o : m_zbiorowe)
        if (o.IdGrupy == g && g != 0) {
            auto *item = new QListWidgetItem(o.Nazwa);
            item->setData(kIdRole, o.Id);
            wstawWedlugPorzadku(ui->lbDostOchrZb, item);
        }
}

void TfrmAdminOchr::wybierzZbiorowa(int id)
{
    // There is no break, so with duplicate Ids the last matching row is selected.
    for (int i = 0; i < ui->lbDostOchrZb->count(); ++i)
        if (idWpisu(ui->lbDostOchrZb->item(i)) == id)
            ui->lbDostOchrZb->setCurrentRow(i);
    // Called even when no row matched, so the name field always shows the current entry.
    lbDostOchrZbClick();
}

void TfrmAdminOchr::lbDostOchrZbClick()
{
    const QListWidgetItem *item = ui->lbDostOchrZb->currentItem();
    ui->mmNazwaOchrZb->setPlainText(item ? item->text() : QString());
}

void TfrmAdminOchr::bDodajOchrZbClick()
{
    const QSqlDatabase &db = m_srodowisko.db;
    const int g = grupa();
    const QString nazwa = ui->mmNazwaOchrZb->toPlainText().trimmed();
    if (nazwa.isEmpty()) {
        uwaga(kBrakNazwyZbiorowej);
        return;
    }
    if (g == 0)
        return;
    // An exact-text check: a measure already linked to this group or to group 0 counts as a
    // duplicate.
    if (sqlScalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM DOchrZb JOIN DOchZbGr ON DOchrZb.Id = DOchZbGr.IdOchrZb"
                                 " WHERE NazwaOchrZb = ? AND IdGrupy IN (?, 0)"),
                  {nazwa, g})
            .toInt()
        > 0) {
        uwaga(kNaLiscie);
        return;
    }
    // The lowest-Id measure with this name is reused; an invalid result is taken as no such
    // measure.
    const QVariant istniejaca =
        sqlScalar(db, QStringLiteral("SELECT FIRST 1 Id FROM DOchrZb WHERE NazwaOchrZb = ? ORDER BY Id"), {nazwa});
    int id = 0;
    inTransaction(db, [&] {
        if (istniejaca.isValid()) {
            id = istniejaca.toInt();
        } else {
            // Draws from GenDOchr, the generator the old personal catalogue also uses.
            id = sqlScalar(db, QStringLiteral("SELECT GEN_ID(GenDOchr, 1) FROM RDB$DATABASE")).toInt();
            sqlRun(db, QStringLiteral(" INSERT INTO DOchrZb (Id, NazwaOchrZb) VALUES (?, ?)"), {id, nazwa});
        }
        sqlRun(db, QStringLiteral(" INSERT INTO DOchZbGr (IdGrupy, IdOchrZb) VALUES (?, ?)"), {g, id});
    });
    // m_zbiorowe is not sorted again; the list widget places the entry itself.
    m_zbiorowe.append({id, g, nazwa});
    wypelnijZbiorowe();
    wybierzZbiorowa(id);
}

void TfrmAdminOchr::bModyfikujOchrZbClick()
{
    QListWidgetItem *item = ui->lbDostOchrZb->currentItem();
    if (!item)
        return;
    const QString nazwa = ui->mmNazwaOchrZb->toPlainText().trimmed();
    if (nazwa.isEmpty()) {
        uwaga(kBrakNazwyZbiorowej);
        return;
    }
    const int id = idWpisu(item);
    // The renamed row is shared, so every group's copy takes the new name.
    inTransaction(m_srodowisko.db, [&] {
        sqlRun(m_srodowisko.db, QStringLiteral(" UPDATE DOchrZb SET NazwaOchrZb = ? WHERE Id = ?"), {nazwa, id});
    });
    for (TmpRodzOchrZb &o : m_zbiorowe)
        if (o.Id == id)
            o.Nazwa = nazwa;
    wypelnijZbiorowe();
    wybierzZbiorowa(id);
}

void TfrmAdminOchr::bUsunOchrZbClick()
{
    QListWidgetItem *item = ui->lbDostOchrZb->currentItem();
    if (!item)
        return;
    if (Messages::question(kPytanieUsun, kTytulUsun) != Answer::Yes)
        return;
    const int id = idWpisu(item);
    inTransaction(m_srodowisko.db, [&] {
        // Deletes the measure's links to every group; the DOchrZb row stays.
        sqlRun(m_srodowisko.db, QStringLiteral(" DELETE FROM DOchZbGr WHERE IdOchrZb = ?"), {id});
    });
    m_zbiorowe.removeIf([id](const TmpRodzOchrZb &o) { return o.Id == id; });
    wypelnijZbiorowe();
    if (ui->lbDostOchrZb->count() > 0)
        ui->lbDostOchrZb->setCurrentRow(0);
    lbDostOchrZbClick();
}

bool TfrmAdminOchr::eventFilter(QObject *watched, QEvent *event)
{
    // m_sprawdzanie prevents re-entry when the warning dialog itself takes focus and causes
    // another FocusOut, and the check is skipped while the window is hidden.
    if (watched == ui->eDatWaz && event->type() == QEvent::FocusOut && !m_sprawdzanie && isVisible()
        && opuszczonePrzezUzytkownika(event)) {
        m_sprawdzanie = true;
        runGuarded([this] { eDatWazExit(); });
        m_sprawdzanie = false;
    }
    // The event is passed on whatever the check found, so focus still leaves the field.
    return OknoSlownika::eventFilter(watched, event);
}
