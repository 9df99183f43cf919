// Writes run through inTransaction: their own transaction, or a savepoint inside the
// caller's.

#include "platform/PreparedStatements.h"
#include "platform/SqlRun.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using brym::SqlFailure;
using brym::inTransaction;
using brym::sqlRun;
using brym::test::TestDatabase;

namespace {

class InTransaction : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tdb.isValid()); }

    void insert(int id) { sqlRun(tdb.db(), QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {id}); }
    // A duplicate key: the statement fails.
    void insertTwice(int id)
    {
        insert(id);
        insert(id);
    }
    QList<QVariantList> ids() { return tdb.rows(QStringLiteral("SELECT ID FROM T ORDER BY ID")); }

    TestDatabase tdb{TestDatabase::Empty,
                     QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);")};
};

TEST_F(InTransaction, ownTransactionKeepsAllOrNothing)
{
    inTransaction(tdb.db(), [&] {
        insert(1);
        insert(2);
    });
    EXPECT_THROW(inTransaction(tdb.db(), [&] {
        insert(3);
        insertTwice(4);
    }), SqlFailure);
    EXPECT_FALSE(brym::hasOpenTransaction(tdb.db()));
    EXPECT_EQ(ids(), (QList<QVariantList>{{1}, {2}}));
}

TEST_F(InTransaction, insideTheCallersTransactionAFailureUndoesOnlyItsOwnStatements)
{
    QSqlDatabase db = tdb.db();
    ASSERT_TRUE(db.transaction());
    insert(1);
    inTransaction(db, [&] {
        insert(2);
        // Nested twice: the outer savepoint must survive the inner one's failure.
        EXPECT_THROW(inTransaction(db, [&] {
            insert(3);
            inTransaction(db, [&] { insert(4); });
            insertTwice(5);
        }), SqlFailure);
        insert(6);
    });
    EXPECT_TRUE(brym::hasOpenTransaction(db)); // still the caller's to end
    EXPECT_THROW(inTransaction(db, [&] { insertTwice(7); }), SqlFailure);
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(ids(), (QList<QVariantList>{{1}, {2}, {6}}));
}

// Statements of a long run, prepared on first use and then only bound and executed.
class Prepared : public InTransaction {};

TEST_F(Prepared, eachStatementIsPreparedOnceAndRunsWithTheValuesOfEachCall)
{
    QSqlDatabase db = tdb.db();
    ASSERT_TRUE(db.transaction());
    brym::PreparedStatements sql(db);
    const QString insertSql = QStringLiteral("INSERT INTO T (ID) VALUES (?)");
    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM T WHERE ID <= :top");
    for (int id = 1; id <= 50; ++id)
        sql.run(insertSql, {id});
    QSqlQuery &count = sql.runNamed(countSql, {{QStringLiteral("top"), 20}});
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 20);
    // Run again while its previous cursor is still open: the new values count.
    EXPECT_EQ(sql.runNamed(countSql, {{QStringLiteral("top"), 7}}).next() ? count.value(0).toInt() : -1, 7);
    EXPECT_EQ(sql.prepared(), 2);

    // A failed execution throws and leaves the statement usable.
    EXPECT_THROW(sql.run(insertSql, {5}), SqlFailure);
    EXPECT_NO_THROW(sql.run(insertSql, {51}));
    EXPECT_FALSE(sql.scalar(QStringLiteral("SELECT ID FROM T WHERE ID = ?"), {99}).isValid());
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT ID FROM T WHERE ID = ?"), {51}).toInt(), 51);
    EXPECT_EQ(sql.prepared(), 3);

    // The prepared statements outlive the end of the transaction they ran in.
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(db.transaction());
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT ID FROM T WHERE ID = ?"), {50}).toInt(), 50);
    sql.run(insertSql, {52});
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(ids().size(), 52);
}

// A statement that does not prepare is refused at its first use.
TEST_F(Prepared, aStatementThatDoesNotPrepareThrows)
{
    brym::PreparedStatements sql(tdb.db());
    EXPECT_THROW(sql.run(QStringLiteral("SELECT NOSUCH FROM T")), SqlFailure);
    EXPECT_EQ(sql.prepared(), 0);
}

} // namespace
