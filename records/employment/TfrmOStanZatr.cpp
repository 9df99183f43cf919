/*
 * Shows and edits one person's periods in the enterprise. przygotuj must run before the window is
 * shown: it loads the OStanZatr rows into a QueryTableModel and keeps each row as read in
 * m_odczytane, and any accepted edit sets m_zmieniony. Every close goes through done: OK runs
 * FormCloseQuery, which commits an open cell editor, checks the periods with SprawdzDaty and,
 * inside inTransaction, runs zapisz, which compares each row with its snapshot and then calls
 * WeryfikujZatrudn. Cancel asks before dropping changes. Keys from the grid and from every cell
 * editor reach eventFilter.
 */
#include "records/employment/TfrmOStanZatr.h"

#include "ui_TfrmOStanZatr.h"

#include "core/formats/FormatyProgramu.h"
#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/staffing/ZapisOkresow.h"
#include "platform/BgrColor.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/persons/SrodowiskoOsob.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QSqlError>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace brym;

// Set by the constructor only while it is still null, so it points at the first window built.
TfrmOStanZatr *frmOStanZatr = nullptr;

namespace {

constexpr int kKontekstPomocy = 32500;
constexpr int kSzary = 0xF3F3F3;   // the start column when it cannot be edited
constexpr int kZolty = 0xDFFFFF;   // the start column when it can

// Field names shared by the column definitions, the model's value and fieldIndex lookups, and the
// snapshot rows.
const QString kZatr = QStringLiteral("DATAZATR");
const QString kZwol = QStringLiteral("DATAZWOL");

// A typed date: an empty text is no date, a text that is no date is refused with a warning.
QVariant wpisanaData(const QString &tekst)
{
    // A blank cell gives the empty-date value. A text that cannot be parsed gives an invalid
    // QVariant, which differs from the empty-date value.
    if (tekst.trimmed().isEmpty())
        return wartoscDaty({});
    const QDate d = FormatyProgramu::parseDate(tekst.trimmed());
    if (d.isValid())
        return wartoscDaty(d);
    Messages::warning(QStringLiteral(" Niepoprawny format daty !!!\n\r Prawidłowy format daty : ")
                      + FormatyProgramu::shortDateFormat());
    return {};
}

// Every validation message from SprawdzDaty except the open-period one starts with this prefix and
// a CRLF.
QString bladDanych(const char *tekst) { return QStringLiteral(" Błąd danych: \r\n ") + QString::fromUtf8(tekst); }

} // namespace

// Cells of the grid: the start column on its colour, and the editor of a cell watched by the
// window (which swallows the arrow keys that would leave the row).
class TfrmOStanZatr::Delegat : public QStyledItemDelegate {
public:
    explicit Delegat(TfrmOStanZatr *okno) : QStyledItemDelegate(okno), m_okno(okno)
    {
        // Forgets the editor once Qt closes it, so wezEdytor cannot hand back an editor that is
        // already closed. The QPointer also nulls itself if the editor is destroyed.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *e) {
            if (m_edytor == e)
                m_edytor = nullptr;
        });
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, o, i);
        // The dialog filters the editor's keys, so Up and Down are swallowed inside a cell editor
        // as well as on the grid.
        if (w)
            w->installEventFilter(m_okno);
        // Remembered even when null, so it replaces any earlier editor.
        m_edytor = w;
        return w;
    }

    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // Only the start column is tinted. przygotuj sets the brush for the mode.
        if (i.column() == 0)
            o->backgroundBrush = m_tloPoczatku;
    }

    // The editor open now (taken: a second call gives none).
    QWidget *wezEdytor() const
    {
        // Taking the editor makes zatwierdzEdycje harmless to repeat: done followed by a second
        // close finds no editor.
        QWidget *e = m_edytor;
        m_edytor = nullptr;
        return e;
    }
    QColor m_tloPoczatku;

private:
    TfrmOStanZatr *m_okno;
    mutable QPointer<QWidget> m_edytor;
};

TfrmOStanZatr::TfrmOStanZatr(QWidget *parent)
    : QDialog(parent), ui(this, &frmOStanZatr), m_model(new QueryTableModel(this)), m_delegat(new Delegat(this))
{
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    ui->dbDaty->setModel(m_model);
    ui->dbDaty->setItemDelegate(m_delegat);
    ui->dbDaty->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->dbDaty->installEventFilter(this);
    // Every edit is accepted and only marks the window changed. Checking the dates waits for OK.
    m_model->setEditHandler([this](int, const QString &, const QVariant &) {
        m_zmieniony = true;
        return true;
    });
    // Both buttons reach the done override through accept and reject.
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded(this, &QDialog::accept));
    connect(ui->bAnuluj, &QPushButton::clicked, this, brym::guarded(this, &QDialog::reject));
    if (!frmOStanZatr)
        frmOStanZatr = this;
    ui.pamietajUklad();
}

