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

// The bytes read as UTF-8, what is no UTF-8 as U+FFFD (a sequence cut off at the end too). A
// byte-order mark stays a character (U+FEFF): only the file's first bytes may carry one.
QString czytajUtf8(const QByteArray &b)
{
    QStringDecoder dekoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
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

// The letters of Latin Extended Additional (U+1E00..U+1EFF) that names hold: the vowels with
// their marks (Vietnamese "ạ", "ễ", "ự", Welsh "ẁ", "ỳ"). The consonants with dots and lines
// below are letters of transliteration; "B" and a dot below ("ḄA" is Windows-1250 "BĚŁA") is
// no name.
bool samogloskaRozszerzona(char32_t c)
{
    static const std::bitset<0x100> samogloski = [] {
        std::bitset<0x100> b;
        for (char32_t k = 0x1E00; k <= 0x1EFF; ++k) {
            const QString rozlozona = QString(QChar(char16_t(k))).normalized(QString::NormalizationForm_D);
            if (!rozlozona.isEmpty() && QStringLiteral("AEIOUWYaeiouwy").contains(rozlozona.at(0)))
                b.set(k - 0x1E00);
        }
        return b;
    }();
    return c >= 0x1E00 && c <= 0x1EFF && samogloski.test(c - 0x1E00);
}

// A letter above ASCII of the Latin alphabets that names are written in: of Latin-1 (but the
// ordinal indicators ª º, signs in a name), Latin Extended-A and -B (with the digraph letters
// "ǅ", "ĳ", Vietnamese "ơ" "ư", Azerbaijani "Ə", Pinyin "ǚ"), the IPA letters some alphabets
// took ("ə", "ɛ", "ɔ", "ɓ", "ɗ"), the vowels of Latin Extended Additional and the ligatures
// "ﬀ".."ﬆ". Left out are the few that no alphabet of names holds and that Windows-1250
// capitals give when read as UTF-8: "ĸ", "ŉ", "Ŏ" "ŏ" (Slovak "DĹŽKA" is "DŎKA"), "ſ", the
// click letters, "Ȋ" "ȋ" (Slovak "VÄČŠINA").
bool literaNazw(char32_t c)
{
    if (c < 0x100)
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    if (c <= 0x24F) {
        static const std::bitset<0x150> obce = [] {
            std::bitset<0x150> b;
            for (QChar o : QStringLiteral("ĸŉŎŏſǀǁǂǃȊȋ"))
                b.set(o.unicode() - 0x100);
            return b;
        }();
        return !obce.test(c - 0x100);
    }
    if (c < 0x300)
        return c == 0x253 || c == 0x254 || c == 0x257 || c == 0x259 || c == 0x25B;
    if (c >= 0x1E00 && c <= 0x1EFF)
        return samogloskaRozszerzona(c);
    return c >= 0xFB00 && c <= 0xFB06;
}

// A letter of the Latin blocks that literaNazw leaves out, or an IPA letter or spacing
// modifier: Windows-1250 read as UTF-8 gives such letters ("ĆŁ" is "ƣ", "WĘŁNA" holds "ʣ").
bool literaSpozaAlfabetow(char32_t c)
{
    const bool lacinska = (c >= 0x100 && c <= 0x2FF) || (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0xFB00 && c <= 0xFB06);
    return lacinska && !literaNazw(c);
}

// The signs names hold beside their letters, above ASCII: the no-break space, the ordinal
// indicators ("Mª Carmen"), the acute accent typed for an apostrophe ("D´Angelo"), the
// Catalan middle dot ("GIL·LABERT") and the apostrophe "’".
bool znakNazw(char32_t c)
{
    return c == 0xA0 || c == 0xAA || c == 0xBA || c == 0xB4 || c == 0xB7 || c == 0x2019;
}

// The signs a name holds between two of its letters: the acute accent and the middle dot
// above, the apostrophes and the hyphens and dashes of double names. Any other sign of UTF-8
// between letters is Windows-1250 read as UTF-8 ("RªNOV" of "RÂŞNOV", "G꜠Nowak" of "Gęś"
// and a no-break space).
bool znakMiedzyLiterami(char32_t c)
{
    return c == 0xB4 || c == 0xB7 || (c >= 0x2010 && c <= 0x2014) || c == 0x2018 || c == 0x2019;
}

// Whether the combining mark makes one letter of names (literaNazw) with the letter before
// it, as in UTF-8 text in decomposed form ("a" and U+0328 are "ą").
bool skladaLitere(char32_t podstawa, char32_t znak)
{
    if (znak < 0x300 || znak > 0x36F || podstawa >= 0x250 || !litera(kategoria(podstawa)))
        return false;
    const QChar znaki[] = {QChar(char16_t(podstawa)), QChar(char16_t(znak))};
    const QString razem = QString(znaki, 2).normalized(QString::NormalizationForm_C);
    return razem.size() == 1 && literaNazw(razem.at(0).unicode());
}

// Whether the two bytes at i, a letter or sign of names in UTF-8 (literaNazw, znakNazw), are
// read as Windows-1250 two characters a name holds side by side. Only these are, in capitals:
// the Romanian "ĂŞ" before a capital ("RĂŞINARI") and "ÂŞ" before a letter ("RÂŞNOV"), the
// Slovak "ÄŤ" after a capital and before no small letter ("PÄŤKO", "PÄŤ"), and a word's last
// "Ă", "Ä", "Ć", "Ç" or "Č" after a capital before a no-break space and a capital ("ARAMĂ
// NOUĂ", "SVÄ ANNA", "JANKOVIĆ MARKO"). Any other pair is UTF-8: "MĂĽller" is "Müller", "Čšurcanu" is "Țurcanu", "TĂŞtu" is
// "Têtu", "FĂ bregas" is "Fàbregas", "ĆŹliyev" is "Əliyev", "DÂ´Angelo" is "D´Angelo", "NOWAKÂ
// ANNA" holds a no-break space of UTF-8 (no Romanian word ends in "Â").
bool paraLiterCp1250(QByteArrayView b, qsizetype i)
{
    const auto znak = [&](qsizetype j) {
        return j >= 0 && j < b.size() ? charFromWindows1250(static_cast<unsigned char>(b[j])) : QChar();
    };
    const auto para = [&](unsigned char pierwszy, unsigned char drugi) {
        return static_cast<unsigned char>(b[i]) == pierwszy && static_cast<unsigned char>(b[i + 1]) == drugi;
    };
    const bool poWielkiej = znak(i - 1).isUpper();
    const QChar dalej = znak(i + 2);
    if (static_cast<unsigned char>(b[i + 1]) == 0xA0 && QByteArrayView("\xC3\xC4\xC6\xC7\xC8").contains(b[i]))
        return poWielkiej && dalej.isUpper();
    if (para(0xC2, 0xAA) || para(0xC2, 0xBA))
        return dalej.isLetter();
    if (para(0xC3, 0xAA))
        return dalej.isUpper();
    return para(0xC4, 0x8D) && poWielkiej && !dalej.isLower();
}

// The category of a character in a name: the ordinal indicators ª º are signs there.
QChar::Category kategoriaWNazwie(char32_t c)
{
    return c == 0xAA || c == 0xBA ? QChar::Symbol_Other : kategoria(c);
}

// Whether text read as UTF-8 looks like the text of a name. What Windows-1250 text turns
// into when read as UTF-8 does not: letters no alphabet of names holds (literaSpozaAlfabetow),
// combining marks on Latin, Greek or Cyrillic letters that make no letter with them or on
// nothing ("M" + U+034A from "MÍŠEK"), words that mix scripts ("PӣTORAK" from "PÓŁTORAK"), a
// sign between two letters but those names hold there ("RªNOV" from "RÂŞNOV", znakMiedzyLiterami),
// a digit outside ASCII and, with wielkoscLiter, a lower-case letter outside ASCII before a
// capital or after two capitals ("MçEK" from "MĂ§EK"). Characters a line may not hold
// (controls, format characters, those above U+FFFF) are left to zakazanyZnak: the line is
// refused for them with their own reason.
bool wiarygodnyUtf8(QString tekst, bool wielkoscLiter = true)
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
        if (c >= 0x80
            && (literaSpozaAlfabetow(c) || k == QChar::Number_DecimalDigit
                || (k == QChar::Other_NotAssigned && c <= 0xFFFF)))
            return false;
        if (znakDiakrytyczny(k)) {
            if (podstawa < 0 || !litera(kat(podstawa)) || pismoEuropejskie(pismo(znaki[podstawa])))
                return false;
            continue;
        }
        podstawa = i;
        if (!litera(k)) {
            pismoSlowa = QChar::Script_Common;
            if (c >= 0x80 && (symbolLubInterpunkcja(k) || liczba(k)) && !znakMiedzyLiterami(c) && litera(kat(i - 1))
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
        if (wielkoscLiter && c >= 0x80 && k == QChar::Letter_Lowercase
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
// they are one letter of UTF-8 just as well. (The pairs that are a letter of names in UTF-8
// are judged by paraLiterCp1250.)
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
    // A valid sequence that tells UTF-8 from Windows-1250: a letter of names (whole, or
    // decomposed of two bytes) or a sign of names (literaNazw, znakNazw) whose two bytes are
    // in Windows-1250 no pair of a name (paraLiterCp1250), or any Latin letter or sign of
    // names of three bytes ("áş" of "ạ", "á¸„" of "Ḅ", "â€™" of "’": no name holds them). Its
    // Windows-1250 reading is no name.
    bool rozstrzyga = false;
    // Every valid sequence is a letter of names or a sign names hold between letters
    // (literaNazw, znakNazw but the ordinal indicators): a valid line of such is a name of
    // UTF-8 once it tells UTF-8, without its text read (wiarygodnyUtf8 finds nothing in it
    // but the case of its letters, outweighed then).
    bool literyNazw = true;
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
        if (k.dlugosc > 1) {
            const bool literaLubZnak = literaNazw(k.kod) || znakNazw(k.kod);
            p.literyNazw = p.literyNazw && literaLubZnak && k.kod != 0xAA && k.kod != 0xBA;
            if (!p.rozstrzyga
                && (literaLubZnak || (k.dlugosc == 2 && skladaLitere(poprzedni, k.kod))
                    || (k.dlugosc == 3 && litera(kategoria(k.kod)) && pismo(k.kod) == QChar::Script_Latin)))
                p.rozstrzyga = k.dlugosc > 2 || !paraLiterCp1250(b, i);
        }
        poprzedni = k.dlugosc > 0 ? k.kod : 0;
        i += std::max(k.dlugosc, 1);
    }
    return p;
}

// The verdict on a line's UTF-8 reading: a name; valid UTF-8 but no name; not valid UTF-8
// but a name with its stray bytes taken as Windows-1250 (how a UTF-8 file gets them: "’",
// "–", a no-break space), so UTF-8 with a stray byte; not valid UTF-8 otherwise.
enum class CzytanieUtf8 : quint8 { Nazwa, NieNazwa, ZeZblakanym, Bledny };
// The verdict on its Windows-1250 reading: a name; no name; a byte undefined in Windows-1250.
enum class CzytanieCp1250 : quint8 { Nazwa, NieNazwa, Nieznany };

// What a line's bytes allow, judged on its two readings. Only the verdict is kept, in a
// byte (a file of empty lines holds as much again as its bytes): the line is decoded again,
// once, in the reading the decision table gives it.
struct Ocena {
    quint8 wysokie : 1 = 0;      // a byte above 127 (without one, both readings are its ASCII)
    quint8 literaCp1250 : 1 = 0; // its Windows-1250 reading holds a letter above ASCII
    quint8 utf8 : 2 = quint8(CzytanieUtf8::Bledny);
    quint8 cp1250 : 2 = quint8(CzytanieCp1250::Nieznany);

    CzytanieUtf8 czytanieUtf8() const { return CzytanieUtf8(utf8); }
    CzytanieCp1250 czytanieCp1250() const { return CzytanieCp1250(cp1250); }
};
static_assert(sizeof(Ocena) == 1);

// A letter or sign of names that tells UTF-8 (PrzebiegUtf8::rozstrzyga) makes the line's
// Windows-1250 reading no name and outweighs the case of the letters around it in its UTF-8
// reading; else each reading is judged by its own text. A line is read for its verdict at
// most three times: one pass over the bytes as UTF-8, its Windows-1250 text and its UTF-8
// text, the last not for a line of letters of names that tells UTF-8 (most lines of UTF-8).
Ocena ocen(const QByteArray &b)
{
    const PrzebiegUtf8 p = przejdzUtf8(b);
    Ocena o;
    o.wysokie = p.wysokie;
    if (!o.wysokie)
        return o;
    const QString cp = fromWindows1250(b);
    o.literaCp1250 = std::any_of(cp.cbegin(), cp.cend(), [](QChar c) { return c.unicode() >= 0x80 && c.isLetter(); });
    CzytanieCp1250 cp1250 = CzytanieCp1250::NieNazwa;
    if (cp.contains(QChar(0xFFFD)))
        cp1250 = CzytanieCp1250::Nieznany;
    else if (!p.rozstrzyga && wiarygodnyCp1250(cp, b))
        cp1250 = CzytanieCp1250::Nazwa;
    o.cp1250 = quint8(cp1250);
    bool nazwaUtf8 = false;
    if (p.poprawne && p.rozstrzyga && p.literyNazw)
        nazwaUtf8 = true;
    else if (p.wielobajtowe)
        nazwaUtf8 = wiarygodnyUtf8(p.poprawne ? czytajUtf8(b) : czytajUtf8ZeZblakanymi(b), !p.rozstrzyga);
    if (p.poprawne)
        o.utf8 = quint8(nazwaUtf8 ? CzytanieUtf8::Nazwa : CzytanieUtf8::NieNazwa);
    else
        o.utf8 = quint8(nazwaUtf8 ? CzytanieUtf8::ZeZblakanym : CzytanieUtf8::Bledny);
    return o;
}

// The file's encoding: UTF-8 by its byte-order mark or by the vote of its lines,
// Windows-1250 by their vote, or undecided.
enum class Kodowanie : quint8 { Utf8Znacznik, Utf8Glosy, Cp1250, Nieustalone };

bool kodowanieUtf8(Kodowanie k) { return k == Kodowanie::Utf8Znacznik || k == Kodowanie::Utf8Glosy; }

// A byte-order mark makes the file UTF-8. Else the lines vote: those that read as a name in
// one encoding only (UTF-8 with a stray byte too), a line of Windows-1250 only when it holds
// a letter above ASCII (a stray "’" of a UTF-8 file has no say); a tie leaves the file
// undecided. Lines too long are refused whatever they hold and have no vote (their Ocena is
// empty).
Kodowanie kodowaniePliku(const QList<Ocena> &oceny, bool znacznikUtf8)
{
    if (znacznikUtf8)
        return Kodowanie::Utf8Znacznik;
    qsizetype utf8 = 0, cp1250 = 0;
    for (const Ocena &o : oceny) {
        if (!o.wysokie)
            continue;
        const bool nazwaUtf8 = o.czytanieUtf8() == CzytanieUtf8::Nazwa || o.czytanieUtf8() == CzytanieUtf8::ZeZblakanym;
        const bool nazwaCp1250 = o.czytanieCp1250() == CzytanieCp1250::Nazwa;
        utf8 += nazwaUtf8 && !nazwaCp1250;
        cp1250 += nazwaCp1250 && !nazwaUtf8 && o.literaCp1250;
    }
    return utf8 > cp1250 ? Kodowanie::Utf8Glosy : cp1250 > utf8 ? Kodowanie::Cp1250 : Kodowanie::Nieustalone;
}

// What becomes of a line: read in one encoding, or refused with a reason.
enum class Wynik : quint8 {
    Utf8,            // read as UTF-8
    Cp1250,          // read as Windows-1250
    BladUtf8,        // "bajt o kodzie … błędny w kodowaniu UTF-8"
    Cp1250WUtf8,     // "litera w kodowaniu Windows-1250 w pliku w kodowaniu UTF-8"
    Utf8WCp1250,     // "litera (znak, when its UTF-8 holds no letter above ASCII) w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250"
    Oba,             // "wiersz czytelny w kodowaniu Windows-1250 i UTF-8"
    Zaden,           // "wiersz nieczytelny ani w kodowaniu Windows-1250, ani w UTF-8"
    NieznanyCp1250,  // "znak o kodzie … nieznany w kodowaniu Windows-1250"
};

// Sets of verdicts, one bit for each.
constexpr quint8 bit(CzytanieUtf8 c) { return quint8(1u << unsigned(c)); }
constexpr quint8 bit(CzytanieCp1250 c) { return quint8(1u << unsigned(c)); }
constexpr quint8 U8 = bit(CzytanieUtf8::Nazwa), U8Nie = bit(CzytanieUtf8::NieNazwa),
                 U8Zbl = bit(CzytanieUtf8::ZeZblakanym), U8Bl = bit(CzytanieUtf8::Bledny);
constexpr quint8 U8Niepoprawny = U8Zbl | U8Bl, U8Kazde = U8 | U8Nie | U8Niepoprawny;
constexpr quint8 Cp = bit(CzytanieCp1250::Nazwa), CpNie = bit(CzytanieCp1250::NieNazwa),
                 CpNiezn = bit(CzytanieCp1250::Nieznany);
constexpr quint8 CpNieNazwa = CpNie | CpNiezn, CpKazde = Cp | CpNieNazwa;

struct Regula {
    Kodowanie plik;
    quint8 utf8;   // the verdicts on the UTF-8 reading the rule takes (U8…)
    quint8 cp1250; // and on the Windows-1250 reading (Cp…)
    Wynik wynik;
};

// The decision: the file's encoding and the line's two verdicts give what becomes of it,
// the first rule that takes them. A reading that is no name is never stored; a line is read
// only in an encoding its file may mean: in a file of one encoding (by its mark or by the
// vote) every line that is a name in it, in an undecided file a line that is a name one way
// only. A line of both encodings is refused only where nothing tells which it is.
constexpr Regula kDecyzja[] = {
    // UTF-8 by its byte-order mark: a file that says it is UTF-8.
    {Kodowanie::Utf8Znacznik, U8, CpKazde, Wynik::Utf8},
    {Kodowanie::Utf8Znacznik, U8Nie, Cp, Wynik::Cp1250WUtf8},
    {Kodowanie::Utf8Znacznik, U8Nie, CpNieNazwa, Wynik::Zaden},
    {Kodowanie::Utf8Znacznik, U8Niepoprawny, CpKazde, Wynik::BladUtf8},
    // UTF-8 by the vote of its lines: the same.
    {Kodowanie::Utf8Glosy, U8, CpKazde, Wynik::Utf8},
    {Kodowanie::Utf8Glosy, U8Nie, Cp, Wynik::Cp1250WUtf8},
    {Kodowanie::Utf8Glosy, U8Nie, CpNieNazwa, Wynik::Zaden},
    {Kodowanie::Utf8Glosy, U8Niepoprawny, CpKazde, Wynik::BladUtf8},
    // Windows-1250 by the vote.
    {Kodowanie::Cp1250, U8Kazde, Cp, Wynik::Cp1250},
    {Kodowanie::Cp1250, U8 | U8Nie | U8Zbl, CpNieNazwa, Wynik::Utf8WCp1250},
    {Kodowanie::Cp1250, U8Bl, CpNiezn, Wynik::NieznanyCp1250},
    {Kodowanie::Cp1250, U8Bl, CpNie, Wynik::Zaden},
    // Undecided: nothing but the line itself tells its encoding.
    {Kodowanie::Nieustalone, U8, Cp, Wynik::Oba},
    {Kodowanie::Nieustalone, U8, CpNieNazwa, Wynik::Utf8},
    {Kodowanie::Nieustalone, U8Zbl, CpKazde, Wynik::BladUtf8},
    {Kodowanie::Nieustalone, U8Nie | U8Bl, Cp, Wynik::Cp1250},
    {Kodowanie::Nieustalone, U8Bl, CpNiezn, Wynik::NieznanyCp1250},
    {Kodowanie::Nieustalone, U8Nie, CpNieNazwa, Wynik::Zaden},
    {Kodowanie::Nieustalone, U8Bl, CpNie, Wynik::Zaden},
};

constexpr const Regula *regula(Kodowanie plik, CzytanieUtf8 utf8, CzytanieCp1250 cp1250)
{
    for (const Regula &r : kDecyzja)
        if (r.plik == plik && (r.utf8 & bit(utf8)) && (r.cp1250 & bit(cp1250)))
            return &r;
    return nullptr;
}

// Every file's encoding and every pair of verdicts has its rule, and one only.
constexpr bool decyzjaPelna()
{
    for (Kodowanie plik : {Kodowanie::Utf8Znacznik, Kodowanie::Utf8Glosy, Kodowanie::Cp1250, Kodowanie::Nieustalone})
        for (quint8 u = 0; u < 4; ++u)
            for (quint8 c = 0; c < 3; ++c) {
                int ile = 0;
                for (const Regula &r : kDecyzja)
                    ile += r.plik == plik && (r.utf8 & (1u << u)) && (r.cp1250 & (1u << c));
                if (ile != 1)
                    return false;
            }
    return true;
}
static_assert(decyzjaPelna(), "kDecyzja takes every case exactly once");

QString bladUtf8(QByteArrayView b)
{
    qsizetype i = 0;
    for (KrokUtf8 k; (k = krokUtf8(b, i)).dlugosc > 0;)
        i += k.dlugosc;
    return QStringLiteral("bajt o kodzie %1 błędny w kodowaniu UTF-8").arg(kodZnaku(static_cast<unsigned char>(b[i])));
}

// The reason of a refusal, in words that describe the line.
QString powod(Wynik wynik, const QByteArray &bajty)
{
    switch (wynik) {
    case Wynik::BladUtf8:
        return bladUtf8(bajty);
    case Wynik::Cp1250WUtf8:
        return QStringLiteral("litera w kodowaniu Windows-1250 w pliku w kodowaniu UTF-8");
    case Wynik::Utf8WCp1250: {
        const QString utf8 = czytajUtf8(bajty); // a stray byte is no letter of UTF-8
        const bool litera = std::any_of(utf8.cbegin(), utf8.cend(), [](QChar c) { return c.unicode() >= 0x80 && c.isLetter(); });
        return litera ? QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250")
                      : QStringLiteral("znak w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
    }
    case Wynik::Oba:
        return QStringLiteral("wiersz czytelny w kodowaniu Windows-1250 i UTF-8");
    case Wynik::Zaden:
        return QStringLiteral("wiersz nieczytelny ani w kodowaniu Windows-1250, ani w UTF-8");
    case Wynik::NieznanyCp1250: {
        const QString cp = fromWindows1250(bajty);
        return QStringLiteral("znak o kodzie %1 nieznany w kodowaniu Windows-1250")
            .arg(kodZnaku(static_cast<unsigned char>(bajty.at(cp.indexOf(QChar(0xFFFD))))));
    }
    case Wynik::Utf8:
    case Wynik::Cp1250:
        break;
    }
    return {};
}

// The line as kDecyzja gives it: read once, in the encoding of its outcome, or refused with
// its reason and shown in its file's encoding (an undecided file's as Windows-1250).
void odczytaj(WierszTekstu &w, const Surowy &s, const Ocena &o, Kodowanie kodowanie)
{
    const Regula *r = regula(kodowanie, o.czytanieUtf8(), o.czytanieCp1250());
    const Wynik wynik = r ? r->wynik : Wynik::Zaden;
    const bool utf8 = wynik == Wynik::Utf8 || (wynik != Wynik::Cp1250 && kodowanieUtf8(kodowanie));
    w.tekst = utf8 ? czytajUtf8(s.bajty) : fromWindows1250(s.bajty);
    w.blad = powod(wynik, s.bajty);
}

WierszTekstu dekoduj(const Surowy &s, const Ocena &o, Kodowanie kodowanie, bool wiodaceTabulatory)
{
    WierszTekstu w;
    if (s.zaDlugi) {
        w.tekst = kodowanieUtf8(kodowanie) ? czytajUtf8(s.bajty) : fromWindows1250(s.bajty);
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
