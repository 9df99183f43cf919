/*
 * Builds a demo installation in a folder. It first checks that both SQL scripts in dbDir are
 * readable, then creates the folder and a new demo.fdb. It loads the scripts over a named
 * connection, then writes otva.ini and aliases.ini so both point at the file's absolute path.
 * createDemo returns the first failure's text, or an empty string on success. A failure while
 * creating or loading the database deletes demo.fdb, but a failure while writing either settings
 * file leaves the database in place.
 */
#include "DemoSetup.h"

#include "platform/AliasRegistry.h"
#include "platform/firebird/FbApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>

namespace brym {

namespace {
const char *const kAlias = "BRYMDEMO";
const char *const kUser = "otva";
const char *const kPassword = "wqzd";
const char *const kConnection = "brym_demo_setup";
// The saved database path (group GLOBAL, key path) that "Zapis do Archiwum" and "Odczyt z
// Archiwum" need; the paths window keeps it for a real database.
const char *const kSciezkaBazy = "GLOBAL.path.Str";

QString errorText(const QSqlError &e)
{
    return e.text().trimmed();
}

QString writeText(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file at path untouched.
    QSaveFile file(path);
    // The checks short-circuit, so errorString describes whichever step failed first.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, file.errorString());
    return {};
}

// Runs the two scripts on a fresh connection to the new database.
QString loadScripts(const QString &dbPath, const QStringList &scripts)
{
    QString error;
    {
        // The QSqlDatabase handle lives only inside this block, so it is destroyed before
        // removeDatabase below; removing a connection while a handle to it is still alive is not
        // allowed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName),
                                                    QString::fromLatin1(kConnection));
        db.setDatabaseName(dbPath);
        db.setUserName(QString::fromLatin1(kUser));
        db.setPassword(QString::fromLatin1(kPassword));
        if (!db.open()) {
            error = errorText(db.lastError());
        } else {
            // The scripts run in list order, schema before demo. The first failure stops the loop,
            // and the error is prefixed with the script's file name, e.g. "demo.sql: …".
            for (const QString &script : scripts) {
                const QSqlError e = fb::runScriptFile(db, script);
                if (e.isValid()) {
                    error = QStringLiteral("%1: %2").arg(QFileInfo(script).fileName(), errorText(e));
                    break;
                }
            }
        }
        // This runs after a failed open as well, so the connection is always closed before it is
        // removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection));
    return error;
}
} // namespace

QString createDemo(const QString &folder, const QString &dbDir)
{
    const QStringList scripts = {QDir(dbDir).absoluteFilePath(QStringLiteral("schema.sql")),
                                 QDir(dbDir).absoluteFilePath(QStringLiteral("demo.sql"))};
    // Both scripts are checked before anything is created, so a missing script leaves no folder
    // and no database file behind.
    for (const QString &script : scripts)
        if (!QFileInfo(script).isReadable())
            return QStringLiteral("Brak pliku skryptu bazy danych: %1").arg(script);

    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("Nie można utworzyć folderu %1").arg(folder);
    // The path is made absolute because it is written into both settings files, which must find
    // the database whatever the working directory.
    const QString dbPath = QDir(QDir(folder).absolutePath()).filePath(QStringLiteral("demo.fdb"));
    if (QFileInfo::exists(dbPath))
        return QStringLiteral("Plik bazy danych już istnieje: %1").arg(dbPath);

    fb::registerDriver();
    const QSqlError created = fb::createDatabase(dbPath, QString::fromLatin1(kUser),
                                                 QString::fromLatin1(kPassword));
    if (created.isValid()) {
        // Removes whatever the failed create left on disk, so a later attempt does not stop at the
        // exists check above.
        QFile::remove(dbPath);
        return QStringLiteral("Nie można utworzyć bazy danych %1: %2").arg(dbPath, errorText(created));
    }
    if (const QString error = loadScripts(dbPath, scripts); !error.isEmpty()) {
        QFile::remove(dbPath);
        return error;
    }

    const QString alias = QString::fromLatin1(kAlias);
    // The file's contents are "[Database]", AliasName=BRYMDEMO, "[SavedSettings]" with
    // GLOBAL.path.Str set to dbPath, and an empty "[Operacyjni]" section.
    if (const QString error = writeText(QDir(folder).filePath(QStringLiteral("otva.ini")),
                                        QStringLiteral("[Database]\nAliasName=%1\n\n[SavedSettings]\n%2=%3\n\n"
                                                       "[Operacyjni]\n")
                                            .arg(alias, QString::fromLatin1(kSciezkaBazy), dbPath));
        !error.isEmpty())
        return error;
    AliasRegistry aliasy(QDir(folder).filePath(QStringLiteral("aliases.ini")));
    aliasy.add(alias, dbPath);
    // If this fails, demo.fdb and otva.ini stay in place, and the returned text names aliases.ini.
    if (!aliasy.save())
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(aliasy.path(), aliasy.errorString());
    return {};
}

} // namespace brym
