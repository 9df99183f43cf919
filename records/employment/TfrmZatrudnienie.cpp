/*
 * Edits which persons are assigned to one work station, and that station's yearly headcounts,
 * inside a database transaction that lasts while the window is open. WykonajForm calls przygotuj,
 * which rolls back anything pending, records the headcount at the last session when there is one,
 * begins a transaction and fills two cached grids: the assignments active on the reference date,
 * and the OZatrudn years up to that date's year. Edits stay in the CachedRowsModel objects, and
 * date changes trigger recounts. OK writes both grids' changes and commits; Cancel rolls back. The
 * destructor rolls back any transaction still open.
 */
#include "records/employment/TfrmZatrudnienie.h"

#include "ui_TfrmZatrudnienie.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/settings/ResidentWindows.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "core/staffing/ZapisZatrudnRoczne.h"
#include "platform/BgrColor.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/persons/PolaOsoby.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "core/formats/PolskiPorzadek.h"

#include <QKeyEvent>
#include <QSqlRecord>

using namespace brym;

// Set by the constructor to the first instance. The registered opener creates a window only while
// this is null and reuses it afterwards.
TfrmZatrudnienie *frmZatrudnienie = nullptr;

namespace {

const QString kTytul = QStringLiteral("Zatrudnienie na stanowisku");

// Assignments active on the reference date: DataZatr on or before it, and DataZak empty or not
// earlier, so a person whose assignment ends on that very day is still listed.
const QStringList kSqlPracow = {
    QStringLiteral("SELECT Nazwisko, Imie, PESEL, Plec, "),
    QStringLiteral("  IdPrac,  IdStan, DataZatr, DataZak, IDZawod,"),
    QStringLiteral("  SzkWstepne, SzkInstr, SzkPodst, SzkOkres"),
    QStringLiteral("FROM ODanOs, OPracow"),
    QStringLiteral("WHERE ODanOs.IdOsoby = OPracow.IdPrac"),
    QStringLiteral("AND IdStan = :IdStan"),
    QStringLiteral("AND (DataZatr <=  :Data)"),
    QStringLiteral("AND (DataZak IS NULL  OR DataZak >= :Data)"),
    QStringLiteral("ORDER BY ") + porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
        + QStringLiteral(", IdPrac")};

// COLUMN3 is the sum of the three groups, computed by the query; the save does not pass it on.
const QStringList kSqlZatrudnienie = {
    QStringLiteral("SELECT IDStan, Rok, Mezczyzni+Kobiety+Mlodociani as COLUMN3, Mezczyzni, Kobiety, Mlodociani, Nocni"),
    QStringLiteral("FROM OZatrudn"), QStringLiteral("WHERE IDStan = :IDStan"),
    QStringLiteral("AND (Rok <=  :BiezRok)"), QStringLiteral("ORDER BY Rok")};


const QString kTekstNieZatrudniony = QStringLiteral(
    "Brak możliwości zatrudnienia tego pracownika (nie jest on aktualnie zatrudniony w przedsiębiorstwie)."
    " W celu jego ponownego zatrudnienia należy w oknie z danymi osobowymi pracowników dwukrotnie kliknąć"
    " na odpowiadającą mu pozycję.");
const QString kTekstTenSamKlucz =
    QStringLiteral("Ten pracownik jest już zatrudniony na tym stanowisku z tą data zatrudnienia !");
const QString kTekstJedynePrzypisanie = QStringLiteral(
    "Wybranego pracownika należy najpierw zatrudnić na innym stanowisku\r\na potem dopiero zwolnić z"
    " aktualnie wybranego stanowiska !!!\r\n\r\nPracownik będzie niedostępny, czy mimo to zwolnić ?");
const QString kTekstUsunPoSesji = QStringLiteral(
    "Czy na pewno usunąć informacje o danym pracowniku ze stanowiska ?\n\r(Usunięcie może wpłynąć na zmianę"
    " oceny ryzyka zawodowego na stanowisku !!!)");

// In wpisanaData an invalid QVariant means a refused text, while this typed NULL means an accepted
// empty date, so the two must stay distinct.
QVariant pustaData() { return QVariant(QMetaType(QMetaType::QDateTime)); }
QVariant naDzien(const QDate &d) { return QDateTime(d, QTime(0, 0)); }
// NULL becomes an invalid QDate; callers test isValid wherever an open end is meant.
QDate dzien(const QVariant &v) { return v.isNull() ? QDate() : v.toDateTime().date(); }

QString tekstDaty(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QDateTime t = v.toDateTime();
    // A midnight value shows as a plain date; any other time of day is shown with the time.
    return t.time() == QTime(0, 0) ? FormatyProgramu::formatDate(t.date()) : FormatyProgramu::formatDateTime(t);
}

// A typed date: an empty text is NULL when allowed, a text that is no date is refused.
QVariant wpisanaData(const QString &tekst, bool pustaDozwolona)
{
    // Blank text, spaces included, gives a typed NULL when allowed. Otherwise it gives an invalid
    // QVariant, like a bad date but without the warning.
    if (tekst.trimmed().isEmpty())
        return pustaDozwolona ? pustaData() : QVariant();
    const QDate d = FormatyProgramu::parseDate(tekst.trimmed());
    if (d.isValid())
        return naDzien(d);
    Messages::warning(QStringLiteral(" Niepoprawny format daty !!!\n\r Prawidłowy format daty : ")
                      + FormatyProgramu::shortDateFormat());
    return {};
}

// Men (code 1), women (codes 2, 3), juveniles (codes 4, 5).
void dolicz(int plec, TfrmZatrudnienie::LiczbyRoku &l)
{
    if (plec == 1)
        ++l.mezczyzni;
    else if (plec == 2 || plec == 3)
        ++l.kobiety;
    else if (plec == 4 || plec == 5)
        ++l.mlodociani;
    // The total is rebuilt from the three groups on each call, so a code outside 1 to 5 changes no
    // count, the total included.
    l.ogolem = l.mezczyzni + l.kobiety + l.mlodociani;
}

// A text for LIKE with its wildcards and the escape character taken literally.
QString doLike(const QString &tekst)
{
    QString out;
    for (const QChar c : tekst) {
        // Example: 10%_a becomes 10\%\_a, which matches the ESCAPE '\' clause used in
        // zaladujZawody.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

TfrmZatrudnienie::TfrmZatrudnienie(QWidget *parent)
    : QDialog(parent), ui(this, &frmZatrudnienie), m_rpPracow(std::make_unique<CachedRowsModel>()),
      m_rpZatrudnienie(std::make_unique<CachedRowsModel>())
{
    ui->setupUi(this);
    setProperty("HelpContext", 32000);

    // Builds a display-only column; only the two date columns and NOCNI below accept edits.
    auto tylkoOdczyt = [](const char *pole, const char *tytul) {
        CachedRowsModel::Column c;
        c.field = QLatin1String(pole);
        c.title = QString::fromUtf8(tytul);
        c.editable = false;
        return c;
    };
    CachedRowsModel::Column plec = tylkoOdczyt("PLEC", "Płeć");
    // Shows the sex code as the text that the person field definition gives for it.
    plec.text = [](const QVariant &v) { return poleOsoby(pola::Plec).tekstKodu(v); };
    // DataZatr refuses an empty text, while DataZak accepts one as NULL, which the counts treat as
    // an open end.
    CachedRowsModel::Column zatr{QStringLiteral("DATAZATR"), QStringLiteral("Data zatr."), tekstDaty,
                                 [](const QString &t) { return wpisanaData(t, false); }, true};
    CachedRowsModel::Column zak{QStringLiteral("DATAZAK"), QStringLiteral("Data zakoń."), tekstDaty,
                                [](const QString &t) { return wpisanaData(t, true); }, true};
    m_rpPracow->setColumns({tylkoOdczyt("NAZWISKO", "Nazwisko"), tylkoOdczyt("IMIE", "Imię"),
                            tylkoOdczyt("PESEL", "PESEL"), plec, zatr, zak});
    // Edits typed in the grid come through its delegate: a failure is shown there and refuses
    // the edit.
    m_rpPracow->setEditHandler([this](int w, const QString &p, const QVariant &v) {
        bool przyjete = false;
        runGuarded([&] { przyjete = edycjaPola(w, p, v); });
        return przyjete;
    });
    // After a row is posted, the recount runs only if edycjaPola set m_przeliczyc for a date
    // change.
    m_rpPracow->setPostHandler([this](int w, const QString &) { runGuarded([&] { poZapisieWiersza(w); }); });

    // NOCNI has only a parser: a text that is not a whole number after trimming gives an invalid
    // QVariant, refusing the edit.
    CachedRowsModel::Column nocni{QStringLiteral("NOCNI"), QStringLiteral("Nocna zm."), {},
                                  [](const QString &t) {
                                      bool ok = false;
                                      const int n = t.trimmed().toInt(&ok);
                                      return ok ? QVariant(n) : QVariant();
                                  },
                                  true};
    m_rpZatrudnienie->setColumns({tylkoOdczyt("ROK", "Rok"), tylkoOdczyt("COLUMN3", "Ogółem"),
                                  tylkoOdczyt("MEZCZYZNI", "Mężczyźni"), tylkoOdczyt("KOBIETY", "Kobiety"),
                                  tylkoOdczyt("MLODOCIANI", "Młodociani"), nocni});

    ui->DBGrid1->setModel(m_rpPracow.get());
    ui->grZatrudnienie->setModel(m_rpZatrudnienie.get());
    // The filters send Ctrl+Delete and Insert on either grid to eventFilter.
    ui->DBGrid1->installEventFilter(this);
    ui->grZatrudnienie->installEventFilter(this);
    // Moving to another person refreshes the training boxes and the occupation lists for that row.
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex &i) { pokazWiersz(i.row()); }));

