/*
 * Restores deleted work stations and released employees' closed station rows, and permanently
 * purges a deleted station. Przygotuj first collects the stations that sit under hidden tree nodes
 * (wczytajUkryte), then fills the three item lists in m_listy (wczytaj) and shows them through
 * pokaz. The user's picks set Wybrany through wybierz and wybierzElement and move the item to the
 * picked lists (pokazWybrane). Zatwierdz later applies every pick in one transaction together with
 * the staffing recount. Each line in lbStanow and lbPracow stores its item's index in m_listy, so
 * a list must be shown again whenever its items shift.
 */
#include "records/restore/TfrmPrzywracanie.h"

#include "ui_TfrmPrzywracanie.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/structure/KluczeStruktury.h"
#include "core/settings/Openers.h"
#include "core/formats/PolskiPorzadek.h"
#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/staffing/ZapisOkresow.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TfrmProgres.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/BgrColor.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/employment/ZmianaStanuZatr.h"

#include <QHash>
#include <QMap>
#include <QMenu>
#include <QSqlQuery>
#include <QTabBar>
#include <algorithm>

TfrmPrzywracanie *frmPrzywracanie = nullptr;

using brym::StrukturaDrzewa;

const QString TfrmPrzywracanie::kBrakDanych =
    QStringLiteral(" Brak danych do przywrócenia, \r usuniętych w zadanym przedziale dat.");
const QString TfrmPrzywracanie::kNieWybrano = QStringLiteral("Nie wybrano pozycji na liście");
const QString TfrmPrzywracanie::kKryteriumDaty = QStringLiteral("Nie spełnione kryterium daty !");
const QString TfrmPrzywracanie::kUsunietoTrwale =
    QStringLiteral("Wskazany element struktury organizacyjnej został trwale usunięty z bazy danych");
const QString TfrmPrzywracanie::kUzytkownikKadr = QStringLiteral("kadra");

namespace {

// Role under which each line of lbStanow and lbPracow stores the index of its item in m_listy[l].
// pokaz sets it; wybierz and wybraneStanowisko read it back.
constexpr int kRolaIndeksu = Qt::UserRole + 1;
const QString kPytanieTytul = QStringLiteral("Przywrócić element?");

// Deleted stations only (TypStrukt=1 with DataUsun set), newest deletion first, then by name in
// Polish order, with Id as the final tie-break.
const QString kSqlStanowiska = QStringLiteral(
    " SELECT ID, SkrotNazwa, Kod, DataUsun FROM OStrukt WHERE TypStrukt=1 AND DataUsun is not null "
    "ORDER BY DataUsun desc, ") + brym::porzadekPolski({{QStringLiteral("SkrotNazwa"), 100}}) + QStringLiteral(", ID");
// Each person's latest closed row per station, when the person has no open row there.
const QString kSqlPracownicy = QStringLiteral(
    " SELECT IdPrac, IdStan, Imie, Nazwisko, Pesel, SkrotNazwa, DataZak, Kod FROM OPracow OPrac, ODanOs, OStrukt "
    "WHERE  IdPrac=ODanOs.IdOsoby AND IdStan=OStrukt.Id AND DataUsun is null AND DataZak is not null  "
    "and DataZak = (select max(DataZak) from OPracow WHERE IdPrac =OPrac.IdPrac and IdStan=OPrac.IdStan)  "
    "and not exists (select 1 from OPracow Otw WHERE Otw.IdPrac = OPrac.IdPrac and Otw.IdStan = OPrac.IdStan "
    "and Otw.DataZak is null) "
    "ORDER BY DataZak desc, ")
    + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}, {QStringLiteral("SkrotNazwa"), 100}})
    + QStringLiteral(", IdPrac, IdStan");
// Rows closed on the day their station was deleted.
const QString kSqlZatrudnieniStanowisk = QStringLiteral(
    " SELECT IdPrac, IdStan, Imie, Nazwisko, Pesel, SkrotNazwa, DataZak, Kod FROM OPracow, ODanOs, OStrukt "
    "WHERE IdPrac=ODanOs.IdOsoby AND IdStan=OStrukt.Id AND DataUsun is not null AND DataUsun = DataZak ");

