/*
 * Keeps the occupations window in step with the table of the classification chosen by kzs. Showing
 * the window loads the list, optionally filtered, and every list item is a WpisZawodu holding a
 * copy of its row. The add, rename and delete handlers first check the table for conflicts, then
 * write inside a transaction, and only then change the list. kluczZawodu turns a typed code into
 * the key columns an insert needs. przygotuj has to run before the window is shown, because
 * FormShow and every handler read the m_srodowisko it sets.
 */
#include "records/dictionaries/TfrmAdminZawody.h"

#include "ui_TfrmAdminZawody.h"

#include "core/connection/GlownaBazaDanych.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "core/formats/PolskiPorzadek.h"

#include <QListWidget>
#include <QShowEvent>

using namespace brym;

// Only the first window built sets this; the constructor leaves an existing value in place.
TfrmAdminZawody *frmAdminZawody = nullptr;

namespace {

const QString kPodajKodINazwe = QStringLiteral(" Należy podać Kod i Nazwę zawodu ! ");
const QString kZawodNaLiscie = QStringLiteral(" Zawód jest już na liście ! ");
const QString kKodNaLiscie = QStringLiteral(" Ten Kod jest już na liście ! ");
const QString kNazwaNaLiscie = QStringLiteral(" Ten Zawód jest już na liście ! ");
const QString kBladKodu = QStringLiteral("Błąd w kodzie zawodu");
constexpr int kDlugoscNazwy = 200;

// True only for a non-empty string of the ASCII digits 0–9. It decides whether the filter searches
// codes or names, and whether a code has the right shape.
bool same_cyfry(const QString &tekst)
{
    if (tekst.isEmpty())
        return false;
    for (const QChar c : tekst)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A list entry owning its occupation.
class WpisZawodu : public QListWidgetItem {
public:
    // The list shows the name, a space, then the code.
    explicit WpisZawodu(const TZawody &z) : QListWidgetItem(tekst(z)), zawod(z) {}
    static QString tekst(const TZawody &z) { return z.Nazwa + QLatin1Char(' ') + z.Kod; }
    void zmienNazwe(const QString &nazwa)
    {
        zawod.Nazwa = nazwa;
        setText(tekst(zawod));
    }
    TZawody zawod;
};

} // namespace

namespace brym {

// Without the lift, a leading zero would vanish when the code is parsed: "0123" and "123" would
// both give 123. So "012345" gives 1012345, while "712345" stays 712345.
int kluczKodu(const QString &kod)
{
    const int wartosc = kod.toInt();
    return kod.startsWith(QLatin1Char('0')) ? wartosc + 1000000 : wartosc;
}

std::optional<KluczZawodu> kluczZawodu(int kzs, const QString &kod)
{
    // The shape is checked before any parsing: KZS 0 needs seven digits and every other kzs needs
    // six. A five-digit code is therefore refused by all of them.
    if (!same_cyfry(kod) || kod.size() != (kzs == 0 ? 7 : 6))
        return std::nullopt;
    KluczZawodu k;
    const int klucz = kluczKodu(kod);
    if (kzs == 0) {
        k.id = kod.toInt();
        // Example: "1234567" gives id 1234567 and levels {1, 12, 123, 12345}. "0234567" gives the
        // key 1234567 and so the same levels, but its id is the plain value 234567.
        k.poziomy = {klucz / 1000000, klucz / 100000, klucz / 10000, klucz / 100};
    } else {
        // Example: "612345" gives id 612345 and parent kluczKodu("6123") = 6123. "012345" gives id
        // 1012345 and parent 1000123.
        k.id = klucz;
        k.rodzic = kluczKodu(kod.left(4));
    }
    return k;
}

} // namespace brym

TfrmAdminZawody::TfrmAdminZawody(QWidget *parent) : OknoSlownika(parent), ui(this, &frmAdminZawody)
{
    // Its copy of the shared connection goes before the connection is switched or removed.
    brym::przyZamykaniuPolaczenia(this, [this] { m_srodowisko.db = QSqlDatabase(); });
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    // The name field takes at most kDlugoscNazwy (200) characters.
    ograniczDlugosc(ui->mNazwa, kDlugoscNazwy);
    ui->eFiltr->setVisible(false);
    ui->bPokaz->setVisible(false);
    connect(ui->cbFiltr, &QCheckBox::clicked, this, guarded(this, &TfrmAdminZawody::cbFiltrClick));
    connect(ui->bPokaz, &QPushButton::clicked, this, guarded(this, &TfrmAdminZawody::bPokazClick));
    // The fields show the current entry, whether a click or the keys moved it.
    connect(ui->lbDostZawody, &QListWidget::itemClicked, this, guarded(this, &TfrmAdminZawody::lbDostZawodyClick));
    connect(ui->lbDostZawody, &QListWidget::currentItemChanged, this, guarded(this, &TfrmAdminZawody::lbDostZawodyClick));
    connect(ui->bDodaj, &QPushButton::clicked, this, guarded(this, &TfrmAdminZawody::bDodajClick));
    connect(ui->bModyfikuj, &QPushButton::clicked, this, guarded(this, &TfrmAdminZawody::bModyfikujClick));
    connect(ui->bUsun, &QPushButton::clicked, this, guarded(this, &TfrmAdminZawody::bUsunClick));
    connect(ui->bOK, &QPushButton::clicked, this, &QDialog::accept);
    if (!frmAdminZawody)
        frmAdminZawody = this;
    ui.pamietajUklad();
}

TfrmAdminZawody::~TfrmAdminZawody() = default;

void TfrmAdminZawody::WykonajForm(const SrodowiskoSlownikow &srodowisko, const UruchomOkno &uruchom)
{
    przygotuj(srodowisko);
    // Only bOK accepts, so only a close through it empties the code field. Any other result leaves
    // the field as it was.
    if (uruchom(this) == QDialog::Accepted)
        ui->eKod->clear();
}

void TfrmAdminZawody::przygotuj(const SrodowiskoSlownikow &srodowisko)
{
    m_srodowisko = srodowisko;
    // A right of 1 disables the three write buttons and makes both fields read-only. Any other
    // value allows editing.
    const bool zapis = srodowisko.prawo != 1;
    for (QWidget *w : {static_cast<QWidget *>(ui->bDodaj), static_cast<QWidget *>(ui->bModyfikuj),
                       static_cast<QWidget *>(ui->bUsun)})
        w->setEnabled(zapis);
    ui->eKod->setReadOnly(!zapis);
    ui->mNazwa->setReadOnly(!zapis);
}

void TfrmAdminZawody::showEvent(QShowEvent *event)
{
    OknoSlownika::showEvent(event);
    // The list is loaded only for shows the program asks for. A spontaneous show, one sent by the
    // window system, keeps the current list and fields.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

void TfrmAdminZawody::FormShow()
{
    WczytajZawody();
    if (m_srodowisko.kzs == 0) {
        ui->lOpis->clear();
        ui->lKZS->setText(QStringLiteral("Lista dostępnych zawodów :"));
    } else {
        ui->lOpis->setText(QStringLiteral("Lista dostępnych zawodów"));
        ui->lKZS->setText(m_srodowisko.kzs == 1 ? QStringLiteral("(obow. do 2010-06) :")
                                                : QStringLiteral("(obow. od 2010-07) :"));
    }
}

QString TfrmAdminZawody::tabela() const
{
    // Any kzs other than 0 and 1 selects the third table, so an unexpected value is not rejected
    // here.
    switch (m_srodowisko.kzs) {
    case 0: return QStringLiteral("DZawody");
    case 1: return QStringLiteral("DNewZawody");
    default: return QStringLiteral("DNewZawody2010");
    }
}

QString TfrmAdminZawody::tylkoZawody() const
{
    // In the six-digit tables only the NrPoz 4 rows are occupations. Every read, duplicate check,
    // update and delete appends this condition, and the insert writes 4 into that column.
    return m_srodowisko.kzs == 0 ? QString() : QStringLiteral(" AND NrPoz=4");
}

void TfrmAdminZawody::WczytajZawody()
{
    // "WHERE 1=1" lets each optional condition be appended with AND.
    QString sql = QStringLiteral(" SELECT Id, Kod, Nazwa FROM ") + tabela() + QStringLiteral(" WHERE 1=1")
                  + tylkoZawody();
    QVariantList wartosci;
    if (ui->cbFiltr->isChecked()) {
        const QString filtr = ui->eFiltr->text().trimmed();
        // A filter made only of digits searches codes; anything else searches the upper-cased
        // name. The value is bound as a parameter. An empty filter fails same_cyfry, so it gives
        // LIKE '%%' on the name and matches every non-null name.
        if (same_cyfry(filtr)) {
            sql += QStringLiteral(" AND Kod LIKE '%' || ? || '%'");
            wartosci << filtr;
        } else {
            sql += QStringLiteral(" AND UPPER(Nazwa) LIKE '%' || ? || '%'");
            wartosci << filtr.toUpper();
        }
    }
    // Id comes last so that rows with equal sort keys always appear in the same order.
    sql += QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("Kod"), 10}}) + QStringLiteral(", Id");
    QSqlQuery q = sqlRun(m_srodowisko.db, sql, wartosci);
    QList<TZawody> zawody;
    while (q.next())
        zawody.append(TZawody(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()));

    // Repaints are paused during the rebuild. The fields are cleared so they never show an entry
    // that is no longer listed.
    ui->lbDostZawody->setUpdatesEnabled(false);
    ui->lbDostZawody->clear();
    ui->eKod->clear();
    ui->mNazwa->clear();
    for (const TZawody &z : zawody)
        dodajWpis(z);
    ui->lbDostZawody->setUpdatesEnabled(true);
    // The first row becomes current and fills the fields. An empty result leaves the fields
    // cleared.
    if (ui->lbDostZawody->count() > 0) {
        ui->lbDostZawody->setCurrentRow(0);
        pokaz(0);
    }
}

