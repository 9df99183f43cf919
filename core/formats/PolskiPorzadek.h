#pragma once
// Polish alphabetical order (Ł after L, Ż after Z, letter case ignored, as in a dictionary) for
// the lists the program orders itself, whatever collation the database uses.

#include <QCollator>
#include <QLocale>

namespace brym {

inline const QCollator &polskiPorzadek()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace brym
