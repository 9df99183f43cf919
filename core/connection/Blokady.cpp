#include "core/connection/Blokady.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/ProgramState.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include "platform/firebird/FbApi.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <optional>

namespace brym {

struct Blokady::Tabela {
    const char *nazwa;
    const char *klucz;
    const char *trigger;
    const char *tekstBlokady;
    const char *tekstUsuniecia;
};

struct Blokady::Zalegle {
    const Tabela *tabela; // the session's table; null for a function lock
    int id;               // the session's key, or the function lock's kind
    int maska;            // the function lock's bits
    QString komputer;
    QDateTime czas;       // when it was released
    bool flagaTriggera;
};

namespace {

const Blokady::Tabela *stanowiska();
const Blokady::Tabela *osoby();

constexpr int kProby = 200;

// Runs body again while it fails on a row another connection is changing at this moment.
template <typename Body>
auto ponawiaj(Body &&body)
{
    for (int proba = 1;; ++proba) {
        try {
            return body();
        } catch (const SqlFailure &f) {
            if (!jestZajetoscSerwera(f.error()) || proba >= kProby)
                throw;
            QThread::msleep(10);
        }
    }
}

// ---- releases owed while the database could not be reached ----

// What one connection owes, kept while that connection lives.
struct ZalegleNaPolaczeniu {
    QString polaczenie;
    QPointer<QSqlDriver> sterownik;
    QList<Blokady::Zalegle> zwolnienia;
};

QList<ZalegleNaPolaczeniu> &wszystkieZalegle()
{
    static QList<ZalegleNaPolaczeniu> lista;
    return lista;
}

// The releases db owes (nullptr when none); a list is made when dodaj. Connections gone are
// forgotten first: their database is not this one.
QList<Blokady::Zalegle> *zalegleNa(const QSqlDatabase &db, bool dodaj)
{
    QList<ZalegleNaPolaczeniu> &lista = wszystkieZalegle();
    lista.removeIf([](const ZalegleNaPolaczeniu &z) { return !z.sterownik || z.zwolnienia.isEmpty(); });
    for (ZalegleNaPolaczeniu &z : lista)
        if (z.sterownik == db.driver())
            return &z.zwolnienia;
    if (!dodaj || !db.driver())
        return nullptr;
    lista.append({db.connectionName(), db.driver(), {}});
    return &lista.last().zwolnienia;
}

// The statement of a release. An owed one ends only what is still this computer's own and
// began before the release: a session or lock taken since stays.
void wykonajZwolnienie(const QSqlDatabase &db, const Blokady::Zalegle &z, bool zalegle)
{
    if (!z.tabela) {
        QString sql = QStringLiteral(" DELETE FROM AdminBlock WHERE CompName = ? AND RodzBlok= ? AND FunkBlok= ?");
        QVariantList wartosci{z.komputer, z.id, z.maska};
        if (zalegle) {
            sql += QStringLiteral(" AND CzasRozp <= ?");
            wartosci << z.czas;
        }
        sqlRun(db, sql, wartosci);
        return;
    }
    QString sql = QStringLiteral(" UPDATE ") + QLatin1String(z.tabela->nazwa)
        + QStringLiteral(" SET CzasZak = ?  WHERE ") + QLatin1String(z.tabela->klucz)
        + QStringLiteral(" = ? AND CzasZak IS NULL");
    QVariantList wartosci{z.czas, z.id};
    if (zalegle) {
        sql += QStringLiteral(" AND CompName = ? AND CzasRozp <= ?");
        wartosci << z.komputer << z.czas;
    }
    WylaczenieTriggera trigger(db, QLatin1String(z.tabela->trigger), z.flagaTriggera);
    sqlRun(db, sql, wartosci);
}

// Housekeeping: nothing is shown. A release failing otherwise than on the lost link stays
// owed and is written to the log.
void rozlicz(const QSqlDatabase &db)
{
    QList<Blokady::Zalegle> *lista = zalegleNa(db, false);
    if (!lista || hasOpenTransaction(db))
        return;
    const QList<Blokady::Zalegle> doRozliczenia = std::exchange(*lista, {});
    QList<Blokady::Zalegle> pozostale;
    bool stracone = false; // the link is lost again: the rest waits for the next round
    for (const Blokady::Zalegle &z : doRozliczenia) {
        if (!stracone) {
            try {
                wykonajZwolnienie(db, z, true);
                continue;
            } catch (const SqlFailure &f) {
                stracone = fb::isConnectionLost(f.error());
                if (!stracone)
                    qWarning("owed release not done: %s", qPrintable(f.text()));
            }
        }
        pozostale.append(z);
    }
    if (!pozostale.isEmpty())
        zalegleNa(db, true)->append(pozostale);
}

// Every connection's owed releases.
void rozliczWszystkie()
{
    for (const ZalegleNaPolaczeniu &z : QList<ZalegleNaPolaczeniu>(wszystkieZalegle())) {
        if (!z.sterownik || !QSqlDatabase::contains(z.polaczenie))
            continue;
        const QSqlDatabase db = QSqlDatabase::database(z.polaczenie, false);
        if (db.driver() == z.sterownik)
            rozlicz(db);
    }
}

bool g_rozliczenieZaplanowane = false;

// A lost link is back: the owed releases are done at the next turn of the event loop, after
// the statement that attached it.
void zaplanujRozliczenie()
{
    if (g_rozliczenieZaplanowane || wszystkieZalegle().isEmpty() || !QCoreApplication::instance())
        return;
    g_rozliczenieZaplanowane = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            rozliczWszystkie();
            g_rozliczenieZaplanowane = false;
        },
        Qt::QueuedConnection);
}

