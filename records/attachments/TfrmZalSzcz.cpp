/*
 * Edits one attachment in a dialog. przygotuj fills the fields from the attachment and keeps a
 * working copy, the connection and the reference date. WykonajForm shows the dialog through
 * uruchom and hands the written attachment back only when the dialog is accepted. bOKClick
 * validates the fields, writes a copy in a transaction and only then replaces the working copy. An
 * event filter syncs the date pickers from the text fields when a picker gains focus, and checks a
 * field when the user leaves it. m_sprawdzanie keeps one check from starting another while its
 * message is shown.
 */
#include "records/attachments/TfrmZalSzcz.h"

#include "ui_TfrmZalSzcz.h"

#include "core/formats/BrakDaty.h"
#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/shared/OknoSlownika.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>

using namespace brym;

TfrmZalSzcz *frmZalSzcz = nullptr;

namespace brym {

std::optional<int> liczbaCalkowita(const QString &tekst)
{
    // " -12 " trims to "-12" and gives -12, and "007" gives 7. "12a", "1e3" and an empty text give
    // nothing. "99999999999" passes the pattern, but toInt fails, so it also gives nothing.
    static const QRegularExpression wzor(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = tekst.trimmed();
    if (!wzor.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace brym

TfrmZalSzcz::TfrmZalSzcz(QWidget *parent) : QDialog(parent), ui(this, &frmZalSzcz)
{
    // Its copy of the shared connection goes before the connection is switched or removed.
    brym::przyZamykaniuPolaczenia(this, [this] { m_db = QSqlDatabase(); });
    ui->setupUi(this);
    // The three text fields are checked when left, and the two pickers are synced when entered.
    for (QObject *o : {static_cast<QObject *>(ui->eNrZal), static_cast<QObject *>(ui->eDataOd),
                       static_cast<QObject *>(ui->eDataDo), static_cast<QObject *>(ui->dtPickOd),
                       static_cast<QObject *>(ui->dtPickDo)})
        o->installEventFilter(this);
    // A picked date is written into the text field in the program's format. The text fields, not
    // the pickers, are what bOKClick reads.
    connect(ui->dtPickOd, &QDateEdit::dateChanged, this, guarded([this](const QDate &d) {
        ui->eDataOd->setText(FormatyProgramu::formatDate(d));
    }));
    connect(ui->dtPickDo, &QDateEdit::dateChanged, this, guarded([this](const QDate &d) {
        ui->eDataDo->setText(FormatyProgramu::formatDate(d));
    }));
    connect(ui->bOK, &QPushButton::clicked, this, guarded([this] {
        if (bOKClick())
            accept();
    }));
    connect(ui->bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Only the first instance takes the global pointer.
    if (!frmZalSzcz)
        frmZalSzcz = this;
    ui.pamietajUklad();
}

TfrmZalSzcz::~TfrmZalSzcz() = default;

bool TfrmZalSzcz::WykonajForm(TZalacznik &zalacznik, const QSqlDatabase &db, const QDate &dataOdniesienia,
                             const UruchomOkno &uruchom)
{
    przygotuj(zalacznik, db, dataOdniesienia);
    // Any result other than Accepted leaves the caller's attachment untouched. Only OK writes to
    // the database, and it accepts only after the write.
    if (uruchom(this) != QDialog::Accepted)
        return false;
    zalacznik = m_zalacznik;
    return true;
}

void TfrmZalSzcz::przygotuj(const TZalacznik &zalacznik, const QSqlDatabase &db, const QDate &dataOdniesienia)
{
    // The caller's object changes only through WykonajForm, after acceptance.
    m_zalacznik = zalacznik;
    m_db = db;
    m_dataOdniesienia = dataOdniesienia;
    ui->eTytul->clear();
    ui->eTresc->clear();
    ui->eDataOd->clear();
    ui->eDataDo->clear();
    ui->eNrZal->clear();
    // For a new attachment (Id -1) only the entry date is prefilled, with the reference date. The
    // number stays empty, so OK refuses until one is typed.
    if (zalacznik.Id != -1) {
        ui->eTytul->setText(zalacznik.Tytul);
        ui->eTresc->setPlainText(zalacznik.Tresc);
        ui->eDataOd->setText(tekstDnia(zalacznik.DataWpr));
        ui->eDataDo->setText(tekstDnia(zalacznik.DataWaz));
        ui->eNrZal->setText(QString::number(zalacznik.NrZal));
    } else {
        ui->eDataOd->setText(tekstDnia(dataOdniesienia));
    }
    for (QDateEdit *picker : {ui->dtPickOd, ui->dtPickDo}) {
        // Signals are blocked so that setting the display format cannot trigger dateChanged and
        // overwrite the text fields.
        const QSignalBlocker cicho(picker);
        picker->setDisplayFormat(FormatyProgramu::shortDateFormat());
    }
    wejscieDoDaty(ui->eDataOd, ui->dtPickOd);
    wejscieDoDaty(ui->eDataDo, ui->dtPickDo);
    ui->eNrZal->setFocus();
}

bool TfrmZalSzcz::eNrZalExit()
{
    if (liczbaCalkowita(ui->eNrZal->text()))
        return true;
    Messages::information(QStringLiteral("Zła wartość pola: Numer załącznika"));
    ui->eNrZal->setFocus();
    return false;
}

bool TfrmZalSzcz::sprawdzDate(QLineEdit *edycja, bool pustaDozwolona)
{
    const QString tekst = edycja->text().trimmed();
    // A blank validity date is accepted (pustaDozwolona), while a blank entry date is refused.
    if ((pustaDozwolona && tekst.isEmpty()) || FormatyProgramu::parseDate(tekst).isValid())
        return true;
    Messages::warning(QStringLiteral("Niepoprawna data (dzisiejsza data: ")
                      + FormatyProgramu::formatDate(QDate::currentDate()) + QStringLiteral(")"));
    edycja->setFocus();
    return false;
}

bool TfrmZalSzcz::eDataOdExit() { return sprawdzDate(ui->eDataOd, false); }
bool TfrmZalSzcz::eDataDoExit() { return sprawdzDate(ui->eDataDo, true); }

bool TfrmZalSzcz::bOKClick()
{
    m_sprawdzanie = true;
    // The guard resets m_sprawdzanie on every way out, including an exception from the write.
    // Focus moving to a message box therefore starts no second check.
    const struct Koniec { bool &f; ~Koniec() { f = false; } } koniec{m_sprawdzanie};
    // The checks run in the order number, entry date, validity date, and stop at the first
    // refusal.
    if (!eNrZalExit() || !eDataOdExit() || !eDataDoExit())
        return false;
    TZalacznik z = m_zalacznik;
    z.Tytul = ui->eTytul->text();
    z.Tresc = ui->eTresc->toPlainText();
    // A blank validity date becomes an invalid QDate, meaning no validity date.
    z.DataWaz = ui->eDataDo->text().trimmed().isEmpty() ? QDate() : FormatyProgramu::parseDate(ui->eDataDo->text());
    z.DataWpr = FormatyProgramu::parseDate(ui->eDataOd->text());
    // eNrZalExit has just accepted this text, so the optional holds a value.
    z.NrZal = *liczbaCalkowita(ui->eNrZal->text());
    // The object takes the values (and a new key) only once they are committed.
    inTransaction(m_db, [&] { z.Zapisz(m_db); });
    // Reached only when the transaction committed; an exception skips this line and keeps the old
    // copy.
    m_zalacznik = z;
    return true;
}

void TfrmZalSzcz::wejscieDoDaty(QLineEdit *edycja, QDateEdit *data)
{
    const QDate d = FormatyProgramu::parseDate(edycja->text());
    const QSignalBlocker cicho(data);
    // The picker shows the typed date, or else the reference date, or else today. The text "abc"
    // with no reference date puts today in the picker. Blocking signals keeps this from rewriting
    // the text field.
    data->setDate(d.isValid() ? d : (m_dataOdniesienia.isValid() ? m_dataOdniesienia : QDate::currentDate()));
}

bool TfrmZalSzcz::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Entering a picker re-reads its text field, so it opens at what was typed.
        if (watched == ui->dtPickOd)
            wejscieDoDaty(ui->eDataOd, ui->dtPickOd);
        else if (watched == ui->dtPickDo)
            wejscieDoDaty(ui->eDataDo, ui->dtPickDo);
    } else if (event->type() == QEvent::FocusOut && !m_sprawdzanie && isVisible()
               && opuszczonePrzezUzytkownika(event)) {
        // Leaving for "Anuluj" is never stopped: the dialog is being given up.
        const QWidget *dokad = QApplication::focusWidget();
        if (dokad != ui->bAnuluj) {
            // The flag is set before the check, so the message box taking focus from the field
            // does not start another check.
            m_sprawdzanie = true;
            const struct Koniec { bool &f; ~Koniec() { f = false; } } koniec{m_sprawdzanie};
            runGuarded([&] {
                // The check's result is not used here: a refusal only shows the message and
                // returns focus to the field.
                if (watched == ui->eNrZal)
                    eNrZalExit();
                else if (watched == ui->eDataOd)
                    eDataOdExit();
                else if (watched == ui->eDataDo)
                    eDataDoExit();
            });
        }
    }
    // The event is always passed on; the filter never consumes it.
    return QDialog::eventFilter(watched, event);
}