    connect(ui->bDodaj, &QPushButton::clicked, this, guarded(this, &TfrmZatrudnienie::bDodajClick));
    connect(ui->bUsun, &QPushButton::clicked, this, guarded(this, &TfrmZatrudnienie::bUsunClick));
    connect(ui->bUsun_jk, &QPushButton::clicked, this, guarded(this, &TfrmZatrudnienie::bUsun_jkClick));
    connect(ui->cbFiltr, &QCheckBox::clicked, this, guarded(this, &TfrmZatrudnienie::cbFiltrClick));
    connect(ui->bPokaz, &QPushButton::clicked, this, guarded(this, &TfrmZatrudnienie::bPokazClick));
    // The dialog closes only after zatwierdz commits; after a failure the window stays open with
    // its edits.
    connect(ui->bOK, &QPushButton::clicked, this, guarded([this] {
                if (zatwierdz())
                    QDialog::accept();
            }));
    connect(ui->bAnuluj, &QPushButton::clicked, this, guarded([this] { reject(); }));
    const std::pair<QCheckBox *, const char *> szkolenia[] = {
        {ui->cbSzkWstepne, "SZKWSTEPNE"}, {ui->cbSzkInstr, "SZKINSTR"},
        {ui->cbSzkPodst, "SZKPODST"}, {ui->cbSzkOkres, "SZKOKRES"}};
    // Each box writes 't' or 'n' to its column of the current row; pokazWiersz reads the same
    // columns back.
    for (const auto &[pole, kolumna] : szkolenia)
        connect(pole, &QCheckBox::clicked, this,
                guarded([this, pole = pole, k = QString::fromLatin1(kolumna)] { ustawSzkolenie(pole, k); }));
    // activated fires only on a user's choice, so the programmatic selection in pokazWiersz does
    // not write the occupation back.
    for (QComboBox *lista : {ui->DBLZaw, ui->DBLNewZaw})
        connect(lista, &QComboBox::activated, this, guarded([this, lista] { ustawZawod(lista); }));
    ui->eFiltr->setVisible(false);
    ui->bPokaz->setVisible(false);

    if (!frmZatrudnienie)
        frmZatrudnienie = this;
    ui.pamietajUklad();
}

TfrmZatrudnienie::~TfrmZatrudnienie()
{
    // Rolls back if the window is destroyed with its transaction still open.
    wycofaj();
}

SrodowiskoOsob &TfrmZatrudnienie::env() const { return srodowiskoOsob(); }

// Transaction ------------------------------------------------------------------------------

void TfrmZatrudnienie::rozpocznijTransakcje()
{
    QSqlDatabase db = env().db;
    if (!db.transaction())
        throw SqlFailure(db.lastError(), QStringLiteral("START TRANSACTION"));
    // Set only after the transaction has actually started, so wycofaj does not roll back one it
    // did not begin.
    m_transakcja = true;
}

