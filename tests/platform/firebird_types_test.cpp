// Values of every column type going into the database and back through our driver.

#include "platform/firebird/FbApi.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using brym::test::TestDatabase;

namespace {

// Holds non-ASCII letters, so every case using it checks UTF-8 text through the driver. It is 17
// characters long (6 + space + 5 + space + 4), so in VARCHAR(17) it fills the column exactly.
const QString kPolish = QStringLiteral("Zażółć gęślą jaźń");

// One round trip: the column declaration pasted into CREATE TABLE, the value bound on insert and
// the value expected on reading. The expected value's metatype must also match, so a case such as
// INTEGER bound from "42" checks the conversion on the way in and an int on the way out.
struct TypeCase {
    const char *column;   // declaration of the column
    QVariant value;       // bound
    QVariant expected;    // read back (typed)
};

// gtest prints a parameter through this, so failures show the column declaration instead of the
// struct's raw bytes.
void PrintTo(const TypeCase &c, std::ostream *os) { *os << c.column; }

class TypeRoundTrip : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeRoundTrip, valueAndNullComeBackUnchanged)
{
    const TypeCase &c = GetParam();
    // Each case gets its own empty database whose table T has V declared as the case says.
    TestDatabase tdb(TestDatabase::Empty,
                     QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, V %1);").arg(QString::fromLatin1(c.column)));
    ASSERT_TRUE(tdb.isValid());
    // Row 1 holds the value and row 2 a NULL, so ORDER BY ID reads the value first and the NULL
    // second.
    ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (?, ?)"), {1, c.value}));
    ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (?, ?)"), {2, QVariant()}));

    // The same checks run on a forward-only query and on a scrollable one, so both ways of reading
    // results are covered.
    for (bool forwardOnly : {true, false}) {
        QSqlQuery q(tdb.db());
        q.setForwardOnly(forwardOnly);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT V FROM T ORDER BY ID"))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        // The metatype is checked apart from the value because QVariant equality compares numbers
        // across types, so an int and a qlonglong holding 42 would compare equal.
        EXPECT_EQ(q.value(0).metaType(), c.expected.metaType()) << q.value(0).metaType().name();
        // For CHAR(20) holding "ab", this expects the value without the blanks the server pads the
        // column with.
        EXPECT_EQ(q.value(0), c.expected) << q.value(0).toString().toStdString();
        EXPECT_FALSE(q.isNull(0));
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.isNull(0));
        EXPECT_TRUE(q.value(0).isNull());
        // A NULL still carries the column's type (a null QDate for DATE, for example) rather than
        // an invalid QVariant.
        EXPECT_EQ(q.value(0).metaType(), c.expected.metaType());
        EXPECT_FALSE(q.next());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Firebird, TypeRoundTrip,
    ::testing::Values(
        TypeCase{"SMALLINT", -32768, -32768},
        TypeCase{"INTEGER", 2147483647, 2147483647},
        TypeCase{"BIGINT", qlonglong(-9223372036854775807LL), qlonglong(-9223372036854775807LL)},
        TypeCase{"NUMERIC(15,2)", 12345.67, 12345.67},
        TypeCase{"NUMERIC(15,2)", QStringLiteral("12345.67"), 12345.67},
        TypeCase{"NUMERIC(4,1)", -12.5, -12.5},
        TypeCase{"DECIMAL(18,4)", QStringLiteral("-0.0001"), -0.0001},
        TypeCase{"DOUBLE PRECISION", 1.0 / 3.0, 1.0 / 3.0},
        TypeCase{"FLOAT", 0.1, 0.1},
        TypeCase{"VARCHAR(40)", kPolish, kPolish},
        TypeCase{"VARCHAR(17)", kPolish, kPolish},
        TypeCase{"CHAR(20)", QStringLiteral("ab"), QStringLiteral("ab")},
        TypeCase{"CHAR(4)", QStringLiteral("żółw"), QStringLiteral("żółw")},
        TypeCase{"CHAR(3) CHARACTER SET OCTETS", QByteArray("\x01\x00\xfe", 3), QByteArray("\x01\x00\xfe", 3)},
        TypeCase{"VARCHAR(10) CHARACTER SET OCTETS", QByteArray("\x00\xff\x9c\x01", 4),
                 QByteArray("\x00\xff\x9c\x01", 4)},
        TypeCase{"BLOB SUB_TYPE TEXT", kPolish.repeated(5000), kPolish.repeated(5000)},
        TypeCase{"BLOB SUB_TYPE 0", QByteArray(100000, '\xa5'), QByteArray(100000, '\xa5')},
        TypeCase{"DATE", QDate(2024, 2, 29), QDate(2024, 2, 29)},
        TypeCase{"DATE", QDate(1858, 11, 16), QDate(1858, 11, 16)},
        TypeCase{"TIME", QTime(23, 59, 58, 123), QTime(23, 59, 58, 123)},
        TypeCase{"TIMESTAMP", QDateTime(QDate(2023, 3, 26), QTime(2, 30, 5, 7)),
                 QDateTime(QDate(2023, 3, 26), QTime(2, 30, 5, 7))},
        TypeCase{"TIMESTAMP", QDate(2021, 12, 31), QDateTime(QDate(2021, 12, 31), QTime(0, 0))},
        TypeCase{"BOOLEAN", true, true},
        TypeCase{"INTEGER", QStringLiteral("42"), 42},
        TypeCase{"DATE", QStringLiteral("2020-01-02"), QDate(2020, 1, 2)}),
    [](const ::testing::TestParamInfo<TypeCase> &info) {
        // Test names may hold only letters, digits and underscores, so each other character
        // becomes '_'. For example, case 3 "NUMERIC(15,2)" becomes "3_NUMERIC_15_2_". The index
        // prefix keeps cases with the same column apart.
        std::string name = std::to_string(info.index) + "_" + info.param.column;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Dates the server itself wrote (SQL literals, no conversion of ours on the way in) read
// back as the same days: a shift in the reading alone shows here.
TEST(FirebirdTypes, literalsWrittenByTheServerReadAsTheSameDay)
{
    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("CREATE TABLE T (D DATE, S TIMESTAMP, H TIME);"));
    ASSERT_TRUE(tdb.isValid());
    // The values are SQL literals parsed by the server, so only the driver's reading can move
    // them.
    ASSERT_TRUE(tdb.exec(QStringLiteral(
        "INSERT INTO T (D, S, H) VALUES (DATE '2024-03-15', TIMESTAMP '1899-12-30 23:59:59', TIME '00:00:01')")));
    const QList<QVariantList> rows = tdb.rows(QStringLiteral("SELECT D, S, H FROM T"));
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0].size(), 3);
    EXPECT_EQ(rows[0][0], QVariant(QDate(2024, 3, 15)));
    // The last second of a day, so a shift of even one second on reading lands on another day.
    EXPECT_EQ(rows[0][1], QVariant(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))));
    // One second after midnight, so a shift of more than a second backwards wraps to the end of a
    // day.
    EXPECT_EQ(rows[0][2], QVariant(QTime(0, 0, 1)));
}

} // namespace
