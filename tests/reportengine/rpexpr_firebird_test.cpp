// Aggregates of report expressions over a real Firebird table.

#include "reportengine/expr/RpExpr.h"
#include "printouts/dataset/RpSqlDataSet.h"
#include "support/BlobReadFault.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The WIEK >= 25 filter drops Adamczyk (22), leaving Nowak, Kowalski and Żak in age order. That
// gives the expected values: WIEK 30+40+50 = 120, STAZ (5+12+25)*2 = 84 and PLACA
// 4200.25+3500.50+5100.00 = 12800.75. The PLACA average is 4266.9166…, printed as 4266.92.
TEST(RpExprFirebird, AggregatesOverATable)
{
    // The fixture starts from an empty database and runs the given DDL; the test stops at isValid
    // if that fails.
    brym::test::TestDatabase tdb(brym::test::TestDatabase::Empty,
                                 "CREATE TABLE PRACOWNICY (NAZWISKO VARCHAR(40), WIEK SMALLINT, "
                                 "STAZ INTEGER, PLACA NUMERIC(12,2), ZATRUDNIONY TIMESTAMP);");
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.insertRows("PRACOWNICY", {"NAZWISKO", "WIEK", "STAZ", "PLACA", "ZATRUDNIONY"},
                               {{"Kowalski", 40, 12, 3500.50, QDateTime(QDate(2010, 5, 1), QTime())},
                                {"Nowak", 30, 5, 4200.25, QDateTime(QDate(2019, 1, 2), QTime())},
                                {"Żak", 50, 25, 5100.00, QDateTime(QDate(1999, 9, 9), QTime())},
                                {"Adamczyk", 22, 1, 3000.00, QDateTime(QDate(2023, 3, 15), QTime())}}));

    QSqlQuery query(tdb.db());
    ASSERT_TRUE(query.prepare("SELECT NAZWISKO, WIEK, STAZ, PLACA, ZATRUDNIONY FROM PRACOWNICY "
                              "WHERE WIEK >= ? ORDER BY WIEK"));
    query.addBindValue(25);
    brym::RpSqlDataSet people("PRAC", std::move(query));
    ASSERT_TRUE(people.open());
    EXPECT_EQ(people.recordCount(), 3);
    // The list holds a pointer to people, so people must outlive every evaluator that is given
    // &sets.
    const brym::RpDataSetList sets{&people};

    struct Case {
        const char *text;
        TRpEvResult expected;
    } cases[] = {
        {"SUM(WIEK)", TRpEvResult::Integer(120)},
        {"SUM(PRAC.STAZ)*2", TRpEvResult::Integer(84)},
        {"COUNT", TRpEvResult::Integer(3)},
        {"MAX(NAZWISKO)", TRpEvResult::String(QString::fromUtf8("Żak"))},
        {"MIN(NAZWISKO)", TRpEvResult::String("Kowalski")},
        {"MIN(WIEK)", TRpEvResult::Integer(30)},
        {"FORMATNUMERIC('0.00',SUM(PLACA))", TRpEvResult::String("12800.75")},
        {"FORMATNUMERIC('0.00',AVERAGE(PLACA))", TRpEvResult::String("4266.92")},
    };
    // Each case gets its own evaluator because aggregates accumulate inside the evaluator; sharing
    // one would mix the running totals of different expressions.
    std::vector<std::unique_ptr<TRpEvaluator>> evaluators;
    for (const Case &c : cases) {
        evaluators.push_back(std::make_unique<TRpEvaluator>());
        evaluators.back()->SetDataSets(&sets);
        evaluators.back()->Prepare(QString::fromUtf8(c.text));
    }
    // DoAggregate runs once per record for every evaluator and reads the fields of the record the
    // dataset stands on; Value is read only after the whole walk.
    for (people.first(); !people.eof(); people.next())
        for (auto &ev : evaluators)
            ev->DoAggregate();
    for (size_t i = 0; i < evaluators.size(); ++i) {
        const TRpEvResult r = evaluators[i]->Value();
        EXPECT_TRUE(r == cases[i].expected)
            << cases[i].text << " gave kind " << int(r.kind) << " " << RpResultToText(r).toStdString();
    }

    // The fields of the current record, stepping back as group footers do.
    people.first();
    // First, next and then prior leaves the dataset on the first record of the ordered result,
    // Nowak (age 30), so the fields read below come from that record.
    people.next();
    people.prior();
    TRpEvaluator row;
    row.SetDataSets(&sets);
    // Adding a timestamp field to a string gives text, with the timestamp rendered as yyyy-MM-dd
    // hh:mm:ss.
    row.Prepare("NAZWISKO+' '+ZATRUDNIONY");
    EXPECT_EQ(RpResultToText(row.Value()), "Nowak 2019-01-02 00:00:00");
}

// A row cut off in the middle of its BLOB fails the open: a report printed from the rows
// read before it would look whole.
TEST(RpExprFirebird, ARowThatCannotBeFetchedFailsTheOpen)
{
    brym::test::TestDatabase tdb(brym::test::TestDatabase::Empty,
                                 "CREATE TABLE NOTATKI (NR INTEGER, TRESC BLOB SUB_TYPE TEXT);");
    ASSERT_TRUE(tdb.isValid());
    // The second row's BLOB is 100 000 characters long while the first row's is short.
    const QString dluga = QString(100000, QLatin1Char('x'));
    ASSERT_TRUE(tdb.insertRows("NOTATKI", {"NR", "TRESC"}, {{1, "krotka"}, {2, dluga}}));

    QSqlQuery query(tdb.db());
    query.setForwardOnly(true); // as the printouts read: rows come one fetch at a time
    ASSERT_TRUE(query.prepare("SELECT NR, TRESC FROM NOTATKI ORDER BY NR"));
    brym::RpSqlDataSet notatki("NOT", std::move(query));
    {
        // The fault is active only within this block, so only open runs under it.
        const brym::test::BlobReadFault awaria;
        EXPECT_FALSE(notatki.open());
    }
    // After the failed open the dataset is inactive, holds no records and carries an error text,
    // so the row read before the failure is not left behind for printing.
    EXPECT_FALSE(notatki.active());
    EXPECT_EQ(notatki.recordCount(), 0);
    EXPECT_FALSE(notatki.errorText().isEmpty());
}

} // namespace
