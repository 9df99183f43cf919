/*
 * Tests the report expression evaluator, which turns expression text into a typed result: integer,
 * float, string, boolean or an error. The tests cover operators and built-ins, aggregates
 * accumulated over repeated DoAggregate calls, named entries of a TRpEvEnvironment, fields of SQL
 * datasets, the built-in function library, number masks of RpFormatFloat and a bound on nesting
 * depth. Most checks go through evaluate, which builds a fresh evaluator, attaches an optional
 * environment and dataset list, prepares the text and reads Value. Mistakes in an expression come
 * back as error-kind results, while integer overflow and an unprepared evaluator throw.
 */
#include "reportengine/base/RpError.h"
#include "reportengine/expr/RpExpr.h"
#include "printouts/dataset/RpSqlDataSet.h"
#include "reportengine/base/RpFormatFloat.h"
#include "reportengine/base/RpMessages.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// One-letter builders of expected results keep the case tables short; each forwards to the
// matching TRpEvResult factory.
TRpEvResult I(qint32 v) { return TRpEvResult::Integer(v); }
TRpEvResult F(double v) { return TRpEvResult::Float(v); }
TRpEvResult S(const char *s) { return TRpEvResult::String(QString::fromUtf8(s)); }
TRpEvResult B(bool b) { return TRpEvResult::Bool(b); }
TRpEvResult E(const char *s) { return TRpEvResult::Error(QString::fromUtf8(s)); }

std::string show(const TRpEvResult &r)
{
    // The label is chosen by using r.kind as an index, so this array is read in the order of the
    // kind values.
    static const char *const kinds[] = {"int", "float", "string", "bool", "error"};
    return std::string(kinds[r.kind]) + " " + RpResultToText(r).toStdString();
}

// A fresh evaluator per call means no aggregate or prepared state carries over between calls. With
// env and sets left null, any name that is not a built-in gives an "Unknown function" error, as
// the FOO and unknownname cases show.
TRpEvResult evaluate(const QString &text, TRpEvEnvironment *env = nullptr,
                     const brym::RpDataSetList *sets = nullptr)
{
    TRpEvaluator ev;
    ev.SetEnvironment(env);
    ev.SetDataSets(sets);
    ev.Prepare(text);
    return ev.Value();
}

