#pragma once
// A report control that prints the value of an expression; an expression with aggregates
// sums over the records its master walks, starting again after each print when asked.

#include "reportengine/expr/RpExpr.h"
#include "reportengine/controls/RpLabel.h"

#include <QPointer>

class TRpController;

// The notification a controller sends its clients for every detail record.
inline constexpr int kRpNotifyRecord = 0;

class TRpExpr : public TRpCustomLabel {
    Q_OBJECT
public:
    explicit TRpExpr(TRpBasePanel *parent = nullptr);

    QString Expression() const { return m_expression; }
    // Shows the expression as the caption ("(none)" when it is empty).
    void SetExpression(const QString &expression);
    QString Mask;
    bool ResetAfterPrint = false;
    // The report or a sub-detail band whose records the aggregates count; none: the own
    // report when the expression aggregates.
    QObject *Master() const { return m_master; }
    void SetMaster(QObject *master) { m_master = master; }

    TRpEvaluator &Evaluator() { return m_evaluator; }

    void Prepare(TRpPrinter *printer) override;
    void Notify(int operation) override;
    void Unprepare() override;

protected:
    void FetchText() override;
    void AfterPrint() override;

private:
    // The controller whose records this control is told about; null for none.
    TRpController *notifier() const;
    TRpEvaluator m_evaluator;
    QString m_expression;
    QPointer<QObject> m_master;
    QPointer<TRpController> m_signedUpWith;
};
