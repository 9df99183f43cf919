// Fuzz target: the employment data file as the import reads it, from its bytes through the
// line decoder to the line reader. The first byte is the line layout (FuzzRecords.h); the
// second says what the rest is:
//   even: the file's bytes as they are;
//   odd:  a text whose characters the bytes choose from ASCII and letters of Europe's Latin
//         alphabets (fuzz::literyUtf8), written (bits 1-2) in UTF-8, in UTF-8 after a
//         byte-order mark, in UTF-8 decomposed, or in Windows-1250 as far as it holds them.
//   odd with bit 3 set: lines of names (fuzz::nazwyObuKodowan), each line in UTF-8 or in
//         Windows-1250 as its control byte says, after a byte-order mark or not: the text meant
//         is known line by line.
// Every line the decoder does not refuse is exactly one of the two readings of its bytes
// (after a byte-order mark its UTF-8) and, but for a blank line, holds no character a line
// may not hold, and the line reader takes it without harm. A text of those letters in UTF-8,
// in any of its three forms, is read whole and exactly: their bytes are in Windows-1250 no
// pair of a name. A line of names is read as the text meant or refused, whatever the other
// lines' encodings; in a file of one encoding every line of names is read exactly.
#include "FuzzRecords.h"
#include "FuzzSupport.h"

#include "platform/Cp1250.h"
#include "platform/WierszeTekstu.h"

#include <QBuffer>
#include <algorithm>
#include <cstdlib>

