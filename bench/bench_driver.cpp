// Our Firebird driver against the bare client API doing the same work in this process:
// fetching 100 000 rows of a 10-column table, and inserting 20 000 rows with bound
// parameters in one transaction.

#include "platform/firebird/FbApi.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using brym::test::TestDatabase;

namespace {

// Both fetch benchmarks read back these rows, which the fixture fills into table F once, and each
// iteration checks that it got exactly this many.
constexpr int kFetchRows = 100000;
constexpr int kInsertRows = 20000;
// Must equal the number of columns in kTable and of placeholders in kInsert: the fill, the fetch
// loops and BareSqlda all index columns 0 to kColumns - 1.
constexpr int kColumns = 10;
// The SQL dialect passed to every prepare, execute, fetch and describe call of the bare client.
constexpr unsigned short kDialect = SQL_DIALECT_V6;

// The column list used for F and for every insert table. NUMERIC(15,2) arrives in dialect 3 as a
// scaled INT64, which is why the bare insert writes amount times 100.
const char kTable[] = "ID INTEGER NOT NULL, NAME VARCHAR(40), CITY VARCHAR(40), AMOUNT NUMERIC(15,2), "
                      "PRICE DOUBLE PRECISION, CREATED TIMESTAMP, BORN DATE, QTY SMALLINT, BIG BIGINT, "
                      "CODE CHAR(10)";
// %1 takes the table name through QString::arg, either F or a fresh I<n> table.
const char kInsert[] = "INSERT INTO %1 (ID, NAME, CITY, AMOUNT, PRICE, CREATED, BORN, QTY, BIG, CODE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Any setup or result failure ends the process with status 1, so a benchmark never reports time
// for work that did not happen.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", what);
        std::exit(1);
    }
}

// By the client API's status-vector convention, status[0] == 1 with a non-zero status[1] means an
// error. It is printed before the process exits.
void checkStatus(const ISC_STATUS *status, const char *what)
{
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        check(false, what);
    }
}

// The values of row i, as an application holds them.
struct Row {
    int id;
    QString name, city;
    double amount, price;
    QDateTime created;
    QDate born;
    int qty;
    qlonglong big;
    QString code;
};

// Values are derived only from i, so both insert benchmarks write the same data. For example, i =
// 20005 gives born 1950-01-06 (20005 % 20000 = 5 days), amount 200.05 and qty 5.
Row makeRow(int i)
{
    // born repeats every 20000 days, keeping dates within about 55 years of 1950.
    const QDate born = QDate(1950, 1, 1).addDays(i % 20000);
    return {i,
            QStringLiteral("Pracownik %1 Łukasz").arg(i),
            QStringLiteral("Miasto Żółkiewka %1").arg(i % 100),
            (i % 100000) / 100.0,
            i * 0.5,
            QDateTime(born, QTime(8, 30, 0)),
            born,
            i % 1000,
            qlonglong(i) * 1000003,
            QStringLiteral("K%1").arg(i % 1000)};
}

// Built on the first call to get(). It holds a test database whose table F is filled, the Qt
// connection used by the driver benchmarks, and a second, bare attachment to the same file.
struct Fixture {
    std::unique_ptr<TestDatabase> tdb;
    QSqlDatabase db;
    isc_db_handle bare = 0;

