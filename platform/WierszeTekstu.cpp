#include "platform/WierszeTekstu.h"

#include "platform/Cp1250.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFileDevice>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>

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

// QChar::category, sparing the table for ASCII letters and digits, most of the text.
QChar::Category kategoria(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return QChar::Letter_Lowercase;
    if (c >= 'A' && c <= 'Z')
        return QChar::Letter_Uppercase;
    if (c >= '0' && c <= '9')
        return QChar::Number_DecimalDigit;
    return QChar::category(c);
}

// Why the character is invisible in a line (a control or format character); empty when not.
QString niewidocznyZnak(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return {};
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

// Why the character may not stand in a line; empty when it may. Names hold the basic plane
// only: a character above U+FFFF, or a lone half of one, is refused.
QString zlyZnak(char32_t c)
{
    QString blad = niewidocznyZnak(c);
    if (blad.isEmpty() && (c > 0xFFFF || QChar::isSurrogate(c)))
        blad = QStringLiteral("znak spoza podstawowego zakresu Unicode o kodzie %1 w wierszu").arg(kodZnaku(c));
    return blad;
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

// One step of UTF-8: the code point at the start of the bytes and its length, or a length of
// zero when no valid sequence starts there (a stray byte, an over-long form, a surrogate).
struct KrokUtf8 {
    char32_t kod = 0;
    int dlugosc = 0;
};

KrokUtf8 krokUtf8(QByteArrayView b, qsizetype i)
{
    const auto bajt = [&](qsizetype j) { return static_cast<unsigned char>(b[j]); };
    const unsigned char p = bajt(i);
    if (p < 0x80)
        return {p, 1};
    int dlugosc = 0;
    char32_t kod = 0;
    unsigned char od = 0x80, doo = 0xBF; // the range of the second byte
    if (p >= 0xC2 && p <= 0xDF) {
        dlugosc = 2;
        kod = p & 0x1F;
    } else if (p >= 0xE0 && p <= 0xEF) {
        dlugosc = 3;
        kod = p & 0x0F;
        od = p == 0xE0 ? 0xA0 : 0x80;
        doo = p == 0xED ? 0x9F : 0xBF;
    } else if (p >= 0xF0 && p <= 0xF4) {
        dlugosc = 4;
        kod = p & 0x07;
        od = p == 0xF0 ? 0x90 : 0x80;
        doo = p == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (i + dlugosc > b.size())
        return {};
    for (int k = 1; k < dlugosc; ++k) {
        const unsigned char c = bajt(i + k);
        if (c < (k == 1 ? od : 0x80) || c > (k == 1 ? doo : 0xBF))
            return {};
        kod = (kod << 6) | (c & 0x3F);
    }
    return {kod, dlugosc};
}

// The bytes read as UTF-8, what is no UTF-8 as U+FFFD. A byte-order mark stays a character
// (U+FEFF): only the file's first bytes may carry one.
QString czytajUtf8(const QByteArray &b)
{
    QStringDecoder dekoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return dekoder.decode(b);
}

// The bytes read as UTF-8, a byte outside any valid sequence taken as its Windows-1250
// character: the usual stray byte of a UTF-8 file.
QString czytajUtf8ZeZblakanymi(QByteArrayView b)
{
    QString tekst;
    tekst.reserve(b.size());
    for (qsizetype i = 0; i < b.size();) {
        const KrokUtf8 k = krokUtf8(b, i);
        if (k.dlugosc > 0) {
            tekst += QChar::fromUcs4(k.kod);
            i += k.dlugosc;
        } else {
            tekst += charFromWindows1250(static_cast<unsigned char>(b[i]));
            ++i;
        }
    }
    return tekst;
}

bool litera(QChar::Category k) { return k >= QChar::Letter_Uppercase && k <= QChar::Letter_Other; }
bool znakDiakrytyczny(QChar::Category k) { return k <= QChar::Mark_Enclosing; }
bool symbolLubInterpunkcja(QChar::Category k) { return k >= QChar::Punctuation_Connector; }
bool liczba(QChar::Category k) { return k >= QChar::Number_DecimalDigit && k <= QChar::Number_Other; }

QChar::Script pismo(char32_t c)
{
    return c < 0x80 ? QChar::Script_Latin : QChar::script(c);
}

bool pismoEuropejskie(QChar::Script s)
{
    return s == QChar::Script_Latin || s == QChar::Script_Greek || s == QChar::Script_Cyrillic;
}

// Whether text read as UTF-8 looks like the text of a name. What Windows-1250 text turns
// into when read as UTF-8 does not: C1 controls, IPA letters and spacing modifiers, combining
// marks on Latin, Greek or Cyrillic letters or on nothing ("M" + U+034A from "MÍŠEK"), words
// that mix scripts ("PӣTORAK" from "PÓŁTORAK"), a sign between two letters, a digit outside
// ASCII, a lower-case letter outside ASCII before a capital or after two capitals ("MçEK"
// from "MĂ§EK"), a character above U+FFFF.
bool wiarygodnyUtf8(QString tekst)
{
    const auto jestZnakDiakrytyczny = [](QChar c) { return znakDiakrytyczny(kategoria(c.unicode())); };
    if (std::any_of(tekst.cbegin(), tekst.cend(), jestZnakDiakrytyczny))
        tekst = tekst.normalized(QString::NormalizationForm_C);
    const QList<uint> znaki = tekst.toUcs4();
    const qsizetype n = znaki.size();
    QVarLengthArray<QChar::Category, 256> kategorie(n);
    for (qsizetype i = 0; i < n; ++i)
        kategorie[i] = kategoria(char32_t(znaki[i]));
    const auto kat = [&](qsizetype i) { return i >= 0 && i < n ? kategorie[i] : QChar::Other_NotAssigned; };
    QChar::Script pismoSlowa = QChar::Script_Common;
    qsizetype podstawa = -1; // the last character before the marks
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = znaki[i];
        const QChar::Category k = kat(i);
        if ((c >= 0x80 && c <= 0x9F) || (c >= 0x250 && c <= 0x2FF) || c > 0xFFFF)
            return false;
        if (c >= 0x80 && (k == QChar::Number_DecimalDigit || k == QChar::Other_NotAssigned))
            return false;
        if (znakDiakrytyczny(k)) {
            if (podstawa < 0 || !litera(kat(podstawa)) || pismoEuropejskie(pismo(znaki[podstawa])))
                return false;
            continue;
        }
        podstawa = i;
        if (!litera(k)) {
            pismoSlowa = QChar::Script_Common;
            if (c >= 0x80 && (symbolLubInterpunkcja(k) || liczba(k)) && litera(kat(i - 1)) && litera(kat(i + 1)))
                return false;
            continue;
        }
        const QChar::Script s = pismo(c);
        if (s != QChar::Script_Common && s != QChar::Script_Inherited) {
            if (pismoSlowa != QChar::Script_Common && pismoSlowa != s)
                return false;
            pismoSlowa = s;
        }
        if (c >= 0x80 && k == QChar::Letter_Lowercase
            && (kat(i + 1) == QChar::Letter_Uppercase
                || (kat(i - 1) == QChar::Letter_Uppercase && kat(i - 2) == QChar::Letter_Uppercase)))
            return false;
    }
    return true;
}

// Whether the two bytes are a sequence of UTF-8 that text often holds: a letter of Latin-1,
// Latin Extended-A or Cyrillic, a typographic sign (U+2000..U+2FFF), or a C1 control
// (U+0080..U+009F, what a stray control of another program becomes). In Windows-1250 they
// begin with "Ă", "Ä", "Ĺ", "Đ", "Ń", "â" or "Â".
bool czestaSekwencjaUtf8(unsigned char a, unsigned char b)
{
    if (b < 0x80 || b > 0xBF)
        return false;
    return (a >= 0xC3 && a <= 0xC5) || a == 0xD0 || a == 0xD1 || a == 0xE2 || (a == 0xC2 && b <= 0x9F);
}

// Whether text read as Windows-1250 (one character per byte) looks like the text of a name.
// What UTF-8 turns into when read as Windows-1250 does not, inside a word: a letter and a
// sign that are a frequent sequence of UTF-8 ("Ä…", "Ĺ‚", "Ă“", "â€ž"), a capital outside
// ASCII right after a lower-case letter ("kĂłł"). Two characters alone ("Đ§", "ßŠ") say nothing:
// they are one letter of UTF-8 just as well.
bool wiarygodnyCp1250(const QString &tekst, QByteArrayView bajty)
{
    const auto kat = [&](qsizetype i) {
        return i >= 0 && i < tekst.size() ? kategoria(tekst.at(i).unicode()) : QChar::Other_NotAssigned;
    };
    for (qsizetype i = 1; i < bajty.size(); ++i) {
        const auto b = static_cast<unsigned char>(bajty[i]);
        if (b < 0x80)
            continue;
        const QChar::Category k = kat(i);
        const QChar::Category kPrzed = kat(i - 1);
        if (!litera(kPrzed) || (!litera(kat(i - 2)) && !litera(kat(i + 1))))
            continue;
        if (czestaSekwencjaUtf8(static_cast<unsigned char>(bajty[i - 1]), b) && symbolLubInterpunkcja(k))
            return false;
        if (k == QChar::Letter_Uppercase && kPrzed == QChar::Letter_Lowercase)
            return false;
    }
    return true;
}

// What a line's bytes allow: its UTF-8 reading (of a line with stray bytes, the reading with
// those bytes taken as Windows-1250, which is how a UTF-8 file gets them) and its
// Windows-1250 reading, each whether it is possible and whether it looks like a name.
struct Ocena {
    bool wysokie = false;       // a byte above 127
    bool utf8 = false;          // valid UTF-8
    bool wielobajtowe = false;  // a valid sequence of two bytes or more
    bool cp1250 = false;        // no byte undefined in Windows-1250
    bool utf8Wiarygodny = false;
    bool cp1250Wiarygodny = false;
    // The two readings made to judge them, taken by the decoding (the file's encoding
    // known) so that no line is decoded twice: UTF-8 of a valid line, and Windows-1250.
    QString tekstUtf8;
    QString tekstCp1250;

    // Looks like UTF-8 and cannot be read as Windows-1250 without garbling.
    bool tylkoUtf8() const { return utf8Wiarygodny && !cp1250Wiarygodny; }
    bool tylkoCp1250() const { return cp1250Wiarygodny && !utf8Wiarygodny; }
};

// Whether every character above ASCII is a Polish letter.
bool tylkoPolskieLitery(QStringView tekst)
{
    static const QString polskie = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    return std::all_of(tekst.begin(), tekst.end(), [](QChar c) { return c.unicode() < 0x80 || polskie.contains(c); });
}

Ocena ocen(const QByteArray &b)
{
    Ocena o;
    o.utf8 = true;
    for (qsizetype i = 0; i < b.size();) {
        const KrokUtf8 k = krokUtf8(b, i);
        o.wysokie = o.wysokie || k.dlugosc != 1;
        o.wielobajtowe = o.wielobajtowe || k.dlugosc > 1;
        o.utf8 = o.utf8 && k.dlugosc > 0;
        i += std::max(k.dlugosc, 1);
    }
    if (!o.wysokie)
        return o;
    o.tekstCp1250 = fromWindows1250(b);
    o.cp1250 = !o.tekstCp1250.contains(QChar(0xFFFD));
    if (o.utf8) {
        o.tekstUtf8 = czytajUtf8(b);
        const QString &u = o.tekstUtf8;
        if (tylkoPolskieLitery(u)) {
            // Polish text in UTF-8, as newer tools and the program's own structure file write
            // it: its Windows-1250 reading begins every letter with "Ă", "Ä" or "Ĺ", never so
            // in a name, whatever letters the rest of the line holds.
            o.utf8Wiarygodny = true;
            return o;
        }
        o.utf8Wiarygodny = wiarygodnyUtf8(u);
    } else {
        o.utf8Wiarygodny = o.wielobajtowe && wiarygodnyUtf8(czytajUtf8ZeZblakanymi(b));
    }
    o.cp1250Wiarygodny = o.cp1250 && wiarygodnyCp1250(o.tekstCp1250, b);
    return o;
}

enum class Kodowanie { Utf8, Cp1250, Nieustalone };

// A byte-order mark makes the file UTF-8. Else the lines vote: those that read as a name in
// one encoding only; a tie leaves the file undecided. Lines too long are refused whatever
// they hold and have no vote (their Ocena is empty).
Kodowanie kodowaniePliku(const QList<Ocena> &oceny, bool znacznikUtf8)
{
    if (znacznikUtf8)
        return Kodowanie::Utf8;
    qsizetype utf8 = 0, cp1250 = 0;
    for (const Ocena &o : oceny) {
        utf8 += o.tylkoUtf8();
        cp1250 += o.tylkoCp1250();
    }
    return utf8 > cp1250 ? Kodowanie::Utf8 : cp1250 > utf8 ? Kodowanie::Cp1250 : Kodowanie::Nieustalone;
}

QString bladUtf8(QByteArrayView b)
{
    qsizetype i = 0;
    for (KrokUtf8 k; (k = krokUtf8(b, i)).dlugosc > 0;)
        i += k.dlugosc;
    return QStringLiteral("bajt o kodzie %1 błędny w kodowaniu UTF-8").arg(kodZnaku(static_cast<unsigned char>(b[i])));
}

// The line read in its file's encoding, or its reason for refusal: a line is never read in
// the encoding its file does not have, and in an undecided file only when it reads one way.
void odczytaj(WierszTekstu &w, const Surowy &s, Ocena &o, Kodowanie kodowanie)
{
    const bool utf8 = kodowanie == Kodowanie::Utf8 || (kodowanie == Kodowanie::Nieustalone && o.utf8 && !o.cp1250);
    if (utf8) {
        if (o.utf8) {
            w.tekst = std::move(o.tekstUtf8);
        } else {
            w.tekst = czytajUtf8(s.bajty);
            w.blad = bladUtf8(s.bajty);
        }
        return;
    }
    w.tekst = std::move(o.tekstCp1250);
    // Valid UTF-8 whose Windows-1250 reading no name has is UTF-8 too, however odd its
    // UTF-8 reading: never stored garbled.
    if (kodowanie == Kodowanie::Cp1250 && (o.tylkoUtf8() || (o.utf8 && o.wysokie && !o.cp1250Wiarygodny))) {
        w.blad = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
        return;
    }
    if (kodowanie == Kodowanie::Nieustalone && o.utf8 && o.wysokie) {
        w.blad = QStringLiteral("wiersz czytelny w kodowaniu Windows-1250 i UTF-8");
        return;
    }
    if (kodowanie == Kodowanie::Nieustalone && o.utf8Wiarygodny) { // UTF-8 with a stray byte
        w.blad = bladUtf8(s.bajty);
        return;
    }
    // One character per byte: an undefined byte is the U+FFFD at its place.
    const qsizetype nieznany = w.tekst.indexOf(QChar(0xFFFD));
    if (nieznany >= 0)
        w.blad = QStringLiteral("znak o kodzie %1 nieznany w kodowaniu Windows-1250")
                     .arg(kodZnaku(static_cast<unsigned char>(s.bajty.at(nieznany))));
}

WierszTekstu dekoduj(const Surowy &s, Ocena &o, Kodowanie kodowanie, bool wiodaceTabulatory)
{
    WierszTekstu w;
    if (s.zaDlugi) {
        w.tekst = kodowanie == Kodowanie::Utf8 ? czytajUtf8(s.bajty) : fromWindows1250(s.bajty);
        w.blad = QStringLiteral("wiersz dłuższy niż %1 bajtów").arg(kNajdluzszyWiersz);
        return w;
    }
    if (!o.wysokie)
        w.tekst = QString::fromLatin1(s.bajty);
    else
        odczytaj(w, s, o, kodowanie);
    if (!w.blad.isEmpty() || w.tekst.trimmed().isEmpty())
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
    QList<Ocena> oceny;
    oceny.reserve(surowe.size());
    for (const Surowy &s : surowe)
        oceny.append(s.zaDlugi ? Ocena{} : ocen(s.bajty));
    const Kodowanie kodowanie = kodowaniePliku(oceny, znacznik);
    QList<WierszTekstu> wiersze;
    wiersze.reserve(surowe.size());
    for (qsizetype i = 0; i < surowe.size(); ++i) {
        wiersze.append(dekoduj(surowe[i], oceny[i], kodowanie, wiodaceTabulatory));
        surowe[i].bajty = QByteArray(); // the bytes and their readings go as their text comes
        oceny[i] = Ocena{};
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
        if (c != U'\t' && !niewidocznyZnak(c).isEmpty())
            w += QChar(0xFFFD);
        else
            w += QChar::fromUcs4(c);
        return true;
    });
    return w;
}

} // namespace brym
