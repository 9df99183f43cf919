/*
 * Guards every event delivery: whatever a receiver throws is shown through showFailure and the
 * event counts as unhandled (false), so the event loop keeps running.
 */
#include "platform/GuardedApplication.h"

#include "platform/Guard.h"

namespace brym {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showFailure(std::current_exception());
        return false;
    }
}

} // namespace brym
