// One computer running the cost analysis, stopped in the middle of its run:
//   analiza_peer <connection string> <comma list of station Ids>
// Opens the program's connections, then runs the analysis of 2024 over the stations as the
// window does (one transaction). After each of its temporary tables is filled it writes
// "filled <table> <rows it sees there>"; after the second it writes "waiting" and waits for
// a line on standard input (the test kills it there, or sends "go"). At the end: "done".

#include "core/connection/GlownaBazaDanych.h"
#include "core/connection/TabeleTymczasowe.h"
#include "platform/SqlRun.h"
#include "printouts/costs/AnalizaKosztow.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void answer(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: analiza_peer <connection string> <station Ids>\n");
        return 2;
    }
    const QString error = brym::otworzPolaczenie(args[1]);
    if (!error.isEmpty()) {
        answer(QStringLiteral("error ") + error);
        return 1;
    }
    int filled = 0;
    brym::ustawPoWypelnieniuTabeli([&filled](const QString &table) {
        const int rows =
            brym::sqlScalar(brym::GlownaBazaDanych(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        answer(QStringLiteral("filled %1 %2").arg(table).arg(rows));
        if (++filled == 2) {
            answer(QStringLiteral("waiting"));
            std::string line;
            std::getline(std::cin, line);
        }
    });
    try {
        brym::TRpAnalizaKoszt raport;
        brym::AnalizaKosztow analiza(raport);
        brym::AnalizaKosztow::Wybor w;
        w.od = QDate(2024, 1, 1);
        w.doDnia = QDate(2024, 12, 31);
        w.dataOdniesienia = QDate(2024, 12, 31);
        w.listaStanowisk = args[2];
        brym::TransakcjaOdczytu transakcja;
        if (!analiza.przygotuj(w))
            answer(QStringLiteral("error ") + analiza.blad());
        analiza.zakoncz();
    } catch (const brym::SqlFailure &f) {
        answer(QStringLiteral("error ") + f.text().simplified());
    }
    brym::ustawPoWypelnieniuTabeli(nullptr);
    brym::zamknijPolaczenie();
    answer(QStringLiteral("done"));
    return 0;
}