void TfrmZatrudnienie::wycofaj() noexcept
{
    if (!m_transakcja)
        return;
    // Cleared before the rollback, so a second call does nothing. The rollback result is ignored,
    // which keeps the call usable from the destructor.
    m_transakcja = false;
    QSqlDatabase db = env().db;
    if (db.isOpen())
        db.rollback();
}

void TfrmZatrudnienie::WykonajForm(int idStan, const UruchomOkno &uruchom)
{
    przygotuj(idStan);
    // Returns when the window closes; OK and Cancel end the transaction themselves.
    uruchom(this);
    if (m_transakcja) {   // ended without OK or Cancel (the program closing it)
        wycofaj();
        zamknij();
    }
}

void TfrmZatrudnienie::przygotuj(int idStan)
{
    // The window is reused, so a transaction left from an earlier showing is rolled back first.
    wycofaj();
    m_idStan = idStan;
    m_kzs = brym::opcjeModulu().KZS;
    // When a session exists, the headcount by sex at its date is taken before any edit, as the
    // baseline that zatwierdz compares with the count after saving.
    m_sesja = DataOstSesji(env().db, idStan);
    if (m_sesja.istnieje())
        m_przed = LiczZatrPlec(env().db, idStan, m_sesja.data);
    // The transaction starts before the grids load, so the reads and all later writes run inside
    // it. A failure while showing rolls it back and is passed on.
    rozpocznijTransakcje();
    try {
        FormShow();
    } catch (...) {
        wycofaj();
        throw;
    }
}

// Showing ----------------------------------------------------------------------------------

void TfrmZatrudnienie::FormShow()
{
    // The training boxes are hidden when env().operacyjni is set; the basic-training box is hidden
    // in every case.
    const bool szkolenia = !env().operacyjni;
    for (QWidget *w : {static_cast<QWidget *>(ui->lOdbyteSzkolenia), static_cast<QWidget *>(ui->cbSzkWstepne),
                       static_cast<QWidget *>(ui->cbSzkInstr), static_cast<QWidget *>(ui->cbSzkOkres)})
        w->setVisible(szkolenia);
    ui->cbSzkPodst->setVisible(false);

    // KZS 0 enables the DZawody list and any other value the newer list. Both lists are loaded, so
    // pokazWiersz can select the occupation in either one, and enabled and disabled lists get
    // different background colours.
    const bool siedem = m_kzs == 0;
    auto kolor = [](QComboBox *lista, bool wlaczona) {
        lista->setEnabled(wlaczona);
        QPalette p = lista->palette();
        p.setColor(QPalette::Base, colorFromBgr(wlaczona ? 0xDFFFFF : 0xF3F3F3));
        p.setColor(QPalette::Button, colorFromBgr(wlaczona ? 0xDFFFFF : 0xF3F3F3));
        lista->setPalette(p);
    };
    kolor(ui->DBLZaw, siedem);
    kolor(ui->DBLNewZaw, !siedem);
    zaladujZawody(ui->DBLZaw, false);
    zaladujZawody(ui->DBLNewZaw, false);

    otworzPracow();
    otworzZatrudnienie();
    const int rok = env().dataOdniesienia.year();
    // If the loaded years lack the reference year, a counted row for it is added with 0 night
    // workers.
    if (m_rpZatrudnienie->findRow(QStringLiteral("ROK"), rok) < 0)
        nowyRok(rok);

    // aOsob 1 is read-only. aOsob 2 also allows deleting rows. Any other value allows adding and
    // discharging but not deleting.
    const bool pelne = env().aOsob == 2;
    const bool zapis = env().aOsob != 1;
    ui->bDodaj->setEnabled(zapis);
    ui->bUsun->setEnabled(zapis);
    ui->bUsun_jk->setEnabled(pelne);
    m_rpPracow->setEditable(zapis);
    m_rpZatrudnienie->setEditable(zapis);
    for (QWidget *w : {static_cast<QWidget *>(ui->cbSzkWstepne), static_cast<QWidget *>(ui->cbSzkInstr),
                       static_cast<QWidget *>(ui->cbSzkPodst), static_cast<QWidget *>(ui->cbSzkOkres),
                       static_cast<QWidget *>(ui->cbFiltr)})
        w->setEnabled(zapis);
    // Read-only mode also locks both occupation lists, overriding the KZS choice above.
    if (!zapis) {
        ui->DBLZaw->setEnabled(false);
        ui->DBLNewZaw->setEnabled(false);
    }
    LiczBiezaceZatrudnienie();
    ui->lKZS->setText(m_kzs == 1 ? QStringLiteral("(obow. do 2010-06)") : QStringLiteral("(obow. od 2010-07)"));
    // The first person becomes current. With an empty grid, the controls are shown for row -1,
    // which has no values.
    if (m_rpPracow->rowCount() > 0)
        ustawBiezacyWiersz(0);
    else
        pokazWiersz(-1);
}

void TfrmZatrudnienie::otworzPracow()
{
    m_rpPracow->loadNamed(env().db, kSqlPracow.join(QLatin1Char('\n')),
                          {{QStringLiteral("IdStan"), m_idStan}, {QStringLiteral("Data"), env().dataOdniesienia}});
    // A fresh load has nothing left to recount.
    m_przeliczyc = false;
}

void TfrmZatrudnienie::otworzZatrudnienie()
{
    m_rpZatrudnienie->loadNamed(env().db, kSqlZatrudnienie.join(QLatin1Char('\n')),
                                {{QStringLiteral("IDStan"), m_idStan},
                                 {QStringLiteral("BiezRok"), env().dataOdniesienia.year()}});
}

// Occupations ------------------------------------------------------------------------------

