// The employment data file over the demo enterprise: a complete import of 10 000 lines
// (new persons on the demo's work stations, the demo's own staff released) against the
// floor of the same inserts made directly with bound statements in one transaction; and the
// export of the 10 000 persons against its own queries read to the end. The import should
// take at most three times its floor, the export at most twice its queries.

#include "core/FormatyProgramu.h"
#include "platform/SqlRun.h"
#include "records/EksportZatrudn.h"
#include "records/ImportZatrudn.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using brym::test::TestDatabase;

namespace {

constexpr int kLinie = 10000;
const QDate kData(2024, 5, 10);

QString demoSkrypt()
{
    QFile f(QStringLiteral(BRYM_SOURCE_DIR "/db/demo.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

struct Linia {
    int stanowisko;
    QString pesel;
    QString nazwisko;
    int plec;
    QDate od;
};

struct Srodowisko {
    std::unique_ptr<TestDatabase> tdb;
    QList<Linia> linie;
    QByteArray plik;
    QTemporaryDir katalog;

    Srodowisko()
    {
        tdb = std::make_unique<TestDatabase>(TestDatabase::Schema, demoSkrypt());
        if (!tdb->isValid()) {
            std::fprintf(stderr, "benchmark setup failed\n");
            std::exit(1);
        }
        QSqlDatabase db = tdb->db();
        QList<int> stanowiska;
        {
            QSqlQuery q = brym::sqlRun(db, QStringLiteral("SELECT Id FROM OStrukt WHERE TypStrukt = 1 AND Usuniety = 0 ORDER BY Id"));
            while (q.next())
                stanowiska << q.value(0).toInt();
        }
        brym::UkladPliku uklad;
        QString tekst;
        for (int i = 0; i < kLinie; ++i) {
            const Linia l{stanowiska.at(i % stanowiska.size()), QStringLiteral("7%1").arg(i, 10, 10, QLatin1Char('0')),
                          QStringLiteral("Nazwisko%1").arg(i), 1 + i % 5, QDate(2000 + i % 24, 1 + i % 12, 1)};
            linie << l;
            brym::WierszDanych w;
            w.kody = brym::SciezkaKodow(db, l.stanowisko);
            w.ustaw(brym::pole::Nazwisko, l.nazwisko);
            w.ustaw(brym::pole::Imie, QStringLiteral("Jan"));
            w.ustaw(brym::pole::Pesel, l.pesel);
            w.ustaw(brym::pole::Plec, QString::number(l.plec));
            w.ustaw(brym::pole::DataZatr, l.od.toString(uklad.formatDaty));
            w.ustaw(brym::pole::Miejscow, QStringLiteral("Łódź"));
            w.ustaw(brym::pole::TypDok, QStringLiteral("1"));
            tekst += brym::zapiszWiersz(w, uklad) + QStringLiteral("\r\n");
        }
        plik = tekst.toUtf8();
    }

    brym::UstawieniaImportu ustawienia() const
    {
        brym::UstawieniaImportu u;
        u.db = tdb->db();
        u.dataOdniesienia = kData;
        u.uzytkownik = QStringLiteral("ADMIN");
        return u;
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

// The floor: for every line the key, the person, the period in the enterprise and the
// assignment, inserted with bound statements in one transaction.
void BM_WstawieniaBezposrednie(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    QSqlDatabase db = s.tdb->db();
    for (auto _ : state) {
        db.transaction();
        const QDateTime teraz = QDateTime::currentDateTime();
        for (const Linia &l : s.linie) {
            const int id = brym::sqlScalar(db, QStringLiteral("SELECT GEN_ID(GenIdOsoby, 1) FROM RDB$DATABASE")).toInt();
            brym::sqlRun(db, QStringLiteral("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Plec, ImOjca, DataUr, MiejsceUr,"
                                            " KodPocz, Miejscow, Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, Pesel,"
                                            " DataINSERT, UzytkINSERT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         {id, l.nazwisko, "Jan", l.plec, "", QVariant(QMetaType(QMetaType::QDateTime)), "", "", "Łódź", "",
                          "", "", "", 1, "", l.pesel, teraz, "ADMIN"});
            brym::sqlRun(db, QStringLiteral("INSERT INTO OStanZatr (IdPrac,DataZatr,Stat) VALUES (?,?,1)"), {id, l.od});
            brym::sqlRun(db, QStringLiteral("INSERT INTO OPracow (IdPrac,IdStan,DataZatr,DataZak,IdZawod,SzkWstepne,SzkInstr,"
                                            "SzkPodst,SzkOkres,IdUmowy,Stat) VALUES (?,?,?,?,?, 'n', 'n', 'n', 'n',1,1 )"),
                         {id, l.stanowisko, l.od, QVariant(QMetaType(QMetaType::QDateTime)), 0});
        }
        db.rollback();
    }
}

// The complete import of the file, rolled back after each run.
void BM_ImportKompletny(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    QSqlDatabase db = s.tdb->db();
    for (auto _ : state) {
        db.transaction();
        brym::ImportZatrudn import(s.ustawienia());
        QBuffer bledy;
        bledy.open(QIODevice::WriteOnly);
        if (!import.ImportujPlik(s.plik, bledy)) {
            state.SkipWithError(bledy.data().left(300).constData());
            db.rollback();
            break;
        }
        db.rollback();
    }
}

// The export's data committed once: the file imported.
void przygotujEksport()
{
    static bool gotowe = false;
    if (gotowe)
        return;
    Srodowisko &s = srodowisko();
    QSqlDatabase db = s.tdb->db();
    db.transaction();
    brym::ImportZatrudn import(s.ustawienia());
    QBuffer bledy;
    bledy.open(QIODevice::WriteOnly);
    if (!import.ImportujPlik(s.plik, bledy)) {
        std::fprintf(stderr, "import for the export failed\n");
        std::exit(1);
    }
    db.commit();
    gotowe = true;
}

void wszystkie(QSqlQuery &q)
{
    const int n = q.record().count();
    while (q.next())
        for (int k = 0; k < n; ++k)
            benchmark::DoNotOptimize(q.value(k));
}

// The export's own queries, read to the end.
void BM_ZapytaniaEksportu(benchmark::State &state)
{
    przygotujEksport();
    QSqlDatabase db = srodowisko().tdb->db();
    for (auto _ : state) {
        for (const char *sql : {
                 "SELECT Id,IdRodzStrukt,Kod FROM OStrukt", "SELECT Id, Kod FROM DNewZawody2010",
                 "SELECT IdPrac,DataZatr,IdZawod,IdStan FROM OPracow,OStrukt WHERE DataZak IS NULL AND OStrukt.Id = OPracow.IdStan"
                 " AND DataUsun IS NULL ORDER BY IdPrac, DataZatr, IdStan",
                 "SELECT IdOsoby,Nazwisko,Imie,Pesel,Plec,ImOjca, DataUr, MiejsceUr, DataZatr,NIP, KodPocz, Miejscow, Wojew, "
                 " Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, KompSlBhp, TypSlBhp, NEP FROM ODanOs,OStanZatr"
                 " WHERE ODanOs.IdOsoby=OStanZatr.IdPrac AND DataZwol IS NULL ORDER BY Nazwisko,Imie,IdOsoby"}) {
            QSqlQuery q = brym::sqlRun(db, QString::fromUtf8(sql));
            wszystkie(q);
        }
    }
}

// The export: the lines built, checked and written to a file.
void BM_Eksport(benchmark::State &state)
{
    przygotujEksport();
    Srodowisko &s = srodowisko();
    brym::UstawieniaEksportu u;
    u.db = s.tdb->db();
    const QString plik = s.katalog.filePath(QStringLiteral("DaneOsob.txt"));
    for (auto _ : state) {
        const brym::EksportZatrudnionych e = brym::Zapis(u);
        if (e.linie.size() < kLinie || !brym::zapiszLinie(plik, e.linie)) {
            state.SkipWithError("export failed");
            break;
        }
    }
}

BENCHMARK(BM_WstawieniaBezposrednie)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportKompletny)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZapytaniaEksportu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Eksport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("BRYM_HOME", home.path().toUtf8());
    brym::FormatyProgramu::reset();
    srodowisko();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
