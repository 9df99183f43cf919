// Our Firebird driver on real embedded files: transactions, conflicts between two
// connections, placeholders, affected rows, errors, collation and the lifetime of cursors.

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDriver.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QElapsedTimer>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using brym::test::TestDatabase;

namespace {

// The SQL code the engine reports for an update conflict; the tests compare it with sqlCode() and
// with isc_sqlcode() on the raw status.
constexpr int kDeadlock = -913;

// Each test gets a fresh database with table T and five rows, IDs 1 to 5, whose names mix upper
// and lower case Polish letters for the collation test.
class FirebirdDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.isValid());
        ASSERT_TRUE(tdb.insertRows(QStringLiteral("T"), {QStringLiteral("ID"), QStringLiteral("NAME")},
                                   {{1, QStringLiteral("Zenon")}, {2, QStringLiteral("Łukasz")},
                                    {3, QStringLiteral("Lech")}, {4, QStringLiteral("łucja")},
                                    {5, QStringLiteral("Adam")}}));
    }

    // where is appended to the SELECT text; the default 1=1 counts every row. It runs on the given
    // connection, so another connection counts only what is committed.
    int count(const QSqlDatabase &db, const QString &where = QStringLiteral("1=1"))
    {
        return TestDatabase::scalar(db, QStringLiteral("SELECT COUNT(*) FROM T WHERE ") + where).toInt();
    }

    // Transactions this connection has open, besides the one counting them.
    static int openTransactions(const QSqlDatabase &db)
    {
        // The count's own statement runs in a transaction of this attachment that MON$TRANSACTIONS
        // lists too; hence the minus one, so 0 means the driver left nothing open.
        return TestDatabase::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS "
                                                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                   .toInt() - 1;
    }

    // AMOUNT has two decimals for the precision tests, and NOTE is a text BLOB for long values.
    TestDatabase tdb{TestDatabase::Empty,
                     QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), "
                                    "AMOUNT NUMERIC(15,2), NOTE BLOB SUB_TYPE TEXT);")};
};

TEST_F(FirebirdDriver, registersUnderItsNameWithTheFeaturesItHas)
{
    QSqlDriver *d = tdb.db().driver();
    EXPECT_EQ(tdb.db().driverName(), QStringLiteral("BRYMFB"));
    // LastInsertId and NamedPlaceholders are expected to be absent; named placeholders still work
    // later because QSqlQuery rewrites them to positional ones for such a driver.
    const std::pair<QSqlDriver::DriverFeature, bool> features[] = {
        {QSqlDriver::Transactions, true},          {QSqlDriver::BLOB, true},
        {QSqlDriver::Unicode, true},               {QSqlDriver::PreparedQueries, true},
        {QSqlDriver::PositionalPlaceholders, true}, {QSqlDriver::LowPrecisionNumbers, true},
        {QSqlDriver::LastInsertId, false},         {QSqlDriver::NamedPlaceholders, false},
    };
    for (auto [feature, expected] : features)
        EXPECT_EQ(d->hasFeature(feature), expected) << feature;
}

TEST_F(FirebirdDriver, rollbackLeavesNothingAndCommitKeepsAll)
{
    QSqlDatabase db = tdb.db();
    // Rollback runs first so the commit pass starts from the original five rows. After commit, 5 +
    // 1 inserted = 6 rows are all renamed, and then ID 1 is deleted, which leaves 5 rows named
    // 'changed'.
    for (bool commit : {false, true}) {
        ASSERT_TRUE(db.transaction());
        EXPECT_FALSE(db.transaction()) << "a second begin while one is open";
        ASSERT_TRUE(TestDatabase::exec(db, QStringLiteral("INSERT INTO T (ID, NAME) VALUES (?, ?)"), {10, QStringLiteral("x")}));
        ASSERT_TRUE(TestDatabase::exec(db, QStringLiteral("UPDATE T SET NAME = 'changed'")));
        ASSERT_TRUE(TestDatabase::exec(db, QStringLiteral("DELETE FROM T WHERE ID = 1")));
        ASSERT_TRUE(commit ? db.commit() : db.rollback());
        EXPECT_EQ(count(db, QStringLiteral("ID = 10")), commit ? 1 : 0);
        EXPECT_EQ(count(db, QStringLiteral("NAME = 'changed'")), commit ? 5 : 0);
        EXPECT_EQ(count(db, QStringLiteral("ID = 1")), commit ? 0 : 1);
    }
    // After the commit no transaction is open, so there is nothing to commit.
    EXPECT_FALSE(db.commit()) << "commit without a transaction";
}

