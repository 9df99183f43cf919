// The employment data file over the demo enterprise: a complete import of 10 000 lines
// (new persons on the demo's work stations, the demo's own staff released) and of its first
// 100 and 1 000 lines, each beside its floor: the import's result written the shortest way
// (the demo's staff released by two statements; the key, person, period in the enterprise
// and assignment of each line by statements prepared once and bound per line; the year's
// staffing row of every element and the change flags of the stations the import flags), in
// one transaction; every run of either starts from a copy of the database as made. Limits: the import of 10 000 lines at most 1.6 times its floor (counter
// `ratio`, medians side by side in one process); its time per line (counter `us/line`) at
// 100 000 lines within 1.2 times that at 10 000 (that case runs only with --100k, some
// minutes: bench_import_zatrudn --100k --benchmark_filter='BM_ImportKompletny/lines:(10000|100000)/').
// The same import through the test support's Firebird server on loopback beside the import
// embedded: at most 1.8 times the embedded time at 10 000 lines (counter `ratio`) and at most
// 10 client messages per line (counter `msgs/line`); a re-import of the file whose persons
// all exist, through the server: at most 3 client messages per line. And the export of the
// 10 000 persons beside its floor in the same benchmark, its own queries read to the end: at
// most twice its queries (counter `ratio`).

#include "core/formats/FormatyProgramu.h"
#include "core/formats/PolskiPorzadek.h"
#include "platform/SqlRun.h"
#include "records/transfer/EksportZatrudn.h"
#include "records/transfer/ImportZatrudn.h"
#include "platform/firebird/FbApi.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include "AgainstFloor.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <QDir>
#include <QElapsedTimer>
#include <QHash>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

using brym::test::TestDatabase;

namespace {

constexpr int kLinie = 10000;
const QDate kData(2024, 5, 10);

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
    QStringList wiersze;   // the file's lines, CRLF ended
    QList<int> stanowiska; // the demo's work stations, the lines' in turn
    QHash<int, QStringList> sciezki;
    QByteArray plik;
    QTemporaryDir katalog;
    QString wzorzec; // the database before any import

    Srodowisko()
    {
        tdb = std::make_unique<TestDatabase>(TestDatabase::Schema, TestDatabase::demoScript());
        if (!tdb->isValid()) {
            std::fprintf(stderr, "benchmark setup failed\n");
            std::exit(1);
        }
        {
            QSqlQuery q = brym::sqlRun(tdb->db(), QStringLiteral("SELECT Id FROM OStrukt WHERE TypStrukt = 1 AND Usuniety = 0 ORDER BY Id"));
            while (q.next())
                stanowiska << q.value(0).toInt();
        }
        dolozLinie(kLinie);
        plik = pierwsze(kLinie);
        // The demo as it stands before any import: every run of the complete import and of its
        // floor starts from a copy of it, not from the garbage of the run before.
        tdb->closeAll();
        wzorzec = katalog.filePath(QStringLiteral("wzorzec.fdb"));
        if (!QFile::copy(tdb->path(), wzorzec)) {
            std::fprintf(stderr, "benchmark setup failed: no copy of the database\n");
            std::exit(1);
        }
    }

    // The database put back as it was made (connections closed and opened again).
    void odnow()
    {
        tdb->closeAll();
        if (!QFile::remove(tdb->path()) || !QFile::copy(wzorzec, tdb->path())) {
            std::fprintf(stderr, "cannot put the database back\n");
            std::exit(1);
        }
        tdb->db();
    }

