#pragma once
// Makes the module's own preview window the report engine's preview class. The core does not
// know the report engine: whoever links the engine and the printouts in (the application)
// installs the registration; until then the call does nothing.

#include <functional>

namespace brym {

// Installs the registration (an empty function removes it).
void ustawRejestracjePodgladu(std::function<void()> rejestracja);
// Runs the installed registration; the main window calls it when first shown.
void ZarejestrujKlasePodgladu();

} // namespace brym
