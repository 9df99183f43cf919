#pragma once
// Puts the printout windows of this library behind the opener names the other parts of the
// program ask for (the print menu, the attachments window, the administrative operations).

namespace brym {

void zarejestrujWydruki();

} // namespace brym
