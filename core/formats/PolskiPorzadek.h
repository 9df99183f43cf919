#pragma once
// Polish alphabetical order (Ą after A, Ł after L, Ż after Ź after Z, letter case ignored, as
// in a dictionary), kept alike by the program's own sort and by every ORDER BY on a text.
//
// The database has no Polish collation: an ICU collation on a locale (LOCALE=pl) takes a
// Firebird 3 server down at its first use after the engine was unloaded in a quiet spell, so
// text columns keep UNICODE (ICU's root order, which has Ą, Ł, Ś... as mere variants of A, L,
// S...). A statement orders instead by the key of kluczPolski: the text in capitals with each
// Polish letter written as its base letter followed by a character that ICU's root order puts
// after every letter (U+FFFD, and U+FFFF for Ż), compared by UNICODE_CI, a root collation that
// ignores letter case. So Polish letters come after their base letters, other letters with
// accents right after the same letter without them, spaces, punctuation and digits before
// letters, as in the program's own sort, which ignores letter case too: texts that differ only
// in it are left in the order of what the statement puts after the keys (a key column).

#include <QCollator>
#include <QLocale>
#include <QString>

#include <initializer_list>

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

// The SQL key of kolumna (a column or any text expression of our own code, never user text)
// for an ORDER BY; dlugosc is its declared length in characters. The key's declared length is
// twice that: a longer one would make every sorted row as wide and the sort slow.
QString kluczPolski(const QString &kolumna, int dlugosc);

struct TekstWPorzadku {
    QString kolumna;
    int dlugosc;
};

// The ORDER BY items for texts ordered one after another: their keys ("k(a), k(b)"); the
// caller adds a key column for a fixed order of texts that differ only in letter case.
QString porzadekPolski(std::initializer_list<TekstWPorzadku> teksty);

} // namespace brym
