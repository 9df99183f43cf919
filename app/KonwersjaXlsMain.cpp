// zavevuziz-xls: converts a workbook for the employment import in a process of its own
// (see records/transfer/KonwersjaXls.h); the program starts it from its own folder.
//   zavevuziz-xls <workbook> <date format> <identifiers in use> <identifier> <extended 0|1>

#include "records/transfer/KonwersjaXls.h"

#include <QStringList>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return brym::konwersjaXlsProcesu(args);
}
