/*
 * Splits paths at the last backslash or slash, and finds the database file first from the saved
 * GLOBAL path, otherwise from the first parameter of the settings file's alias.
 */
#include "core/settings/SciezkiPlikow.h"

#include "core/settings/TMyIniFile.h"
#include "platform/AliasRegistry.h"
#include "platform/SystemInfo.h"

#include <QFileInfo>

namespace brym {

namespace {

qsizetype ostatniSeparator(const QString &sciezka)
{
    // lastIndexOf gives -1 for a missing separator, so the maximum is -1 only when neither
    // separator occurs.
    return qMax(sciezka.lastIndexOf(QLatin1Char('\\')), sciezka.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString KatalogPliku(const QString &sciezka)
{
    const qsizetype i = ostatniSeparator(sciezka);
    return i < 0 ? QString() : sciezka.left(i);
}

QString NazwaPliku(const QString &sciezka)
{
    // With no separator the position is -1 and mid(0) gives the whole text: "baza.fdb" is its own
    // name, and its folder is empty.
    return sciezka.mid(ostatniSeparator(sciezka) + 1);
}

QString SciezkaBazy()
{
    const QString zapisana = MyIniFile ? MyIniFile->CzytajStr(QStringLiteral("GLOBAL"),
                                                              QStringLiteral("path"))
                                       : QString();
    if (!zapisana.isEmpty())
        return QFileInfo::exists(zapisana) ? zapisana : QString();
    const QString alias = MyIniFile ? MyIniFile->PobierzAlias(false) : QString();
    const QStringList parametry = AliasRegistry().parameters(alias);
    if (parametry.isEmpty())
        return QString();
    const QString sciezka = parametry.first().trimmed().mid(12);
    // The session's private folder is the program's folder.
    if (KatalogPliku(sciezka).compare(SystemInfo::programFolder(), Qt::CaseInsensitive) == 0)
        return sciezka;
    return QString();
}

} // namespace brym
