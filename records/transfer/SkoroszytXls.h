#pragma once
// Workbooks (.xls) as a source of the employment import: the first sheet converted into
// lines of the employment data file. Row 1 is a header; column 1 holds the work station's
// code, column 2 "|" on every data row, columns 3 on the fields (as many as the header has
// non-empty cells in columns 3 to 26). Data rows start at row 2 and end before the first
// row whose column 2 is not "|"; a "|" row after that refuses the workbook. Cells become
// texts: integral numbers without exponent, dates in the program's format, a numeric
// PESEL padded to 11 digits.

#include "records/transfer/PlikZatrudnienia.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brym {

// Whether the file's content begins with the signature of a compound document (an .xls
// workbook), whatever its name.
bool jestSkoroszytem(const QString &sciezka);
// Whether the file is to be taken for a workbook that cannot be read: a name ending in a
// workbook's extension, or the signature of a zip archive (an .xlsx workbook).
bool wygladaNaSkoroszyt(const QString &sciezka);

// The lines of the workbook's first sheet; nothing when the workbook cannot be read whole,
// has no data rows, or has data after the terminating row. postep, when given, hears the
// row being converted and the sheet's number of rows. The reading library is not safe
// against crafted files: the program runs this only in a process of its own
// (KonwersjaXls.h).
std::optional<QStringList> KonwertujXls(const QString &sciezka, const UkladPliku &uklad,
                                        const std::function<void(int wiersz, int wierszy)> &postep = {});

} // namespace brym