// The program's connections close (its end, a switch of the database): what the lock
// connection owes is tried once more; what is left is cleared by this computer's next start.
void rozliczPrzedZamknieciem()
{
    const QString nazwa = QLatin1String(kPolaczenieBlokad);
    if (!QSqlDatabase::contains(nazwa))
        return;
    const QSqlDatabase db = QSqlDatabase::database(nazwa, false);
    rozlicz(db);
    if (QList<Blokady::Zalegle> *lista = zalegleNa(db, false)) {
        qWarning("%lld owed releases left for this computer's next start", qlonglong(lista->size()));
        lista->clear();
    }
}

void zapamietaj(const QSqlDatabase &db, const Blokady::Zalegle &z)
{
    static const bool zarejestrowane = [] {
        fb::whenReattached(zaplanujRozliczenie);
        przyZamykaniuPolaczenia(rozliczPrzedZamknieciem);
        return true;
    }();
    Q_UNUSED(zarejestrowane);
    if (QList<Blokady::Zalegle> *lista = zalegleNa(db, true))
        lista->append(z);
}

// The program's locks for a release: on the lock connection as it stands (its next statement
// attaches a lost link anew), so that a release while the database cannot be reached is owed
// instead of failing before it starts.
Blokady blokadyZwolnienia()
{
    const QString nazwa = QLatin1String(kPolaczenieBlokad);
    if (!polaczenieOtwarte() || !QSqlDatabase::contains(nazwa))
        return Blokady::programu();
    return Blokady(QSqlDatabase::database(nazwa, false), ProgramState::computerName(),
                   ProgramState::flagaTriggera());
}

} // namespace

QString tekstOdmowy(const QString &poczatek, const QDateTime &czas, const QString &komputer)
{
    return poczatek + FormatyProgramu::formatDateTime(czas) + QStringLiteral("\n\r")
        + QStringLiteral("przez użytkownika pracującego na komputerze ") + komputer
        + QStringLiteral(".") + QStringLiteral("\n\r") + QStringLiteral("Ponów próbę później.");
}

WylaczenieTriggera::WylaczenieTriggera(const QSqlDatabase &db, const QString &trigger, bool wlaczone)
    : m_db(db), m_trigger(trigger), m_aktywne(false)
{
    if (!wlaczone)
        return;
    sqlRun(m_db, QStringLiteral(" ALTER TRIGGER ") + m_trigger + QStringLiteral(" INACTIVE"));
    m_aktywne = true;
}

WylaczenieTriggera::~WylaczenieTriggera()
{
    if (!m_aktywne)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral(" ALTER TRIGGER ") + m_trigger + QStringLiteral(" ACTIVE"));
}

Blokady::Blokady(const QSqlDatabase &db, const QString &komputer, bool flagaTriggera)
    : m_db(db), m_komputer(komputer), m_flagaTriggera(flagaTriggera)
{
}

Blokady Blokady::programu()
{
    return Blokady(PolaczenieBlokad(), ProgramState::computerName(), ProgramState::flagaTriggera());
}

