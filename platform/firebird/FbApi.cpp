/*
 * Implements the public Firebird functions on top of the Qt driver class Driver. Registration is
 * guarded by a mutex. Creation makes the file through the raw client API, then opens a short-lived
 * Qt connection to set the default collation. Lost-link errors are recognised by their GDS code.
 * Heal, attachment and scratch-write calls are passed to the Driver behind a QSqlDatabase; when
 * that driver is not a Driver, they give a neutral answer (false, an invalid error, 0, or nothing
 * done).
 */
#include "FbApi.h"

#include "FbDriver.h"
#include "FbStatus.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QSqlDriverCreator>
#include <QSqlQuery>

namespace brym::fb {

void registerDriver()
{
    // Qt empties its registry of drivers when the application ends: a process that makes its
    // application again registers the driver again.
    static QMutex mutex;
    // The mutex makes the check and the registration one step, so two threads cannot both register
    // the driver.
    const QMutexLocker lock(&mutex);
    const QString name = QString::fromLatin1(kDriverName);
    if (!QSqlDatabase::isDriverAvailable(name))
        QSqlDatabase::registerSqlDriver(name, new QSqlDriverCreator<Driver>);
}

QSqlError createDatabase(const QString &connectionString, const QString &user,
                         const QString &password, bool forcedWrites)
{
    registerDriver();
    QByteArray dpb;
    // A user or password that cannot go into the parameter block returns before any file is
    // created.
    if (const QSqlError refused = startUserParameters(dpb, user, password); refused.isValid())
        return refused;
    appendParameter(dpb, isc_dpb_lc_ctype, "UTF8");
    appendParameter(dpb, isc_dpb_set_db_charset, "UTF8");
    appendParameter(dpb, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    if (!forcedWrites)
        appendParameter(dpb, isc_dpb_force_write, 0);

    const QByteArray path = connectionString.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    // A nonzero result is a failure described by status; on success the handle is detached at
    // once, and the result of that detach is not checked.
    if (isc_create_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData(), 0))
        return errorFromStatus(status, QSqlError::ConnectionError);
    isc_detach_database(status, &db);

    // UNICODE as the default collation of UTF8, so that UPPER knows Polish letters (the
    // schema script says so again for a database another tool created).
    static QAtomicInteger<int> counter;
    // Each call gets its own connection name (brym_fb_create_0, then _1, …), so concurrent calls
    // never share one.
    const QString name = QStringLiteral("brym_fb_create_%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlError error;
    {
        QSqlDatabase conn = QSqlDatabase::addDatabase(QString::fromLatin1(kDriverName), name);
        conn.setDatabaseName(connectionString);
        conn.setUserName(user);
        conn.setPassword(password);
        if (!conn.open()) {
            error = conn.lastError();
        } else {
            QSqlQuery q(conn);
            if (!q.exec(QStringLiteral("ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE")))
                error = q.lastError();
        }
        conn.close();
    }
    // The block above has already destroyed conn, so no copy of the connection is in use when Qt
    // removes it by name.
    QSqlDatabase::removeDatabase(name);
    return error;
}

bool isConnectionLost(const QSqlError &error)
{
    switch (gdsCode(error)) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_net_server_shutdown:
        return true;
    default:
        return false;
    }
}

bool isConnectionBroken(const QSqlDatabase &db)
{
    const auto *driver = qobject_cast<const Driver *>(db.driver());
    return driver && driver->isBroken();
}

} // namespace brym::fb

namespace brym::fb {

QSqlError healConnection(const QSqlDatabase &db)
{
    auto *driver = qobject_cast<Driver *>(db.driver());
    QSqlError error;
    if (driver)
        driver->heal(&error);
    return error;
}

quint64 attachmentOf(const QSqlDatabase &db)
{
    const auto *driver = qobject_cast<const Driver *>(db.driver());
    return driver ? driver->attachment() : 0;
}

ScratchWrites::ScratchWrites(const QSqlDatabase &db) : db_(db)
{
    if (auto *driver = qobject_cast<Driver *>(db_.driver())) {
        before_ = driver->scratchWrites();
        driver->setScratchWrites(true);
    }
}

ScratchWrites::~ScratchWrites()
{
    // Restores the saved setting rather than false, so a nested ScratchWrites leaves the outer one
    // in force.
    if (auto *driver = qobject_cast<Driver *>(db_.driver()))
        driver->setScratchWrites(before_);
}

} // namespace brym::fb