// Savepoints act inside the explicit transaction: undoing to one keeps what came before it.
TEST_F(FirebirdDriver, savepointsUndoPartOfTheExplicitTransaction)
{
    QSqlDatabase db = tdb.db();
    ASSERT_TRUE(db.transaction());
    // Traced through: ID 1 was changed before S1 and stays; the rollback to S1 undoes both the ID
    // 2 update and the ID 3 delete after S2; releasing S4 and S3 keeps the ID 4 change.
    const char *statements[] = {
        "UPDATE T SET NAME = 'before' WHERE ID = 1",
        "SAVEPOINT S1",
        "UPDATE T SET NAME = 'undone' WHERE ID = 2",
        "SAVEPOINT S2",
        "DELETE FROM T WHERE ID = 3",
        "ROLLBACK TO SAVEPOINT S1",
        "SAVEPOINT S3",
        "SAVEPOINT S4",
        "UPDATE T SET NAME = 'kept' WHERE ID = 4",
        "RELEASE SAVEPOINT S4 ONLY",
        "RELEASE SAVEPOINT S3 ONLY",
    };
    for (const char *sql : statements)
        ASSERT_TRUE(TestDatabase::exec(db, QString::fromLatin1(sql)));
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(tdb.rows(QStringLiteral("SELECT NAME FROM T WHERE ID <= 4 ORDER BY ID")),
              (QList<QVariantList>{{QStringLiteral("before")}, {QStringLiteral("Łukasz")}, {QStringLiteral("Lech")},
                                   {QStringLiteral("kept")}}));
}

TEST_F(FirebirdDriver, statementsOutsideATransactionAreCommittedAtOnce)
{
    // A separate attachment sees the update at once only if the statement was committed on its
    // own.
    QSqlDatabase other = tdb.open(QStringLiteral("other"), QStringLiteral("KOMP2"));
    ASSERT_TRUE(tdb.exec(QStringLiteral("UPDATE T SET NAME = ? WHERE ID = 1"), {QStringLiteral("seen")}));
    EXPECT_EQ(count(other, QStringLiteral("NAME = 'seen'")), 1);
    EXPECT_EQ(openTransactions(tdb.db()), 0);
}

TEST_F(FirebirdDriver, conflictingUpdateFailsAtOnceWithDeadlockOrAfterTheLockTimeout)
{
    struct Case {
        const char *options;
        qint64 minMs, maxMs;
    };
    // Bounds apart by a whole second, so that a busy machine does not blur no wait and a wait.
    const Case cases[] = {{"", 0, 900}, {"LOCK_TIMEOUT=0", 0, 900}, {"LOCK_TIMEOUT=1", 1000, 1900},
                          {"LOCK_TIMEOUT=2", 2000, 2900}};
    // The holder keeps row 2 locked in one open transaction through every case and rolls it back
    // only at the end.
    QSqlDatabase holder = tdb.db();
    ASSERT_TRUE(holder.transaction());
    ASSERT_TRUE(TestDatabase::exec(holder, QStringLiteral("UPDATE T SET NAME = 'held' WHERE ID = 2")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        // The connection name is built from the options, so each case opens a new attachment with
        // its own lock timeout.
        const QString name = QStringLiteral("second_%1").arg(QString::fromLatin1(c.options));
        QSqlDatabase second = tdb.open(name, QStringLiteral("KOMP2"), QString::fromLatin1(c.options));
        ASSERT_TRUE(second.isOpen());
        QSqlQuery q(second);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(q.exec(QStringLiteral("UPDATE T SET NAME = 'mine' WHERE ID = 2")));
        const qint64 ms = timer.elapsed();
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        // The same conflict is seen four ways: native code text, parsed SQL code, GDS code and
        // message text.
        EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("-913"));
        EXPECT_EQ(brym::fb::sqlCode(q.lastError()), kDeadlock);
        EXPECT_EQ(brym::fb::gdsCode(q.lastError()), isc_deadlock) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("deadlock"))) << q.lastError().text().toStdString();
        // The failed statement's own transaction is gone; other rows stay writable.
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE T SET NAME = 'mine' WHERE ID = 3")));
        // Both the failed update and the following successful one must leave no transaction open
        // on this connection.
        EXPECT_EQ(openTransactions(second), 0);
    }
    ASSERT_TRUE(holder.rollback());
}

