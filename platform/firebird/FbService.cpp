#include "FbService.h"

#include "FbApi.h"
#include "FbDriver.h"
#include "FbStatus.h"

#include <ibase.h>

#include <QByteArray>
#include <QRandomGenerator>

namespace brym::fb {

namespace {

// The most the restore is given in one request (what the server's own tools send).
constexpr int kStdinPiece = 16 * 1024;
// The answer buffer of one service query (its length is an unsigned short).
constexpr int kAnswerSize = 32 * 1024;

// Items of a service request: a tag, a two-byte length, the text.
void appendText(QByteArray &block, char tag, const QByteArray &bytes)
{
    block.append(tag);
    block.append(char(bytes.size() & 0xff));
    block.append(char((bytes.size() >> 8) & 0xff));
    block.append(bytes);
}

void appendNumber(QByteArray &block, char tag, quint32 value)
{
    block.append(tag);
    for (int shift = 0; shift < 32; shift += 8)
        block.append(char((value >> shift) & 0xff));
}

// What one query of a running service answered.
struct Answer {
    QByteArray output;    // the service's output (isc_info_svc_to_eof)
    quint32 stdinWanted = 0; // bytes the service asks for on its standard input
    bool notReady = false;   // nothing yet, ask again
    // The service has ended: no output, no request, nothing pending.
    bool ended() const { return output.isEmpty() && stdinWanted == 0 && !notReady; }
};

// Reads the clumplets of a query's answer.
Answer parseAnswer(const char *p, const char *end)
{
    Answer answer;
    while (p < end) {
        const char tag = *p++;
        if (tag == isc_info_end)
            break;
        if (tag == isc_info_svc_to_eof || tag == isc_info_svc_line) {
            if (end - p < 2)
                break;
            const int length = int(isc_vax_integer(p, 2));
            p += 2;
            answer.output.append(p, qMin<qsizetype>(length, end - p));
            p += length;
        } else if (tag == isc_info_svc_stdin) {
            if (end - p < 4)
                break;
            answer.stdinWanted = quint32(isc_vax_integer(p, 4));
            p += 4;
        } else if (tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
            answer.notReady = true;
        } else if (tag != isc_info_truncated) {
            break; // nothing else was asked for
        }
    }
    return answer;
}

// A service manager attachment, detached with the object (a service still running on the
// server is left to end on its own: it no longer has anybody to talk to).
class Service {
public:
    Service(const QString &host, const QString &user, const QString &password)
    {
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        if (!appendParameter(spb, isc_spb_user_name, user.toUtf8())) {
            error_ = parameterTooLong("nazwa użytkownika", QSqlError::ConnectionError);
            return;
        }
        if (!appendParameter(spb, isc_spb_password, password.toUtf8())) {
            error_ = parameterTooLong("hasło", QSqlError::ConnectionError);
            return;
        }
        const QByteArray name = (host + QStringLiteral(":service_mgr")).toUtf8();
        ISC_STATUS_ARRAY status;
        if (isc_service_attach(status, 0, name.constData(), &handle_, (unsigned short)spb.size(), spb.constData())) {
            handle_ = 0;
            error_ = errorFromStatus(status, QSqlError::ConnectionError);
        }
    }
    ~Service()
    {
        if (handle_) {
            ISC_STATUS_ARRAY status;
            isc_service_detach(status, &handle_);
        }
    }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    const QSqlError &error() const { return error_; }

    QSqlError start(const QByteArray &request)
    {
        ISC_STATUS_ARRAY status;
        if (isc_service_start(status, &handle_, nullptr, (unsigned short)request.size(), request.constData()))
            return errorFromStatus(status, QSqlError::StatementError);
        return QSqlError();
    }

    // One query: send (items for the service, may be empty), then what items ask for. The
    // service's own failure comes back in the status.
    QSqlError query(const QByteArray &send, const QByteArray &items, Answer *answer)
    {
        ISC_STATUS_ARRAY status;
        if (isc_service_query(status, &handle_, nullptr, (unsigned short)send.size(), send.constData(),
                              (unsigned short)items.size(), items.constData(), sizeof buffer_, buffer_))
            return errorFromStatus(status, QSqlError::StatementError);
        *answer = parseAnswer(buffer_, buffer_ + sizeof buffer_);
        return QSqlError();
    }

private:
    isc_svc_handle handle_ = 0;
    QSqlError error_;
    char buffer_[kAnswerSize];
};

// The backup's output read as it comes, a piece at a time.
class BackupStream {
public:
    explicit BackupStream(Service &service) : service_(service) {}

