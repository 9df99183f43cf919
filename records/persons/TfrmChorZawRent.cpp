/*
 * Edits a person's single occupational-disease and disability-pension row in OOsChorZawRent.
 * przygotuj loads the person's name and any stored row into m_rekord, then has the user pick a
 * work station in the shared station window; without a station the dialog is not shown.
 * pokazRekord copies m_rekord into the controls. OK runs FormCloseQuery, which checks the typed
 * texts, rebuilds m_rekord and writes it with an update, or an insert when the update touched no
 * row. An event filter fills, syncs and tidies the date and number edits as the focus moves, and
 * stays out of the way while OK's checks move the focus.
 */
#include "records/persons/TfrmChorZawRent.h"

#include "ui_TfrmChorZawRent.h"

#include "core/formats/BrakDaty.h"
#include "core/formats/FormatowanieLiczb.h"
#include "core/formats/FormatyProgramu.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/shared/OknoSlownika.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/employment/TfrmWybMiejscZatr.h"

#include <QApplication>
#include <QMouseEvent>

using namespace brym;

// The first window built registers itself here; the persons window builds one only while this is
// null and then reuses it.
TfrmChorZawRent *frmChorZawRent = nullptr;

// Defaults to modal showing; WykonajForm shows the window only through this pointer.
brym::UruchomOkno TfrmChorZawRent::uruchom = brym::uruchomModalnie;

namespace {

const QString kBlednaLiczba = QStringLiteral("Błędny format liczby");
const QString kBlednaData = QStringLiteral("Błędny format daty");
// Length of the SkutChor and Wnioski columns; ograniczDlugosc cuts the memos to it.
constexpr int kDlugoscOpisu = 250;

// "No date" is written as NULL, as this record always has been, not as day 0 as the validity
// dates of attachments and protective equipment are: nothing else reads these columns
// expecting day 0, and a record kept with day 0 by an older version still reads as no date
// (dzienZBazy). Only the deadline may be empty; the date of the disease is required.
QVariant dataDoBazy(const QDate &d)
{
    // An invalid day becomes a null QVariant that still carries the date type, so the column
    // receives NULL.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QDate dataOdniesienia()
{
    const QDate d = srodowiskoOsob().dataOdniesienia;
    // Falls back to today when the session has set no reference date.
    return d.isValid() ? d : QDate::currentDate();
}

// A memo keeps at most the column's length, typed and pasted text alike.
void ograniczDlugosc(QPlainTextEdit *memo)
{
    // Runs after every change. A paste that brings the text to 300 characters leaves the first 250
    // and puts the cursor at the end. setPlainText fires textChanged again, and that second call
    // returns at once because the text now fits.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString tekst = memo->toPlainText();
        if (tekst.size() <= kDlugoscOpisu)
            return;
        memo->setPlainText(tekst.left(kDlugoscOpisu));
        memo->moveCursor(QTextCursor::End);
    });
}

} // namespace

TfrmChorZawRent::TfrmChorZawRent(QWidget *parent) : QDialog(parent), ui(this, &frmChorZawRent)
{
    ui->setupUi(this);
    setProperty("HelpContext", 31500);
    ograniczDlugosc(ui->mSkutChor);
    ograniczDlugosc(ui->mWnioski);
    // eventFilter handles clicks and focus changes on these six controls.
    for (QObject *o : {static_cast<QObject *>(ui->eDataChor), static_cast<QObject *>(ui->eTermReal),
                       static_cast<QObject *>(ui->dtDataChor), static_cast<QObject *>(ui->dtTermReal),
                       static_cast<QObject *>(ui->eProcUszZdr), static_cast<QObject *>(ui->eKwotOdszk)})
        o->installEventFilter(this);
    // A day picked writes itself into the date's edit.
    connect(ui->dtDataChor, &QDateEdit::dateChanged, this, brym::guarded([this](const QDate &d) {
        ui->eDataChor->setText(FormatyProgramu::formatDate(d));
    }));
    // The pickers are set elsewhere under a QSignalBlocker, so loading a record never rewrites
    // these edits.
    connect(ui->dtTermReal, &QDateEdit::dateChanged, this, brym::guarded([this](const QDate &d) {
        ui->eTermReal->setText(FormatyProgramu::formatDate(d));
    }));
    connect(ui->bWyb, &QPushButton::clicked, this, brym::guarded(this, &TfrmChorZawRent::bWybClick));
    // The dialog closes only after FormCloseQuery has checked and written the record; a refusal,
    // or a throw from the write, keeps it open.
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded([this] {
        if (FormCloseQuery())
            accept();
    }));
    if (!frmChorZawRent)
        frmChorZawRent = this;
}

