/*
 * Runs the login dialog: OK first checks the module's version, then looks the user up by
 * lower-cased name and encoded password, reads the access rights and hands the user to the
 * session. When the password policy owes a change, Zaloguj locks the name and password edits,
 * enlarges the dialog and returns false. The next OK then takes the password-change path, chosen
 * because m_prawa is already set. A key filter on the new-password edit clears it when a key is
 * typed with Alt alone or Ctrl alone held. SqlFailure raised during OK is shown as an error
 * message.
 */
#include "core/login/TfrmLogowanie.h"

#include "core/connection/GlownaBazaDanych.h"
#include "core/login/PolitykaHasel.h"
#include "core/login/Sesja.h"
#include "core/settings/ProgramState.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/WersjaModulu.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "ui_TfrmLogowanie.h"

#include <QKeyEvent>
#include <QSqlRecord>

TfrmLogowanie *frmLogowanie = nullptr;

using brym::Messages;

// The form member gets the address of frmLogowanie, so that pointer is cleared when this dialog
// goes. pamietajUklad is not called, so no layout is restored or saved for this dialog.
TfrmLogowanie::TfrmLogowanie(QWidget *parent)
    : QDialog(parent), ui(this, &frmLogowanie)
{
    ui->setupUi(this);
    // Starts at the login height; Zaloguj grows it to kWysokoscZmianyHasla when a password change
    // is owed.
    resize(width(), kWysokosc);
    connect(ui->bOk, &QPushButton::clicked, this, brym::guarded(this, &TfrmLogowanie::bOkClick));
    connect(ui->bAnuluj, &QPushButton::clicked, this, brym::guarded(this, &TfrmLogowanie::bAnulujClick));
    // Lets eventFilter see keys typed into the new-password edit before the edit handles them.
    ui->eNoweHaslo->installEventFilter(this);
}

TfrmLogowanie::~TfrmLogowanie() = default;

QLineEdit *TfrmLogowanie::eNazwa() const { return ui->eNazwa; }
QLineEdit *TfrmLogowanie::eHaslo() const { return ui->eHaslo; }
QLineEdit *TfrmLogowanie::eNoweHaslo() const { return ui->eNoweHaslo; }
QLineEdit *TfrmLogowanie::eNoweHasloPotw() const { return ui->eNoweHasloPotw; }

void TfrmLogowanie::bOkClick()
{
    try {
        if (!brym::SprawdzWersjeModulu(QStringLiteral("zavevuziz")))
            return;
        // m_prawa is set only once Zaloguj has found the user. If the dialog is still open after
        // that, a change was demanded, so this press saves the new password instead of logging in
        // again.
        if (m_prawa) {
            // ZmienHaslo runs only when the policy check passes, so a refused password writes
            // nothing.
            if (brym::SprawdzPolitykeHasla(ui->eNoweHaslo->text(), true)
                && ZmienHaslo(ui->eHaslo, ui->eNoweHaslo, ui->eNoweHasloPotw, m_id)) {
                m_haslo = ui->eNoweHaslo->text(); // the session goes on with the new password
                brym::Sesja::setHaslo(m_haslo);
                accept();
            }
            return;
        }
        if (Zaloguj())
            accept();
    } catch (const brym::SqlFailure &f) {
        Messages::error(f.text());
    }
}

void TfrmLogowanie::bAnulujClick() { reject(); }

