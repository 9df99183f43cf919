// The line decoder of the files that come from outside: the encoding decided once for the
// whole file by the lines that read as a name one way only, a line never stored in the other
// reading, names of every Latin alphabet read exactly, the refusals with their reasons, a line
// too long never held whole and one reading of each line held.

#include "platform/Cp1250.h"
#include "platform/WierszeTekstu.h"
#include "support/PamiecProcesu.h"

#include <QBuffer>
#include <QHash>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <functional>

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

// A name in capitals, as written in capitals: ß stays, it has no capital in use.
QString wielkimi(const QString &t)
{
    QString w;
    for (QChar c : t)
        w += c == u'ß' ? c : c.toUpper();
    return w;
}
// A name in decomposed form: letters and their combining marks.
QString rozlozony(const QString &t) { return t.normalized(QString::NormalizationForm_D); }

const QString kLiteryUtf8 = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
const QString kZnakUtf8 = QStringLiteral("znak w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");
const QString kLiteraCp1250 = QStringLiteral("litera w kodowaniu Windows-1250 w pliku w kodowaniu UTF-8");
const QString kObaKodowania = QStringLiteral("wiersz czytelny w kodowaniu Windows-1250 i UTF-8");
const QString kZadneKodowanie = QStringLiteral("wiersz nieczytelny ani w kodowaniu Windows-1250, ani w UTF-8");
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
        // A name either way (UTF-8 "Pč"): nothing in the file says which it is, but its other lines.
        {"a line that reads as a name either way", cp("PÄŤ\r\n"), {{"PÄŤ", kObaKodowania}}},
        {"the same in a Windows-1250 file", cp("PÄŤ\r\nŁÓDŹ\r\n"), {{"PÄŤ", {}}, {"ŁÓDŹ", {}}}},
        {"the same in a UTF-8 file", u8("Pč\nŁuczak\n"), {{"Pč", {}}, {"Łuczak", {}}}},
        // A letter of Latin-1 in UTF-8 whose Windows-1250 ("MĂŠEK") no name holds.
        {"a Latin letter of UTF-8 alone", cp("MĂŠEK\r\n"), {{"MÊEK", {}}}},
        // A Latin letter of three bytes is UTF-8, even one of no name ("Ḅ", "á¸„" in Windows-1250).
        {"a Latin letter of three bytes of no name", u8("ḄA\n"), {{fromWindows1250(u8("ḄA")), kZadneKodowanie}}},
        {"UTF-8, every letter", u8(litery + "\n" + pary.join("\n")),
         {{litery, {}}, {"PÓŁTORAK", {}}, {"WĘŁNA", {}}, {"MÓŻDŻEK", {}}, {"GÓŚĆ", {}}}},
        {"UTF-8 of another alphabet", u8("Шевченко\n"), {{"Шевченко", {}}}},
        {"another alphabet before Latin fields", u8("Шевченко,Taras,S1\nΠαπαδόπουλος,Nikos,S2\n"),
         {{"Шевченко,Taras,S1", {}}, {"Παπαδόπουλος,Nikos,S2", {}}}},
        // Letters followed by combining marks, kept as they are.
        {"UTF-8 in decomposed form", u8(QStringLiteral("Wąż\nŻęta\n").normalized(QString::NormalizationForm_D)),
         {{QStringLiteral("Wąż").normalized(QString::NormalizationForm_D), {}},
          {QStringLiteral("Żęta").normalized(QString::NormalizationForm_D), {}}}},
        {"decomposed, one line", u8(QStringLiteral("WĄŻ").normalized(QString::NormalizationForm_D)),
         {{QStringLiteral("WĄŻ").normalized(QString::NormalizationForm_D), {}}}},
        {"decomposed Cyrillic", u8(QStringLiteral("Сергей").normalized(QString::NormalizationForm_D)),
         {{QStringLiteral("Сергей").normalized(QString::NormalizationForm_D), {}}}},
        // A combining mark that makes no letter ("i" with a dot above): no name either way, with
        // a byte-order mark too.
        {"a mark that makes no letter", u8("i\u0307smail\n"), {{fromWindows1250(u8("i\u0307smail")), kZadneKodowanie}}},
        {"the same after a BOM", "\xEF\xBB\xBF" + u8("i\u0307smail\n"), {{"i\u0307smail", kZadneKodowanie}}},
        {"the same in a UTF-8 file", u8("Łuczak\ni\u0307smail\n"), {{"Łuczak", {}}, {"i\u0307smail", kZadneKodowanie}}},
        // A no-break space of UTF-8 is no Windows-1250 "Â" ending a word; where the file is
        // Windows-1250 its reason names no letter.
        {"no-break spaces of UTF-8", u8("KOWALSKI\u00A0JAN\nNOWAK\u00A0ANNA\n"),
         {{"KOWALSKI\u00A0JAN", {}}, {"NOWAK\u00A0ANNA", {}}}},
        {"a no-break space of UTF-8 among Windows-1250", cp("ŁÓDŹ\r\nKOŃ\r\n") + u8("LJILJANA\u00A0Kowalczyk\r\n"),
         {{"ŁÓDŹ", {}}, {"KOŃ", {}}, {fromWindows1250(u8("LJILJANA\u00A0Kowalczyk")), kZnakUtf8}}},
        // A Cyrillic letter in a Latin word: no name in UTF-8 and "Đ°" none in Windows-1250.
        {"a Cyrillic letter in a Latin word among Windows-1250", cp("ŁÓDŹ\r\nKOŃ\r\n") + u8("Kowalskа\r\n"),
         {{"ŁÓDŹ", {}}, {"KOŃ", {}}, {fromWindows1250(u8("Kowalskа")), kLiteryUtf8}}},
        // Windows-1250 "Gęś" and a no-break space are valid UTF-8 ("G꜠Nowak": a sign between
        // letters), with or without a byte-order mark never stored so.
        {"Windows-1250 that is UTF-8 of a sign, in a UTF-8 file", u8("Łuczak\nŚlęża\n") + cp("Gęś\u00A0Nowak\n"),
         {{"Łuczak", {}}, {"Ślęża", {}}, {QString::fromUtf8(cp("Gęś\u00A0Nowak")), kLiteraCp1250}}},
        {"the same after a BOM", "\xEF\xBB\xBF" + u8("Łuczak\n") + cp("Gęś\u00A0Nowak\n"),
         {{"Łuczak", {}}, {QString::fromUtf8(cp("Gęś\u00A0Nowak")), kLiteraCp1250}}},
        {"Polish letters of UTF-8 before a capital", u8("3(śZac\n(óZ\n"), {{"3(śZac", {}}, {"(óZ", {}}}},
        {"UTF-8 no name has, among Windows-1250", cp("ŁÓDŹ\r\nKOŃ\r\n") + "3(\xC3\xA7Z\r\n",
         {{"ŁÓDŹ", {}}, {"KOŃ", {}}, {fromWindows1250("3(\xC3\xA7Z"), kLiteryUtf8}}},
        {"a BOM", "\xEF\xBB\xBF" + u8("Łuczak\n"), {{"Łuczak", {}}}},
        {"a BOM before pairs only", "\xEF\xBB\xBF" + u8("ӣ\n"), {{"ӣ", {}}}},
        // A stray byte that is no letter in Windows-1250 has no say in the file's encoding.
        {"UTF-8 with one stray byte", u8("Źródlana\n") + "AB\xA0" "12\n" + u8("Nowak\n"),
         {{"Źródlana", {}}, {"AB\uFFFD" "12", bladUtf8("0xA0")}, {"Nowak", {}}}},
        {"a stray byte alone", QByteArray("O\x92" "Brien\n"), {{"O’Brien", {}}}},
        {"mixed lines", u8("Łuczak\r\n") + cp("Źródlana\r\n"), {{"Łuczak", {}}, {"Źródlana", {}}}},
        {"more lines of UTF-8 than of Windows-1250", u8("Łuczak\r\nŚlęża\r\n") + cp("Źródlana\r\n"),
         {{"Łuczak", {}}, {"Ślęża", {}}, {"\uFFFDr\uFFFDdlana", bladUtf8("0x8F")}}},
        {"more lines of Windows-1250 than of UTF-8", u8("Łuczak\r\n") + cp("Źródlana\r\nŚlęża\r\n"),
         {{fromWindows1250(u8("Łuczak")), kLiteryUtf8}, {"Źródlana", {}}, {"Ślęża", {}}}},
        // Other alphabets in UTF-8 with a stray byte: read right or refused, never garbled.
        {"Cyrillic and Romanian, a stray byte apart", u8("Шевченко\nȚurcanu\n") + "AB\xA0" "12\n",
         {{"Шевченко", {}}, {"Țurcanu", {}}, {"AB\uFFFD" "12", bladUtf8("0xA0")}}},
        // Two lines of UTF-8 against one of Windows-1250: the stray byte's line is refused, never
        // read as Windows-1250 ("Čšurcanu").
        {"a stray byte in a file split between the encodings",
         u8("Łuczak\n") + cp("Źródlana\n") + u8("Țurcanu") + "\xA0\n",
         {{"Łuczak", {}}, {"\uFFFDr\uFFFDdlana", bladUtf8("0x8F")}, {"Țurcanu\uFFFD", bladUtf8("0xA0")}}},
        {"a stray byte by the Romanian letter", u8("Шевченко\nȚurcanu") + "\xA0\n",
         {{"Шевченко", {}}, {"Țurcanu\uFFFD", bladUtf8("0xA0")}}},
        {"a stray byte by the Cyrillic letters", u8("Шевченко") + "\xA0\n" + u8("Țurcanu\n"),
         {{"Шевченко\uFFFD", bladUtf8("0xA0")}, {"Țurcanu", {}}}},
        {"a stray byte in a Windows-1250 file", cp("ŁÓDŹ\nŚlęża\n") + u8("Шевченко") + "\xA0\n",
         {{"ŁÓDŹ", {}}, {"Ślęża", {}}, {fromWindows1250(u8("Шевченко") + "\xA0"), kLiteryUtf8}}},
        // Two lines of each encoding: the file is undecided, and the stray byte's line, whose
        // Windows-1250 ("Čšurcanu") is no name, is refused.
        {"a stray byte in a tied file", u8("Łuczak\n") + cp("Źródlana\nŚlęża\n") + u8("Țurcanu") + "\xA0\n",
         {{"Łuczak", {}}, {"Źródlana", {}}, {"Ślęża", {}}, {fromWindows1250(u8("Țurcanu") + "\xA0"), bladUtf8("0xA0")}}},
        // UTF-8 with a stray byte whose Windows-1250 is no name: refused wherever it stands.
        {"a stray byte after Cyrillic alone", u8("Петров") + "\xDF\n", {{fromWindows1250(u8("Петров") + "\xDF"), kZadneKodowanie}}},
        {"the same in a Windows-1250 file", cp("ŁÓDŹ\nŚlęża\n") + u8("Петров") + "\xDF\n",
         {{"ŁÓDŹ", {}}, {"Ślęża", {}}, {fromWindows1250(u8("Петров") + "\xDF"), kZadneKodowanie}}},
        {"a stray byte after an apostrophe alone", u8("D’ARTAGNAN") + "\xDF\n",
         {{"D’ARTAGNAN\uFFFD", bladUtf8("0xDF")}}},
        {"the same in a Windows-1250 file", cp("ŁÓDŹ\nŚlęża\n") + u8("D’ARTAGNAN") + "\xDF\n",
         {{"ŁÓDŹ", {}}, {"Ślęża", {}}, {fromWindows1250(u8("D’ARTAGNAN") + "\xDF"), kZnakUtf8}}},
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
// never read as its UTF-8 but where those bytes are a letter or sign of names in UTF-8 whose
// pair of Windows-1250 ("ĂŠ" of "MĂŠEK" is "Ê") no name holds: only "Ă", "Ä", "Ĺ" (Latin-1,
// Latin Extended-A), "Ć", "Ç", "Č", "É" (Latin Extended-B), "Ě" (a combining mark that makes
// a vowel of Latin Extended Additional) begin such, and "Â" before a no-break space.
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
                if (!w[0].blad.isEmpty()) {
                    ++odrzucone;
                } else if (w[0].tekst != nazwa) {
                    EXPECT_TRUE(QStringLiteral("ĂÄĹĆÇČÉĚ").contains(a) || (a == u'Â' && b == QChar(0xA0)))
                        << nazwa.toStdString();
                    EXPECT_EQ(w[0].tekst, QString::fromUtf8(cp(nazwa))) << nazwa.toStdString();
                }
            }
        }
    }
    // Refused are only those that read as a name either way ("MÄ EK", "MĠEK"), with a
    // no-break space ("M EK") or with a sign ("MĐ§EK": "MЧEK" is no name either); such names
    // and words as below are read.
    EXPECT_LT(odrzucone, 868 / 10);
    for (const char *nazwa : {"MÍŠEK", "PÓŁTORAK", "KOŇŽ", "ŮŠA", "MÝŁEK", "ĘŻ", "RÂŞNOV", "RĂŞINARI", "DĹŽKA", "PÄŤKO",
                             "ARAMĂ\u00A0NOUĂ"})
        EXPECT_EQ(wiersze(cp(QString::fromUtf8(nazwa))), (QList<Wiersz>{{QString::fromUtf8(nazwa), {}}})) << nazwa;
}