// The client library's execute, counting the statements that met another transaction's lock
// (the driver tries such a statement again while its lock timeout lasts).
namespace lockSeam {
// This is atomic because the waiter's thread increments it while the holder thread reads it inside
// its wait predicate.
std::atomic<int> conflicts{0};
// Told of every conflict, and of the states the two threads of the test wait for.
std::mutex mutex;
std::condition_variable changed;

// Taking and releasing the mutex before notifying means a thread that has just checked its
// predicate under the lock is already asleep, so it cannot miss this notification.
void tell()
{
    { const std::lock_guard<std::mutex> lock(mutex); }
    changed.notify_all();
}

// Waits until ready() holds, at most brym::test::kWaitMs: whether it holds.
template <typename F>
bool waitFor(F &&ready)
{
    std::unique_lock<std::mutex> lock(mutex);
    // wait_for() with a predicate returns the predicate's value, so the result is false only when
    // kWaitMs passed without it holding.
    return changed.wait_for(lock, std::chrono::milliseconds(brym::test::kWaitMs), ready);
}

ISC_STATUS ISC_EXPORT execute(ISC_STATUS *status, isc_tr_handle *tr, isc_stmt_handle *stmt,
                              unsigned short dialect, const XSQLDA *in, const XSQLDA *out)
{
    // The real call runs first; each attempt that fails with the deadlock code counts, so every
    // retry by the driver adds one more.
    const ISC_STATUS rc = isc_dsql_execute2(status, tr, stmt, dialect, in, out);
    if (rc && isc_sqlcode(status) == kDeadlock) {
        ++conflicts;
        tell();
    }
    return rc;
}

// Constructing it resets the counter and installs the counting execute; the destructor restores
// the default calls so later tests run the real one.
struct Counting {
    Counting()
    {
        conflicts = 0;
        brym::fb::statementCalls().execute = execute;
    }
    ~Counting() { brym::fb::statementCalls() = {}; }
};
} // namespace lockSeam

