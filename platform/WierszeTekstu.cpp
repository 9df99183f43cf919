#include "platform/WierszeTekstu.h"

#include "platform/Cp1250.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFileDevice>

namespace brym {

namespace {

constexpr qsizetype kPorcja = 64 * 1024;

QString kodZnaku(char32_t kod)
{
    return QStringLiteral("0x") + QString::number(kod, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Calls f with each code point of the text, a pair of surrogates as one.
template <typename F>
void kazdyZnak(QStringView tekst, F &&f)
{
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        char32_t c = tekst[i].unicode();
        if (tekst[i].isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(tekst[i], tekst[i + 1]);
            ++i;
        }
        if (!f(c))
            return;
    }
}

// Why the character may not stand in a line; empty when it may.
QString zlyZnak(char32_t c)
{
    if (c == 0)
        return QStringLiteral("znak NUL w wierszu");
    switch (QChar::category(c)) {
    case QChar::Other_Control: // C0, DEL and C1
        return QStringLiteral("znak sterujący o kodzie %1 w wierszu").arg(kodZnaku(c));
    case QChar::Other_Format:
        if (c == 0x00AD) // the soft hyphen is written in names
            return {};
        [[fallthrough]];
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("znak formatujący o kodzie %1 w wierszu").arg(kodZnaku(c));
    default:
        return {};
    }
}

// The bytes of one line as read, before decoding.
struct Surowy {
    QByteArray bajty;      // without the line break; of a line too long only its start
    bool zaDlugi = false;
};

// Splits what is read into lines, never holding more than kNajdluzszyWiersz bytes of one.
class Dzielnik {
public:
    void dopisz(QByteArrayView porcja)
    {
        while (!porcja.isEmpty()) {
            const qsizetype koniec = porcja.indexOf('\n');
            dodaj(koniec < 0 ? porcja : porcja.first(koniec));
            if (koniec < 0)
                return;
            zamknij();
            porcja = porcja.sliced(koniec + 1);
        }
    }
    // The last line, when the bytes do not end with a line break.
    QList<Surowy> koniec()
    {
        if (m_dlugosc > 0)
            zamknij();
        return std::move(m_linie);
    }

private:
    void dodaj(QByteArrayView kawalek)
    {
        m_dlugosc += kawalek.size();
        if (m_biezacy.zaDlugi)
            return;
        m_biezacy.bajty += kawalek;
        // One byte more than the limit may be the CR of a CRLF.
        if (m_biezacy.bajty.size() > kNajdluzszyWiersz + 1)
            skroc();
    }
    void skroc()
    {
        m_biezacy.zaDlugi = true;
        m_biezacy.bajty.truncate(kPoczatekDlugiegoWiersza);
        m_biezacy.bajty.squeeze();
    }
    void zamknij()
    {
        if (!m_biezacy.zaDlugi) {
            if (m_biezacy.bajty.endsWith('\r'))
                m_biezacy.bajty.chop(1);
            if (m_biezacy.bajty.size() > kNajdluzszyWiersz)
                skroc();
        }
        m_linie.append(std::move(m_biezacy));
        m_biezacy = Surowy{};
        m_dlugosc = 0;
    }

    QList<Surowy> m_linie;
    Surowy m_biezacy;
    qsizetype m_dlugosc = 0;
};

bool polskaLiteraCp1250(unsigned char b)
{
    switch (b) {
    case 0xA5: case 0xB9: case 0xC6: case 0xE6: case 0xCA: case 0xEA: case 0xA3: case 0xB3: case 0xD1:
    case 0xF1: case 0xD3: case 0xF3: case 0x8C: case 0x9C: case 0x8F: case 0x9F: case 0xAF: case 0xBF:
        return true;
    default:
        return false;
    }
}

// Whether the file is UTF-8. Polish text in UTF-8 always has a byte that is no Polish letter
// of Windows-1250 (the lead bytes 0xC3 to 0xC5), so a file valid as UTF-8 whose every byte
// above 127 is such a letter is Windows-1250 that only looks like UTF-8. Lines too long are
// refused whatever they hold and are not looked at.
bool plikUtf8(const QList<Surowy> &linie, bool znacznikUtf8)
{
    bool wysokie = false;
    bool tylkoPolskieCp1250 = true;
    for (const Surowy &s : linie) {
        if (s.zaDlugi)
            continue;
        if (!QByteArrayView(s.bajty).isValidUtf8())
            return false;
        for (char c : s.bajty) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x80) {
                wysokie = true;
                tylkoPolskieCp1250 = tylkoPolskieCp1250 && polskaLiteraCp1250(b);
            }
        }
    }
    return znacznikUtf8 || !wysokie || !tylkoPolskieCp1250;
}

// A UTF-8 Polish letter in a line of Windows-1250: a lead byte 0xC3 to 0xC5 ("Ă", "Ä",
// "Ĺ", none of them in Polish text) followed by a continuation byte.
bool literaUtf8(QByteArrayView bajty)
{
    for (qsizetype i = 0; i + 1 < bajty.size(); ++i) {
        const auto b = static_cast<unsigned char>(bajty[i]);
        const auto nastepny = static_cast<unsigned char>(bajty[i + 1]);
        if (b >= 0xC3 && b <= 0xC5 && nastepny >= 0x80 && nastepny <= 0xBF)
            return true;
    }
    return false;
}

WierszTekstu dekoduj(const Surowy &s, bool utf8, bool wiodaceTabulatory)
{
    WierszTekstu w;
    w.tekst = utf8 ? QString::fromUtf8(s.bajty) : fromWindows1250(s.bajty);
    if (s.zaDlugi) {
        w.blad = QStringLiteral("wiersz dłuższy niż %1 bajtów").arg(kNajdluzszyWiersz);
        return w;
    }
    if (!utf8) {
        if (literaUtf8(s.bajty)) {
            w.blad = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
            return w;
        }
        // One character per byte: an undefined byte is the U+FFFD at its place.
        const qsizetype nieznany = w.tekst.indexOf(QChar(0xFFFD));
        if (nieznany >= 0) {
            w.blad = QStringLiteral("znak o kodzie %1 nieznany w kodowaniu Windows-1250")
                         .arg(kodZnaku(static_cast<unsigned char>(s.bajty.at(nieznany))));
            return w;
        }
    }
    if (w.tekst.trimmed().isEmpty())
        return w; // a blank line, tabs and all, says nothing
    qsizetype poczatek = 0;
    if (wiodaceTabulatory)
        while (poczatek < w.tekst.size() && w.tekst.at(poczatek) == QLatin1Char('\t'))
            ++poczatek;
    w.blad = zakazanyZnak(QStringView(w.tekst).sliced(poczatek));
    return w;
}

QList<WierszTekstu> dekodujSurowe(QList<Surowy> surowe, bool wiodaceTabulatory)
{
    bool znacznik = false;
    if (!surowe.isEmpty() && surowe.first().bajty.startsWith("\xEF\xBB\xBF")) {
        surowe.first().bajty.remove(0, 3);
        znacznik = true;
    }
    const bool utf8 = plikUtf8(surowe, znacznik);
    QList<WierszTekstu> wiersze;
    wiersze.reserve(surowe.size());
    for (Surowy &s : surowe) {
        wiersze.append(dekoduj(s, utf8, wiodaceTabulatory));
        s.bajty = QByteArray(); // the bytes go as their text comes
    }
    return wiersze;
}

} // namespace

