#pragma once
// The openers of the occupations dictionary, the protective-measures dictionaries and the
// attachments of a work station: each window is created on first use (owned by the
// application, kept until exit) and run for the program's state at the moment.

#include "records/UruchomOkno.h"

namespace brym {

void zarejestrujSlownikiIZalaczniki(UruchomOkno uruchom = [](QDialog *okno) { return okno->exec(); });

} // namespace brym
