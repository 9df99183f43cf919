#pragma once
// A temporary table Temp<n> (IdPom Integer) holding a list of Ids too long to be written
// into a statement. It is made and filled on a connection of its own that commits every
// statement, so it works while the caller's connection is inside a transaction, and it is
// dropped when the owner goes.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace brym {

class TabelaIdTymczasowa {
public:
    // Throws SqlFailure when the table cannot be made or filled.
    TabelaIdTymczasowa(const QSqlDatabase &db, const QList<int> &ids);
    ~TabelaIdTymczasowa();
    TabelaIdTymczasowa(const TabelaIdTymczasowa &) = delete;
    TabelaIdTymczasowa &operator=(const TabelaIdTymczasowa &) = delete;

    const QString &nazwa() const { return m_nazwa; }

private:
    void utworz(const QSqlDatabase &db, const QList<int> &ids);
    void zwolnij();

    QString m_polaczenie;
    QString m_nazwa;
};

} // namespace brym
