#pragma once
// The module's version against the one the database records (AWersjaMod), checked at login:
// an older record is brought up to this module's number, a newer one refuses the module.

#include <QString>

namespace brym {

// Required number of a module (0 for an unknown module).
int wymaganaWersjaModulu(const QString &modul);
bool SprawdzWersjeModulu(const QString &modul);

} // namespace brym
