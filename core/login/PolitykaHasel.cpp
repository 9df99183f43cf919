/*
 * Scrambles passwords reversibly with a repeating key, checks new passwords against the policy,
 * and lists the reasons why a user must change a password.
 */
#include "core/login/PolitykaHasel.h"

#include "platform/Cp1250.h"
#include "platform/Messages.h"

namespace brym {

namespace {

// ZakodujHaslo adds and OdkodujHaslo subtracts the same entry at the same position, so the two
// functions must keep using this one table.
constexpr int kKlucz[10] = {2, 9, 3, 1, 7, 5, 8, 2, 6, 3};

// Wall-clock difference, as calendar days and times of day (no daylight-saving shift).
qint64 zegaroweMs(const QDateTime &od, const QDateTime &do_)
{
    // The difference counts calendar days plus times of day. For example, 23:00 on one day to
    // 01:00 on the next gives 86400000 + (3600000 - 82800000) = 7200000 ms, which is 2 hours.
    return od.date().daysTo(do_.date()) * qint64(86400000)
        + (do_.time().msecsSinceStartOfDay() - od.time().msecsSinceStartOfDay());
}

} // namespace

// Each sum wraps modulo 256: a byte 0xFF in position 1 (key 9) becomes 0x108 & 0xFF = 0x08.
QByteArray ZakodujHaslo(const QString &haslo)
{
    QByteArray bajty = toWindows1250(haslo);
    for (int i = 0; i < bajty.size(); ++i)
        bajty[i] = static_cast<char>((static_cast<unsigned char>(bajty[i]) + kKlucz[i % 10]) & 0xFF);
    return bajty;
}

QString OdkodujHaslo(const QByteArray &zakodowane)
{
    QByteArray bajty = zakodowane;
    // Subtracting with & 0xFF undoes the wrap, so 0x08 - 9 gives 0xFF again.
    for (int i = 0; i < bajty.size(); ++i)
        bajty[i] = static_cast<char>((static_cast<unsigned char>(bajty[i]) - kKlucz[i % 10]) & 0xFF);
    return fromWindows1250(bajty);
}

bool SprawdzPolitykeHasla(const QString &haslo, bool pokaz)
{
    if (haslo.size() < 8) {
        if (pokaz)
            Messages::information(QStringLiteral("Hasło musi się składać z minimum 8 znaków."));
        return false;
    }
    bool male = false, duze = false, inne = false;
    // Only ASCII letters count as lower or upper case; digits, Polish letters such as 'ą' and all
    // other characters count as other.
    for (QChar c : haslo) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            male = true;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            duze = true;
        else
            inne = true;
    }
    if (male && duze && inne)
        return true;
    if (pokaz)
        Messages::information(
            QStringLiteral("Hasło niezgodne z wdrożoną polityką bezpieczeństwa, gdyż nie zawiera:\r\n")
            + QStringLiteral("małych liter i dużych liter oraz cyfr lub znaków specjalnych\r\n"));
    return false;
}

QString PowodyZmianyHasla(const QDateTime &zmianaHasla, const QString &haslo, const QDateTime &teraz)
{
    QString powody;
    // A null date gives only the administrator reason and skips the expiry test. Expiry needs
    // strictly more than 30 days (2592000000 ms), so exactly 30 days is still valid. A policy
    // failure is added to either reason.
    if (zmianaHasla.isNull())
        powody += QStringLiteral("- hasło było ustawione przez administratora systemu\n\r");
    else if (zegaroweMs(zmianaHasla, teraz) > qint64(30) * 24 * 3600 * 1000)
        powody += QStringLiteral("- wygasła ważność hasła\n\r");
    if (!SprawdzPolitykeHasla(haslo, false))
        powody += QStringLiteral("- hasło nie zawiera zestawu wymaganych znaków\n\r"
                                 " (małe, duże litery oraz cyfry lub znaki specjalne)\n\r");
    return powody;
}

} // namespace brym
