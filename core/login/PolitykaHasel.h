#pragma once
// Password scrambling and the password policy of the installation.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brym {

// Character i (from 1) of the Windows-1250 bytes becomes (code + key[i]) mod 256 with the
// key 2,9,3,1,7,5,8,2,6,3 (repeated beyond ten characters).
QByteArray ZakodujHaslo(const QString &haslo);
QString OdkodujHaslo(const QByteArray &zakodowane);

// At least 8 characters with a lower-case and an upper-case English letter and any other
// character; shows the reason when pokazKomunikaty.
bool SprawdzPolitykeHasla(const QString &haslo, bool pokazKomunikaty);

// The reasons for a forced change, each ending with "\n\r"; empty when none.
// zmianaHasla null = set by the administrator; more than 30 days before teraz = expired.
QString PowodyZmianyHasla(const QDateTime &zmianaHasla, const QString &haslo, const QDateTime &teraz);

} // namespace brym
