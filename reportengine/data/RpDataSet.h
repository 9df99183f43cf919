#pragma once
// Datasets as the report engine sees them: named, with typed fields of a current record
// and record navigation. The evaluator reads fields through this interface; the report
// run walks the records. The engine knows no database: the SQL dataset lives with the
// printouts (printouts/dataset).

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <QVariant>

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

} // namespace brym