    // The file's first n lines made (the lines are the same whatever n is asked first).
    void dolozLinie(int n)
    {
        QSqlDatabase db = tdb->db();
        const brym::UkladPliku uklad;
        for (int i = int(linie.size()); i < n; ++i) {
            const int stanowisko = stanowiska.at(i % stanowiska.size());
            const Linia l{stanowisko, QStringLiteral("7%1").arg(i, 10, 10, QLatin1Char('0')),
                          QStringLiteral("Nazwisko%1").arg(i), 1 + i % 5, QDate(2000 + i % 24, 1 + i % 12, 1)};
            linie << l;
            brym::WierszDanych w;
            auto kody = sciezki.find(stanowisko);
            if (kody == sciezki.end())
                kody = sciezki.insert(stanowisko, brym::SciezkaKodow(db, stanowisko));
            w.kody = kody.value();
            w.ustaw(brym::pole::Nazwisko, l.nazwisko);
            w.ustaw(brym::pole::Imie, QStringLiteral("Jan"));
            w.ustaw(brym::pole::Pesel, l.pesel);
            w.ustaw(brym::pole::Plec, QString::number(l.plec));
            w.ustaw(brym::pole::DataZatr, l.od.toString(uklad.formatDaty));
            w.ustaw(brym::pole::Miejscow, QStringLiteral("Łódź"));
            w.ustaw(brym::pole::TypDok, QStringLiteral("1"));
            wiersze << brym::zapiszWiersz(w, uklad) + QStringLiteral("\r\n");
        }
    }

