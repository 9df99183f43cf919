// The line decoder of the files that come from outside: the encoding decided once for the
// whole file, the refusals with their reasons, and a line too long never held whole.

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
        {"UTF-8, every letter", u8(litery + "\n" + pary.join("\n")),
         {{litery, {}}, {"PÓŁTORAK", {}}, {"WĘŁNA", {}}, {"MÓŻDŻEK", {}}, {"GÓŚĆ", {}}}},
        {"UTF-8 of another alphabet", u8("Шевченко\n"), {{"Шевченко", {}}}},
        {"a BOM", "\xEF\xBB\xBF" + u8("Łuczak\n"), {{"Łuczak", {}}}},
        {"a BOM before pairs only", "\xEF\xBB\xBF" + u8("ӣ\n"), {{"ӣ", {}}}},
        // One stray byte makes the whole file Windows-1250: its UTF-8 letters are refused,
        // its plain lines read the same either way.
        {"UTF-8 with one stray byte", u8("Źródlana\n") + "AB\xA0" "12\n" + u8("Nowak\n"),
         {{fromWindows1250(u8("Źródlana")), kLiteryUtf8}, {"AB\u00A012", {}}, {"Nowak", {}}}},
        {"mixed lines", u8("Łuczak\r\n") + cp("Źródlana\r\n"),
         {{fromWindows1250(u8("Łuczak")), kLiteryUtf8}, {"Źródlana", {}}}},
        {"a leading undefined byte", QByteArray("\x98" "abc\n"),
         {{"\uFFFD" "abc", "znak o kodzie 0x98 nieznany w kodowaniu Windows-1250"}}},
        {"an undefined byte", cp("Łuczak\n") + "x\x81y\n",
         {{"Łuczak", {}}, {"x\uFFFDy", "znak o kodzie 0x81 nieznany w kodowaniu Windows-1250"}}},
        {"DEL", QByteArray("ab\x7F" "c\n"), {{"ab\x7F" "c", "znak sterujący o kodzie 0x7F w wierszu"}}},
        {"a C1 control in UTF-8", u8("ab\u0085c\n"), {{"ab\u0085c", "znak sterujący o kodzie 0x85 w wierszu"}}},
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
}

} // namespace
