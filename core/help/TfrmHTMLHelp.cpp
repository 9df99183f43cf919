/*
 * Finds the help file and keeps the hook that routes help commands to it for as long as this
 * window lives.
 */
#include "core/help/TfrmHTMLHelp.h"

#include "core/help/HHFuncs.h"
#include "core/help/THookHelpSystem.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TfrmHTMLHelp *frmHTMLHelp = nullptr;

QString TfrmHTMLHelp::plikPomocy()
{
    const QString nazwa = QString::fromLatin1(kPlikPomocy);
    const QString wFolderze = brym::SystemInfo::programFile(nazwa);
    // Without an application the executable's folder cannot be found, so the program-folder path
    // is returned even when that file is missing.
    if (QFileInfo::exists(wFolderze) || !QCoreApplication::instance())
        return wFolderze;
    const QString obokProgramu = QDir(QCoreApplication::applicationDirPath()).filePath(nazwa);
    return QFileInfo::exists(obokProgramu) ? obokProgramu : wFolderze;
}

TfrmHTMLHelp::TfrmHTMLHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHTMLHelp"));
    brym::hh::Inicjuj(brym::SystemInfo::programFolder(), QCoreApplication::arguments().mid(1));
    m_hook = std::make_unique<brym::THookHelpSystem>(plikPomocy(), QString(), brym::hh::kTrybPodglad);
}

TfrmHTMLHelp::~TfrmHTMLHelp()
{
    // The hook is reset first, so the previous handler is back before the windows close. The
    // global is cleared only if it points to this window.
    m_hook.reset();
    brym::hh::HHCloseAll();
    if (frmHTMLHelp == this)
        frmHTMLHelp = nullptr;
}
