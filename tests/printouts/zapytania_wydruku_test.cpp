// The query opener every printout prepares through, on a real database: a query opened at
// once with each named parameter bound by name, a statement that cannot run kept out with
// its error, and the closing that leaves the report without the queries and the database
// without the run's tables.

#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "WydrukiFixture.h"
#include "platform/SqlRun.h"

#include <QDateTime>

using namespace brym;
using namespace brym::test;

namespace {

class ZapytaniaWydrukuTest : public WydrukiTest {
protected:
    void SetUp() override
    {
        WydrukiTest::SetUp();
        QList<QVariantList> wiersze;
        for (int id = 1; id <= 4; ++id)
            wiersze.append({id, 0, id, 1, QStringLiteral("S%1").arg(id), QStringLiteral("S%1").arg(id),
                            QDate(2000 + id, 1, 1)});
        ASSERT_TRUE(tdb->insertRows("OStrukt", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "SkrotNazwa", "DataUtw"},
                                    wiersze));
    }
};

QStringList kody(RpDataSet *ds)
{
    QStringList k;
    for (ds->first(); !ds->eof(); ds->next())
        k << ds->fieldValue(ds->fieldIndex("KOD")).toString();
    return k;
}

TEST_F(ZapytaniaWydrukuTest, OtwieraOdRazuZlaZostajePozaAZamkniecieNicNieZostawia)
{
    TRpReport raport{nullptr, rpUnitNative};
    auto *sekcja = new TRpSubDetail(&raport);
    ZapytaniaWydruku z(raport);

    // The order table and an element filter long enough for an Id table of its own.
    const QString t = z.tabelaKolejnosci({3, 1, 2});
    QStringList dlugaLista;
    for (int id = 1; id <= 402; ++id)
        dlugaLista << QString::number(id);
    const FiltrElementow &f = z.filtr(dlugaLista.join(','));
    ASSERT_FALSE(f.tabela().isEmpty());
    ASSERT_EQ(tabeleTymczasowe().size(), 2);

    QStringList pytane;
    RpSqlDataSet *glowne = z.otworzTeraz(
        "GLOWNE",
        "SELECT OStrukt.Kod FROM OStrukt, " + t + ", " + f.tabela() + " WHERE" + f.warunek()
            + " OStrukt.Id = " + t + ".Id AND OStrukt.DataUtw <= :NaDzien ORDER BY " + t + ".Poz",
        [&pytane](const QString &p) {
            pytane << p;
            return QVariant(QDateTime(QDate(2002, 6, 1), QTime(0, 0)));
        });
    ASSERT_NE(glowne, nullptr) << z.blad().toStdString();
    EXPECT_EQ(pytane, QStringList{"NaDzien"});
    EXPECT_EQ(kody(glowne), (QStringList{"S1", "S2"}));

    RpSqlDataSet *szczegol = z.otworzTeraz("SZCZEGOL", "SELECT Kod FROM OStrukt WHERE Id = :id OR Id = :ID2",
                                           [](const QString &p) { return QVariant(p == "id" ? 4 : 3); });
    ASSERT_NE(szczegol, nullptr) << z.blad().toStdString();
    EXPECT_EQ(kody(szczegol), (QStringList{"S3", "S4"}));

    // Neither a statement that cannot be prepared nor one that fails when it runs stays.
    EXPECT_EQ(z.otworzTeraz("ZLA", "SELECT Nieistniejaca FROM OStrukt", [](const QString &) { return QVariant(); }),
              nullptr);
    EXPECT_TRUE(z.blad().contains("NIEISTNIEJACA", Qt::CaseInsensitive)) << z.blad().toStdString();
    EXPECT_EQ(z.otworzTeraz("ZLA2", "SELECT Kod FROM OStrukt WHERE Id = :id",
                            [](const QString &) { return QVariant(QStringLiteral("nie liczba")); }),
              nullptr);
    EXPECT_FALSE(z.blad().isEmpty());

    raport.SetDataSet(glowne);
    sekcja->SetDataSet(szczegol);
    z.zamknij();
    EXPECT_EQ(raport.DataSet(), nullptr);
    EXPECT_EQ(sekcja->DataSet(), nullptr);
    EXPECT_EQ(tabeleTymczasowe(), QStringList());
}

// A caller that hands a failed query to the guard gets the engine's error, whether the
// statement failed to prepare, to run, or at a row: never an empty one.
TEST_F(ZapytaniaWydrukuTest, BladSilnikaZapytaniaKtoreZawiodlo)
{
    TRpReport raport{nullptr, rpUnitNative};
    ZapytaniaWydruku z(raport);
    const struct {
        const char *sql;
        QVariant wartosc;
        const char *wTresci;
    } przypadki[] = {
        {"SELECT Nieistniejaca FROM OStrukt", {}, "NIEISTNIEJACA"},                      // prepared
        {"SELECT Kod FROM OStrukt WHERE Id = :id", QStringLiteral("nie liczba"), "conversion"}, // run
        {"SELECT CAST(Kod AS INTEGER) FROM OStrukt", {}, "conversion"},                  // a row
    };
    for (const auto &p : przypadki) {
        const QVariant wartosc = p.wartosc;
        EXPECT_EQ(z.otworzTeraz("ZLA", p.sql, [wartosc](const QString &) { return wartosc; }), nullptr)
            << p.sql;
        EXPECT_TRUE(z.bladSql().isValid()) << p.sql;
        const QString tekst = SqlFailure(z.bladSql(), p.sql).text();
        EXPECT_TRUE(tekst.contains(p.wTresci, Qt::CaseInsensitive)) << p.sql << ": " << tekst.toStdString();
        EXPECT_TRUE(z.blad().contains(p.wTresci, Qt::CaseInsensitive)) << p.sql;
    }
}

} // namespace
