/*
 * Tests the environment-driven system information and the dialog service's recorder. EnvGuard
 * saves one environment variable and restores or unsets it at scope end, so each test can change
 * the environment freely.
 */
#include "platform/Dialogs.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <gtest/gtest.h>

using brym::Dialogs;
using brym::DialogRecorder;
using brym::SystemInfo;

namespace {

struct EnvGuard {
    QByteArray name, old;
    // Separates an unset variable from one set to an empty value, which qgetenv alone cannot tell
    // apart.
    bool had;
    explicit EnvGuard(const char *n) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {}
    ~EnvGuard()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
};

} // namespace

TEST(SystemInfo, ComputerNameFromEnvironmentElseHostNeverEmpty)
{
    EnvGuard guard("BRYM_COMPUTERNAME");
    qputenv("BRYM_COMPUTERNAME", "PC-A");
    EXPECT_EQ(SystemInfo::computerName(), "PC-A");
    // A blank value counts as unset; the name falls back to the host name, cut at its first dot
    // and upper-cased, or "LOCALHOST" when that is empty.
    qputenv("BRYM_COMPUTERNAME", "  ");
    QString host = QSysInfo::machineHostName();
    host = host.left(host.indexOf('.')).toUpper();
    const QString expected = host.isEmpty() ? QStringLiteral("LOCALHOST") : host;
    EXPECT_EQ(SystemInfo::computerName(), expected);
    EXPECT_FALSE(SystemInfo::computerName().contains('.'));
    qunsetenv("BRYM_COMPUTERNAME");
    EXPECT_EQ(SystemInfo::computerName(), expected);
}

TEST(SystemInfo, ProgramFolderFromEnvironmentElseExecutableFolder)
{
    EnvGuard guard("BRYM_HOME");
    qputenv("BRYM_HOME", "/tmp/brym-home/");
    // The trailing slash of the variable is dropped.
    EXPECT_EQ(SystemInfo::programFolder(), "/tmp/brym-home");
    EXPECT_EQ(SystemInfo::programFile("otva.ini"), "/tmp/brym-home/otva.ini");
    qunsetenv("BRYM_HOME");
    // Without the variable, the folder of the test executable, built from the BRYM_BINARY_DIR
    // definition.
    EXPECT_EQ(SystemInfo::programFolder(), QDir::cleanPath(BRYM_BINARY_DIR "/tests"));
}

TEST(Dialogs, RecorderAnswersInOrderAndRecordsEveryRequest)
{
    DialogRecorder rec;
    // Queued answers are used in order by file and folder requests whatever their kind.
    rec.queueAnswers({"/tmp/a.txt", "/tmp/out"});
    EXPECT_EQ(Dialogs::openFileName(nullptr, "Otwórz", "/tmp", "*.txt"), "/tmp/a.txt");
    EXPECT_EQ(Dialogs::existingDirectory(nullptr, "Folder"), "/tmp/out");
    EXPECT_EQ(Dialogs::saveFileName(nullptr, "Zapisz"), QString()); // nothing queued: cancelled
    // openFile succeeds by default; setStartResult(false) makes startProgram fail.
    EXPECT_TRUE(Dialogs::openFile("/tmp/a.pdf"));
    rec.setStartResult(false);
    EXPECT_FALSE(Dialogs::startProgram("roviduv", {"0", "7"}, "/opt"));
    // Every request is recorded in call order, including openFile and startProgram.
    ASSERT_EQ(rec.calls().size(), 5);
    EXPECT_EQ(rec.calls()[0].kind, "open");
    EXPECT_EQ(rec.calls()[0].filter, "*.txt");
    EXPECT_EQ(rec.calls()[2].kind, "save");
    EXPECT_EQ(rec.calls()[3].target, "/tmp/a.pdf");
    EXPECT_EQ(rec.calls()[4].target, "roviduv");
    EXPECT_EQ(rec.calls()[4].arguments, QStringList({"0", "7"}));
    EXPECT_EQ(rec.calls()[4].dir, "/opt");
}

TEST(Dialogs, RecorderRestoresThePreviousServiceWhenDestroyed)
{
    brym::DialogService *before = Dialogs::current();
    {
        DialogRecorder outer;
        {
            DialogRecorder inner;
            // Constructing a recorder installs it as the current service.
            EXPECT_EQ(Dialogs::current(), &inner);
        }
        EXPECT_EQ(Dialogs::current(), &outer);
    }
    EXPECT_EQ(Dialogs::current(), before);
}
