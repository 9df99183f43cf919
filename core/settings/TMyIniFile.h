#pragma once
// The settings file of the module ("otva.ini" or a numbered variant in the program's
// folder): the database alias and the saved options. Every write goes straight to the file
// and changes only its own key there, as the file is on disk at that moment.

#include "platform/IniFile.h"

#include <QString>

class TMyIniFile {
public:
    static constexpr const char *kBrakKlucza = "INI FILE ERROR";
    static constexpr const char *kBrakAliasu = "Invalid alias name";
    static constexpr const char *kAliasArchiwum = "BrymArch";

    // A missing file is not an error: reads then give their defaults.
    explicit TMyIniFile(const QString &fileName);

    // With tylkoPlik clear and argument 3 = "1" the archive alias, else Database/AliasName.
    QString PobierzAlias(bool tylkoPlik) const;
    bool JestSekcja(const QString &sekcja) const;
    // SavedSettings / grupa + "." + klucz + ".Str".
    void ZapiszStr(const QString &grupa, const QString &klucz, const QString &wartosc);
    QString CzytajStr(const QString &grupa, const QString &klucz) const;

    QString fileName() const { return m_ini.path(); }
    // Re-reads the file (another copy of the program may have written it).
    void reload() { m_ini.load(m_ini.path()); }

private:
    brym::IniFile m_ini;
};

// The one instance, created at start-up.
extern TMyIniFile *MyIniFile;
