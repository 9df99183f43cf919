#include "FbStatus.h"

#include "FbApi.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace brym::fb {

namespace {
// The GDS code travels beside the error: QSqlError has room only for the SQLCODE, so the
// code is kept in a small table under the error's native code and text.
struct GdsTable {
    QMutex mutex;
    QHash<QString, QList<long>> codes; // every GDS code of the status vector, in its order
};

GdsTable &gdsTable()
{
    static GdsTable table;
    return table;
}

QString gdsKey(const QSqlError &error)
{
    return error.nativeErrorCode() + QChar(0x1f) + error.databaseText();
}

constexpr qsizetype kMaxRemembered = 512;
} // namespace

namespace {

void rememberGdsCodes(const QSqlError &error, const QList<long> &codes)
{
    GdsTable &t = gdsTable();
    QMutexLocker lock(&t.mutex);
    if (t.codes.size() >= kMaxRemembered)
        t.codes.clear();
    t.codes.insert(gdsKey(error), codes);
}

// The GDS codes of a status vector: the first says what failed, the later ones why.
QList<long> gdsCodes(const ISC_STATUS *status)
{
    QList<long> codes;
    for (int i = 0; i + 1 < ISC_STATUS_LENGTH && status[i] != isc_arg_end;) {
        switch (status[i]) {
        case isc_arg_gds:
            codes << long(status[i + 1]);
            i += 2;
            break;
        case isc_arg_cstring: // a length and a pointer
            i += 3;
            break;
        default: // one value
            i += 2;
            break;
        }
    }
    return codes;
}

} // namespace

void rememberGdsCode(const QSqlError &error, long gds)
{
    rememberGdsCodes(error, {gds});
}

QSqlError errorFromStatus(const ISC_STATUS *status, QSqlError::ErrorType type,
                          const QString &driverText)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    const long sqlcode = isc_sqlcode(status);
    QSqlError error(driverText, lines.join(u'\n'), type, QString::number(sqlcode));
    rememberGdsCodes(error, status[0] == isc_arg_gds ? gdsCodes(status) : QList<long>{0});
    return error;
}

QSqlError driverError(const QString &text, QSqlError::ErrorType type)
{
    return QSqlError(text, QString(), type);
}

namespace {
QString lostWorkText()
{
    return QStringLiteral("Zmiany niezatwierdzone przed przerwaniem połączenia z bazą danych "
                          "zostały wycofane przez serwer.");
}
} // namespace

QSqlError lostWorkError()
{
    QSqlError error(QString(), lostWorkText(), QSqlError::TransactionError, QStringLiteral("-902"));
    rememberGdsCode(error, isc_conn_lost);
    return error;
}

bool isLostWork(const QSqlError &error)
{
    return error.databaseText() == lostWorkText() && isConnectionLost(error);
}

int sqlCode(const QSqlError &error) { return error.nativeErrorCode().toInt(); }

long gdsCode(const QSqlError &error)
{
    GdsTable &t = gdsTable();
    QMutexLocker lock(&t.mutex);
    return t.codes.value(gdsKey(error)).value(0, 0);
}

bool hasGdsCode(const QSqlError &error, long code)
{
    GdsTable &t = gdsTable();
    QMutexLocker lock(&t.mutex);
    return t.codes.value(gdsKey(error)).contains(code);
}

bool isOpenInAnotherEngine(const QSqlError &error)
{
    return hasGdsCode(error, isc_already_opened);
}

bool isObjectInUse(const QSqlError &error)
{
    return hasGdsCode(error, isc_obj_in_use);
}

} // namespace brym::fb
