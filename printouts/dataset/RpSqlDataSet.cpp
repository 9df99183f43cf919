/*
 * Adapts a QSqlQuery to the report engine's dataset. open() runs the query only if it is not
 * active yet, stores each field's name and kind once, and copies every row into memory, so
 * stepping back and counting records work with any driver. Moving through the data only changes an
 * index into that copy, and all field values come from it. Dates and times are formatted with
 * formats shared by the whole process, which setDisplayFormats sets. reopen binds the given values
 * to the query's own placeholders and runs the query again before reading it.
 */
#include "printouts/dataset/RpSqlDataSet.h"

#include "platform/firebird/FbFields.h"
#include "platform/firebird/FbSqlText.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QTime>

namespace brym {

namespace {

RpFieldKind kindOf(const QSqlField &field)
{
    // Blobs are checked first: a blob that reads as text is a memo and every other blob is binary,
    // whatever its type would give in the switch.
    if (fb::isBlobField(field))
        return field.metaType().id() == QMetaType::QString ? RpFieldKind::Memo : RpFieldKind::Blob;
    switch (field.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return RpFieldKind::String;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return RpFieldKind::Integer;
    // 64-bit and unsigned 32-bit integers count as Float, the same as the floating types.
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return RpFieldKind::Float;
    case QMetaType::Bool:
        return RpFieldKind::Boolean;
    case QMetaType::QDate:
        return RpFieldKind::Date;
    case QMetaType::QTime:
        return RpFieldKind::Time;
    case QMetaType::QDateTime:
        return RpFieldKind::DateTime;
    default:
        return RpFieldKind::Unknown;
    }
}
// These are shared by every dataset, so setDisplayFormats changes them for all of them.
QString g_dateFormat = QStringLiteral("yyyy-MM-dd");
QString g_timeFormat = QStringLiteral("HH:mm:ss");
QString g_dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QStringList RpSqlParameterNames(const QString &sql)
{
    return fb::sqlPlaceholderNames(sql);
}

RpSqlDataSet::RpSqlDataSet(const QString &name, QSqlQuery query)
    : m_name(name), m_query(std::move(query))
{
}

void RpSqlDataSet::setDisplayFormats(const QString &date, const QString &time,
                                     const QString &dateTime)
{
    g_dateFormat = date;
    g_timeFormat = time;
    g_dateTimeFormat = dateTime;
}

bool RpSqlDataSet::open()
{
    close();
    m_fetchError = QSqlError();
    // A query that reopen has already run is not run a second time.
    if (!m_query.isActive() && !m_query.exec())
        return false;
    m_record = m_query.record();
    // Names and kinds once per open: the run asks for them on every printed field.
    m_names.clear();
    m_kinds.clear();
    for (int i = 0; i < m_record.count(); ++i) {
        const QSqlField field = m_record.field(i);
        m_names.append(field.name());
        m_kinds.push_back(kindOf(field));
    }
    while (m_query.next()) {
        QList<QVariant> row;
        row.reserve(m_record.count());
        for (int i = 0; i < m_record.count(); ++i)
            row.append(m_query.value(i));
        m_rows.push_back(std::move(row));
    }
    // A row that cannot be fetched (a cut link, a failed BLOB read) ends next() as the end
    // of the rows does: only the error tells them apart, and a report printed from the rows
    // read so far would look whole.
    m_fetchError = m_query.lastError();
    // The fetch error is saved before finish(), because finish() clears the query's own error.
    m_query.finish();
    if (m_fetchError.isValid()) {
        // No partial rows are kept, and m_active stays false.
        m_rows.clear();
        return false;
    }
    m_active = true;
    m_row = 0;
    return true;
}

QStringList RpSqlDataSet::parameterNames() const
{
    return RpSqlParameterNames(m_query.lastQuery());
}

bool RpSqlDataSet::reopen(const QList<std::pair<QString, QVariant>> &values)
{
    close();
    const QStringList names = parameterNames();
    // Names match without regard to case, and the query's own spelling is the one bound; a value
    // with no matching placeholder is ignored.
    for (const auto &[name, value] : values)
        for (const QString &own : names)
            if (own.compare(name, Qt::CaseInsensitive) == 0)
                m_query.bindValue(QLatin1Char(':') + own, value);
    // After exec the query is active, so open() reads it without running it again.
    if (!m_query.exec())
        return false;
    return open();
}

QString RpSqlDataSet::errorText() const
{
    return error().text();
}

QSqlError RpSqlDataSet::error() const
{
    // A fetch error from the last open comes first, because finish() may have cleared the query's
    // own error.
    return m_fetchError.isValid() ? m_fetchError : m_query.lastError();
}

void RpSqlDataSet::close()
{
    m_rows.clear();
    m_row = 0;
    m_active = false;
}

void RpSqlDataSet::next()
{
    // next stops one past the last row, which is where eof() becomes true.
    if (m_row < int(m_rows.size()))
        ++m_row;
}

void RpSqlDataSet::prior()
{
    if (m_row > 0)
        --m_row;
}

RpFieldKind RpSqlDataSet::fieldKind(int index) const
{
    return index >= 0 && index < int(m_kinds.size()) ? m_kinds[size_t(index)] : RpFieldKind::Unknown;
}

QVariant RpSqlDataSet::fieldValue(int index) const
{
    // At eof or with an index out of range the result is an invalid QVariant.
    if (eof() || index < 0 || index >= m_record.count())
        return QVariant();
    return m_rows[m_row][index];
}

QString RpSqlDataSet::fieldText(int index) const
{
    const QVariant v = fieldValue(index);
    // A null value gives empty text rather than a formatted default date or time.
    if (v.isNull())
        return QString();
    switch (fieldKind(index)) {
    case RpFieldKind::Date:
        return v.toDate().toString(g_dateFormat);
    case RpFieldKind::Time:
        return v.toTime().toString(g_timeFormat);
    case RpFieldKind::DateTime:
        return v.toDateTime().toString(g_dateTimeFormat);
    default:
        return v.toString();
    }
}

} // namespace brym
