/*
 * Runs each statement either through the PreparedStatements given to it or directly on the
 * connection with sqlRun, choosing the path only by m_przygotowane. The free helpers build the
 * import-mark condition and convert dates to and from query values.
 */
#include "core/staffing/PoleceniaZapisu.h"

#include "platform/PreparedStatements.h"
#include "platform/SqlRun.h"

#include <QDateTime>

namespace brym {

void PoleceniaZapisu::zapisz(const QString &sql, const QVariantList &wartosci)
{
    if (m_przygotowane)
        m_przygotowane->run(sql, wartosci);
    else
        sqlRun(m_db, sql, wartosci);
}

void PoleceniaZapisu::zapiszNazwane(const QString &sql, const QVariantMap &wartosci)
{
    if (m_przygotowane)
        m_przygotowane->runNamed(sql, wartosci);
    else
        sqlRunNamed(m_db, sql, wartosci);
}

int PoleceniaZapisu::zapiszIPolicz(const QString &sql, const QVariantList &wartosci)
{
    if (m_przygotowane)
        return m_przygotowane->run(sql, wartosci).numRowsAffected();
    return sqlRun(m_db, sql, wartosci).numRowsAffected();
}

void PoleceniaZapisu::czytaj(const QString &sql, const QVariantList &wartosci,
                             const std::function<void(const QSqlQuery &)> &wiersz)
{
    if (m_przygotowane) {
        QSqlQuery &q = m_przygotowane->run(sql, wartosci);
        while (sqlNext(q))
            wiersz(q);
        return;
    }
    QSqlQuery q = sqlRun(m_db, sql, wartosci);
    while (sqlNext(q))
        wiersz(q);
}

QVariant PoleceniaZapisu::skalar(const QString &sql, const QVariantList &wartosci)
{
    return m_przygotowane ? m_przygotowane->scalar(sql, wartosci) : sqlScalar(m_db, sql, wartosci);
}

QString warunekZnacznikow(ZnacznikiImportu ktore)
{
    switch (ktore) {
    case ZnacznikiImportu::Ustawione: return QStringLiteral(" WHERE Stat = 1");
    case ZnacznikiImportu::Niezerowe: return QStringLiteral(" WHERE Stat <> 0");
    case ZnacznikiImportu::Wszystkie: break;
    }
    // Wszystkie ends up here. IS DISTINCT FROM 0 also takes NULL marks, which "<> 0" leaves out.
    return QStringLiteral(" WHERE Stat IS DISTINCT FROM 0");
}

QVariant wartoscDaty(const QDate &d)
{
    // An invalid date becomes a null value typed as QDateTime, so the binding keeps its type; a
    // valid date becomes midnight of that day.
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Any time part of the value is dropped.
QDate jakoData(const QVariant &v) { return v.isNull() ? QDate() : v.toDateTime().date(); }

} // namespace brym
