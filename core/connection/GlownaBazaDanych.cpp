/*
 * Opens and keeps the program's three named connections (shared, lock and schema) to one database,
 * switches them to another alias, and opens them anew in place after a lost link. otworzPolaczenie
 * opens them all or leaves them closed, and sets g_otwarte only on full success.
 * przywrocPolaczenie acts only while g_otwarte is set. zamknijPolaczenie first runs the registered
 * holders so no copy is left on a connection it removes. The same file keeps one process-wide
 * temporary Id table, filled from a comma list.
 */
#include "core/connection/GlownaBazaDanych.h"

#include "core/settings/ProgramState.h"
#include "core/settings/TMyIniFile.h"
#include "core/connection/KolacjaBazy.h"
#include "core/connection/TabeleTymczasowe.h"
#include "platform/AliasRegistry.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"

namespace brym {

namespace {

// Set before the open is tried, so after a failed open it still names the connection string that
// failed.
QString g_serwer;
// Why the last otworzPolaczenie failed.
QSqlError g_bladOtwarcia;
// Cleared by every otworzPolaczenie and set only after an open by alias succeeds, so a bare
// connection string leaves it empty.
QString g_alias;
// Set while the connections opened by otworzPolaczenie are in use.
bool g_otwarte = false;

const char *const kPolaczenia[] = {kPolaczenie, kPolaczenieBlokad, kPolaczenieTabel};

// False when nothing was opened or a connection is no longer registered (after zamknijPolaczenie).
// True as soon as any one connection is closed or its link is broken.
bool trzebaOtworzycPonownie()
{
    if (!g_otwarte)
        return false;
    for (const char *nazwa : kPolaczenia) {
        const QString name = QLatin1String(nazwa);
        if (!QSqlDatabase::contains(name))
            return false;
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen() || fb::isConnectionBroken(db))
            return true;
    }
    return false;
}

QSqlDatabase nowePolaczenie(const char *nazwa, const QString &serwer)
{
    fb::registerDriver();
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(fb::kDriverName),
                                                QLatin1String(nazwa));
    db.setDatabaseName(serwer);
    db.setUserName(QLatin1String(kUzytkownikBazy));
    db.setPassword(QLatin1String(kHasloBazy));
    return db;
}

} // namespace

// Closes whatever is open first, so every failure path below ends with no connection open. The
// shared connection's own failure leaves it registered but closed; later failures remove all
// three.
QString otworzPolaczenie(const QString &serverName)
{
    zamknijPolaczenie();
    g_serwer = serverName;
    g_alias.clear();
    g_bladOtwarcia = QSqlError();
    QSqlDatabase karty = nowePolaczenie(kPolaczenie, serverName);
    if (!karty.open()) {
        g_bladOtwarcia = karty.lastError();
        return g_bladOtwarcia.text();
    }
    for (const char *nazwa : {kPolaczenieBlokad, kPolaczenieTabel}) {
        QSqlDatabase db = nowePolaczenie(nazwa, serverName);
        // Dropping a table waits until the other connections let go of it.
        if (nazwa == kPolaczenieTabel)
            db.setConnectOptions(QStringLiteral("ENGINE_WAIT=10"));
        if (!db.open()) {
            g_bladOtwarcia = db.lastError();
            zamknijPolaczenie();
            return g_bladOtwarcia.text();
        }
    }
    const QSqlDatabase tabele = QSqlDatabase::database(QLatin1String(kPolaczenieTabel), false);
    const QString kolacja = PrzeniesZKolacjiLokalnej(tabele);
    if (!kolacja.isEmpty()) {
        g_bladOtwarcia = QSqlError(kolacja, QString(), QSqlError::ConnectionError);
        zamknijPolaczenie();
        return kolacja;
    }
    // Set before the missing tables are made, so from here on a lost link is healed by
    // przywrocPolaczenie.
    g_otwarte = true;
    UtworzBrakujaceTabele(tabele);
    return QString();
}