// The cases show the typing rules. Division always yields a float (8/2*4 = 16.0). Plus with a
// string operand concatenates: '5'+3 gives "53" and (1=1)+5 gives "True5". AND and OR on integers
// work bitwise (6 and 3 = 2, 6 or 3 = 7), and AND binds tighter, so 1 or 2 and 4 is 1 or 0 = 1.
TEST(RpExpr, Expressions)
{
    // An integer literal beyond 32 bits becomes a float (9999999999), while 2147483647 stays an
    // integer. An empty expression yields a single space. A name followed by a space before its
    // bracket is looked up with the space, so "IF (" is unknown as "IF ".
    struct Case {
        // DIV(-7,2) = -3 and INT(-2.7) = -2 both cut toward zero, and FRAC(-2.25) keeps the sign.
        // COPY counts from 1 and treats a start of 0 like 1, so COPY('abcdef',3,10) is "cdef". A
        // start past the end gives an empty string.
        const char *text;
        // In FORMATNUMERIC, ',' groups digits with a space and ';' separates the positive and
        // negative sections, so -3.25 with '0.0;(0.0)' gives "(3.3)". Inside the expression
        // literal a doubled quote stands for one quote. The mask '''nr ''0' therefore reaches the
        // formatter as 'nr '0: quoted text, then a digit.
        TRpEvResult expected;
    } cases[] = {
        {"", S(" ")},
        {"1+2*3", I(7)},
        {"10-4+3", I(9)},
        {"10-4-3", I(3)},
        {"8/2*4", F(16)},
        {"8/2/4", F(1)},
        {"7/2", F(3.5)},
        {"-2*3", I(-6)},
        {"1=1", B(true)},
        {"'abc'<'abd'", B(true)},
        {"'ab'<'abc'", B(true)},
        {"'B'<'a'", B(true)},
        {"'ś'<'ł'", B(true)},   // byte order of the single-byte code page
        {"'ó'>'ł'", B(true)},
        {"'Wię'>='Wiś'", B(true)},
        {"'5'+3", S("53")},
        {"1+2.5", F(3.5)},
        {"2.5*'x'", E("Cannot multiply string expressions")},
        {"not (1=2)", B(true)},
        {"not 5", E("Invalid use of NOT")},
        {"NOTE", E("Invalid use of NOT")},
        {"(1=1) and (2>3)", B(false)},
        {"(1=1) OR (2>3)", B(true)},
        {"1 or 2 and 4", I(1)},                 // AND binds tighter than OR
        {"(1=1) or (1=1) and (1=2)", B(true)},
        {"6 and 3", I(2)},
        {"6 or 3", I(7)},
        {"1.5 or 2.5", E("Operator OR is not compatible with numeric expressions")},
        {"'a' and 'b'", E("Operator AND is not compatible with string expressions")},
        {"(1=1)<(1=1)", E("Operator < is not compatible with boolean expressions")},
        {"(1=1)+(1=1)", E("Cannot add boolean expressions")},
        {"'a'-'b'", E("Cannot subtract string expressions")},
        {"'a'/'b'", E("Cannot divide string expressions")},
        {"(1=1)=(2=2)", B(true)},
        {"1/0", E("Cannot divide by 0")},
        {"1.0/0.0", E("Cannot divide by 0")},
        {"(1=1)+5", S("True5")},
        {"1=1=1", E("Illegal character in numeric contant \"1=1\"")},
        {"'abc", E("Missing '")},
        {"(1+2", E("Missing )")},
        {"[Name", E("Missing ]")},
        {"12x", E("Illegal character in numeric contant \"12x\"")},
        {"9999999999", F(9999999999.0)},
        {"2147483647", I(2147483647)},
        {"1.2.3", E("Illegal character in numeric contant \"1.2.3\"")},
        {"FOO(1)", E("Unknown function : FOO")},
        {"IF (1=1,2,3)", E("Unknown function : IF ")},
        {"IF(1=1,'a',2)", S("a")},
        {"IF(1=2,'a',2)", I(2)},
        {"IF(1,2,3)", E("Wrong arguments for IF")},
        {"IF(1=1,2)", E("Wrong arguments for IF")},
        {"if(1=1,'x,y',2)", S("x,y")},
        {"DIV(7,2)", I(3)},
        {"DIV(7.5,2)", I(4)},
        {"DIV(6.5,2)", I(3)},
        {"DIV(-7,2)", I(-3)},
        {"DIV(1,0)", E("Division by Zero")},
        {"DIV('a',1)", E("Wrong arguments for DIV")},
        {"INT(-2.7)", I(-2)},
        {"INT(5)", I(5)},
        {"INT('5')", E("Wrong arguments for INT")},
        {"INT(1e12)", E("Wrong arguments for INT")},
        {"FRAC(-2.25)", F(-0.25)},
        {"FRAC(3)", F(0)},
        {"SQRT(-1)", E("Invalid argument to SQRT function")},
        {"SQRT(16)", F(4)},
        {"SQRT('x')", E("Invalid argument to SQRT function")},
        {"TYPEOF('x')", S("STRING")},
        {"TYPEOF(1)", S("INTEGER")},
        {"TYPEOF(1.5)", S("FLOAT")},
        {"TYPEOF(1=1)", S("BOOLEAN")},
        {"TYPEOF(1/0)", S("ERROR")},
        {"TYPEOF(1,2)", E("Wrong arguments for TypeOf")},
        {"COPY('abcdef',0,2)", S("ab")},
        {"COPY('abcdef',3,10)", S("cdef")},
        {"COPY('abcdef',9,1)", S("")},
        {"COPY('abcdef',1.0,2)", E("Wrong arguments for COPY")},
        {"COUNT(1)", E("COUNT - Too many arguments")},
        {"COUNT", I(0)},
        {"STR(12)", S("12")},
        {"STR(2.5)", S("2.5")},
        {"STR(1=1)", S("True")},
        {"STR('x')", E("Conversion error")},
        {"UPPER('łódź')", S("ŁÓDŹ")},
        {"LOWER('ŁÓDŹ')", S("łódź")},
        {"PRETTY('jAN kOWALSKI')", S("Jan kowalski")},
        {"UPPER(5)", E("5")},
        {"UPPER()", E("Missing argument for UPPER")},
        {"TRUE", B(true)},
        {"false", B(false)},
        {"TRUE(1)", E("Too many arguments")},
        {"TIME(1)", E("Too many arguments")},
        {"FORMATNUMERIC('#,##0.00',1234567.891)", S("1 234 567.89")},
        {"FORMATNUMERIC('0.000',2)", S("2.000")},
        {"FORMATNUMERIC('#.##',0.5)", S(".5")},
        {"FORMATNUMERIC('0.0;(0.0)',-3.25)", S("(3.3)")},
        {"FORMATNUMERIC('0.00E+00',12345)", S("1.23E+04")},
        {"FORMATNUMERIC('''nr ''0',7)", S("nr 7")},
        {"FORMATNUMERIC(1,2)", E("Wrong arguments for FORMATNUMERIC")},
        {"unknownname", E("Unknown function : unknownname")},
        {"[AppName]=[appname]", B(true)},
        {"2 *3", I(6)},
        {"IF(1=1,2,3", E("Unknown function : ")},
        {"#", E("Error in expression : #")},
    };
    for (const Case &c : cases) {
        const TRpEvResult r = evaluate(QString::fromUtf8(c.text));
        EXPECT_TRUE(r == c.expected) << c.text << " gave " << show(r) << ", expected "
                                     << show(c.expected);
    }
}