// Gives ZapisPrzypisan::usunStanowisko the plain function-pointer form that Czyszczenie::usun
// needs, so OPRACOW rows are removed through that class and not by a raw DELETE.
void usunPrzypisaniaStanowiska(const QSqlDatabase &db, int idStan)
{
    brym::ZapisPrzypisan(db).usunStanowisko(idStan);
}

// The tables purged with a station, in order: (table, column holding the station's Id,
// extra condition, or the removal by the table's owner). The sibling modules' tables may be
// missing from a database.
struct Czyszczenie {
    // Table name; it is upper-cased before being looked up in RDB$RELATIONS.
    const char *tabela;
    const char *kolumna;
    // Appended verbatim after the "?" placeholder, so it must begin with a space and AND, or be
    // empty.
    const char *warunek;
    // When set, this function removes the table's rows and the generic DELETE is skipped.
    void (*usun)(const QSqlDatabase &db, int idStan) = nullptr;
};
// Rows are deleted in array order: tables that refer to the station come first, and OStrukt, the
// station row itself, comes last.
const Czyszczenie kCzyszczenie[] = {
    {"ADostepStrukt", "IDStrukt", ""}, {"WZ10", "IDStrukt", ""},   {"OPRACOW", "IDStan", "", usunPrzypisaniaStanowiska},
    {"OZ10", "IDStan", ""},            {"OHCAs", "IDStan", ""},    {"OHalU", "IDStan", ""},
    {"OHalInfU", "IDStan", ""},        {"OOswOlsn", "IDStan", ""}, {"OOswNatz", "IDStan", ""},
    {"OCzStan", "IDStan", ""},         {"OZatrudn", "IDStan", ""}, {"BHPDANE", "IDStan", ""},
    {"BDSlad", "IdStanow", ""},
    // This module's own rows of the station: a later station of the same Id must not find them.
    {"OZALACZNIK", "IDTYP", " AND TYP = 0"}, {"OOsChorZawRent", "IDStan", ""},
    {"OStanow", "Id", ""},             {"OStrukt", "Id", ""},
};

// Drops the time part and formats only the date, in the program's date format.
QString tekstDaty(const QDateTime &d) { return brym::FormatyProgramu::formatDate(d.date()); }

// Looks the table up in Firebird's RDB$RELATIONS, where names are stored upper-case. An invalid
// scalar, meaning no row came back, means the table is absent.
bool tabelaIstnieje(const QSqlDatabase &db, const QString &tabela)
{
    return brym::sqlScalar(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                           {tabela.toUpper()})
        .isValid();
}

} // namespace

