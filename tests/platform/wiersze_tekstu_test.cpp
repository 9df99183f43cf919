// The line decoder of the files that come from outside: the encoding decided once for the
// whole file by the lines that read as a name one way only, a line never stored in the other
// reading, the refusals with their reasons, and a line too long never held whole.

#include "platform/Cp1250.h"
#include "platform/WierszeTekstu.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace brym;

namespace {

struct Wiersz {
    QString tekst;
    QString blad;
};

QList<Wiersz> wiersze(const QByteArray &bajty, bool tabulatory = false)
{
    QList<Wiersz> out;
    for (const WierszTekstu &w : dekodujWiersze(bajty, tabulatory))
        out.append({w.tekst, w.blad});
    return out;
}

bool operator==(const Wiersz &a, const Wiersz &b) { return a.tekst == b.tekst && a.blad == b.blad; }
void PrintTo(const Wiersz &w, std::ostream *os) { *os << '"' << w.tekst.toStdString() << "\" / " << w.blad.toStdString(); }

QByteArray cp(const QString &t) { return toWindows1250(t); }
QByteArray u8(const QString &t) { return t.toUtf8(); }

const QString kLiteryUtf8 = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
const QString kObaKodowania = QStringLiteral("wiersz czytelny w kodowaniu Windows-1250 i UTF-8");
const QString kZnacznik(QChar(0xFEFF)); // built so, as a string from UTF-8 would drop it
QString bladUtf8(const char *bajt) { return QStringLiteral("bajt o kodzie %1 błędny w kodowaniu UTF-8").arg(bajt); }

TEST(WierszeTekstu, KodowanieDlaCalegoPlikuIOdmowyZPowodem)
{
    // Every Polish letter, and the upper-case pairs whose Windows-1250 bytes are valid UTF-8.
    const QString litery = QStringLiteral("ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż");
    const QStringList pary = {"PÓŁTORAK", "WĘŁNA", "MÓŻDŻEK", "GÓŚĆ"};
    struct Przypadek {
        const char *opis;
        QByteArray plik;
        QList<Wiersz> wynik;
    };
    const Przypadek przypadki[] = {
        {"Windows-1250, every letter", cp(litery + "\r\n" + pary.join("\r\n") + "\r\n"),
         {{litery, {}}, {"PÓŁTORAK", {}}, {"WĘŁNA", {}}, {"MÓŻDŻEK", {}}, {"GÓŚĆ", {}}}},
        // Nothing but pairs: the bytes are valid UTF-8 (Cyrillic and IPA letters) all the same.
        {"Windows-1250 that is valid UTF-8", cp("SPÓŁKA\r\nWĘŁNA\r\n"), {{"SPÓŁKA", {}}, {"WĘŁNA", {}}}},
        {"pairs with ż and Ż", cp("Óż\r\nĘŻ\r\nWIĘŻ\r\n"), {{"Óż", {}}, {"ĘŻ", {}}, {"WIĘŻ", {}}}},
        // Capitals that are UTF-8 of a combining mark and of a Cyrillic letter.
        {"MÍŠEK alone", cp("MÍŠEK\r\n"), {{"MÍŠEK", {}}}},
        {"MÍŠEK and PÓŁTORAK", cp("MÍŠEK\r\nPÓŁTORAK\r\n"), {{"MÍŠEK", {}}, {"PÓŁTORAK", {}}}},
        // Read the same as UTF-8 ("MÊEK"): nothing in the file says which it is.
        {"a pair of Latin letters either way", cp("MĂŠEK\r\n"), {{"MĂŠEK", kObaKodowania}}},
        {"the same in a Windows-1250 file", cp("MĂŠEK\r\nŁÓDŹ\r\n"), {{"MĂŠEK", {}}, {"ŁÓDŹ", {}}}},
        {"UTF-8, every letter", u8(litery + "\n" + pary.join("\n")),
         {{litery, {}}, {"PÓŁTORAK", {}}, {"WĘŁNA", {}}, {"MÓŻDŻEK", {}}, {"GÓŚĆ", {}}}},
        {"UTF-8 of another alphabet", u8("Шевченко\n"), {{"Шевченко", {}}}},
        {"Polish letters of UTF-8 before a capital", u8("3(śZac\n(óZ\n"), {{"3(śZac", {}}, {"(óZ", {}}}},
        {"UTF-8 no name has, among Windows-1250", cp("ŁÓDŹ\r\nKOŃ\r\n") + "3(\xC3\xA7Z\r\n",
         {{"ŁÓDŹ", {}}, {"KOŃ", {}}, {fromWindows1250("3(\xC3\xA7Z"), kLiteryUtf8}}},
        {"a BOM", "\xEF\xBB\xBF" + u8("Łuczak\n"), {{"Łuczak", {}}}},
        {"a BOM before pairs only", "\xEF\xBB\xBF" + u8("ӣ\n"), {{"ӣ", {}}}},
        // A line of UTF-8 against a line with a stray byte: the file is undecided, a line that
        // reads both ways is refused, one that reads one way only is read.
        {"UTF-8 with one stray byte", u8("Źródlana\n") + "AB\xA0" "12\n" + u8("Nowak\n"),
         {{fromWindows1250(u8("Źródlana")), kObaKodowania}, {"AB\u00A012", {}}, {"Nowak", {}}}},
        {"mixed lines", u8("Łuczak\r\n") + cp("Źródlana\r\n"), {{"Łuczak", {}}, {"Źródlana", {}}}},
        {"more lines of UTF-8 than of Windows-1250", u8("Łuczak\r\nŚlęża\r\n") + cp("Źródlana\r\n"),
         {{"Łuczak", {}}, {"Ślęża", {}}, {"\uFFFDr\uFFFDdlana", bladUtf8("0x8F")}}},
        {"more lines of Windows-1250 than of UTF-8", u8("Łuczak\r\n") + cp("Źródlana\r\nŚlęża\r\n"),
         {{fromWindows1250(u8("Łuczak")), kLiteryUtf8}, {"Źródlana", {}}, {"Ślęża", {}}}},
        // Other alphabets in UTF-8 with a stray byte: read right or refused, never garbled.
        {"Cyrillic and Romanian, a stray byte apart", u8("Шевченко\nȚurcanu\n") + "AB\xA0" "12\n",
         {{fromWindows1250(u8("Шевченко")), kObaKodowania}, {fromWindows1250(u8("Țurcanu")), kObaKodowania},
          {"AB\u00A012", {}}}},
        {"a stray byte by the Romanian letter", u8("Шевченко\nȚurcanu") + "\xA0\n",
         {{"Шевченко", {}}, {"Țurcanu\uFFFD", bladUtf8("0xA0")}}},
        {"a stray byte by the Cyrillic letters", u8("Шевченко") + "\xA0\n" + u8("Țurcanu\n"),
         {{"Шевченко\uFFFD", bladUtf8("0xA0")}, {"Țurcanu", {}}}},
        {"a stray byte in a Windows-1250 file", cp("ŁÓDŹ\nŚlęża\n") + u8("Шевченко") + "\xA0\n",
         {{"ŁÓDŹ", {}}, {"Ślęża", {}}, {fromWindows1250(u8("Шевченко") + "\xA0"), kLiteryUtf8}}},
        {"an invalid line after a BOM", "\xEF\xBB\xBF" + cp("Źródlana\n"), {{"\uFFFDr\uFFFDdlana", bladUtf8("0x8F")}}},
        {"a BOM at a later line", "\xEF\xBB\xBF" + u8("Łuczak\n\uFEFFNowak\n"),
         {{"Łuczak", {}}, {kZnacznik + "Nowak", "znak formatujący o kodzie 0xFEFF w wierszu"}}},
        {"a BOM at a later line without one at the start", u8("Łuczak\n\uFEFFNowak\n"),
         {{"Łuczak", {}}, {kZnacznik + "Nowak", "znak formatujący o kodzie 0xFEFF w wierszu"}}},
        {"a character above U+FFFF", u8("Łuczak\nA\U0001F600\n"),
         {{"Łuczak", {}}, {"A\U0001F600", "znak spoza podstawowego zakresu Unicode o kodzie 0x1F600 w wierszu"}}},
        {"a leading undefined byte", QByteArray("\x98" "abc\n"),
         {{"\uFFFD" "abc", "znak o kodzie 0x98 nieznany w kodowaniu Windows-1250"}}},
        {"an undefined byte", cp("Łuczak\n") + "x\x81y\n",
         {{"Łuczak", {}}, {"x\uFFFDy", "znak o kodzie 0x81 nieznany w kodowaniu Windows-1250"}}},
        {"DEL", QByteArray("ab\x7F" "c\n"), {{"ab\x7F" "c", "znak sterujący o kodzie 0x7F w wierszu"}}},
        {"a C1 control in UTF-8", u8("Łuczak\nab\u0085c\n"),
         {{"Łuczak", {}}, {"ab\u0085c", "znak sterujący o kodzie 0x85 w wierszu"}}},
        {"a NUL", QByteArray("a\0b\n", 4), {{QStringLiteral("a") + QChar(0) + "b", "znak NUL w wierszu"}}},
        {"a zero-width space", u8("Now\u200Bak\n"), {{"Now\u200Bak", "znak formatujący o kodzie 0x200B w wierszu"}}},
        {"a line separator", u8("Now\u2028ak\n"), {{"Now\u2028ak", "znak formatujący o kodzie 0x2028 w wierszu"}}},
        {"a tag character", u8("A\U000E0041\n"), {{"A\U000E0041", "znak formatujący o kodzie 0xE0041 w wierszu"}}},
        {"a soft hyphen", u8("Kowal\u00ADska\n"), {{"Kowal\u00ADska", {}}}},
        {"a tab inside", QByteArray("a\tb\n"), {{"a\tb", "znak sterujący o kodzie 0x09 w wierszu"}}},
        {"blank lines", QByteArray(" \t \r\n\n"), {{" \t ", {}}, {"", {}}}},
        {"no line break at the end", QByteArray("a\r\nb"), {{"a", {}}, {"b", {}}}},
        {"nothing", QByteArray(), {}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(wiersze(p.plik), p.wynik);
    }
    // Leading tabs only where they are the indentation.
    EXPECT_EQ(wiersze("\t\tA\n", true), (QList<Wiersz>{{"\t\tA", {}}}));
    EXPECT_EQ(wiersze("\t\tA\n"), (QList<Wiersz>{{"\t\tA", "znak sterujący o kodzie 0x09 w wierszu"}}));
}

TEST(WierszeTekstu, WierszZaDlugiOdrzuconyBezTrzymaniaGoCalego)
{
    const QByteArray dlugi(kNajdluzszyWiersz + 1, 'x');
    const QByteArray dokladny(kNajdluzszyWiersz, 'y');
    const QList<WierszTekstu> w = dekodujWiersze("a\n" + dlugi + "\r\n" + dokladny + "\r\nb");
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0].tekst, "a");
    EXPECT_EQ(w[1].blad, QStringLiteral("wiersz dłuższy niż 65536 bajtów"));
    EXPECT_EQ(w[1].tekst, QString(kPoczatekDlugiegoWiersza, 'x'));
    EXPECT_TRUE(w[2].blad.isEmpty()) << "the limit itself passes, its CR not counted";
    EXPECT_EQ(w[2].tekst.size(), kNajdluzszyWiersz);
    EXPECT_EQ(w[3].tekst, "b");

