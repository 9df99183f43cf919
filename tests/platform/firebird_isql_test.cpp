// An independent client (isql-fb) and our driver agree on what a database holds.

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

using brym::test::TestDatabase;

namespace {

// Runs isql-fb on the database with the given input; returns its standard output.
QString runIsql(const TestDatabase &tdb, const QString &input)
{
    // Without isql-fb on the PATH this returns an empty string; each test asserts the program
    // exists first, so in practice an empty result only shows up as a mismatch.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return {};
    QProcess p;
    // -ch UTF8 makes isql read and write UTF-8, matching the toUtf8 and fromUtf8 conversions
    // around the call; the database file is opened directly by its path.
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"),
                   QString::fromLatin1(TestDatabase::kUser), QStringLiteral("-password"),
                   QString::fromLatin1(TestDatabase::kPassword), tdb.path()});
    p.write(input.toUtf8());
    // Closing standard input ends the script, so isql runs what it got and exits instead of
    // waiting for more.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    // On a non-zero exit code the failure message carries isql's standard error; the output read
    // so far is still returned.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "NAME   value" lines of isql's list mode, in order.
QStringList listValues(const QString &output)
{
    QStringList values;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        // In list mode a value follows its column name after a run of spaces, so only the first
        // space splits: "NAME    Łódź" gives "Łódź", and values containing spaces stay whole; a
        // line without a space, or starting with one, is skipped.
        const qsizetype gap = line.indexOf(u' ');
        if (gap > 0)
            values << line.mid(gap).trimmed();
    }
    return values;
}

TEST(FirebirdIsql, readsWhatOurDriverWroteAndWeReadWhatItWrote)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        << "isql-fb is not installed (scripts/deps.sh installs it)";
    TestDatabase tdb(TestDatabase::Empty,
                     QStringLiteral("CREATE TABLE P (ID INTEGER NOT NULL, NAME VARCHAR(40), AMOUNT NUMERIC(15,2), "
                                    "BORN DATE, SEEN TIMESTAMP, NOTE BLOB SUB_TYPE TEXT);"));
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.insertRows(
        QStringLiteral("P"),
        {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("BORN"),
         QStringLiteral("SEEN"), QStringLiteral("NOTE")},
        {{1, QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("12345.67"), QDate(1970, 1, 31),
          QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), QStringLiteral("Notatka: ąę")},
         {2, QVariant(), -0.5, QVariant(), QDate(2000, 2, 29), QVariant()}}));
    tdb.closeAll(); // the embedded engine lets one process at a time have the file

    // The explicit COMMIT makes isql's row 3 durable before our driver opens the file again.
    const QString out = runIsql(tdb, QStringLiteral(
        "SET LIST ON;\nSELECT ID, NAME, AMOUNT, BORN, SEEN, CAST(NOTE AS VARCHAR(40)) AS NOTE FROM P ORDER BY ID;\n"
        "INSERT INTO P (ID, NAME, AMOUNT) VALUES (3, 'Łódź', 0.01);\nCOMMIT;\n"));
    // isql prints NULL as <null>, NUMERIC(15,2) with exactly two decimals and timestamps with four
    // fractional digits, which the expected list spells out value by value.
    EXPECT_EQ(listValues(out),
              (QStringList{QStringLiteral("1"), QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("12345.67"),
                           QStringLiteral("1970-01-31"), QStringLiteral("2024-05-06 07:08:09.0000"),
                           QStringLiteral("Notatka: ąę"), QStringLiteral("2"), QStringLiteral("<null>"),
                           QStringLiteral("-0.50"), QStringLiteral("<null>"),
                           QStringLiteral("2000-02-29 00:00:00.0000"), QStringLiteral("<null>")}))
        << out.toStdString();

    // This checks the other direction: the Polish letters isql sent as UTF-8 come back through our
    // driver unchanged.
    EXPECT_EQ(tdb.rows(QStringLiteral("SELECT NAME, AMOUNT FROM P WHERE ID = 3")),
              (QList<QVariantList>{{QStringLiteral("Łódź"), 0.01}}));
}

} // namespace

namespace {

// A database built from db/schema.sql by our driver: isql-fb sees the same tables, each
// with the same number of rows, and the same constant rows.
TEST(FirebirdIsql, seesTheTablesAndConstantRowsOfTheSchemaAsOurDriverDoes)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        << "isql-fb is not installed (scripts/deps.sh installs it)";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    QStringList ours;
    QString counts;
    // SYSTEM_FLAG = 0 keeps only user relations, and RDB$VIEW_BLR IS NULL drops views, so only
    // tables are listed and counted.
    for (const QVariantList &row : tdb.rows(QStringLiteral(
             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
             "AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME"))) {
        const QString table = row[0].toString();
        ours << table;
        // Table names come from the catalogue, not from a user.
        counts += QStringLiteral("SELECT '%1', COUNT(*) FROM %1;\n").arg(table);
    }
    // At least 55 tables guards against an empty or partly built schema making the comparisons
    // below pass trivially.
    ASSERT_GE(ours.size(), 55);
    QStringList ourCounts;
    for (const QString &table : std::as_const(ours))
        ourCounts << table << tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toString();
    // value(0) gives an empty list if ADostep has no row, which the size assertion below then
    // reports; all of our reads happen before closeAll hands the file to isql.
    const QVariantList access = tdb.rows(QStringLiteral("SELECT Dostep, Wersja, Blokada FROM ADostep")).value(0);
    tdb.closeAll();

    const QString tablesOut = runIsql(tdb, QStringLiteral(
        "SET LIST ON;\nSELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
        "AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME;\n"));
    EXPECT_EQ(listValues(tablesOut), ours);
    EXPECT_EQ(listValues(runIsql(tdb, QStringLiteral("SET LIST ON;\n") + counts)), ourCounts);
    const QStringList isqlAccess = listValues(runIsql(
        tdb, QStringLiteral("SET LIST ON;\nSELECT Dostep, Wersja, Blokada FROM ADostep;\n")));
    ASSERT_EQ(access.size(), 3);
    // isql prints every value as text, so our values are compared as their string forms.
    EXPECT_EQ(isqlAccess, (QStringList{access[0].toString(), access[1].toString(), access[2].toString()}));
}

} // namespace
