#pragma once
// How the rest of the program reaches the windows of the employment data file: the error
// listing viewer (and, with them, the import and the export of employed persons).

#include "records/OtwarcieDanychOsobowych.h"

namespace brym {

// Registers the openers of the import's windows under their names in core/Openers.h
// (opener::kListaBledow: args (file path)).
void zarejestrujOknaImportu(UruchomOkno uruchom = [](QDialog *okno) { return okno->exec(); });

} // namespace brym
