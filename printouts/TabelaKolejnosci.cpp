/*
 * Keeps a printout's order table under a name made from the time of day, the process id and a
 * counter. utworz creates and fills the table on the table connection from a list of Ids. usun
 * drops it, and the destructor calls usun, so the table goes with its owner. IdZListy turns a
 * comma list into such Ids.
 */
#include "printouts/TabelaKolejnosci.h"

#include "core/GlownaBazaDanych.h"
#include "core/ProgramState.h"
#include "platform/SqlRun.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace brym {

namespace {

QSqlDatabase polaczenieTabel()
{
    // The lookup passes open = false, so the connection stays in whatever state PolaczenieBlokad
    // left it.
    PolaczenieBlokad(); // opens the table connection with the shared one when needed
    return QSqlDatabase::database(QLatin1String(kPolaczenieTabel), false);
}

} // namespace

TabelaKolejnosci::TabelaKolejnosci() { nadajNazwe(); }

TabelaKolejnosci::~TabelaKolejnosci() { usun(); }

void TabelaKolejnosci::nadajNazwe()
{
    usun();
    // The counter is shared by every instance in the process, so two names made within the same
    // time fraction still differ.
    static int licznik = 0;
    const QTime t = ProgramState::now().time();
    // The time of day scaled to a million. At noon, 43 200 000 ms × 1 000 000 / 86 400 000 = 500
    // 000. The 64-bit product keeps the multiplication from overflowing an int.
    const qint64 n = static_cast<qint64>(t.msecsSinceStartOfDay()) * 1000000 / 86400000;
    m_nazwa = QStringLiteral("Temp%1_%2_%3")
                  .arg(n)
                  .arg(QCoreApplication::applicationPid())
                  .arg(++licznik);
}

void TabelaKolejnosci::utworz(const QList<int> &ids)
{
    // Drops any table already under this name before the CREATE, so a repeated call starts from an
    // empty table.
    usun();
    const QSqlDatabase db = polaczenieTabel();
    sqlRun(db, QStringLiteral(" CREATE TABLE ") + m_nazwa + QStringLiteral(" ( ")
                   + QStringLiteral(" Id Integer, ") + QStringLiteral(" Poz Integer)"));
    try {
        const QString insert = QStringLiteral(" INSERT INTO ") + m_nazwa
                               + QStringLiteral(" (Id,Poz) VALUES (?, ?)");
        QSqlQuery q(db);
        if (!q.prepare(insert))
            throw SqlFailure(q.lastError(), insert);
        int poz = 0;
        // Poz follows list order from 1. A duplicated Id gets a row for each time it appears.
        for (int id : ids) {
            q.addBindValue(id);
            q.addBindValue(++poz);
            if (!q.exec())
                throw SqlFailure(q.lastError(), insert);
        }
    } catch (...) {
        // A failed prepare or insert drops the half-filled table before the exception goes on to
        // the caller.
        usun();
        throw;
    }
}

void TabelaKolejnosci::usun()
{
    // Nothing is dropped when no name was made or the table connection was never registered.
    if (m_nazwa.isEmpty() || !QSqlDatabase::contains(QLatin1String(kPolaczenieTabel)))
        return;
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kPolaczenieTabel), false);
    // database() was asked not to open the connection, so a closed connection is left alone.
    if (!db.isOpen())
        return;
    QSqlQuery q(db);
    q.exec(QStringLiteral(" DROP TABLE ") + m_nazwa); // errors ignored: nothing to drop
}

QList<int> IdZListy(const QString &lista)
{
    QList<int> ids;
    for (const QString &czesc : lista.split(QLatin1Char(','))) {
        bool ok = false;
        // "12, x,3" gives 12 and 3. An empty string gives an empty list, because "" fails toInt.
        const int id = czesc.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

} // namespace brym
