#pragma once
// A fresh database opened as the program opens it ("Karty" and its lock connection),
// with a fixture connection of its own, a message recorder and a fixed clock.

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/ProgramState.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace brym::test {

class ProgramDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.isValid());
        ProgramState::reset();
        ProgramState::setClock([this] { return clock; });
        ASSERT_EQ(otworzPolaczenie(tdb.path()), QString());
        fx = tdb.open(QStringLiteral("Fixture"));
        ASSERT_TRUE(fx.isOpen());
    }
    void TearDown() override
    {
        zamknijPolaczenie();
        tdb.closeAll();
        ProgramState::reset();
    }
    bool exec(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::exec(fx, sql, params);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::scalar(fx, sql, params);
    }
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::rows(fx, sql, params);
    }
    // Whether the trigger is active (RDB$TRIGGER_INACTIVE 0).
    bool triggerActive(const char *name)
    {
        return scalar(QStringLiteral("SELECT COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS "
                                     "WHERE RDB$TRIGGER_NAME = ?"),
                      {QString::fromLatin1(name).toUpper()})
                   .toInt()
            == 0;
    }

    TestDatabase tdb;
    QSqlDatabase fx;
    MessageRecorder messages;
    QDateTime clock{QDate(2024, 5, 6), QTime(10, 20, 30)};
};

} // namespace brym::test
