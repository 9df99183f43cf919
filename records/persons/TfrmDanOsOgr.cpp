/*
 * An editor of one person's values for users who see only part of the structure. The values live
 * as texts in m_wartosci, where value number i sits at i - 1, and codes are stored as their
 * numbers. A one-row grid shows the visible values, and m_mapa maps each grid column to its value
 * number. Typed cells are checked through przyjmij when they change. Coded values are picked in a
 * combo box laid over their cell. przygotuj must run before the window is shown, and WykonajForm
 * runs both. OK runs FormCloseQuery, which checks everything again and then, under the persons'
 * guard, has zapisz write the person, the assignment and the period.
 */
#include "records/persons/TfrmDanOsOgr.h"

#include "ui_TfrmDanOsOgr.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/ProgramState.h"
#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/staffing/ZapisOkresow.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "platform/SqlRun.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "records/persons/PolaOsoby.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/ZapisOsoby.h"
#include "records/employment/ZmianaStanuZatr.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>

using namespace brym;

// Set by the first window constructed; later instances leave it pointing at the first.
TfrmDanOsOgr *frmDanOsOgr = nullptr;

namespace {

// Item data roles of the tree. The element's id and its type are kept here, with type 1 marking a
// station (see wybierzWezel); Qt::UserRole + 2 holds the short name shown in lNazwStan.
constexpr int kRolaId = Qt::UserRole;
constexpr int kRolaTyp = Qt::UserRole + 1;

} // namespace

TfrmDanOsOgr::TfrmDanOsOgr(QWidget *parent) : QDialog(parent), ui(this, &frmDanOsOgr)
{
    ui->setupUi(this);
    setProperty("HelpContext", 31000);
    ui->dtDataZatr->setDisplayFormat(FormatyProgramu::shortDateFormat());
    ui->strGrdMain->setRowCount(1);
    // The drop-down list of a coded value: a choice stores the code and shows its text.
    auto lista = [this](const char *nazwa, int indeks) {
        // Parented to the viewport so that the cell's visualRect, given in viewport coordinates,
        // places it over the cell.
        auto *c = new QComboBox(ui->strGrdMain->viewport());
        c->setObjectName(QString::fromLatin1(nazwa));
        c->addItems(poleOsoby(indeks).pozycje);
        c->hide();
        connect(c, &QComboBox::activated, this, brym::guarded([this, c, indeks](int pozycja) {
            // The position is turned into a code by adding pierwszyKod. For example, with
            // pierwszyKod 1, the first item stores "1". Setting the cell text fires cellChanged,
            // which skips list columns, so the code is not overwritten by the shown text.
            m_wartosci[indeks - 1] = QString::number(pozycja + poleOsoby(indeks).pierwszyKod);
            const int kol = int(m_mapa.indexOf(indeks));
            if (kol >= 0 && ui->strGrdMain->item(0, kol))
                ui->strGrdMain->item(0, kol)->setText(c->itemText(pozycja));
            c->hide();
        }));
        return c;
    };
    cbPlec = lista("cbPlec", pola::Plec);
    cbTypDok = lista("cbTypDok", pola::TypDok);
    cbTypPrac = lista("cbTypPrac", pola::TypPrac);
    cbTypSluzb = lista("cbTypSluzb", pola::TypSlBhp);
    cbKompSluzb = lista("cbKompSluzb", pola::KompSlBhp);
    // Entering a cell of a coded column opens its combo; any other cell hides them.
    connect(ui->strGrdMain, &QTableWidget::currentCellChanged, this,
            brym::guarded([this](int, int kol) { pokazListe(kol); }));
    connect(ui->strGrdMain, &QTableWidget::cellChanged, this, brym::guarded([this](int, int kol) {
        if (kol < 0 || kol >= m_mapa.size())
            return;
        const int indeks = m_mapa.at(kol);
        // Only typed columns are stored from the cell text; a coded column's value is stored by
        // its combo.
        if (!listaKolumny(indeks))
            przyjmij(indeks, ui->strGrdMain->item(0, kol)->text());
    }));
    connect(ui->tvStrukt, &QTreeWidget::itemClicked, this, brym::guarded([this](QTreeWidgetItem *i) { wybierzWezel(i); }));
    // Both clicks and keyboard moves pick a node; nodes that are not stations are ignored by
    // wybierzWezel.
    connect(ui->tvStrukt, &QTreeWidget::currentItemChanged, this, brym::guarded([this](QTreeWidgetItem *i) { wybierzWezel(i); }));
    auto *rozwin = new QAction(QStringLiteral("Rozwiń wybrany element struktury"), ui->tvStrukt);
    auto *zwin = new QAction(QStringLiteral("Zwiń wybrany element struktury"), ui->tvStrukt);
    connect(rozwin, &QAction::triggered, this, brym::guarded([this] {
        if (auto *i = ui->tvStrukt->currentItem()) { i->setExpanded(true); ui->tvStrukt->expandRecursively(ui->tvStrukt->currentIndex()); }
    }));
    connect(zwin, &QAction::triggered, this, brym::guarded([this] {
        if (auto *i = ui->tvStrukt->currentItem()) i->setExpanded(false);
    }));
    ui->tvStrukt->addActions({rozwin, zwin});
    // The window stays open when FormCloseQuery refuses or fails.
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded([this] { if (FormCloseQuery()) accept(); }));
    connect(ui->bAnuluj, &QPushButton::clicked, this, brym::guarded(this, &QDialog::reject));
    if (!frmDanOsOgr)
        frmDanOsOgr = this;
    ui.pamietajUklad();
}

