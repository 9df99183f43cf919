#pragma once
// Windows-1250, the Central European code page of the data files and the scrambled passwords.

#include <QByteArray>
#include <QString>

namespace brym {

QString fromWindows1250(const QByteArray &bytes);
// Characters outside the code page become '?'.
QByteArray toWindows1250(const QString &text);

} // namespace brym
