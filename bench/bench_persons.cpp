// The personal-data window over 30 000 persons: the statement of its list alone, the list
// opened in the window (the same statement, the model and the grid), and the name filter
// typed one keystroke at a time. The list should open in at most twice its statement's
// time and each keystroke of the filter should answer in under 50 ms.

#include "core/GlownaBazaDanych.h"
#include "records/SrodowiskoOsob.h"
#include "records/TfrmDanOs.h"
#include "support/TestDatabase.h"
#include "ui_TfrmDanOs.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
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

struct Srodowisko {
    QTemporaryDir home;
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<TfrmDanOs> okno;

    Srodowisko()
    {
        qputenv("BRYM_HOME", home.path().toUtf8());
        tdb = std::make_unique<TestDatabase>();
        QList<QVariantList> wiersze;
        for (int i = 1; i <= kOsoby; ++i)
            wiersze.append({i, nazwisko(i), QStringLiteral("Imię%1").arg(i % 300), QString::number(80010100000LL + i),
                            1 + i % 5, i % 3, 0, QStringLiteral("Miasto %1").arg(i % 50)});
        if (!tdb->isValid()
            || !tdb->insertRows(QStringLiteral("ODanOs"),
                                {"IdOsoby", "Nazwisko", "Imie", "Pesel", "Plec", "TypDok", "TypPrac", "Miejscow"},
                                wiersze)) {
            std::fprintf(stderr, "benchmark setup failed\n");
            std::exit(1);
        }
        tdb->closeAll();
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
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

// The list's statement alone: every row and every value fetched.
void BM_ZapytanieListy(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    const QString sql = QStringLiteral(
        "SELECT Nazwisko, Imie, IdOsoby, Pesel, Plec, ImOjca, DataUr, MiejsceUr, NIP, KodPocz, Miejscow, "
        "Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, TypSlBhp, KompSlBhp, NEP, "
        "DataINSERT, UzytkINSERT, DataUPDATE, UzytkUPDATE FROM ODanOs ORDER BY Nazwisko, Imie, Pesel");
    for (auto _ : state) {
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
    (void)s;
}

// The window's list of all persons opened, as showing the window does, and painted once.
void BM_OtwarcieListy(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    for (auto _ : state) {
        s.okno->FormShow();
        s.okno->ui->grDanOs->viewport()->repaint();
        if (s.okno->modelWidoczny()->rowCount() != kOsoby)
            state.SkipWithError("wrong row count");
    }
}

// One keystroke of the surname filter: the prefix grows by a letter and the list shows
// only the persons it matches, painted.
void BM_FiltrNaKlawisz(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    s.okno->FormShow();
    s.okno->ui->cbFiltr->setChecked(true);
    s.okno->cbFiltrClick();
    const QString slowo = QStringLiteral("kowalski");
    int dlugosc = 0;
    for (auto _ : state) {
        dlugosc = dlugosc % slowo.size() + 1;
        s.okno->ui->eFiltr->setText(slowo.left(dlugosc));
        s.okno->bPokazClick();
        s.okno->ui->grDanOs->viewport()->repaint();
        benchmark::DoNotOptimize(s.okno->modelWidoczny()->rowCount());
    }
    s.okno->ui->cbFiltr->setChecked(false);
    s.okno->cbFiltrClick();
}

BENCHMARK(BM_ZapytanieListy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OtwarcieListy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FiltrNaKlawisz)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] {
        srodowisko().okno.reset();
        brym::srodowiskoOsob().db = QSqlDatabase();
        brym::zamknijPolaczenie();
    });
}