TfrmDanOsOgr::~TfrmDanOsOgr() = default;

// The five coded values are the only ones with a combo. Elsewhere in the file a null result marks
// a typed value.
QComboBox *TfrmDanOsOgr::listaKolumny(int indeks) const
{
    switch (indeks) {
    case pola::Plec: return cbPlec;
    case pola::TypDok: return cbTypDok;
    case pola::TypPrac: return cbTypPrac;
    case pola::TypSlBhp: return cbTypSluzb;
    case pola::KompSlBhp: return cbKompSluzb;
    default: return nullptr;
    }
}

bool TfrmDanOsOgr::WykonajForm(int tryb, const QVariantMap &osoba, bool tylkoOperacyjni)
{
    przygotuj(tryb, osoba, tylkoOperacyjni);
    return exec() == QDialog::Accepted;
}

void TfrmDanOsOgr::przygotuj(int tryb, const QVariantMap &osoba, bool tylkoOperacyjni)
{
    const SrodowiskoOsob &env = srodowiskoOsob();
    m_tryb = tryb;
    m_tylkoOperacyjni = tylkoOperacyjni;
    // Codes a new person starts with. They are also what a null coded value of a loaded person
    // falls back to.
    m_wartosci.fill(QString());
    m_wartosci[pola::Plec - 1] = QStringLiteral("1");
    m_wartosci[pola::TypDok - 1] = QStringLiteral("0");
    m_wartosci[pola::TypPrac - 1] = QStringLiteral("1");
    m_wartosci[pola::TypSlBhp - 1] = QStringLiteral("0");
    m_wartosci[pola::KompSlBhp - 1] = QStringLiteral("0");
    m_idOsoby = 0;
    m_plecPrzed = 0;
    m_idStan = 0;
    m_poczatekPrzypisania = QDateTime();
    zbudujDrzewo();
    ui->lNazwStan->clear();
    ui->tvStrukt->setEnabled(true);
    ui->lKomentarz->setVisible(false);
    ui->dtDataZatr->setDate(env.dataOdniesienia);
    // An existing person's station cannot be changed here, so the tree is disabled.
    if (tryb == 1) {
        ui->tvStrukt->setEnabled(false);
        ui->lKomentarz->setVisible(true);
        for (int i = 1; i <= kWartosci; ++i) {
            const QVariant v = osoba.value(poleOsoby(i).kolumna);
            // A null coded value keeps its default code. An empty text would be read back as code
            // 0.
            if (i == pola::DataUr)
                m_wartosci[i - 1] = v.isNull() ? QString() : FormatyProgramu::formatDate(v.toDate());
            else
                m_wartosci[i - 1] = v.isNull() && listaKolumny(i) ? m_wartosci[i - 1] : v.toString();
        }
        m_idOsoby = osoba.value(QStringLiteral("IDOSOBY")).toInt();
        // Remembered so that zapisz can tell whether the sex changed.
        m_plecPrzed = m_wartosci[pola::Plec - 1].toInt();
        runGuarded([&] {
            // The latest assignment on a station of the tree that holds on the reference date,
            // as the list of employed persons counts it: begun by then, not ended by then.
            QSqlQuery q = sqlRun(env.db,
                QStringLiteral("SELECT OStrukt.skrotNazwa, OPracow.DataZatr, OPracow.Datazak, OStrukt.Id\n"
                               "FROM OPracow,OStrukt\nWHERE ((OPracow.IdPrac = ?) AND\n"
                               "(Opracow.IdStan = OStrukt.Id) AND (OPracow.DataZatr <= ?) AND\n"
                               "((OPracow.DataZak IS NULL) OR (OPracow.DataZak > ?)))\n"
                               "ORDER BY OPracow.DataZatr DESC"),
                {m_idOsoby, env.dataOdniesienia, env.dataOdniesienia});
            // The rows come latest first, and the first whose station is in the tree is taken. If
            // none is, m_idStan stays 0 and FormCloseQuery refuses the save.
            while (q.next()) {
                if (kliknijWezel(q.value(3).toInt())) {
                    // Kept as the key of that assignment, used by zapisz when the date is moved.
                    m_poczatekPrzypisania = q.value(1).toDateTime();
                    ui->dtDataZatr->setDate(q.value(1).toDate());
                    break;
                }
            }
        });
    }
    // zapisz moves the assignment's start only when the date differs from this one.
    m_dataPoczatkowa = ui->dtDataZatr->date();
    ulozKolumny();
}

