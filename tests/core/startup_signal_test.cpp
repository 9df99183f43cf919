// The real program, offscreen, ends on SIGTERM, SIGINT and SIGHUP while it waits in a modal
// window of the start-up: the login window, or the message of a failed automatic login.

#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using brym::test::TestDatabase;
using brym::test::writeFile;

namespace {

const QString kProgram = QStringLiteral(BRYM_BINARY_DIR "/zavevuziz");

TEST(StartupSignals, TheProgramEndsOnATerminationSignalWhileAModalWindowWaits)
{
    ASSERT_TRUE(QFile::exists(kProgram));
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    tdb.closeAll(); // the embedded engine gives the file to one process at a time
    QTemporaryDir home;
    writeFile(home.filePath("aliases.ini"), "[Karty]\nSERVER NAME=" + tdb.path().toUtf8() + "\n");
    for (const char *name : {"otva.ini", "otva_1.ini"})
        writeFile(home.filePath(name), "[Database]\nAliasName=Karty\n");

    struct Case {
        const char *window;
        QStringList args;
        int signal;
    } cases[] = {
        {"login window", {}, SIGTERM},
        {"login window", {}, SIGINT},
        {"login window", {}, SIGHUP},
        {"message of an automatic login of an unknown user", {"1", "999"}, SIGTERM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", signal " + std::to_string(c.signal));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("BRYM_HOME", home.path());
        env.insert("BRYM_COMPUTERNAME", "PC-SYGNAL");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kProgram, c.args);
        ASSERT_TRUE(program.waitForStarted(10000));
        // It sits at the window: nobody answers it.
        ASSERT_FALSE(program.waitForFinished(3000)) << program.readAllStandardOutput().toStdString();
        ASSERT_EQ(::kill(program.processId(), c.signal), 0);
        const bool ended = program.waitForFinished(10000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program's handler ended it";
        EXPECT_EQ(program.exitCode(), 128 + c.signal);
    }
}

} // namespace
