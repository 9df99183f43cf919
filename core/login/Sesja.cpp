/*
 * Holds the session state of the run in one function-local static that every static method of
 * Sesja reads and writes; logging in replaces the user and the rights together, and logging out
 * clears both, while the two dates stay as they are.
 */
#include "core/login/Sesja.h"

#include <optional>

namespace brym {

namespace {

struct Stan {
    UzytkownikSesji uzytkownik;
    std::optional<TPrawaDostepu> prawa;
    // Both dates take the date on which the state is first built, that is, the first call to
    // stan().
    QDate dataOdniesienia = QDate::currentDate();
    QDate dataWydruku = QDate::currentDate();
};

Stan &stan()
{
    static Stan s;
    return s;
}

} // namespace

void Sesja::zaloguj(const UzytkownikSesji &uzytkownik, const TPrawaDostepu &prawa)
{
    stan().uzytkownik = uzytkownik;
    stan().prawa = prawa;
}

void Sesja::wyloguj()
{
    stan().uzytkownik = UzytkownikSesji();
    stan().prawa.reset();
}

// The pointer refers into the session state: it stays valid until wyloguj or reset destroys the
// rights, and a later zaloguj changes what it points to.
const TPrawaDostepu *Sesja::prawa() { return stan().prawa ? &*stan().prawa : nullptr; }
int Sesja::prawo(const QString &nazwa) { return stan().prawa ? stan().prawa->prawo(nazwa) : 0; }
int Sesja::idUzytkownika() { return stan().uzytkownik.id; }
QString Sesja::nazwaUzytkownika() { return stan().uzytkownik.nazwa; }
QString Sesja::nazwaWyswietlana() { return stan().uzytkownik.nazwaWyswietlana; }
QString Sesja::haslo() { return stan().uzytkownik.haslo; }
void Sesja::setHaslo(const QString &haslo) { stan().uzytkownik.haslo = haslo; }

QDate Sesja::dataOdniesienia() { return stan().dataOdniesienia; }
void Sesja::setDataOdniesienia(const QDate &data) { stan().dataOdniesienia = data; }
QDate Sesja::dataWydruku() { return stan().dataWydruku; }
void Sesja::setDataWydruku(const QDate &data) { stan().dataWydruku = data; }

void Sesja::reset()
{
    wyloguj();
    // reset alone sets the dates back; wyloguj leaves them unchanged.
    stan().dataOdniesienia = stan().dataWydruku = QDate::currentDate();
}

} // namespace brym
