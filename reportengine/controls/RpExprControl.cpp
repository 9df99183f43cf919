/*
 * Prints the value of an expression. Prepare gives the evaluator the report's datasets and
 * functions and compiles the expression. It also signs the control up with its master's
 * controller, so every detail record reaches Notify, which accumulates the aggregates. FetchText
 * formats the value through the mask, AfterPrint can restart the aggregates, and Unprepare undoes
 * the sign-up and restores the expression caption.
 */
#include "reportengine/controls/RpExprControl.h"

#include "reportengine/report/RpBand.h"
#include "reportengine/report/RpController.h"
#include "reportengine/base/RpError.h"
#include "reportengine/base/RpMessages.h"
#include "reportengine/report/RpReport.h"

using namespace brym;

TRpExpr::TRpExpr(TRpBasePanel *parent) : TRpCustomLabel(parent, true)
{
    SetExpression(QString());
}

void TRpExpr::SetExpression(const QString &expression)
{
    m_expression = expression;
    SetCaption(expression.isEmpty() ? u'(' + RpText(SRpNone) + u')' : expression);
}

TRpController *TRpExpr::notifier() const
{
    // A report master gives its controller, a controller band gives its own controller, and no
    // master with an aggregate expression gives the parent report's controller; any other case
    // gets no record notifications.
    if (auto *report = qobject_cast<TCustomRpReport *>(m_master.data()))
        return report->Controller();
    if (auto *band = qobject_cast<TRpControllerBand *>(m_master.data()))
        return band->OwnController();
    if (!m_master && m_evaluator.IsAggregate())
        if (TCustomRpReport *report = ParentReport())
            return report->Controller();
    return nullptr;
}

void TRpExpr::Prepare(TRpPrinter *printer)
{
    TRpCustomLabel::Prepare(printer);
    if (TCustomRpReport *report = ParentReport()) {
        m_evaluator.SetDataSets(report->RunDataSets());
        m_evaluator.SetEnvironment(&report->Functions());
    }
    m_evaluator.Prepare(m_expression);
    if (TRpController *controller = notifier()) {
        // The membership check keeps a repeated Prepare from adding the control twice, which would
        // aggregate each record twice.
        if (!controller->Clients.contains(this))
            controller->Clients.append(this);
        // A QPointer becomes null if the controller is destroyed, so Unprepare then skips the
        // removal.
        m_signedUpWith = controller;
    }
    // Resetting after Prepare makes each run's aggregates start from nothing.
    m_evaluator.Reset();
}

void TRpExpr::Notify(int operation)
{
    if (operation == kRpNotifyRecord && m_evaluator.Prepared())
        m_evaluator.DoAggregate();
    TRpCustomLabel::Notify(operation);
}

void TRpExpr::Unprepare()
{
    if (m_signedUpWith)
        m_signedUpWith->Clients.removeAll(this);
    m_signedUpWith = nullptr;
    m_evaluator.SetDataSets(nullptr);
    m_evaluator.Unprepare();
    SetExpression(m_expression);
    TRpCustomLabel::Unprepare();
}

void TRpExpr::FetchText()
{
    QString text;
    // An evaluation error prints its message in place of the value instead of stopping the print.
    try {
        text = RpExprText(m_evaluator.Value(), Mask);
    } catch (const ERpError &e) {
        text = e.message();
    }
    SetPrintText(text);
}

void TRpExpr::AfterPrint()
{
    if (ResetAfterPrint && m_evaluator.Prepared())
        m_evaluator.Reset();
}
