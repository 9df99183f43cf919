// The controller's walk over its data: groups, sub-details and the detail band around
// each record, and the group headers a break prints again.

#include "reportengine/report/RpController.h"

#include "reportengine/report/RpBand.h"
#include "reportengine/base/RpError.h"
#include "reportengine/expr/RpExpr.h"
#include "reportengine/report/RpPrintable.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// How often a run that no preview shows lets the event loop in between its records.
constexpr qint64 kEventsEveryMs = 20;
} // namespace

void TRpController::BuildTree(const QList<TRpCustomBand *> &bands)
{
    BeforeList.clear();
    AfterList.clear();
    Groups.clear();
    QObject *owner = parent();
    for (TRpCustomBand *band : bands) {
        if (auto *cb = qobject_cast<TRpControllerBand *>(band); cb && cb->Master() == owner) {
            TRpController *sub = cb->OwnController();
            sub->Report = Report;
            (sub->PrintBefore ? BeforeList : AfterList).append(sub);
            sub->BuildTree(bands);
        }
        if (auto *g = qobject_cast<TRpGroup *>(band); g && g->Master() == owner)
            Groups.append(g);
    }
}

void TRpController::PrepareRun(const brym::RpDataSetList *dataSets)
{
    Clients.clear();
    DetailCount = 0;
    ParamsFromEnvironment = false;
    if (DataSet && Report)
        for (const QString &name : DataSet->parameterNames())
            if (Report->Functions().Find(name))
                ParamsFromEnvironment = true;
    for (TRpController *sub : BeforeList)
        sub->PrepareRun(dataSets);
    for (TRpController *sub : AfterList)
        sub->PrepareRun(dataSets);
    for (TRpGroup *g : Groups) {
        g->Evaluator().SetDataSets(dataSets);
        g->Evaluator().SetEnvironment(&Report->Functions());
        g->Evaluator().Prepare(g->Expression);
        g->PrepareRun();
        g->HasValue = g->Changed = g->Open = false;
        g->HeaderPage = 0;
    }
}

void TRpController::UnprepareRun()
{
    for (TRpController *sub : BeforeList)
        sub->UnprepareRun();
    for (TRpController *sub : AfterList)
        sub->UnprepareRun();
    for (TRpGroup *g : Groups) {
        g->UnprepareRun();
        if (g->Evaluator().Prepared())
            g->Evaluator().Unprepare();
    }
}

void TRpController::NotifyClients(int operation)
{
    for (QObject *client : Clients)
        if (auto *p = qobject_cast<TRpPrintable *>(client))
            p->Notify(operation);
}

void TRpController::reopenWithEnvironment()
{
    TRpEvEnvironment &env = Report->Functions();
    QList<std::pair<QString, QVariant>> values;
    for (const QString &name : DataSet->parameterNames()) {
        if (!env.Find(name))
            continue;
        TRpEvResult r;
        try {
            r = env.GetFunctionValue(name);
        } catch (const ERpError &e) {
            r = TRpEvResult::Error(e.message());
        }
        switch (r.kind) {
        case rpvInteger:
            values.emplaceBack(name, QVariant(r.intValue));
            break;
        case rpvFloat:
            values.emplaceBack(name, QVariant(r.floatValue));
            break;
        case rpvString:
            values.emplaceBack(name, QVariant(r.text));
            break;
        case rpvBool:
            values.emplaceBack(name, QVariant(r.boolValue));
            break;
        case rpvError:
            throw ERpError(name + QStringLiteral(": ") + r.text);
        }
    }
    if (!DataSet->reopen(values))
        throw ERpError(DataSet->name() + QStringLiteral(": ") + DataSet->errorText());
}

void TRpController::printHeader(TRpGroup *group)
{
    Report->PrintBand(group);
    group->Open = true;
    group->HeaderPage = Report->PageNumber;
}

void TRpController::printFooter(TRpGroup *group)
{
    Report->PrintBand(group->FooterBand());
    group->Open = false;
}

bool TRpController::checkGroups()
{
    bool any = false;
    for (TRpGroup *g : Groups) {
        if (any) {
            g->TakeValue();
            g->Changed = true;
        } else {
            g->Changed = g->CheckChanged();
            any = g->Changed;
        }
    }
    return any;
}

void TRpController::printFirstColumnHeader()
{
    TCustomRpReport *report = Report;
    // A title on page 1 absorbs the first forced page; without one the band that starts
    // page 1 has nothing to absorb.
    report->PageStartMark = report->PageNumber > 0;
    TRpCustomBand *columnHeader = report->Bands().ColumnHeader();
    if (report->PageNumber < 2 && columnHeader && columnHeader->Enabled()) {
        report->PrintBand(columnHeader);
        report->PageStartMark = true;
    }
}

