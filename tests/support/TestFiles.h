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

} // namespace brym::test
