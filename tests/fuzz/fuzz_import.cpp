// Fuzz target: the employment data file as the import reads it, from its bytes through the
// line decoder to the line reader. The first byte is the line layout (FuzzRecords.h); the
// second says what the rest is:
//   even: the file's bytes as they are;
//   odd:  a text whose characters the bytes choose from ASCII and letters of Europe's Latin
//         alphabets (fuzz::literyUtf8), written (bits 1-2) in UTF-8, in UTF-8 after a
//         byte-order mark, in UTF-8 decomposed, or in Windows-1250 as far as it holds them.
// Every line the decoder does not refuse is exactly one of the two readings of its bytes
// (after a byte-order mark its UTF-8) and, but for a blank line, holds no character a line
// may not hold, and the line reader takes it without harm. A text of those letters in UTF-8,
// in any of its three forms, is read whole and exactly: their bytes are in Windows-1250 no
// pair of a name.
#include "FuzzRecords.h"
#include "FuzzSupport.h"

#include "platform/Cp1250.h"
#include "platform/WierszeTekstu.h"

#include <QBuffer>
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
    if (tryb % 2 == 0) {
        plik = reszta.toByteArray();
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
    return 0;
}
