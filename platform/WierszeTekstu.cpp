#include "platform/WierszeTekstu.h"

#include "platform/Cp1250.h"

#include <QByteArrayView>

namespace brym {

namespace {

bool sterujacy(QChar c) { return c.category() == QChar::Other_Control; }

QString kodZnaku(uint kod) { return QStringLiteral("0x") + QString::number(kod, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

WierszTekstu dekoduj(QByteArrayView bajty, bool wiodaceTabulatory)
{
    WierszTekstu w;
    if (bajty.isValidUtf8()) {
        w.tekst = QString::fromUtf8(bajty);
    } else {
        // One character per byte: an undefined byte is the U+FFFD at its place.
        w.tekst = fromWindows1250(bajty.toByteArray());
        const qsizetype nieznany = w.tekst.indexOf(QChar(0xFFFD));
        if (nieznany >= 0) {
            w.blad = QStringLiteral("znak o kodzie %1 nieznany w kodowaniu Windows-1250")
                         .arg(kodZnaku(static_cast<unsigned char>(bajty.at(nieznany))));
            return w;
        }
    }
    if (w.tekst.trimmed().isEmpty())
        return w; // a blank line, tabs and all, says nothing
    qsizetype i = 0;
    if (wiodaceTabulatory)
        while (i < w.tekst.size() && w.tekst.at(i) == QLatin1Char('\t'))
            ++i;
    for (; i < w.tekst.size(); ++i) {
        const QChar c = w.tekst.at(i);
        if (sterujacy(c)) {
            w.blad = c.unicode() == 0 ? QStringLiteral("znak NUL w wierszu")
                                      : QStringLiteral("znak sterujący o kodzie %1 w wierszu").arg(kodZnaku(c.unicode()));
            return w;
        }
    }
    return w;
}

} // namespace

QList<WierszTekstu> dekodujWiersze(const QByteArray &bajty, bool wiodaceTabulatory)
{
    QList<WierszTekstu> wiersze;
    QByteArrayView reszta(bajty);
    if (reszta.startsWith("\xEF\xBB\xBF"))
        reszta = reszta.sliced(3);
    while (!reszta.isEmpty()) {
        const qsizetype koniec = reszta.indexOf('\n');
        QByteArrayView linia = koniec < 0 ? reszta : reszta.first(koniec);
        reszta = koniec < 0 ? QByteArrayView() : reszta.sliced(koniec + 1);
        if (linia.endsWith('\r'))
            linia.chop(1);
        wiersze.append(dekoduj(linia, wiodaceTabulatory));
    }
    return wiersze;
}

QString widocznyWiersz(const QString &tekst)
{
    QString w = tekst;
    for (QChar &c : w)
        if (sterujacy(c) && c != QLatin1Char('\t'))
            c = QChar(0xFFFD);
    return w;
}

} // namespace brym
