/*
 * Hands out the global temporary tables of each connection. zajete() records which names each
 * connection holds, and a ZajetaTabela takes the first free name of its shape, fills it in one
 * transaction and remembers the attachment. odnow refills the table when the attachment has
 * changed, and zwolnij clears the rows and frees the name. UtworzBrakujaceTabele and
 * UsunStareTabele work on the schema read from RDB$RELATIONS and swallow their failures, while
 * poWypelnieniu holds an optional hook run after each fill.
 */
#include "core/connection/TabeleTymczasowe.h"

#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace brym {

namespace {

// Tables taken, per connection name (the rows of a table are per connection).
QHash<QString, QSet<QString>> &zajete()
{
    // A function-local static, built on first use and shared by every holder in the process.
    static QHash<QString, QSet<QString>> z;
    return z;
}

// Empty until ustawPoWypelnieniuTabeli sets it; the constructor calls it only when it is set.
std::function<void(const QString &)> &poWypelnieniu()
{
    static std::function<void(const QString &)> f;
    return f;
}

QString kolumny(KsztaltTabeli ksztalt)
{
    return ksztalt == KsztaltTabeli::IdPom ? QStringLiteral("IdPom") : QStringLiteral("Id,Poz");
}

QString definicja(KsztaltTabeli ksztalt)
{
    return ksztalt == KsztaltTabeli::IdPom ? QStringLiteral("IdPom Integer")
                                           : QStringLiteral("Id Integer, Poz Integer");
}

} // namespace

QString nazwaTabeliTymczasowej(KsztaltTabeli ksztalt, int n)
{
    return (ksztalt == KsztaltTabeli::IdPom ? QStringLiteral("TempIdPom") : QStringLiteral("TempPoz"))
           + QString::number(n);
}

ZajetaTabela::ZajetaTabela(KsztaltTabeli ksztalt, const QSqlDatabase &db,
                           const QList<QVariantList> &wiersze)
    : m_polaczenie(db.connectionName()), m_ksztalt(ksztalt), m_wiersze(wiersze)
{
    QSet<QString> &wziete = zajete()[m_polaczenie];
    // The first free number wins: with TempIdPom1 and TempIdPom2 taken on this connection, n=3
    // gives TempIdPom3, and the loop stops as soon as m_nazwa is set.
    for (int n = 1; n <= kTabelJednegoKsztaltu && m_nazwa.isEmpty(); ++n) {
        const QString nazwa = nazwaTabeliTymczasowej(ksztalt, n);
        if (!wziete.contains(nazwa))
            m_nazwa = nazwa;
    }
    if (m_nazwa.isEmpty())
        throw SqlFailure(QSqlError(QStringLiteral("Brak wolnej tabeli tymczasowej"), QString(),
                                   QSqlError::StatementError),
                         QString());
    // The name is marked taken before the filling, so that zwolnij in the catch can clear and
    // unmark it when the filling or the hook throws.
    wziete.insert(m_nazwa);
    try {
        wypelnij(db);
        if (poWypelnieniu())
            poWypelnieniu()(m_nazwa);
    } catch (...) {
        zwolnij();
        throw;
    }
}

void ZajetaTabela::wypelnij(const QSqlDatabase &db)
{
    QSqlDatabase d = db;
    const QString k = kolumny(m_ksztalt);
    const QString insert = QStringLiteral(" INSERT INTO ") + m_nazwa + QStringLiteral(" (") + k
                           + QStringLiteral(") VALUES (")
                           + (m_ksztalt == KsztaltTabeli::IdPom ? QStringLiteral("?") : QStringLiteral("?, ?"))
                           + QStringLiteral(")");
    fb::ScratchWrites pomocnicze(d);
    // One transaction: a commit per row would cost more than the printout. The rows a
    // rolled-back clearing left on this connection go first.
    inTransaction(d, [&] {
        sqlRun(d, QStringLiteral("DELETE FROM ") + m_nazwa);
        QSqlQuery q(d);
        if (!q.prepare(insert))
            throw SqlFailure(q.lastError(), insert);
        // Values are bound by position, so each row needs as many values as the shape has columns:
        // one for IdPom, two (Id, Poz) for IdPoz.
        for (const QVariantList &wiersz : std::as_const(m_wiersze)) {
            for (int i = 0; i < wiersz.size(); ++i)
                q.bindValue(i, wiersz[i]);
            if (!q.exec())
                throw SqlFailure(q.lastError(), insert);
        }
    });
    // Recorded after the transaction; odnow compares it to tell whether the rows still exist on
    // the current attachment.
    m_dolaczenie = fb::attachmentOf(d);
}