void TfrmZatrudnienie::zaladujZawody(QComboBox *lista, bool filtr)
{
    // The list decides the table. DBLZaw reads DZawody. DBLNewZaw reads one of two newer tables
    // chosen by KZS, limited to NrPoz=4, with each name shown with its code.
    const bool siedem = lista == ui->DBLZaw;
    const QString tabela = siedem ? QStringLiteral("DZawody")
                                  : (m_kzs == 1 ? QStringLiteral("DNewZawody") : QStringLiteral("DNewZawody2010"));
    QString sql = QStringLiteral(" SELECT Id, Kod, Nazwa FROM ") + tabela;
    QVariantList wartosci;
    QStringList warunki;
    if (!siedem)
        warunki << QStringLiteral("NrPoz=4");
    if (filtr) {
        const QString tekst = ui->eFiltr->text();
        bool liczba = false;
        // A filter that toLongLong accepts as a number searches codes; anything else searches
        // names through UPPER, so case does not matter. An empty filter fails the number test and
        // matches every name, because the pattern becomes %%.
        tekst.toLongLong(&liczba);
        if (liczba) {
            warunki << QStringLiteral("Kod LIKE ? ESCAPE '\\'");
            wartosci << QStringLiteral("%") + doLike(tekst) + QStringLiteral("%");
        } else {
            warunki << QStringLiteral("UPPER(Nazwa) LIKE ? ESCAPE '\\'");
            wartosci << QStringLiteral("%") + doLike(tekst.toUpper()) + QStringLiteral("%");
        }
    }
    if (!warunki.isEmpty())
        sql += QStringLiteral(" WHERE ") + warunki.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("Nazwa"), 200}}) + QStringLiteral(", Id");
    QSqlQuery q = sqlRun(env().db, sql, wartosci);
    QList<QPair<int, QString>> pozycje;
    while (q.next()) {
        const QString nazwa = q.value(2).toString();
        pozycje.append({q.value(0).toInt(),
                        siedem ? nazwa : nazwa + QStringLiteral(" ( ") + q.value(1).toString() + QStringLiteral(" )")});
    }
    // Signals are blocked while the list is refilled. The current row's occupation is then
    // reselected, and nothing is selected when the filter dropped it.
    const QSignalBlocker blokada(lista);
    lista->clear();
    for (const auto &[id, tekst] : pozycje)
        lista->addItem(tekst, id);
    pokazWiersz(biezacyWiersz());
}

QList<QPair<int, QString>> TfrmZatrudnienie::listaZawodow() const
{
    // The entries of whichever list the KZS makes active.
    const QComboBox *lista = m_kzs == 0 ? ui->DBLZaw : ui->DBLNewZaw;
    QList<QPair<int, QString>> out;
    for (int i = 0; i < lista->count(); ++i)
        out.append({lista->itemData(i).toInt(), lista->itemText(i)});
    return out;
}

void TfrmZatrudnienie::cbFiltrClick()
{
    const bool on = ui->cbFiltr->isChecked();
    ui->eFiltr->setVisible(on);
    ui->bPokaz->setVisible(on);
    if (!on)
        zaladujZawody(m_kzs == 0 ? ui->DBLZaw : ui->DBLNewZaw, false);
}

void TfrmZatrudnienie::bPokazClick()
{
    zaladujZawody(m_kzs == 0 ? ui->DBLZaw : ui->DBLNewZaw, ui->cbFiltr->isChecked());
}

void TfrmZatrudnienie::ustawZawod(QComboBox *lista)
{
    // Ignored with no current row, no choice in the list, or a read-only grid.
    const int w = biezacyWiersz();
    if (w < 0 || lista->currentIndex() < 0 || !m_rpPracow->isEditable())
        return;
    m_rpPracow->setValue(w, QStringLiteral("IDZAWOD"), lista->currentData().toInt());
    pokazWiersz(w);
}

// The current row ------------------------------------------------------------------------

int TfrmZatrudnienie::biezacyWiersz() const { return ui->DBGrid1->currentIndex().row(); }

void TfrmZatrudnienie::ustawBiezacyWiersz(int wiersz)
{
    // Column 4 is DataZatr, the first editable column. pokazWiersz is called directly because
    // currentRowChanged does not fire when the row stays the same.
    ui->DBGrid1->setCurrentIndex(m_rpPracow->index(wiersz, 4));
    pokazWiersz(biezacyWiersz());
}

void TfrmZatrudnienie::pokazWiersz(int wiersz)
{
    const std::pair<QCheckBox *, const char *> szkolenia[] = {
        {ui->cbSzkWstepne, "SZKWSTEPNE"}, {ui->cbSzkInstr, "SZKINSTR"},
        {ui->cbSzkPodst, "SZKPODST"}, {ui->cbSzkOkres, "SZKOKRES"}};
    for (const auto &[pole, kolumna] : szkolenia) {
        const QSignalBlocker b(pole);
        // Training flags are stored as 't' or 'n'; anything else, NULL included, shows unchecked.
        pole->setChecked(m_rpPracow->value(wiersz, QLatin1String(kolumna)).toString() == QLatin1String("t"));
    }
    const QVariant zawod = m_rpPracow->value(wiersz, QStringLiteral("IDZAWOD"));
    for (QComboBox *lista : {ui->DBLZaw, ui->DBLNewZaw}) {
        const QSignalBlocker b(lista);
        // A NULL occupation clears the selection. An id missing from a filtered list makes
        // findData return -1, which clears it too.
        lista->setCurrentIndex(zawod.isNull() ? -1 : lista->findData(zawod.toInt()));
    }
}

void TfrmZatrudnienie::ustawSzkolenie(QCheckBox *pole, const QString &kolumna)
{
    const int w = biezacyWiersz();
    // A change that cannot be stored is undone on screen by showing the row again.
    if (w < 0 || !m_rpPracow->isEditable()) {
        pokazWiersz(w);
        return;
    }
    m_rpPracow->setValue(w, kolumna, pole->isChecked() ? QStringLiteral("t") : QStringLiteral("n"));
}

// Counts -----------------------------------------------------------------------------------

void TfrmZatrudnienie::LiczBiezaceZatrudnienie()
{
    const QDate data = env().dataOdniesienia;
    LiczbyRoku l;
    for (int i = 0; i < m_rpPracow->rowCount(); ++i) {
        const QDate od = dzien(m_rpPracow->value(i, QStringLiteral("DATAZATR")));
        const QDate doDnia = dzien(m_rpPracow->value(i, QStringLiteral("DATAZAK")));
        // Counts persons working on the reference date, so DataZak must be strictly later. The
        // loading query also keeps a DataZak equal to the date, so such a person is listed but not
        // counted.
        if (od <= data && (!doDnia.isValid() || doDnia > data))
            dolicz(m_rpPracow->value(i, QStringLiteral("PLEC")).toInt(), l);
    }
    ui->eWszyscy->setText(QString::number(l.ogolem));
    ui->eMezczyzni->setText(QString::number(l.mezczyzni));
    ui->eKobiety->setText(QString::number(l.kobiety));
    ui->eMlodociani->setText(QString::number(l.mlodociani));
}

