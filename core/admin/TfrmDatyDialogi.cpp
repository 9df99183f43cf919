/*
 * Implements the two date dialogs. TfrmStanBazy loads the session's reference date into its picker
 * in Przygotuj and refuses any day after today, both when focus leaves the picker and again on OK.
 * On OK it stores the date in the session and asks the structure window to show it. TfrmDataWydr
 * loads and stores the session's print date with no check. Przygotuj must run before each showing,
 * so the picker holds the current session value in the program's current short date format.
 */
#include "core/admin/TfrmDatyDialogi.h"
#include "ui_TfrmDataWydr.h"
#include "ui_TfrmStanBazy.h"

#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/ProgramState.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <QFocusEvent>

const QString TfrmStanBazy::kDataPozniejsza = QStringLiteral("Data jest późniejsza od bieżącej");

TfrmStanBazy::TfrmStanBazy(QWidget *parent) : QDialog(parent), m_ui(this)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    m_ui->bOK->setDefault(true);
    // With the filter in place, focus leaving the picker runs the same check that OK runs.
    m_ui->dtData->installEventFilter(this);
    connect(m_ui->bOK, &QAbstractButton::clicked, this, brym::guarded(this, &TfrmStanBazy::bOKClick));
    connect(m_ui->bAnuluj, &QAbstractButton::clicked, this, &QDialog::reject);
}

TfrmStanBazy::~TfrmStanBazy() = default;

void TfrmStanBazy::Przygotuj()
{
    // Cleared on each preparation, so zmieniono reports only a change made by this showing's OK.
    m_zmieniono = false;
    m_ui->dtData->setDisplayFormat(brym::FormatyProgramu::shortDateFormat());
    m_ui->dtData->setDate(brym::Sesja::dataOdniesienia());
    m_ui->dtData->setFocus();
}

bool TfrmStanBazy::dtDataExit()
{
    // Today itself passes; only dates strictly after ProgramState::now's date are refused.
    if (m_ui->dtData->date() <= brym::ProgramState::now().date())
        return true;
    m_sprawdzam = true; // the message box takes the focus
    brym::Messages::information(kDataPozniejsza);
    // Focus goes back to the picker so the date can be corrected. The focus-outs caused by the
    // message box and by this call reach the filter while m_sprawdzam is set, so they do not
    // repeat the check.
    m_ui->dtData->setFocus();
    m_sprawdzam = false;
    return false;
}

void TfrmStanBazy::bOKClick()
{
    if (!dtDataExit())
        return;
    const QDate data = m_ui->dtData->date();
    // The flag is only raised here, never cleared, so a later OK with the old date keeps it set
    // until the next Przygotuj.
    if (data != brym::Sesja::dataOdniesienia())
        m_zmieniono = true;
    brym::Sesja::setDataOdniesienia(data);
    if (frmStanowiska)
        frmStanowiska->PokazDate();
    accept();
}

bool TfrmStanBazy::eventFilter(QObject *watched, QEvent *event)
{
    // A focus move to Cancel is let through, so a wrong date never blocks cancelling.
    if (watched == m_ui->dtData && event->type() == QEvent::FocusOut && !m_sprawdzam) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window (another window, a menu) is not leaving the picker.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && focusWidget() != m_ui->bAnuluj)
            brym::runGuarded([this] { dtDataExit(); });
    }
    return QDialog::eventFilter(watched, event);
}

TfrmDataWydr::TfrmDataWydr(QWidget *parent) : QDialog(parent), m_ui(this)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    m_ui->bOK->setDefault(true);
    connect(m_ui->bOK, &QAbstractButton::clicked, this, brym::guarded(this, &TfrmDataWydr::bOKClick));
    connect(m_ui->bAnuluj, &QAbstractButton::clicked, this, &QDialog::reject);
}

TfrmDataWydr::~TfrmDataWydr() = default;

void TfrmDataWydr::Przygotuj()
{
    m_ui->dtData->setDisplayFormat(brym::FormatyProgramu::shortDateFormat());
    m_ui->dtData->setDate(brym::Sesja::dataWydruku());
}

void TfrmDataWydr::bOKClick()
{
    // Any date is stored.
    brym::Sesja::setDataWydruku(m_ui->dtData->date());
    accept();
}