// The waiter meets the holder's lock and waits (the holder lets go only once the waiter has
// met it), then goes through once the holder rolls back, well within its own timeout.
TEST_F(FirebirdDriver, writeWithLockTimeoutGoesThroughOnceTheOtherTransactionRollsBack)
{
    const lockSeam::Counting seam;
    std::atomic<bool> held{false};
    std::atomic<bool> releasing{false};
    std::atomic<bool> written{false};
    // The holder opens, uses and removes its connection all on its own thread, since a Qt
    // connection may be used only in the thread that created it.
    std::thread holder([&] {
        const QString name = QStringLiteral("holder");
        {
            QSqlDatabase h = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), name);
            h.setDatabaseName(tdb.path());
            h.setUserName(QString::fromLatin1(TestDatabase::kUser));
            h.setPassword(QString::fromLatin1(TestDatabase::kPassword));
            const bool ok = h.open() && h.transaction()
                && QSqlQuery(h).exec(QStringLiteral("UPDATE T SET NAME = 'held' WHERE ID = 2"));
            EXPECT_TRUE(ok);
            held = true;
            lockSeam::tell();
            // The written flag ends this wait early if the waiter got through without ever meeting
            // the lock, instead of blocking for the full kWaitMs.
            lockSeam::waitFor([&] { return lockSeam::conflicts > 0 || written; });
            // This is set before the rollback, so the main thread can tell whether its write
            // finished only after the release began.
            releasing = true;
            h.rollback();
            h.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // The waiter must not start before the row is locked, or its update would meet no conflict.
    EXPECT_TRUE(lockSeam::waitFor([&] { return held.load(); })) << "the other transaction never took the row";
    // A timeout far longer than the holder takes to let go, even on a busy machine.
    QSqlDatabase waiter = tdb.open(QStringLiteral("waiter"), QStringLiteral("KOMP2"), QStringLiteral("LOCK_TIMEOUT=60"));
    // This update blocks inside the driver, retrying on each conflict, until the holder's rollback
    // frees row 2.
    EXPECT_TRUE(TestDatabase::exec(waiter, QStringLiteral("UPDATE T SET NAME = ? WHERE ID = 2"), {QStringLiteral("mine")}));
    written = true;
    lockSeam::tell();
    EXPECT_GE(lockSeam::conflicts, 1) << "the write never met the other transaction's lock";
    EXPECT_TRUE(releasing) << "written while the other transaction still held the row";
    // The join comes before the count, so the holder's rollback and connection removal have
    // finished.
    holder.join();
    EXPECT_EQ(count(tdb.db(), QStringLiteral("NAME = 'mine'")), 1);
}

TEST_F(FirebirdDriver, placeholdersPositionalNamedAndRepeated)
{
    struct Case {
        const char *sql;
        std::vector<std::pair<QString, QVariant>> binds; // empty name = positional
        int expected;
    };
    // The named case binds in reverse order, the repeated :id matches IDs 2 and 3, a colon inside
    // a string literal is no placeholder, and the NULL case matches all five rows.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM T WHERE ID > ? AND ID < ?", {{{}, 1}, {{}, 5}}, 3},
        {"SELECT COUNT(*) FROM T WHERE ID > :lo AND ID < :hi", {{":hi", 5}, {":lo", 1}}, 3},
        {"SELECT COUNT(*) FROM T WHERE ID = :id OR ID = :id + 1", {{":id", 2}}, 2},
        {"SELECT COUNT(*) FROM T WHERE NAME = :n AND 'a:b' = 'a:b'", {{":n", QStringLiteral("Lech")}}, 1},
        {"SELECT COUNT(*) FROM T WHERE CAST(? AS INTEGER) IS NULL", {{{}, QVariant()}}, 5},
        // A name inside a comment takes no position.
        {"SELECT COUNT(*) FROM T -- :skip\n WHERE ID > :lo /* :hi */ AND ID < :hi",
         {{":lo", 1}, {":hi", 5}}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QSqlQuery q(tdb.db());
        ASSERT_TRUE(q.prepare(QString::fromLatin1(c.sql))) << q.lastError().text().toStdString();
        int pos = 0;
        for (const auto &[name, value] : c.binds)
            name.isEmpty() ? q.bindValue(pos++, value) : q.bindValue(name, value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), c.expected);
    }
}

TEST_F(FirebirdDriver, preparedOnceRunsManyTimesWithNewValues)
{
    QSqlQuery q(tdb.db());
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO T (ID, NAME, AMOUNT, NOTE) VALUES (?, ?, ?, ?)")));
    for (int id = 100; id < 110; ++id) {
        q.bindValue(0, id);
        q.bindValue(1, QStringLiteral("n%1").arg(id));
        // Odd IDs bind the text 1.25 and even IDs the double id*1.5, so the sum is 5*1.25 for 101
        // to 109 plus 1.5 times the five even IDs.
        q.bindValue(2, id % 2 ? QVariant(QStringLiteral("1.25")) : QVariant(id * 1.5));
        // IDs divisible by 3 bind NULL; 105 is one of them, while 107 gets 107 copies of the
        // letter.
        q.bindValue(3, id % 3 ? QVariant(QStringLiteral("ż").repeated(id)) : QVariant());
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM T WHERE ID >= 100")).toDouble(),
              5 * 1.25 + 1.5 * (100 + 102 + 104 + 106 + 108));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT NOTE FROM T WHERE ID = 107")).toString(),
              QStringLiteral("ż").repeated(107));
    EXPECT_TRUE(tdb.scalar(QStringLiteral("SELECT NOTE FROM T WHERE ID = 105")).isNull());
}

TEST_F(FirebirdDriver, oneQueryObjectServesPreparedAndDirectStatementsInTurn)
{
    QSqlQuery q(tdb.db());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT NAME FROM T WHERE ID = ?")));
    q.addBindValue(3);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Lech"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM T"))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT NAME FROM T WHERE ID = :id")));
    q.bindValue(QStringLiteral(":id"), 5);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Adam"));
    // :id is the statement's only placeholder, so binding position 0 replaces the value bound by
    // name.
    q.bindValue(0, 1);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Zenon"));
}

