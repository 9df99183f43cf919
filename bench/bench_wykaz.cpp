// The employee list by name of 30 000 persons on 300 work stations, the whole take of the
// list (queries built and opened, the report run into pages) beside its floor in the same
// benchmark: the list's statement alone, every row and value fetched. Limits (counter
// `ratio`): at most 1.7 times the statement for one run without page numbering, at most
// 2.5 times with it (the counting run before the run shown).

#include "core/connection/GlownaBazaDanych.h"
#include "printouts/lists/WykazPracownikow.h"
#include "reportengine/print/RpPrinter.h"
#include "support/TestDatabase.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using brym::test::TestDatabase;

namespace {

constexpr int kOsoby = 30000;
constexpr int kStanowiska = 300;
const QDate kDzien(2024, 6, 15);

struct Srodowisko {
    QTemporaryDir home;
    std::unique_ptr<TestDatabase> tdb;
    QString lista;
    brym::TRpWykPracow wgStanowisk{false};
    brym::TRpWykPracow bez{true};
    brym::TRpWykPracowWgNazw wgNazw;
    std::unique_ptr<brym::WykazPracownikow> wykaz;

    Srodowisko()
    {
        qputenv("BRYM_HOME", home.path().toUtf8());
        tdb = std::make_unique<TestDatabase>();
        const QDateTime dawno(QDate(2000, 1, 1), QTime(0, 0));
        QList<QVariantList> struktura{{1, 0, 0, 0, "F", "Firma", dawno}};
        QStringList ids;
        for (int s = 0; s < kStanowiska; ++s) {
            struktura.append({100 + s, 1, 1, 1, QString("S%1").arg(s, 3, 10, QChar('0')),
                              QString("Stanowisko %1").arg(s), dawno});
            ids << QString::number(100 + s);
        }
        lista = ids.join(',');
        QList<QVariantList> osoby, przydzialy;
        for (int i = 1; i <= kOsoby; ++i) {
            osoby.append({i, QString("NAZWISKO%1").arg(i % 9973, 4, 10, QChar('0')),
                          QString("Imię%1").arg(i % 300), QString::number(80010100000LL + i),
                          QString("N%1").arg(i)});
            przydzialy.append({i, 100 + i % kStanowiska, dawno});
        }
        if (!tdb->isValid()
            || !tdb->insertRows("OStrukt", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod",
                                            "SkrotNazwa", "DataUtw"},
                                struktura)
            || !tdb->insertRows("ODanOs", {"IdOsoby", "Nazwisko", "Imie", "Pesel", "NEP"}, osoby)
            || !tdb->insertRows("OPracow", {"IdPrac", "IdStan", "DataZatr"}, przydzialy)) {
            std::fprintf(stderr, "benchmark setup failed\n");
            std::exit(1);
        }
        tdb->closeAll();
        const QString blad = brym::otworzPolaczenie(tdb->path());
        if (!blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(blad));
            std::exit(1);
        }
        wykaz = std::make_unique<brym::WykazPracownikow>(wgStanowisk, bez, wgNazw);
    }

    brym::WykazPracownikow::Wybor wybor() const
    {
        brym::WykazPracownikow::Wybor w;
        w.wariant = brym::WykazPracownikow::WgNazw;
        w.data = kDzien;
        w.listaStanowisk = lista;
        w.idKorzenia = 1;
        w.sciezkaElementu = QStringLiteral("Firma\r");
        return w;
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

// The floor: the list's statement alone (the stations through the Id table as in the
// run), every row and value fetched.
void zapytanieWykazu(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    brym::FiltrElementow filtr(s.lista);
    const QString sql = brym::WykazPracownikow::sqlPracowWgNazw(filtr, QString(), false);
    QSqlQuery q(brym::GlownaBazaDanych());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.bindValue(":nowdata", QDateTime(kDzien, QTime(0, 0)));
    q.exec();
    int wiersze = 0;
    while (q.next()) {
        for (int k = 0; k < 10; ++k)
            benchmark::DoNotOptimize(q.value(k));
        ++wiersze;
    }
    if (wiersze != kOsoby)
        state.SkipWithError("wrong row count");
}

// The whole list: the queries built and opened, the report run into its pages; with page
// numbering on, the pipeline counts the pages in a first run (pages laid out, none kept)
// before the run the user sees, both over the one opened query.
int wykaz(benchmark::State &state, bool zNumeracja)
{
    Srodowisko &s = srodowisko();
    int strony = 0;
    if (!s.wykaz->przygotuj(s.wybor())) {
        state.SkipWithError("queries failed");
        return 0;
    }
    brym::TRpRaportModulu &r = s.wykaz->raport();
    {
        brym::TransakcjaOdczytu transakcja; // as WykonajWydruk runs it
        for (int przebieg = zNumeracja ? 0 : 1; przebieg < 2; ++przebieg) {
            if (!(przebieg == 0 ? r.CountPages() : r.Prepare())) {
                state.SkipWithError("run failed");
                break;
            }
            strony = r.RpPrinter->PageCount();
            delete r.RpPrinter;
            r.RpPrinter = nullptr;
        }
    }
    s.wykaz->zakoncz();
    return strony;
}

// The list without page numbering beside its statement: at most 1.7 times (counter `ratio`).
void BM_WykazWgNazw(benchmark::State &state)
{
    int strony = 0;
    brym::bench::againstFloor(state, [&] { zapytanieWykazu(state); }, [&] { strony = wykaz(state, false); });
    state.counters["pages"] = strony;
}

// The list with page numbering (the counting run and the run shown) beside its statement:
// at most 2.5 times (counter `ratio`).
void BM_WykazWgNazwZNumeracja(benchmark::State &state)
{
    int strony = 0;
    brym::bench::againstFloor(state, [&] { zapytanieWykazu(state); }, [&] { strony = wykaz(state, true); });
    state.counters["pages"] = strony;
}

BENCHMARK(BM_WykazWgNazw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(BM_WykazWgNazwZNumeracja)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] {
        srodowisko().wykaz.reset();
        brym::zamknijPolaczenie();
    });
}