    // A line too long has no say in the file's encoding: its Windows-1250 would tie with the
    // one line of UTF-8 and leave the file undecided.
    const QByteArray dlugiCp1250 = cp(QStringLiteral("Łódź ").repeated(kNajdluzszyWiersz / 5 + 1));
    const QList<WierszTekstu> u = dekodujWiersze(u8("Źródlana\n") + dlugiCp1250 + "\n" + u8("Nowak\n"));
    ASSERT_EQ(u.size(), 3);
    EXPECT_EQ(u[0].tekst, QStringLiteral("Źródlana"));
    EXPECT_TRUE(u[0].blad.isEmpty()) << u[0].blad.toStdString();
    EXPECT_EQ(u[1].blad, QStringLiteral("wiersz dłuższy niż 65536 bajtów"));
}

// Windows-1250 names in capitals whose bytes are valid UTF-8 (a character from Â to ß and a
// letter or sign after it, as in "MÍŠEK"), each a file of its own: read exactly or refused,
// never read as its UTF-8.
TEST(WierszeTekstu, ParyWielkichLiterCp1250CzytaneDokladnieAlboOdrzucane)
{
    const QString wielkie = QStringLiteral("ÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß");
    const QString po = QStringLiteral("ŠŽŁ\u00A0§żŻ");
    const QStringList slowa = {"M%1EK", "%1EK", "KO%1", "JAN M%1EK"};
    int odrzucone = 0;
    for (QChar a : wielkie) {
        for (QChar b : po) {
            for (const QString &slowo : slowa) {
                const QString nazwa = slowo.arg(QString(a) + b);
                const QList<WierszTekstu> w = dekodujWiersze(cp(nazwa + "\r\n"));
                ASSERT_EQ(w.size(), 1);
                if (w[0].blad.isEmpty())
                    EXPECT_EQ(w[0].tekst, nazwa);
                else
                    ++odrzucone;
            }
        }
    }
    // Refused are only those that read as a Latin name either way ("MĂŠEK", "MÊEK"), with a
    // no-break space ("M EK") or with a sign ("MĐ§EK": "MЧEK" is no name either); such names
    // of people as below are read.
    EXPECT_LT(odrzucone, 868 / 5);
    for (const char *nazwa : {"MÍŠEK", "PÓŁTORAK", "KOŇŽ", "ŮŠA", "MÝŁEK", "ĘŻ"})
        EXPECT_EQ(wiersze(cp(QString::fromUtf8(nazwa))), (QList<Wiersz>{{QString::fromUtf8(nazwa), {}}})) << nazwa;
}

