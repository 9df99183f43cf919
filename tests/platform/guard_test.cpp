// The guard of window handlers: what a failure shows, and that nothing goes further.

#include "platform/Guard.h"
#include "platform/GuardedApplication.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include <QEvent>
#include <gtest/gtest.h>

using namespace brym;

namespace {

TEST(Guard, ShowsEachKindOfFailureAndSwallowsIt)
{
    // The name shown by SCOPED_TRACE, the body that throws, and the kind and text of the one
    // message expected.
    struct Case {
        const char *co;
        std::function<void()> body;
        MessageKind kind;
        QString text;
    };
    // A lock conflict (-913) is expected as an Information with a fixed text. The network error
    // (-902) is expected as an Error showing the engine's own text.
    const QSqlError zajety(QString(), QStringLiteral("lock conflict on no wait transaction"),
                           QSqlError::StatementError, QStringLiteral("-913"));
    const QSqlError inny(QString(), QStringLiteral("Unable to complete network request to host \"127.0.0.1\"."),
                         QSqlError::ConnectionError, QStringLiteral("-902"));
    const Case cases[] = {
        {"busy server", [&] { throw SqlFailure(zajety, "UPDATE X"); }, MessageKind::Information,
         "Server bazy danych zajęty! Spróbuj powtórzyć operację"},
        {"other database error", [&] { throw SqlFailure(inny, "SELECT 1"); }, MessageKind::Error,
         "Unable to complete network request to host \"127.0.0.1\"."},
        {"standard exception", [] { throw std::runtime_error("Zła wartość"); }, MessageKind::Error, "Zła wartość"},
        {"anything else", [] { throw 42; }, MessageKind::Error, "Nieznany błąd programu"},
    };
    // For each case, the guarded handler must not let the throw out and must skip the rest of its
    // body (dalej stays 0). It must record exactly one message, and runGuarded must report the
    // same failure as false.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.co);
        MessageRecorder rec;
        int dalej = 0;
        auto handler = guarded([&] {
            c.body();
            ++dalej;
        });
        EXPECT_NO_THROW(handler());
        EXPECT_EQ(dalej, 0);
        ASSERT_EQ(rec.messages().size(), 1);
        EXPECT_EQ(rec.messages()[0].kind, c.kind);
        EXPECT_EQ(rec.last(), c.text);
        EXPECT_FALSE(runGuarded(c.body));
    }
}

TEST(Guard, HandlersGetTheSignalsArgumentsWhenTheyTakeThem)
{
    MessageRecorder rec;
    struct Okno {
        QList<int> wiersze;
        int klikniecia = 0;
        void wiersz(int w) { wiersze << w; }
        void klik() { ++klikniecia; }
    } okno;
    guarded(&okno, &Okno::wiersz)(3);
    // The handler may take fewer arguments than the signal gives; the extra bool is dropped, so
    // klik is called with nothing.
    guarded(&okno, &Okno::klik)(true); // clicked(bool) to a handler without arguments
    guarded([&](int w) { okno.wiersz(w * 2); })(4);
    // 3 comes from the direct call and 8 from the lambda doubling 4.
    EXPECT_EQ(okno.wiersze, QList<int>({3, 8}));
    EXPECT_EQ(okno.klikniecia, 1);
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST(GuardedApplication, AFailureEscapingAnEventIsShownAndTheLoopGoesOn)
{
    // A process may hold only one QCoreApplication, so after an earlier test made one this test
    // cannot make its own.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "another test of this process made the application (ctest runs each test alone)";
    // These are static because QCoreApplication keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "brym_guard_test";
    static char *argv[] = {name, nullptr};
    GuardedApplication app(argc, argv);
    struct Rzucajacy : QObject {
        bool event(QEvent *) override { throw SqlFailure(QSqlError(QString(), "I/O error"), "SELECT 1"); }
    } obiekt;
    MessageRecorder rec;
    QEvent zdarzenie(QEvent::User);
    // The throw from event() must not escape sendEvent. The test expects false back and exactly
    // one message.
    EXPECT_FALSE(QCoreApplication::sendEvent(&obiekt, &zdarzenie));
    EXPECT_EQ(rec.texts(), QStringList{"I/O error"});
    // From the event loop: the loop goes on to the next event.
    QCoreApplication::postEvent(&obiekt, new QEvent(QEvent::User));
    // The exit is queued after the posted event, so the event is delivered inside exec first. An
    // exit code of 7 proves the loop ran on past the throw.
    QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(rec.texts(), QStringList({"I/O error", "I/O error"}));
}

} // namespace
