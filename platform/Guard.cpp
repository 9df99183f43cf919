/*
 * Turns any exception into a message for the user: runGuarded runs a body and hands whatever it
 * throws to showFailure, which rethrows it to sort it by type into the busy-server text, an
 * SqlFailure's own text, what() or a fixed text.
 */
#include "platform/Guard.h"

#include "platform/Messages.h"
#include "platform/SqlRun.h"

namespace brym {

QString serverBusyText()
{
    return QStringLiteral("Server bazy danych zajęty! Spróbuj powtórzyć operację");
}

bool isServerBusy(const QSqlError &error)
{
    // The native code is compared as text, in the form the driver gives it.
    return error.nativeErrorCode() == QLatin1String("-913");
}

bool reportServerBusy(const QSqlError &error)
{
    if (!isServerBusy(error))
        return false;
    Messages::information(serverBusyText());
    return true;
}

void showFailure(std::exception_ptr failure) noexcept
{
    try {
        // The outer try catches a throw from showing the message itself, so nothing leaves this
        // noexcept function.
        try {
            std::rethrow_exception(failure);
        } catch (const SqlFailure &f) {
            if (!reportServerBusy(f.error()))
                Messages::error(f.text());
        } catch (const std::exception &e) {
            Messages::error(QString::fromUtf8(e.what()));
        } catch (...) {
            Messages::error(QStringLiteral("Nieznany błąd programu"));
        }
    } catch (...) {
        // Showing failed as well (no way left to tell the user): the program goes on.
        qWarning("a failure could not be shown");
    }
}

bool runGuarded(const std::function<void()> &body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        showFailure(std::current_exception());
        return false;
    }
}

} // namespace brym
