#pragma once
// The test workbooks (tests/records/data/make_workbooks.py), written once per test program
// into a folder of the run, and one of them by name.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brym::test {

inline QString testWorkbook(const char *name)
{
    static QTemporaryDir folder;
    static bool made = false;
    if (!made) {
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
        QProcess p;
        p.start(python, {QStringLiteral(BRYM_SOURCE_DIR "/tests/records/data/make_workbooks.py"), folder.path()});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        made = true;
    }
    return folder.filePath(QLatin1String(name));
}

} // namespace brym::test