TfrmPrzywracanie::TfrmPrzywracanie(QWidget *parent)
    : QDialog(parent), m_ui(this, &frmPrzywracanie)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    m_ui->tsStanow->setProperty("HelpContext", 59100);
    m_ui->tsPracow->setProperty("HelpContext", 59200);
    setFixedWidth(640);
    setMinimumHeight(590);
    // Each tab in the window's colour, its caption centred.
    m_ui->pcPrzywr->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; padding: 4px 14px; border: 1px solid #a0a0a0; }"
                       " QTabBar::tab:selected { font-weight: bold; }")
            .arg(brym::colorFromBgr(13692660).name()));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmStanow"));
    m_pokazPrzyp = m_menu->addAction(QStringLiteral("Pokaż przyporządkowanie do struktury organizacyjnej"), this,
                                     brym::guarded(this, &TfrmPrzywracanie::PokazPrzypClick));
    m_usunTrwale = m_menu->addAction(QStringLiteral("Usuń trwale stanowisko"), this,
                                     brym::guarded(this, &TfrmPrzywracanie::UsunTrwaleClick));
    // The list's context-menu position is in viewport coordinates, hence the mapping through
    // viewport() before popping the menu up.
    connect(m_ui->lbStanow, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_ui->lbStanow->viewport()->mapToGlobal(p)); });

    const QDate dzien = brym::Sesja::dataOdniesienia();
    for (QDateEdit *d : {m_ui->dOd, m_ui->dDo, m_ui->dtDataStanow, m_ui->dtDataPracow})
        d->setDisplayFormat(brym::FormatyProgramu::shortDateFormat());
    m_ui->dDo->setDate(dzien);
    m_ui->dOd->setDate(dzien.addMonths(-1)); // a day the month lacks becomes its last day
    m_ui->rgTypStanow->setItemIndex(0);
    m_ui->rgTypPracow->setItemIndex(0);
    m_ui->rgSortStan->setItemIndex(0);
    m_ui->rgSortPrac->setItemIndex(0);
    // The range button stays disabled until dOd or dDo changes. bZakresDatClick disables it again,
    // so an enabled button marks a range that has not been applied yet.
    m_ui->bZakresDat->setEnabled(false);
    // The date-of-employees area is shown only while cbZatrudn is checked (see the toggled
    // connection below).
    m_ui->stZatrudn->setVisible(false);

    for (QDateEdit *d : {m_ui->dOd, m_ui->dDo})
        connect(d, &QDateEdit::dateChanged, this, [this] { m_ui->bZakresDat->setEnabled(true); });
    connect(m_ui->cbZatrudn, &QCheckBox::toggled, m_ui->stZatrudn, &QWidget::setVisible);
    const std::pair<brym::RadioGroup *, void (TfrmPrzywracanie::*)()> grupy[] = {
        {m_ui->rgSortStan, &TfrmPrzywracanie::rgSortStanClick},
        {m_ui->rgSortPrac, &TfrmPrzywracanie::rgSortPracClick},
        {m_ui->rgTypStanow, &TfrmPrzywracanie::rgTypStanowClick},
        {m_ui->rgTypPracow, &TfrmPrzywracanie::rgTypPracowClick}};
    for (const auto &[grupa, obsluga] : grupy)
        connect(grupa, &brym::RadioGroup::clicked, this, brym::guarded(this, obsluga));
    const std::pair<QAbstractButton *, void (TfrmPrzywracanie::*)()> przyciski[] = {
        {m_ui->bZakresDat, &TfrmPrzywracanie::bZakresDatClick},
        {m_ui->bPrzywrocStanow, &TfrmPrzywracanie::bPrzywrocStanowClick},
        {m_ui->bNewPokaz, &TfrmPrzywracanie::bNewPokazClick}};
    for (const auto &[przycisk, obsluga] : przyciski)
        connect(przycisk, &QAbstractButton::clicked, this, brym::guarded(this, obsluga));
    // Only OK accepts; WykonajForm applies the picks only after an Accepted result.
    connect(m_ui->bOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_ui->bAnuluj, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    m_ui.pamietajUklad();
}

TfrmPrzywracanie::~TfrmPrzywracanie() = default;

// uruchom runs the dialog and returns its result code. Returns false on cancel, or when nothing
// was picked. A purge done in the window does not set m_zmieniono, so it alone yields false even
// though it is already committed. Exceptions from Zatwierdz pass through to the caller.
bool TfrmPrzywracanie::WykonajForm(const std::function<int(QDialog *)> &uruchom)
{
    Przygotuj(brym::Sesja::nazwaUzytkownika());
    if (uruchom(this) != QDialog::Accepted || !m_zmieniono)
        return false;
    Zatwierdz();
    return true;
}