    QByteArray pierwsze(int n) const
    {
        return wiersze.mid(0, n).join(QString()).toUtf8();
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

// The elements of the structure existing on the reference date: each gets its staffing row
// of the year.
QList<int> elementyNaDzien(QSqlDatabase db)
{
    const QDateTime d(kData, QTime(0, 0));
    QList<int> elementy;
    QSqlQuery q = brym::sqlRun(db, QStringLiteral("SELECT Id FROM OStrukt WHERE (Usuniety = 0 AND DataUtw <= ?)"
                                                  " OR (Usuniety = 1 AND DataUtw <= ? AND DataUsun >= ?)"),
                               {d, d, d});
    while (q.next())
        elementy << q.value(0).toInt();
    return elementy;
}

// The floor of a complete import of n lines: what its result holds beyond the database
// before it, written the shortest way. The demo's staff, whom the file does not name,
// released on the reference date; for every line the key, the person, the period in the
// enterprise and the assignment; the staffing row of the year of every element, its counts
// taken from the lines; the staffing change flag of the stations the import flags. Statements prepared once and bound per line, in one transaction.
void wstawieniaBezposrednie(QSqlDatabase db, const QList<Linia> &linie, const QList<int> &elementy,
                            const QList<int> &oznaczone)
{
    auto przygotuj = [&](const char *sql) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(QString::fromUtf8(sql))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
        return q;
    };
    auto wykonaj = [](QSqlQuery &q, const QVariantList &wartosci) {
        for (int i = 0; i < wartosci.size(); ++i)
            q.bindValue(i, wartosci.at(i));
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
    };
    const QVariant dzien = QDateTime(kData, QTime(0, 0));
    QSqlQuery zwolnienie = przygotuj("UPDATE OPracow SET DataZak = ? WHERE DataZak IS NULL");
    wykonaj(zwolnienie, {dzien});
    QSqlQuery zwolnienieZPrzedsiebiorstwa = przygotuj("UPDATE OStanZatr SET DataZwol = ? WHERE DataZwol IS NULL");
    wykonaj(zwolnienieZPrzedsiebiorstwa, {dzien});

    QSqlQuery klucz = przygotuj("SELECT GEN_ID(GenIdOsoby, 1) FROM RDB$DATABASE");
    QSqlQuery osoba = przygotuj("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Plec, ImOjca, DataUr, MiejsceUr,"
                                " KodPocz, Miejscow, Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, Pesel,"
                                " DataINSERT, UzytkINSERT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    QSqlQuery okres = przygotuj("INSERT INTO OStanZatr (IdPrac,DataZatr,Stat) VALUES (?,?,0)");
    QSqlQuery przydzial = przygotuj("INSERT INTO OPracow (IdPrac,IdStan,DataZatr,DataZak,IdZawod,SzkWstepne,SzkInstr,"
                                    "SzkPodst,SzkOkres,IdUmowy,Stat) VALUES (?,?,?,?,?, 'n', 'n', 'n', 'n',1,0 )");
    const QDateTime teraz = QDateTime::currentDateTime();
    const QVariant brakDaty{QMetaType(QMetaType::QDateTime)};
    // Men, women, juveniles on each station.
    QHash<int, std::array<int, 3>> obsada;
    for (const Linia &l : linie) {
        wykonaj(klucz, {});
        klucz.next();
        const int id = klucz.value(0).toInt();
        wykonaj(osoba, {id, l.nazwisko, "Jan", l.plec, "", brakDaty, "", "", "Łódź", "", "", "", "", 1, "", l.pesel,
                        teraz, "ADMIN"});
        wykonaj(okres, {id, QDateTime(l.od, QTime(0, 0))});
        wykonaj(przydzial, {id, l.stanowisko, QDateTime(l.od, QTime(0, 0)), brakDaty, 0});
        ++obsada[l.stanowisko][l.plec == 1 ? 0 : l.plec <= 3 ? 1 : 2];
    }
    QSqlQuery zatrudnienie = przygotuj("UPDATE OR INSERT INTO OZatrudn (IDStan, Rok, Mezczyzni, Kobiety, Mlodociani)"
                                       " VALUES (?,?,?,?,?) MATCHING (IDStan, Rok)");
    for (int e : elementy) {
        const std::array<int, 3> l = obsada.value(e);
        wykonaj(zatrudnienie, {e, kData.year(), l[0], l[1], l[2]});
    }
    QSqlQuery znacznik = przygotuj("UPDATE OStanow SET ZmStrZatr = 1 WHERE Id = ?");
    for (int stanowisko : oznaczone)
        wykonaj(znacznik, {stanowisko});
}

// The complete import of the first n lines of the file.
void importKompletny(benchmark::State &state, const QByteArray &plik)
{
    brym::ImportZatrudn import(srodowisko().ustawienia());
    QBuffer bledy;
    bledy.open(QIODevice::WriteOnly);
    if (!import.ImportujPlik(plik, bledy))
        state.SkipWithError(bledy.data().left(300).constData());
}

// The stations whose staffing change flag the import of the file sets (read from a run
// rolled back).
QList<int> oznaczonePoImporcie(benchmark::State &state, const QByteArray &plik)
{
    QSqlDatabase db = srodowisko().tdb->db();
    auto oznaczone = [&] {
        QList<int> id;
        QSqlQuery q = brym::sqlRun(db, QStringLiteral("SELECT Id FROM OStanow WHERE ZmStrZatr = 1"));
        while (q.next())
            id << q.value(0).toInt();
        return id;
    };
    db.transaction();
    const QList<int> przed = oznaczone();
    importKompletny(state, plik);
    QList<int> po = oznaczone();
    db.rollback();
    po.removeIf([&](int id) { return przed.contains(id); });
    return po;
}

// The complete import of n lines beside its floor, each from a copy of the database made
// before any import (put back untimed before every run). The import may take at most 1.6
// times its floor at 10 000 lines, and grows linearly with the file. Counters `us/line` and
// `floor us/line`: the medians per line.
void BM_ImportKompletny(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    const int n = int(state.range(0));
    s.dolozLinie(n);
    const QList<Linia> linie = s.linie.mid(0, n);
    const QByteArray plik = s.pierwsze(n);
    const QList<int> elementy = elementyNaDzien(s.tdb->db());
    const QList<int> oznaczone = oznaczonePoImporcie(state, plik);
    s.odnow();
    std::vector<double> czasy;
    std::vector<double> podlogi;
    brym::bench::againstFloor(
        state,
        [&] {
            QSqlDatabase db = s.tdb->db();
            db.transaction();
            QElapsedTimer t;
            t.start();
            wstawieniaBezposrednie(db, linie, elementy, oznaczone);
            podlogi.push_back(double(t.nsecsElapsed()) / 1e3);
        },
        [&] {
            s.tdb->db().transaction();
            QElapsedTimer t;
            t.start();
            importKompletny(state, plik);
            czasy.push_back(double(t.nsecsElapsed()) / 1e3);
        },
        [&] {
            s.tdb->db().rollback();
            s.odnow();
        });
    state.counters["us/line"] = brym::bench::median(czasy) / n;
    state.counters["floor us/line"] = brym::bench::median(podlogi) / n;
}

// The data segments this process has sent to the server on its connections to port (the
// client's messages: each request of the wire protocol goes out as one segment here, the
// connection having no delay). Read from the kernel's counters of the process's sockets.
quint64 segmentyDoSerwera(int port)
{
    quint64 razem = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &nazwa : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const int fd = nazwa.toInt();
        sockaddr_in adres{};
        socklen_t dlugosc = sizeof adres;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&adres), &dlugosc) != 0 || adres.sin_family != AF_INET
            || ntohs(adres.sin_port) != port)
            continue;
        tcp_info info{};
        socklen_t rozmiar = sizeof info;
        if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &rozmiar) == 0)
            razem += info.tcpi_data_segs_out;
    }
    return razem;
}