// Names of Europe's Latin alphabets (and words, where a letter pair is rare in names), each
// as written, in capitals and in small letters, in every encoding that holds all its letters,
// read exactly: each a file of one line, each language's as one file, and in UTF-8 also
// decomposed (letters followed by combining marks).
TEST(WierszeTekstu, NazwiskaAlfabetowLacinskichCzytaneDokladnie)
{
    const struct {
        const char *jezyk;
        QStringList nazwy;
    } alfabety[] = {
        {"Czech", {"Šimek", "Míšek", "Černý", "Růžena", "Tůma", "Úlehla", "Pěšek", "Šťastný", "Dvořák", "Ďáblová"}},
        {"Slovak", {"Ďurica", "Šimko", "Čierny", "Kráľ", "Ľupták", "Mäsiar", "Štefan", "Ján", "Dĺžka", "Ťapák"}},
        {"German", {"Müller", "Weiß", "Strauß", "Hübner", "Günter", "Jürgen", "Köhler", "Süß", "Schäfer", "Böhm"}},
        {"Hungarian", {"Gábor", "Erdős", "Szőke", "Hegedűs", "Tünde", "Ágnes", "Rácz", "Pál", "Ünige", "Úri"}},
        {"Romanian", {"Ştefan", "Ștefan", "Țurcanu", "Ţiriac", "Brâncuşi", "Râşnov", "Răşinari", "Mureșan", "Ionuț",
                      "Şerban", "Năstase"}},
        {"Lithuanian", {"Šimkus", "Čiurlionis", "Grybauskaitė", "Jūratė", "Ąžuolas", "Kęstutis", "Įsrutis", "Šarūnas",
                        "Žemaitis", "Kriščiūnas"}},
        {"Croatian", {"Šuker", "Džeko", "Đurić", "Željko", "Modrić", "Čakovec", "Šibenik", "Božić", "Ivanišević"}},
        {"Polish", {"Łuczak", "Źródlana", "Żółć", "Ślęzak", "Półtorak", "Gęś", "Ćwikła", "Wiśniewska", "Mądry"}},
        {"others", {"François", "Benoît", "Loïc", "Núñez", "Søren", "Şahin", "Doğan", "Bērziņš", "Tõnis", "Ġużeppi",
                    "O’Brien"}},
    };
    struct Kodowanie {
        const char *nazwa;
        std::function<QByteArray(const QStringList &)> plik; // empty when a name cannot be written
    };
    const auto utf8 = [](const QStringList &l) { return (l.join('\n') + '\n').toUtf8(); };
    const Kodowanie kodowania[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a BOM", [&](const QStringList &l) { return "\xEF\xBB\xBF" + utf8(l); }},
        {"Windows-1250", [](const QStringList &l) {
             const QString t = l.join("\r\n") + "\r\n";
             return fromWindows1250(toWindows1250(t)) == t ? toWindows1250(t) : QByteArray();
         }},
        {"UTF-8 decomposed", [&](const QStringList &l) {
             QStringList d;
             for (const QString &t : l)
                 d << rozlozony(t);
             return utf8(d);
         }},
    };
    int plikow = 0;
    for (const auto &a : alfabety) {
        QStringList nazwy;
        for (const QString &n : a.nazwy)
            nazwy << n << wielkimi(n) << n.toLower();
        for (const Kodowanie &k : kodowania) {
            SCOPED_TRACE(std::string(a.jezyk) + ", " + k.nazwa);
            const bool rozlozone = k.nazwa == std::string("UTF-8 decomposed");
            QStringList wszystkie; // those the encoding holds
            for (const QString &n : nazwy) {
                const QByteArray plik = k.plik({n});
                if (plik.isEmpty())
                    continue;
                wszystkie << n;
                const QString tekst = rozlozone ? rozlozony(n) : n;
                EXPECT_EQ(wiersze(plik), (QList<Wiersz>{{tekst, {}}})) << "alone";
                ++plikow;
            }
            QList<Wiersz> oczekiwane;
            for (const QString &n : wszystkie)
                oczekiwane.append({rozlozone ? rozlozony(n) : n, {}});
            EXPECT_EQ(wiersze(k.plik(wszystkie)), oczekiwane) << "together";
        }
    }
    EXPECT_GT(plikow, 900);
}

