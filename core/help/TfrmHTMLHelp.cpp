#include "core/help/TfrmHTMLHelp.h"

#include "core/help/HHFuncs.h"
#include "core/help/THookHelpSystem.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>

TfrmHTMLHelp *frmHTMLHelp = nullptr;

TfrmHTMLHelp::TfrmHTMLHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHTMLHelp"));
    brym::hh::Inicjuj(brym::SystemInfo::programFolder(), QCoreApplication::arguments().mid(1));
    m_hook = std::make_unique<brym::THookHelpSystem>(brym::SystemInfo::programFile(QString::fromLatin1(kPlikPomocy)),
                                                     QString(), brym::hh::kTrybPodglad);
}

TfrmHTMLHelp::~TfrmHTMLHelp()
{
    m_hook.reset();
    brym::hh::HHCloseAll();
    if (frmHTMLHelp == this)
        frmHTMLHelp = nullptr;
}