TfrmOStanZatr::~TfrmOStanZatr() = default;

bool TfrmOStanZatr::WykonajForm(int tryb, const QVariantMap &osoba, bool edycjaNiedostepna)
{
    if (!przygotuj(tryb, osoba, edycjaNiedostepna))
        return false;
    return exec() == QDialog::Accepted;
}

bool TfrmOStanZatr::przygotuj(int tryb, const QVariantMap &osoba, bool edycjaNiedostepna)
{
    const SrodowiskoOsob &env = srodowiskoOsob();
    m_zmieniony = false;
    m_tryb = tryb;
    m_idPrac = osoba.value(QStringLiteral("IDOSOBY")).toInt();
    ui->lDaneOs->setText(osoba.value(QStringLiteral("NAZWISKO")).toString() + QLatin1Char(' ')
                         + osoba.value(QStringLiteral("IMIE")).toString() + QLatin1Char(' '));
    QString numer;
    // The first bit that matches decides the label: NEP, then PESEL, then NIP. For example,
    // identPracow 5 shows the NEP. With none of these bits set the label is empty.
    if (env.identPracow & 4)
        numer = QStringLiteral("(nep: ") + osoba.value(QStringLiteral("NEP")).toString() + QLatin1Char(')');
    else if (env.identPracow & 1)
        numer = QStringLiteral("(pesel: ") + osoba.value(QStringLiteral("PESEL")).toString() + QLatin1Char(')');
    else if (env.identPracow & 2)
        numer = QStringLiteral("(nip: ") + osoba.value(QStringLiteral("NIP")).toString() + QLatin1Char(')');
    ui->lNumer->setText(numer);

    auto tekstDaty = [](const QVariant &v) { return v.isNull() ? QString() : FormatyProgramu::formatDate(v.toDate()); };
    // The start date can be edited in every mode except release. The end date can always be
    // edited, subject to the model's editable flag.
    QueryTableModel::Column zatr{kZatr, QStringLiteral("Data zatrudnienia"), tekstDaty, wpisanaData, tryb != Zwolnienie};
    QueryTableModel::Column zwol{kZwol, QStringLiteral("Data zwolnienia"), tekstDaty, wpisanaData, true};
    m_model->setColumns({zatr, zwol});
    m_delegat->m_tloPoczatku = colorFromBgr(tryb == Zwolnienie ? kSzary : kZolty);

    // Release mode loads only the open period. The other mode loads all periods, latest start
    // first.
    const QString sql = tryb == Zwolnienie
        ? QStringLiteral("SELECT  IdPrac, DataZatr, DataZwol FROM OStanZatr  WHERE OStanZatr.IdPrac= ?   AND DataZwol IS NULL")
        : QStringLiteral("SELECT  IdPrac, DataZatr, DataZwol FROM OStanZatr  WHERE OStanZatr.IdPrac= ? ORDER BY DataZatr DESC ");
    // Cleared before the load, so a failed load leaves both the model and the snapshot empty.
    m_odczytane.clear();
    try {
        m_model->load(env.db, sql, {m_idPrac});
    } catch (const SqlFailure &e) {
        m_model->clear();
        Messages::error(e.text());
        return false;
    }
    // The snapshot is indexed by row, and zapisz relies on that index to match edited rows.
    for (int w = 0; w < m_model->rowCount(); ++w)
        m_odczytane << m_model->rowAt(w);

    // Only a user with full rights writes, and not while the editing function is held elsewhere.
    const bool edytowalna = env.aOsob == 2 && !edycjaNiedostepna;
    m_model->setEditable(edytowalna);
    ui->dbDaty->setEditTriggers(edytowalna ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                 | QAbstractItemView::AnyKeyPressed
                                           : QAbstractItemView::NoEditTriggers);
    // The cursor lands on the end date in release mode and on the start date otherwise.
    if (m_model->rowCount() > 0)
        ui->dbDaty->setCurrentIndex(m_model->index(0, tryb == Zwolnienie ? 1 : 0));
    return true;
}

bool TfrmOStanZatr::edytowalna() const { return m_model->isEditable(); }