TEST_F(FirebirdDriver, numRowsAffectedCountsTheRowsWritten)
{
    struct Case {
        const char *sql;
        int rows;
    };
    const Case cases[] = {
        {"UPDATE T SET NAME = 'x' WHERE ID = 99", 0},
        {"UPDATE T SET NAME = 'x' WHERE ID = 1", 1},
        {"UPDATE T SET NAME = 'y' WHERE ID > 1", 4},
        {"INSERT INTO T (ID) VALUES (50)", 1},
        {"DELETE FROM T WHERE ID >= 4", 3},
    };
    // The autocommit pass keeps its changes, so the else branch below restores them before the
    // pass in a transaction. In each pass, ID > 1 touches 2, 3, 4 and 5, and ID >= 4 removes 4, 5
    // and the inserted 50.
    for (bool inTransaction : {false, true}) {
        if (inTransaction) {
            ASSERT_TRUE(tdb.db().transaction());
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.sql);
            QSqlQuery q(tdb.db());
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.sql))) << q.lastError().text().toStdString();
            EXPECT_EQ(q.numRowsAffected(), c.rows);
        }
        if (inTransaction) {
            ASSERT_TRUE(tdb.db().rollback());
        } else {
            // Rows 4 and 5 come back, and ID 50 was already removed by the last case, so the
            // second pass meets the same five rows.
            ASSERT_TRUE(tdb.exec(QStringLiteral("UPDATE OR INSERT INTO T (ID, NAME) VALUES (4, 'a')")) &&
                        tdb.exec(QStringLiteral("UPDATE OR INSERT INTO T (ID, NAME) VALUES (5, 'b')")) &&
                        tdb.exec(QStringLiteral("DELETE FROM T WHERE ID = 50")));
        }
    }
}

TEST_F(FirebirdDriver, polishLettersUpperAndSortWithTheUnicodeCollation)
{
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT UPPER(NAME) FROM T WHERE ID = 2")).toString(),
              QStringLiteral("ŁUKASZ"));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT UPPER(CAST(? AS VARCHAR(30))) FROM RDB$DATABASE"), {QStringLiteral("zażółć gęślą jaźń")}).toString(),
              QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    QStringList names;
    for (const QVariantList &row : tdb.rows(QStringLiteral("SELECT NAME FROM T ORDER BY NAME")))
        names << row[0].toString();
    // The collation puts Ł between L and Z, where plain byte order would sort it after Z. Lower
    // case łucja precedes Łukasz because c sorts before k.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Adam"), QStringLiteral("Lech"), QStringLiteral("łucja"),
                                  QStringLiteral("Łukasz"), QStringLiteral("Zenon")}));
}

TEST_F(FirebirdDriver, badStatementsGiveFirebirdsTextAndCodes)
{
    struct Case {
        const char *sql;
        QVariantList params;
        int sqlcode;
        long gds;
        const char *text;
    };
    // The last case fails in the driver itself before reaching the engine, so its SQL code and GDS
    // code are 0 and the text is the driver's own.
    const Case cases[] = {
        {"SELEC * FROM T", {}, -104, isc_dsql_error, "Token unknown"},
        {"SELECT * FROM NO_SUCH_TABLE", {}, -204, isc_dsql_error, "NO_SUCH_TABLE"},
        {"INSERT INTO T (ID) VALUES (1)", {}, -803, isc_unique_key_violation, "PRIMARY"},
        {"INSERT INTO T (ID, NAME) VALUES (?, ?)", {77, QString(31, u'a')}, -802, isc_arith_except, "truncation"},
        {"UPDATE T SET AMOUNT = ? WHERE ID = 1", {QStringLiteral("dużo")}, -303, isc_dsql_error, "conversion error from string \"dużo\""},
        {"UPDATE T SET ID = ? WHERE ID = 1", {QStringLiteral("3000000000")}, -303, isc_dsql_error, "out of range"},
        // A placeholder left without a value is refused, not run as NULL.
        {"UPDATE T SET NAME = ? WHERE ID = ?", {QStringLiteral("x")}, 0, 0, "Liczba parametrów (1) nie zgadza się z poleceniem (2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QSqlQuery q(tdb.db());
        bool ok = q.prepare(QString::fromLatin1(c.sql));
        // Values are bound only when the prepare succeeded.
        for (qsizetype i = 0; ok && i < c.params.size(); ++i)
            q.bindValue(int(i), c.params[i]);
        // The failure may come from prepare or from exec; either way lastError() must carry the
        // codes.
        EXPECT_FALSE(ok && q.exec());
        const QSqlError e = q.lastError();
        EXPECT_NE(e.type(), QSqlError::NoError);
        EXPECT_EQ(e.nativeErrorCode().toInt(), c.sqlcode) << e.text().toStdString();
        EXPECT_EQ(brym::fb::gdsCode(e), c.gds) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.text), Qt::CaseInsensitive)) << e.text().toStdString();
    }
    // None of the failed statements changed a row or left a transaction open.
    EXPECT_EQ(count(tdb.db()), 5);
    EXPECT_EQ(openTransactions(tdb.db()), 0);
}

