#pragma once
// Ends the program's message loop on SIGTERM, SIGINT or SIGHUP. The embedded database
// engine installs its own handlers for these signals when it first attaches a database and
// then leaves the process running, so the handlers are (re)installed after that moment.

namespace brym {

// Installs the handlers; the signal makes QCoreApplication::exit(128 + signal) run at the
// next turn of any event loop, which ends every loop running then, modal ones included.
// Safe to call more than once.
void quitOnTerminationSignals();
// The signal that ended the loops last (0 while none came).
int terminationSignal();

} // namespace brym