TfrmChorZawRent::~TfrmChorZawRent() = default;

void TfrmChorZawRent::WykonajForm(int idOsoby)
{
    // When no station is chosen, przygotuj returns false and the window is not shown at all.
    if (przygotuj(idOsoby))
        uruchom(this);
}

bool TfrmChorZawRent::przygotuj(int idOsoby)
{
    const QSqlDatabase db = srodowiskoOsob().db;
    // The window is reused for every person, so the previous person's record, station and names
    // are cleared first.
    m_rekord = RekordChoroby{};
    m_idOsoby = idOsoby;
    m_idStan = 0;
    ui->eNazw->clear();
    ui->eImie->clear();
    ui->eStop->clear();
    QSqlQuery osoba = sqlRun(db, QStringLiteral(" SELECT Nazwisko,Imie, StopSl FROM ODanOs WHERE IdOsoby = ?"),
                             {idOsoby});
    if (osoba.next()) {
        ui->eNazw->setText(osoba.value(0).toString());
        ui->eImie->setText(osoba.value(1).toString());
        ui->eStop->setText(osoba.value(2).toString());
    }
    QSqlQuery q = sqlRun(db,
        QStringLiteral(" SELECT IdStan, DataChor, NazChor, NrStatChor, TypChor, SkutChor, ProcUszZdr, GrupRent,"
                       " KwotOdszk, Wnioski, DzialNapr, TermReal FROM OOsChorZawRent WHERE IDOsob = ?"),
        {idOsoby});
    // With no stored row, the RekordChoroby defaults stay: no dates, zeros, empty texts and
    // station 0.
    if (q.next()) {
        RekordChoroby &r = m_rekord;
        r.idStan = q.value(0).toInt();
        r.dataChor = dzienZBazy(q.value(1));
        r.nazChor = q.value(2).toString();
        r.nrStatChor = q.value(3).toString();
        r.typChor = q.value(4).toInt();
        r.skutChor = q.value(5).toString();
        r.procUszZdr = q.value(6).toDouble();
        r.grupRent = q.value(7).toInt();
        r.kwotOdszk = q.value(8).toDouble();
        r.wnioski = q.value(9).toString();
        r.dzialNapr = q.value(10).toInt();
        r.termReal = dzienZBazy(q.value(11));
    }

    if (!frmWybMiejscZatr)
        new TfrmWybMiejscZatr;   // kept until exit, like the resident windows
    QString tekst;
    m_idStan = m_rekord.idStan;
    // m_idStan enters as the stored station and is read back afterwards, together with the
    // station's text in tekst. Mode 1 is the first choice and mode 2 (bWybClick) a change of
    // choice.
    frmWybMiejscZatr->WykonajForm(db, idOsoby, 1, tekst, m_idStan);
    // A 0 here means the user picked no station. The user is told, and false stops WykonajForm
    // before the window appears.
    if (m_idStan == 0) {
        Messages::warning(QStringLiteral("Nie dokonano wyboru stanowiska zatrudnienia !"));
        return false;
    }
    ui->eStan->setText(tekst);
    pokazRekord();
    return true;
}

void TfrmChorZawRent::pokazRekord()
{
    const RekordChoroby &r = m_rekord;
    ui->eDataChor->setText(tekstDnia(r.dataChor));
    ui->eTermReal->setText(tekstDnia(r.termReal));
    // The display format is changed with signals blocked, since a dateChanged from a picker would
    // write into its edit.
    for (QDateEdit *picker : {ui->dtDataChor, ui->dtTermReal}) {
        const QSignalBlocker cicho(picker);
        picker->setDisplayFormat(FormatyProgramu::shortDateFormat());
    }
    // Each picker is moved to its edit's day, or to the reference date when there is none, so it
    // opens on the record's date.
    wejscieDoDaty(ui->eDataChor, ui->dtDataChor);
    wejscieDoDaty(ui->eTermReal, ui->dtTermReal);
    ui->eNazChor->setText(r.nazChor);
    ui->eNrStatChor->setText(r.nrStatChor);
    ui->rgTypChor->setItemIndex(r.typChor);
    ui->mSkutChor->setPlainText(r.skutChor);
    ui->eProcUszZdr->setText(LiczbaZwykla(r.procUszZdr));
    // A stored group with no matching item shows the first item: a stored 7 against four items
    // shows item 0.
    ui->cbGrupRent->setCurrentIndex(r.grupRent >= 0 && r.grupRent < ui->cbGrupRent->count() ? r.grupRent : 0);
    ui->eKwotOdszk->setText(LiczbaZwykla(r.kwotOdszk));
    ui->mWnioski->setPlainText(r.wnioski);
    ui->rgDzialNapr->setItemIndex(r.dzialNapr);
}

