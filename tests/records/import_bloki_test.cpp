// The import's blocks of new persons give what its lines one by one give: the same rows, the
// same marks of the stations, the same keys and the same error listing, for a file that mixes
// new persons (more than a block of them in a row), existing persons, a person's second line,
// refused lines and a write the database refuses; embedded and through the test support's
// Firebird server on loopback. A statement of persons that fails as a whole, not for the
// link, is sent no more: its lines go one by one, and the import ends.

#include "ImportFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDriver.h"
#include "records/employment/PorzadkowanieZatrudn.h"
#include "records/transfer/ImportZatrudn.h"
#include "support/FirebirdServer.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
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

// The driver's statements failing: those whose text starts with a given one, their runs in
// turn with the given errors (the engine's refusal, or a lost link), then as they are; and
// with a marked text any statement binding it, refused. The runs of the former are counted.
class AwariaPolecen {
public:
    static constexpr const char *kTekst = "awaria testowa";

    AwariaPolecen(QByteArray poczatek, QList<ISC_STATUS> bledy, QByteArray znak)
    {
        s_wybrane.clear();
        s_wykonane = 0;
        s_poczatek = std::move(poczatek);
        s_bledy = std::move(bledy);
        s_znak = std::move(znak);
        fb::statementCalls().prepare = prepare;
        fb::statementCalls().execute = execute;
    }
    ~AwariaPolecen() { fb::statementCalls() = fb::StatementCalls{}; }
    AwariaPolecen(const AwariaPolecen &) = delete;
    AwariaPolecen &operator=(const AwariaPolecen &) = delete;

    static int wykonane() { return s_wykonane; }

private:
    static ISC_STATUS prepare(ISC_STATUS *status, isc_tr_handle *tr, isc_stmt_handle *stmt, unsigned short length,
                              const ISC_SCHAR *sql, unsigned short dialect, XSQLDA *out)
    {
        const ISC_STATUS rc = isc_dsql_prepare(status, tr, stmt, length, sql, dialect, out);
        if (QByteArray(sql, length ? length : -1).startsWith(s_poczatek))
            s_wybrane.insert(quint64(*stmt));
        else
            s_wybrane.remove(quint64(*stmt));
        return rc;
    }

    static bool niesieZnak(const XSQLDA *in)
    {
        for (int i = 0; in && !s_znak.isEmpty() && i < in->sqld; ++i) {
            const XSQLVAR &v = in->sqlvar[i];
            if (v.sqlind && *v.sqlind < 0)
                continue;
            const QByteArray tekst = (v.sqltype & ~1) == SQL_VARYING
                ? QByteArray(v.sqldata + 2, *reinterpret_cast<const short *>(v.sqldata))
                : (v.sqltype & ~1) == SQL_TEXT ? QByteArray(v.sqldata, v.sqllen) : QByteArray();
            if (tekst.trimmed() == s_znak)
                return true;
        }
        return false;
    }

    static ISC_STATUS execute(ISC_STATUS *status, isc_tr_handle *tr, isc_stmt_handle *stmt, unsigned short dialect,
                              const XSQLDA *in, const XSQLDA *out)
    {
        ISC_STATUS blad = 0;
        if (s_wybrane.contains(quint64(*stmt)) && s_wykonane++ < s_bledy.size())
            blad = s_bledy[s_wykonane - 1];
        else if (niesieZnak(in))
            blad = isc_random;
        if (blad == 0)
            return isc_dsql_execute2(status, tr, stmt, dialect, in, out);
        status[0] = isc_arg_gds;
        status[1] = blad;
        status[2] = isc_arg_end;
        if (blad == isc_random) {
            status[2] = isc_arg_string;
            status[3] = reinterpret_cast<ISC_STATUS>(kTekst);
            status[4] = isc_arg_end;
        }
        return status[1];
    }

    inline static QSet<quint64> s_wybrane;
    inline static QByteArray s_poczatek;
    inline static QList<ISC_STATUS> s_bledy;
    inline static QByteArray s_znak;
    inline static int s_wykonane = 0;
};

// Three new persons' lines (one statement of persons, EXECUTE BLOCK with parameters), its
// statements or the reads of their station failing: the statement failing as a whole for
// another reason than the link is not sent again, its lines go one by one (the second line's
// surname, when marked, refused by its own write too); a lost link on the way ends the run.
struct PrzypadekAwarii {
    const char *opis;
    const char *polecenie;     // the failing statements' text starts so
    QList<ISC_STATUS> bledy;   // their runs in turn
    const char *znak;
    bool przyjety;
    bool zerwanie;
};

