/*
 * Keeps the frmSort global and one static OpcjeModulu for the run. WczytajOpcje fills these
 * options from group GLOBAL of the settings file and from the first row of OPARAM. The date format
 * goes through ZastosujFormatDaty, so the program's date formatting follows the settings.
 */
#include "core/TfrmSort.h"

#include "core/FormatyProgramu.h"
#include "core/TMyIniFile.h"
#include "platform/SqlRun.h"

#include <QSqlQuery>

TfrmSort *frmSort = nullptr;

TfrmSort::TfrmSort(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSort"));
}

TfrmSort::~TfrmSort()
{
    if (frmSort == this)
        frmSort = nullptr;
}

OpcjeModulu &TfrmSort::opcje()
{
    // One static instance, shared by every caller for the whole run.
    static OpcjeModulu options;
    return options;
}

void TfrmSort::ZastosujFormatDaty(const QString &format)
{
    OpcjeModulu &o = opcje();
    if (!format.isEmpty() && format != QLatin1String(TMyIniFile::kBrakKlucza)) {
        o.FormDaty = format;
        // The last separator in the list that occurs in the format wins, e.g. "dd.MM.yyyy" gives
        // '.'. A format without any of them keeps the previous separator.
        for (QChar separator : {QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('/')})
            if (format.contains(separator))
                o.SeparatorDaty = separator;
        brym::FormatyProgramu::setDateSeparator(o.SeparatorDaty);
        brym::FormatyProgramu::setShortDateFormat(o.FormDaty);
    } else {
        // The other direction: the options take over the program's current format and separator.
        o.FormDaty = brym::FormatyProgramu::shortDateFormat();
        o.SeparatorDaty = brym::FormatyProgramu::dateSeparator();
    }
}

void TfrmSort::WczytajOpcje(const TMyIniFile &ini, const QSqlDatabase &db)
{
    OpcjeModulu &o = opcje();
    const QString grupa = QStringLiteral("GLOBAL");
    // Only the exact text "T" counts as yes.
    auto tak = [&](const char *klucz) { return ini.CzytajStr(grupa, QLatin1String(klucz)) == QLatin1String("T"); };
    auto liczba = [&](const char *klucz) {
        const QString tekst = ini.CzytajStr(grupa, QLatin1String(klucz));
        bool ok = false;
        tekst.trimmed().toDouble(&ok);
        // Text that parses as a number is kept as read, untrimmed; anything else gives "10.0".
        return ok ? tekst : QStringLiteral("10.0");
    };
    o.SortStrukList = ini.CzytajStr(grupa, QStringLiteral("SortStrukList")) == QLatin1String("Kod");
    o.WydrZnakFirm = tak("WydrZnakFirm");
    o.WydrZatrOc = tak("WydrZatrOc");
    o.OcenaRyzKol = tak("OcenaRyzKol");
    o.NumStr = tak("NumStr");
    o.NoweOchr = tak("NoweOchr");
    o.MetodPomiar = ini.CzytajStr(grupa, QStringLiteral("MetodPomiar")) == QLatin1String("Dozymetryczna");
    ZastosujFormatDaty(ini.CzytajStr(grupa, QStringLiteral("FormDaty")));
    o.Operacyjni = ini.JestSekcja(QStringLiteral("Operacyjni"));
    o.TopMargin = liczba("TopMargin");
    o.BottomMargin = liczba("BottomMargin");
    bool ok = false;
    const int kzs = ini.CzytajStr(grupa, QStringLiteral("KZS")).toInt(&ok);
    // A KZS value that is not an integer gives 2.
    o.KZS = ok ? kzs : 2;
    QSqlQuery q = brym::sqlRun(db, QStringLiteral(" SELECT IdentPracow, UnikPracow FROM OPARAM"));
    // Without a row in OPARAM the identifier options keep their earlier values.
    if (q.next()) {
        o.IdentPracow = q.value(0).toInt();
        o.UnikPracow = q.value(1).toInt();
    }
}
