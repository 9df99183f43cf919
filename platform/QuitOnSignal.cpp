#include "platform/QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace brym {

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int signo)
{
    const int savedErrno = errno; // the interrupted code may be about to read it
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void installHandler(int signo)
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signo, &action, nullptr);
}

} // namespace

void quitOnTerminationSignals()
{
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
            return;
        auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read,
                                             QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char byte = 0;
            if (::read(g_pipe[0], &byte, 1) == 1)
                QCoreApplication::exit(128 + static_cast<unsigned char>(byte));
        });
    }
    for (int signo : {SIGTERM, SIGINT, SIGHUP})
        installHandler(signo);
}

} // namespace brym
