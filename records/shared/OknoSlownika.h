#pragma once
// What the dictionary windows (occupations, protective measures) and the attachment windows
// share: the program's state they read, handed over by their openers (tests fill it
// directly), the closing of a dictionary window, the "Uwaga!" box and the Polish order of
// their sorted lists.

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QEvent;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace brym {

struct SrodowiskoSlownikow {
    QSqlDatabase db;           // the shared connection
    QDate dataOdniesienia;     // the session's reference date
    int prawo = 2;             // the window's right (AZAWODY, AOCHRONY or AZAKL): 1 = view only
    int kzs = 2;               // occupation classification 0, 1, 2
    bool noweOchr = false;     // certified catalogue of personal equipment, else the old one
    bool numStr = false;       // printouts number their pages
};

// The program's state from the session and the options, with the right named.
SrodowiskoSlownikow srodowiskoProgramu(const char *prawo);

// The error box titled "Uwaga!" of the dictionary windows.
void uwaga(const QString &tekst);

// Puts the item into the list at its place in Polish order of the item texts (letter case
// ignored), as a sorted list box keeps its entries.
void wstawWedlugPorzadku(QListWidget *lista, QListWidgetItem *item);

// Whether a focus-out event is the user moving on (Tab, mouse, shortcut), not a message box
// or the program's own setFocus: only then are a field's checks run.
bool opuszczonePrzezUzytkownika(const QEvent *event);

// A memo keeps at most that many characters, typed and pasted text alike.
void ograniczDlugosc(QPlainTextEdit *memo, int dlugosc);

// A dictionary window: "Zamknij" and Escape close it at once; the window's close box asks
// "Nie zapamiętane zmiany, czy zamknąć okno ?" first, and No keeps it open.
class OknoSlownika : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace brym
