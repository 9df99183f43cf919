// A conversion program for the workbook tests that fails as a crafted workbook makes the
// reading library fail:
//   xls_konwersja_awaria <mode> <the conversion program's arguments>
// Modes: "przerwij" reports progress and aborts; "zawies" reports progress and never ends;
// "pamiec" takes memory until there is none; "bez-konca" writes a line but no end mark;
// "zwykla" converts as the real program does.

#include "records/transfer/KonwersjaXls.h"

#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

void postep()
{
    std::puts("P 0 0");
    std::puts("P 1 3");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const std::string tryb = argv[1];
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (tryb == "zwykla")
        return brym::konwersjaXlsProcesu(args);
    postep();
    if (tryb == "przerwij")
        std::abort();
    if (tryb == "zawies")
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    if (tryb == "pamiec") {
        std::vector<char *> zajete;
        for (;;) {
            char *p = new char[64 << 20];
            std::memset(p, 1, 64 << 20);
            zajete.push_back(p);
        }
    }
    if (tryb == "bez-konca") {
        std::puts("L fCwgS293YWxza2k="); // "|, Kowalski" without the end mark
        return 0;
    }
    return 2;
}
