#pragma once
// Polish alphabetical order (Ł after L, Ż after Z, case and accents as in a dictionary) for
// the lists the program orders itself, whatever collation the database uses.

#include <QCollator>
#include <QLocale>

namespace brym {

inline const QCollator &polskiPorzadek()
{
    static const QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    return collator;
}

} // namespace brym
