/*
 * Holds the shared dictionary window helpers. srodowiskoProgramu copies the session's connection,
 * reference date and named right, plus three module options, into one value. The others are small
 * widget helpers and the window's closing rules: the close box asks before closing, while Escape
 * accepts at once.
 */
#include "records/shared/OknoSlownika.h"

#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/formats/PolskiPorzadek.h"
#include "core/login/TPrawaDostepu.h"
#include "platform/Messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>

namespace brym {

SrodowiskoSlownikow srodowiskoProgramu(const char *prawo)
{
    SrodowiskoSlownikow s;
    s.db = GlownaBazaDanych();
    s.dataOdniesienia = Sesja::dataOdniesienia();
    s.prawo = Sesja::prawo(QLatin1String(prawo));
    const OpcjeModulu &opcje = brym::opcjeModulu();
    s.kzs = opcje.KZS;
    s.noweOchr = opcje.NoweOchr;
    s.numStr = opcje.NumStr;
    return s;
}

bool opuszczonePrzezUzytkownika(const QEvent *event)
{
    // Callers pass only focus events, since the event is cast without a type check.
    const Qt::FocusReason r = static_cast<const QFocusEvent *>(event)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
           || r == Qt::ShortcutFocusReason;
}

void uwaga(const QString &tekst)
{
    Messages::error(tekst, QStringLiteral("Uwaga!"));
}

void wstawWedlugPorzadku(QListWidget *lista, QListWidgetItem *item)
{
    const QCollator &porzadek = polskiPorzadek();
    // A binary search for the first item that sorts after the new one, so a new item goes after
    // any equal items. For example, with "a","b","c" and a new "b", dol ends at 2 and the new item
    // lands between the old "b" and "c".
    int dol = 0;
    int gora = lista->count();
    while (dol < gora) {
        const int srodek = (dol + gora) / 2;
        if (porzadek.compare(lista->item(srodek)->text(), item->text()) <= 0)
            dol = srodek + 1;
        else
            gora = srodek;
    }
    lista->insertItem(dol, item);
}

void ograniczDlugosc(QPlainTextEdit *memo, int dlugosc)
{
    // Runs after every change, typed or pasted; cutting the text fires textChanged again, which
    // then stops at the length check.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, dlugosc] {
        const QString tekst = memo->toPlainText();
        if (tekst.size() <= dlugosc)
            return;
        memo->setPlainText(tekst.left(dlugosc));
        memo->moveCursor(QTextCursor::End);
    });
}

void OknoSlownika::reject()
{
    // Only Yes closes; any other answer keeps the window open.
    if (Messages::question(QStringLiteral("Nie zapamiętane zmiany, czy zamknąć okno ?"),
                           QStringLiteral("Zamknąć okno ?"))
        == Answer::Yes)
        QDialog::reject();
}

void OknoSlownika::keyPressEvent(QKeyEvent *event)
{
    // "Zamknij" is the cancel button: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brym