QList<TfrmOStanZatr::Okres> TfrmOStanZatr::okresy() const
{
    QList<Okres> l;
    for (int w = 0; w < m_model->rowCount(); ++w)
        l.append({jakoData(m_model->value(w, kZatr)), jakoData(m_model->value(w, kZwol))});
    return l;
}

void TfrmOStanZatr::dodajOkres()
{
    if (!edytowalna() || m_tryb == Zwolnienie)   // a released period's start is not typed
        return;
    // The row carries the person and two empty dates. It is appended after all the read rows, so
    // its index is past m_odczytane and zapisz inserts it.
    QueryTableModel::Row r(m_model->fields().size());
    r[m_model->fieldIndex(QStringLiteral("IDPRAC"))] = m_idPrac;
    r[m_model->fieldIndex(kZatr)] = wartoscDaty({});
    r[m_model->fieldIndex(kZwol)] = wartoscDaty({});
    const int w = m_model->appendRow(r);
    m_zmieniony = true;
    ui->dbDaty->setCurrentIndex(m_model->index(w, 0));
}

// Validation ---------------------------------------------------------------------------------

QString TfrmOStanZatr::SprawdzDaty(const QSqlDatabase &db, int idPrac, const QList<Okres> &okresy, int tryb,
                                   const QDate &dataOdniesienia)
{
    // An invalid end date means an open period. At most one is allowed.
    const auto otwarte = std::count_if(okresy.cbegin(), okresy.cend(), [](const Okres &o) { return !o.doDnia.isValid(); });
    if (otwarte >= 2)
        return QStringLiteral("Błąd danych: dopuszczalny jest tylko jeden rekord z pustą datą zwolnienia");
    for (const Okres &o : okresy) {
        // Rejects a missing start, or an end that comes before the start. An end equal to the
        // start passes.
        if (!o.od.isValid() || (o.doDnia.isValid() && o.doDnia < o.od))
            return bladDanych("Złe relacje pomiędzy datami: zatrudnienia, zwolnienia");
        if (o.doDnia.isValid() && o.doDnia > dataOdniesienia)
            return bladDanych("Data zwolnienia nie może być większa od daty odniesienia. \r\n Data odniesienia: ")
                   + FormatyProgramu::formatDate(dataOdniesienia) + QStringLiteral(" )");
    }
    QList<Okres> s = okresy;
    // Sorted by start, latest first. Stable sorting keeps equal starts in their given order. After
    // the sort, s.first() is the latest-starting period.
    std::stable_sort(s.begin(), s.end(), [](const Okres &a, const Okres &b) { return a.od > b.od; });
    // Every later-starting period against every earlier-starting one, not only its neighbour:
    // a period may overlap one that starts two places before it with a nested one between.
    for (int l = 0; l < s.size(); ++l) {
        for (int e = l + 1; e < s.size(); ++e) {
            const Okres &pozny = s.at(l);
            const Okres &wczesny = s.at(e);
            if (pozny.od == wczesny.od)
                return bladDanych("Nie mogą się powtarzać takie same daty zatrudnienia zatrudnienia.");
            // An overlap is flagged when the earlier period is closed, the later one starts before
            // that end, and the later one is either open or ends after it. For example, earlier 1
            // Jan–30 Jun and later 1 Mar–open fail. A later start exactly on 30 Jun passes,
            // because the comparison is strict.
            if (wczesny.doDnia.isValid() && pozny.od < wczesny.doDnia
                && (!pozny.doDnia.isValid() || wczesny.doDnia < pozny.doDnia))
                return bladDanych("Niejednoznaczne okresy zatrudnienia - zachodzenie okresów zatrudnienia");
        }
    }
    QString sql = QStringLiteral(" SELECT DataZatr, DataZak FROM OPracow WHERE IdPrac= ?");
    QVariantList wartosci{idPrac};
    // In release mode only the open period is held, so only assignments starting on or after its
    // start are checked.
    if (tryb == Zwolnienie && !s.isEmpty()) {
        sql += QStringLiteral(" AND DataZatr >= ?");
        wartosci << wartoscDaty(s.first().od);
    }
    QSqlQuery q = sqlRun(db, sql, wartosci);
    while (q.next()) {
        const Okres p{jakoData(q.value(0)), jakoData(q.value(1))};
        // An assignment fits a period when it starts no earlier than the period and the period is
        // open, or when the assignment is closed and ends no later than the period. An open
        // assignment therefore fits only an open period. With no periods held, any assignment
        // fails.
        const bool lezy = std::any_of(s.cbegin(), s.cend(), [&p](const Okres &o) {
            return p.od >= o.od && (!o.doDnia.isValid() || (p.doDnia.isValid() && p.doDnia <= o.doDnia));
        });
        if (!lezy)
            return bladDanych("Niezgodność dat zatrudnienia na stanowiskach z datami zatrudnienia w przedsiębiorstwie\r\n"
                              " Sprawdź przypisanie wybranej osoby do stanowisk");
    }
    return {};
}