void TfrmDanOsOgr::zbudujDrzewo()
{
    QTreeWidget *t = ui->tvStrukt;
    t->clear();
    QHash<int, QTreeWidgetItem *> elementy;
    // A node whose parent was not met earlier in the list becomes a top-level item.
    for (const WezelStruktury &w : srodowiskoOsob().drzewo) {
        QTreeWidgetItem *rodzic = elementy.value(w.idRodzica);
        auto *item = rodzic ? new QTreeWidgetItem(rodzic) : new QTreeWidgetItem(t);
        item->setText(0, w.tekst.isEmpty() ? w.kod + QLatin1Char(' ') + w.skrotNazwa : w.tekst);
        item->setData(0, kRolaId, w.id);
        item->setData(0, kRolaTyp, w.typ);
        item->setData(0, Qt::UserRole + 2, w.skrotNazwa);
        elementy.insert(w.id, item);
    }
    if (t->topLevelItemCount() > 0) {
        // The signal is blocked so that the first node does not become the chosen station;
        // m_idStan stays 0 until the user picks one.
        QSignalBlocker b(t);
        t->setCurrentItem(t->topLevelItem(0));
    }
}

void TfrmDanOsOgr::ulozKolumny()
{
    const SrodowiskoOsob &env = srodowiskoOsob();
    QTableWidget *g = ui->strGrdMain;
    // Blocked so that filling the cells does not run przyjmij on every loaded value.
    QSignalBlocker b(g);
    m_mapa.clear();
    for (int i = 1; i <= kWartosci; ++i) {
        // Which values get a column depends on the identifier setting and on the operational
        // setting.
        if (poleOsobyWidoczne(i, env.identPracow, env.operacyjni))
            m_mapa << i;
    }
    g->clear();
    g->setColumnCount(int(m_mapa.size()));
    g->setRowCount(1);
    for (int k = 0; k < m_mapa.size(); ++k) {
        const int i = m_mapa.at(k);
        const PoleOsoby &pole = poleOsoby(i);
        g->setHorizontalHeaderItem(k, new QTableWidgetItem(pole.tytul));
        g->setColumnWidth(k, szerokoscKolumnyOsoby(*g, i));
        // A coded value shows its code's text and cannot be typed into; it changes only through
        // its combo.
        auto *item = new QTableWidgetItem(pole.kodowane() ? pole.tekstKodu(m_wartosci[i - 1].toInt()) : m_wartosci[i - 1]);
        if (pole.kodowane())
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        g->setItem(0, k, item);
    }
}

void TfrmDanOsOgr::pokazListe(int kol)
{
    // All combos are hidden first, so at most one is shown at a time.
    for (QComboBox *c : {cbPlec, cbTypDok, cbTypPrac, cbTypSluzb, cbKompSluzb})
        c->hide();
    if (kol < 0 || kol >= m_mapa.size())
        return;
    const int indeks = m_mapa.at(kol);
    QComboBox *c = listaKolumny(indeks);
    if (!c)
        return;
    const QRect r = ui->strGrdMain->visualRect(ui->strGrdMain->model()->index(0, kol));
    c->setGeometry(r);
    // This is the reverse of the activated handler: the code minus pierwszyKod gives the item.
    c->setCurrentIndex(m_wartosci[indeks - 1].toInt() - poleOsoby(indeks).pierwszyKod);
    c->show();
    c->setFocus();
}