bool Blokady::zablokuj(const Tabela &t, int id)
{
    rozliczZalegle();
    const QString tabela = QLatin1String(t.nazwa);
    const QString klucz = QLatin1String(t.klucz);
    // Free: released, or held by this computer (taken over), or never taken.
    const QString take = QStringLiteral("UPDATE ") + tabela
        + QStringLiteral(" SET CompName = ?, CzasRozp = ?, CzasZak = NULL WHERE ") + klucz
        + QStringLiteral(" = ? AND (CzasZak IS NOT NULL OR CompName = ? OR CompName IS NULL)");
    const QString read = QStringLiteral("SELECT CompName, CzasRozp, CzasZak FROM ") + tabela
        + QStringLiteral(" WHERE ") + klucz + QStringLiteral(" = ?");

    struct Stan {
        bool wziete = false;
        bool istnieje = false;
        QString komputer;
        QDateTime czas;
    };
    const Stan stan = ponawiaj([&] {
        Stan s;
        WylaczenieTriggera trigger(m_db, QLatin1String(t.trigger), m_flagaTriggera);
        QSqlQuery q = sqlRun(m_db, take, {m_komputer, ProgramState::now(), id, m_komputer});
        if (q.numRowsAffected() > 0) {
            s.wziete = true;
            return s;
        }
        QSqlQuery r = sqlRun(m_db, read, {id});
        if (r.next()) {
            s.istnieje = true;
            s.komputer = r.value(0).toString();
            s.czas = r.value(1).toDateTime();
            if (!r.value(2).isNull()) // released between the two statements: try again
                throw SqlFailure(QSqlError(QString(), QString(), QSqlError::TransactionError,
                                           QStringLiteral("-913")),
                                 take);
        }
        return s;
    });
    if (stan.wziete)
        return false;
    if (!stan.istnieje) {
        Messages::information(QString::fromUtf8(t.tekstUsuniecia));
        return false;
    }
    Messages::information(tekstOdmowy(QString::fromUtf8(t.tekstBlokady), stan.czas, stan.komputer));
    return true;
}

void Blokady::odblokuj(const Tabela &t, int id)
{
    zwolnij({&t, id, 0, m_komputer, ProgramState::now(), m_flagaTriggera});
}

void Blokady::zwolnij(const Zalegle &zwolnienie)
{
    rozliczZalegle();
    try {
        ponawiaj([&] {
            wykonajZwolnienie(m_db, zwolnienie, false);
            return 0;
        });
    } catch (const SqlFailure &f) {
        if (!fb::isConnectionLost(f.error()))
            throw;
        zapamietaj(m_db, zwolnienie);
    }
}

void Blokady::rozliczZalegle() { rozlicz(m_db); }

int Blokady::zalegle() const
{
    const QList<Zalegle> *lista = zalegleNa(m_db, false);
    return lista ? int(lista->size()) : 0;
}

bool Blokady::zablokujStanowisko(int id) { return zablokuj(*stanowiska(), id); }
void Blokady::odblokujStanowisko(int id) { odblokuj(*stanowiska(), id); }
bool Blokady::zablokujOsobe(int id) { return zablokuj(*osoby(), id); }
void Blokady::odblokujOsobe(int id) { odblokuj(*osoby(), id); }

bool Blokady::zablokujFunkcje(int rodzaj, int maska, int tryb)
{
    rozliczZalegle();
    const QString insert = QStringLiteral(
        " INSERT INTO AdminBlock (CompName, CzasRozp, RodzBlok, FunkBlok)  VALUES (?, ?, ?, ? )");
    if (tryb == 3) {
        sqlRun(m_db, insert, {m_komputer, ProgramState::now(), rodzaj, maska});
        return false;
    }
    QString select = QStringLiteral(" SELECT CompName, CzasRozp, FunkBlok FROM AdminBlock  "
                                    "WHERE CzasZak IS NULL AND RodzBlok= ?");
    QVariantList values{rodzaj};
    if (tryb != 2) {
        select += QStringLiteral(" AND CompName <> ?");
        values << m_komputer;
    }
    struct Blokujacy {
        QString komputer;
        QDateTime czas;
    };
    const std::optional<Blokujacy> blokujacy = ponawiaj([&]() -> std::optional<Blokujacy> {
        std::optional<Blokujacy> wynik;
        inTransaction(m_db, [&] {
            // Every take of a function lock holds the one ADostep row first, so two
            // computers cannot both find the function free and both insert.
            sqlRun(m_db, QStringLiteral("UPDATE ADostep SET Blokada = Blokada"));
            QSqlQuery q = sqlRun(m_db, select, values);
            while (q.next()) {
                if (q.value(2).toInt() & maska) {
                    wynik = Blokujacy{q.value(0).toString(), q.value(1).toDateTime()};
                    break;
                }
            }
            q.finish();
            if (const auto przerwa = poSprawdzeniuFunkcji) // a copy: it may clear itself
                przerwa();
            if (!wynik && tryb != 1)
                sqlRun(m_db, insert, {m_komputer, ProgramState::now(), rodzaj, maska});
        });
        return wynik;
    });
    if (blokujacy && tryb != 2)
        Messages::information(tekstOdmowy(
            QStringLiteral("Dostęp do wybranej funkcji został zablokowany  o godzinie "),
            blokujacy->czas, blokujacy->komputer));
    return blokujacy.has_value();
}

