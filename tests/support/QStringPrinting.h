#pragma once
// Texts in failure messages as the text between quotes, not as the bytes of the object.

#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