// The chooser may change both the station and its text. Choosing none leaves m_idStan at 0, which
// OK then refuses.
void TfrmChorZawRent::bWybClick()
{
    if (!frmWybMiejscZatr)
        new TfrmWybMiejscZatr;
    QString tekst = ui->eStan->text();
    frmWybMiejscZatr->WykonajForm(srodowiskoOsob().db, m_idOsoby, 2, tekst, m_idStan);
    ui->eStan->setText(tekst);
}

bool TfrmChorZawRent::FormCloseQuery()
{
    // While this flag is set, eventFilter skips its focus-out handling, so the focus moves made by
    // odmowa bring no second warning. The Koniec destructor clears the flag on every way out,
    // thrown exceptions included.
    m_sprawdzanie = true;
    const struct Koniec { bool &f; ~Koniec() { f = false; } } koniec{m_sprawdzanie};
    bool poprawne = true;
    // Every check runs even after one fails. Each failure shows its own warning, and the focus
    // ends on the last control refused.
    auto odmowa = [&](QWidget *kontrolka, const QString &tekst) {
        Messages::warning(tekst);
        kontrolka->setFocus();
        poprawne = false;
    };
    if (m_idStan == 0)
        odmowa(ui->eStan, QStringLiteral("Nie określone stanowisko pracy"));
    const QString dataChor = ui->eDataChor->text().trimmed();
    const QDate dzienChor = FormatyProgramu::parseDate(dataChor);
    if (dataChor.isEmpty())
        odmowa(ui->eDataChor, QStringLiteral("Nie określona data choroby"));
    else if (!dzienChor.isValid())
        odmowa(ui->eDataChor, kBlednaData);
    // The converted number is what gets stored; a text that does not convert is refused.
    const std::optional<double> proc = TekstNaLiczbe(ui->eProcUszZdr->text());
    if (!proc)
        odmowa(ui->eProcUszZdr, kBlednaLiczba);
    const std::optional<double> kwota = TekstNaLiczbe(ui->eKwotOdszk->text());
    if (!kwota)
        odmowa(ui->eKwotOdszk, kBlednaLiczba);
    const QString termin = ui->eTermReal->text().trimmed();
    const QDate dzienTerminu = FormatyProgramu::parseDate(termin);
    // The deadline may stay empty; only a non-empty text that is no date is refused.
    if (!termin.isEmpty() && !dzienTerminu.isValid())
        odmowa(ui->eTermReal, kBlednaData);
    if (!poprawne)
        return false;

    // A fresh record replaces m_rekord only after every check has passed, so a refused OK leaves
    // the loaded values as they were.
    RekordChoroby r;
    r.idStan = m_idStan;
    r.dataChor = dzienChor;
    r.nazChor = ui->eNazChor->text();
    r.nrStatChor = ui->eNrStatChor->text();
    // itemIndex is -1 when no option is selected, so 0 is stored in that case.
    r.typChor = qMax(0, ui->rgTypChor->itemIndex());
    r.skutChor = ui->mSkutChor->toPlainText();
    r.procUszZdr = *proc;
    r.grupRent = qMax(0, ui->cbGrupRent->currentIndex());
    r.kwotOdszk = *kwota;
    r.wnioski = ui->mWnioski->toPlainText();
    r.dzialNapr = qMax(0, ui->rgDzialNapr->itemIndex());
    r.termReal = termin.isEmpty() ? QDate() : dzienTerminu;
    m_rekord = r;
    // A throw from zapisz leaves this method before it returns true, and the dialog then stays
    // open.
    zapisz();
    return true;
}

