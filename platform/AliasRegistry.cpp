/*
 * Answers alias questions from an IniFile where each section is an alias and its SERVER NAME key
 * holds the connection string. add, setParameter and remove change that IniFile; save writes it to
 * the path given at construction.
 */
#include "platform/AliasRegistry.h"

#include "platform/SystemInfo.h"

namespace brym {

QString AliasRegistry::defaultPath()
{
    return SystemInfo::programFile(QStringLiteral("aliases.ini"));
}

AliasRegistry::AliasRegistry(const QString &path)
    : m_ini(path)
{
}

QStringList AliasRegistry::names() const
{
    return m_ini.sections();
}

bool AliasRegistry::contains(const QString &alias) const
{
    // An empty alias never counts as known, so serverName and parameters treat it as unknown.
    return !alias.isEmpty() && m_ini.hasSection(alias);
}

QString AliasRegistry::unknownAliasText(const QString &alias)
{
    return QStringLiteral("Nieznany alias bazy danych: %1").arg(alias);
}

QString AliasRegistry::serverName(const QString &alias, QString *error) const
{
    // Trimmed, so a value of spaces alone counts as missing.
    const QString server = contains(alias)
        ? m_ini.value(alias, QLatin1String(kServerNameKey)).trimmed()
        : QString();
    // The same "unknown alias" text is given when the alias exists but has no server name.
    if (server.isEmpty() && error)
        *error = unknownAliasText(alias);
    return server;
}

QStringList AliasRegistry::parameters(const QString &alias) const
{
    QStringList result;
    if (!contains(alias))
        return result;
    const QString serverKey = QLatin1String(kServerNameKey);
    if (m_ini.hasKey(alias, serverKey))
        result << serverKey + QLatin1Char('=') + m_ini.value(alias, serverKey);
    // The server key is skipped case-insensitively so it is not listed twice after being put
    // first.
    for (const QString &key : m_ini.keys(alias))
        if (key.compare(serverKey, Qt::CaseInsensitive) != 0)
            result << key + QLatin1Char('=') + m_ini.value(alias, key);
    return result;
}

void AliasRegistry::add(const QString &alias, const QString &serverName)
{
    // Removing the section first makes a replaced alias lose all its old parameters, leaving only
    // SERVER NAME.
    m_ini.removeSection(alias);
    m_ini.setValue(alias, QLatin1String(kServerNameKey), serverName);
}

void AliasRegistry::setParameter(const QString &alias, const QString &key, const QString &value)
{
    m_ini.setValue(alias, key, value);
}

bool AliasRegistry::remove(const QString &alias)
{
    return m_ini.removeSection(alias);
}

bool AliasRegistry::save()
{
    return m_ini.save();
}

} // namespace brym
