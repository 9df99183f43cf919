/*
 * Builds the temporary tables and SQL fragments of a printout's main query. An order table is
 * created and filled with Ids in one transaction. An element filter puts short Id lists straight
 * into the statement and longer ones into a temporary table. An employee-type fragment narrows the
 * query by TypPrac.
 */
#include "printouts/TabeleWydruku.h"

#include "platform/SqlRun.h"

#include <QSqlQuery>

namespace brym {

// The member initializer creates the table with its two columns before the body runs, so m_nazwa
// already names it when the inserts start.
TabelaKolejnosci::TabelaKolejnosci(const QList<int> &idy)
    : m_nazwa(UtworzNowaTabele(QStringLiteral(" Id Integer,  Poz Integer")))
{
    try {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kPolaczenieTabel), false);
        const QString insert =
            QStringLiteral(" INSERT INTO ") + m_nazwa + QStringLiteral(" (Id,Poz) VALUES ( ?, ?)");
        // The rows in one transaction: a few hundred single commits cost more than the run.
        inTransaction(db, [&] {
            QSqlQuery q(db);
            if (!q.prepare(insert))
                throw SqlFailure(q.lastError(), insert);
            int poz = 0;
            for (int id : idy) {
                // Positional binds reuse the one prepared statement for every row. The positions
                // run 1, 2, 3 … in list order.
                q.bindValue(0, id);
                q.bindValue(1, ++poz);
                if (!q.exec())
                    throw SqlFailure(q.lastError(), insert);
            }
        });
    } catch (...) {
        // A constructor that throws gets no destructor call, so this catch is the only place the
        // half-filled table is dropped.
        usun();
        throw;
    }
}

TabelaKolejnosci::~TabelaKolejnosci() { usun(); }

void TabelaKolejnosci::usun()
{
    UsunTabele(m_nazwa);
    // The name is cleared after the drop, so nazwa() no longer gives the dropped table.
    m_nazwa.clear();
}

QList<int> IdyListy(const QString &lista)
{
    QList<int> idy;
    // Empty parts are skipped, and entries that are not integers are left out. "12,,3," gives 12
    // and 3.
    for (const QString &czesc : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = czesc.trimmed().toInt(&ok);
        if (ok)
            idy.append(id);
    }
    return idy;
}

FiltrElementow::FiltrElementow(const QString &lista)
{
    // The list holds Ids the program made (never typed text): it may stand in the statement.
    if (LiczPrzecinki(lista) <= kNajwiecejPrzecinkow) {
        // The condition ends in AND, so the caller can append further conditions after it.
        m_warunek = QStringLiteral(" OStrukt.Id IN ( ") + lista + QStringLiteral(" )  AND ");
        return;
    }
    // Above the comma limit, the Ids go into a temporary table. The condition then joins
    // OStrukt.Id to that table's IdPom column.
    m_tabela = std::make_unique<TabelaTymczasowa>(lista);
    m_warunek = QStringLiteral(" OStrukt.Id = ") + m_tabela->nazwa() + QStringLiteral(".IdPom AND");
}

QString FragmentTypuPracownika(bool opcjaOperacyjni, bool cywilni, bool operacyjni)
{
    // Gives an empty fragment when the option is off, or when both or neither type is chosen. With
    // only cywilni chosen it gives TypPrac = 0; with only operacyjni it gives TypPrac = 1.
    if (!opcjaOperacyjni || cywilni == operacyjni)
        return QString();
    return cywilni ? QStringLiteral(" AND (ODanOs.TypPrac = 0)")
                   : QStringLiteral(" AND (ODanOs.TypPrac = 1)");
}

} // namespace brym