TEST_F(FirebirdDriver, numericValuesAreExactUnderEveryPrecisionPolicy)
{
    // The two amounts are bound once as text and once as a double; both must be stored exactly.
    ASSERT_TRUE(tdb.exec(QStringLiteral("UPDATE T SET AMOUNT = ? WHERE ID = 1"), {QStringLiteral("12345.67")}));
    ASSERT_TRUE(tdb.exec(QStringLiteral("UPDATE T SET AMOUNT = ? WHERE ID = 2"), {-0.05}));
    struct Case {
        QSql::NumericalPrecisionPolicy policy;
        QVariant first, second;
    };
    // The integer policies cut off the fraction, so 12345.67 becomes 12345 and -0.05 becomes 0,
    // while HighPrecision keeps the exact text.
    const Case cases[] = {
        {QSql::HighPrecision, QStringLiteral("12345.67"), QStringLiteral("-0.05")},
        {QSql::LowPrecisionDouble, 12345.67, -0.05},
        {QSql::LowPrecisionInt64, qlonglong(12345), qlonglong(0)},
        {QSql::LowPrecisionInt32, 12345, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.policy);
        QSqlQuery q(tdb.db());
        q.setNumericalPrecisionPolicy(c.policy);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT AMOUNT FROM T WHERE ID IN (1, 2) ORDER BY ID")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0), c.first);
        // The field's reported type must match the type the policy makes the value take.
        EXPECT_EQ(q.record().field(0).metaType(), c.first.metaType());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0), c.second);
    }
    QSqlQuery q(tdb.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT AMOUNT FROM T WHERE ID = 1")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("12345.67"));
}

TEST_F(FirebirdDriver, forwardOnlySelectEndsItsTransactionWhenFinishedDestroyedOrRead)
{
    QSqlDatabase db = tdb.db();
    // RunAgain ends the select by running another statement on the same query object.
    enum class End { Finish, Destroy, ReadToEnd, RunAgain };
    for (End end : {End::Finish, End::Destroy, End::ReadToEnd, End::RunAgain}) {
        SCOPED_TRACE(int(end));
        auto q = std::make_unique<QSqlQuery>(db);
        q->setForwardOnly(true);
        ASSERT_TRUE(q->exec(QStringLiteral("SELECT ID FROM T ORDER BY ID")));
        ASSERT_TRUE(q->next());
        // The forward-only select reads from an open cursor, so its transaction stays open until
        // one of the endings below.
        EXPECT_EQ(openTransactions(db), 1);
        switch (end) {
        case End::Finish: q->finish(); break;
        case End::Destroy: q.reset(); break;
        case End::ReadToEnd:
            while (q->next()) {}
            break;
        case End::RunAgain:
            ASSERT_TRUE(q->exec(QStringLiteral("UPDATE T SET NAME = NAME")));
            break;
        }
        EXPECT_EQ(openTransactions(db), 0);
        // The table is free for a definition change by another connection.
        q.reset();
        QSqlDatabase other = tdb.open(QStringLiteral("other"));
        // Each pass adds a differently named column, X0 to X3, so the ALTER fails only if
        // something still holds T open.
        EXPECT_TRUE(TestDatabase::exec(other, QStringLiteral("ALTER TABLE T ADD X%1 INTEGER").arg(int(end))));
    }
}

