#include "platform/WierszeTekstu.h"

#include "platform/Cp1250.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFileDevice>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <bitset>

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

// The bytes of one line as read, before decoding: a view of the bytes held (no copy).
struct Surowy {
    QByteArray bajty;      // without the line break; of a line too long only its start
    bool zaDlugi = false;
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

// A letter no alphabet of names in use holds: of Latin Extended-A those of Esperanto, the
// obsolete ones, the breves of romanisations and the ligature IJ; of Latin Extended-B all but
// ș ț; IPA letters and spacing modifiers. Windows-1250 read as UTF-8 gives such letters
// ("DĹŽKA" is "DŎKA", "ĆŁ" is "ƣ").
bool literaSpozaAlfabetow(char32_t c)
{
    static const std::bitset<0x80> obce = [] {
        std::bitset<0x80> b;
        for (QChar c : QStringLiteral("ĈĉĜĝĤĥĨĩĬĭĲĳĴĵĸĿŀŉŎŏŜŝŬŭſ"))
            b.set(c.unicode() - 0x100);
        return b;
    }();
    if (c >= 0x180 && c <= 0x2FF)
        return c < 0x218 || c > 0x21B;
    return c >= 0x100 && c <= 0x17F && obce.test(c - 0x100);
}

// A letter of Europe's Latin alphabets above ASCII: of Latin-1 Supplement, of Latin
// Extended-A (but those literaSpozaAlfabetow names) and the Romanian ș ț (U+0218..U+021B).
// Its two bytes of UTF-8 begin with "Ă", "Ä", "Ĺ" or "Č" in Windows-1250.
bool literaLacinska(char32_t c)
{
    return ((c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || (c >= 0x100 && c <= 0x17F)
            || (c >= 0x218 && c <= 0x21B))
        && !literaSpozaAlfabetow(c);
}

// Whether the combining mark makes one Latin letter (literaLacinska) with the letter before
// it, as in UTF-8 text in decomposed form ("a" and U+0328 are "ą").
bool skladaLitere(char32_t podstawa, char32_t znak)
{
    if (znak < 0x300 || znak > 0x36F || podstawa >= 0x250 || !litera(kategoria(podstawa)))
        return false;
    const QChar znaki[] = {QChar(char16_t(podstawa)), QChar(char16_t(znak))};
    const QString razem = QString(znaki, 2).normalized(QString::NormalizationForm_C);
    return razem.size() == 1 && literaLacinska(razem.at(0).unicode());
}

// Whether the two bytes at i, a Latin letter in UTF-8, are read as Windows-1250 two
// characters a name holds side by side. Only these are, in capitals: the Romanian "ĂŞ"
// ("RĂŞINARI") and the Slovak "ÄŤ" after a capital ("PÄŤKO"), neither before a lower-case
// letter, and a word's last "Ă" or "Ä" after a capital before a no-break space. Any other
// pair is UTF-8: "MĂĽller" is "Müller", "Čšurcanu" is "Țurcanu". (The Slovak "ĹŽ" of "DĹŽKA"
// is no Latin letter of UTF-8: "Ŏ".)
bool paraLiterCp1250(QByteArrayView b, qsizetype i)
{
    const auto znak = [&](qsizetype j) {
        return j >= 0 && j < b.size() ? charFromWindows1250(static_cast<unsigned char>(b[j])) : QChar();
    };
    const auto para = [&](unsigned char pierwszy, unsigned char drugi) {
        return static_cast<unsigned char>(b[i]) == pierwszy && static_cast<unsigned char>(b[i + 1]) == drugi;
    };
    const bool poWielkiej = znak(i - 1).isUpper();
    if (para(0xC3, 0xA0) || para(0xC4, 0xA0))
        return poWielkiej;
    if (znak(i + 2).isLower())
        return false;
    return para(0xC3, 0xAA) || (para(0xC4, 0x8D) && poWielkiej);
}

// The category of a character in a name: the ordinal indicators ª º are signs there.
QChar::Category kategoriaWNazwie(char32_t c)
{
    return c == 0xAA || c == 0xBA ? QChar::Symbol_Other : kategoria(c);
}

// Whether text read as UTF-8 looks like the text of a name. What Windows-1250 text turns
// into when read as UTF-8 does not: C1 controls, letters no alphabet of names holds
// (literaSpozaAlfabetow), combining marks on Latin, Greek or Cyrillic letters that make no
// letter with them or on nothing ("M" + U+034A from "MÍŠEK"), words that mix scripts
// ("PӣTORAK" from "PÓŁTORAK"), a sign of two bytes between two letters ("RªNOV" from
// "RÂŞNOV"), a digit outside ASCII, a lower-case letter outside ASCII before a capital or
// after two capitals ("MçEK" from "MĂ§EK"), a character above U+FFFF.
bool wiarygodnyUtf8(QString tekst)
{
    const auto jestZnakDiakrytyczny = [](QChar c) { return znakDiakrytyczny(kategoria(c.unicode())); };
    if (std::any_of(tekst.cbegin(), tekst.cend(), jestZnakDiakrytyczny))
        tekst = tekst.normalized(QString::NormalizationForm_C);
    const QList<uint> znaki = tekst.toUcs4();
    const qsizetype n = znaki.size();
    QVarLengthArray<QChar::Category, 256> kategorie(n);
    for (qsizetype i = 0; i < n; ++i)
        kategorie[i] = kategoriaWNazwie(char32_t(znaki[i]));
    const auto kat = [&](qsizetype i) { return i >= 0 && i < n ? kategorie[i] : QChar::Other_NotAssigned; };
    QChar::Script pismoSlowa = QChar::Script_Common;
    qsizetype podstawa = -1; // the last character before the marks
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = znaki[i];
        const QChar::Category k = kat(i);
        if ((c >= 0x80 && c <= 0x9F) || literaSpozaAlfabetow(c) || c > 0xFFFF)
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
            if (c >= 0x80 && c < 0x800 && (symbolLubInterpunkcja(k) || liczba(k)) && litera(kat(i - 1))
                && litera(kat(i + 1)))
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
// Latin Extended-A or Cyrillic, a combining mark of Latin letters (U+0300..U+033F), a
// typographic sign (U+2000..U+2FFF), or a C1 control (U+0080..U+009F, what a stray control of
// another program becomes). In Windows-1250 they begin with "Ă", "Ä", "Ĺ", "Ě", "Đ", "Ń", "â"
// or "Â".
bool czestaSekwencjaUtf8(unsigned char a, unsigned char b)
{
    if (b < 0x80 || b > 0xBF)
        return false;
    return (a >= 0xC3 && a <= 0xC5) || a == 0xCC || a == 0xD0 || a == 0xD1 || a == 0xE2 || (a == 0xC2 && b <= 0x9F);
}

// Whether text read as Windows-1250 (one character per byte) looks like the text of a name.
// What UTF-8 turns into when read as Windows-1250 does not, inside a word: a letter and a
// sign that are a frequent sequence of UTF-8 ("Ä…", "Ĺ‚", "Ă“", "â€ž"), a capital outside
// ASCII right after a lower-case letter ("kĂłł"). Two characters alone ("Đ§", "ßŠ") say nothing:
// they are one letter of UTF-8 just as well. (The pairs that are a Latin letter of UTF-8 are
// judged by paraLiterCp1250.)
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

// One pass over a line's bytes as UTF-8.
struct PrzebiegUtf8 {
    bool wysokie = false;      // a byte above 127
    bool poprawne = true;      // valid UTF-8
    bool wielobajtowe = false; // a valid sequence of two bytes or more
    bool lacinska = false;     // a valid sequence that is a Latin letter, whole or decomposed
    bool obcaPara = false;     // one such whose bytes are in Windows-1250 no pair of a name
};

PrzebiegUtf8 przejdzUtf8(QByteArrayView b)
{
    PrzebiegUtf8 p;
    char32_t poprzedni = 0;
    for (qsizetype i = 0; i < b.size();) {
        const KrokUtf8 k = krokUtf8(b, i);
        p.wysokie = p.wysokie || k.dlugosc != 1;
        p.poprawne = p.poprawne && k.dlugosc > 0;
        p.wielobajtowe = p.wielobajtowe || k.dlugosc > 1;
        if (k.dlugosc == 2 && (literaLacinska(k.kod) || skladaLitere(poprzedni, k.kod))) {
            p.lacinska = true;
            p.obcaPara = p.obcaPara || !paraLiterCp1250(b, i);
        }
        poprzedni = k.dlugosc > 0 ? k.kod : 0;
        i += std::max(k.dlugosc, 1);
    }
    return p;
}

// Which readings of a line are the text of a name.
enum class Odczyt : quint8 { Utf8, Cp1250, Oba, Zaden };

// What a line's bytes allow, judged on its two readings: its UTF-8 (of a line with stray
// bytes, the reading with those bytes taken as Windows-1250, which is how a UTF-8 file gets
// them) and its Windows-1250. Only the verdict is kept: the line is decoded again, once, in
// the reading its file gives it.
// One byte per line: a file of empty lines holds as much again as its bytes.
struct Ocena {
    bool wysokie : 1 = false;      // a byte above 127
    bool utf8 : 1 = false;         // valid UTF-8
    bool cp1250 : 1 = false;       // no byte undefined in Windows-1250
    bool literaCp1250 : 1 = false; // its Windows-1250 reading holds a letter above ASCII
    Odczyt odczyt : 2 = Odczyt::Zaden;
};
static_assert(sizeof(Ocena) == 1);

// A Latin letter of UTF-8 outweighs the case of the letters around it: a line that holds one
// is UTF-8 unless its Windows-1250 reading is a name too.
Ocena ocen(const QByteArray &b)
{
    const PrzebiegUtf8 p = przejdzUtf8(b);
    Ocena o;
    o.wysokie = p.wysokie;
    o.utf8 = p.poprawne;
    if (!o.wysokie)
        return o;
    const QString cp = fromWindows1250(b);
    o.cp1250 = !cp.contains(QChar(0xFFFD));
    o.literaCp1250 = std::any_of(cp.cbegin(), cp.cend(), [](QChar c) { return c.unicode() >= 0x80 && c.isLetter(); });
    const bool nazwaCp1250 = o.cp1250 && !p.obcaPara && wiarygodnyCp1250(cp, b);
    if (!nazwaCp1250 && p.lacinska) {
        o.odczyt = Odczyt::Utf8;
        return o;
    }
    const bool nazwaUtf8 = p.wielobajtowe && wiarygodnyUtf8(p.poprawne ? czytajUtf8(b) : czytajUtf8ZeZblakanymi(b));
    if (nazwaCp1250)
        o.odczyt = nazwaUtf8 ? Odczyt::Oba : Odczyt::Cp1250;
    else
        o.odczyt = nazwaUtf8 ? Odczyt::Utf8 : Odczyt::Zaden;
    return o;
}

enum class Kodowanie { Utf8, Cp1250, Nieustalone };

// A byte-order mark makes the file UTF-8. Else the lines vote: those that read as a name in
// one encoding only, a line of Windows-1250 only when it holds a letter above ASCII (a stray
// "’" of a UTF-8 file has no say); a tie leaves the file undecided. Lines too long are
// refused whatever they hold and have no vote (their Ocena is empty).
Kodowanie kodowaniePliku(const QList<Ocena> &oceny, bool znacznikUtf8)
{
    if (znacznikUtf8)
        return Kodowanie::Utf8;
    qsizetype utf8 = 0, cp1250 = 0;
    for (const Ocena &o : oceny) {
        utf8 += o.odczyt == Odczyt::Utf8;
        cp1250 += o.odczyt == Odczyt::Cp1250 && o.literaCp1250;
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
// the encoding its file does not have, nor in a reading that is no name when the other is
// one; in an undecided file it is read only when it reads one way.
void odczytaj(WierszTekstu &w, const Surowy &s, const Ocena &o, Kodowanie kodowanie)
{
    const bool utf8 = kodowanie == Kodowanie::Utf8
        || (kodowanie == Kodowanie::Nieustalone && o.utf8
            && (o.odczyt == Odczyt::Utf8 || (o.odczyt == Odczyt::Zaden && !o.cp1250)));
    if (utf8) {
        w.tekst = czytajUtf8(s.bajty);
        if (!o.utf8)
            w.blad = bladUtf8(s.bajty);
        else if (o.odczyt == Odczyt::Cp1250)
            w.blad = QStringLiteral("litera w kodowaniu Windows-1250 w pliku w kodowaniu UTF-8");
        return;
    }
    w.tekst = fromWindows1250(s.bajty);
    // Valid UTF-8 whose Windows-1250 reading no name has is UTF-8 too, however odd its
    // UTF-8 reading: never stored garbled.
    if (kodowanie == Kodowanie::Cp1250 && (o.odczyt == Odczyt::Utf8 || (o.utf8 && o.odczyt == Odczyt::Zaden))) {
        w.blad = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
        return;
    }
    // Undecided: a line that reads both ways, or is UTF-8 with a stray byte.
    if (kodowanie == Kodowanie::Nieustalone && o.odczyt != Odczyt::Cp1250 && (o.utf8 || o.odczyt != Odczyt::Zaden)) {
        w.blad = o.utf8 ? QStringLiteral("wiersz czytelny w kodowaniu Windows-1250 i UTF-8") : bladUtf8(s.bajty);
        return;
    }
    // One character per byte: an undefined byte is the U+FFFD at its place.
    const qsizetype nieznany = w.tekst.indexOf(QChar(0xFFFD));
    if (nieznany >= 0)
        w.blad = QStringLiteral("znak o kodzie %1 nieznany w kodowaniu Windows-1250")
                     .arg(kodZnaku(static_cast<unsigned char>(s.bajty.at(nieznany))));
}

WierszTekstu dekoduj(const Surowy &s, const Ocena &o, Kodowanie kodowanie, bool wiodaceTabulatory)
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

} // namespace

namespace detail {

// What is held of a text's lines: each line's bytes (as Surowy has them), each followed by
// an LF, the numbers of the lines too long and the verdict of every line.
struct DaneWierszy {
    QByteArray bajty;
    QList<qsizetype> dlugie; // from 0, in order
    QList<Ocena> oceny;      // one per line
    Kodowanie kodowanie = Kodowanie::Nieustalone;
    bool wiodaceTabulatory = false;
};

} // namespace detail

namespace {

constexpr QByteArrayView kZnacznikUtf8("\xEF\xBB\xBF");

// The line whose bytes start at od in what is held: a view of its bytes, and where the next
// line starts.
Surowy surowy(const detail::DaneWierszy &d, qsizetype od, bool zaDlugi, qsizetype &nastepna)
{
    const qsizetype koniec = d.bajty.indexOf('\n', od);
    nastepna = koniec + 1;
    return {QByteArray::fromRawData(d.bajty.constData() + od, koniec - od), zaDlugi};
}

// Splits what is read into lines, never holding more than kNajdluzszyWiersz bytes of one,
// and judges each line as it ends: all that is kept of it are its bytes and its verdict.
class Dzielnik {
public:
    explicit Dzielnik(bool wiodaceTabulatory) { m_d.wiodaceTabulatory = wiodaceTabulatory; }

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
    // The last line, when the bytes do not end with a line break; the file's encoding. The
    // arrays keep their spare capacity: never written, it is never resident, while squeezing
    // them would copy them whole.
    std::shared_ptr<const detail::DaneWierszy> koniec()
    {
        if (m_dlugosc > 0)
            zamknij();
        m_d.kodowanie = kodowaniePliku(m_d.oceny, m_znacznik);
        return std::make_shared<const detail::DaneWierszy>(std::move(m_d));
    }

private:
    qsizetype biezacy() const { return m_d.bajty.size() - m_poczatek; }
    void dodaj(QByteArrayView kawalek)
    {
        m_dlugosc += kawalek.size();
        if (m_zaDlugi)
            return;
        m_d.bajty += kawalek;
        // One byte more than the limit may be the CR of a CRLF.
        if (biezacy() > kNajdluzszyWiersz + 1)
            skroc();
    }
    void skroc()
    {
        m_zaDlugi = true;
        m_d.bajty.truncate(m_poczatek + kPoczatekDlugiegoWiersza);
    }
    void zamknij()
    {
        if (!m_zaDlugi) {
            if (biezacy() > 0 && m_d.bajty.back() == '\r')
                m_d.bajty.chop(1);
            if (biezacy() > kNajdluzszyWiersz)
                skroc();
        }
        // Only the file's first bytes may carry a byte-order mark.
        if (m_d.oceny.isEmpty() && QByteArrayView(m_d.bajty).startsWith(kZnacznikUtf8)) {
            m_d.bajty.remove(0, kZnacznikUtf8.size());
            m_znacznik = true;
        }
        const Surowy s{QByteArray::fromRawData(m_d.bajty.constData() + m_poczatek, biezacy()), m_zaDlugi};
        if (s.zaDlugi)
            m_d.dlugie.append(m_d.oceny.size());
        m_d.oceny.append(s.zaDlugi ? Ocena{} : ocen(s.bajty));
        m_d.bajty += '\n';
        m_poczatek = m_d.bajty.size();
        m_zaDlugi = false;
        m_dlugosc = 0;
    }

    detail::DaneWierszy m_d;
    qsizetype m_poczatek = 0; // where the current line's bytes start
    qsizetype m_dlugosc = 0;  // the current line's length as read
    bool m_zaDlugi = false;
    bool m_znacznik = false;
};

} // namespace

WierszePliku::WierszePliku() = default;

WierszePliku::WierszePliku(std::shared_ptr<const detail::DaneWierszy> dane) : m_dane(std::move(dane)) {}

qsizetype WierszePliku::size() const
{
    return m_dane ? m_dane->oceny.size() : 0;
}

WierszePliku::const_iterator WierszePliku::begin() const
{
    const_iterator it;
    it.m_dane = m_dane.get();
    it.dekoduj();
    return it;
}

WierszePliku::const_iterator WierszePliku::end() const
{
    const_iterator it;
    it.m_dane = m_dane.get();
    it.m_indeks = size();
    return it;
}

QList<WierszTekstu> WierszePliku::lista() const
{
    QList<WierszTekstu> wiersze;
    wiersze.reserve(size());
    for (const WierszTekstu &w : *this)
        wiersze.append(w);
    return wiersze;
}

bool WierszePliku::wierszZaczynaSieOd(char bajt) const
{
    if (isEmpty())
        return false;
    // Every line's bytes are followed by a line break: a break followed by bajt starts a line.
    const QByteArray &b = m_dane->bajty;
    const char poLamaniu[] = {'\n', bajt};
    return b.front() == bajt || QByteArrayView(b).indexOf(QByteArrayView(poLamaniu, 2)) >= 0;
}

WierszePliku::const_iterator &WierszePliku::const_iterator::operator++()
{
    ++m_indeks;
    dekoduj();
    return *this;
}

void WierszePliku::const_iterator::dekoduj()
{
    m_wiersz = {};
    if (!m_dane || m_indeks >= m_dane->oceny.size())
        return;
    const detail::DaneWierszy &d = *m_dane;
    const bool zaDlugi = m_dlugi < d.dlugie.size() && d.dlugie[m_dlugi] == m_indeks;
    qsizetype nastepna = 0;
    const Surowy s = surowy(d, m_od, zaDlugi, nastepna);
    m_wiersz = brym::dekoduj(s, d.oceny[m_indeks], d.kodowanie, d.wiodaceTabulatory);
    m_od = nastepna;
    m_dlugi += zaDlugi;
}

OdczytWierszy czytajWiersze(QIODevice &wejscie, bool wiodaceTabulatory)
{
    OdczytWierszy wynik;
    Dzielnik dzielnik(wiodaceTabulatory);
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
    wynik.wiersze = WierszePliku(dzielnik.koniec());
    return wynik;
}

WierszePliku wierszeTekstu(const QByteArray &bajty, bool wiodaceTabulatory)
{
    QBuffer bufor;
    bufor.setData(bajty);
    bufor.open(QIODevice::ReadOnly);
    return czytajWiersze(bufor, wiodaceTabulatory).wiersze;
}

QList<WierszTekstu> dekodujWiersze(const QByteArray &bajty, bool wiodaceTabulatory)
{
    return wierszeTekstu(bajty, wiodaceTabulatory).lista();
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
