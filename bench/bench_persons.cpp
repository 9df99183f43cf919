// The personal-data window over 30 000 persons: the list opened in the window (the
// statement, the model and the grid) beside its floor, the statement alone: the list
// should open in at most twice its statement's time (counter `ratio`). And the name filter
// typed one keystroke at a time over 3 000, 30 000 and 300 000 persons beside its floor
// (the prefix tested on the rows the previous keystroke kept, in a plain list; counter
// `ratio`): each keystroke should answer in under 20 ms at 300 000 persons (counters
// `max ms` and the time), its time growing no faster than the persons.

#include "core/connection/GlownaBazaDanych.h"
#include "core/formats/PolskiPorzadek.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "support/TestDatabase.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmDanOs.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <numeric>
#include <memory>

using brym::test::TestDatabase;

namespace {

constexpr int kOsoby = 30000;

// Surnames from syllables, so that prefixes narrow the list step by step as in life.
QString nazwisko(int i)
{
    static const char *const poczatki[] = {"Ko", "Now", "Wiś", "Wój", "Kam", "Lew", "Zie", "Szy",
                                           "Woź", "Dą", "Koz", "Jan", "Maz", "Kra", "Łuk", "Żak"};
    static const char *const srodki[] = {"wal", "ak", "nie", "cik", "ins", "and", "lin", "man"};
    static const char *const konce[] = {"ski", "czyk", "ewski", "owski", "ek", "ik", "a", "ak"};
    return QString::fromUtf8(poczatki[i % 16]) + QString::fromUtf8(srodki[(i / 16) % 8])
        + QString::fromUtf8(konce[(i / 128) % 8]) + (i % 3 == 0 ? QString() : QString::number(i % 97));
}

// The persons' database of each size, kept for the whole program; one of them is open as
// the program's connection at a time, with the window over it.
struct Srodowisko {
    QTemporaryDir home;
    std::map<int, std::unique_ptr<TestDatabase>> bazy;
    int otwarta = 0;
    std::unique_ptr<TfrmDanOs> okno;

    Srodowisko() { qputenv("BRYM_HOME", home.path().toUtf8()); }

    TfrmDanOs &oknoNad(int osoby)
    {
        if (otwarta == osoby)
            return *okno;
        zamknij();
        std::unique_ptr<TestDatabase> &tdb = bazy[osoby];
        if (!tdb) {
            tdb = std::make_unique<TestDatabase>();
            QList<QVariantList> wiersze;
            for (int i = 1; i <= osoby; ++i)
                wiersze.append({i, nazwisko(i), QStringLiteral("Imię%1").arg(i % 300),
                                QString::number(80010100000LL + i), 1 + i % 5, i % 3, 0,
                                QStringLiteral("Miasto %1").arg(i % 50)});
            if (!tdb->isValid()
                || !tdb->insertRows(QStringLiteral("ODanOs"),
                                    {"IdOsoby", "Nazwisko", "Imie", "Pesel", "Plec", "TypDok", "TypPrac", "Miejscow"},
                                    wiersze)) {
                std::fprintf(stderr, "benchmark setup failed\n");
                std::exit(1);
            }
            tdb->closeAll();
        }
        const QString blad = brym::otworzPolaczenie(tdb->path());
        if (!blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(blad));
            std::exit(1);
        }
        brym::SrodowiskoOsob &e = brym::srodowiskoOsob();
        e.db = brym::GlownaBazaDanych();
        e.dataOdniesienia = QDate(2024, 5, 10);
        okno = std::make_unique<TfrmDanOs>();
        okno->resize(1000, 700);
        okno->przygotujListe(false);
        okno->show(); // so that its grid really paints
        QCoreApplication::processEvents();
        otwarta = osoby;
        return *okno;
    }