// Names whose letters and signs a Windows-1250 reading of their UTF-8 (or a UTF-8 reading of
// their Windows-1250) makes into another name unless the decoder tells them apart: each as
// written, in capitals and in small letters, in every encoding that holds it; alone in its
// file, in a file of its kind and among three lines of the other encoding. In a file of its
// kind every line is read exactly; alone, only a line that reads as a name both ways may be
// refused; among the other encoding it is read exactly or refused. Never is a line stored as
// another text, but for twins: bytes that are a name of each encoding alike ("FARRUĠIA" is
// "FARRUÄ IA"), which among lines of the other encoding are read as that encoding's.
TEST(WierszeTekstu, NazwiskaObuOdczytowCzytaneDokladnieAlboOdrzucane)
{
    const struct {
        const char *rodzaj;
        QStringList nazwy;
    } rodzaje[] = {
        {"Vietnamese", {"Phạm", "Dương", "Nguyễn", "Trần", "Lê", "Hà", "Võ", "Đặng", "Bùi", "Đỗ", "Hồ", "Ngô", "Huỳnh",
                        "Phan Thị Hương", "Lê Văn Hưng"}},
        {"Azerbaijani", {"Əliyev", "Məmmədov", "Hüseynov", "Qasımov", "Şükürov", "Ağayev"}},
        {"digraph letters, Dutch ĳ, Pinyin", {"ǅamonja", "ǈubić", "ǋegoš", "ĳzerman", "Lǚ", "Lǜ", "Nǚ", "Mǎ"}},
        {"signs between letters", {"D´Angelo", "O´Neill", "Gil·Labert", "Mª Carmen", "O’Brien", "Kowalska–Nowak"}},
        {"French, Catalan, Italian", {"Têtu", "Pêcheux", "Fàbregas", "Benoît", "Lefèvre", "Bâ", "Niccolò"}},
        {"Maltese", {"Farruġia", "Ġorġ", "Borġ", "Ħabib", "Żammit"}},
        {"no-break spaces", {"Kowalski\u00A0Jan", "Nowak\u00A0Anna", "Ljiljana\u00A0Kowalczyk"}},
        {"Windows-1250 pairs that are UTF-8", {"Běła Woda", "Svä\u00A0Anna", "Köörä\u00A0Anna", "Gęś\u00A0Nowak", "Răşinari",
                                               "Päťko", "Dĺžka", "Míšek", "Półtorak", "Väčšina", "Aramă\u00A0Nouă", "Râşnov",
                                               "Janković\u00A0Marko"}},
    };
    // Lines that read as a name both ways, each as the other encoding's name it is. (A
    // Croatian name's last "Ć" before a no-break space is UTF-8 "Ơ" alike.)
    const QHash<QString, QString> obaOdczyty = {
        {"FARRUĠIA", fromWindows1250(u8("FARRUĠIA"))},
        {"SVÄ\u00A0ANNA", QString::fromUtf8(cp("SVÄ\u00A0ANNA"))},
        {"JANKOVIĆ\u00A0MARKO", QString::fromUtf8(cp("JANKOVIĆ\u00A0MARKO"))},
    };
    const QHash<QString, QString> bezBliznieta = {{"KÖÖRÄ\u00A0ANNA", {}}}; // both ways but not valid UTF-8
    struct Kodowanie {
        const char *nazwa;
        std::function<QByteArray(const QString &)> wiersz; // empty when the name cannot be written
        QByteArray poczatek;
        bool cp1250 = false;
    };
    const Kodowanie kodowania[] = {
        {"UTF-8", [](const QString &t) { return t.toUtf8(); }, {}},
        {"UTF-8 with a BOM", [](const QString &t) { return t.toUtf8(); }, "\xEF\xBB\xBF"},
        {"UTF-8 decomposed", [&](const QString &t) { return rozlozony(t).toUtf8(); }, {}},
        {"Windows-1250", [](const QString &t) {
             const QByteArray b = toWindows1250(t);
             return fromWindows1250(b) == t ? b : QByteArray();
         }, {}, true},
    };
    const QByteArray wsrodUtf8 = u8("Łuczak\nŚlęża\nŹdźbło\n"), wsrodCp1250 = cp("Łódź\nŹródlana\nŚlęża\n");
    int wierszy = 0;
    for (const auto &r : rodzaje) {
        QStringList nazwy;
        for (const QString &n : r.nazwy)
            nazwy << n << wielkimi(n) << n.toLower();
        nazwy.removeDuplicates();
        for (const Kodowanie &k : kodowania) {
            SCOPED_TRACE(std::string(r.rodzaj) + ", " + k.nazwa);
            const bool rozlozone = k.nazwa == std::string("UTF-8 decomposed");
            QByteArray plik = k.poczatek;
            QStringList wszystkie;
            for (const QString &n : nazwy) {
                const QByteArray b = k.wiersz(n);
                if (b.isEmpty())
                    continue;
                SCOPED_TRACE(n.toStdString());
                const QString tekst = rozlozone ? rozlozony(n) : n;
                wszystkie << tekst;
                plik += b + "\n";
                const WierszTekstu sam = dekodujWiersze(k.poczatek + b + "\n").value(0);
                if (sam.blad.isEmpty())
                    EXPECT_EQ(sam.tekst, tekst) << "alone";
                else
                    EXPECT_TRUE(obaOdczyty.contains(n) || bezBliznieta.contains(n)) << "alone: " << sam.blad.toStdString();
                if (k.poczatek.isEmpty()) {
                    const WierszTekstu wsrod = dekodujWiersze((k.cp1250 ? wsrodUtf8 : wsrodCp1250) + b + "\n").value(3);
                    if (wsrod.blad.isEmpty()) {
                        EXPECT_EQ(wsrod.tekst, obaOdczyty.value(n, tekst)) << "among the other encoding";
                    }
                }
                ++wierszy;
            }
            const QList<WierszTekstu> w = dekodujWiersze(plik);
            ASSERT_EQ(w.size(), wszystkie.size());
            for (qsizetype i = 0; i < w.size(); ++i)
                EXPECT_TRUE(w[i].blad.isEmpty() && w[i].tekst == wszystkie[i])
                    << "in a file of its kind: " << wszystkie[i].toStdString() << " / " << w[i].tekst.toStdString() << " / "
                    << w[i].blad.toStdString();
        }
    }
    // The twins are what they are said to be: the same bytes.
    EXPECT_EQ(QStringLiteral("FARRUĠIA").toUtf8(), toWindows1250(QStringLiteral("FARRUÄ\u00A0IA")));
    EXPECT_EQ(toWindows1250(QStringLiteral("SVÄ\u00A0ANNA")), QStringLiteral("SVĠANNA").toUtf8());
    EXPECT_EQ(toWindows1250(QStringLiteral("JANKOVIĆ\u00A0MARKO")), QStringLiteral("JANKOVIƠMARKO").toUtf8());
    EXPECT_GT(wierszy, 600);
}