    Fixture()
    {
        tdb = std::make_unique<TestDatabase>(TestDatabase::Empty,
                                             QStringLiteral("CREATE TABLE F (%1);").arg(QString::fromLatin1(kTable)));
        check(tdb->isValid(), "database");
        db = tdb->db();
        // The whole fill runs in one transaction, so 100 000 inserts commit only once.
        check(db.transaction(), "begin");
        QSqlQuery q(db);
        check(q.prepare(QString::fromLatin1(kInsert).arg(QStringLiteral("F"))), "prepare");
        for (int i = 0; i < kFetchRows; ++i) {
            const Row r = makeRow(i);
            // The order of this array must match the column order in kInsert, because values are
            // bound by position.
            const QVariant values[] = {r.id, r.name, r.city, r.amount, r.price, r.created, r.born, r.qty, r.big, r.code};
            for (int c = 0; c < kColumns; ++c)
                q.bindValue(c, values[c]);
            check(q.exec(), "fill");
        }
        check(db.commit(), "commit");

        ISC_STATUS_ARRAY status;
        QByteArray dpb;
        // The DPB is a version byte followed by tag, one-byte length, value for each item. A value
        // longer than 255 bytes would not fit the length byte.
        dpb.append(char(isc_dpb_version1));
        for (auto [tag, value] : {std::pair{isc_dpb_user_name, TestDatabase::kUser},
                                  std::pair{isc_dpb_password, TestDatabase::kPassword},
                                  std::pair{isc_dpb_lc_ctype, "UTF8"}}) {
            dpb.append(char(tag));
            dpb.append(char(std::strlen(value)));
            dpb.append(value);
        }
        const QByteArray path = tdb->path().toUtf8();
        // The attachment uses lc_ctype UTF8, so the bare fetch decodes texts with
        // QString::fromUtf8 and the bare insert sends UTF-8.
        isc_attach_database(status, 0, path.constData(), &bare, short(dpb.size()), dpb.constData());
        checkStatus(status, "bare attach");
    }

    static Fixture &get()
    {
        static Fixture f;
        return f;
    }
};

// ---- fetch -------------------------------------------------------------------------------

void BM_FetchDriver(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    for (auto _ : state) {
        // A new query in each iteration keeps preparing and executing inside the timed part, as
        // the bare version does with its statement handle.
        QSqlQuery q(f.db);
        // A forward-only query does not need to keep fetched rows for scrolling back.
        q.setForwardOnly(true);
        check(q.exec(QStringLiteral("SELECT * FROM F")), "select");
        qint64 sum = 0;
        int rows = 0;
        while (q.next()) {
            for (int c = 0; c < kColumns; ++c) {
                // Every value is taken as a QVariant, the form an application reads. sum only
                // counts values so that the loop has a result.
                const QVariant v = q.value(c);
                benchmark::DoNotOptimize(v);
                ++sum;
            }
            ++rows;
        }
        check(rows == kFetchRows, "row count");
        benchmark::DoNotOptimize(sum);
    }
    // Items are rows, so the reported rate is rows per second.
    state.SetItemsProcessed(state.iterations() * kFetchRows);
}

// The bare client: one XSQLDA with buffers for the described columns; every value read into
// the C++/Qt value an application would use (numbers as they are, texts as QString, dates
// as QDate/QDateTime).
struct BareSqlda {
    // Raw bytes sized by XSQLDA_LENGTH for the header plus n XSQLVARs. da points into this
    // storage, so storage must live as long as da.
    std::vector<char> storage;
    XSQLDA *da;
    std::vector<char> data;
    std::vector<short> nulls;

    // sqln is the capacity, n descriptors. The prepare or describe call then sets sqld and each
    // sqlvar's type and length.
    explicit BareSqlda(int n) : storage(XSQLDA_LENGTH(n)), da(reinterpret_cast<XSQLDA *>(storage.data()))
    {
        std::memset(da, 0, storage.size());
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
    }

    // Must run after the statement is described and before execute or fetch. It gives each column
    // a slot of sqllen plus 2 bytes, rounded up to 8. For example, sqllen 10 gives (10 + 2 + 7) /
    // 8 * 8 = 16.
    void allocate()
    {
        std::size_t total = 0;
        for (int i = 0; i < da->sqld; ++i)
            total += (da->sqlvar[i].sqllen + 2 + 7) / 8 * 8;
        // assign may move the buffer, so the sqldata pointers are set only after it, and data must
        // not be resized afterwards.
        data.assign(total, 0);
        nulls.assign(da->sqld, 0);
        std::size_t at = 0;
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR &v = da->sqlvar[i];
            v.sqldata = data.data() + at;
            v.sqlind = &nulls[i];
            at += (v.sqllen + 2 + 7) / 8 * 8;
        }
    }
};

// A transaction as the driver starts one: read committed, record version, no wait.
isc_tr_handle beginBare(Fixture &f)
{
    // Read committed, record version, no wait, the same settings this benchmark's comment gives
    // for the driver.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, &f.bare, short(sizeof tpb), tpb);
    checkStatus(status, "bare begin");
    return tr;
}

