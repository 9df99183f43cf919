#pragma once
// Ends the program's message loop on SIGTERM, SIGINT or SIGHUP. The embedded database
// engine installs its own handlers for these signals when it first attaches a database and
// then leaves the process running, so the handlers are (re)installed after that moment.

namespace brym {

// Installs the handlers; the signal makes QCoreApplication::exit(128 + signal) run at the
// next turn of the message loop. Safe to call more than once.
void quitOnTerminationSignals();

} // namespace brym
