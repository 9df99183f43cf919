// The watch over every test program (tests/watchdog): a test, or the program's end after its
// tests, still running after its time leaves the stacks of all threads in the output, with
// the frames of the code that hangs.

#include "support/FirebirdServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Reads the program's output until it holds text (false when the program ends or the wait
// is over first).
bool readUntil(QProcess &p, QByteArray &output, const QByteArray &text)
{
    while (!output.contains(text)) {
        if (!p.waitForReadyRead(brym::test::kWaitMs))
            return false;
        output += p.readAll();
    }
    return true;
}

TEST(StackWatchdog, AStretchPastItsTimeLeavesTheStacksOfAllThreads)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRYM_TEST_STACKS_AFTER"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRYM_BINARY_DIR "/tests/stacks_sample"));
    ASSERT_TRUE(p.waitForStarted());
    QByteArray output;
    const struct {
        const char *stretch;
        const char *frame; // of the code waiting, in the stacks
    } stretches[] = {
        {"StacksSample.WaitsPastItsTime", "waitInTheTest"},
        {"the program after StacksSample.WaitsPastItsTime", "waitAtTheEnd"},
    };
    for (const auto &s : stretches) {
        SCOPED_TRACE(s.stretch);
        const QByteArray end = QByteArray("*** end of the stacks (") + s.stretch + ") ***";
        ASSERT_TRUE(readUntil(p, output, end)) << output.toStdString();
        const qsizetype begin = output.indexOf(QByteArray("*** ") + s.stretch + ": still running after 1 s");
        ASSERT_GE(begin, 0) << output.toStdString();
        const QByteArray stacks = output.mid(begin);
        EXPECT_TRUE(stacks.contains("waitForTheNextLine")) << stacks.toStdString();
        EXPECT_TRUE(stacks.contains(s.frame)) << stacks.toStdString();
        output.clear();
        p.write("go on\n");
    }
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(brym::test::kWaitMs));
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace
