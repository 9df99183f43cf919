#pragma once
// Paths of files as the settings file and the user give them: the folder and name parts of a
// path written with either separator, and the database file of the settings.

#include <QString>

namespace brym {

// The database file the settings name: the saved path (empty when the file is gone), else the
// file of the alias when it lies in the program's folder, else empty.
QString SciezkaBazy();
// Text before / after the last path separator ("\\" or "/").
QString KatalogPliku(const QString &sciezka);
QString NazwaPliku(const QString &sciezka);

} // namespace brym