    // Up to n bytes (fewer only at the end); the error of the backup when it failed.
    QSqlError take(int n, QByteArray *bytes)
    {
        while (pending_.size() < n && !ended_) {
            Answer answer;
            if (const QSqlError error = service_.query({}, QByteArray(1, char(isc_info_svc_to_eof)), &answer);
                error.isValid()) {
                ended_ = true;
                return error;
            }
            ended_ = answer.ended();
            pending_.append(answer.output);
        }
        *bytes = pending_.left(n);
        pending_.remove(0, bytes->size());
        return QSqlError();
    }
    bool ended() const { return ended_ && pending_.isEmpty(); }

private:
    Service &service_;
    QByteArray pending_;
    bool ended_ = false;
};

// Feeds the restore from the backup until both end. A backup that failed gives its error
// (the restore got the end of its input early then); otherwise the restore's, if any.
QSqlError pump(Service &restore, BackupStream &backup)
{
    QByteArray items;
    items.append(char(isc_info_svc_to_eof));
    items.append(char(isc_info_svc_stdin));
    QSqlError backupError;
    quint32 wanted = 0;
    for (;;) {
        QByteArray send;
        if (wanted > 0) {
            QByteArray piece;
            if (!backupError.isValid())
                backupError = backup.take(int(qMin<quint32>(wanted, kStdinPiece)), &piece);
            if (backupError.isValid())
                piece.clear(); // an empty piece is the end of the input
            appendText(send, char(isc_info_svc_line), piece);
        }
        Answer answer;
        if (const QSqlError error = restore.query(send, items, &answer); error.isValid())
            return backupError.isValid() ? backupError : error;
        if (answer.ended())
            break;
        wanted = answer.stdinWanted;
    }
    // The backup's own end, so that a failure of its last steps is not missed.
    while (!backupError.isValid() && !backup.ended()) {
        QByteArray rest;
        backupError = backup.take(kStdinPiece, &rest);
    }
    return backupError;
}

} // namespace

QSqlError copyThroughServer(const QString &host, const QString &user, const QString &password,
                            const QString &database, const QString &target, bool replace)
{
    Service backupService(host, user, password);
    if (backupService.error().isValid())
        return backupService.error();
    Service restoreService(host, user, password);
    if (restoreService.error().isValid())
        return restoreService.error();

    QByteArray backup;
    backup.append(char(isc_action_svc_backup));
    appendText(backup, isc_spb_dbname, database.toUtf8());
    appendText(backup, isc_spb_bkp_file, "stdout");
    if (const QSqlError error = backupService.start(backup); error.isValid())
        return error;
    QByteArray restore;
    restore.append(char(isc_action_svc_restore));
    appendText(restore, isc_spb_bkp_file, "stdin");
    appendText(restore, isc_spb_dbname, target.toUtf8());
    appendNumber(restore, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    if (const QSqlError error = restoreService.start(restore); error.isValid())
        return error;

    BackupStream stream(backupService);
    const QSqlError error = pump(restoreService, stream);
    if (error.isValid() && !replace && !hasGdsCode(error, isc_gbak_db_exists)) {
        // What the restore had made of a database that was not there before goes again.
        const QString connection = host + QLatin1Char(':') + target;
        dropDatabase(connection, user, password);
    }
    return error;
}

namespace {

// Makes a new database and removes it again; false with the status of the failed create.
bool createAndDrop(const QString &connectionString, const QByteArray &dpb, ISC_STATUS *status)
{
    const QByteArray path = connectionString.toUtf8();
    isc_db_handle db = 0;
    if (isc_create_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData(), 0))
        return false;
    if (isc_drop_database(status, &db)) {
        ISC_STATUS_ARRAY ignored;
        isc_detach_database(ignored, &db);
        return false;
    }
    return true;
}

} // namespace

QSqlError probePath(const QString &connectionString, const QString &user, const QString &password,
                    PathState *state)
{
    QByteArray dpb;
    QSqlError error = startUserParameters(dpb, user, password);
    if (error.isValid())
        return error;
    ISC_STATUS_ARRAY status;
    if (createAndDrop(connectionString, dpb, status)) {
        *state = PathState::Free;
        return QSqlError();
    }
    error = errorFromStatus(status, QSqlError::ConnectionError);
    // The server refuses to make a database it has open under that name.
    if (hasGdsCode(error, isc_obj_in_use)) {
        *state = PathState::OpenDatabase;
        return QSqlError();
    }
    if (!hasGdsCode(error, isc_io_create_err))
        return error;
    // The file could not be made. The server names its system's reason as text in its own
    // language, so a new file beside it tells instead: when that one can be made, the
    // folder is there and writable, and the name was taken.
    ISC_STATUS_ARRAY beside;
    const QString probe = connectionString
        + QStringLiteral(".%1.probe").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!createAndDrop(probe, dpb, beside))
        return error;
    *state = PathState::Taken;
    return QSqlError();
}

QSqlError dropDatabase(const QString &connectionString, const QString &user, const QString &password)
{
    QByteArray dpb;
    QSqlError error = startUserParameters(dpb, user, password);
    if (error.isValid())
        return error;
    const QByteArray path = connectionString.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData()))
        return errorFromStatus(status, QSqlError::ConnectionError);
    if (isc_drop_database(status, &db)) {
        error = errorFromStatus(status, QSqlError::StatementError);
        isc_detach_database(status, &db);
        return error;
    }
    return QSqlError();
}

} // namespace brym::fb