const TZawody *TfrmAdminZawody::zawod(int wiersz) const
{
    // Only WpisZawodu items are ever inserted (by dodajWpis and bModyfikujClick), so the downcast
    // holds. A row out of range gives null.
    const auto *wpis = static_cast<const WpisZawodu *>(ui->lbDostZawody->item(wiersz));
    return wpis ? &wpis->zawod : nullptr;
}

void TfrmAdminZawody::dodajWpis(const TZawody &z)
{
    wstawWedlugPorzadku(ui->lbDostZawody, new WpisZawodu(z));
}

void TfrmAdminZawody::pokaz(int wiersz)
{
    if (const TZawody *z = zawod(wiersz)) {
        ui->eKod->setText(z->Kod);
        ui->mNazwa->setPlainText(z->Nazwa);
    }
}

void TfrmAdminZawody::cbFiltrClick()
{
    const bool wlaczony = ui->cbFiltr->isChecked();
    ui->eFiltr->setVisible(wlaczony);
    ui->bPokaz->setVisible(wlaczony);
    if (!wlaczony)
        WczytajZawody();
}

void TfrmAdminZawody::bPokazClick()
{
    WczytajZawody();
}

void TfrmAdminZawody::lbDostZawodyClick()
{
    pokaz(ui->lbDostZawody->currentRow());
}