OdczytWierszy czytajWiersze(QIODevice &wejscie, bool wiodaceTabulatory)
{
    OdczytWierszy wynik;
    Dzielnik dzielnik;
    QByteArray porcja(kPorcja, Qt::Uninitialized);
    for (;;) {
        const qint64 n = wejscie.read(porcja.data(), porcja.size());
        if (n < 0)
            wynik.bladOdczytu = true;
        if (n <= 0)
            break;
        dzielnik.dopisz(QByteArrayView(porcja.constData(), n));
    }
    const auto *plik = qobject_cast<const QFileDevice *>(&wejscie);
    if (plik && plik->error() != QFileDevice::NoError)
        wynik.bladOdczytu = true;
    wynik.wiersze = dekodujSurowe(dzielnik.koniec(), wiodaceTabulatory);
    return wynik;
}

QList<WierszTekstu> dekodujWiersze(const QByteArray &bajty, bool wiodaceTabulatory)
{
    QBuffer bufor;
    bufor.setData(bajty);
    bufor.open(QIODevice::ReadOnly);
    return czytajWiersze(bufor, wiodaceTabulatory).wiersze;
}

QString zakazanyZnak(QStringView tekst)
{
    QString blad;
    kazdyZnak(tekst, [&](char32_t c) {
        blad = zlyZnak(c);
        return blad.isEmpty();
    });
    return blad;
}

QString widocznyWiersz(const QString &tekst)
{
    QString w;
    w.reserve(tekst.size());
    kazdyZnak(tekst, [&](char32_t c) {
        if (c != U'\t' && !zlyZnak(c).isEmpty())
            w += QChar(0xFFFD);
        else
            w += QChar::fromUcs4(c);
        return true;
    });
    return w;
}

} // namespace brym
