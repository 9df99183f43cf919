#pragma once
// Windows-1250, the Central European code page of the data files and the scrambled passwords.

#include <QByteArray>
#include <QString>

namespace brym {

QString fromWindows1250(const QByteArray &bytes);
// One byte's character; U+FFFD for a byte the code page leaves undefined.
QChar charFromWindows1250(unsigned char byte);
// Characters outside the code page become '?'.
QByteArray toWindows1250(const QString &text);

} // namespace brym