TfrmZatrudnienie::LiczbyRoku TfrmZatrudnienie::LiczZatrudnionychWRoku(int rok) const
{
    // Reads the stored rows inside the open transaction, so grid edits not yet written are not
    // counted; this is why zatwierdz recounts after zapiszPracow. A person counts in year Y when
    // started by its last day and not ended before the first day of Y+1: a DataZak on the last day
    // of Y does not count, one on the first day of Y+1 does.
    QSqlQuery q = sqlRunNamed(env().db,
        QStringLiteral("SELECT Plec, IdPrac,  IdStan, DataZatr, DataZak\nFROM ODanOs, OPracow\n"
                       "WHERE ODanOs.IdOsoby = OPracow.IdPrac\nAND IdStan = :IdStan\n"
                       "AND (DataZatr <=  :DataZatr)\nAND (DataZak IS NULL  OR DataZak >= :DataZak)"),
        {{QStringLiteral("IdStan"), m_idStan}, {QStringLiteral("DataZatr"), QDate(rok, 12, 31)},
         {QStringLiteral("DataZak"), QDate(rok + 1, 1, 1)}});
    LiczbyRoku l;
    while (q.next())
        dolicz(q.value(0).toInt(), l);
    return l;
}

void TfrmZatrudnienie::PrzeliczZatrudnienieRoczne()
{
    for (int i = 0; i < m_rpZatrudnienie->rowCount(); ++i) {
        const LiczbyRoku l = LiczZatrudnionychWRoku(m_rpZatrudnienie->value(i, QStringLiteral("ROK")).toInt());
        // Every loaded year gets new counts from the database; NOCNI keeps its typed value.
        m_rpZatrudnienie->setValue(i, QStringLiteral("COLUMN3"), l.ogolem);
        m_rpZatrudnienie->setValue(i, QStringLiteral("MEZCZYZNI"), l.mezczyzni);
        m_rpZatrudnienie->setValue(i, QStringLiteral("KOBIETY"), l.kobiety);
        m_rpZatrudnienie->setValue(i, QStringLiteral("MLODOCIANI"), l.mlodociani);
    }
}

void TfrmZatrudnienie::nowyRok(int rok)
{
    if (rok == 0) {
        // Used with rok 0, as the Insert key calls it: the year after the highest loaded one.
        // Example: years 2021 and 2022 loaded give 2023. If no loaded year is 1950 or later,
        // including an empty grid, the reference year is used.
        int najwiekszy = 1900;
        for (int i = 0; i < m_rpZatrudnienie->rowCount(); ++i)
            najwiekszy = std::max(najwiekszy, m_rpZatrudnienie->value(i, QStringLiteral("ROK")).toInt());
        rok = najwiekszy < 1950 ? env().dataOdniesienia.year() : najwiekszy + 1;
        if (m_rpZatrudnienie->findRow(QStringLiteral("ROK"), rok) >= 0)
            return;   // the year is there already (its key would repeat)
    }
    const LiczbyRoku l = LiczZatrudnionychWRoku(rok);
    const int w = m_rpZatrudnienie->appendRow({{QStringLiteral("IDSTAN"), m_idStan}, {QStringLiteral("ROK"), rok},
                                               {QStringLiteral("COLUMN3"), l.ogolem},
                                               {QStringLiteral("MEZCZYZNI"), l.mezczyzni},
                                               {QStringLiteral("KOBIETY"), l.kobiety},
                                               {QStringLiteral("MLODOCIANI"), l.mlodociani},
                                               {QStringLiteral("NOCNI"), 0}});
    // Column 5 is NOCNI, the only editable column there, so typing starts in it.
    ui->grZatrudnienie->setCurrentIndex(m_rpZatrudnienie->index(w, 5));
}

void TfrmZatrudnienie::usunRok(int wiersz)
{
    // Out-of-range rows and a read-only grid are ignored before the question is asked.
    if (wiersz < 0 || wiersz >= m_rpZatrudnienie->rowCount() || !m_rpZatrudnienie->isEditable())
        return;
    if (Messages::question(QStringLiteral("Usunąć rekord?")) != Answer::Yes)
        return;
    m_rpZatrudnienie->removeRow(wiersz);
}

// Rows of persons ---------------------------------------------------------------------------

bool TfrmZatrudnienie::kluczZajety(int wiersz, const QDate &dataZatr) const
{
    // A date is taken when no other grid row of the same person has it and, unless it is the row's
    // stored date, no stored OPracow row of this person and station has it either.
    const QVariant osoba = m_rpPracow->value(wiersz, QStringLiteral("IDPRAC"));
    for (int i = 0; i < m_rpPracow->rowCount(); ++i)
        if (i != wiersz && m_rpPracow->value(i, QStringLiteral("IDPRAC")) == osoba
            && dzien(m_rpPracow->value(i, QStringLiteral("DATAZATR"))) == dataZatr)
            return true;
    if (dzien(m_rpPracow->original(wiersz, QStringLiteral("DATAZATR"))) == dataZatr)
        return false;   // the row's own key as stored
    // The database also holds assignments that are not in the grid, such as those ended before the
    // reference date, which the grid never loaded.
    return sqlScalar(env().db,
                     QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                     {osoba, m_idStan, naDzien(dataZatr)}).toInt() > 0;
}