void ZajetaTabela::odnow()
{
    // A table already let go has nothing to refill.
    if (m_nazwa.isEmpty())
        return;
    const QSqlDatabase db = QSqlDatabase::database(m_polaczenie, false);
    // A statement first: it meets a link lost unnoticed and attaches anew (the driver heals
    // in place), after which the attachment tells whether the rows went with the old one.
    sqlScalar(db, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    if (fb::attachmentOf(db) != m_dolaczenie)
        wypelnij(db);
}

ZajetaTabela::~ZajetaTabela() { zwolnij(); }

void ZajetaTabela::zwolnij()
{
    // Makes a second call, an explicit zwolnij followed by the destructor, do nothing.
    if (m_nazwa.isEmpty())
        return;
    // A connection lost or closed took its rows with it.
    if (QSqlDatabase::contains(m_polaczenie)) {
        QSqlDatabase db = QSqlDatabase::database(m_polaczenie, false);
        if (db.isOpen() && !fb::isConnectionBroken(db)) {
            fb::ScratchWrites pomocnicze(db);
            QSqlQuery q(db);
            q.exec(QStringLiteral("DELETE FROM ") + m_nazwa); // a failure leaves rows only this
                                                              // connection sees, cleared at the
                                                              // next take
        }
    }
    // The name is freed even when the DELETE was skipped or failed, so it can be taken again.
    zajete()[m_polaczenie].remove(m_nazwa);
    m_nazwa.clear();
}

void UtworzBrakujaceTabele(const QSqlDatabase &polaczenie)
{
    QSqlDatabase db = polaczenie;
    QSet<QString> sa;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"
                               " WHERE RDB$RELATION_NAME STARTING WITH 'TEMP'")))
        return;
    while (q.next())
        sa.insert(q.value(0).toString().toUpper());
    q.finish();
    QStringList brakujace;
    for (KsztaltTabeli ksztalt : {KsztaltTabeli::IdPom, KsztaltTabeli::IdPoz})
        for (int n = 1; n <= kTabelJednegoKsztaltu; ++n) {
            const QString nazwa = nazwaTabeliTymczasowej(ksztalt, n);
            // Names are compared upper-cased because the CREATE below uses unquoted names, which
            // Firebird stores in upper case.
            if (!sa.contains(nazwa.toUpper()))
                brakujace << QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ") + nazwa
                                 + QStringLiteral(" (") + definicja(ksztalt)
                                 + QStringLiteral(") ON COMMIT PRESERVE ROWS");
        }
    if (brakujace.isEmpty())
        return;
    // All in one transaction: one commit of the system tables for the lot.
    try {
        // A failure is swallowed; the next call tries again to create whatever is still missing.
        inTransaction(db, [&] {
            for (const QString &sql : std::as_const(brakujace))
                sqlRun(db, sql);
        });
    } catch (const SqlFailure &) {
        // ignored, as said above
    }
}

QStringList UsunStareTabele(const QSqlDatabase &polaczenie)
{
    QSqlDatabase db = polaczenie;
    QHash<QString, QSet<QString>> tabele; // name -> its columns
    {
        QSqlQuery q(db);
        // Only persistent user tables are read: no system tables, no views, relation type 0.
        if (!q.exec(QStringLiteral(
                "SELECT TRIM(r.RDB$RELATION_NAME), TRIM(f.RDB$FIELD_NAME) FROM RDB$RELATIONS r"
                " JOIN RDB$RELATION_FIELDS f ON f.RDB$RELATION_NAME = r.RDB$RELATION_NAME"
                " WHERE r.RDB$RELATION_NAME STARTING WITH 'TEMP' AND COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0"
                " AND r.RDB$VIEW_BLR IS NULL AND COALESCE(r.RDB$RELATION_TYPE, 0) = 0")))
            return {};
        while (q.next())
            tabele[q.value(0).toString().toUpper()].insert(q.value(1).toString().toUpper());
    }
    // Only what the program itself made: the name's form and the columns both fit.
    static const QRegularExpression forma(QStringLiteral("^TEMP[0-9]+(_[0-9]+_[0-9]+)?$"));
    // Column sets are compared whole, so a table with an extra column is kept: {ID, POZ} matches,
    // but {ID, POZ, X} does not.
    const QList<QSet<QString>> ksztalty = {{QStringLiteral("IDPOM")},
                                           {QStringLiteral("ID")},
                                           {QStringLiteral("ID"), QStringLiteral("POZ")}};
    QStringList usuniete;
    for (auto it = tabele.cbegin(); it != tabele.cend(); ++it) {
        // For example, TEMP12_345_6 with the single column ID is dropped, while TEMPIDPOM1 and
        // TEMPPOZ1 fail the form (letters after TEMP) and are kept.
        if (!forma.match(it.key()).hasMatch() || !ksztalty.contains(it.value()))
            continue;
        QSqlQuery d(db);
        // A DROP that fails, such as on a table in use, is skipped and left out of the result, and
        // the rest go on.
        if (d.exec(QStringLiteral("DROP TABLE ") + it.key()))
            usuniete << it.key();
    }
    // Sorted because QHash iteration order is arbitrary.
    usuniete.sort();
    return usuniete;
}

void ustawPoWypelnieniuTabeli(std::function<void(const QString &)> wywolanie)
{
    // Passing an empty function turns the hook off again.
    poWypelnieniu() = std::move(wywolanie);
}

} // namespace brym
