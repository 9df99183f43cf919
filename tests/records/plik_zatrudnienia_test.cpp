// The line format of the employment data file: the count rule, the field checks and their
// messages, dates under every short date format, the writer's refusals, and the round trip
// writer -> reader of every field.

#include "records/transfer/PlikZatrudnienia.h"

#include <gtest/gtest.h>

using namespace brym;

namespace {

// "|," and n-1 further fields: surname, first name, identifier(s) filled so that only the
// count decides.
QString liniaZPrzecinkami(int przecinki)
{
    // Produces a line with exactly przecinki commas: the comma after "|" plus przecinki-1 joins.
    // For example, 3 gives "|,x,x,x".
    QStringList pola;
    for (int i = 0; i < przecinki; ++i)
        pola << QStringLiteral("x");
    return QStringLiteral("|,") + pola.join(QLatin1Char(','));
}

// One count case: the identifier setting, the extended-line flag, the number of commas, and
// whether that count must be accepted.
struct PrzypadekLiczby {
    int identPracow;
    bool operacyjni;
    int przecinki;
    bool poprawna;
};

TEST(PlikZatrudnienia, RegulaLiczbyPol)
{
    // With identifiers set, exactly one count passes on plain lines: 19 commas for setting 3, 18
    // for 1 and 20 for 7. Extended lines need four more, so 1 becomes 22 and 7 becomes 24. With
    // setting 0, any count at or above the minimum passes.
    const PrzypadekLiczby przypadki[] = {
        {3, false, 19, true},  {3, false, 18, false}, {3, false, 20, false},
        {1, false, 18, true},  {1, false, 17, false}, {1, true, 22, true}, {1, true, 18, false},
        {7, false, 20, true},  {7, true, 24, true},   {7, true, 20, false},
        // Without identifiers: no fewer fields than the writer writes (17 plain, 21 extended).
        {0, false, 18, true},  {0, false, 31, true},  {0, false, 17, true},  {0, false, 16, false},
        {0, true, 21, true},   {0, true, 20, false},
    };
    for (const PrzypadekLiczby &p : przypadki) {
        UkladPliku u;
        u.identPracow = p.identPracow;
        u.operacyjni = p.operacyjni;
        EXPECT_EQ(liczbaPolPoprawna(p.przecinki, u), p.poprawna)
            << "ident " << p.identPracow << " ext " << p.operacyjni << " commas " << p.przecinki;
        // The reader applies the same rule (a line of "x" fields fails later checks, never
        // the count, when the count is right).
        WierszDanych w;
        // Line number 3 is passed, so the count message can be compared in full, number included.
        const QString blad = czytajWiersz(liniaZPrzecinkami(p.przecinki), 3, u, w);
        // Only the count message is matched here; other errors raised by a line of "x" fields are
        // not treated as count failures.
        EXPECT_EQ(blad == QStringLiteral("Błąd w wierszu nr :3. Zła ilość danych."), !p.poprawna) << blad.toStdString();
    }
}

// A good plain line with PESEL only (18 fields), the station part given.
QString dobraLinia(const QString &kody, const QStringList &zmiany = {})
{
    // Fields are indexed from 0, and each "i=value" in zmiany replaces field i. section(..., 1)
    // keeps everything after the first '=', so a value may itself contain '='. Field 8, the
    // release date, is empty, so the line reads as an open employment.
    QStringList pola{QStringLiteral("Kowalski"), QStringLiteral("Jan"), QStringLiteral("85010112345"), QStringLiteral("1"),
                     QStringLiteral("Adam"), QStringLiteral("1985-01-01"), QStringLiteral("Łódź"), QStringLiteral("2020-02-01"),
                     QString(), QStringLiteral("123456"), QStringLiteral("90-001"), QStringLiteral("Łódź"),
                     QStringLiteral("łódzkie"), QStringLiteral("Piotrkowska"), QStringLiteral("1"), QStringLiteral("2"),
                     QStringLiteral("1"), QStringLiteral("ABC123")};
    for (const QString &z : zmiany) {
        const int i = z.section(QLatin1Char('='), 0, 0).toInt();
        pola[i] = z.section(QLatin1Char('='), 1);
    }
    return kody + QStringLiteral("|,") + pola.join(QLatin1Char(','));
}

TEST(PlikZatrudnienia, CzescStanowiskaIKody)
{
    UkladPliku u;
    WierszDanych w;
    // An empty code part is accepted and leaves no codes.
    EXPECT_EQ(czytajWiersz(dobraLinia(QString()), 1, u, w), QString());
    EXPECT_TRUE(w.kody.isEmpty());
    EXPECT_EQ(w.tekst(pole::Nazwisko), QStringLiteral("Kowalski"));
    EXPECT_EQ(w.tekst(pole::KodZawodu), QStringLiteral("123456"));
    EXPECT_EQ(w.dataZatr, QDate(2020, 2, 1));
    EXPECT_FALSE(w.dataZak.isValid());

    // Codes are trimmed, and a trailing comma adds no empty code.
    EXPECT_EQ(czytajWiersz(dobraLinia(QStringLiteral("Z, W1 ,S1,")), 1, u, w), QString());
    EXPECT_EQ(w.kody, (QStringList{"Z", "W1", "S1"}));

    EXPECT_EQ(czytajWiersz(dobraLinia(QStringLiteral("Z,,S1,")), 4, u, w),
              QStringLiteral("Błąd w wierszu nr :4 wykryto pusty kod elementu struktury "));

    QString sciezka;
    for (int i = 1; i <= 17; ++i)
        sciezka += QStringLiteral("K%1,").arg(i);
    EXPECT_EQ(czytajWiersz(dobraLinia(sciezka), 9, u, w),
              QStringLiteral("Brak stanowiska o kodzie : K17  lub też jednoznacznego przyporządkowania w strukturze"
                             " występującego w wierszu : 9"));
    // chop(4) removes "K17,", leaving K1 to K16. So 16 codes pass, while 17 are refused with a
    // message naming the last code.
    sciezka.chop(4); // 16 codes
    EXPECT_EQ(czytajWiersz(dobraLinia(sciezka), 9, u, w), QString());
    EXPECT_EQ(w.kody.size(), 16);
}

// The position in each message is the field index plus 2, because position 1 is the code part. For
// example, "0=" empties the surname, which is reported at position 2. A release one day before the
// 2020-02-01 start is refused, while an equal release, or a release with no start, passes.
TEST(PlikZatrudnienia, KoncowkiKomunikatowSprawdzaniaPol)
{
    const struct {
        QStringList zmiany;
        const char *koncowka;
    } przypadki[] = {
        {{"0="}, " na pozycji : 2 (Nazwisko)"},
        {{"1=  "}, " na pozycji : 3 (Imię)"},
        {{"2= "}, " na pozycji : 4 (PESEL)"},
        {{"3="}, " na pozycji : 5 (Płeć)"},
        {{"3=6"}, " - błędna wartość kodu płci"},
        {{"3=k"}, " - błędna wartość kodu płci"},
        {{"5=1985-13-01"}, " - błędna wartość daty urodzenia"},
        {{"7=2020/02/30"}, " - błędna wartość daty zatrudnienia"},
        {{"8=jutro"}, " - błędna wartość daty zwolnienia"},
        {{"8=2020-01-31"}, " - data zatrudnienia musi być mniejsza od daty zwolnienia"},
        {{"16=3"}, " - błędna wartość kodu dokumentu"},
        {{"7=", "8="}, " - nie określona data zatrudnienia lub zwolnienia"},
        {{"8=2020-02-01"}, ""}, // start equal to the release passes
        {{"7=", "8=2021-05-05"}, ""},
    };
    UkladPliku u;
    for (const auto &p : przypadki) {
        WierszDanych w;
        const QString blad = czytajWiersz(dobraLinia(QStringLiteral("S,"), p.zmiany), 12, u, w);
        // An empty suffix means the line must be accepted, so the expected result is an empty
        // string.
        const QString oczekiwany = *p.koncowka ? QStringLiteral("Błąd w wierszu nr :12") + QString::fromUtf8(p.koncowka)
                                               : QString();
        EXPECT_EQ(blad, oczekiwany) << p.zmiany.join(QLatin1Char(' ')).toStdString();
    }

    // The integer service fields of an extended line.
    u.operacyjni = true;
    WierszDanych w;
    // An extended line carries four more fields after the 18. The first must be an integer and
    // goes to typPrac, the second is text kept as StopSl, and the fourth goes to typSlBhp.
    EXPECT_EQ(czytajWiersz(dobraLinia(QString()) + QStringLiteral(",x,,1,2"), 5, u, w),
              QStringLiteral("Błąd w wierszu nr :5 - 'x' is not a valid integer value"));
    EXPECT_EQ(czytajWiersz(dobraLinia(QString()) + QStringLiteral(",3,st,1,2"), 5, u, w), QString());
    EXPECT_EQ(w.typPrac, 3);
    EXPECT_EQ(w.tekst(pole::StopSl), QStringLiteral("st"));
    EXPECT_EQ(w.typSlBhp, 2);
}

// Reading accepts '.', '-' or '/' as the separator and unpadded numbers, whatever separator the
// format uses. The day, month and year order must still follow the format, and the year needs four
// digits.
TEST(PlikZatrudnienia, DatyWKazdymFormacie)
{
    const struct {
        const char *format;
        const char *tekst;
    } przypadki[] = {
        {"dd-MM-yyyy", "01.03.2009"}, {"dd-MM-yyyy", "01-03-2009"}, {"dd-MM-yyyy", "1/3/2009"},
        {"dd.MM.yyyy", "01-03-2009"}, {"dd/MM/yyyy", "01.03.2009"}, {"yyyy-MM-dd", "2009.03.01"},
        {"yyyy.MM.dd", "2009-03-01"}, {"yyyy/MM/dd", "2009-3-1"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(czytajDate(QString::fromLatin1(p.tekst), QString::fromLatin1(p.format)), QDate(2009, 3, 1))
            << p.format << " " << p.tekst;
    EXPECT_FALSE(czytajDate(QStringLiteral("01.03.09"), QStringLiteral("dd-MM-yyyy")).isValid());
    EXPECT_FALSE(czytajDate(QStringLiteral("2009-03-01"), QStringLiteral("dd-MM-yyyy")).isValid());
}

TEST(PlikZatrudnienia, ZapisIOdczytKazdegoPolaWKazdymFormacie)
{
    // Every date format, both kinds of line, every set of identifiers in use (none too).
    for (const char *format : {"dd-MM-yyyy", "dd.MM.yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "yyyy.MM.dd", "yyyy/MM/dd"}) {
        // For the six formats, both line kinds and identifier settings 0 to 7, the written line
        // must read back to the same codes, text fields, dates and numbers.
        for (const bool operacyjni : {false, true})
        for (int ident = 0; ident <= 7; ++ident) {
            UkladPliku u;
            u.identPracow = ident;
            u.unikPracow = 2;
            u.operacyjni = operacyjni;
            u.formatDaty = QString::fromLatin1(format);
            WierszDanych w;
            w.kody = QStringList{"Z", "W-1", "S.1"};
            // Only the fields the layout writes are filled, so pola can be compared whole after
            // reading. The field number in each value makes a shifted field show up.
            for (int nr : u.numeryPol())
                w.ustaw(nr, QStringLiteral("ąę%1Ź").arg(nr));
            const QDate ur(1970, 12, 31), od(2001, 1, 2), doDnia(2022, 11, 30);
            // Dates are written in the layout's own format, so the reader is tested under each
            // one.
            w.ustaw(pole::DataUr, ur.toString(u.formatDaty));
            w.ustaw(pole::DataZatr, od.toString(u.formatDaty));
            w.ustaw(pole::DataZak, doDnia.toString(u.formatDaty));
            w.ustaw(pole::Plec, QStringLiteral("5"));
            w.ustaw(pole::TypDok, QStringLiteral("2"));
            if (operacyjni) {
                w.ustaw(pole::TypPrac, QStringLiteral("-3"));
                w.ustaw(pole::KompSlBhp, QStringLiteral("4"));
                w.ustaw(pole::TypSlBhp, QStringLiteral("0"));
            }
            ASSERT_EQ(bladZapisu(w, u), QString());
            const QString linia = zapiszWiersz(w, u);

            WierszDanych odczytany;
            ASSERT_EQ(czytajWiersz(linia, 1, u, odczytany), QString()) << "ident " << ident << " " << linia.toStdString();
            EXPECT_EQ(odczytany.kody, w.kody);
            EXPECT_EQ(odczytany.pola, w.pola) << format;
            EXPECT_EQ(odczytany.dataUr, ur);
            EXPECT_EQ(odczytany.dataZatr, od);
            EXPECT_EQ(odczytany.dataZak, doDnia);
            EXPECT_EQ(odczytany.plec, 5);
            EXPECT_EQ(odczytany.typDok, 2);
            // Plain lines do not write the extended fields, so those fields read back as 0.
            EXPECT_EQ(odczytany.typPrac, operacyjni ? -3 : 0);
            EXPECT_EQ(odczytany.kompSlBhp, operacyjni ? 4 : 0);
        }
    }
}

TEST(PlikZatrudnienia, ZapisOdmawiaWartosciNieDoPrzeniesienia)
{
    UkladPliku u;
    WierszDanych w;
    w.ustaw(pole::Nazwisko, QStringLiteral("Kowalski"));
    EXPECT_EQ(bladZapisu(w, u), QString());
    // Each of these values must be refused when put into the street field, which is written by
    // default.
    for (const QString &zla : {QStringLiteral("a,b"), QStringLiteral("a|b"), QStringLiteral("a\nb"), QStringLiteral("Ωmega"),
                               QStringLiteral("a\tb"), QStringLiteral("Kowal") + QChar(0) + QStringLiteral("ski"),
                               QStringLiteral("a\x1b"), QStringLiteral("a") + QChar(0x85)}) {
        WierszDanych z = w;
        z.ustaw(pole::Ulica, zla);
        EXPECT_FALSE(bladZapisu(z, u).isEmpty()) << zla.toStdString();
    }
    // A value in a field not written does not matter.
    WierszDanych nip = w;
    // NIP is not among the fields the default layout writes, so a comma in it is not refused.
    nip.ustaw(pole::NIP, QStringLiteral("1,2"));
    EXPECT_EQ(bladZapisu(nip, u), QString());
    WierszDanych dlugo = w;
    // Seventeen codes are refused, the same limit the reader applies.
    for (int i = 0; i < 17; ++i)
        dlugo.kody << QStringLiteral("K%1").arg(i);
    EXPECT_FALSE(bladZapisu(dlugo, u).isEmpty());
    WierszDanych kod = w;
    // A comma inside a code would split it when read back, so the writer refuses it.
    kod.kody << QStringLiteral("A,B");
    EXPECT_FALSE(bladZapisu(kod, u).isEmpty());
}

} // namespace