bool TfrmZatrudnienie::edycjaPola(int wiersz, const QString &pole, const QVariant &wartosc)
{
    if (pole == QLatin1String("DATAZATR")) {
        // A key held by another row of the person on this station would make the writes fail
        // or hit the wrong row: the old date stays.
        if (kluczZajety(wiersz, dzien(wartosc))) {
            Messages::warning(kTekstTenSamKlucz);
            return false;
        }
        // Date changes set the recount flag; poZapisieWiersza acts on it once the value is stored.
        m_przeliczyc = true;
        return true;
    }
    if (pole == QLatin1String("DATAZAK")) {
        m_przeliczyc = true;
        // With aOsobWysw 0 and an end date being set, the person's open assignments are counted
        // among the structure items that env() can index. When exactly one remains, closing it
        // needs a confirmation.
        if (env().aOsobWysw == 0 && !wartosc.isNull()) {
            QSqlQuery q = sqlRun(env().db,
                QStringLiteral("SELECT OStrukt.Id\nFROM OPracow,OStrukt\nWHERE ((OPracow.IdPrac = ?) AND\n"
                               "(Opracow.IdStan = OStrukt.Id) AND\nDataZak IS NULL AND DataUsun IS NULL)"),
                {m_rpPracow->value(wiersz, QStringLiteral("IDPRAC"))});
            int widoczne = 0;
            while (q.next())
                if (env().indeksElementu(q.value(0).toInt()) >= 0)
                    ++widoczne;
            if (widoczne == 1
                && Messages::question(kTekstJedynePrzypisanie, QStringLiteral("Zwolnić pracownika ?")) != Answer::Yes) {
                // On refusal, DataZak is written back as NULL and the counts are refreshed, while
                // the typed value is rejected.
                m_rpPracow->setValue(wiersz, QStringLiteral("DATAZAK"), pustaData());
                poZapisieWiersza(wiersz);
                return false;
            }
        }
    }
    return true;
}

// For changes made by buttons rather than the grid: it runs the same checks as a typed edit, then
// stores the value and recounts.
bool TfrmZatrudnienie::ustawPole(int wiersz, const QString &pole, const QVariant &wartosc)
{
    if (wiersz < 0 || wiersz >= m_rpPracow->rowCount())
        return false;
    if (!edycjaPola(wiersz, pole, wartosc)) {
        pokazWiersz(biezacyWiersz());
        return false;
    }
    m_rpPracow->setValue(wiersz, pole, wartosc);
    poZapisieWiersza(wiersz);
    return true;
}

void TfrmZatrudnienie::poZapisieWiersza(int wiersz)
{
    // Clearing the flag first makes a second call for the same change do nothing, as when
    // edycjaPola has already recounted and the model then posts the row.
    if (!m_przeliczyc)
        return;
    m_przeliczyc = false;
    LiczBiezaceZatrudnienie();
    PrzeliczZatrudnienieRoczne();
    SprawdzOkresZatrudnienia(wiersz);
}

void TfrmZatrudnienie::SprawdzOkresZatrudnienia(int wiersz)
{
    // Only open assignments are checked against the company employment periods.
    if (!m_rpPracow->value(wiersz, QStringLiteral("DATAZAK")).isNull())
        return;
    const QDate od = dzien(m_rpPracow->value(wiersz, QStringLiteral("DATAZATR")));
    QSqlQuery q = sqlRun(env().db,
                         QStringLiteral(" SELECT DataZatr, DataZwol FROM OStanZatr WHERE IdPrac = ? ORDER BY DataZatr"),
                         {m_rpPracow->value(wiersz, QStringLiteral("IDPRAC"))});
    while (q.next()) {
        const QDate poczatek = dzien(q.value(0));
        const QDate koniec = dzien(q.value(1));
        // Reports a start strictly inside a closed period. Example: a period from day 10 to day 50
        // reports a station start on day 20, but not one on day 10 or day 50. The first such
        // period ends the check.
        if (od > poczatek && koniec.isValid() && od < koniec) {
            Messages::error(QStringLiteral(" Błąd danych: \r\n Niezgodność daty zatrudnienia na stanowisku z okresem"
                                           " zatrudnienia w przedsiębiorstwie\r\n Sprawdź zatrudnienie ")
                            + m_rpPracow->value(wiersz, QStringLiteral("NAZWISKO")).toString() + QLatin1Char(' ')
                            + m_rpPracow->value(wiersz, QStringLiteral("IMIE")).toString()
                            + QStringLiteral(" w oknie danych osobowych"));
            return;
        }
    }
}

void TfrmZatrudnienie::bDodajClick()
{
    if (env().aOsob == 1)
        return;
    // Persons already in the grid are excluded from the choice, so this window cannot list one
    // person twice.
    QList<int> obecni;
    for (int i = 0; i < m_rpPracow->rowCount(); ++i)
        obecni << m_rpPracow->value(i, QStringLiteral("IDPRAC")).toInt();
    if (!frmDanOs)
        new TfrmDanOs;   // kept until exit, like the resident windows
    TfrmDanOs *wybor = frmDanOs;
    wybor->przygotujWybor([obecni](int id) { return !obecni.contains(id); });
    const int wynik = uruchomWybor(wybor);
    const int id = wynik == QDialog::Accepted ? wybor->wybranaOsoba() : 0;
    if (id == 0)
        return;

    const QSqlDatabase db = env().db;
    const QDate data = env().dataOdniesienia;
    // The person must have an open company employment, an OStanZatr row without DataZwol.
    if (!sqlScalar(db, QStringLiteral("select datazatr from OStanZatr  where idPrac = ? and datazwol is null"), {id})
             .isValid()) {
        Messages::error(kTekstNieZatrudniony, kTytul);
        return;
    }
    // An assignment of the person to this station that starts after the reference date refuses the
    // new row, and its date is shown.
    const QVariant pozniej = sqlScalar(db,
        QStringLiteral("select DataZatr from OPracow  where idPrac = ? and IdStan = ? and datazatr > ?"),
        {id, m_idStan, naDzien(data)});
    if (pozniej.isValid()) {
        Messages::error(QStringLiteral("Ta osoba jest już zatrudniona na stanowisku w dniu: ") + tekstDaty(pozniej), kTytul);
        return;
    }
    QSqlQuery osoba = sqlRun(db, QStringLiteral("SELECT Nazwisko, Imie, PESEL, Plec FROM ODanOs WHERE IdOsoby = ?"), {id});
    // A person missing from ODanOs adds nothing and shows no message.
    if (!osoba.next())
        return;
    // A new row starts on the reference date, open-ended, with no occupation and every training
    // flag set to 'n'.
    const int w = m_rpPracow->appendRow({{QStringLiteral("IDSTAN"), m_idStan},
                                         {QStringLiteral("DATAZATR"), naDzien(data)},
                                         {QStringLiteral("DATAZAK"), pustaData()},
                                         {QStringLiteral("IDPRAC"), id},
                                         {QStringLiteral("NAZWISKO"), osoba.value(0)},
                                         {QStringLiteral("IMIE"), osoba.value(1)},
                                         {QStringLiteral("PESEL"), osoba.value(2)},
                                         {QStringLiteral("PLEC"), osoba.value(3)},
                                         {QStringLiteral("SZKWSTEPNE"), QStringLiteral("n")},
                                         {QStringLiteral("SZKINSTR"), QStringLiteral("n")},
                                         {QStringLiteral("SZKPODST"), QStringLiteral("n")},
                                         {QStringLiteral("SZKOKRES"), QStringLiteral("n")}});
    ustawBiezacyWiersz(w);
    // A new person changes the counts, so the recount is forced.
    m_przeliczyc = true;
    poZapisieWiersza(w);
}

