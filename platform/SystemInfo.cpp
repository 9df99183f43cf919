/*
 * Gives the computer name and the program folder, each taken from an environment variable when
 * set. programFile builds on programFolder.
 */
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace brym {

QString SystemInfo::computerName()
{
    QString name = qEnvironmentVariable("BRYM_COMPUTERNAME").trimmed();
    if (name.isEmpty()) {
        name = QSysInfo::machineHostName().trimmed();
        // Only the first label of the host name is kept, so "srv.lan" becomes "SRV".
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name = name.toUpper();
    }
    return name.isEmpty() ? QStringLiteral("LOCALHOST") : name;
}

QString SystemInfo::programFolder()
{
    QString folder = qEnvironmentVariable("BRYM_HOME");
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty()) // no application object yet: the running executable's folder
        folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    return folder;
}

QString SystemInfo::programFile(const QString &fileName)
{
    return QDir(programFolder()).filePath(fileName);
}

} // namespace brym
