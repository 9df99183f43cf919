/*
 * Fills a table with ids through a cloned connection and drops the table again when the object
 * goes. The constructor gives the clone a name built from the source connection's name and a
 * counter shared across the process, so each instance gets its own name. utworz creates the table
 * and inserts the ids in one transaction. zwolnij, called from the destructor or from a failing
 * constructor, drops the table and removes the cloned connection.
 */
#include "records/TabelaIdTymczasowa.h"

#include "platform/SqlRun.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <QTime>

namespace brym {

namespace {
QAtomicInt licznik;
}

TabelaIdTymczasowa::TabelaIdTymczasowa(const QSqlDatabase &db, const QList<int> &ids)
{
    // fetchAndAddRelaxed returns the value before the increment, so connection "main" yields
    // "main_TempId0", then "main_TempId1".
    m_polaczenie = QStringLiteral("%1_TempId%2").arg(db.connectionName()).arg(licznik.fetchAndAddRelaxed(1));
    try {
        // When construction throws, the destructor does not run. zwolnij is therefore called here
        // to drop whatever exists and remove the clone before rethrowing.
        utworz(db, ids);
    } catch (...) {
        zwolnij();
        throw;
    }
}

void TabelaIdTymczasowa::utworz(const QSqlDatabase &db, const QList<int> &ids)
{
    {
        QSqlDatabase kopia = QSqlDatabase::cloneDatabase(db, m_polaczenie);
        if (!kopia.open())
            throw SqlFailure(kopia.lastError(), QStringLiteral("CONNECT"));
        // The part of the day elapsed, as the name of the table; the next free one is taken.
        qint64 n = qint64(QTime::currentTime().msecsSinceStartOfDay()) * 10000000 / 86400000;
        // At noon msecsSinceStartOfDay is 43200000, so n starts at 5000000 and the name is
        // "Temp5000000". A failed CREATE tries n + 1. Failure on attempt 20, the 21st, throws the
        // last error.
        for (int proba = 0;; ++proba, ++n) {
            const QString nazwa = QStringLiteral("Temp%1").arg(n);
            QSqlQuery create(kopia);
            if (create.exec(QStringLiteral("CREATE TABLE %1 (IdPom Integer)").arg(nazwa))) {
                m_nazwa = nazwa;
                break;
            }
            if (proba >= 20)
                throw SqlFailure(create.lastError(), create.lastQuery());
        }
        QSqlQuery insert(kopia);
        const QString sql = QStringLiteral("INSERT INTO %1 (IdPom) VALUES (?)").arg(m_nazwa);
        if (!insert.prepare(sql))
            throw SqlFailure(insert.lastError(), sql);
        // CREATE TABLE ran before this transaction, so a failed insert rolls back only the rows.
        // The empty table itself remains until zwolnij drops it.
        kopia.transaction();
        for (int id : ids) {
            insert.bindValue(0, id);
            if (!insert.exec()) {
                const QSqlError e = insert.lastError();
                kopia.rollback();
                throw SqlFailure(e, sql);
            }
        }
        kopia.commit();
    }
}

TabelaIdTymczasowa::~TabelaIdTymczasowa()
{
    zwolnij();
}

void TabelaIdTymczasowa::zwolnij()
{
    {
        // The handle lives in its own block so it is released before removeDatabase, which warns
        // about connections still in use. The second argument keeps the connection from being
        // opened here.
        QSqlDatabase kopia = QSqlDatabase::database(m_polaczenie, false);
        // An empty m_nazwa means no table was created, so there is nothing to drop. A failing DROP
        // is not reported.
        if (kopia.isOpen() && !m_nazwa.isEmpty()) {
            QSqlQuery drop(kopia);
            drop.exec(QStringLiteral("DROP TABLE %1").arg(m_nazwa));
        }
        kopia.close();
    }
    QSqlDatabase::removeDatabase(m_polaczenie);
}

} // namespace brym