namespace {

using namespace brym;

// The lines of the bytes as the import splits them, a byte-order mark at the start of the
// first dropped (a file of nothing but the mark has one line, an empty one).
QList<QByteArray> linie(const QByteArray &bajty)
{
    QList<QByteArray> l = bajty.split('\n');
    if (bajty.isEmpty() || bajty.endsWith('\n'))
        l.removeLast();
    for (QByteArray &linia : l)
        if (linia.endsWith('\r'))
            linia.chop(1);
    if (!l.isEmpty() && l.first().startsWith("\xEF\xBB\xBF"))
        l.first().remove(0, 3);
    return l;
}

bool odczytemBajtow(const QString &tekst, const QByteArray &bajty)
{
    if (QByteArrayView(bajty).isValidUtf8() && tekst.toUtf8() == bajty)
        return true;
    return !fromWindows1250(bajty).contains(QChar(0xFFFD)) && fromWindows1250(bajty) == tekst;
}

// The text the bytes choose, one character per byte.
QString tekstZBajtow(QByteArrayView b)
{
    static const QString alfabet = QStringLiteral("ABCKMNOSTZaeiknorsz019 ,|.-'\n") + fuzz::literyUtf8();
    QString t;
    for (char c : b)
        t += alfabet[static_cast<unsigned char>(c) % alfabet.size()];
    return t;
}

// A file of lines of names chosen by the bytes: the first says whether a byte-order mark
// starts it; then for each line a control byte (bits 0-1: one to three names, bit 2: in
// Windows-1250 where it holds the names, bit 3: names apart by ", " rather than " ", bit 4:
// CRLF) and a byte for each name. The lines meant are put in tekst; jednoKodowanie is false
// when the file holds lines of both encodings, or when its only Windows-1250 lines with a
// letter above ASCII are lines that tell nothing alone (of the last name): such a file may be
// undecided and refuse them.
QByteArray plikNazw(QByteArrayView b, QStringList &tekst, bool &jednoKodowanie)
{
    const QStringList &nazwy = fuzz::nazwyObuKodowan();
    QByteArray plik = !b.isEmpty() && (b[0] & 1) ? "\xEF\xBB\xBF" : "";
    bool utf8 = false, cp1250 = false, rozstrzygajacy = false;
    for (qsizetype i = 1; i < b.size();) {
        const auto sterujacy = static_cast<unsigned char>(b[i++]);
        QStringList wiersz;
        for (int n = 0; n < 1 + (sterujacy & 3) % 3 && i < b.size(); ++n)
            wiersz << nazwy[static_cast<unsigned char>(b[i++]) % nazwy.size()];
        const QString linia = wiersz.join(sterujacy & 8 ? QStringLiteral(", ") : QStringLiteral(" "));
        QByteArray bajty = linia.toUtf8();
        if ((sterujacy & 4) && fromWindows1250(toWindows1250(linia)) == linia)
            bajty = toWindows1250(linia);
        if (std::any_of(linia.cbegin(), linia.cend(), [](QChar c) { return c.unicode() >= 0x80; })) {
            (bajty == linia.toUtf8() ? utf8 : cp1250) = true;
            // A line of Windows-1250 has a say only with a letter above ASCII ("O´NEILL" has none).
            const bool litera = std::any_of(linia.cbegin(), linia.cend(), [](QChar c) { return c.unicode() >= 0x80 && c.isLetter(); });
            rozstrzygajacy = rozstrzygajacy || bajty == linia.toUtf8() || (litera && !wiersz.contains(nazwy.last()));
        }
        tekst << linia;
        plik += bajty + (sterujacy & 16 ? "\r\n" : "\n");
    }
    jednoKodowanie = !(utf8 && cp1250) && !(cp1250 && plik.startsWith("\xEF\xBB\xBF")) && (rozstrzygajacy || !cp1250);
    return plik;
}

void sprawdzLinie(const QList<WierszTekstu> &wiersze, const QList<QByteArray> &bajty, bool znacznik,
                  const UkladPliku &uklad)
{
    if (wiersze.size() != bajty.size())
        abort();
    for (qsizetype i = 0; i < wiersze.size(); ++i) {
        const WierszTekstu &w = wiersze[i];
        if (!w.blad.isEmpty())
            continue;
        // A blank line (tabs and all) is skipped by the readers.
        if ((!w.pusty() && !zakazanyZnak(w.tekst).isEmpty()) || !odczytemBajtow(w.tekst, bajty[i]))
            abort();
        if (znacznik && w.tekst.toUtf8() != bajty[i])
            abort();
        WierszDanych d;
        if (!w.pusty() && czytajWiersz(w.tekst.trimmed(), int(i + 1), uklad, d).isEmpty()) {
            for (const QString &kod : d.kody)
                if (!zakazanyZnak(kod).isEmpty())
                    abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const UkladPliku uklad = fuzz::ukladZBajtu(data[0]);
    const uint8_t tryb = data[1];
    const QByteArrayView reszta(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    QByteArray plik;
    QStringList tekst; // the lines meant, of a text in UTF-8
    QStringList nazwy; // the lines meant, of lines of names
    bool jednoKodowanie = false;
    if (tryb % 2 == 0) {
        plik = reszta.toByteArray();
    } else if (tryb & 8) {
        plik = plikNazw(reszta, nazwy, jednoKodowanie);
    } else {
        const QString t = tekstZBajtow(reszta);
        switch ((tryb >> 1) % 4) {
        case 0: plik = t.toUtf8(); break;
        case 1: plik = "\xEF\xBB\xBF" + t.toUtf8(); break;
        case 2: plik = t.normalized(QString::NormalizationForm_D).toUtf8(); break;
        default: plik = toWindows1250(t); break;
        }
        if ((tryb >> 1) % 4 != 3)
            for (const QByteArray &linia : linie(plik))
                tekst << QString::fromUtf8(linia);
    }
    QBuffer wejscie(&plik);
    wejscie.open(QIODevice::ReadOnly);
    const OdczytWierszy odczyt = czytajWiersze(wejscie);
    if (odczyt.bladOdczytu)
        abort();
    const QList<WierszTekstu> wiersze = odczyt.wiersze.lista();
    sprawdzLinie(wiersze, linie(plik), plik.startsWith("\xEF\xBB\xBF"), uklad);
    if (!tekst.isEmpty() && plik.size() <= kNajdluzszyWiersz) {
        if (wiersze.size() != tekst.size())
            abort();
        for (qsizetype i = 0; i < tekst.size(); ++i)
            if (!wiersze[i].blad.isEmpty() || wiersze[i].tekst != tekst[i])
                abort();
    }
    if (!nazwy.isEmpty()) {
        if (odczyt.wiersze.size() != nazwy.size())
            abort();
        for (qsizetype i = 0; i < nazwy.size(); ++i) {
            const WierszTekstu &w = wiersze[i];
            if (w.blad.isEmpty() ? w.tekst != nazwy[i] : jednoKodowanie)
                abort();
        }
    }
    return 0;
}