// A sign right after an operator belongs to the following operand: 5--3 = 5-(-3) = 8, 1-+2 = -1,
// and 3<-1 compares with -1. An exponent sign stays inside the numeric literal, so 10-1e-5
// subtracts 0.00001 rather than splitting into 10-1e and -5.
TEST(RpExpr, SignsAfterOperatorsAreUnary)
{
    struct Case {
        const char *text;
        TRpEvResult expected;
    } cases[] = {
        {"5--3", I(8)},
        {"5 - -3", I(8)},
        {"2*-3", I(-6)},
        {"8/-2*4", F(-16)},
        {"1e-5", F(1e-5)},
        {"2.5E+2", F(250)},
        {"1e-5*2", F(2e-5)},
        {"10-1e-5", F(10 - 1e-5)},
        {"(1=1) or -1", E("Operator OR is not compatible with string expressions")},
        {"IF(1=1,-2,3)", I(-2)},
        {"-(2+3)", I(-5)},
        {"1--2+3", I(6)},
        {"1-+2", I(-1)},
        {"3<-1", B(false)},
    };
    for (const Case &c : cases) {
        const TRpEvResult r = evaluate(QString::fromUtf8(c.text));
        EXPECT_TRUE(r == c.expected) << c.text << " gave " << show(r) << ", expected "
                                     << show(c.expected);
    }
}

// Integer results outside the signed 32-bit range throw ERpIntOverflow instead of giving an error
// result. The cases are 2147483647+1, -2147483649, 65536*65536 = 2^32, and -2147483648 div -1 =
// 2147483648. A float operand keeps the sum out of integer arithmetic, so 2147483647+1.0 gives
// 2147483648.0.
TEST(RpExpr, IntegerOverflowIsCaught)
{
    for (const char *text : {"2147483647+1", "0-2147483647-2", "65536*65536", "DIV(0-2147483647-1,-1)"})
        EXPECT_THROW(evaluate(QString::fromLatin1(text)), ERpIntOverflow) << text;
    EXPECT_TRUE(evaluate("2147483647+1.0") == F(2147483648.0));
}