void TfrmChorZawRent::zapisz()
{
    QSqlDatabase db = srodowiskoOsob().db;
    const RekordChoroby &r = m_rekord;
    // One list serves both statements. The UPDATE appends the person Id for its WHERE, and the
    // INSERT puts it first as IDOsob.
    const QVariantList wartosci{r.idStan, dataDoBazy(r.dataChor), r.nazChor, r.nrStatChor, r.typChor,
                                r.skutChor, r.procUszZdr, r.grupRent, r.kwotOdszk, r.wnioski,
                                r.dzialNapr, dataDoBazy(r.termReal)};
    inTransaction(db, [&] {
        QSqlQuery u = sqlRun(db,
            QStringLiteral(" UPDATE OOsChorZawRent SET  IDStan = ?, DataChor = ?, NazChor = ?, NrStatChor = ?,"
                           " TypChor = ?, SkutChor = ?, ProcUszZdr = ?, GrupRent = ?, KwotOdszk = ?,"
                           " Wnioski = ?, DzialNapr = ?, TermReal = ? WHERE IDOsob = ?"),
            wartosci + QVariantList{m_idOsoby});
        // The UPDATE and any INSERT run in one transaction. With one row per person, an update
        // that touches no row means there is no record yet.
        if (u.numRowsAffected() == 0)
            sqlRun(db,
                QStringLiteral(" INSERT INTO OOsChorZawRent (IDOsob,IDStan,DataChor, NazChor, NrStatChor, TypChor,"
                               " SkutChor, ProcUszZdr, GrupRent, KwotOdszk, Wnioski, DzialNapr, TermReal)"
                               " VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{m_idOsoby} + wartosci);
    });
}

// Date edits: a click into an empty one gives the reference date; entering a picker takes
// the day of its edit (the reference date when there is none); leaving an edit tidies a
// valid day into the program's format and leaves any other text for OK to refuse.
void TfrmChorZawRent::wejscieDoDaty(QLineEdit *edycja, QDateEdit *data)
{
    // With signals blocked, setting the picker does not write the reference date back into an
    // empty edit.
    const QDate d = FormatyProgramu::parseDate(edycja->text());
    const QSignalBlocker cicho(data);
    data->setDate(d.isValid() ? d : dataOdniesienia());
}

void TfrmChorZawRent::wyjscieZDaty(QLineEdit *edycja)
{
    const QDate d = FormatyProgramu::parseDate(edycja->text());
    if (d.isValid())
        edycja->setText(FormatyProgramu::formatDate(d));
}

// An empty text passes here; a text that does not convert brings a warning and the focus back to
// the edit.
void TfrmChorZawRent::wyjscieZLiczby(QLineEdit *edycja)
{
    const QString tekst = edycja->text().trimmed();
    if (tekst.isEmpty() || TekstNaLiczbe(tekst))
        return;
    Messages::warning(kBlednaLiczba);
    edycja->setFocus();
}

bool TfrmChorZawRent::eventFilter(QObject *watched, QEvent *event)
{
    // The event always goes on to QDialog afterwards, so this filter never swallows an event.
    runGuarded([&] {
        const QEvent::Type typ = event->type();
        // A click into an empty date edit fills it with the reference date, ready to be changed.
        if (typ == QEvent::MouseButtonPress) {
            if (auto *e = qobject_cast<QLineEdit *>(watched);
                e && (e == ui->eDataChor || e == ui->eTermReal) && e->text().trimmed().isEmpty())
                e->setText(FormatyProgramu::formatDate(dataOdniesienia()));
        } else if (typ == QEvent::FocusIn) {
            if (watched == ui->dtDataChor)
                wejscieDoDaty(ui->eDataChor, ui->dtDataChor);
            else if (watched == ui->dtTermReal)
                wejscieDoDaty(ui->eTermReal, ui->dtTermReal);
        } else if (typ == QEvent::FocusOut && !m_sprawdzanie && opuszczonePrzezUzytkownika(event)) {
            if (watched == ui->eDataChor || watched == ui->eTermReal)
                wyjscieZDaty(static_cast<QLineEdit *>(watched));
            else if ((watched == ui->eProcUszZdr || watched == ui->eKwotOdszk)
                     && QApplication::focusWidget() != ui->bAnuluj)   // leaving for Anuluj writes nothing
                wyjscieZLiczby(static_cast<QLineEdit *>(watched));
        }
    });
    return QDialog::eventFilter(watched, event);
}
