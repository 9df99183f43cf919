#pragma once
// A fresh database with the program's application and a message recorder, for the tests of
// the dictionary and attachment windows; a second connection plays another computer.

#include "OsobyFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "records/shared/OknoSlownika.h"

namespace brym::test {

class SlownikiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.isValid());
        ASSERT_TRUE(db.isOpen());
        FormatyProgramu::reset();
    }
    void TearDown() override { FormatyProgramu::reset(); }

    // The environment of a window on the connection with the right given.
    SrodowiskoSlownikow srodowisko(int prawo = 2, const QSqlDatabase &polaczenie = {}) const
    {
        SrodowiskoSlownikow s;
        s.db = polaczenie.isValid() ? polaczenie : db;
        s.dataOdniesienia = kDzis;
        s.prawo = prawo;
        return s;
    }
    // The second computer's connection.
    QSqlDatabase drugi() { return t.open(QStringLiteral("PC-B"), QStringLiteral("PC-B")); }
    int liczba(const QString &sql, const QVariantList &wartosci = {})
    {
        return t.scalar(sql, wartosci).toInt();
    }

    struct Aplikacja { Aplikacja() { ensureRecordsApplication(); } } aplikacja;
    TestDatabase t;
    QSqlDatabase db = t.db();
    MessageRecorder wiadomosci;
};

} // namespace brym::test