// The window object is reused between openings. This resets the picks and rereads the database,
// but dOd and dDo keep the range chosen last time.
void TfrmPrzywracanie::Przygotuj(const QString &uzytkownik)
{
    m_uzytkownik = uzytkownik;
    m_zmieniono = false;
    m_ui->dtDataStanow->setDate(brym::Sesja::dataOdniesienia());
    m_ui->dtDataPracow->setDate(brym::Sesja::dataOdniesienia());
    m_ui->lbPrzStanow->clear();
    m_ui->lbPrzPracow->clear();
    // Must run before wczytaj, which filters items through m_ukryteStanowiska.
    wczytajUkryte();
    wczytaj();
    // Besides setting the captions, these two calls fill lbStanow and lbPracow.
    rgSortStanClick();
    rgSortPracClick();
    // Selects the first line so the context menu has a station to act on; -1 clears the selection
    // when the list is empty.
    m_ui->lbStanow->setCurrentRow(m_ui->lbStanow->count() > 0 ? 0 : -1);
    // Hides the purge entry for any user other than kadra; UsunTrwaleClick checks the user again
    // itself.
    m_usunTrwale->setVisible(m_uzytkownik == kUzytkownikKadr);
}

// Collects every station that has a hidden node on its path to the root. Hidden entries are parsed
// after commas are removed and whitespace is trimmed, e.g. " 42," gives 42; entries that do not
// parse as numbers are skipped.
void TfrmPrzywracanie::wczytajUkryte()
{
    m_ukryteStanowiska.clear();
    QSet<int> ukryte;
    for (const QString &pozycja : StrukturaDrzewa::listaUkrytych()) {
        bool ok = false;
        const int id = QString(pozycja).remove(QLatin1Char(',')).trimmed().toInt(&ok);
        if (ok)
            ukryte.insert(id);
    }
    if (ukryte.isEmpty())
        return;
    QHash<int, int> rodzic;
    QList<int> stanowiska;
    // The whole parent map is loaded in one query, and the walks below run in memory.
    QSqlQuery q = brym::sqlRun(brym::GlownaBazaDanych(), QStringLiteral("SELECT Id, IDRodzStrukt, TypStrukt FROM OStrukt"));
    while (q.next()) {
        rodzic.insert(q.value(0).toInt(), q.value(1).toInt());
        if (q.value(2).toInt() == 1)
            stanowiska << q.value(0).toInt();
    }
    for (const int stanowisko : stanowiska) {
        QSet<int> odwiedzone; // a cycle in the data ends the walk
        // Climbs from the station through its parents, the station itself included. The walk stops
        // at 0 or at an Id missing from the map, since value() then defaults to 0. Example:
        // station 7 with parent 3, whose parent is 0; if 3 is hidden, 7 is hidden.
        for (int id = stanowisko; id != 0 && !odwiedzone.contains(id); id = rodzic.value(id, 0)) {
            odwiedzone.insert(id);
            if (ukryte.contains(id)) {
                m_ukryteStanowiska.insert(stanowisko);
                break;
            }
        }
    }
}

// Rebuilds all three lists from the database and skips hidden stations along with the employee
// rows on them. Each item gets two display texts, one per sort order, e.g. TekstData "date  name
// [kod] " and TekstNazwa "name  [kod]  date".
void TfrmPrzywracanie::wczytaj()
{
    const QSqlDatabase db = brym::GlownaBazaDanych();
    for (QList<TDelItems> &l : m_listy)
        l.clear();
    QSqlQuery q = brym::sqlRun(db, kSqlStanowiska);
    while (q.next()) {
        TDelItems e;
        e.Id = q.value(0).toInt();
        if (m_ukryteStanowiska.contains(e.Id))
            continue;
        const QString nazwa = q.value(1).toString(), kod = q.value(2).toString();
        e.Data = q.value(3).toDateTime();
        e.TekstData = tekstDaty(e.Data) + QStringLiteral("  ") + nazwa + QStringLiteral("  [") + kod + QStringLiteral("] ");
        e.TekstNazwa = nazwa + QStringLiteral("  [") + kod + QStringLiteral("]  ") + tekstDaty(e.Data);
        m_listy[Stanowiska] << e;
    }
    // Both employee queries return the same column order, so one loop fills both lists.
    for (const auto &[lista, sql] : {std::pair{Pracownicy, kSqlPracownicy}, {ZatrudnieniStanowisk, kSqlZatrudnieniStanowisk}}) {
        QSqlQuery p = brym::sqlRun(db, sql);
        while (p.next()) {
            TDelItems e;
            e.Id = p.value(0).toInt();
            e.IdStan = p.value(1).toInt();
            if (m_ukryteStanowiska.contains(e.IdStan))
                continue;
            const QString imie = p.value(2).toString(), nazwisko = p.value(3).toString(),
                          pesel = p.value(4).toString(), stanowisko = p.value(5).toString(),
                          kod = p.value(7).toString();
            e.Data = p.value(6).toDateTime();
            const QString osoba = nazwisko + QLatin1Char(' ') + imie + QStringLiteral(" (") + pesel + QStringLiteral(") ");
            const QString miejsce = stanowisko + QStringLiteral("  [") + kod + QStringLiteral("] ");
            e.TekstData = tekstDaty(e.Data) + QStringLiteral("  ") + osoba + miejsce;
            e.TekstNazwa = osoba + tekstDaty(e.Data) + QStringLiteral("  ") + miejsce;
            m_listy[lista] << e;
        }
    }
}