// The same database as the embedded one's, through the test support's Firebird server on
// loopback.
struct PrzezSerwer {
    brym::test::FirebirdServer serwer;
    std::unique_ptr<TestDatabase> tdb;
    QSqlDatabase db;

    PrzezSerwer()
    {
        tdb = std::make_unique<TestDatabase>(TestDatabase::Schema, TestDatabase::demoScript());
        if (!tdb->isValid() || !serwer.start()) {
            std::fprintf(stderr, "server setup failed: %s\n", qPrintable(serwer.output));
            std::exit(1);
        }
        tdb->closeAll();
        db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), QStringLiteral("Serwer"));
        db.setDatabaseName(serwer.connectionString(tdb->path()));
        db.setUserName(TestDatabase::kUser);
        db.setPassword(TestDatabase::kPassword);
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            std::exit(1);
        }
    }
    ~PrzezSerwer()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("Serwer"));
    }
};

PrzezSerwer &przezSerwer()
{
    static PrzezSerwer serwer;
    return serwer;
}

// The import of plik through the server against the same import embedded as its floor,
// each rolled back; returns the data segments the client sent in the server's last run.
quint64 obokWbudowanego(benchmark::State &state, const QByteArray &plik)
{
    Srodowisko &s = srodowisko();
    PrzezSerwer &serwer = przezSerwer();
    QSqlDatabase wbudowana = s.tdb->db();
    brym::UstawieniaImportu zdalne = s.ustawienia();
    zdalne.db = serwer.db;
    quint64 segmenty = 0;
    brym::bench::againstFloor(
        state,
        [&] {
            wbudowana.transaction();
            importKompletny(state, plik);
            wbudowana.rollback();
        },
        [&] {
            serwer.db.transaction();
            const quint64 przed = segmentyDoSerwera(serwer.serwer.port());
            brym::ImportZatrudn import(zdalne);
            QBuffer bledy;
            bledy.open(QIODevice::WriteOnly);
            if (!import.ImportujPlik(plik, bledy))
                state.SkipWithError(bledy.data().left(300).constData());
            segmenty = segmentyDoSerwera(serwer.serwer.port()) - przed;
            serwer.db.rollback();
        });
    return segmenty;
}

// The complete import of n lines through the server beside the same import embedded, each
// rolled back. Limits: at most 1.8 times the embedded time (counter `ratio`) and at most
// 10 client messages per line (counter `msgs/line`: the data segments the client sent
// during the import through the server, over the lines).
void BM_ImportPrzezSerwer(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray plik = srodowisko().pierwsze(n);
    state.counters["msgs/line"] = double(obokWbudowanego(state, plik)) / n;
}

// The file imported again through the server, every person of it there already (committed
// once), beside the same re-import embedded, each rolled back. Limit: at most 3 client
// messages per line (counter `msgs/line`).
void BM_PonownyImportPrzezSerwer(benchmark::State &state);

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

