/*
 * A system-data label: at design time it shows its prefix followed by the kind's name in brackets.
 * When it prints, it gathers the time, the page number, the title and the dataset figures from its
 * report and hands them to RpSysDataText.
 */
#include "reportengine/controls/RpSysData.h"

#include "reportengine/report/RpController.h"
#include "reportengine/base/RpMessages.h"
#include "reportengine/report/RpReport.h"

#include <QDateTime>

using namespace brym;

TRpSysData::TRpSysData(TRpBasePanel *parent) : TRpCustomLabel(parent, true)
{
    showDesignCaption();
}

void TRpSysData::SetData(TRpSysDataType data)
{
    m_data = data;
    showDesignCaption();
}

void TRpSysData::SetText(const QString &text)
{
    m_text = text;
    showDesignCaption();
}

void TRpSysData::showDesignCaption()
{
    // The names of the kinds follow one another in the string table, from "Time".
    SetCaption(m_text + u'(' + RpText(65011 + int(m_data)) + u')');
}

void TRpSysData::Unprepare()
{
    TRpCustomLabel::Unprepare();
    // The design caption is set again after the base class unprepares.
    showDesignCaption();
}

void TRpSysData::FetchText()
{
    RpSysDataValues values;
    values.now = QDateTime::currentDateTime();
    if (TCustomRpReport *report = ParentReport()) {
        values.pageNumber = report->PageNumber;
        values.reportTitle = report->ReportTitle;
        // Record count and detail number are read only for a TRpReport; other reports leave them
        // at 0 with the dataset inactive.
        if (qobject_cast<TRpReport *>(report)) {
            RpDataSet *dataSet = report->DataSet();
            values.dataSetActive = dataSet && dataSet->active();
            values.recordCount = values.dataSetActive ? dataSet->recordCount() : 0;
            values.detailNo = report->Controller() ? report->Controller()->DetailCount : 0;
        }
    }
    SetPrintText(RpSysDataText(m_data, m_text, values));
}
