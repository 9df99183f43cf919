#pragma once
// A report control that prints a prefix followed by system data: the time or date, the
// page number, the report title, the number of detail records or the detail being printed.

#include "reportengine/controls/RpLabel.h"

class TRpSysData : public TRpCustomLabel {
    Q_OBJECT
public:
    explicit TRpSysData(TRpBasePanel *parent = nullptr);

    brym::TRpSysDataType Data() const { return m_data; }
    void SetData(brym::TRpSysDataType data);
    QString Text() const { return m_text; }
    void SetText(const QString &text);

    void Unprepare() override;

protected:
    void FetchText() override;

private:
    void showDesignCaption();
    brym::TRpSysDataType m_data = brym::rpsTime;
    QString m_text;
};
