/*
 * Holds the module's options in one shared OpcjeModulu instance. WczytajOpcje reads it from the
 * GLOBAL section of the ini file and the OPARAM table, and ZapiszOpcje writes values back. Flags
 * are stored as T or N, margins as text that should parse as a number, and the date format is
 * passed on to FormatyProgramu. Other functions derive values from these options: each person's
 * identifier column, a check of that column in the database, the logo's path and the margins as
 * numbers.
 */
#include "core/settings/OpcjeModulu.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/TMyIniFile.h"
#include "platform/SqlRun.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>

namespace brym {

namespace {

const QString kGrupa = QStringLiteral("GLOBAL");
// Indexed by UnikPracow minus one, so 1 is PESEL, 2 NIP and 3 NEP.
const QStringList kIdentyfikatory = {QStringLiteral("PESEL"), QStringLiteral("NIP"), QStringLiteral("NEP")};

// Text that does not parse as a number, such as an empty string, gives 10.0.
double liczbaLubDomyslna(const QString &tekst)
{
    bool ok = false;
    const double wartosc = tekst.trimmed().toDouble(&ok);
    return ok ? wartosc : 10.0;
}

QString takNie(bool wartosc)
{
    return wartosc ? QStringLiteral("T") : QStringLiteral("N");
}

} // namespace

OpcjeModulu &opcjeModulu()
{
    // A function-local static, built on first call and shared by every caller.
    static OpcjeModulu options;
    return options;
}

bool jestLiczbaMarginesu(const QString &tekst)
{
    bool ok = false;
    tekst.trimmed().toDouble(&ok);
    return ok;
}

void ZastosujFormatDaty(const QString &format)
{
    OpcjeModulu &o = opcjeModulu();
    // An empty value or the ini file's missing-key marker keeps the program's current format, and
    // the options take it from there.
    if (!format.isEmpty() && format != QLatin1String(TMyIniFile::kBrakKlucza)) {
        o.FormDaty = format;
        // The last of '-', '.', '/' that the format contains wins, so "dd.MM.yyyy" gives '.'. A
        // format with none of them keeps the previous separator.
        for (QChar separator : {QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('/')})
            if (format.contains(separator))
                o.SeparatorDaty = separator;
        FormatyProgramu::setDateSeparator(o.SeparatorDaty);
        FormatyProgramu::setShortDateFormat(o.FormDaty);
    } else {
        o.FormDaty = FormatyProgramu::shortDateFormat();
        o.SeparatorDaty = FormatyProgramu::dateSeparator();
    }
}

void WczytajOpcje(const TMyIniFile &ini, const QSqlDatabase &db)
{
    OpcjeModulu &o = opcjeModulu();
    // Only the exact text T counts as true; any other value, the missing-key marker included,
    // gives false.
    auto tak = [&](const char *klucz) { return ini.CzytajStr(kGrupa, QLatin1String(klucz)) == QLatin1String("T"); };
    auto margines = [&](const char *klucz) {
        const QString tekst = ini.CzytajStr(kGrupa, QLatin1String(klucz));
        // Margins are kept as text; anything that does not parse becomes "10.0".
        return jestLiczbaMarginesu(tekst) ? tekst : QStringLiteral("10.0");
    };
    o.SortStrukList = ini.CzytajStr(kGrupa, QStringLiteral("SortStrukList")) == QLatin1String("Kod");
    o.WydrZnakFirm = tak("WydrZnakFirm");
    o.WydrZatrOc = tak("WydrZatrOc");
    o.OcenaRyzKol = tak("OcenaRyzKol");
    o.NumStr = tak("NumStr");
    o.NoweOchr = tak("NoweOchr");
    o.MetodPomiar = ini.CzytajStr(kGrupa, QStringLiteral("MetodPomiar")) == QLatin1String("Dozymetryczna");
    ZastosujFormatDaty(ini.CzytajStr(kGrupa, QStringLiteral("FormDaty")));
    o.Operacyjni = ini.JestSekcja(QStringLiteral("Operacyjni"));
    o.TopMargin = margines("TopMargin");
    o.BottomMargin = margines("BottomMargin");
    bool ok = false;
    const int kzs = ini.CzytajStr(kGrupa, QStringLiteral("KZS")).toInt(&ok);
    // A KZS value that is not an integer gives 2.
    o.KZS = ok ? kzs : 2;
    QSqlQuery q = sqlRun(db, QStringLiteral(" SELECT IdentPracow, UnikPracow FROM OPARAM"));
    // Without an OPARAM row, IdentPracow and UnikPracow keep their previous values.
    if (q.next()) {
        o.IdentPracow = q.value(0).toInt();
        o.UnikPracow = q.value(1).toInt();
    }
}

void ZapiszOpcje(TMyIniFile &ini, const OpcjeModulu &o)
{
    const std::pair<const char *, QString> wartosci[] = {
        {"SortStrukList", o.SortStrukList ? QStringLiteral("Kod") : QStringLiteral("Nazwa")},
        {"WydrZnakFirm", takNie(o.WydrZnakFirm)},
        {"OcenaRyzKol", takNie(o.OcenaRyzKol)},
        {"NumStr", takNie(o.NumStr)},
        {"NoweOchr", takNie(o.NoweOchr)},
        {"FormDaty", o.FormDaty},
        {"TopMargin", o.TopMargin},
        {"BottomMargin", o.BottomMargin},
        {"KZS", QString::number(o.KZS)}};
    for (const auto &[klucz, wartosc] : wartosci)
        ini.ZapiszStr(kGrupa, QLatin1String(klucz), wartosc);
}

QString kolumnaIdentyfikatora(int unikPracow)
{
    // An out-of-range value, such as 0 or 4, falls back to PESEL.
    return kIdentyfikatory.value(unikPracow - 1, kIdentyfikatory.first());
}

StanIdentyfikatora SprawdzIdentyfikator(int unikPracow, const QSqlDatabase &db)
{
    // The column is one of three fixed names.
    const QString c = kolumnaIdentyfikatora(unikPracow);
    // Counts people still employed (no DataZwol) whose identifier is empty or blank. Any such
    // person gives Puste before duplicates are checked.
    const int puste = sqlScalar(db, QStringLiteral("SELECT count(*) FROM ODanOs,OStanZatr WHERE ODanOs.IdOsoby=OStanZatr.IdPrac "
                                                   "AND (%1 IS NULL OR TRIM(%1) = '') AND DataZwol IS NULL").arg(c))
                          .toInt();
    if (puste > 0)
        return StanIdentyfikatora::Puste;
    // Duplicates are searched among all ODanOs rows, whether or not the person is still employed,
    // leaving out blank values.
    if (sqlRun(db, QStringLiteral("select %1 from odanos where %1 IS NOT NULL AND TRIM(%1) <> '' "
                                  "group by %1 having count(*) > 1").arg(c)).next())
        return StanIdentyfikatora::Powtorzone;
    return StanIdentyfikatora::Poprawny;
}

QString SciezkaLogo(const QString &nazwaPliku)
{
    QString folder = MyIniFile ? MyIniFile->CzytajStr(kGrupa, QStringLiteral("pathLogo")) : QString();
    if (folder == QLatin1String(TMyIniFile::kBrakKlucza))
        folder.clear();
    // With no folder set, or only the missing-key marker, the bare file name is returned.
    return folder.isEmpty() ? nazwaPliku : QDir(folder).filePath(nazwaPliku);
}

// Each call parses the stored text again, giving 10.0 for text that is not a number.
double marginesGorny() { return liczbaLubDomyslna(opcjeModulu().TopMargin); }
double marginesDolny() { return liczbaLubDomyslna(opcjeModulu().BottomMargin); }

} // namespace brym
