/*
 * Converts the first sheet of an .xls workbook into lines of the employment data file through the
 * FreeXL library. Skoroszyt owns the library handle for one conversion, and tekstKomorki turns
 * each cell into text. KonwertujXls reads the header row to count the field columns, then turns
 * each data row into one line of code, "|" and fields. It also checks that no row marked as data
 * follows the first row that is not. jestSkoroszytem and wygladaNaSkoroszyt look only at the
 * file's name and first bytes.
 */
#include "records/transfer/SkoroszytXls.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <freexl.h>

namespace brym {

namespace {

// Reads at most the first 8 bytes. An unreadable file gives an empty array, which matches no
// signature.
QByteArray poczatekPliku(const QString &sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(8);
}

// The workbook, closed on every path.
class Skoroszyt {
public:
    explicit Skoroszyt(const QString &sciezka)
    {
        // A failed open leaves the handle null, and KonwertujXls then treats the workbook as
        // unreadable.
        if (freexl_open(QFile::encodeName(sciezka).constData(), &m_uchwyt) != FREEXL_OK)
            m_uchwyt = nullptr;
    }
    ~Skoroszyt()
    {
        if (m_uchwyt)
            freexl_close(m_uchwyt);
    }
    Skoroszyt(const Skoroszyt &) = delete;
    Skoroszyt &operator=(const Skoroszyt &) = delete;
    const void *uchwyt() const { return m_uchwyt; }

private:
    const void *m_uchwyt = nullptr;
};

QString liczbaCalkowita(double v, int cyfry)
{
    // The value is truncated to an integer, and only non-negative numbers shorter than cyfry are
    // zero-padded. Example: 123 with cyfry 5 gives "00123", while with cyfry 0 it stays "123".
    QString t = QString::number(static_cast<qlonglong>(v));
    if (cyfry > 0 && v >= 0 && t.size() < cyfry)
        t = t.rightJustified(cyfry, QLatin1Char('0'));
    return t;
}

// A cell as text; false when it cannot be read. cyfry: the width a numeric cell is padded to.
bool tekstKomorki(const void *h, unsigned int wiersz, unsigned short kolumna, unsigned short kolumn,
                  const QString &formatDaty, int cyfry, QString &tekst)
{
    tekst.clear();
    // Columns past the sheet's width read as empty cells rather than failures, so a narrow sheet
    // still converts.
    if (kolumna >= kolumn)
        return true;
    FreeXL_CellValue k;
    if (freexl_get_cell_value(h, wiersz, kolumna, &k) != FREEXL_OK)
        return false;
    switch (k.type) {
    case FREEXL_CELL_NULL:
        return true;
    case FREEXL_CELL_INT:
        tekst = liczbaCalkowita(k.value.int_value, cyfry);
        return true;
    case FREEXL_CELL_DOUBLE: {
        const double v = k.value.double_value;
        // Whole numbers below 1e15 in size are written without a decimal point or exponent, so 5.0
        // becomes "5". Other values keep up to 15 significant digits.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            tekst = liczbaCalkowita(v, cyfry);
        else
            tekst = QString::number(v, 'g', 15);
        return true;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        tekst = QString::fromUtf8(k.value.text_value);
        return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QString t = QString::fromUtf8(k.value.text_value);
        // The first 10 characters are read as an ISO date and rewritten in the program's format,
        // so any time of day is dropped.
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid())
            return false;
        tekst = d.toString(formatDaty);
        return true;
    }
    case FREEXL_CELL_TIME:
        tekst = QString::fromUtf8(k.value.text_value);
        return true;
    default:
        return false;
    }
}

} // namespace