void TfrmDanOsOgr::ustawWartosc(int indeks, const QString &tekst)
{
    const int kol = int(m_mapa.indexOf(indeks));
    // A coded value is chosen as if the user picked the item with that text. An unknown text
    // changes nothing.
    if (QComboBox *c = listaKolumny(indeks)) {
        const int pozycja = c->findText(tekst);
        if (pozycja >= 0)
            emit c->activated(pozycja);
        return;
    }
    if (kol >= 0)
        ui->strGrdMain->item(0, kol)->setText(tekst);   // stored through cellChanged
    else
        przyjmij(indeks, tekst);
}

bool TfrmDanOsOgr::przyjmij(int indeks, const QString &tekst)
{
    // A refused text stays in its cell as typed, the value stored before stays behind it.
    if (!przyjmijWartoscOsoby(indeks, tekst))
        return false;
    m_wartosci[indeks - 1] = tekst;
    return true;
}

bool TfrmDanOsOgr::wpisanePrzyjete()
{
    for (int k = 0; k < m_mapa.size(); ++k) {
        const int indeks = m_mapa.at(k);
        const QTableWidgetItem *item = ui->strGrdMain->item(0, k);
        // Only a typed cell whose text differs from its stored value is checked again, which means
        // a text left there by a refusal. The first one still refused stops the check.
        if (!listaKolumny(indeks) && item && item->text() != m_wartosci[indeks - 1] && !przyjmij(indeks, item->text()))
            return false;
    }
    return true;
}

bool TfrmDanOsOgr::kliknijWezel(int idElementu)
{
    QTreeWidgetItemIterator it(ui->tvStrukt);
    for (; *it; ++it) {
        if ((*it)->data(0, kRolaId).toInt() == idElementu) {
            // With signals blocked, currentItemChanged stays silent, so the node is chosen by the
            // direct call below.
            QSignalBlocker b(ui->tvStrukt);
            ui->tvStrukt->setCurrentItem(*it);
            wybierzWezel(*it);
            return true;
        }
    }
    return false;
}

void TfrmDanOsOgr::wybierzWezel(QTreeWidgetItem *item)
{
    // Only a station replaces m_idStan; other nodes leave the earlier choice in place.
    if (!item || item->data(0, kRolaTyp).toInt() != 1)
        return;
    m_idStan = item->data(0, kRolaId).toInt();
    ui->lNazwStan->setText(item->data(0, Qt::UserRole + 2).toString());
}

void TfrmDanOsOgr::ustawDateZatr(const QDate &data) { ui->dtDataZatr->setDate(data); }
QDate TfrmDanOsOgr::dataZatr() const { return ui->dtDataZatr->date(); }

bool TfrmDanOsOgr::FormCloseQuery()
{
    const SrodowiskoOsob &env = srodowiskoOsob();
    if (!wpisanePrzyjete())
        return false;
    if (m_idStan == 0) {
        Messages::error(QStringLiteral("Pracownik nie przypisany do stanowiska !"));
        return false;
    }
    const QString ident = nazwaIdentyfikatora(env.unikPracow);
    if (ident.isEmpty()) {
        Messages::error(QStringLiteral("Proszę wskazać numer jednoznacznie identyfikujący pracownika!"));
        return false;
    }
    // The unikPracow setting picks the identifier: 1 is PESEL, 2 is NIP, and any other value is
    // NEP.
    const int indeksIdent = env.unikPracow == 1 ? pola::PESEL : (env.unikPracow == 2 ? pola::NIP : pola::NEP);
    const QString wartoscIdent = m_wartosci[indeksIdent - 1];
    if (wartoscIdent.trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Proszę uzupełnić pole wymagane: ") + ident);
        return false;
    }
    if (m_wartosci[pola::Nazwisko - 1].isEmpty() || m_wartosci[pola::Imie - 1].isEmpty()) {
        Messages::error(QStringLiteral("Pola: Nazwisko i Imię muszą być wypełnione !"));
        return false;
    }
    // The birth date is checked again, since a loaded value never went through przyjmij.
    if (!przyjmijWartoscOsoby(pola::DataUr, m_wartosci[pola::DataUr - 1]))
        return false;
    // The same codes przygotuj gives a new person.
    if (m_tylkoOperacyjni) {
        m_wartosci[pola::TypPrac - 1] = QStringLiteral("1");
        m_wartosci[pola::TypSlBhp - 1] = QStringLiteral("0");
        m_wartosci[pola::KompSlBhp - 1] = QStringLiteral("0");
    }
    const QString etykieta = (env.unikPracow == 1 ? QStringLiteral("Pesel") : ident)
                             + QStringLiteral(" : ") + wartoscIdent;
    // The look-up and the write in one step under the persons' guard, so that two computers
    // cannot both find the identifier free; through the guard a busy server gives its own
    // message here too.
    QString powtorzony;
    const bool zapisana = runGuarded([&] {
        // In mode 1 the person's own key is excluded, so keeping their identifier does not count
        // as held by another person.
        powtorzony = zapiszPodStraza(env.db, {{ident, wartoscIdent}}, m_tryb == 1 ? m_idOsoby : 0,
                                     [this](ZapisOsoby &) { zapisz(); });
    });
    // Another person holds the identifier; nothing was written and the window stays open.
    if (!powtorzony.isEmpty()) {
        Messages::error(QStringLiteral("Pracownik o identyfikatorze ") + etykieta
                        + QStringLiteral(" - istnieje już w bazie danych systemu !"));
        return false;
    }
    return zapisana;
}

