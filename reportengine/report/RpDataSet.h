#pragma once
// Datasets as the report engine sees them: named, with typed fields of a current record
// and record navigation. The evaluator reads fields through this interface; the report
// run walks the records. RpSqlDataSet serves any QSqlQuery.

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <utility>
#include <QVariant>
#include <vector>

namespace brym {

// Memo: a long text (a text blob); Blob: binary data.
enum class RpFieldKind { String, Integer, Float, Boolean, Date, Time, DateTime, Memo, Blob, Unknown };

class RpDataSet {
public:
    virtual ~RpDataSet() = default;

    // The name a report expression qualifies a field with ("DANE.NAZWISKO").
    virtual QString name() const = 0;
    virtual bool active() const = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual RpFieldKind fieldKind(int index) const = 0;
    // Value and display text of a field of the current record (null past the end).
    virtual QVariant fieldValue(int index) const = 0;
    virtual QString fieldText(int index) const = 0;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual int recordCount() const = 0;

    // Names of the dataset's query parameters, each once in order of appearance; empty
    // when it has none or is no query.
    virtual QStringList parameterNames() const { return {}; }
    // Runs the query again with each value bound to the like-named parameter (names in
    // any case); false when the dataset cannot or the query fails.
    virtual bool reopen(const QList<std::pair<QString, QVariant>> &values)
    {
        Q_UNUSED(values);
        return false;
    }
    // The text of the last failure of open or reopen.
    virtual QString errorText() const { return {}; }

    // Index of the field named name (letters in any case); -1 when there is none.
    int fieldIndex(const QString &name) const;
};

using RpDataSetList = QList<RpDataSet *>;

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
