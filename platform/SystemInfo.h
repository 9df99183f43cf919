#pragma once
// Identity of this computer and the program's own folder.

#include <QString>

namespace brym {

class SystemInfo {
public:
    // BRYM_COMPUTERNAME when set, else the host name up to its first ".", upper-cased;
    // never empty ("LOCALHOST" when nothing better is known).
    static QString computerName();
    // BRYM_HOME when set, else the folder of the executable; no trailing separator.
    static QString programFolder();
    // A file of the program's folder.
    static QString programFile(const QString &fileName);
};

} // namespace brym