// Closing ------------------------------------------------------------------------------------

void TfrmOStanZatr::zatwierdzEdycje()
{
    if (QWidget *e = m_delegat->wezEdytor()) {
        emit m_delegat->commitData(e);
        emit m_delegat->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

bool TfrmOStanZatr::FormCloseQuery()
{
    // Typed text reaches the model first, so an unfinished cell edit counts as a change and gets
    // checked.
    zatwierdzEdycje();
    if (!m_zmieniony)
        return true;
    const SrodowiskoOsob &env = srodowiskoOsob();
    try {
        // SprawdzDaty can throw SqlFailure from its assignment query. The catch below shows the
        // error and keeps the window open.
        const QString blad = SprawdzDaty(env.db, m_idPrac, okresy(), m_tryb, env.dataOdniesienia);
        if (!blad.isEmpty()) {
            Messages::information(blad);
            return false;
        }
        inTransaction(env.db, [this] { zapisz(); });
    } catch (const SqlFailure &e) {
        Messages::error(e.text());
        return false;
    }
    // After a successful write the snapshot is taken again, so the next OK compares against what
    // was just written.
    m_odczytane.clear();
    for (int w = 0; w < m_model->rowCount(); ++w)
        m_odczytane << m_model->rowAt(w);
    m_zmieniony = false;
    return true;
}

void TfrmOStanZatr::zapisz()
{
    const QSqlDatabase &db = srodowiskoOsob().db;
    ZapisOkresow zapis(db);
    for (int w = 0; w < m_model->rowCount(); ++w) {
        // Both sides are run through jakoData and wartoscDaty, so a change is judged on dates, not
        // on how the values are stored.
        const QVariant od = wartoscDaty(jakoData(m_model->value(w, kZatr)));
        const QVariant doDnia = wartoscDaty(jakoData(m_model->value(w, kZwol)));
        if (w >= m_odczytane.size()) {
            zapis.wstaw({m_idPrac, od, doDnia});
            continue;
        }
        const QueryTableModel::Row &byl = m_odczytane.at(w);
        const QVariant odByl = byl.at(m_model->fieldIndex(kZatr));
        const QVariant doByl = byl.at(m_model->fieldIndex(kZwol));
        // An unchanged row writes nothing.
        if (jakoData(od) == jakoData(odByl) && jakoData(doDnia) == jakoData(doByl))
            continue;
        // The update is matched on the row's old dates. Any count other than one makes the update
        // throw SqlFailure, which FormCloseQuery shows before keeping the window open.
        if (zapis.zmien(m_idPrac, odByl, doByl, od, doDnia) != 1)
            throw SqlFailure(QSqlError(QString(), QStringLiteral(
                "Okres zatrudnienia został zmieniony lub usunięty przez innego użytkownika.\r\n"
                "Zamknij okno i otwórz je ponownie."), QSqlError::TransactionError), QString());
    }
    // Runs after all period writes, inside the same transaction.
    WeryfikujZatrudn(db, m_idPrac);
}

bool TfrmOStanZatr::zgodaNaAnulowanie()
{
    zatwierdzEdycje();
    if (!m_zmieniony)
        return true;
    if (Messages::question(QStringLiteral("Chcesz anulować zmiany?"), QStringLiteral("Anulować?")) != Answer::Yes)
        return false;
    m_zmieniony = false;
    // Once the user agrees, the model and snapshot are emptied before the dialog closes.
    m_model->clear();
    m_odczytane.clear();
    return true;
}

void TfrmOStanZatr::done(int result)
{
    // OK, Cancel, Escape and the close button all arrive here. A false answer leaves the dialog
    // open.
    if (!(result == QDialog::Accepted ? FormCloseQuery() : zgodaNaAnulowanie()))
        return;   // the window stays open with what the user typed
    QDialog::done(result);
}

bool TfrmOStanZatr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent *>(event)->key();
        // The arrow keys would leave the row (or the typed edit): they do nothing here.
        if (klawisz == Qt::Key_Up || klawisz == Qt::Key_Down)
            return true;
        // Insert adds a row only when the key reaches the grid itself. Inside a cell editor it
        // does nothing here.
        if (watched == ui->dbDaty && klawisz == Qt::Key_Insert) {
            runGuarded([this] { dodajOkres(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
