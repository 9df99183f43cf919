#pragma once
// Database aliases of the program: aliases.ini in the program's folder, one section per
// alias whose key "SERVER NAME" holds the Firebird connection string (a bare path opens
// the database embedded, "host:/path" or "host/port:/path" goes through a server).

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

namespace brym {

class AliasRegistry {
public:
    static constexpr const char *kServerNameKey = "SERVER NAME";

    // aliases.ini of the program's folder.
    static QString defaultPath();

    explicit AliasRegistry(const QString &path = defaultPath());

    QStringList names() const;
    bool contains(const QString &alias) const;
    // The connection string of the alias; empty with *error set when the alias is unknown
    // or has no server name.
    QString serverName(const QString &alias, QString *error = nullptr) const;
    // The alias's parameters as "NAME=value" lines, "SERVER NAME" first.
    QStringList parameters(const QString &alias) const;

    // Adds (or replaces) an alias of the Firebird driver.
    void add(const QString &alias, const QString &serverName);
    // Sets one more parameter of an alias ("USER NAME", ...).
    void setParameter(const QString &alias, const QString &key, const QString &value);
    bool remove(const QString &alias);
    // Writes aliases.ini; false with errorString() on failure.
    bool save();
    QString errorString() const { return m_ini.errorString(); }
    QString path() const { return m_ini.path(); }

    static QString unknownAliasText(const QString &alias);

private:
    IniFile m_ini;
};

} // namespace brym