bool TfrmPrzywracanie::wgDaty(Lista l) const
{
    // Index 1 of the sort group means name order; any other index, including -1, means date order.
    return (l == Stanowiska ? m_ui->rgSortStan : m_ui->rgSortPrac)->itemIndex() != 1;
}

// Shows the unpicked items whose date falls within dOd..dDo inclusive; if dOd is after dDo nothing
// shows. Date order keeps the SQL order. Name order sorts the texts in Polish order, and the
// stable sort keeps SQL order among equal texts. ZatrudnieniStanowisk is never shown here; its
// rows are picked only together with their station.
int TfrmPrzywracanie::pokaz(Lista l)
{
    QListWidget *lista = l == Stanowiska ? m_ui->lbStanow : m_ui->lbPracow;
    const bool poDacie = wgDaty(l);
    const QDate od = m_ui->dOd->date(), doDnia = m_ui->dDo->date();
    QList<QPair<QString, int>> pozycje;
    for (int i = 0; i < m_listy[l].size(); ++i) {
        const TDelItems &e = m_listy[l].at(i);
        const QDate dzien = e.Data.date();
        if (!e.Wybrany && dzien >= od && dzien <= doDnia)
            pozycje.append({poDacie ? e.TekstData : e.TekstNazwa, i});
    }
    if (!poDacie)
        std::stable_sort(pozycje.begin(), pozycje.end(), [](const auto &a, const auto &b) {
            return brym::polskiPorzadek().compare(a.first, b.first) < 0;
        });
    lista->clear();
    for (const auto &[tekst, indeks] : pozycje) {
        auto *pozycja = new QListWidgetItem(tekst, lista);
        pozycja->setData(kRolaIndeksu, indeks);
    }
    return int(pozycje.size());
}

// Lines in the picked lists carry no index and are for display only.
void TfrmPrzywracanie::pokazWybrane()
{
    const auto wypelnij = [this](QListWidget *cel, std::initializer_list<Lista> listy, bool poDacie) {
        QList<QString> teksty;
        for (const Lista l : listy)
            for (const TDelItems &e : m_listy[l])
                if (e.Wybrany)
                    teksty << (poDacie ? e.TekstData : e.TekstNazwa);
        if (!poDacie)
            std::stable_sort(teksty.begin(), teksty.end(),
                             [](const QString &a, const QString &b) { return brym::polskiPorzadek().compare(a, b) < 0; });
        cel->clear();
        cel->addItems(teksty);
    };
    wypelnij(m_ui->lbPrzStanow, {Stanowiska}, wgDaty(Stanowiska));
    // lbPrzPracow merges both employee lists and follows the Pracownicy sort setting. In date
    // order the lines come list by list, each in SQL order, and are not merged by date.
    wypelnij(m_ui->lbPrzPracow, {Pracownicy, ZatrudnieniStanowisk}, wgDaty(Pracownicy));
}

void TfrmPrzywracanie::bZakresDatClick()
{
    const int stanowiska = pokaz(Stanowiska);
    const int pracownicy = pokaz(Pracownicy);
    // The message appears only when both lists come out empty for the range.
    if (stanowiska == 0 && pracownicy == 0)
        brym::Messages::information(kBrakDanych);
    m_ui->bZakresDat->setEnabled(false);
}

