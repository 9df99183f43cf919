/*
 * Reads and writes the module's settings file through an IniFile. Saved options live under
 * SavedSettings with keys built from group and key, and reads fall back to fixed marker texts when
 * a key is absent.
 */
#include "core/settings/TMyIniFile.h"

#include "core/settings/ProgramState.h"
#include "platform/Messages.h"

TMyIniFile *MyIniFile = nullptr;

namespace {

QString savedKey(const QString &grupa, const QString &klucz)
{
    // E.g. group GLOBAL and key path give the key "GLOBAL.path.Str".
    return grupa + QLatin1Char('.') + klucz + QLatin1String(".Str");
}

const QString kSavedSettings = QStringLiteral("SavedSettings");

} // namespace

TMyIniFile::TMyIniFile(const QString &fileName)
    : m_ini(fileName)
{
}

QString TMyIniFile::PobierzAlias(bool tylkoPlik) const
{
    if (!tylkoPlik && brym::ProgramState::argument(3) == QLatin1String("1"))
        return QString::fromLatin1(kAliasArchiwum);
    return m_ini.value(QStringLiteral("Database"), QStringLiteral("AliasName"),
                       QString::fromLatin1(kBrakAliasu));
}

bool TMyIniFile::JestSekcja(const QString &sekcja) const
{
    return m_ini.hasSection(sekcja);
}

void TMyIniFile::ZapiszStr(const QString &grupa, const QString &klucz, const QString &wartosc)
{
    // A failed write is reported to the user with the file's error text and is not thrown.
    if (!m_ini.writeValue(kSavedSettings, savedKey(grupa, klucz), wartosc))
        brym::Messages::error(m_ini.errorString());
}

QString TMyIniFile::CzytajStr(const QString &grupa, const QString &klucz) const
{
    return m_ini.value(kSavedSettings, savedKey(grupa, klucz), QString::fromLatin1(kBrakKlucza));
}
