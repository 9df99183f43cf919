#pragma once
// What a program outside the project (pdftotext, pdfinfo and the like) writes to its standard
// output, for the tests that read a written file back with it; waits at most 30 s.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace brym::test {

inline QString toolOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace brym::test
