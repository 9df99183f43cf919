#pragma once
// The one QApplication of a test program that needs widgets (offscreen).

#include <QApplication>
#include <QElapsedTimer>

namespace brym::test {

inline QApplication *ensureApplication()
{
    static int argc = 1;
    static char name[] = "brym_test";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return static_cast<QApplication *>(QApplication::instance());
}

// Lets the application handle its events for ms milliseconds (windows paint, timers fire).
inline void processEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace brym::test
