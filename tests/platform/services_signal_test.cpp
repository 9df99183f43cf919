/*
 * Checks that after quitOnTerminationSignals, raising SIGTERM, SIGINT or SIGHUP while the event
 * loop runs makes exec return 128 plus the signal number.
 */
#include "platform/QuitOnSignal.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

// Each termination signal ends the message loop with 128 + its number, as a shell reports it.
TEST(QuitOnSignal, EachTerminationSignalEndsTheMessageLoopWithItsCode)
{
    std::unique_ptr<QCoreApplication> own;
    if (!QCoreApplication::instance()) {
        // Static, because QCoreApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "test_platform";
        static char *argv[] = {name, nullptr};
        own = std::make_unique<QCoreApplication>(argc, argv);
    }
    brym::quitOnTerminationSignals();
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        QTimer::singleShot(0, [signo] { std::raise(signo); });
        EXPECT_EQ(QCoreApplication::exec(), 128 + signo) << signo;
    }
    // Default handlers come back so later tests are unaffected.
    for (int signo : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signo, SIG_DFL);
}