// Value throws ERpError both before any Prepare and after Unprepare; the first case also carries
// the message "Evaluator not prepared".
TEST(RpExpr, UnpreparedEvaluatorRaises)
{
    TRpEvaluator ev;
    try {
        ev.Value();
        FAIL() << "no exception";
    } catch (const ERpError &e) {
        EXPECT_EQ(e.message(), "Evaluator not prepared");
    }
    ev.Prepare("1");
    ev.Unprepare();
    EXPECT_THROW(ev.Value(), ERpError);
}

// Before each DoAggregate, the entry X gets the next value of the series, so the aggregate sees
// one value per call. Worked example: COUNT+SUM(X)*10 over 1, 2 is 2 + 3*10 = 32. A boolean among
// integers adds nothing (1, true, 2 sums to 3), and a string turns SUM into an error. Strings
// compare in single-byte code page order, so MIN of ł, ś, łb is ś.
TEST(RpExpr, AggregatesAccumulateUntilReset)
{
    struct Case {
        const char *text;
        std::vector<TRpEvResult> values; // fed through the environment entry X
        TRpEvResult expected;
    } cases[] = {
        {"SUM(X)", {I(1), I(2), I(3)}, I(6)},
        {"SUM(X)", {F(1.5), F(2)}, F(3.5)},
        {"SUM(X)", {I(1), S("a")}, E("Wrong arguments for SUM")},
        {"SUM(X)", {I(1), B(true), I(2)}, I(3)},
        {"AVERAGE(X)", {I(1), I(2)}, F(1.5)},
        {"MAX(X)", {S("b"), S("a")}, S("b")},
        {"MAX(X)", {S("ł"), S("ś")}, S("ł")},
        {"MIN(X)", {S("ł"), S("ś"), S("łb")}, S("ś")},
        {"MIN(X)", {B(true), B(false)}, B(false)},
        {"MIN(X)", {I(5), I(-2), I(3)}, I(-2)},
        {"MAX(X)", {F(1.5), F(7.25)}, F(7.25)},
        {"COUNT", {I(0), I(0), I(0), I(0)}, I(4)},
        {"COUNT+SUM(X)*10", {I(1), I(2)}, I(32)},
        {"IF(X>1,SUM(X),SUM(X))", {I(1), I(2)}, I(3)},
    };
    for (const Case &c : cases) {
        TRpEvEnvironment env;
        // The environment is prepared before GetFunctionElement is used, because an unprepared
        // environment returns null there, as the Environments test shows.
        env.AddFunction("X", "0");
        TRpEvaluator ev;
        ev.SetEnvironment(&env);
        env.Prepare();
        ev.Prepare(QString::fromUtf8(c.text));
        EXPECT_TRUE(ev.IsAggregate()) << c.text;
        for (const TRpEvResult &v : c.values) {
            TRpEvEnvironment::SetResultConstant(env.GetFunctionElement("X"), v);
            ev.DoAggregate();
        }
        const TRpEvResult r = ev.Value();
        EXPECT_TRUE(r == c.expected) << c.text << " gave " << show(r);
        ev.Reset();
        const TRpEvResult afterReset = ev.Value();
        // Reset zeroes the accumulated value but leaves the evaluator prepared: AVERAGE then reads
        // as float 0 and the other aggregates as integer 0.
        EXPECT_TRUE(afterReset == (QByteArray(c.text).startsWith("AVERAGE") ? F(0) : I(0)))
            << c.text << " after reset gave " << show(afterReset);
        ev.Unprepare();
        env.Unprepare();
    }
    // An expression without an aggregate function reports IsAggregate false.
    TRpEvaluator plain;
    plain.Prepare("1+2");
    EXPECT_FALSE(plain.IsAggregate());
}

