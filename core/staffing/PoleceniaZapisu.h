#pragma once
// How an owner of a table's writes runs its statements: for a window each statement is
// prepared when it runs; for a long run (the import) through statements prepared once
// (PreparedStatements), so that a file of many lines only binds and executes. Either way on
// the caller's connection, inside whatever transaction it holds. Failures throw SqlFailure.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace brym {

class PreparedStatements;

class PoleceniaZapisu {
public:
    explicit PoleceniaZapisu(QSqlDatabase db) : m_db(std::move(db)) {}
    // sql outlives this object.
    explicit PoleceniaZapisu(PreparedStatements &sql) : m_przygotowane(&sql) {}

    // Runs a write.
    void zapisz(const QString &sql, const QVariantList &wartosci = {});
    void zapiszNazwane(const QString &sql, const QVariantMap &wartosci);
    // The same, returning the number of rows it changed: asking for it is one more message
    // to a server, so only writes whose count decides something ask.
    int zapiszIPolicz(const QString &sql, const QVariantList &wartosci);
    // Runs a read and hands each row to wiersz.
    void czytaj(const QString &sql, const QVariantList &wartosci, const std::function<void(const QSqlQuery &)> &wiersz);
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant skalar(const QString &sql, const QVariantList &wartosci = {});

private:
    QSqlDatabase m_db;
    PreparedStatements *m_przygotowane = nullptr;
};

// Which rows' import marks (Stat) a clearing takes: those set to 1, those not 0, or every
// row not holding 0 (NULL, left by a window's insert, too).
enum class ZnacznikiImportu { Ustawione, Niezerowe, Wszystkie };

// The condition of a clearing of the marks, " WHERE ..." (Stat of the table cleared).
QString warunekZnacznikow(ZnacznikiImportu ktore);

// A date as a TIMESTAMP value: a typed NULL for an invalid one.
QVariant wartoscDaty(const QDate &d);
// The date of a DATE or TIMESTAMP value read; invalid for NULL.
QDate jakoData(const QVariant &v);

} // namespace brym
