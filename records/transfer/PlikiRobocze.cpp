/*
 * Chooses where working files are written and turns the bytes of a listing into text, trying UTF-8
 * before falling back to Windows-1250.
 */
#include "records/transfer/PlikiRobocze.h"

#include "platform/Cp1250.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace brym {

QString plikRoboczy(const QString &nazwa)
{
    const QString folder = SystemInfo::programFolder();
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable())
        return QDir(folder).filePath(nazwa);
    // Used when the program folder is not writable: the per-application data folder, or the home
    // folder when Qt gives none.
    QString dane = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dane.isEmpty())
        dane = QDir::homePath();
    QDir().mkpath(dane);
    return QDir(dane).filePath(nazwa);
}

QString tekstPlikuDanych(const QByteArray &bajty)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8.decode(bajty);
    // The stateless decoder reports any invalid byte through hasError, so a single bad sequence
    // sends the whole buffer to Windows-1250.
    if (!utf8.hasError())
        return tekst.startsWith(QChar(0xFEFF)) ? tekst.mid(1) : tekst;
    return fromWindows1250(bajty);
}

} // namespace brym