void TfrmPrzywracanie::rgSortStanClick()
{
    m_ui->lStanow->setText(wgDaty(Stanowiska)
                               ? QStringLiteral("Lista usuniętych stanowisk (data usunięcia, nazwa, [kod]):")
                               : QStringLiteral("Lista usuniętych stanowisk (nazwa, [kod], data usunięcia ):"));
    pokaz(Stanowiska);
}

void TfrmPrzywracanie::rgSortPracClick()
{
    m_ui->lPracow->setText(
        wgDaty(Pracownicy)
            ? QStringLiteral("Lista zwolnionych pracowników (data zwolnienia, nazwisko, imię, (pesel), nazwa "
                             "stanowiska, [kod stanowiska]) z istniejących stanowisk:")
            : QStringLiteral("Lista zwolnionych pracowników (nazwisko, imię,  (pesel), data zwolnienia, nazwa "
                             "stanowiska, [kod stanowiska]) z istniejących stanowisk:"));
    pokaz(Pracownicy);
}

void TfrmPrzywracanie::rgTypStanowClick()
{
    // In the all-of-a-day mode the list is disabled and wybierz picks by the date edit instead of
    // the current line.
    m_ui->lbStanow->setEnabled(m_ui->rgTypStanow->itemIndex() != 1);
}

void TfrmPrzywracanie::rgTypPracowClick()
{
    m_ui->lbPracow->setEnabled(m_ui->rgTypPracow->itemIndex() != 1);
}

void TfrmPrzywracanie::bPrzywrocStanowClick() { wybierz(Stanowiska); }

void TfrmPrzywracanie::bNewPokazClick() { wybierz(Pracownicy); }

// indeks must be a valid index into m_listy[l]. Setting m_zmieniono is what lets WykonajForm call
// Zatwierdz.
void TfrmPrzywracanie::wybierzElement(Lista l, int indeks)
{
    TDelItems &e = m_listy[l][indeks];
    e.Wybrany = true;
    m_zmieniono = true;
    if (l != Stanowiska)
        return;
    e.ZZatrudn = m_ui->cbZatrudn->isChecked();
    if (!e.ZZatrudn)
        return;
    // Also picks the employee rows released with the station: same station, and DataZak exactly
    // equal to the station's DataUsun, as the query selected them.
    for (TDelItems &z : m_listy[ZatrudnieniStanowisk])
        if (z.IdStan == e.Id && z.Data == e.Data)
            z.Wybrany = true;
}

// Single mode takes the current line after confirmation. Day mode takes every shown line whose
// item is dated on the chosen day. Deleting a QListWidgetItem removes it from the list.
void TfrmPrzywracanie::wybierz(Lista l)
{
    QListWidget *lista = l == Stanowiska ? m_ui->lbStanow : m_ui->lbPracow;
    const bool pojedynczo = (l == Stanowiska ? m_ui->rgTypStanow : m_ui->rgTypPracow)->itemIndex() != 1;
    if (pojedynczo) {
        QListWidgetItem *pozycja = lista->currentItem();
        if (!pozycja) {
            brym::Messages::information(kNieWybrano);
            return;
        }
        if (brym::Messages::question(QStringLiteral("Czy przywrócić element : ") + pozycja->text(), kPytanieTytul)
            != brym::Answer::Yes)
            return;
        wybierzElement(l, pozycja->data(kRolaIndeksu).toInt());
        delete pozycja;
    } else {
        const QDate dzien = (l == Stanowiska ? m_ui->dtDataStanow : m_ui->dtDataPracow)->date();
        // Lines are collected first and deleted afterwards, so deletion does not disturb the loop
        // over item(i).
        QList<QListWidgetItem *> zDnia;
        for (int i = 0; i < lista->count(); ++i)
            if (m_listy[l].at(lista->item(i)->data(kRolaIndeksu).toInt()).Data.date() == dzien)
                zDnia << lista->item(i);
        if (zDnia.isEmpty()) {
            brym::Messages::information(kKryteriumDaty);
            return;
        }
        if (brym::Messages::question(QStringLiteral("Czy przywrócić elementy usunięte dnia: ")
                                         + brym::FormatyProgramu::formatDate(dzien),
                                     kPytanieTytul)
            != brym::Answer::Yes)
            return;
        for (QListWidgetItem *pozycja : zDnia) {
            wybierzElement(l, pozycja->data(kRolaIndeksu).toInt());
            delete pozycja;
        }
    }
    pokazWybrane();
}