// ISC_DATE counts days from 1858-11-17, the Modified Julian Day, and adding 2400001 gives the
// Julian day. For example, d = 0 gives 1858-11-17.
QDate bareDate(ISC_DATE d) { return QDate::fromJulianDay(2400001 + d); }
// ISC_TIME counts tenths of a millisecond. For example, 08:30 is 306 000 000 units, which divides
// to 30 600 000 ms.
QTime bareTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

void BM_FetchBare(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    ISC_STATUS_ARRAY status;
    for (auto _ : state) {
        isc_tr_handle tr = beginBare(f);
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(status, &f.bare, &stmt);
        BareSqlda out(kColumns);
        // Passing out.da makes prepare describe the select's columns into it, so allocate can size
        // the buffers.
        isc_dsql_prepare(status, &tr, &stmt, 0, "SELECT * FROM F", kDialect, out.da);
        checkStatus(status, "bare prepare");
        out.allocate();
        isc_dsql_execute(status, &tr, &stmt, kDialect, nullptr);
        checkStatus(status, "bare execute");
        qint64 sum = 0;
        int rows = 0;
        // Fetch returns 0 for each row. Any other value ends the loop, and a short result then
        // fails the row-count check.
        while (isc_dsql_fetch(status, &stmt, kDialect, out.da) == 0) {
            for (int c = 0; c < kColumns; ++c) {
                const XSQLVAR &v = out.da->sqlvar[c];
                // The low bit of sqltype marks a nullable column, and an indicator of -1 means
                // NULL, so no value is read.
                if ((v.sqltype & 1) && *v.sqlind == -1)
                    continue;
                const char *p = v.sqldata;
                switch (v.sqltype & ~1) {
                case SQL_SHORT: sum += *reinterpret_cast<const short *>(p); break;
                case SQL_LONG: sum += *reinterpret_cast<const ISC_LONG *>(p); break;
                case SQL_INT64: sum += *reinterpret_cast<const ISC_INT64 *>(p); break;
                // A double is truncated only to feed sum, which keeps the read from being
                // optimised away.
                case SQL_DOUBLE: sum += qint64(*reinterpret_cast<const double *>(p)); break;
                case SQL_VARYING: {
                    // The VARYING layout is a 2-byte length followed by that many bytes.
                    const QString s = QString::fromUtf8(p + 2, *reinterpret_cast<const short *>(p));
                    benchmark::DoNotOptimize(s);
                    break;
                }
                case SQL_TEXT: {
                    // CHAR values keep their full padded length of sqllen bytes.
                    const QString s = QString::fromUtf8(p, v.sqllen);
                    benchmark::DoNotOptimize(s);
                    break;
                }
                case SQL_TYPE_DATE: {
                    const QDate d = bareDate(*reinterpret_cast<const ISC_DATE *>(p));
                    benchmark::DoNotOptimize(d);
                    break;
                }
                case SQL_TIMESTAMP: {
                    const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
                    const QDateTime dt(bareDate(ts->timestamp_date), bareTime(ts->timestamp_time));
                    benchmark::DoNotOptimize(dt);
                    break;
                }
                default: break;
                }
            }
            ++rows;
        }
        check(rows == kFetchRows, "bare row count");
        // DSQL_drop releases the statement handle, so the next iteration allocates and prepares
        // again, as the driver's new query does.
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        isc_commit_transaction(status, &tr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFetchRows);
}

// ---- insert ------------------------------------------------------------------------------

// A new empty table for each round, made outside the timed part.
QString freshTable(benchmark::State &state, Fixture &f)
{
    // The counter is shared by both insert benchmarks, so table names I1, I2 and so on never
    // repeat within a run.
    static int n = 0;
    // Creating the table is kept outside the timed part, so only the inserts and commit are
    // measured.
    state.PauseTiming();
    const QString name = QStringLiteral("I%1").arg(++n);
    check(TestDatabase::exec(f.db, QStringLiteral("CREATE TABLE %1 (%2)").arg(name, QString::fromLatin1(kTable))),
          "create insert table");
    state.ResumeTiming();
    return name;
}

std::vector<Row> &insertRows()
{
    // The rows are built once and shared, so building Row values and their strings costs neither
    // insert benchmark any time.
    static std::vector<Row> rows = [] {
        std::vector<Row> r;
        for (int i = 0; i < kInsertRows; ++i)
            r.push_back(makeRow(i));
        return r;
    }();
    return rows;
}

void BM_InsertDriver(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const std::vector<Row> &rows = insertRows();
    for (auto _ : state) {
        const QString table = freshTable(state, f);
        // Each round inserts all rows in one transaction and commits once, like the bare version.
        check(f.db.transaction(), "begin");
        QSqlQuery q(f.db);
        check(q.prepare(QString::fromLatin1(kInsert).arg(table)), "prepare");
        for (const Row &r : rows) {
            q.bindValue(0, r.id);
            q.bindValue(1, r.name);
            q.bindValue(2, r.city);
            q.bindValue(3, r.amount);
            q.bindValue(4, r.price);
            q.bindValue(5, r.created);
            q.bindValue(6, r.born);
            q.bindValue(7, r.qty);
            q.bindValue(8, r.big);
            q.bindValue(9, r.code);
            check(q.exec(), "insert");
        }
        check(f.db.commit(), "commit");
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}

// Writes the VARYING layout read by the fetch: a 2-byte UTF-8 byte count, then the bytes.
void putText(XSQLVAR &v, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    *reinterpret_cast<short *>(v.sqldata) = short(utf8.size());
    std::memcpy(v.sqldata + 2, utf8.constData(), utf8.size());
}

void BM_InsertBare(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const std::vector<Row> &rows = insertRows();
    ISC_STATUS_ARRAY status;
    for (auto _ : state) {
        const QString table = freshTable(state, f);
        isc_tr_handle tr = beginBare(f);
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(status, &f.bare, &stmt);
        const QByteArray sql = QString::fromLatin1(kInsert).arg(table).toUtf8();
        // Prepared with no output descriptor. describe_bind then fills in.da with the types and
        // lengths of the ten parameters.
        isc_dsql_prepare(status, &tr, &stmt, 0, sql.constData(), kDialect, nullptr);
        checkStatus(status, "bare prepare");
        BareSqlda in(kColumns);
        isc_dsql_describe_bind(status, &stmt, kDialect, in.da);
        in.allocate();
        XSQLVAR *v = in.da->sqlvar;
        for (const Row &r : rows) {
            *reinterpret_cast<ISC_LONG *>(v[0].sqldata) = r.id;
            putText(v[1], r.name);
            putText(v[2], r.city);
            *reinterpret_cast<ISC_INT64 *>(v[3].sqldata) = qRound64(r.amount * 100);
            *reinterpret_cast<double *>(v[4].sqldata) = r.price;
            auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(v[5].sqldata);
            // The reverse of bareDate and bareTime: Julian day minus 2400001, and milliseconds
            // times 10.
            ts->timestamp_date = ISC_DATE(r.created.date().toJulianDay() - 2400001);
            ts->timestamp_time = ISC_TIME(r.created.time().msecsSinceStartOfDay()) * 10;
            *reinterpret_cast<ISC_DATE *>(v[6].sqldata) = ISC_DATE(r.born.toJulianDay() - 2400001);
            *reinterpret_cast<short *>(v[7].sqldata) = short(r.qty);
            *reinterpret_cast<ISC_INT64 *>(v[8].sqldata) = r.big;
            const QByteArray code = r.code.toUtf8();
            // CHAR(10) is filled with spaces to its full sqllen before the code is copied over the
            // start.
            std::memset(v[9].sqldata, ' ', v[9].sqllen);
            std::memcpy(v[9].sqldata, code.constData(), code.size());
            // The same prepared statement runs once per row, with in.da carrying the values just
            // written.
            isc_dsql_execute(status, &tr, &stmt, kDialect, in.da);
            checkStatus(status, "bare insert");
        }
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        isc_commit_transaction(status, &tr);
        checkStatus(status, "bare commit");
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}

// Each benchmark runs for at least 2 seconds, reported in milliseconds.
BENCHMARK(BM_FetchDriver)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertDriver)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

// No Qt application object is created. The benchmarks use only QSqlDatabase, QSqlQuery and value
// types.
BENCHMARK_MAIN();
