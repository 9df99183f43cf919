// The personal-data window behind the main window's personal-data button.

#include "records/OtwarcieDanychOsobowych.h"

namespace {

struct RejestracjaOkienDanychOsobowych {
    RejestracjaOkienDanychOsobowych() { brym::zarejestrujOknaDanychOsobowych(); }
} rejestracja;

} // namespace
