#pragma once
// Runs the independent readers the export tests check files with (qpdf, poppler-utils,
// emf2svg-conv, wmf2svg; installed by the project's scripts). A missing tool fails the test.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace brym::test {

struct ToolRun {
    int exitCode = -1;
    QString out;   // standard output
    QString err;   // standard error
    QString all() const { return out + err; }
};

inline ToolRun runTool(const QString &program, const QStringList &args)
{
    ToolRun run;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " cannot be started: is it installed?";
        return run;
    }
    p.waitForFinished(120000);
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// qpdf --check passes without warnings.
inline void expectQpdfClean(const QString &pdf)
{
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.all().toStdString();
    EXPECT_FALSE(check.all().contains(QStringLiteral("WARNING"), Qt::CaseInsensitive))
        << check.all().toStdString();
}

} // namespace brym::test
