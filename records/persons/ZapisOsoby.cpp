#include "records/persons/ZapisOsoby.h"

#include "platform/PreparedStatements.h"
#include "platform/SqlRun.h"

namespace brym {

namespace {

QString sqlWstawienia(const QStringList &kolumny)
{
    return QStringLiteral("INSERT INTO ODanOs (IdOsoby, ") + kolumny.join(QStringLiteral(", "))
        + QStringLiteral(", DataINSERT, UzytkINSERT) VALUES (?") + QStringLiteral(", ?").repeated(kolumny.size() + 2)
        + QLatin1Char(')');
}

QString sqlZmiany(const QStringList &kolumny)
{
    QString sql = QStringLiteral("UPDATE ODanOs SET ");
    for (const QString &k : kolumny)
        sql += k + QStringLiteral(" = ?, ");
    return sql + QStringLiteral("DataUPDATE = ?, UzytkUPDATE = ? WHERE IdOsoby = ?");
}

const QString kSqlNowegoId = QStringLiteral("SELECT GEN_ID(GenIdOsoby, 1) FROM RDB$DATABASE");

} // namespace

ZapisOsoby::ZapisOsoby(QSqlDatabase db) : m_db(std::move(db)) {}

ZapisOsoby::ZapisOsoby(PreparedStatements &sql) : m_przygotowane(&sql) {}

int ZapisOsoby::uruchom(const QString &sql, const QVariantList &wartosci)
{
    if (m_przygotowane)
        return m_przygotowane->run(sql, wartosci).numRowsAffected();
    return sqlRun(m_db, sql, wartosci).numRowsAffected();
}

int ZapisOsoby::nowyId()
{
    return (m_przygotowane ? m_przygotowane->scalar(kSqlNowegoId) : sqlScalar(m_db, kSqlNowegoId)).toInt();
}

int ZapisOsoby::wstaw(const DaneOsoby &dane, const QDateTime &kiedy, const QString &uzytkownik, int id)
{
    if (id == 0)
        id = nowyId();
    uruchom(sqlWstawienia(dane.kolumny), QVariantList{id} + dane.wartosci + QVariantList{kiedy, uzytkownik});
    return id;
}

int ZapisOsoby::zmien(int id, const DaneOsoby &dane, const QDateTime &kiedy, const QString &uzytkownik)
{
    return uruchom(sqlZmiany(dane.kolumny), dane.wartosci + QVariantList{kiedy, uzytkownik, id});
}

} // namespace brym