TEST(WierszeTekstu, BladOdczytuUrzadzenia)
{
    // A device that fails after its first piece.
    struct Zawodne : QIODevice {
        qint64 readData(char *dane, qint64 ile) override
        {
            if (podane)
                return -1;
            podane = true;
            const QByteArray kawalek("a\nb\n");
            const qint64 n = std::min<qint64>(ile, kawalek.size());
            memcpy(dane, kawalek.constData(), size_t(n));
            return n;
        }
        qint64 writeData(const char *, qint64) override { return -1; }
        bool podane = false;
    } zawodne;
    zawodne.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const OdczytWierszy odczyt = czytajWiersze(zawodne);
    EXPECT_TRUE(odczyt.bladOdczytu);
    EXPECT_EQ(odczyt.wiersze.size(), 2);
}

TEST(WierszeTekstu, WidocznyWierszZastepujeZnakiNiewidoczne)
{
    EXPECT_EQ(widocznyWiersz(QStringLiteral("a\tb\rc\u200Bd\u2028e\u00ADf") + QChar(0)),
              QStringLiteral("a\tb\uFFFDc\uFFFDd\uFFFDe\u00ADf\uFFFD"));
    EXPECT_EQ(zakazanyZnak(u"Dział 01"), QString());
    EXPECT_EQ(zakazanyZnak(u"01\n02"), QStringLiteral("znak sterujący o kodzie 0x0A w wierszu"));
    // Above U+FFFF, a pair or a lone half of one; a tag character stays a format character.
    EXPECT_EQ(zakazanyZnak(u"Dział \U0001F600"),
              QStringLiteral("znak spoza podstawowego zakresu Unicode o kodzie 0x1F600 w wierszu"));
    EXPECT_EQ(zakazanyZnak(QString(QChar(0xD83D))),
              QStringLiteral("znak spoza podstawowego zakresu Unicode o kodzie 0xD83D w wierszu"));
    EXPECT_EQ(zakazanyZnak(u"A\U000E0041"), QStringLiteral("znak formatujący o kodzie 0xE0041 w wierszu"));
    EXPECT_EQ(widocznyWiersz(QStringLiteral("A\U0001F600")), QStringLiteral("A\U0001F600"));
}

} // namespace
