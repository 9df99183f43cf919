#pragma once
// A fresh embedded Firebird database for a test or a suite.
//
//   brym::test::TestDatabase tdb;                  // a new file built from db/schema.sql
//   QSqlDatabase db = tdb.open();                  // connection "Karty", user OTVA
//   tdb.exec("INSERT INTO T (A, B) VALUES (?, ?)", {1, "x"});
//   EXPECT_EQ(tdb.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
//
// Each object makes its own temporary folder holding the database file; the folder goes
// when the object does. FIREBIRD_LOCK must point at a writable folder before the client
// library is first used in the process: the first TestDatabase sets it to a folder that
// lives as long as the process (unless it is set already). ctest runs every test in a
// process of its own; when a test program runs whole, a suite may keep one TestDatabase in
// SetUpTestSuite.
//
// The helpers report failures as GoogleTest failures (ADD_FAILURE) carrying Firebird's
// text, and then return false / an invalid QVariant / no rows.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

namespace brym::test {

class TestDatabase {
public:
    enum Content {
        Schema, // db/schema.sql
        Empty,  // nothing but the database itself
    };

    static constexpr const char *kUser = "OTVA";
    static constexpr const char *kPassword = "wqzd";
    static constexpr const char *kMainConnection = "Karty";

    // Creates the database file, fills it as content says, then runs extraScript (same
    // syntax as db/schema.sql) when given. isValid() tells whether all of it worked.
    explicit TestDatabase(Content content = Schema, const QString &extraScript = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return valid_; }
    QString folder() const { return dir_.path(); }
    QString path() const; // the database file

    // Opens a connection to this database under connectionName (already open on this
    // database, the program's own included: returned as is). A name held open on another
    // database (the program's "Karty" after it opened another file) is not taken over:
    // this database is opened under connectionName + "@" and a number of its own instead,
    // so a connection returned here always reads this database. Connect options go to the
    // driver ("LOCK_TIMEOUT=1"). computerName, when given, is kept on the connection for
    // computerNameOf(): a second connection with another name plays a second computer.
    QSqlDatabase open(const QString &connectionName = QString::fromLatin1(kMainConnection),
                      const QString &computerName = {}, const QString &options = {});
    // The main connection ("Karty", the program's shared connection when that is on this
    // database), opened on first use.
    QSqlDatabase db();
    // Whether the connection is attached to this database's file (embedded or through a
    // server).
    bool holds(const QSqlDatabase &db) const;
    // Closes and removes every connection opened here that is still on this database (say,
    // before another program reads the file: the embedded engine gives a database to one
    // process at a time); a name the program took over for another database is left to it.
    void closeAll();

    static QString computerNameOf(const QSqlDatabase &db);

    // Statements on the main connection, or on the given one; params bind to the '?'
    // placeholders in order.
    bool exec(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});
    static bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});
    static QVariant scalar(const QSqlDatabase &db, const QString &sql,
                           const QVariantList &params = {});
    static QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql,
                                    const QVariantList &params = {});

    // INSERT of one row: column name -> value (names are written into the statement, the
    // values are bound).
    bool insert(const QString &table, const QVariantMap &values);
    // INSERT of many rows with the same columns, in one transaction.
    bool insertRows(const QString &table, const QStringList &columns,
                    const QList<QVariantList> &rows);

    // The text of db/demo.sql, the demo enterprise, to pass as extraScript; a file that
    // cannot be read fails the test.
    static QString demoScript();

    // The folder FIREBIRD_LOCK points at (set by the first call).
    static QString lockFolder();

private:
    bool build(Content content, const QString &extraScript);

    QTemporaryDir dir_;
    int number_ = 0; // makes this database's own connection names
    QStringList connections_;
    bool valid_ = false;
};

} // namespace brym::test