// The export's own queries, read to the end: the export's floor.
void zapytaniaEksportu(const QSqlDatabase &db)
{
    for (const QString &sql : {
             QStringLiteral("SELECT Id,IdRodzStrukt,Kod FROM OStrukt"), QStringLiteral("SELECT Id, Kod FROM DNewZawody2010"),
             QStringLiteral("SELECT IdPrac,DataZatr,IdZawod,IdStan FROM OPracow,OStrukt WHERE DataZak IS NULL AND OStrukt.Id = OPracow.IdStan"
             " AND DataUsun IS NULL ORDER BY IdPrac, DataZatr, IdStan"),
             QStringLiteral("SELECT IdOsoby,Nazwisko,Imie,Pesel,Plec,ImOjca, DataUr, MiejsceUr, DataZatr,NIP, KodPocz, Miejscow, Wojew, "
             " Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, KompSlBhp, TypSlBhp, NEP FROM ODanOs,OStanZatr"
             " WHERE ODanOs.IdOsoby=OStanZatr.IdPrac AND DataZwol IS NULL ORDER BY ")
                 + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
                 + QStringLiteral(",IdOsoby")}) {
        QSqlQuery q = brym::sqlRun(db, sql);
        wszystkie(q);
    }
}

// The export (the lines built, checked and written to a file) beside its queries alone
// (counter `ratio`, at most 2).
void BM_Eksport(benchmark::State &state)
{
    przygotujEksport();
    Srodowisko &s = srodowisko();
    brym::UstawieniaEksportu u;
    u.db = s.tdb->db();
    const QString plik = s.katalog.filePath(QStringLiteral("DaneOsob.txt"));
    brym::bench::againstFloor(state, [&] { zapytaniaEksportu(u.db); }, [&] {
        const brym::EksportZatrudnionych e = brym::Zapis(u);
        if (e.linie.size() < kLinie || !brym::zapiszLinie(plik, e.linie))
            state.SkipWithError("export failed");
    });
}

void BM_PonownyImportPrzezSerwer(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    przygotujEksport();
    PrzezSerwer &serwer = przezSerwer();
    static bool zapisane = false;
    brym::UstawieniaImportu zdalne = s.ustawienia();
    zdalne.db = serwer.db;
    if (!zapisane) {
        serwer.db.transaction();
        brym::ImportZatrudn import(zdalne);
        QBuffer bledy;
        bledy.open(QIODevice::WriteOnly);
        if (!import.ImportujPlik(s.plik, bledy)) {
            std::fprintf(stderr, "import through the server failed\n");
            std::exit(1);
        }
        serwer.db.commit();
        zapisane = true;
    }
    state.counters["msgs/line"] = double(obokWbudowanego(state, s.plik)) / kLinie;
}

// Registered in this order: the complete import first, on the demo as it was made (the
// export's cases commit an import to the same database); the 100 000-line case with --100k
// only (it takes minutes).
void zarejestruj(bool zDuzymPlikiem)
{
    auto *kompletny = benchmark::RegisterBenchmark("BM_ImportKompletny", BM_ImportKompletny)
                          ->ArgName("lines")->Arg(kLinie / 100)->Arg(kLinie / 10)->Arg(kLinie);
    if (zDuzymPlikiem)
        kompletny->Arg(kLinie * 10);
    kompletny->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_ImportPrzezSerwer", BM_ImportPrzezSerwer)
        ->ArgName("lines")->Arg(kLinie / 10)->Arg(kLinie)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_PonownyImportPrzezSerwer", BM_PonownyImportPrzezSerwer)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_Eksport", BM_Eksport)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("BRYM_HOME", home.path().toUtf8());
    brym::FormatyProgramu::reset();
    srodowisko();
    const bool duzy = std::find(argv + 1, argv + argc, std::string_view("--100k")) != argv + argc;
    if (duzy) {
        argv[std::remove(argv + 1, argv + argc, std::string_view("--100k")) - argv] = nullptr;
        --argc;
    }
    zarejestruj(duzy);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