    void zamknij()
    {
        okno.reset();
        brym::srodowiskoOsob().db = QSqlDatabase();
        brym::zamknijPolaczenie();
        otwarta = 0;
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

// The floor: the list's statement alone, every row and every value fetched.
void zapytanieListy(benchmark::State &state)
{
    const QString sql = QStringLiteral(
        "SELECT Nazwisko, Imie, IdOsoby, Pesel, Plec, ImOjca, DataUr, MiejsceUr, NIP, KodPocz, Miejscow, "
        "Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, TypSlBhp, KompSlBhp, NEP, "
        "DataINSERT, UzytkINSERT, DataUPDATE, UzytkUPDATE FROM ODanOs ORDER BY ")
        + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
        + QStringLiteral(", Pesel, IdOsoby");
    QSqlQuery q(brym::srodowiskoOsob().db);
    q.setForwardOnly(true);
    q.exec(sql);
    int wiersze = 0;
    while (q.next()) {
        for (int k = 0; k < 26; ++k)
            benchmark::DoNotOptimize(q.value(k));
        ++wiersze;
    }
    if (wiersze != kOsoby)
        state.SkipWithError("wrong row count");
}

// The window's list of all persons opened, as showing the window does, and painted once,
// beside its statement: at most twice (counter `ratio`).
void BM_OtwarcieListy(benchmark::State &state)
{
    TfrmDanOs &okno = srodowisko().oknoNad(kOsoby);
    QWidget *siatka = SKLADNIK(&okno, TfrmDanOs, grDanOs)->viewport();
    brym::bench::againstFloor(
        state, [&] { zapytanieListy(state); },
        [&] {
            okno.FormShow();
            siatka->repaint();
            if (okno.modelWidoczny()->rowCount() != kOsoby)
                state.SkipWithError("wrong row count");
        });
}

// One keystroke of the surname filter over n persons: the prefix grows by a letter (after
// the whole word it starts again from its first letter) and the list shows only the
// persons it matches, painted. Beside it its floor: the same prefix tested on the surnames
// the previous keystroke kept, held in a plain list, nothing painted. Limit: under 20 ms
// per keystroke at 300 000 persons, growing linearly with the persons.
void BM_FiltrNaKlawisz(benchmark::State &state)
{
    const int osoby = int(state.range(0));
    TfrmDanOs &okno = srodowisko().oknoNad(osoby);
    okno.FormShow();
    auto *filtr = SKLADNIK(&okno, TfrmDanOs, eFiltr);
    QWidget *siatka = SKLADNIK(&okno, TfrmDanOs, grDanOs)->viewport();
    SKLADNIK(&okno, TfrmDanOs, cbFiltr)->setChecked(true);
    okno.cbFiltrClick();
    QStringList nazwiska;
    for (int i = 1; i <= osoby; ++i)
        nazwiska << nazwisko(i);
    const QString slowo = QStringLiteral("kowalski");
    int dlugosc = 0;
    QList<int> zostaly, poprzednie;
    brym::bench::againstFloor(
        state,
        [&] {
            const QString prefiks = slowo.left(dlugosc % slowo.size() + 1);
            QList<int> kandydaci;
            if (prefiks.size() == 1) {
                kandydaci.resize(nazwiska.size());
                std::iota(kandydaci.begin(), kandydaci.end(), 0);
            } else {
                kandydaci = poprzednie;
            }
            zostaly.clear();
            for (int i : std::as_const(kandydaci))
                if (nazwiska.at(i).startsWith(prefiks, Qt::CaseInsensitive))
                    zostaly << i;
            poprzednie = zostaly;
        },
        [&] {
            dlugosc = dlugosc % slowo.size() + 1;
            filtr->setText(slowo.left(dlugosc));
            okno.bPokazClick();
            siatka->repaint();
            if (okno.modelWidoczny()->rowCount() != zostaly.size())
                state.SkipWithError("the list and the floor differ");
        });
    SKLADNIK(&okno, TfrmDanOs, cbFiltr)->setChecked(false);
    okno.cbFiltrClick();
}

BENCHMARK(BM_OtwarcieListy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(BM_FiltrNaKlawisz)->ArgName("persons")->Arg(kOsoby / 10)->Arg(kOsoby)->Arg(kOsoby * 10)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(80);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] { srodowisko().zamknij(); });
}
