/*
 * Turns the coded values of the employee card's rows into the texts and colours printed on it.
 * Each function stands alone and gives an empty text for a code it does not know. The two
 * accident-type functions share one five-entry table. The general one shifts its code down by one,
 * so general codes 1..5 print the same texts as station codes 0..4.
 */
#include "printouts/card/TekstyKartyPracownika.h"

#include "core/formats/FormatowanieLiczb.h"

#include <QStringList>

namespace brym::karta {

namespace {

const char *const kTypyWypadkow[] = {
    "wypadek przy pracy",
    "zrównany z wypadkiem przy pracy",
    "nie jest wypadkiem przy pracy",
    "nie jest zrównany z wypadkiem ",
    "nie jest wypadkiem przy wykonywaniu umowy agencyjnej lub umowy przy pracy",
};

QString typWypadku(int indeks)
{
    // The bounds check keeps a code such as -1 or 5 from reading past the five entries; such a
    // code prints nothing.
    return indeks >= 0 && indeks < 5 ? QString::fromUtf8(kTypyWypadkow[indeks]) : QString();
}

} // namespace

QString Plec(int plec)
{
    switch (plec) {
    case 1:
    case 4:
        return QStringLiteral("Mężczyzna");
    case 2:
    case 3:
    case 5:
        return QStringLiteral("Kobieta");
    default:
        return QString();
    }
}

QString Poziom(int ocena)
{
    switch (ocena) {
    case 0:
        return QStringLiteral("nieokreślona");
    case 10:
        return QStringLiteral("mała");
    case 20:
        return QStringLiteral("średnia");
    case 30:
        return QStringLiteral("duża");
    case 40:
        return QStringLiteral("pr. wzbron.");
    default:
        return QString();
    }
}

QString Ocena(int ocenaKomp, int ocenaKonc)
{
    const QString konc = Poziom(ocenaKonc);
    // Example: Ocena(20, 30) gives "średnia/duża", while Ocena(20, 15) gives just "średnia"
    // because 15 has no level text. An unknown proposed level with a known approved one gives a
    // text that starts with "/".
    return Poziom(ocenaKomp) + (konc.isEmpty() ? QString() : QStringLiteral("/") + konc);
}

QString Mierzony(bool jestDataPomiaru, int mierzony)
{
    return jestDataPomiaru && mierzony == 1 ? QStringLiteral("Tak") : QStringLiteral("Nie");
}

Krotnosc KrotnoscCzynnika(int plec, bool jestDataPomiaru, const QVariant &maksimum, int poziom)
{
    Krotnosc k;
    // Any one of these leaves the default "-" in black: no measurement date, a sex code outside
    // 1..5, or a null maximum.
    if (!jestDataPomiaru || plec < 1 || plec > 5 || maksimum.isNull())
        return k;
    const std::optional<double> liczba = TekstNaLiczbe(maksimum.toString());
    // -1 in the maximum, like a text that does not parse, means there is no multiplicity to print.
    if (!liczba || *liczba == -1)
        return k;
    k.tekst = LiczbaNaTekst(*liczba);
    // Only the tens pick the colour. For example, 25 falls in case 2 (olive), 40 in case 4 (red),
    // and 5 or 50 fall to black; the number text is printed in every case.
    switch (poziom / 10) {
    case 1:
        k.kolor = Qt::green;
        break;
    case 2:
        k.kolor = QColor(0x80, 0x80, 0x00); // olive
        break;
    case 3:
    case 4:
        k.kolor = Qt::red;
        break;
    default:
        k.kolor = Qt::black;
    }
    return k;
}

QString TypWypadkuStanowiska(int typWyp) { return typWypadku(typWyp); }

// General code 1 reads entry 0, and general code 0 becomes -1, which prints nothing.
QString TypWypadkuOgolny(int typWyp) { return typWypadku(typWyp - 1); }

QString Przyczyny(int wersjaSKW, const QString &czynnikCzynnosc, const QString &czynnik1,
                  const QString &czynnik2, const QString &czynnik3, const QString &czynnik4)
{
    // Cards of any version but 1 print the activity text alone, and the four factors are ignored.
    if (wersjaSKW != 1)
        return czynnikCzynnosc;
    QString tekst = czynnik1;
    // Only further factors that are not blank after trimming are appended. The first is taken as
    // it is, so ("", "a", "", "") gives ", a".
    for (const QString &c : {czynnik2, czynnik3, czynnik4})
        if (!c.trimmed().isEmpty())
            tekst += QStringLiteral(", ") + c;
    return tekst;
}

QString Urazy(const QString &uraz1, const QString &uraz2, const QString &uraz3)
{
    QString tekst = uraz1;
    for (const QString &u : {uraz2, uraz3})
        if (!u.trimmed().isEmpty())
            tekst += QStringLiteral(", ") + u;
    return tekst;
}

QString RozpoczynalKonczyl(int wypRz)
{
    return wypRz == 0 ? QStringLiteral(" rozpoczynał")
                      : wypRz == 1 ? QStringLiteral(" kończył") : QString();
}

QString MiejsceWypadkuWDrodze(int miejsce)
{
    static const char *const teksty[] = {
        " z domu do pracy",
        " z pracy do domu",
        " do/z miejsca innego zatrudnienia",
        " do/z miejsca zwyklego wykonywania funkcji lub zadan politycznych, zawodowych ",
        " do/z miejsca zwyklego spożywania posilkow",
        " do/z miejsca odbywania nauki lub studiów dla pracujacych na podstawie skierowania "
        "zakladu pracy",
    };
    // Codes outside 0..5 print nothing.
    return miejsce >= 0 && miejsce < 6 ? QString::fromUtf8(teksty[miejsce]) : QString();
}

QString DniAbsencji(const QDate &od, const QDate &doDnia)
{
    if (!od.isValid() || !doDnia.isValid())
        return QString();
    // daysTo counts from od to doDnia. The same day gives "0", and a doDnia before od gives a
    // negative count.
    return LiczbaNaTekst(double(od.daysTo(doDnia)));
}

} // namespace brym::karta
