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
int g_signal = 0; // the termination signal received last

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
            if (::read(g_pipe[0], &byte, 1) != 1)
                return;
            // The signal interrupted the loop's poll and left EINTR in errno. The database
            // engine reads errno after calls that succeeded and would retry them for ever
            // (seen in its detach at exit), so the stale value goes.
            errno = 0;
            g_signal = static_cast<unsigned char>(byte);
            // Ends every running loop, the modal ones (login window, message boxes, dialogs)
            // included, and makes any loop started later return at once, until the
            // application's main loop is entered again.
            QCoreApplication::exit(128 + g_signal);
        });
    }
    for (int signo : {SIGTERM, SIGINT, SIGHUP})
        installHandler(signo);
}

int terminationSignal()
{
    return g_signal;
}

} // namespace brym
