#pragma once
// The report engine's dataset over a QSqlQuery of our Firebird driver (text blobs are
// memos, other blobs binary data).

#include "reportengine/data/RpDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace brym {

// The names of the ":name" placeholders of an SQL text, each once (first spelling) in
// order of appearance; quoted strings, quoted identifiers and comments are skipped.
QStringList RpSqlParameterNames(const QString &sql);

// A dataset over a query's rows. open() runs the query when it is not active yet and
// keeps its rows, so that any driver can step back (prior) and count the records.
class RpSqlDataSet : public RpDataSet {
public:
    RpSqlDataSet(const QString &name, QSqlQuery query);

    QSqlQuery &query() { return m_query; }
    // Runs (when needed) and reads the query; false with the query's error on failure,
    // also when a row cannot be fetched (no rows are kept then).
    bool open();
    void close();

    // Display format of date, time and date-time fields (Qt date format texts).
    static void setDisplayFormats(const QString &date, const QString &time,
                                  const QString &dateTime);

    QString name() const override { return m_name; }
    bool active() const override { return m_active; }
    int fieldCount() const override { return m_record.count(); }
    QString fieldName(int index) const override { return m_names.value(index); }
    RpFieldKind fieldKind(int index) const override;
    QVariant fieldValue(int index) const override;
    QString fieldText(int index) const override;
    void first() override { m_row = 0; }
    void next() override;
    void prior() override;
    bool eof() const override { return m_row >= int(m_rows.size()); }
    int recordCount() const override { return int(m_rows.size()); }
    QStringList parameterNames() const override;
    bool reopen(const QList<std::pair<QString, QVariant>> &values) override;
    QString errorText() const override;
    // The error of the last failed open, with the engine's code (a failed fetch included).
    QSqlError error() const;

private:
    QString m_name;
    QSqlQuery m_query;
    QSqlRecord m_record;
    QStringList m_names;
    std::vector<RpFieldKind> m_kinds;
    std::vector<QList<QVariant>> m_rows;
    int m_row = 0;
    bool m_active = false;
    QSqlError m_fetchError; // a failed fetch of the last open; finish() clears the query's
};

} // namespace brym