// Stops at the first connection that cannot be healed or opened. The rest are left as they are,
// and trzebaOtworzycPonownie still answers true, so the next call tries all of them again.
void przywrocPolaczenie()
{
    if (!trzebaOtworzycPonownie())
        return;
    // Attached anew in place: the copies of the connections kept by windows work again,
    // their prepared statements are prepared again, and a transaction a window keeps open
    // goes on in a new one.
    for (const char *nazwa : kPolaczenia) {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(nazwa), false);
        const QSqlError blad = db.isOpen() ? fb::healConnection(db)
                                           : (db.open() ? QSqlError() : db.lastError());
        if (blad.isValid())
            throw SqlFailure(blad, QString());
    }
}

namespace {

// maWlasciciela tells a holder registered without an owner apart from one whose owner was
// destroyed, since both leave the pointer null.
struct Zwalniajacy {
    bool maWlasciciela = false;
    QPointer<const QObject> wlasciciel;
    std::function<void()> zwolnij;
};

QList<Zwalniajacy> &zwalniajacy()
{
    static QList<Zwalniajacy> lista;
    return lista;
}

} // namespace

void przyZamykaniuPolaczenia(std::function<void()> zwolnij)
{
    zwalniajacy().append({false, nullptr, std::move(zwolnij)});
}

void przyZamykaniuPolaczenia(const QObject *wlasciciel, std::function<void()> zwolnij)
{
    zwalniajacy().append({true, wlasciciel, std::move(zwolnij)});
}