// Files of both encodings or with stray bytes: every line read exactly or refused with its
// reason, never stored as another text; the lines marked are read.
TEST(WierszeTekstu, WierszeMieszaneCzytaneDokladnieAlboOdrzucane)
{
    struct Linia {
        QByteArray bajty;
        QString tekst;       // what the line means
        bool czytana = false; // must be read
    };
    const auto u = [](const QString &t, bool czytana = false) { return Linia{t.toUtf8(), t, czytana}; };
    const auto w = [](const QString &t, bool czytana = false) { return Linia{cp(t), t, czytana}; };
    const QByteArray cesu("\xED\xA0\xBD\xED\xB8\x80"); // U+1F600 as two surrogates of three bytes
    const struct {
        const char *opis;
        QList<Linia> linie;
        bool znacznik = false;
    } przypadki[] = {
        {"Windows-1250 capitals among UTF-8", {u("Łuczak", true), u("Müller", true), w("MÍŠEK"), w("PÓŁTORAK")}},
        {"the same after a BOM", {u("Łuczak", true), w("MÍŠEK"), w("PÓŁTORAK")}, true},
        {"one line of each", {u("Müller", true), w("MÍŠEK", true)}},
        {"UTF-8 among Windows-1250", {w("Łódź", true), w("Źródlana", true), w("Ślęża", true), u("Müller"), u("Țurcanu")}},
        {"UTF-8 capitals among Windows-1250", {w("Łódź", true), w("Źródlana", true), u("HÜBNER"), u("WEIß")}},
        {"a Romanian letter alone among Windows-1250", {w("Łódź", true), u("Țurcanu")}},
        {"a stray ’ in UTF-8 of no Polish letter",
         {u("STRAUß", true), u("Müller", true), u("Hübner", true), u("Günter", true), {"O\x92" "Brien", "O’Brien"}}},
        {"a stray – in UTF-8", {u("WEIß", true), {"Kowalska\x96Nowak", "Kowalska–Nowak"}}},
        {"more lines with a stray byte than of UTF-8",
         {u("Müller", true), {"O\x92" "Brien", "O’Brien"}, {"Kowalska\x96Nowak", "Kowalska–Nowak"}}},
        {"a stray ’ in a line of UTF-8", {u("Weiß", true), {"M\xC3\xBCller\x92s", "Müller’s"}}},
        {"CESU-8 in a Polish line", {{u8("Ślęża") + cesu, "Ślęża\U0001F600"}}},
        {"the same among UTF-8", {u("Łuczak", true), {u8("Ślęża") + cesu, "Ślęża\U0001F600"}}},
        {"a stray byte after a Romanian letter among both encodings",
         {u("Łuczak"), w("Źródlana"), {u8("Țurcanu") + "\xA0", "Țurcanu\u00A0"}}},
        {"the same, two lines of each", {u("Łuczak", true), w("Źródlana", true), w("Ślęża", true), {u8("Țurcanu") + "\xA0", "Țurcanu\u00A0"}}},
        // A Cyrillic letter in a Latin word ("KowalskĐ°" in Windows-1250).
        {"a Latin word with a Cyrillic letter among Windows-1250", {w("Łódź", true), w("Źródlana", true), u("Kowalskа")}},
        {"the same alone", {u("Kowalskа")}},
        {"ê before a small letter among Windows-1250", {w("Łódź", true), w("Źródlana", true), u("Têtu"), u("Pêcheux")}},
        {"the same alone", {u("Têtu", true)}},
        {"the same, the other", {u("Pêcheux", true)}},
        // A Windows-1250 word's last "Ä" before a no-break space is no "Ġ".
        {"Ä before a no-break space alone", {w("SVÄ\u00A0ANNA")}},
        {"the same among Windows-1250", {w("Łódź", true), w("SVÄ\u00A0ANNA", true)}},
        {"the same, not UTF-8, alone", {w("KÖÖRÄ\u00A0ANNA")}},
        {"the same, not UTF-8, among Windows-1250", {w("Łódź", true), w("KÖÖRÄ\u00A0ANNA", true)}},
        {"the same, not UTF-8, among UTF-8", {u("Łuczak", true), u("Ślęża", true), w("KÖÖRÄ\u00A0ANNA")}},
        // UTF-8 with a stray byte whose Windows-1250 reading is no name: alone, among UTF-8,
        // among Windows-1250, between both.
        {"stray bytes alone", {{u8("Петров") + "\xDF", "Петров"}}},
        {"the same, the other", {{u8("D’ARTAGNAN") + "\xDF", "D’ARTAGNAN"}}},
        {"the same, the third", {{u8("Шевченко") + "\xB9", "Шевченко"}}},
        {"stray bytes among UTF-8",
         {u("Łuczak", true), u("Ślęża", true), {u8("Петров") + "\xDF", "Петров"}, {u8("D’ARTAGNAN") + "\xDF", "D’ARTAGNAN"},
          {u8("Шевченко") + "\xB9", "Шевченко"}}},
        {"stray bytes among Windows-1250",
         {w("Łódź", true), w("Źródlana", true), w("Ślęża", true), w("Żółć", true), {u8("Петров") + "\xDF", "Петров"},
          {u8("D’ARTAGNAN") + "\xDF", "D’ARTAGNAN"}, {u8("Шевченко") + "\xB9", "Шевченко"}}},
        {"stray bytes between both", {u("Łuczak", true), w("Źródlana", true), {u8("Петров") + "\xDF", "Петров"}}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray plik = p.znacznik ? "\xEF\xBB\xBF" : "";
        for (const Linia &l : p.linie)
            plik += l.bajty + "\n";
        const QList<WierszTekstu> wynik = dekodujWiersze(plik);
        ASSERT_EQ(wynik.size(), p.linie.size());
        for (qsizetype i = 0; i < wynik.size(); ++i) {
            SCOPED_TRACE(p.linie[i].tekst.toStdString());
            if (wynik[i].blad.isEmpty())
                EXPECT_EQ(wynik[i].tekst, p.linie[i].tekst);
            else
                EXPECT_FALSE(p.linie[i].czytana) << wynik[i].blad.toStdString();
        }
    }
}

// The line decoder holds each line's bytes once and a verdict of a few bytes per line, and
// decodes a line only in its turn, whatever the lines read both ways and however short they
// are. 8 MB of UTF-8 lines whose bytes are Windows-1250 too peak at under five times their
// size (both readings held: eight times); of lines with nothing in them (CRLF or LF alone)
// or three characters, under ten times (an object of each line held: 30 to 85 times).
TEST(WierszeTekstu, JednoOdczytanieKazdegoWierszaWPamieci)
{
    struct Przypadek {
        const char *nazwa;
        std::function<QByteArray(int)> wiersz; // the i-th line, its line break with it
        double najwiecej;                      // the peak over the file's size
    };
    const QList<Przypadek> przypadki = {
        {"import-style lines",
         [](int i) {
             return u8(QStringLiteral("ZAKŁAD,W1,S%1,|,Wiśniewska,Jan,%2,1,Adam,1980-05-17,Łódź,2020-01-01,,,90-001,"
                                      "Łódź,łódzkie,Długa,1,2,1,ABC\r\n")
                           .arg(i % 50)
                           .arg(10000000000LL + i));
         },
         5},
        {"empty lines, CRLF", [](int) { return QByteArray("\r\n"); }, 10},
        {"empty lines, LF", [](int) { return QByteArray("\n"); }, 10},
        {"A,B", [](int) { return QByteArray("A,B\r\n"); }, 10},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QByteArray plik;
        QByteArray ostatni;
        qsizetype linii = 0;
        while (plik.size() < 8 * 1024 * 1024) {
            ostatni = p.wiersz(int(linii++));
            plik += ostatni;
        }
        qsizetype przeczytane = 0;
        WierszTekstu ostatniPrzeczytany;
        const long przyrost = test::przyrostSzczytuPamieci([&] {
            QBuffer wejscie(&plik);
            wejscie.open(QIODevice::ReadOnly);
            const OdczytWierszy odczyt = czytajWiersze(wejscie);
            for (const WierszTekstu &w : odczyt.wiersze) {
                ++przeczytane;
                ostatniPrzeczytany = w;
            }
        });
        if (przyrost < 0)
            GTEST_SKIP() << "the peak of the resident set cannot be reset here";
        EXPECT_EQ(przeczytane, linii);
        EXPECT_TRUE(ostatniPrzeczytany.blad.isEmpty());
        EXPECT_EQ(ostatniPrzeczytany.tekst, QString::fromUtf8(ostatni).chopped(ostatni.endsWith("\r\n") ? 2 : 1));
        EXPECT_LT(przyrost * 1024.0, p.najwiecej * double(plik.size())) << "kilobytes at the peak: " << przyrost;
    }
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
