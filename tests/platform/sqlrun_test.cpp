// Writes run through inTransaction: their own transaction, or a savepoint inside the
// caller's.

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

} // namespace