// The list is kept after the run, so each later close calls the holders again. A holder with an
// owner is dropped only once that owner is gone.
void zamknijPolaczenie()
{
    // Holders whose window is gone are dropped; the others let their copies go.
    QList<Zwalniajacy> &lista = zwalniajacy();
    lista.removeIf([](const Zwalniajacy &z) { return z.maWlasciciela && !z.wlasciciel; });
    for (const Zwalniajacy &z : std::as_const(lista))
        z.zwolnij();
    g_otwarte = false;
    for (const char *nazwa : {kPolaczenieTabel, kPolaczenieBlokad, kPolaczenie}) {
        const QString name = QLatin1String(nazwa);
        if (!QSqlDatabase::contains(name))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

bool polaczenieOtwarte()
{
    return QSqlDatabase::contains(QLatin1String(kPolaczenie))
        && QSqlDatabase::database(QLatin1String(kPolaczenie), false).isOpen();
}

QString serwerPolaczenia() { return g_serwer; }

QString aliasPolaczenia() { return g_alias; }

namespace {

QList<std::function<void()>> &odswiezajacy()
{
    static QList<std::function<void()>> lista;
    return lista;
}

} // namespace

void przyZmianiePolaczenia(std::function<void()> odswiez)
{
    odswiezajacy().append(std::move(odswiez));
}

// A failed alias lookup closes the connections here. A failed open has already closed them inside
// otworzPolaczenie.
QString przelaczPolaczenie(const QString &alias)
{
    // The temporary table's rows live in the database being left: cleared there, not
    // looked for in the next one.
    UsunTabeleTymczasowa();
    QString blad;
    const QString serwer = AliasRegistry().serverName(alias, &blad);
    if (!blad.isEmpty()) {
        zamknijPolaczenie();
        return blad;
    }
    blad = otworzPolaczenie(serwer);
    if (!blad.isEmpty())
        return blad;
    g_alias = alias;
    return QString();
}

// Runs the callbacks in the order they were registered. None is ever removed.
void odswiezPoZmianie()
{
    for (const auto &odswiez : odswiezajacy())
        odswiez();
}

// May throw from przywrocPolaczenie before anything else. The open from the alias is tried only
// while the shared connection is not registered, so a failed open is reported once.
QSqlDatabase GlownaBazaDanych()
{
    przywrocPolaczenie();
    if (!QSqlDatabase::contains(QLatin1String(kPolaczenie))) {
        const QString alias = MyIniFile ? MyIniFile->PobierzAlias(false)
                                        : QString::fromLatin1(TMyIniFile::kBrakAliasu);
        QString blad;
        const QString serwer = AliasRegistry().serverName(alias, &blad);
        if (blad.isEmpty())
            blad = otworzPolaczenie(serwer);
        if (blad.isEmpty())
            g_alias = alias;
        if (!blad.isEmpty()) {
            // When the shared connection itself failed to open it is still registered; when a
            // later step failed, zamknijPolaczenie removed it and it is added back here, closed.
            if (!QSqlDatabase::contains(QLatin1String(kPolaczenie)))
                nowePolaczenie(kPolaczenie, serwer); // kept closed: no statement runs on it
            Messages::error(fb::isOpenInAnotherEngine(g_bladOtwarcia)
                                ? kBazaOtwartaWInnejKopii + QStringLiteral("\n\r\n\r") + blad
                                : QStringLiteral("Brak dostępu do bazy danych; Skontaktuj się z "
                                                 "administratorem \n\r")
                                    + blad);
            ProgramState::zakonczProgram();
        }
    }
    return QSqlDatabase::database(QLatin1String(kPolaczenie), false);
}

// When the open failed the lock connection is not registered, so an invalid connection is
// returned.
QSqlDatabase PolaczenieBlokad()
{
    GlownaBazaDanych();
    return QSqlDatabase::database(QLatin1String(kPolaczenieBlokad), false);
}

bool jestZajetoscSerwera(const QSqlError &blad) { return isServerBusy(blad); }

bool SprawdzZajetoscSerwera(const QSqlError &blad) { return reportServerBusy(blad); }

// ---- temporary Id tables ----

namespace {

// One table per process: it lives until the next UtworzTabeleTymczasowa or UsunTabeleTymczasowa.
std::unique_ptr<TabelaTymczasowa> &ostatniaTabela()
{
    static std::unique_ptr<TabelaTymczasowa> tabela;
    return tabela;
}

// Each entry is trimmed, so "3, 7,12" gives the rows {3}, {7}, {12}. "3,,4" and an empty list fail
// on an empty entry and throw before any row is written.
QList<QVariantList> wierszeListy(const QString &lista)
{
    QList<QVariantList> wiersze;
    for (const QString &czesc : lista.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = czesc.trimmed().toInt(&ok);
        if (!ok)
            throw SqlFailure(QSqlError(QStringLiteral("'%1' is not a valid integer value").arg(czesc),
                                       QString(), QSqlError::StatementError),
                             QString());
        wiersze.append(QVariantList{id});
    }
    return wiersze;
}

} // namespace

// Uses the shared connection, which may be closed when it could not be opened.
TabelaTymczasowa::TabelaTymczasowa(const QString &lista)
    : TabelaTymczasowa(lista, GlownaBazaDanych())
{
}

TabelaTymczasowa::TabelaTymczasowa(const QString &lista, const QSqlDatabase &db)
    : m_tabela(std::make_unique<ZajetaTabela>(KsztaltTabeli::IdPom, db, wierszeListy(lista)))
{
}

TabelaTymczasowa::~TabelaTymczasowa() = default;

const QString &TabelaTymczasowa::nazwa() const { return m_tabela->nazwa(); }

void TabelaTymczasowa::usun() { m_tabela->zwolnij(); }

void TabelaTymczasowa::odnow() { m_tabela->odnow(); }

// The previous table is let go before the new one is built. If the constructor throws, no table is
// left held.
QString UtworzTabeleTymczasowa(const QString &lista)
{
    UsunTabeleTymczasowa();
    ostatniaTabela() = std::make_unique<TabelaTymczasowa>(lista);
    return ostatniaTabela()->nazwa();
}

void UsunTabeleTymczasowa() { ostatniaTabela().reset(); }

// ---- Id lists ----

int LiczPrzecinki(const QString &tekst) { return static_cast<int>(tekst.count(QLatin1Char(','))); }

} // namespace brym