bool jestSkoroszytem(const QString &sciezka)
{
    // Compares the first 8 bytes with the compound document signature; a shorter file never
    // matches.
    return poczatekPliku(sciezka) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

bool wygladaNaSkoroszyt(const QString &sciezka)
{
    const QString rozszerzenie = QFileInfo(sciezka).suffix().toLower();
    // Any extension beginning with "xls", in any letter case, counts, including .xlsx.
    if (rozszerzenie.startsWith(QLatin1String("xls")))
        return true;
    return poczatekPliku(sciezka).startsWith(QByteArray("PK\x03\x04", 4));
}

std::optional<QStringList> KonwertujXls(const QString &sciezka, const UkladPliku &uklad,
                                        const std::function<void(int wiersz, int wierszy)> &postep)
{
    if (!QFileInfo::exists(sciezka) || !jestSkoroszytem(sciezka))
        return std::nullopt;
    Skoroszyt s(sciezka);
    const void *h = s.uchwyt();
    if (!h)
        return std::nullopt;
    unsigned int arkusze = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &arkusze) != FREEXL_OK || arkusze == 0)
        return std::nullopt;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK)
        return std::nullopt;
    unsigned int wierszy = 0;
    unsigned short kolumn = 0;
    if (freexl_worksheet_dimensions(h, &wierszy, &kolumn) != FREEXL_OK || wierszy < 2)
        return std::nullopt;

    // Field columns: the non-empty header cells of columns 3 to 26.
    int pol = 0;
    // These are columns 2 to 25 counted from 0. Blank header cells are not skipped, only left out
    // of the count, so fields are always taken from the first pol columns after column 1.
    for (unsigned short c = 2; c < 26; ++c) {
        QString t;
        if (!tekstKomorki(h, 0, c, kolumn, uklad.formatDaty, 0, t))
            return std::nullopt;
        if (!t.trimmed().isEmpty())
            ++pol;
    }
    // The column of a numeric PESEL, padded to its 11 digits.
    const qsizetype nrPesel = uklad.wUzyciu(pole::Pesel) ? uklad.numeryPol().indexOf(pole::Pesel) : -1;
    // Fields start at column 2, so the PESEL's place in numeryPol plus 2 gives its column.
    // Example: with PESEL only, numeryPol begins 2, 3, 4, so PESEL sits at index 2 and is read
    // from column 4.
    const int kolumnaPesel = nrPesel >= 0 ? int(nrPesel) + 2 : -1;

    QStringList linie;
    unsigned int r = 1;
    for (; r < wierszy; ++r) {
        if (postep)
            postep(int(r), int(wierszy));
        QString kreska;
        if (!tekstKomorki(h, r, 1, kolumn, uklad.formatDaty, 0, kreska))
            return std::nullopt;
        if (kreska.trimmed() != QLatin1String("|"))
            break;
        QString kod;
        if (!tekstKomorki(h, r, 0, kolumn, uklad.formatDaty, 0, kod))
            return std::nullopt;
        QStringList komorki{QStringLiteral("|")};
        for (int c = 2; c < 2 + pol; ++c) {
            QString t;
            if (!tekstKomorki(h, r, static_cast<unsigned short>(c), kolumn, uklad.formatDaty,
                              c == kolumnaPesel ? 11 : 0, t))
                return std::nullopt;
            komorki << t;
        }
        const QString reszta = komorki.join(QLatin1Char(','));
        // Only column 0 supplies a code. An empty code gives a line that starts with "|".
        linie << (kod.trimmed().isEmpty() ? reszta : kod.trimmed() + QLatin1Char(',') + reszta);
    }
    // Data after the terminating row would be lost: the workbook is refused instead.
    for (; r < wierszy; ++r) {
        QString kreska;
        if (!tekstKomorki(h, r, 1, kolumn, uklad.formatDaty, 0, kreska))
            return std::nullopt;
        if (kreska.trimmed() == QLatin1String("|"))
            return std::nullopt;
    }
    // If row 2 does not hold "|", no lines are collected and the workbook is refused here.
    if (linie.isEmpty())
        return std::nullopt;
    return linie;
}

} // namespace brym