void TfrmZatrudnienie::bUsunClick()
{
    const int w = biezacyWiersz();
    if (w < 0 || env().aOsob == 1)
        return;
    if (Messages::question(QStringLiteral("Zwolnić pracownika?"), kTytul) != Answer::Yes)
        return;
    // Discharging sets DataZak to the reference date through ustawPole, so the same checks and
    // confirmation apply as when the date is typed.
    ustawPole(w, QStringLiteral("DATAZAK"), naDzien(env().dataOdniesienia));
}

void TfrmZatrudnienie::bUsun_jkClick() { usunWiersz(biezacyWiersz()); }

void TfrmZatrudnienie::DBGrid1CtrlDelete() { usunWiersz(biezacyWiersz()); }

void TfrmZatrudnienie::usunWiersz(int wiersz)
{
    // Deleting needs aOsob 2. It removes the assignment itself, unlike bUsun, which only ends it.
    if (wiersz < 0 || env().aOsob != 2)
        return;
    if (Messages::question(QStringLiteral("Usunąć pracownika ze stanowiska?"), kTytul) != Answer::Yes)
        return;
    const QDate od = dzien(m_rpPracow->value(wiersz, QStringLiteral("DATAZATR")));
    QSqlQuery sesje = sqlRun(env().db, QStringLiteral("select Data from OSesPom  where idStan = ?"), {m_idStan});
    while (sesje.next()) {
        const QDate data = dzien(sesje.value(0));
        // One session of the station dated on or after the row's start is enough to ask the second
        // question, so the loop stops at the first.
        if (data.isValid() && od <= data) {
            if (Messages::question(kTekstUsunPoSesji, QStringLiteral("Usuwanie danych pracownika")) != Answer::Yes)
                return;
            break;
        }
    }
    m_rpPracow->removeRow(wiersz);
    LiczBiezaceZatrudnienie();
    pokazWiersz(biezacyWiersz());
}

