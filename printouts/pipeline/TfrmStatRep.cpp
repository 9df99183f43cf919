/*
 * A frameless please-wait dialog whose label blinks while it is shown. The first instance made
 * becomes frmStatRep and hands ustawOknoOczekiwania a pair of callbacks, one that shows it and one
 * that closes it; its destructor takes both back. Showing starts a 300 ms timer that toggles the
 * label, and hiding stops it.
 */
#include "printouts/pipeline/TfrmStatRep.h"

#include "ui_TfrmStatRep.h"

#include "core/settings/LayoutPersistence.h"
#include "platform/Guard.h"
#include "printouts/pipeline/PrzebiegWydruku.h"

TfrmStatRep *frmStatRep = nullptr;

TfrmStatRep::TfrmStatRep(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(this, &frmStatRep)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    m_blinkTimer.setInterval(300);
    connect(&m_blinkTimer, &QTimer::timeout, this, brym::guarded(this, &TfrmStatRep::BlinkTimerTimer));
    // Later instances neither take the global nor register callbacks.
    if (!frmStatRep) {
        frmStatRep = this;
        // Showing runs the pending events at once, so the window is painted before the waiting
        // work goes on.
        brym::ustawOknoOczekiwania({[this] {
                                        show();
                                        QCoreApplication::processEvents();
                                    },
                                    [this] { close(); }});
    }
}

TfrmStatRep::~TfrmStatRep()
{
    if (frmStatRep == this) {
        frmStatRep = nullptr;
        brym::ustawOknoOczekiwania({});
    }
}

void TfrmStatRep::showEvent(QShowEvent *event)
{
    brym::wysrodkujNaEkranie(this);
    QDialog::showEvent(event);
    brym::runGuarded([this] { FormShow(); });
}

void TfrmStatRep::hideEvent(QHideEvent *event)
{
    FormClose();
    QDialog::hideEvent(event);
}

void TfrmStatRep::FormShow()
{
    ++m_pokazania;
    m_blinkTimer.start();
}

void TfrmStatRep::FormClose()
{
    m_blinkTimer.stop();
    // The label is left visible, so the next showing starts with it lit.
    m_ui->lUwaga->setVisible(true);
}

void TfrmStatRep::BlinkTimerTimer()
{
    m_ui->lUwaga->setVisible(!m_ui->lUwaga->isVisible());
    repaint();
}
