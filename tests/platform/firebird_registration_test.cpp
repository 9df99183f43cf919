// The driver stays available to a process whose application ended and was made again: Qt
// empties its registry of drivers with the application.

#include "platform/firebird/FbApi.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

TEST(FirebirdRegistration, TheDriverIsRegisteredAgainAfterTheApplicationEnded)
{
    if (QCoreApplication::instance())
        GTEST_SKIP() << "another test of this process made the application (ctest runs each test alone)";
    static int argc = 1;
    static char name[] = "brym_registration_test";
    static char *argv[] = {name, nullptr};
    const QString sterownik = QString::fromLatin1(brym::fb::kDriverName);
    {
        QCoreApplication app(argc, argv);
        brym::fb::registerDriver();
        ASSERT_TRUE(QSqlDatabase::isDriverAvailable(sterownik));
    }
    QCoreApplication app(argc, argv);
    brym::fb::registerDriver();
    EXPECT_TRUE(QSqlDatabase::isDriverAvailable(sterownik));
    brym::test::TestDatabase tdb(brym::test::TestDatabase::Empty);
    ASSERT_TRUE(tdb.isValid());
    EXPECT_EQ(brym::test::TestDatabase::scalar(tdb.db(), QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);
}

} // namespace