constexpr const char *kBlok = "EXECUTE BLOCK (";
// Plenty: a run that sent its statement for ever meets them all, then ends and fails its count.
const QList<ISC_STATUS> kZawsze(200, isc_random);

class ImportAwariaBloku : public ::testing::TestWithParam<PrzypadekAwarii> {};

TEST_P(ImportAwariaBloku, KonczyImportBezPonawiania)
{
    const PrzypadekAwarii &c = GetParam();
    ensureRecordsApplication();
    FormatyProgramu::reset();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
    dodajElement(t, 12, 1, 1, 1, QStringLiteral("S3"));
    const QStringList nazwiska{QStringLiteral("Nowak"), QStringLiteral("Awaria"), QStringLiteral("Kowal")};
    QStringList linie;
    for (int i = 0; i < nazwiska.size(); ++i)
        linie << QStringLiteral("S3,|,%1,Jan,4000000000%2,1,,,,2023-01-01,,,,,,,,,,").arg(nazwiska[i]).arg(i + 1);

    ASSERT_TRUE(t.db().transaction());
    ImportZatrudn import(ustawieniaImportu(t.db()));
    QBuffer bledy;
    bledy.open(QIODevice::WriteOnly);
    bool przyjety = false;
    {
        const AwariaPolecen awaria(c.polecenie, c.bledy, c.znak);
        przyjety = import.ImportujPlik(linie.join(QStringLiteral("\r\n")).toUtf8(), bledy);
        // The statement of the three lines, then that of each line alone: no more.
        EXPECT_LE(AwariaPolecen::wykonane(), 1 + int(linie.size()));
    }
    EXPECT_EQ(przyjety, c.przyjety);
    EXPECT_EQ(import.przerwanie(),
              c.zerwanie ? ImportZatrudn::Przerwanie::UtrataPolaczenia : ImportZatrudn::Przerwanie::Brak);
    if (c.zerwanie) {
        EXPECT_TRUE(import.tekstPrzerwania().startsWith(connectionLostText()))
            << import.tekstPrzerwania().toStdString();
    }
    const QString lista = QString::fromUtf8(bledy.data());
    if (c.przyjety || c.zerwanie) {
        EXPECT_TRUE(lista.isEmpty()) << lista.toStdString();
    } else {
        EXPECT_TRUE(lista.startsWith(QStringLiteral("Błąd w wierszu nr :2 - "))) << lista.toStdString();
        EXPECT_TRUE(lista.contains(QString::fromLatin1(AwariaPolecen::kTekst))) << lista.toStdString();
        EXPECT_TRUE(lista.endsWith(linie[1] + QStringLiteral("\r\n \r\n"))) << lista.toStdString();
    }
    // The lines written one by one; none on a new attachment after the link was lost.
    QStringList zapisani;
    QSqlQuery q = sqlRun(t.db(), QStringLiteral("SELECT o.Nazwisko FROM ODanOs o JOIN OPracow p ON p.IdPrac = o.IdOsoby"
                                                " JOIN OStanZatr z ON z.IdPrac = o.IdOsoby ORDER BY o.Pesel"));
    while (q.next())
        zapisani << q.value(0).toString();
    EXPECT_EQ(zapisani, c.zerwanie ? QStringList() : c.przyjety ? nazwiska : QStringList({nazwiska[0], nazwiska[2]}));
    EXPECT_EQ(sqlScalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), zapisani.size());
    t.db().rollback();
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportAwariaBloku,
    ::testing::Values(
        PrzypadekAwarii{"statement of persons", kBlok, kZawsze, "", true, false},
        PrzypadekAwarii{"and the line's own write", kBlok, kZawsze, "Awaria", false, false},
        PrzypadekAwarii{"then the link on a line alone", kBlok, {isc_random, isc_net_read_err}, "", false, true},
        PrzypadekAwarii{"the link reading the station", "SELECT ZmStrZatr", {isc_net_read_err}, "", false, true}),
    [](const ::testing::TestParamInfo<PrzypadekAwarii> &i) { return nazwaPrzypadku(i.param.opis); });

} // namespace
