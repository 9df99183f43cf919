#pragma once
// Files a test writes for the program to read (settings, layouts, scripts).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace brym::test {

// The file made or emptied, then the bytes written; a file that cannot be opened fails the test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file of the bytes powtarzane repeated until it holds at least bajtow bytes, then koniec
// (the files of many short lines): the number of its lines (line breaks), or -1 when it
// cannot be written.
inline qsizetype writeRepeated(const QString &path, const QByteArray &powtarzane, const QByteArray &koniec,
                               qsizetype bajtow)
{
    QFile f(path);
    if (powtarzane.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    qsizetype powtorzen = 0;
    for (; powtorzen * powtarzane.size() < bajtow; ++powtorzen)
        f.write(powtarzane);
    f.write(koniec);
    return f.flush() ? powtorzen * powtarzane.count('\n') + koniec.count('\n') : -1;
}

} // namespace brym::test