int TfrmPrzywracanie::wybraneStanowisko() const
{
    const QListWidgetItem *pozycja = m_ui->lbStanow->currentItem();
    return pozycja ? pozycja->data(kRolaIndeksu).toInt() : -1;
}

void TfrmPrzywracanie::PokazPrzypClick()
{
    const int indeks = wybraneStanowisko();
    if (indeks < 0) {
        brym::Messages::information(kNieWybrano);
        return;
    }
    // SciezkaStruktury returns names separated by '\r'. Each level is indented four spaces deeper,
    // e.g. "A\rB" shows as "A" and then "    B".
    const QString sciezka = StrukturaDrzewa::SciezkaStruktury(m_listy[Stanowiska].at(indeks).Id, brym::GlownaBazaDanych());
    QStringList wiersze;
    const QStringList nazwy = sciezka.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    for (int i = 0; i < nazwy.size(); ++i)
        wiersze << QString(4 * i, QLatin1Char(' ')) + nazwy.at(i);
    brym::Messages::information(wiersze.join(QStringLiteral("\r\n")));
}

// Works on the station on the current line of lbStanow; only unpicked stations are shown there, so
// the purged station is never a pending pick.
void TfrmPrzywracanie::UsunTrwaleClick()
{
    if (m_uzytkownik != kUzytkownikKadr)
        return;
    const int indeks = wybraneStanowisko();
    if (indeks < 0) {
        brym::Messages::information(kNieWybrano);
        return;
    }
    // Copied because removeAt below would leave a reference dangling.
    const TDelItems stanowisko = m_listy[Stanowiska].at(indeks);
    if (brym::Messages::question(QStringLiteral("Czy usunąć trwale element struktury organizacyjnej: \r\n")
                                     + m_ui->lbStanow->currentItem()->text() + QLatin1Char('?'),
                                 QStringLiteral("Usunąć trwale element?"))
        != brym::Answer::Yes)
        return;
    const QSqlDatabase db = brym::GlownaBazaDanych();
    // The key stays given: the rows the sibling modules keep under it (they are not purged
    // here) must never pass to a new station.
    brym::KluczeStruktury::ZapewnijZnacznik(db);
    brym::KluczeStruktury::ZapamietajKlucz(db, stanowisko.Id);
    // All or nothing: a failing table leaves every row of the station in place.
    brym::inTransaction(db, [&] {
        // Absent tables are skipped. For example, OZALACZNIK gives "DELETE FROM  OZALACZNIK WHERE
        // IDTYP= ? AND TYP = 0".
        for (const Czyszczenie &c : kCzyszczenie) {
            const QString tabela = QLatin1String(c.tabela);
            if (!tabelaIstnieje(db, tabela))
                continue;
            if (c.usun) {
                c.usun(db, stanowisko.Id);
                continue;
            }
            brym::sqlRun(db,
                         QStringLiteral("DELETE FROM  %1 WHERE %2= ?%3")
                             .arg(tabela, QLatin1String(c.kolumna), QLatin1String(c.warunek)),
                         {stanowisko.Id});
        }
    });
    brym::Messages::information(kUsunietoTrwale);
    // removeAt shifts the indices of the later items, so pokaz must rewrite the indices stored in
    // lbStanow.
    m_listy[Stanowiska].removeAt(indeks);
    // Drops the station's released rows, picked or not, so pokazWybrane is rerun afterwards to
    // reflect that.
    m_listy[ZatrudnieniStanowisk].removeIf([&](const TDelItems &z) { return z.IdStan == stanowisko.Id; });
    pokaz(Stanowiska);
    pokazWybrane();
}

