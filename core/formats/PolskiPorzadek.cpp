#include "core/formats/PolskiPorzadek.h"

#include <QStringList>

namespace brym {

QString kluczPolski(const QString &kolumna, int dlugosc)
{
    // Capital Polish letter -> its base letter and U+FFFD (U+FFFF after Ź for Ż), as UTF-8
    // bytes in a literal of our own: the markers never reach a client.
    static const char *const kZamiany[][2] = {
        {"Ą", "41EFBFBD"}, {"Ć", "43EFBFBD"}, {"Ę", "45EFBFBD"},
        {"Ł", "4CEFBFBD"}, {"Ń", "4EEFBFBD"}, {"Ó", "4FEFBFBD"},
        {"Ś", "53EFBFBD"}, {"Ź", "5AEFBFBD"}, {"Ż", "5AEFBFBF"},
    };
    QString klucz = QStringLiteral("UPPER(") + kolumna + QLatin1Char(')');
    for (const auto &z : kZamiany)
        klucz = QStringLiteral("REPLACE(%1, '%2', _UTF8 x'%3')")
                    .arg(klucz, QString::fromUtf8(z[0]), QLatin1String(z[1]));
    // REPLACE declares each result twice as long as its text: the SUBSTRING brings the
    // declared length back to what a key of this column can reach.
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) COLLATE UNICODE_CI").arg(klucz).arg(2 * dlugosc);
}

QString porzadekPolski(std::initializer_list<TekstWPorzadku> teksty)
{
    QStringList klucze;
    for (const TekstWPorzadku &t : teksty)
        klucze << kluczPolski(t.kolumna, t.dlugosc);
    return klucze.join(QStringLiteral(", "));
}

} // namespace brym
