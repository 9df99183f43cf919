#include "FbService.h"

#include "FbDriver.h"
#include "FbStatus.h"

#include <ibase.h>

#include <QByteArray>

namespace brym::fb {

namespace {

// Items of a service request: a tag, a two-byte length, the text.
void appendText(QByteArray &block, char tag, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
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

// A service manager attachment, detached with the object.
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
    const QSqlError &error() const { return error_; }

    // Starts the request and reads the service's output until it ends; the service's own
    // failure comes back in the status of a query.
    QSqlError run(const QByteArray &request)
    {
        ISC_STATUS_ARRAY status;
        if (isc_service_start(status, &handle_, nullptr, (unsigned short)request.size(), request.constData()))
            return errorFromStatus(status, QSqlError::StatementError);
        const char items[] = {isc_info_svc_to_eof};
        char buffer[16 * 1024];
        for (;;) {
            if (isc_service_query(status, &handle_, nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer))
                return errorFromStatus(status, QSqlError::StatementError);
            if (buffer[0] != isc_info_svc_to_eof)
                return QSqlError();
            const int length = int(isc_vax_integer(buffer + 1, 2));
            // The output ends with an empty piece (or one marked as all there is).
            if (length == 0 && buffer[3] != isc_info_truncated)
                return QSqlError();
        }
    }

private:
    isc_svc_handle handle_ = 0;
    QSqlError error_;
};

} // namespace

QSqlError copyThroughServer(const QString &host, const QString &user, const QString &password,
                            const QString &database, const QString &backupFile,
                            const QString &target)
{
    Service service(host, user, password);
    if (service.error().isValid())
        return service.error();
    QByteArray backup;
    backup.append(char(isc_action_svc_backup));
    appendText(backup, isc_spb_dbname, database);
    appendText(backup, isc_spb_bkp_file, backupFile);
    if (const QSqlError error = service.run(backup); error.isValid())
        return error;
    QByteArray restore;
    restore.append(char(isc_action_svc_restore));
    appendText(restore, isc_spb_bkp_file, backupFile);
    appendText(restore, isc_spb_dbname, target);
    appendNumber(restore, isc_spb_options, isc_spb_res_replace);
    return service.run(restore);
}

} // namespace brym::fb