bool TfrmZatrudnienie::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete removes the current row of the grid it was pressed in. Insert adds a year
        // only when the yearly grid is editable. Handled keys are consumed so the grid does not
        // also act on them.
        const bool ctrlDelete = k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier);
        if (watched == ui->DBGrid1 && ctrlDelete) {
            runGuarded([this] { DBGrid1CtrlDelete(); });
            return true;
        }
        if (watched == ui->grZatrudnienie && ctrlDelete) {
            runGuarded([this] { usunRok(ui->grZatrudnienie->currentIndex().row()); });
            return true;
        }
        if (watched == ui->grZatrudnienie && k->key() == Qt::Key_Insert && m_rpZatrudnienie->isEditable()) {
            runGuarded([this] { nowyRok(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK and Cancel ----------------------------------------------------------------------------

QString TfrmZatrudnienie::raportPracow() const
{
    const QSqlDatabase db = env().db;
    QString t;
    // Lists the station's ids in OSTRUKT and OSTANOW, then the stored assignments under 1) and the
    // grid rows under 2).
    QSqlQuery s = sqlRun(db, QStringLiteral("Select Id FROM OSTRUKT  WHERE Id= ?"), {m_idStan});
    while (s.next())
        t += QStringLiteral("OStrukt.Id: ") + s.value(0).toString() + QStringLiteral("\n\r");
    QSqlQuery st = sqlRun(db, QStringLiteral("Select Id FROM OSTANOW  WHERE Id= ?"), {m_idStan});
    while (st.next())
        t += QStringLiteral("OSTANOW.Id: ") + st.value(0).toString() + QStringLiteral("\n\r");
    t += QStringLiteral("1)") + QStringLiteral("\n\r");
    auto linia = [](const QVariant &stan, const QVariant &prac, const QVariant &data) {
        return QStringLiteral("IdStan: ") + stan.toString() + QStringLiteral("  IdPrac: ") + prac.toString()
            + QStringLiteral("  DataZatr: ") + tekstDaty(data) + QStringLiteral("\n\r");
    };
    QSqlQuery p = sqlRun(db, QStringLiteral("Select IdStan, IdPrac, DATAZATR FROM OPRACOW WHERE IdStan= ?"), {m_idStan});
    while (p.next())
        t += linia(p.value(0), p.value(1), p.value(2));
    t += QStringLiteral("2)") + QStringLiteral("\n\r");
    for (int i = 0; i < m_rpPracow->rowCount(); ++i)
        t += linia(m_rpPracow->value(i, QStringLiteral("IDSTAN")), m_rpPracow->value(i, QStringLiteral("IDPRAC")),
                   m_rpPracow->value(i, QStringLiteral("DATAZATR")));
    return t;
}

QString TfrmZatrudnienie::raportZatrudnienia() const
{
    auto linia = [](const QVariant &stan, const QVariant &rok) {
        return QStringLiteral("IdStan: ") + stan.toString() + QStringLiteral("  Rok: ") + rok.toString()
            + QStringLiteral("\n\r");
    };
    // Stored years under 3) and grid years under 4), for the same station.
    QString t = QStringLiteral("3)\n\r");
    QSqlQuery q = sqlRun(env().db, QStringLiteral("Select IdStan, Rok FROM OZatrudn WHERE IdStan= ?"), {m_idStan});
    while (q.next())
        t += linia(q.value(0), q.value(1));
    t += QStringLiteral("4)") + QStringLiteral("\n\r");
    for (int i = 0; i < m_rpZatrudnienie->rowCount(); ++i)
        t += linia(m_rpZatrudnienie->value(i, QStringLiteral("IDSTAN")), m_rpZatrudnienie->value(i, QStringLiteral("ROK")));
    return t;
}

void TfrmZatrudnienie::zapiszPracow()
{
    // Changes are replayed in the model's order: a deletion by its original key, a modification
    // found by its original key and given all new values, an insertion with all values.
    ZapisPrzypisan zapis(env().db);
    const CachedRowsModel &m = *m_rpPracow;
    auto v = [&m](const CachedRowsModel::Row &r, const char *pole) { return r.at(m.fieldIndex(QLatin1String(pole))); };
    // The grid's values; the contract of a new row is 0, its mark the column's default.
    auto przypisanie = [&v](const CachedRowsModel::Row &r) {
        return Przypisanie{v(r, "IDPRAC"),  v(r, "IDSTAN"),     v(r, "DATAZATR"), v(r, "DATAZAK"),
                           v(r, "IDZAWOD"), v(r, "SZKWSTEPNE"), v(r, "SZKINSTR"), v(r, "SZKPODST"),
                           v(r, "SZKOKRES"), 0};
    };
    for (const CachedRowsModel::Zmiana &z : m.zmiany()) {
        const CachedRowsModel::Row &o = z.oryginal;
        switch (z.rodzaj) {
        case CachedRowsModel::Zmiana::Usuniecie:
            zapis.usun(v(o, "IDPRAC"), v(o, "IDSTAN"), v(o, "DATAZATR"));
            break;
        case CachedRowsModel::Zmiana::Modyfikacja:
            zapis.zmien(v(o, "IDPRAC"), v(o, "IDSTAN"), v(o, "DATAZATR"), przypisanie(z.wartosci));
            break;
        case CachedRowsModel::Zmiana::Wstawienie:
            zapis.wstaw(przypisanie(z.wartosci));
            break;
        }
    }
}

void TfrmZatrudnienie::zapiszZatrudnienie()
{
    const QSqlDatabase db = env().db;
    const CachedRowsModel &m = *m_rpZatrudnienie;
    auto v = [&m](const CachedRowsModel::Row &r, const char *pole) { return r.at(m.fieldIndex(QLatin1String(pole))); };
    for (const CachedRowsModel::Zmiana &z : m.zmiany()) {
        switch (z.rodzaj) {
        case CachedRowsModel::Zmiana::Usuniecie:
            usunZatrudnRoczne(db, v(z.oryginal, "IDSTAN").toInt(), v(z.oryginal, "ROK").toInt());
            break;
        case CachedRowsModel::Zmiana::Modyfikacja:
            // A modified year is matched by the window's station and its original year.
            zmienZatrudnRoczne(db, {m_idStan, v(z.oryginal, "ROK").toInt(), v(z.wartosci, "MEZCZYZNI"),
                                    v(z.wartosci, "KOBIETY"), v(z.wartosci, "MLODOCIANI"), v(z.wartosci, "NOCNI")});
            break;
        case CachedRowsModel::Zmiana::Wstawienie:
            wstawZatrudnRoczne(db, {m_idStan, v(z.wartosci, "ROK").toInt(), v(z.wartosci, "MEZCZYZNI"),
                                    v(z.wartosci, "KOBIETY"), v(z.wartosci, "MLODOCIANI"), v(z.wartosci, "NOCNI")});
            break;
        }
    }
}

bool TfrmZatrudnienie::zatwierdz()
{
    // A transaction lost in an earlier failed attempt is started again before writing.
    if (!m_transakcja)
        rozpocznijTransakcje();
    QSqlDatabase db = env().db;
    try {
        Messages::information(raportPracow());
        // Assignments are written first, so the yearly recount reads them inside the transaction
        // before the yearly rows are written.
        zapiszPracow();
        LiczBiezaceZatrudnienie();
        PrzeliczZatrudnienieRoczne();
        Messages::information(raportZatrudnienia());
        zapiszZatrudnienie();
        if (!db.commit())
            throw SqlFailure(db.lastError(), QStringLiteral("COMMIT"));
        m_transakcja = false;
    } catch (...) {
        // Nothing stays written; the edits stay in the window for another try.
        wycofaj();
        showFailure(std::current_exception());
        rozpocznijTransakcje();
        return false;
    }
    // The models are told only after a successful commit, so a failed save leaves their edits
    // pending.
    m_rpPracow->zatwierdz();
    m_rpZatrudnienie->zatwierdz();
    Messages::information(QStringLiteral("Koniec procedury."));
    zamknij();
    // With a session, the headcount at its date is taken again after the commit and passed to
    // UstawZmStrZatr together with the baseline from przygotuj.
    if (m_sesja.istnieje())
        UstawZmStrZatr(db, m_idStan, m_przed, LiczZatrPlec(db, m_idStan, m_sesja.data));
    return true;
}

bool TfrmZatrudnienie::anuluj()
{
    // Asked even when nothing was changed; No keeps the window open.
    if (Messages::question(QStringLiteral("Nie zapamiętane zmiany, czy zamknąć okno ?"), QStringLiteral("Zamknąć okno ?"))
        != Answer::Yes)
        return false;
    wycofaj();
    m_rpPracow->clear();
    m_rpZatrudnienie->clear();
    zamknij();
    return true;
}

void TfrmZatrudnienie::reject()
{
    if (anuluj())
        QDialog::reject();
}

void TfrmZatrudnienie::zamknij()
{
    // Resets the occupation filter for the next showing, when FormShow reloads both lists
    // unfiltered.
    if (ui->cbFiltr->isChecked()) {
        ui->cbFiltr->setChecked(false);
        ui->eFiltr->setVisible(false);
        ui->bPokaz->setVisible(false);
        ui->eFiltr->clear();
    }
    ui->bAnuluj->setFocus();
}

namespace brym {

void zarejestrujOknoZatrudnienia(UruchomOkno uruchom)
{
    // Registers the window as resident under its class name, with a factory.
    ResidentWindows::zarejestruj(QStringLiteral("TfrmZatrudnienie"), [] { return new TfrmZatrudnienie; });
    // The opener refreshes the persons environment, reuses the single window and takes the station
    // id from the first argument, or 0 when there is none.
    Openers::registerOpener(opener::kZatrudnienie, [uruchom](QWidget *, const QVariantList &args) {
        wypelnijSrodowiskoOsob();
        if (!frmZatrudnienie)
            new TfrmZatrudnienie;   // kept until exit, like the resident windows
        frmZatrudnienie->WykonajForm(args.value(0).toInt(), uruchom);
        return QVariant();
    });
}

} // namespace brym