// The first DoAggregate stores 2147483647. Adding it again would give 4294967294, which does not
// fit in 32 bits, so the second call throws.
TEST(RpExpr, SumOverflowIsCaught)
{
    TRpEvEnvironment env;
    env.AddFunction("X", "2147483647");
    env.Prepare();
    TRpEvaluator ev;
    ev.SetEnvironment(&env);
    ev.Prepare("SUM(X)");
    ev.DoAggregate();
    EXPECT_THROW(ev.DoAggregate(), ERpIntOverflow);
    env.Unprepare();
}

// Names are stored in upper case. Adding an existing name such as pagenumber keeps the first
// expression, so Names has four entries and Data()[0] is still "0". Lookups ignore case (twice,
// [Twice], ReportTitle). After the string set on PAGENUMBER, the entry still evaluates to 3.
TEST(RpExpr, Environments)
{
    TRpEvEnvironment env;
    env.AddFunction("PAGENUMBER", "0");
    env.AddFunction("REPORTTITLE", "''");
    // SELF refers to itself; evaluating it gives a "Recursive calls not allowed" error result
    // instead of recursing.
    env.AddFunction("Self", "SELF+1");
    env.AddFunction("Twice", "PageNumber*2");
    env.AddFunction("pagenumber", "99"); // an existing name keeps its first expression
    EXPECT_EQ(env.Names(), QStringList({"PAGENUMBER", "REPORTTITLE", "SELF", "TWICE"}));
    ASSERT_FALSE(env.Data().isEmpty());
    EXPECT_EQ(env.Data()[0], "0");

    // Entries have elements only between Prepare and Unprepare: GetFunctionElement returns null
    // before Prepare and again after Unprepare.
    EXPECT_EQ(env.GetFunctionElement("PAGENUMBER"), nullptr) << "not prepared yet";
    env.Prepare();
    TRpEvEnvironment::SetIntegerConstant(env.GetFunctionElement("PAGENUMBER"), 3);
    TRpEvEnvironment::SetStringConstant(env.GetFunctionElement("REPORTTITLE"), "Wykaz");
    TRpEvEnvironment::SetStringConstant(env.GetFunctionElement("PAGENUMBER"), "ignored");

    struct Case {
        const char *text;
        TRpEvResult expected;
    } cases[] = {
        {"PAGENUMBER", I(3)},
        {"twice+1", I(7)},
        {"ReportTitle+' '+STR(PageNumber)", S("Wykaz 3")},
        {"SELF", E("Recursive calls not allowed")},
        {"[Twice]", I(6)},
        {"AppName()", TRpEvResult::String(QCoreApplication::applicationName())},
        {"TYPEOF(AppStartDate)", S("STRING")},
        {"Missing", E("Unknown function : Missing")},
    };
    for (const Case &c : cases) {
        const TRpEvResult r = evaluate(QString::fromUtf8(c.text), &env);
        EXPECT_TRUE(r == c.expected) << c.text << " gave " << show(r);
    }
    // TWICE is PageNumber*2 = 3*2 = 6; a name the environment lacks gives an error-kind value
    // rather than throwing.
    EXPECT_TRUE(env.GetFunctionValue("twice") == I(6));
    EXPECT_EQ(env.GetFunctionValue("nothing").kind, rpvError);

    // An entry added to a prepared environment is usable at once.
    env.AddFunction("Later", "TWICE+PAGENUMBER");
    // An entry added after Prepare evaluates at once: TWICE+PAGENUMBER = 6 + 3 = 9. DeleteFunction
    // matches "later" regardless of case.
    EXPECT_TRUE(evaluate("LATER", &env) == I(9));
    env.DeleteFunction("later");
    EXPECT_TRUE(evaluate("LATER", &env) == E("Unknown function : LATER"));
    env.Unprepare();
    EXPECT_EQ(env.GetFunctionElement("PAGENUMBER"), nullptr);
}

