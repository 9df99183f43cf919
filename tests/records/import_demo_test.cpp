// The employment data file over the demo enterprise: the program's own export imported back
// as complete data changes nothing, and a user who sees part of the structure releases
// nobody outside it.

#include "OsobyFixture.h"

#include "platform/SqlRun.h"
#include "records/transfer/EksportZatrudn.h"
#include "records/transfer/ImportZatrudn.h"
#include "records/employment/PorzadkowanieZatrudn.h"

#include <QBuffer>
#include <QFile>
#include <QSet>

using namespace brym;
using namespace brym::test;

namespace {

const QDate kData = QDate::currentDate(); // the demo's employment is dated from today

struct Tabele {
    QList<QVariantList> osoby, okresy, stanowiska, obsada;
    bool operator==(const Tabele &) const = default;
};

Tabele tabele(TestDatabase &t)
{
    return {t.rows(QStringLiteral("SELECT IdOsoby, Nazwisko, Imie, Pesel, Plec, ImOjca, DataUr, MiejsceUr, NIP, KodPocz,"
                                  " Miejscow, Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, TypSlBhp,"
                                  " KompSlBhp, NEP FROM ODanOs ORDER BY IdOsoby")),
            t.rows(QStringLiteral("SELECT IdPrac, DataZatr, DataZwol, Stat FROM OStanZatr ORDER BY IdPrac, DataZatr, DataZwol")),
            t.rows(QStringLiteral("SELECT IdPrac, IdStan, DataZatr, DataZak, IdZawod, SzkWstepne, SzkInstr, SzkPodst,"
                                  " SzkOkres, IdUmowy, Stat FROM OPracow ORDER BY IdPrac, IdStan, DataZatr, DataZak")),
            t.rows(QStringLiteral("SELECT IdStan, Rok, Mezczyzni, Kobiety, Mlodociani FROM OZatrudn ORDER BY IdStan, Rok"))};
}

UkladPliku ukladDemo(TestDatabase &t)
{
    UkladPliku u;
    u.identPracow = t.scalar(QStringLiteral("SELECT IdentPracow FROM OPARAM")).toInt();
    u.unikPracow = t.scalar(QStringLiteral("SELECT UnikPracow FROM OPARAM")).toInt();
    u.operacyjni = true; // the demo's settings have the section "Operacyjni"
    return u;
}

bool importuj(TestDatabase &t, const QStringList &linie, int aOsobWysw, const std::function<bool(int)> &dostep, QString *bledy)
{
    UstawieniaImportu u;
    u.db = t.db();
    u.uklad = ukladDemo(t);
    u.komplet = true;
    u.dataOdniesienia = kData;
    u.uzytkownik = QStringLiteral("admin");
    u.aOsobWysw = aOsobWysw;
    u.dostepDoElem = dostep;
    QByteArray plik;
    for (const QString &l : linie)
        plik += l.toUtf8() + "\r\n";
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    const bool ok = ImportZatrudn(u).ImportujPlik(plik, b);
    *bledy = QString::fromUtf8(b.data());
    return ok;
}

class ImportDemo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.isValid()); }
    TestDatabase t{TestDatabase::Schema, TestDatabase::demoScript()};
};

TEST_F(ImportDemo, EksportWczytanyZPowrotemNicNieZmienia)
{
    // A Polish name with every Polish letter travels too.
    const int osoba = t.scalar(QStringLiteral("SELECT MIN(IdPrac) FROM OPracow WHERE DataZak IS NULL")).toInt();
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = ?, Imie = ? WHERE IdOsoby = ?"),
                       {QStringLiteral("ĄĆĘŁŃÓŚŹŻ-ąćęłńóśźż"), QStringLiteral("Żółć"), osoba}));
    // What the import itself recounts is part of the state before.
    ASSERT_TRUE(t.db().transaction());
    ModyfZatrudn(t.db(), kData);
    const Tabele przed = tabele(t);
    ASSERT_TRUE(t.db().rollback());

    UstawieniaEksportu e;
    e.db = t.db();
    e.uklad = ukladDemo(t);
    const EksportZatrudnionych wynik = Zapis(e);
    EXPECT_TRUE(wynik.odrzuceni.isEmpty()) << wynik.odrzuceni.join('\n').toStdString();
    ASSERT_GT(wynik.linie.size(), 200);
    const QString plik = QDir(t.folder()).filePath(QStringLiteral("DaneOsob.txt"));
    ASSERT_TRUE(zapiszLinie(plik, wynik.linie));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();

    ASSERT_TRUE(t.db().transaction());
    UstawieniaImportu u;
    u.db = t.db();
    u.uklad = ukladDemo(t);
    u.dataOdniesienia = kData;
    u.uzytkownik = QStringLiteral("admin");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ImportZatrudn(u).ImportujPlik(bajty, b)) << b.data().left(2000).toStdString();
    ASSERT_TRUE(t.db().commit());
    const Tabele po = tabele(t);
    EXPECT_EQ(po.osoby, przed.osoby);
    EXPECT_EQ(po.okresy, przed.okresy);
    EXPECT_EQ(po.stanowiska, przed.stanowiska);
    EXPECT_EQ(po.obsada, przed.obsada);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = ?"), {osoba}).toString(),
              QStringLiteral("ĄĆĘŁŃÓŚŹŻ-ąćęłńóśźż"));
}

