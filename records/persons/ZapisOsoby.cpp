#include "records/persons/ZapisOsoby.h"

#include "platform/PreparedStatements.h"
#include "platform/SqlRun.h"
#include "platform/Guard.h"

#include <QThread>
#include <stdexcept>

namespace brym {

namespace {

QString sqlWstawienia(const QStringList &kolumny)
{
    return QStringLiteral("INSERT INTO ODanOs (IdOsoby, ") + kolumny.join(QStringLiteral(", "))
        + QStringLiteral(", DataINSERT, UzytkINSERT) VALUES (?") + QStringLiteral(", ?").repeated(kolumny.size() + 2)
        + QLatin1Char(')');
}

QString sqlZmiany(const QStringList &kolumny)
{
    QString sql = QStringLiteral("UPDATE ODanOs SET ");
    for (const QString &k : kolumny)
        sql += k + QStringLiteral(" = ?, ");
    return sql + QStringLiteral("DataUPDATE = ?, UzytkUPDATE = ? WHERE IdOsoby = ?");
}

const QString kSqlNowegoId = QStringLiteral("SELECT GEN_ID(GenIdOsoby, 1) FROM RDB$DATABASE");

// The guard is one row of OAktZatr (Id -1), changed to its own value: the change holds the
// row until the transaction ends, and a second writer's change fails at once (no wait)
// until then. A database without the row gets it in a transaction of its own, committed at
// once, so that every writer meets the same row.
const QString kSqlStrazy = QStringLiteral(
    "EXECUTE BLOCK AS BEGIN"
    " IF (NOT EXISTS (SELECT 1 FROM OAktZatr WHERE Id = -1)) THEN"
    " IN AUTONOMOUS TRANSACTION DO INSERT INTO OAktZatr (Id) VALUES (-1);"
    " UPDATE OAktZatr SET Id = -1 WHERE Id = -1;"
    " END");

// A person's write takes milliseconds: a few seconds cover a queue of computers, and an
// import holding the guard over its whole run is told as the busy server it is.
constexpr int kProbyStrazy = 300;
constexpr int kPrzerwaStrazyMs = 10;

} // namespace

ZapisOsoby::ZapisOsoby(QSqlDatabase db) : m_db(std::move(db)) {}

ZapisOsoby::ZapisOsoby(PreparedStatements &sql) : m_przygotowane(&sql) {}

int ZapisOsoby::uruchom(const QString &sql, const QVariantList &wartosci)
{
    if (m_przygotowane)
        return m_przygotowane->run(sql, wartosci).numRowsAffected();
    return sqlRun(m_db, sql, wartosci).numRowsAffected();
}

QVariant ZapisOsoby::skalar(const QString &sql, const QVariantList &wartosci)
{
    return m_przygotowane ? m_przygotowane->scalar(sql, wartosci) : sqlScalar(m_db, sql, wartosci);
}

int ZapisOsoby::nowyId()
{
    return skalar(kSqlNowegoId, {}).toInt();
}

void ZapisOsoby::zajmijStraz()
{
    for (int proba = 1;; ++proba) {
        try {
            uruchom(kSqlStrazy, {});
            return;
        } catch (const SqlFailure &f) {
            if (!isServerBusy(f.error()) || proba >= kProbyStrazy)
                throw;
        }
        QThread::msleep(kPrzerwaStrazyMs);
    }
}

QVariant ZapisOsoby::osobaZIdentyfikatorem(const QString &kolumna, const QString &wartosc, int pominId)
{
    const QString k = kolumna.toUpper();
    // The column name goes into the statement: only the three identifiers are taken.
    if (k != QLatin1String("PESEL") && k != QLatin1String("NIP") && k != QLatin1String("NEP"))
        throw std::invalid_argument("not an identifier of persons");
    return skalar(QStringLiteral("SELECT FIRST 1 IdOsoby FROM ODanOs WHERE ") + k
                      + QStringLiteral(" = ? AND IdOsoby <> ?"),
                  {wartosc, pominId});
}

int ZapisOsoby::wstaw(const DaneOsoby &dane, const QDateTime &kiedy, const QString &uzytkownik, int id)
{
    if (id == 0)
        id = nowyId();
    uruchom(sqlWstawienia(dane.kolumny), QVariantList{id} + dane.wartosci + QVariantList{kiedy, uzytkownik});
    return id;
}

int ZapisOsoby::zmien(int id, const DaneOsoby &dane, const QDateTime &kiedy, const QString &uzytkownik)
{
    return uruchom(sqlZmiany(dane.kolumny), dane.wartosci + QVariantList{kiedy, uzytkownik, id});
}

namespace {
struct Powtorzony {
    QString kolumna;
};
} // namespace

QString zapiszPodStraza(QSqlDatabase db, const QList<IdentyfikatorOsoby> &identyfikatory, int pominId,
                        const std::function<void(ZapisOsoby &zapis)> &zapis)
{
    try {
        inTransaction(db, [&] {
            ZapisOsoby z(db);
            z.zajmijStraz();
            for (const auto &[kolumna, wartosc] : identyfikatory)
                if (z.osobaZIdentyfikatorem(kolumna, wartosc, pominId).isValid())
                    throw Powtorzony{kolumna};
            zapis(z);
        });
    } catch (const Powtorzony &p) {
        return p.kolumna;
    }
    return {};
}

} // namespace brym