// The library lists the built-ins in a fixed order. Find ignores case ("if" finds IF). The
// description holds the call syntax and its explanation, separated by '|'.
TEST(RpExpr, FunctionLibraryHoldsTheBuiltIns)
{
    QStringList names;
    for (const TRpLibraryEntry &e : TRpFunctionLibrary::Instance().Entries())
        names << e.name;
    EXPECT_EQ(names, QStringList({"IF", "STR", "UPPER", "LOWER", "PRETTY", "TIME", "DATE", "COPY",
                                  "SUM", "COUNT", "MAX", "MIN", "AVERAGE", "TRUE", "FALSE", "INT",
                                  "FRAC", "SQRT", "DIV", "TYPEOF", "FORMATNUMERIC"}));
    const TRpLibraryEntry *iff = TRpFunctionLibrary::Instance().Find("if");
    ASSERT_NE(iff, nullptr);
    EXPECT_EQ(iff->description,
              "IF(<Exp>, <X>, <Y>)|Returns <X> or <Y> depending on the boolean expression <Exp>");
    EXPECT_EQ(iff->signature, "5BVV");
}

// Fields of datasets over a table of the embedded Firebird fixture.
class RpExprFields : public ::testing::Test {
protected:
    // Each test gets a fresh database with three rows and a SELECT ordered by age. After open, the
    // dataset already stands on its first record, Nowak (30), which the field tests read without
    // calling first.
    void SetUp() override
    {
        tdb = std::make_unique<brym::test::TestDatabase>(
            brym::test::TestDatabase::Empty,
            "CREATE TABLE OSOBY (NAZWISKO VARCHAR(40), WIEK INTEGER, PLACA DOUBLE PRECISION);");
        ASSERT_TRUE(tdb->isValid());
        ASSERT_TRUE(tdb->insertRows("OSOBY", {"NAZWISKO", "WIEK", "PLACA"},
                                    {{"Kowalski", 40, 3500.5},
                                     {"Nowak", 30, 4200.25},
                                     {QString::fromUtf8("Wiśniewska"), 50, 5100.0}}));
        QSqlQuery select(tdb->db());
        ASSERT_TRUE(select.prepare("SELECT nazwisko, wiek, placa FROM osoby ORDER BY wiek"));
        people = std::make_unique<brym::RpSqlDataSet>("OSOBY", std::move(select));
        ASSERT_TRUE(people->open());
        sets = {people.get()};
    }
    // The dataset, whose query runs over tdb's connection, is released before the database
    // fixture.
    void TearDown() override
    {
        people.reset();
        tdb.reset();
    }
    std::unique_ptr<brym::test::TestDatabase> tdb;
    std::unique_ptr<brym::RpSqlDataSet> people;
    // Holds a pointer to *people, which stays valid until TearDown.
    brym::RpDataSetList sets;
};

// Field names match regardless of case and may be qualified by the dataset name, with or without
// brackets. An unknown qualifier is reported as an unknown function. On Nowak's record, wiek+1 =
// 31 and PLACA*2 = 4200.25*2 = 8400.5.
TEST_F(RpExprFields, FieldsByNameAndQualified)
{
    EXPECT_EQ(people->recordCount(), 3);
    struct Case {
        const char *text;
        TRpEvResult expected;
    } cases[] = {
        {"NAZWISKO", S("Nowak")},
        {"osoby.wiek+1", I(31)},
        {"[OSOBY.PLACA]*2", F(8400.5)},
        {"INNE.WIEK", E("Unknown function : INNE.WIEK")},
    };
    for (const Case &c : cases) {
        const TRpEvResult r = evaluate(QString::fromUtf8(c.text), nullptr, &sets);
        EXPECT_TRUE(r == c.expected) << c.text << " gave " << show(r);
    }
}