TEST_F(ImportDemo, UzytkownikCzesciStrukturyZwalniaTylkoUSiebie)
{
    // The user sees the technical division with everything under it; the demo's two persons
    // without an open assignment were last on production stations.
    QSet<int> widoczne{1, 3};
    for (bool dodano = true; dodano;) {
        dodano = false;
        for (const QVariantList &r : t.rows(QStringLiteral("SELECT Id, IdRodzStrukt FROM OStrukt")))
            if (widoczne.contains(r[1].toInt()) && r[1].toInt() != 1 && !widoczne.contains(r[0].toInt())) {
                widoczne.insert(r[0].toInt());
                dodano = true;
            }
    }
    ASSERT_GT(widoczne.size(), 5);
    auto dostep = [&](int id) { return widoczne.contains(id); };

    // His file: the export of what he sees, less one person, whom the import then releases.
    UstawieniaEksportu e;
    e.db = t.db();
    e.uklad = ukladDemo(t);
    e.aOsobWysw = 0;
    e.stanowiskoWidoczne = dostep;
    QStringList linie = Zapis(e).linie;
    ASSERT_GT(linie.size(), 10);
    linie.removeFirst();

    // Persons whose latest station he cannot see (or who have none).
    QSet<int> obcy;
    for (const QVariantList &r : t.rows(QStringLiteral("SELECT IdOsoby FROM ODanOs")))
        obcy.insert(r[0].toInt());
    for (const QVariantList &r : t.rows(QStringLiteral("SELECT IdPrac, IdStan FROM OPracow o WHERE DataZatr ="
                                                       " (SELECT MAX(DataZatr) FROM OPracow p WHERE p.IdPrac = o.IdPrac)")))
        if (dostep(r[1].toInt()))
            obcy.remove(r[0].toInt());
    auto wierszeObcych = [&] {
        QList<QVariantList> w;
        for (const QVariantList &r : t.rows(QStringLiteral("SELECT IdPrac, DataZatr, DataZwol FROM OStanZatr ORDER BY IdPrac, DataZatr")))
            if (obcy.contains(r[0].toInt()))
                w << r;
        for (const QVariantList &r : t.rows(QStringLiteral("SELECT IdPrac, IdStan, DataZatr, DataZak FROM OPracow ORDER BY IdPrac, IdStan, DataZatr")))
            if (!dostep(r[1].toInt()))
                w << r;
        return w;
    };
    // Among them persons without an open assignment whose period is still open.
    ASSERT_GT(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr z WHERE DataZwol IS NULL AND NOT EXISTS"
                                      " (SELECT 1 FROM OPracow p WHERE p.IdPrac = z.IdPrac AND p.DataZak IS NULL)")).toInt(), 0);
    const QList<QVariantList> przed = wierszeObcych();
    const int zwolnionychPrzed = t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE DataZwol IS NOT NULL")).toInt();

    ASSERT_TRUE(t.db().transaction());
    QString bledy;
    EXPECT_TRUE(importuj(t, linie, 0, dostep, &bledy)) << bledy.toStdString();
    ASSERT_TRUE(t.db().commit());
    EXPECT_EQ(wierszeObcych(), przed);
    // The person left out of his file was released.
    EXPECT_GT(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE DataZwol IS NOT NULL")).toInt(), zwolnionychPrzed);
}

} // namespace
