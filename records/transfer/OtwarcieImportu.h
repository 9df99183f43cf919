#pragma once
// How the rest of the program reaches the windows of the employment data file: the import
// (the main window's import button), the export of employed persons (the administrative
// operations) and the error listing viewer.

#include "records/shared/UruchomOkno.h"

namespace brym {

// Registers the openers of the import's windows under their names in core/settings/Openers.h
// (opener::kListaBledow: args (file path); opener::kImport and opener::kEksportZatrudnionych:
// no arguments). The import and the export fill the environment of the person windows first.
void zarejestrujOknaImportu(UruchomOkno uruchom = uruchomModalnie);

} // namespace brym