// Each evaluator takes one value per record as the loop steps the dataset: SUM(WIEK) = 40+30+50 =
// 120 and COUNT = 3. The average is a float, so it is compared with a tolerance.
TEST_F(RpExprFields, AggregatesWalkTheRecords)
{
    TRpEvaluator sum, avg, max, count;
    for (TRpEvaluator *ev : {&sum, &avg, &max, &count})
        ev->SetDataSets(&sets);
    sum.Prepare("SUM(WIEK)");
    avg.Prepare("AVERAGE(PLACA)");
    max.Prepare("MAX(NAZWISKO)");
    count.Prepare("COUNT");
    for (people->first(); !people->eof(); people->next())
        for (TRpEvaluator *ev : {&sum, &avg, &max, &count})
            ev->DoAggregate();
    EXPECT_TRUE(sum.Value() == I(120));
    EXPECT_NEAR(avg.Value().floatValue, (3500.5 + 4200.25 + 5100) / 3, 1e-9);
    EXPECT_TRUE(max.Value() == S("Wiśniewska"));
    EXPECT_TRUE(count.Value() == I(3));
}

} // namespace

namespace {

// '0' rounds to whole digits (2.5 to 3, 3.7 to 4) and an empty mask prints the plain value. A
// value rounding to zero prints without a sign (-0.001 gives "0.00"), and a third section supplies
// the text for 0. Exponent masks keep one leading digit, so 99.99 rounds to 1.0E+2. An
// unterminated quote or a NaN throws.
TEST(RpFormatFloat, Masks)
{
    struct Case {
        const char *mask;
        double value;
        const char *expected;
    } cases[] = {
        {"", 2.5, "2.5"},
        {"0", 2.5, "3"},
        {"0", 3.7, "4"},
        {"#,##0", 1234567, "1 234 567"},
        {"#,##0.00", -1234.5, "-1 234.50"},
        {"0.00", -0.001, "0.00"},
        {"000", 7, "007"},
        {"#", 0, "0"},
        {"0.0;(0.0);'zero'", 0, "zero"},
        {"0.0;(0.0)", -2, "(2.0)"},
        {"0.###", 1.5, "1.5"},
        {"0.00E+00", 0.000123, "1.23E-04"},
        {"0.0E+0", 99.99, "1.0E+2"},
        {"'Razem: '0.00' zł'", 12.5, "Razem: 12.50 zł"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(brym::RpFormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
    EXPECT_THROW(brym::RpFormatFloat("'x", 1), ERpError);
    EXPECT_THROW(brym::RpFormatFloat("0", std::nan("")), ERpError);
}

} // namespace

#include "fuzz/FuzzInputs.h"

#include <QElapsedTimer>

namespace {

// Nesting past the compiler's bound gives one error result at once, instead of running
// out of stack (60 000 parentheses) or taking seconds (10 000 leading signs); nesting
// within it still evaluates.
TEST(RpExpr, NestingIsBounded)
{
    const TRpEvResult tooDeep = E("Error in expression : nested too deeply");
    QString sum = QStringLiteral("1");
    // This builds a flat sum of 300 ones. It has to evaluate to 300, which shows that the bound
    // limits depth, not expression length.
    for (int i = 0; i < 299; ++i)
        sum += QStringLiteral(" + 1");
    struct Case {
        const char *what;
        QString text;
        TRpEvResult expected;
    } cases[] = {
        {"60000 parentheses", brym::fuzz::nestedExpression(60000), tooDeep},
        {"10000 leading signs", brym::fuzz::signedExpression(10000), tooDeep},
        {"10000 nots", QStringLiteral("not ").repeated(10000) + QStringLiteral("TRUE"), tooDeep},
        {"deep inside a function", QStringLiteral("IF(1=1, ") + brym::fuzz::nestedExpression(60000)
                                       + QStringLiteral(", 2)"), tooDeep},
        {"100 parentheses", brym::fuzz::nestedExpression(100), I(1)},
        {"100 leading signs", brym::fuzz::signedExpression(100), I(1)},
        {"a sum of 300 terms", sum, I(300)},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        // Past the bound, evaluate must return the nesting error as a result; nothing may be
        // thrown.
        const TRpEvResult r = evaluate(c.text);
        EXPECT_EQ(r, c.expected) << c.what << ": " << show(r);
        // Every case, deep or shallow, must finish within three seconds.
        EXPECT_LT(timer.elapsed(), 3000) << c.what;
    }
}

} // namespace
