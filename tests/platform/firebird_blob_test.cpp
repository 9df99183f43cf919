// BLOBs read through our Firebird driver on a real embedded file, with the client library's
// read calls replaced where a read must fail half-way: a failed read fails the fetch with
// the engine's error (a network one marks the connection broken), never a shorter value;
// a segment longer than the buffer reads on. And parameter-block values too long for their
// length byte are refused instead of corrupting the block.

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDriver.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using brym::test::TestDatabase;

namespace {

namespace fb = brym::fb;

// The calls of the test: the real ones, except as the test says.
struct Fault {
    int segmentsBeforeFailure = -1; // -1: none fails
    ISC_STATUS code = isc_net_read_err;
    bool openFails = false;
    unsigned short bufferLimit = 0; // 0: the driver's buffer
    int segmentsRead = 0;
};
Fault fault;

void failWith(ISC_STATUS *status, ISC_STATUS code)
{
    status[0] = isc_arg_gds;
    status[1] = code;
    status[2] = isc_arg_end;
}

ISC_STATUS ISC_EXPORT openBlob(ISC_STATUS *status, isc_db_handle *db, isc_tr_handle *tr,
                               isc_blob_handle *blob, ISC_QUAD *id, ISC_USHORT bpbLength, const ISC_UCHAR *bpb)
{
    if (fault.openFails) {
        failWith(status, isc_bad_segstr_id);
        return status[1];
    }
    return isc_open_blob2(status, db, tr, blob, id, bpbLength, bpb);
}

ISC_STATUS ISC_EXPORT getSegment(ISC_STATUS *status, isc_blob_handle *blob, unsigned short *got,
                                 unsigned short length, ISC_SCHAR *buffer)
{
    if (fault.segmentsBeforeFailure >= 0 && fault.segmentsRead >= fault.segmentsBeforeFailure) {
        *got = 0;
        failWith(status, fault.code);
        return status[1];
    }
    ++fault.segmentsRead;
    const unsigned short len = fault.bufferLimit ? std::min(length, fault.bufferLimit) : length;
    return isc_get_segment(status, blob, got, len, buffer);
}

class FirebirdBlob : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.isValid());
        ASSERT_TRUE(tdb.exec(QStringLiteral("CREATE TABLE NOTES (ID INTEGER, NOTE BLOB SUB_TYPE TEXT, "
                                            "DATA BLOB SUB_TYPE BINARY)")));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO NOTES VALUES (?, ?, ?)"), {i, note, data}));
        fault = Fault{};
        fb::blobReadCalls().open = openBlob;
        fb::blobReadCalls().getSegment = getSegment;
    }
    void TearDown() override { fb::blobReadCalls() = fb::BlobReadCalls{}; }

    // The notes as a scrollable and as a forward-only query read them; whether it worked.
    bool readAll(bool forwardOnly, QStringList *notes, QSqlError *error)
    {
        QSqlQuery q(tdb.db());
        q.setForwardOnly(forwardOnly);
        notes->clear();
        bool ok = q.exec(QStringLiteral("SELECT ID, NOTE FROM NOTES ORDER BY ID"));
        while (ok && q.next())
            *notes << q.value(1).toString();
        ok = ok && !q.lastError().isValid();
        *error = q.lastError();
        return ok;
    }

    TestDatabase tdb;
    // Three 32 KB segments and a part: the driver reads several.
    const QString note = QString(100000, QLatin1Char('x')) + QStringLiteral(" koniec notatki żółw");
    const QByteArray data = QByteArray(70000, '\x01') + QByteArray("\0\xff", 2);
};

TEST_F(FirebirdBlob, wholeValuesReadAlsoWhenASegmentIsLongerThanTheBuffer)
{
    for (const unsigned short limit : {0, 1000}) {
        fault = Fault{};
        fault.bufferLimit = limit; // 1000: the engine answers isc_segment for each part
        for (const bool forwardOnly : {false, true}) {
            QStringList notes;
            QSqlError error;
            ASSERT_TRUE(readAll(forwardOnly, &notes, &error)) << error.text().toStdString();
            EXPECT_EQ(notes, QStringList(3, note)) << "limit " << limit;
        }
        EXPECT_EQ(TestDatabase::scalar(tdb.db(), QStringLiteral("SELECT DATA FROM NOTES WHERE ID = 1")).toByteArray(),
                  data);
    }
}