void TRpController::printOnce()
{
    Report->PrintBand(HeaderBand);
    // A report that prints for no rows prints its column headings with its title.
    if (Report->Controller() == this)
        printFirstColumnHeader();
    for (TRpController *sub : BeforeList)
        sub->Execute();
    Report->PrintBand(DetailBand);
    for (TRpController *sub : AfterList)
        sub->Execute();
    Report->PrintBand(FooterBand);
}

void TRpController::Execute()
{
    for (TRpGroup *g : Groups) {
        g->HasValue = false;
        g->Changed = false;
    }
    TCustomRpReport *report = Report;
    const bool hasData = DataSet && DataSet->active();
    if (!report || (!hasData && !OnNeedData)) {
        if (report && PrintIfEmpty)
            printOnce();
        return;
    }
    bool moreData = true;
    int recordCount = 1;
    if (hasData) {
        if (ParamsFromEnvironment)
            reopenWithEnvironment();
        DataSet->first();
        moreData = !DataSet->eof();
        brym::RpDataSet *main = report->DataSet();
        recordCount = main && main->active() ? main->recordCount() : 1;
        if (!moreData && PrintIfEmpty)
            printOnce();
    } else {
        OnNeedData(parent(), moreData);
    }
    DetailCount = 0;
    if (DetailBand)
        DetailBand->Controller = this;
    if (!moreData)
        return;
    QCoreApplication::processEvents();
    if (report->Cancelled)
        return;

    report->PrintBand(HeaderBand);
    if (report->Controller() == this)
        printFirstColumnHeader();
    checkGroups();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    int percent = -1;
    while (moreData) {
        // A preview showing the pages as they come takes its user's Close at the next
        // record; a run that no preview shows lets the event loop in every kEventsEveryMs,
        // enough for a progress window's Cancel, rather than once a record, which costs a
        // long run more than some of its bands.
        const bool previewed = report->RpPrinter && report->RpPrinter->PreviewShown();
        if (previewed || sinceEvents.elapsed() >= kEventsEveryMs) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        if (report->Cancelled || (report->RpPrinter && report->RpPrinter->Cancelled()))
            return;
        ++DetailCount;
        for (TRpGroup *g : Groups)
            if (g->Changed)
                printHeader(g);
        // The headers stand from here on: a break inside this record's bands (the first
        // record of a group too) prints those that ask for it again.
        for (TRpGroup *g : Groups)
            g->Changed = false;
        for (TRpController *sub : BeforeList)
            sub->Execute();
        report->PrintBand(DetailBand);
        for (TRpController *sub : AfterList)
            sub->Execute();
        if (hasData) {
            DataSet->next();
            moreData = !DataSet->eof();
        } else {
            moreData = false;
            OnNeedData(parent(), moreData);
        }
        // The walk stays on the last record, so that the footers and the summary show the
        // values of the group just ended.
        if (hasData && !moreData)
            DataSet->prior();
        if (checkGroups()) {
            if (hasData && moreData)
                DataSet->prior();
            for (auto it = Groups.crbegin(); it != Groups.crend(); ++it)
                if ((*it)->Changed)
                    printFooter(*it);
            if (hasData && moreData)
                DataSet->next();
        }
        // Told when the percentage changes, not on every record.
        if (hasData && DataSet == report->DataSet() && recordCount != 0
            && DetailCount * 100 / recordCount != percent) {
            percent = DetailCount * 100 / recordCount;
            report->SetProgress(percent);
        }
    }
    for (TRpGroup *g : Groups)
        g->Changed = !g->Changed;
    for (auto it = Groups.crbegin(); it != Groups.crend(); ++it)
        if ((*it)->Changed)
            printFooter(*it);
    if (FooterBand) {
        if (report->PageNumber == 0)
            report->NewColumn();
        const int h = FooterBand->FitHeight();
        if (FooterBand->Enabled() && h > report->AvailableSpace()
            && h <= report->PaperLength()
                        - report->Page()->NativeValue(TRpPage::TopMarginIndex)
                        - report->Page()->NativeValue(TRpPage::BottomMarginIndex))
            report->NewColumn();
        report->PrintBand(FooterBand);
    }
}

void TRpController::ReprintHeaders()
{
    for (TRpGroup *g : Groups)
        if (g->Changed)
            return;
    for (TRpController *sub : BeforeList)
        sub->ReprintHeaders();
    bool any = false;
    for (TRpGroup *g : Groups) {
        if (any) {
            g->TakeValue();
            g->Changed = true;
        } else if (g->CheckReprint(Report->PageNumber)) {
            g->Changed = true;
            any = true;
        }
    }
    if (any) {
        for (TRpGroup *g : Groups)
            if (g->Changed)
                printHeader(g);
        // Printed again: a later break within the same record may reprint once more.
        for (TRpGroup *g : Groups)
            g->Changed = false;
    }
    for (TRpController *sub : AfterList)
        sub->ReprintHeaders();
}
