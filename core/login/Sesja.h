#pragma once
// The session of the run, held by no window: who is logged in (Id, names, typed password,
// access rights) and the dates the structure, the staff and the printouts are shown for.
// The login window fills the user when a login finds him; the main window and the date
// dialogs set the dates. Services, models and the print pipeline read it from here.

#include "core/login/TPrawaDostepu.h"

#include <QDate>
#include <QString>

namespace brym {

struct UzytkownikSesji {
    int id = 0;
    QString nazwa;            // login name (NAZWAUZYTK)
    QString nazwaWyswietlana; // "name (first-name surname)"
    QString haslo;            // as typed; the new one after a demanded change
};

class Sesja {
public:
    // The user and his rights; replaces whoever was logged in before.
    static void zaloguj(const UzytkownikSesji &uzytkownik, const TPrawaDostepu &prawa);
    // Nobody logged in: no rights, Id 0, empty names.
    static void wyloguj();

    // The rights of the logged-in user; nullptr before a login.
    static const TPrawaDostepu *prawa();
    // One right by its column name; 0 before a login.
    static int prawo(const QString &nazwa);
    static int idUzytkownika();
    static QString nazwaUzytkownika();
    static QString nazwaWyswietlana();
    static QString haslo();
    // The session goes on with a changed password.
    static void setHaslo(const QString &haslo);

    // The date on which the structure and the staff are shown and the date printed on
    // reports (both today at start).
    static QDate dataOdniesienia();
    static void setDataOdniesienia(const QDate &data);
    static QDate dataWydruku();
    static void setDataWydruku(const QDate &data);

    // Back to the state before start-up (for tests): nobody logged in, both dates today.
    static void reset();
};

} // namespace brym