TEST_F(FirebirdBlob, readFailingHalfWayFailsTheFetch)
{
    struct Case {
        const char *what;
        ISC_STATUS code;
        bool openFails;
        bool lostConnection;
    };
    const Case cases[] = {
        {"network error", isc_net_read_err, false, true},
        {"other error", isc_bad_segstr_handle, false, false},
        {"failed open", 0, true, false},
    };
    for (const Case &c : cases) {
        for (const bool forwardOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (forwardOnly ? ", forward only" : ", scrollable"));
            tdb.closeAll();
            fault = Fault{};
            // The second row's BLOB fails after its first segment.
            fault.segmentsBeforeFailure = c.openFails ? -1 : 6;
            fault.code = c.code;
            fault.openFails = c.openFails;
            QStringList notes;
            QSqlError error;
            EXPECT_FALSE(readAll(forwardOnly, &notes, &error));
            EXPECT_TRUE(error.isValid());
            for (const QString &n : notes)
                EXPECT_EQ(n, note) << "a shorter value passed";
            EXPECT_LT(notes.size(), 3);
            EXPECT_EQ(fb::isConnectionBroken(tdb.db()), c.lostConnection);
            EXPECT_EQ(fb::gdsCode(error), c.openFails ? isc_bad_segstr_id : c.code);
        }
    }
    // With the calls whole again the connection reads everything.
    tdb.closeAll();
    fault = Fault{};
    QStringList notes;
    QSqlError error;
    ASSERT_TRUE(readAll(true, &notes, &error));
    EXPECT_EQ(notes, QStringList(3, note));
}

TEST_F(FirebirdBlob, procedureOutputBlobFailingFailsTheStatement)
{
    fault.segmentsBeforeFailure = 0;
    QSqlQuery q(tdb.db());
    EXPECT_FALSE(q.exec(QStringLiteral("EXECUTE BLOCK RETURNS (N BLOB SUB_TYPE TEXT) AS BEGIN "
                                       "N = 'abc'; SUSPEND; END")));
    EXPECT_TRUE(q.lastError().isValid());
    // The statement's transaction was undone: the connection goes on.
    fault = Fault{};
    EXPECT_EQ(TestDatabase::scalar(tdb.db(), QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 3);
}

TEST(FirebirdParameterBlock, valuesLongerThanTheirLengthByteAreRefused)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    const QString longText(256, QLatin1Char('p'));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName), QStringLiteral("long"));
        db.setDatabaseName(tdb.path());
        db.setUserName(QString::fromLatin1(TestDatabase::kUser));
        // 255 bytes still fit (the embedded engine does not check a password).
        db.setPassword(QString(255, QLatin1Char('p')));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        db.close();
        db.setPassword(longText);
        EXPECT_FALSE(db.open());
        EXPECT_EQ(db.lastError().text(),
                  QStringLiteral("Wartość parametru połączenia (hasło) jest dłuższa niż 255 bajtów"));
        db.setPassword(QString::fromLatin1(TestDatabase::kPassword));
        db.setUserName(longText);
        EXPECT_FALSE(db.open());
        EXPECT_TRUE(db.lastError().text().contains(QStringLiteral("(nazwa użytkownika)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("long"));
    const QString nowa = QDir(tdb.folder()).filePath(QStringLiteral("nowa.fdb"));
    const QSqlError e = fb::createDatabase(nowa, longText, QStringLiteral("x"), false);
    EXPECT_TRUE(e.isValid());
    EXPECT_TRUE(e.text().contains(QStringLiteral("(nazwa użytkownika)")));
    EXPECT_FALSE(QFile::exists(nowa));
}

} // namespace
