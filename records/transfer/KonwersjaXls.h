#pragma once
// A workbook converted in a process of its own. The library that reads workbooks can be
// made to crash, hang or eat memory by a crafted file; in the program's own process that
// would end the program and leave its function locks to other computers. So the program
// starts the conversion program "zavevuziz-xls" found beside its executable, under a time
// and a memory limit, hears its progress as it goes, and takes its lines only when it ends
// normally with its end mark. Anything else is a workbook that cannot be read.
//
// The conversion program's output (UTF-8 lines on standard output):
//   "P <row> <rows>"   progress: the row being converted and the sheet's rows ("P 0 0" at
//                      the start, before the workbook is read);
//   "L <base64>"       one converted line, its UTF-8 bytes in base 64 (a cell may hold a
//                      line break);
//   "K"                the end: every line was written.

#include "records/transfer/PlikZatrudnienia.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brym {

inline constexpr const char *kProgramKonwersjiXls = "zavevuziz-xls";

// The conversion program and its limits. Tests put in a program of their own (one that
// crashes or hangs) and shorter limits.
struct ProgramKonwersjiXls {
    QString program;         // empty: kProgramKonwersjiXls beside the executable
    QStringList argumenty;   // given before the workbook's own
    int limitCzasuMs = 60000;                      // the largest sheet takes a few seconds
    qint64 limitPamieci = qint64(1536) << 20;     // address space of the process
};
ProgramKonwersjiXls &programKonwersjiXls();
// The program that will be started: the set one, else the one beside the executable.
QString sciezkaProgramuKonwersjiXls();

// The lines of the workbook's first sheet as KonwertujXls gives them, converted in a
// process of its own; nothing when that process fails, crashes, runs past its limits or
// does not end with its end mark. postep hears the progress lines as they come (the caller
// keeps its window alive there).
std::optional<QStringList> KonwertujXlsOsobno(const QString &sciezka, const UkladPliku &uklad,
                                              const std::function<void(int wiersz, int wierszy)> &postep = {});

// The conversion program's side: args are the workbook, the date format, the identifiers
// in use, the identifier of persons and "1" for extended data. Writes the output above to
// standard output; returns the exit code (0 only after the end mark).
int konwersjaXlsProcesu(const QStringList &args);

} // namespace brym
