#pragma once
// Stand-ins for resident windows that belong to parts the core does not link (the
// printouts): plain windows with the object names of the real ones, so that the start-up
// creates every resident window in its order, and the core's own resident windows where
// nothing registered them.

namespace brym {
// Registers a stand-in for every resident window that has no factory yet.
void zarejestrujOknaZastepcze();
} // namespace brym