std::optional<int> TfrmAdminZawody::wiersz(const QString &kolumna, const QString &wartosc) const
{
    // FIRST 1 returns at most one key. An invalid result means no row has that value.
    const QVariant id = sqlScalar(m_srodowisko.db,
                                  QStringLiteral("SELECT FIRST 1 Id FROM ") + tabela() + QStringLiteral(" WHERE ")
                                      + kolumna + QStringLiteral(" = ?") + tylkoZawody(),
                                  {wartosc});
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}

void TfrmAdminZawody::bDodajClick()
{
    const QString kod = ui->eKod->text().trimmed();
    const QString nazwa = ui->mNazwa->toPlainText();
    // The code is trimmed, but the name is stored exactly as typed. A name made only of spaces is
    // refused.
    if (kod.isEmpty() || nazwa.trimmed().isEmpty()) {
        uwaga(kPodajKodINazwe);
        return;
    }
    // Both checks look at the table rather than the list, so rows hidden by the filter count too.
    const std::optional<int> tenKod = wiersz(QStringLiteral("Kod"), kod);
    const std::optional<int> taNazwa = wiersz(QStringLiteral("Nazwa"), nazwa);
    // Only a single row holding both values gives "already listed". A code and a name found in two
    // different rows fall through to the code message.
    if (tenKod && taNazwa && sqlScalar(m_srodowisko.db,
                                       QStringLiteral("SELECT COUNT(*) FROM ") + tabela()
                                           + QStringLiteral(" WHERE Kod = ? AND Nazwa = ?") + tylkoZawody(),
                                       {kod, nazwa}).toInt() > 0) {
        uwaga(kZawodNaLiscie);
        return;
    }
    if (tenKod) {
        uwaga(kKodNaLiscie);
        return;
    }
    if (taNazwa) {
        uwaga(kNazwaNaLiscie);
        return;
    }
    // The shape is checked after the duplicate checks. A five-digit code under KZS 0 therefore
    // passes them and then gets kBladKodu.
    const std::optional<KluczZawodu> klucz = kluczZawodu(m_srodowisko.kzs, kod);
    if (!klucz) {
        Messages::information(kBladKodu);
        return;
    }
    // VALUES lists no column names, so the values follow the tables' column order. KZS 0 writes
    // id, the four levels, code and name; the other tables write id, parent, level 4, code and
    // name.
    inTransaction(m_srodowisko.db, [&] {
        if (m_srodowisko.kzs == 0)
            sqlRun(m_srodowisko.db, QStringLiteral(" INSERT INTO DZawody VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {klucz->id, klucz->poziomy[0], klucz->poziomy[1], klucz->poziomy[2], klucz->poziomy[3], kod,
                    nazwa});
        else
            sqlRun(m_srodowisko.db, QStringLiteral(" INSERT INTO ") + tabela() + QStringLiteral(" VALUES (?, ?, 4, ?, ?)"),
                   {klucz->id, klucz->rodzic, kod, nazwa});
    });
    // The entry is added only after inTransaction returns.
    dodajWpis(TZawody(klucz->id, kod, nazwa));
}

