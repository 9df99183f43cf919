#pragma once
// The program's QApplication: the last guard. A failure that still escapes an event's
// handler (one not connected through brym::guarded) is shown as the guard shows it, and
// the event loop goes on.

#include <QApplication>

namespace brym {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace brym