// Clears the deletion marks of each picked station and of all its ancestors, so a restored station
// never hangs under a node that is still deleted. Stations are restored before the employee rows
// that are placed on them.
void TfrmPrzywracanie::PrzywrocElementy()
{
    const QSqlDatabase db = brym::GlownaBazaDanych();
    for (const TDelItems &e : m_listy[Stanowiska]) {
        if (!e.Wybrany)
            continue;
        // The station and every ancestor up to the top; a cycle in the data ends the walk.
        QList<int> ids{e.Id};
        for (int id = e.Id;;) {
            const QVariant r = brym::sqlScalar(db, QStringLiteral("SELECT IdRodzStrukt FROM OStrukt WHERE Id= ?"), {id});
            id = r.toInt();
            // An invalid result (no row), the root 0, or an Id seen before ends the climb.
            if (!r.isValid() || id == 0 || ids.contains(id))
                break;
            ids << id;
        }
        for (const int id : ids)
            brym::sqlRun(db, QStringLiteral(" UPDATE OStrukt SET  Usuniety = 0, DataUsun = null WHERE Id= ?"), {id});
    }
    for (const Lista l : {ZatrudnieniStanowisk, Pracownicy}) {
        for (const TDelItems &e : m_listy[l]) {
            if (!e.Wybrany)
                continue;
            // Each row is restored with its own DataZak, which identifies the closed row to
            // reopen.
            brym::ZapisPrzypisan(db).przywroc(e.Id, e.IdStan, e.Data);
            brym::ZapisOkresow(db).przywroc(e.Id, e.Data);
        }
    }
}

// Restores the picks inside one transaction, so a failure leaves nothing restored. The tree is
// refreshed only after the transaction has completed.
void TfrmPrzywracanie::Zatwierdz()
{
    QSqlDatabase db = brym::GlownaBazaDanych();
    brym::inTransaction(db, [&] {
        // The staffing-change flag compares the counts at each station's last session
        // before and after the restore.
        struct Stan {
            brym::SesjaOceny sesja;
            brym::LiczbyPlci przed{};
        };
        // Keyed by station, so each station is counted once even when several rows on it are
        // picked. A station restored without any employees is not included.
        QMap<int, Stan> stany;
        for (const Lista l : {ZatrudnieniStanowisk, Pracownicy})
            for (const TDelItems &e : m_listy[l])
                if (e.Wybrany && !stany.contains(e.IdStan)) {
                    Stan s;
                    s.sesja = brym::DataOstSesji(db, e.IdStan);
                    // A station without a session keeps zero counts and is skipped after the
                    // restore.
                    if (s.sesja.istnieje())
                        s.przed = brym::LiczZatrPlec(db, e.IdStan, s.sesja.data);
                    stany.insert(e.IdStan, s);
                }
        PrzywrocElementy();
        for (auto it = stany.cbegin(); it != stany.cend(); ++it)
            if (it->sesja.istnieje())
                brym::UstawZmStrZatr(db, it.key(), it->przed, brym::LiczZatrPlec(db, it.key(), it->sesja.data));
        // Rechecks staffing after the restore, reporting progress through frmProgres when that
        // window exists.
        brym::WeryfikujZatrudn(db, 0, frmProgres ? frmProgres->postepPrzeliczenia() : nullptr);
    });
    if (frmStanowiska)
        frmStanowiska->OdswiezDrzewo();
}

namespace brym {

// The opener creates the window on first use and reuses it afterwards; WykonajForm's bool result
// is returned as a QVariant.
void zarejestrujOknoPrzywracania(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kPrzywracanie, [uruchom](QWidget *, const QVariantList &) -> QVariant {
        if (!frmPrzywracanie)
            frmPrzywracanie = new TfrmPrzywracanie;
        return frmPrzywracanie->WykonajForm(uruchom);
    });
}

} // namespace brym