void TfrmAdminZawody::bModyfikujClick()
{
    auto *wpis = static_cast<WpisZawodu *>(ui->lbDostZawody->currentItem());
    if (!wpis)
        return;
    const QString kod = ui->eKod->text().trimmed();
    const QString nazwa = ui->mNazwa->toPlainText();
    // Id is derived from the code, so only the name may change. A changed code is put back and
    // nothing is written.
    if (kod != wpis->zawod.Kod) {
        Messages::information(QStringLiteral("Nie można zmienić kodu zawodu !"));
        ui->eKod->setText(wpis->zawod.Kod);
        return;
    }
    if (kod.isEmpty() || nazwa.trimmed().isEmpty()) {
        uwaga(kPodajKodINazwe);
        return;
    }
    const std::optional<int> taNazwa = wiersz(QStringLiteral("Nazwa"), nazwa);
    // If the row with that name is this entry itself, the name has not changed. If it is any other
    // row, the name is already taken.
    if (taNazwa && *taNazwa == wpis->zawod.Id) {
        uwaga(kZawodNaLiscie);
        return;
    }
    if (taNazwa) {
        uwaga(kNazwaNaLiscie);
        return;
    }
    inTransaction(m_srodowisko.db, [&] {
        sqlRun(m_srodowisko.db,
               QStringLiteral(" UPDATE ") + tabela() + QStringLiteral(" SET Nazwa = ? WHERE Id = ?") + tylkoZawody(),
               {nazwa, wpis->zawod.Id});
    });
    // The entry takes its new place in the sorted list.
    const TZawody zmieniony(wpis->zawod.Id, wpis->zawod.Kod, nazwa);
    // wpis is destroyed here, which is why zmieniony was copied from it first.
    delete ui->lbDostZawody->takeItem(ui->lbDostZawody->row(wpis));
    auto *nowy = new WpisZawodu(zmieniony);
    wstawWedlugPorzadku(ui->lbDostZawody, nowy);
    // Making the new item current emits currentItemChanged, which refills the fields.
    ui->lbDostZawody->setCurrentItem(nowy);
}

void TfrmAdminZawody::bUsunClick()
{
    const QString kod = ui->eKod->text().trimmed();
    const QString nazwa = ui->mNazwa->toPlainText();
    auto *wpis = static_cast<WpisZawodu *>(ui->lbDostZawody->currentItem());
    // The fields must still match the current entry exactly. An edited but unsaved field therefore
    // blocks deletion, so what is deleted is what the user sees.
    if (kod.isEmpty() || nazwa.trimmed().isEmpty() || !wpis || wpis->zawod.Kod != kod
        || wpis->zawod.Nazwa != nazwa) {
        uwaga(QStringLiteral(" Należy wybrać zawód ! "));
        return;
    }
    if (Messages::question(QStringLiteral("Usunąć wskazany zawód ?"), QStringLiteral("Usunąć zawód ?"))
        != Answer::Yes)
        return;
    const int id = wpis->zawod.Id;
    // Any employee row holding this occupation id blocks the delete. This check runs after the
    // confirmation.
    if (sqlScalar(m_srodowisko.db, QStringLiteral(" SELECT FIRST 1 IdPrac FROM OPracow WHERE IdZawod = ?"), {id})
            .isValid()) {
        uwaga(QStringLiteral(" Zawód przypisany do pracownika.\n\r Nie można go usunąć! "));
        return;
    }
    inTransaction(m_srodowisko.db, [&] {
        sqlRun(m_srodowisko.db, QStringLiteral(" DELETE FROM ") + tabela() + QStringLiteral(" WHERE Id = ?") + tylkoZawody(),
               {id});
    });
    // The item is removed after the commit. The first remaining row, if there is one, fills the
    // fields.
    delete ui->lbDostZawody->takeItem(ui->lbDostZawody->row(wpis));
    if (ui->lbDostZawody->count() > 0) {
        ui->lbDostZawody->setCurrentRow(0);
        pokaz(0);
    } else {
        ui->eKod->clear();
        ui->mNazwa->clear();
    }
}