void TfrmDanOsOgr::zapisz()
{
    const SrodowiskoOsob &env = srodowiskoOsob();
    const QSqlDatabase &db = env.db;
    // The counts by sex on the station are taken at its last session's date before the write. They
    // are taken only when a session exists and are compared with the counts after it.
    const SesjaOceny sesja = DataOstSesji(db, m_idStan);
    const LiczbyPlci przed = sesja.istnieje() ? LiczZatrPlec(db, m_idStan, sesja.data) : LiczbyPlci{};
    const QDate data = ui->dtDataZatr->date();
    const QDate ur = FormatyProgramu::parseDate(m_wartosci[pola::DataUr - 1].trimmed());
    const QVariant dataUr = wartoscDaty(ur);
    // Coded values are written as integers and typed values as text.
    auto v = [this](int i) -> QVariant {
        const QString &t = m_wartosci[i - 1];
        if (listaKolumny(i))
            return t.toInt();
        return t;
    };
    // The columns in their order (KompSlBhp before TypSlBhp) with the editor's values.
    DaneOsoby osoba;
    const std::pair<const char *, QVariant> kolumny[] = {
        {"Nazwisko", v(2)}, {"Imie", v(3)}, {"Pesel", v(4)}, {"Plec", v(5)}, {"ImOjca", v(6)}, {"DataUr", dataUr},
        {"MiejsceUr", v(8)}, {"NIP", v(9)}, {"KodPocz", v(10)}, {"Miejscow", v(11)}, {"Wojew", v(12)},
        {"Ulica", v(13)}, {"NrUl", v(14)}, {"NrMiesz", v(15)}, {"TypDok", v(16)}, {"NrDok", v(17)},
        {"TypPrac", v(18)}, {"StopSl", v(19)}, {"KompSlBhp", v(21)}, {"TypSlBhp", v(20)}, {"NEP", v(1)}};
    for (const auto &[kolumna, wartosc] : kolumny)
        osoba.dodaj(QString::fromLatin1(kolumna), wartosc);
    const QDateTime teraz = ProgramState::now();
    ZapisOsoby zapis(db);
    if (m_tryb == 1) {
        zapis.zmien(m_idOsoby, osoba, teraz, env.uzytkownik);
        // The shown assignment is found by its old start and moved to the new date, and the open
        // period's start is moved with it.
        if (data != m_dataPoczatkowa) {
            // The assignment shown, by its key (it may end after the reference date).
            ZapisPrzypisan(db).zmienPoczatek(m_idOsoby, m_idStan, m_poczatekPrzypisania, data);
            ZapisOkresow(db).cofnijPoczatekOtwartego(m_idOsoby, data);
        }
        // ZmStrZatrOsoby is given the sex as it was before the edit.
        if (m_wartosci[pola::Plec - 1].toInt() != m_plecPrzed) {
            ZmStrZatrOsoby(db, m_idOsoby, m_plecPrzed);
            WeryfikujZatrudn(db, m_idOsoby);
        }
    } else {
        // With no key given, wstaw draws a new one, which the assignment and the period then use.
        m_idOsoby = zapis.wstaw(osoba, teraz, env.uzytkownik);
        ZapisPrzypisan(db).wstaw({m_idOsoby, m_idStan, data});
        ZapisOkresow(db).wstaw({m_idOsoby, data, std::nullopt, 1});
    }
    if (sesja.istnieje())
        UstawZmStrZatr(db, m_idStan, przed, LiczZatrPlec(db, m_idStan, sesja.data));
}