bool TfrmLogowanie::Zaloguj()
{
    // A new login ends the session of the one before, whatever its outcome.
    brym::Sesja::wyloguj();
    const QSqlDatabase db = brym::GlownaBazaDanych();
    // The policy number is stored program-wide before the lookup, so it holds even when the login
    // then fails.
    brym::ProgramState::setPolitykaHasel(
        brym::sqlScalar(db, QStringLiteral("SELECT PolitykaHasel FROM OPARAM")).toInt());

    QStringList kolumny = {QStringLiteral("Id"), QStringLiteral("NAZWAUZYTK"),
                           QStringLiteral("IMIE"), QStringLiteral("NAZWISKO"),
                           QStringLiteral("HASLO")};
    kolumny += TPrawaDostepu::nazwy().mid(0, TPrawaDostepu::kLiczba - 1);
    kolumny << QStringLiteral("ZmianaHasla");
    // Without an RRiskScore section in the ini file, the query selects a constant 0 in its place,
    // so the column count and the indexes read below stay the same.
    const bool ryzyko = MyIniFile && MyIniFile->JestSekcja(QStringLiteral("RRiskScore"));
    const QString sql = QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", "))
        + (ryzyko ? QStringLiteral(",  RRiskScore ") : QStringLiteral(",  0 as RRiskScore "))
        + QStringLiteral("FROM APRAWADOSTEPU Aprawadostepu where NAZWAUZYTK=:nazwa and HASLO=:haslo");
    // The name is compared lower-cased, and the password in the encoded form that ZakodujHaslo
    // also gives ZmienHaslo's UPDATE.
    QSqlQuery q = brym::sqlRunNamed(db, sql,
                                    {{QStringLiteral("nazwa"), ui->eNazwa->text().toLower()},
                                     {QStringLiteral("haslo"), brym::ZakodujHaslo(ui->eHaslo->text())}});
    if (!q.next()) {
        Messages::information(QStringLiteral("Niepoprawne HASŁO lub NAZWA"), QStringLiteral("UWAGA"));
        return false;
    }
    // Columns 0 to 4 are the fixed ones, rights start at index 5, then come ZmianaHasla and
    // RRiskScore, and RRiskScore becomes the last right. With kLiczba 4, indexes 5 to 7 give three
    // rights, 8 the change date and 9 the fourth right.
    QList<int> wartosci;
    for (int i = 0; i < TPrawaDostepu::kLiczba - 1; ++i)
        wartosci << q.value(5 + i).toInt();
    const QDateTime zmianaHasla = q.value(5 + TPrawaDostepu::kLiczba - 1).toDateTime();
    wartosci << q.value(5 + TPrawaDostepu::kLiczba).toInt();
    m_prawa = std::make_unique<TPrawaDostepu>(wartosci);
    m_id = q.value(0).toInt();
    m_nazwa = q.value(1).toString();
    m_nazwaWyswietlana = m_nazwa + QStringLiteral(" (") + q.value(2).toString() + QStringLiteral(" ")
        + q.value(3).toString() + QStringLiteral(")");
    // The typed password, not its encoded form, is kept and handed to the session.
    m_haslo = ui->eHaslo->text();
    q.finish();
    // The session has its user as soon as the rights are read, a password change owed or not.
    brym::Sesja::zaloguj({m_id, m_nazwa, m_nazwaWyswietlana, m_haslo}, *m_prawa);

    // Only policy value 1 looks for reasons to change the password; any other value ends the login
    // here.
    if (brym::ProgramState::politykaHasel() != 1)
        return true;
    const QString powody = brym::PowodyZmianyHasla(zmianaHasla, m_haslo, brym::ProgramState::now());
    if (powody.isEmpty())
        return true;
    Messages::information(QStringLiteral("Uwaga!\r\nZgodnie z wdrożoną polityką bezpieczeństwa "
                                         "wymagana jest zmiana hasła przez użytkownika, gdyż: \n\r")
                          + powody);
    // Name and password stay fixed so that ZmienHaslo compares the new password with the one that
    // just logged in. Returning false keeps the dialog open for the change.
    ui->eNazwa->setEnabled(false);
    ui->eHaslo->setEnabled(false);
    resize(width(), kWysokoscZmianyHasla);
    ui->eNoweHaslo->setFocus();
    return false;
}

void TfrmLogowanie::WczytajUzytkownika(int id)
{
    QSqlQuery q = brym::sqlRun(brym::GlownaBazaDanych(),
                               QStringLiteral("SELECT NAZWAUZYTK, HASLO FROM APRAWADOSTEPU WHERE Id = ?"),
                               {id});
    if (!q.next())
        return;
    ui->eNazwa->setText(q.value(0).toString());
    // OdkodujHaslo turns the stored encoded password back into the text the edit shows.
    ui->eHaslo->setText(brym::OdkodujHaslo(q.value(1).toByteArray()));
}

bool TfrmLogowanie::ZmienHaslo(QLineEdit *aktualne, QLineEdit *nowe, QLineEdit *potwierdzenie,
                               int idUzytkownika)
{
    // The new password is compared with the text of the current-password edit, not with the
    // database.
    if (nowe->text() == aktualne->text()) {
        Messages::information(
            QStringLiteral("Nowo wprowadzone hasło musi różnić się od aktualnie istniejącego!!"));
        nowe->setFocus();
        return false;
    }
    if (potwierdzenie->text() != nowe->text()) {
        Messages::information(QStringLiteral("Błąd w trakcie potwierdzania hasła !!\r\nSpróbuj jeszcze raz."));
        potwierdzenie->setFocus();
        return false;
    }
    // Stored at midnight of today, so the change date holds only the day.
    const QDateTime dzis(brym::ProgramState::now().date(), QTime(0, 0));
    brym::sqlRun(brym::GlownaBazaDanych(),
                 QStringLiteral("UPDATE APRAWADOSTEPU SET Haslo = ? , ZmianaHasla= ? WHERE Id = ?"),
                 {brym::ZakodujHaslo(nowe->text()), dzis, idUzytkownika});
    return true;
}

bool TfrmLogowanie::SprawdzZnakiHasla(Qt::KeyboardModifiers stan, QLineEdit *edycja)
{
    // Shift stays in the mask, so Ctrl+Shift and Alt+Shift combinations pass. Only Alt alone or
    // Ctrl alone held with a key is refused.
    const Qt::KeyboardModifiers istotne = stan & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (istotne != Qt::AltModifier && istotne != Qt::ControlModifier)
        return false;
    Messages::information(
        QStringLiteral(" Pole : 'Hasło' może zawierać tylko cyfry oraz znaki z alfabetu angielskiego !"));
    edycja->clear();
    return true;
}

bool TfrmLogowanie::eventFilter(QObject *obj, QEvent *event)
{
    // Pressing Alt or Ctrl itself passes; the check fires on the next key typed while one of them
    // is held.
    if (obj == ui->eNoweHaslo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A refused key is swallowed, so the cleared edit stays empty.
        if (key->key() != Qt::Key_Alt && key->key() != Qt::Key_Control
            && SprawdzZnakiHasla(key->modifiers(), ui->eNoweHaslo))
            return true;
    }
    // Every other object and event goes on to the default handling.
    return QDialog::eventFilter(obj, event);
}
