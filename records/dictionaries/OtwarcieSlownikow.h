#pragma once
// The openers of the occupations dictionary and the protective-measures dictionaries: each
// window is created on first use (kept until exit) and run for the program's state at the
// moment.

#include "records/shared/UruchomOkno.h"

namespace brym {

void zarejestrujSlowniki(UruchomOkno uruchom = uruchomModalnie);

} // namespace brym
