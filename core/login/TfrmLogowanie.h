#pragma once
// Login window: checks the user's name and password and the password policy, and hands the
// user's Id, names, typed password and access rights to the session (core/login/Sesja.h).

#include "core/settings/FormaOkna.h"
#include "core/login/TPrawaDostepu.h"

#include <QDialog>
#include <memory>

class QLineEdit;
namespace Ui { class TfrmLogowanie; }

class TfrmLogowanie : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWysokosc = 124;
    static constexpr int kWysokoscZmianyHasla = 222;

    explicit TfrmLogowanie(QWidget *parent = nullptr);
    ~TfrmLogowanie() override;

    // OK: module-version check, then login or the demanded password change; closes with
    // OK when done.
    void bOkClick();
    void bAnulujClick();

    // True when name and password are valid and no password change is demanded.
    bool Zaloguj();
    // Puts the user's name and unscrambled password into the edits (nothing for an
    // unknown Id).
    void WczytajUzytkownika(int id);
    bool ZmienHaslo(QLineEdit *aktualne, QLineEdit *nowe, QLineEdit *potwierdzenie, int idUzytkownika);
    // Key guard of the new-password edit: Alt alone or Ctrl alone clears it (true).
    bool SprawdzZnakiHasla(Qt::KeyboardModifiers stan, QLineEdit *edycja);

    // What this window's login found (valid once prawa() is set); the rest of the program
    // reads it from the session.
    const TPrawaDostepu *prawa() const { return m_prawa.get(); }
    int idUzytkownika() const { return m_id; }
    QString nazwaUzytkownika() const { return m_nazwa; }
    QString haslo() const { return m_haslo; }
    QString nazwaWyswietlana() const { return m_nazwaWyswietlana; }

    QLineEdit *eNazwa() const;
    QLineEdit *eHaslo() const;
    QLineEdit *eNoweHaslo() const;
    QLineEdit *eNoweHasloPotw() const;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    brym::FormaOkna<TfrmLogowanie, Ui::TfrmLogowanie> ui;
    std::unique_ptr<TPrawaDostepu> m_prawa;
    int m_id = 0;
    QString m_nazwa;
    QString m_haslo;
    QString m_nazwaWyswietlana;
};

extern TfrmLogowanie *frmLogowanie;