TEST_F(FirebirdDriver, scrollableSelectKnowsItsSizeAndMovesBothWays)
{
    QSqlQuery q(tdb.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, NAME FROM T ORDER BY ID")));
    // With no transaction left open after exec and the size already known, the moves below run
    // over rows the query already holds.
    EXPECT_EQ(openTransactions(tdb.db()), 0);
    EXPECT_EQ(q.size(), 5);
    ASSERT_TRUE(q.last());
    EXPECT_EQ(q.value(0).toInt(), 5);
    ASSERT_TRUE(q.previous());
    EXPECT_EQ(q.value(QStringLiteral("name")).toString(), QStringLiteral("łucja"));
    ASSERT_TRUE(q.seek(1));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Łukasz"));
    // Rows are numbered 0 to 4, so seeking to 5 is past the end.
    EXPECT_FALSE(q.seek(5));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(FirebirdDriver, definitionsWorkOutsideATransaction)
{
    // The trigger doubles A while active, so the three inserts store 4, 2 and 4, which read back
    // sorted as 2,4,4.
    const char *statements[] = {
        "CREATE TABLE D (A INTEGER)",
        "CREATE TRIGGER D_BI FOR D BEFORE INSERT AS BEGIN NEW.A = NEW.A * 2; END",
        "INSERT INTO D (A) VALUES (2)",
        "ALTER TRIGGER D_BI INACTIVE",
        "INSERT INTO D (A) VALUES (2)",
        "ALTER TRIGGER D_BI ACTIVE",
        "INSERT INTO D (A) VALUES (2)",
    };
    for (const char *sql : statements)
        ASSERT_TRUE(tdb.exec(QString::fromLatin1(sql)));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(A, ',') FROM (SELECT A FROM D ORDER BY A)")).toString(),
              QStringLiteral("2,4,4"));
    ASSERT_TRUE(tdb.exec(QStringLiteral("DROP TABLE D")));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'D'")).toInt(), 0);
}

TEST_F(FirebirdDriver, returningAndProceduresGiveTheirRow)
{
    QSqlQuery q(tdb.db());
    // RETURNING makes the insert yield a row that next() reads, with the expression computed by
    // the engine.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (?, ?) RETURNING ID * 10, NAME")));
    q.bindValue(0, 60);
    q.bindValue(1, QStringLiteral("Ćma"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 600);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Ćma"));
    EXPECT_EQ(count(tdb.db(), QStringLiteral("ID = 60")), 1);
    ASSERT_TRUE(tdb.exec(QStringLiteral("CREATE SEQUENCE G")));
    // Each GEN_ID runs in its own committed statement, so the sequence advances by one per call.
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT GEN_ID(G, 1) FROM RDB$DATABASE")).toLongLong(), 1);
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT GEN_ID(G, 1) FROM RDB$DATABASE")).toLongLong(), 2);
}

TEST_F(FirebirdDriver, commitEndsACursorOfItsTransactionAndCloseEndsEverything)
{
    QSqlDatabase db = tdb.db();
    ASSERT_TRUE(db.transaction());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID FROM T")));
    ASSERT_TRUE(q.next());
    // Committing the explicit transaction also closes the cursor that was read inside it.
    ASSERT_TRUE(db.commit());
    EXPECT_FALSE(q.next());

    QSqlQuery open(db);
    open.setForwardOnly(true);
    ASSERT_TRUE(open.exec(QStringLiteral("SELECT ID FROM T")) && open.next());
    // The open cursor and a new explicit transaction are both live when close() ends the
    // attachment.
    ASSERT_TRUE(db.transaction());
    db.close();
    EXPECT_FALSE(open.next());
    // The query object stays bound to the closed connection, so running a new statement on it
    // fails as well.
    EXPECT_FALSE(open.exec(QStringLiteral("SELECT ID FROM T")));
    EXPECT_FALSE(open.isActive());
    // Reopening the same handle finds all five rows, so close() undid nothing that was already
    // committed.
    ASSERT_TRUE(db.open());
    EXPECT_EQ(count(db), 5);
}

} // namespace
