// The import's blocks of new persons give what its lines one by one give: the same rows, the
// same marks of the stations, the same keys and the same error listing, for a file that mixes
// new persons (more than a block of them in a row), existing persons, a person's second line,
// refused lines and a write the database refuses; embedded and through the test support's
// Firebird server on loopback.

#include "ImportFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "records/employment/PorzadkowanieZatrudn.h"
#include "records/transfer/ImportZatrudn.h"
#include "support/FirebirdServer.h"

#include <QBuffer>
#include <QFile>
#include <QSqlRecord>

using namespace brym;
using namespace brym::test;

namespace {

struct Linia {
    const char *kody;
    const char *nazwisko;
    const char *pesel;
    int plec;
    const char *od;
    const char *doDnia;
};

// The file. Every station was assessed on 2023-06-01; assignments starting on 2019-03-03 are refused by
// the database; 88888888888 belongs to two persons.
const Linia kPlik[] = {
    {"S1,", "Adamski", "11111111111", 1, "2020-01-01", ""},      // existing, as it is
    {"S3,", "Nowy", "40000000001", 2, "2021-01-01", ""},         // new
    {"S2,", "Bednarz", "22222222222", 2, "2022-02-01", ""},      // existing, a later start
    {"S1,", "Odmowa", "40000000002", 1, "2019-03-03", ""},       // new, its assignment refused
    {"S1,", "Po", "40000000003", 1, "2020-01-01", "2023-12-31"}, // new, over the session
    {"XX,", "Brak", "40000000004", 1, "2020-01-01", ""},         // no such station
    {"S2,", "Nowy", "40000000001", 2, "2021-06-01", ""},         // the second line's person again
    {"S1,", "Zly", "123", 1, "2020-01-01", ""},                  // no PESEL
    {"S1,", "Dwaj", "88888888888", 1, "2020-01-01", ""},         // two persons of it
    {"", "Cichy", "33333333333", 2, "", "2024-01-31"},          // existing, no station, a changed sex
    {"S1,", "Kobieta", "40000000005", 2, "2022-01-01", ""},      // new, flags S1
};
constexpr int kNowychPoKolei = 20; // new persons on S2 and S3 after the lines above

QStringList liniePliku()
{
    QStringList out;
    auto dodaj = [&](const Linia &l) {
        out << QStringLiteral("%1|,%2,Jan,%3,%4,Adam,1980-05-17,Łódź,%5,%6,,90-001,Łódź,łódzkie,Długa,1,2,1,ABC")
                   .arg(QString::fromUtf8(l.kody), QString::fromUtf8(l.nazwisko), QString::fromUtf8(l.pesel))
                   .arg(l.plec)
                   .arg(QString::fromUtf8(l.od), QString::fromUtf8(l.doDnia));
    };
    for (const Linia &l : kPlik)
        dodaj(l);
    for (int i = 0; i < kNowychPoKolei; ++i) {
        const QByteArray pesel = QStringLiteral("5%1").arg(i, 10, 10, QLatin1Char('0')).toLatin1();
        dodaj({i % 2 ? "S2," : "S3,", "Seria", pesel.constData(), 1 + i % 3, i < 10 ? "2023-01-01" : "2023-07-01", ""});
    }
    return out;
}

void przygotuj(TestDatabase &t)
{
    ASSERT_TRUE(t.isValid());
    dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
    dodajElement(t, 2, 1, 1, 0, QStringLiteral("W"));
    dodajElement(t, 10, 2, 2, 1, QStringLiteral("S1"));
    dodajElement(t, 11, 2, 2, 1, QStringLiteral("S2"));
    dodajElement(t, 12, 1, 1, 1, QStringLiteral("S3"));
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"), QStringLiteral("11111111111"));
    dodajOsobe(t, 2, 2, QStringLiteral("Bednarz"), QStringLiteral("22222222222"));
    dodajOsobe(t, 3, 1, QStringLiteral("Cichy"), QStringLiteral("33333333333"));
    dodajOsobe(t, 4, 1, QStringLiteral("Dwaj"), QStringLiteral("88888888888"));
    dodajOsobe(t, 5, 1, QStringLiteral("Dwaj"), QStringLiteral("88888888888"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    przypisz(t, 2, 11, QDate(2020, 1, 1));
    przypisz(t, 3, 10, QDate(2021, 1, 1));
    for (int osoba : {1, 2, 3})
        ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"), {{"IdPrac", osoba}, {"DataZatr", QDate(2020, 1, 1)}, {"Stat", 0}}));
    for (int stanowisko : {10, 11, 12})
        dodajSesje(t, stanowisko, stanowisko, QDate(2023, 6, 1), true);
    ASSERT_TRUE(t.exec(QStringLiteral("ALTER TABLE OPracow ADD CONSTRAINT CHK_ODMOWA CHECK (DataZatr <> '2019-03-03')")));
}

// Each run draws its keys from the same start (a drawn key is not undone with its run).
void kluczeOdNowa(const QSqlDatabase &db)
{
    sqlRun(db, QStringLiteral("ALTER SEQUENCE GenIdOsoby RESTART WITH 100"));
}

// What the import leaves: the persons (without the times of the writes), the assignments,
// the enterprise periods, the stations' marks and the persons' generator.
QStringList stan(const QSqlDatabase &db)
{
    QStringList out;
    for (const char *sql :
         {"SELECT IdOsoby, Nazwisko, Imie, Pesel, Plec, ImOjca, DataUr, MiejsceUr, KodPocz, Miejscow, Wojew, Ulica,"
          " NrUl, NrMiesz, TypDok, NrDok, UzytkINSERT, UzytkUPDATE, DataUPDATE IS NULL FROM ODanOs ORDER BY IdOsoby",
          "SELECT IdPrac, IdStan, DataZatr, DataZak, IdZawod, Stat FROM OPracow ORDER BY IdPrac, IdStan, DataZatr",
          "SELECT IdPrac, DataZatr, DataZwol, Stat FROM OStanZatr ORDER BY IdPrac, DataZatr, DataZwol",
          "SELECT Id, ZmStrZatr FROM OStanow ORDER BY Id", "SELECT GEN_ID(GenIdOsoby, 0) FROM RDB$DATABASE"}) {
        QSqlQuery q = sqlRun(db, QString::fromUtf8(sql));
        while (q.next()) {
            QStringList wiersz;
            for (int i = 0; i < q.record().count(); ++i)
                wiersz << q.value(i).toString();
            out << wiersz.join(QLatin1Char('|'));
        }
    }
    return out;
}

struct Wynik {
    QByteArray lista;
    QStringList stan;
};

// The file through the import's run (its blocks).
Wynik blokami(QSqlDatabase db)
{
    const QStringList linie = liniePliku();
    kluczeOdNowa(db);
    EXPECT_TRUE(db.transaction());
    ImportZatrudn import(ustawieniaImportu(db));
    QBuffer bledy;
    bledy.open(QIODevice::WriteOnly);
    EXPECT_FALSE(import.ImportujPlik(linie.join(QStringLiteral("\r\n")).toUtf8(), bledy));
    Wynik w{bledy.data(), stan(db)};
    db.rollback();
    return w;
}

// The same lines handed over one by one, each listed as the run lists a refused line.
Wynik poKolei(QSqlDatabase db)
{
    const QStringList linie = liniePliku();
    kluczeOdNowa(db);
    EXPECT_TRUE(db.transaction());
    PorzadkujZatrudn(db);
    ImportZatrudn import(ustawieniaImportu(db));
    QByteArray lista;
    for (int n = 1; n <= linie.size(); ++n) {
        QString k;
        bool przyjety = false;
        try {
            przyjety = import.Rozbior(linie[n - 1], k, n);
        } catch (const SqlFailure &e) {
            k = QStringLiteral("Błąd w wierszu nr :%1 - ").arg(n) + e.text();
        }
        if (!przyjety)
            lista += ImportZatrudn::wpisBledu(k, linie[n - 1]);
    }
    Wynik w{lista, stan(db)};
    db.rollback();
    return w;
}

void porownaj(const Wynik &bloki, const Wynik &kolejno)
{
    EXPECT_EQ(bloki.lista.toStdString(), kolejno.lista.toStdString());
    EXPECT_EQ(bloki.stan.join(QLatin1Char('\n')).toStdString(), kolejno.stan.join(QLatin1Char('\n')).toStdString());
    // The file's refusals are all there: the station, the PESEL, the two persons, the write.
    EXPECT_EQ(QString::fromUtf8(bloki.lista).count(QStringLiteral("\r\n \r\n")), 4) << bloki.lista.toStdString();
    EXPECT_TRUE(bloki.lista.contains("CHK_ODMOWA")) << bloki.lista.toStdString();
}

class ImportBlokami : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureRecordsApplication();
        FormatyProgramu::reset();
        przygotuj(t);
        // Each run is undone after it: both start from the same data.
        kolejno = poKolei(t.db());
        // The one-by-one path itself: new persons written, existing ones changed, S1 flagged.
        ASSERT_EQ(kolejno.stan.filter(QStringLiteral("|Seria|")).size(), kNowychPoKolei);
        for (const char *oznaczony : {"10|1", "11|1", "12|1"})
            ASSERT_TRUE(kolejno.stan.contains(QString::fromLatin1(oznaczony))) << kolejno.stan.join('\n').toStdString();
    }

    TestDatabase t;
    Wynik kolejno;
};

TEST_F(ImportBlokami, WbudowanaBazaJakPoKolei)
{
    porownaj(blokami(t.db()), kolejno);
}

TEST_F(ImportBlokami, PrzezSerwerJakPoKolei)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    t.closeAll();
    FirebirdServer serwer;
    ASSERT_TRUE(serwer.start()) << serwer.output.toStdString();
    const QString nazwa = QStringLiteral("ImportBlokamiSerwer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName), nazwa);
        db.setDatabaseName(serwer.connectionString(t.path()));
        db.setUserName(QString::fromLatin1(TestDatabase::kUser));
        db.setPassword(QString::fromLatin1(TestDatabase::kPassword));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        porownaj(blokami(db), kolejno);
        db.close();
    }
    QSqlDatabase::removeDatabase(nazwa);
}

} // namespace
