// The test database fixture: the schema builds, connections come and go cleanly.

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>

using brym::test::TestDatabase;

TEST(TestDatabaseFixture, buildsTheSchemaAsOtvaAndOpensTwoComputers)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    EXPECT_TRUE(QFile::exists(tdb.path()));
    // The fixture sets FIREBIRD_LOCK in the environment, and qgetenv returns bytes, so the lock
    // folder is encoded with the file-system encoding before the two are compared.
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), QFile::encodeName(TestDatabase::lockFolder()));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME = 'OSTRUKT'")),
              QVariant(QStringLiteral("OTVA")));

    {
        // The handle lives in its own scope so it is destroyed before closeAll, which lets Qt
        // remove the connection without warning that it is still in use.
        QSqlDatabase second = tdb.open(QStringLiteral("second"), QStringLiteral("KOMP2"));
        ASSERT_TRUE(second.isOpen());
        EXPECT_EQ(TestDatabase::computerNameOf(second), QStringLiteral("KOMP2"));
        EXPECT_TRUE(TestDatabase::computerNameOf(tdb.db()).isEmpty());
    }

    tdb.closeAll();
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("second")));
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("Karty")));
}
