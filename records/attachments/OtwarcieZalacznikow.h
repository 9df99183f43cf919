#pragma once
// The opener of the attachments of a work station: the window is created on first use (kept
// until exit) and run for the program's state at the moment, under the short name of the
// element chosen in the main window (given by the main window with the station).

#include "records/shared/UruchomOkno.h"

namespace brym {

void zarejestrujZalaczniki(UruchomOkno uruchom = uruchomModalnie);

} // namespace brym
