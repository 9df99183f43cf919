// SQL scripts: splitting into statements, and running them until the first failure.

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbScript.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSqlError>

using brym::fb::ScriptStatement;
using brym::test::TestDatabase;

namespace {

// A case pairs a script with the statements it must split into: each has a kind, its text trimmed
// of the terminator, surrounding blanks and outer comments, and the 1-based line of its first
// character.
struct SplitCase {
    const char *name;
    const char *script;
    std::vector<std::tuple<ScriptStatement::Kind, const char *, int>> expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class ScriptSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplit, givesTheStatementsWithTheirLines)
{
    const SplitCase &c = GetParam();
    const QList<ScriptStatement> got = brym::fb::splitScript(QString::fromUtf8(c.script));
    // Asserting the size first keeps the indexing of expected below in range.
    ASSERT_EQ(got.size(), qsizetype(c.expected.size()));
    for (qsizetype i = 0; i < got.size(); ++i) {
        const auto &[kind, text, line] = c.expected[i];
        EXPECT_EQ(got[i].kind, kind) << i;
        EXPECT_EQ(got[i].text, QString::fromUtf8(text)) << i;
        EXPECT_EQ(got[i].line, line) << i;
    }
}

constexpr auto Sql = ScriptStatement::Sql;
constexpr auto Commit = ScriptStatement::Commit;
constexpr auto Rollback = ScriptStatement::Rollback;

// The cases cover terminators inside comments and quotes (doubled quotes included), SET TERM
// blocks whose inner semicolons and commented-out terminators do not split, settings that produce
// no statement, COMMIT and ROLLBACK in any case with an optional WORK, a missing final terminator,
// and input that holds nothing.
INSTANTIATE_TEST_SUITE_P(
    Firebird, ScriptSplit,
    ::testing::Values(
        SplitCase{"plain", "CREATE TABLE A (X INTEGER);\n\n  INSERT INTO A VALUES (1) ;",
                  {{Sql, "CREATE TABLE A (X INTEGER)", 1}, {Sql, "INSERT INTO A VALUES (1)", 3}}},
        SplitCase{"comments", "-- a; b\n/* c;\n d; */ SELECT 1 /* ; */ FROM T; -- e;\n",
                  {{Sql, "SELECT 1 /* ; */ FROM T", 3}}},
        SplitCase{"quotes", "INSERT INTO A VALUES ('a;b''c -- d', \"x;y\");\nSELECT '/*' FROM T;",
                  {{Sql, "INSERT INTO A VALUES ('a;b''c -- d', \"x;y\")", 1}, {Sql, "SELECT '/*' FROM T", 2}}},
        SplitCase{"set term",
                  "SET TERM ^ ;\nCREATE TRIGGER TR FOR A AS\nBEGIN\n  X = 1; -- ^ not here\nEND^\n"
                  "SET TERM ; ^\nSELECT 1 FROM T;",
                  {{Sql, "CREATE TRIGGER TR FOR A AS\nBEGIN\n  X = 1; -- ^ not here\nEND", 2},
                   {Sql, "SELECT 1 FROM T", 7}}},
        SplitCase{"transactions and ignored settings",
                  "SET SQL DIALECT 3;\nSET NAMES UTF8;\nCOMMIT;\ncommit work;\nROLLBACK ;\nSET GENERATOR G TO 5;",
                  {{Commit, "COMMIT", 3}, {Commit, "commit work", 4}, {Rollback, "ROLLBACK", 5},
                   {Sql, "SET GENERATOR G TO 5", 6}}},
        SplitCase{"no final terminator", "SELECT 1 FROM T;\nSELECT 2 FROM T\n",
                  {{Sql, "SELECT 1 FROM T", 1}, {Sql, "SELECT 2 FROM T", 2}}},
        SplitCase{"empty", "  \n-- nothing\n;;", {}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) {
        // gtest accepts only letters, digits and underscores in parameter names, so spaces in the
        // case names become underscores.
        std::string name = info.param.name;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(FirebirdScript, runsDefinitionsTriggersAndRowsTogether)
{
    TestDatabase tdb(TestDatabase::Empty);
    ASSERT_TRUE(tdb.isValid());
    // The trigger numbers rows from the generator; the semicolons inside the string literal and
    // the block comment must not split, COMMIT WORK keeps the first two rows and ROLLBACK drops
    // the third.
    const char *script = R"(
CREATE TABLE A (ID INTEGER NOT NULL, NAME VARCHAR(20));
CREATE GENERATOR GEN_A;
SET TERM ^ ;
CREATE TRIGGER A_BI FOR A BEFORE INSERT AS
BEGIN
  IF (NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_A, 1); /* numbered; here */
END^
SET TERM ; ^
INSERT INTO A (ID, NAME) VALUES (0, 'Żaneta; pierwsza');
INSERT INTO A (ID, NAME) VALUES (0, 'druga');
COMMIT WORK;
INSERT INTO A (ID, NAME) VALUES (0, 'wycofana');
ROLLBACK;
)";
    QSqlDatabase db = tdb.db();
    const QSqlError e = brym::fb::runScript(db, QString::fromUtf8(script));
    ASSERT_FALSE(e.isValid()) << e.text().toStdString();
    const QList<QVariantList> rows = tdb.rows(QStringLiteral("SELECT ID, NAME FROM A ORDER BY ID"));
    // The generator starts at zero and GEN_ID adds one before returning, so the committed rows get
    // IDs 1 and 2, and the rolled-back row is absent.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{1, QStringLiteral("Żaneta; pierwsza")}));
    EXPECT_EQ(rows[1], (QVariantList{2, QStringLiteral("druga")}));
}

TEST(FirebirdScript, stopsAtTheFailingStatementAndNamesIt)
{
    TestDatabase tdb(TestDatabase::Empty);
    ASSERT_TRUE(tdb.isValid());
    const char *script =
        "CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY);\n" // 1
        "INSERT INTO A VALUES (1);\n"                           // 2
        "COMMIT;\n"                                             // 3
        "INSERT INTO A VALUES (2);\n"                           // 4
        "-- the duplicate\n"                                    // 5
        "INSERT INTO A\n"                                       // 6
        "  VALUES (1);\n"                                       // 7
        "CREATE TABLE NEVER (X INTEGER);\n";                    // 8
    QSqlDatabase db = tdb.db();
    // An invalid QSqlError means every statement ran; otherwise the error describes the first one
    // that failed.
    const QSqlError e = brym::fb::runScript(db, QString::fromUtf8(script));
    ASSERT_TRUE(e.isValid());
    EXPECT_TRUE(e.text().contains(QStringLiteral("wierszu 6"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("INSERT INTO A VALUES (1)"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.text().toStdString();
    // -803 is the engine's SQL code for a primary or unique key violation, taken from the returned
    // error.
    EXPECT_EQ(brym::fb::sqlCode(e), -803);
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(ID) FROM A")).toString(), QStringLiteral("1"));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NEVER'")).toInt(), 0);
    EXPECT_TRUE(db.transaction()) << "the script left no transaction open";
    db.rollback();

    // A file that cannot be read yields an error whose text names the file.
    const QSqlError missing = brym::fb::runScriptFile(db, tdb.folder() + QStringLiteral("/none.sql"));
    EXPECT_TRUE(missing.text().contains(QStringLiteral("none.sql"))) << missing.text().toStdString();
}

} // namespace

namespace {

// A definition the engine refuses only when it is committed (the table is in use by another
// connection) still stops the script at that statement and leaves no transaction open.
TEST(FirebirdScript, definitionRefusedAtCommitStopsTheScriptAndLeavesNothingOpen)
{
    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("CREATE TABLE A (ID INTEGER);"));
    ASSERT_TRUE(tdb.isValid());
    // A second connection reads A, which keeps the table in use, so dropping it is refused when
    // the drop is committed.
    QSqlDatabase other = tdb.open(QStringLiteral("other"), QStringLiteral("KOMP2"));
    ASSERT_EQ(TestDatabase::scalar(other, QStringLiteral("SELECT COUNT(*) FROM A")).toInt(), 0);

    QSqlDatabase db = tdb.db();
    const QSqlError e = brym::fb::runScript(db, QStringLiteral("CREATE TABLE B (X INTEGER);\n"
                                                               "DROP TABLE A;\n"
                                                               "CREATE TABLE NEVER (X INTEGER);\n"));
    ASSERT_TRUE(e.isValid());
    EXPECT_TRUE(e.text().contains(QStringLiteral("wierszu 2"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("DROP TABLE A"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("in use"))) << e.text().toStdString();
    EXPECT_TRUE(db.transaction()) << "the script left no transaction open";
    db.rollback();
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(TRIM(RDB$RELATION_NAME), ',') FROM "
                                        "(SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                        "ORDER BY RDB$RELATION_NAME)")).toString(),
              QStringLiteral("A,B"));
}

} // namespace