void Blokady::odblokujFunkcje(int rodzaj, int maska)
{
    zwolnij({nullptr, rodzaj, maska, m_komputer, ProgramState::now(), m_flagaTriggera});
}

void Blokady::wyczyscPozostalosci()
{
    sqlRun(m_db, QStringLiteral(" DELETE FROM AdminBlock WHERE CompName = ?"), {m_komputer});
    QSqlQuery sync = sqlRun(m_db, QStringLiteral(" SELECT * FROM  ASYNSTANBAZY  WHERE DATASYNCHR is null"));
    const bool niezsynchronizowane = sync.next();
    sync.finish();
    m_flagaTriggera = niezsynchronizowane;
    const QDateTime teraz = ProgramState::now();
    WylaczenieTriggera trigger(m_db, QStringLiteral("Trig_OStanow_Up"), m_flagaTriggera);
    for (const char *tabela : {"OStanow", "ODanOs"})
        sqlRun(m_db,
               QStringLiteral(" UPDATE ") + QLatin1String(tabela)
                   + QStringLiteral(" SET CzasZak = ? WHERE CompName = ? AND CzasZak Is NULL"),
               {teraz, m_komputer});
}

namespace {

const Blokady::Tabela *stanowiska()
{
    static const Blokady::Tabela t{
        "OStanow", "Id", "Trig_OStanow_Up",
        "Dostęp do danych o stanowisku został zablokowany  o godzinie ",
        "Stanowisko zostało usunięte przez innego uzytkownika ..."};
    return &t;
}

const Blokady::Tabela *osoby()
{
    static const Blokady::Tabela t{
        "ODanOs", "IdOsoby", "Trig_ODanOs_Up",
        "Dostęp do rekordu danych osobowych został zablokowany  o godzinie ",
        "Rekord danych osobowych został usunięty przez innego uzytkownika ..."};
    return &t;
}

} // namespace

bool ZablokujStanowisko(int id) { return Blokady::programu().zablokujStanowisko(id); }
void OdblokujStanowisko(int id) { blokadyZwolnienia().odblokujStanowisko(id); }
bool ZablokujOsobe(int id) { return Blokady::programu().zablokujOsobe(id); }
void OdblokujOsobe(int id) { blokadyZwolnienia().odblokujOsobe(id); }
bool ZablokujFunkcje(int rodzaj, int maska, int tryb)
{
    return Blokady::programu().zablokujFunkcje(rodzaj, maska, tryb);
}
void OdblokujFunkcje(int rodzaj, int maska) { blokadyZwolnienia().odblokujFunkcje(rodzaj, maska); }

BlokadaFunkcji::BlokadaFunkcji(int rodzaj, int maska, int tryb)
    : m_rodzaj(rodzaj), m_maska(maska), m_zablokowana(ZablokujFunkcje(rodzaj, maska, tryb)),
      m_wziete(tryb == 3 || (!m_zablokowana && tryb != 1))
{
}

BlokadaFunkcji::~BlokadaFunkcji()
{
    try {
        zwolnij();
    } catch (const std::exception &blad) {
        // Left for this computer's next start, which deletes its locks.
        qWarning("function lock not released: %s", blad.what());
    }
}

void BlokadaFunkcji::zwolnij()
{
    if (!m_wziete)
        return;
    m_wziete = false;
    OdblokujFunkcje(m_rodzaj, m_maska);
}

} // namespace brym
