// The occupational-safety group tree, its order table and paths, and the document
// circulation states and writes, on a real database.

#include "printouts/pipeline/GrupyBHP.h"
#include "printouts/preview/ObiegDokumentow.h"
#include "WydrukiFixture.h"

using namespace brym;
using namespace brym::test;

namespace {

class GrupyBHPTest : public WydrukiTest {
protected:
    void SetUp() override
    {
        WydrukiTest::SetUp();
        // Level 0: B after A by code order; below A two subgroups and one more from level 2,
        // below A2 one more; a group whose parent is missing, one whose parent sits on a later
        // level and the child of that one are left out.
        ASSERT_TRUE(tdb->insertRows("BHPGrupy", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "Nazwa"},
                                    {{1, 0, 0, 0, "B", "Bez podgrup"},
                                     {2, 0, 0, 0, "A", QStringLiteral("Odzież")},
                                     {3, 2, 1, 0, "A2", "Ochrona"},
                                     {4, 2, 1, 1, "A1", "Buty"},
                                     {5, 3, 2, 1, "A2a", "Kask"},
                                     {6, 99, 1, 1, "X", "Sierota"},
                                     {7, 8, 1, 1, "Y", "Rodzic dalej"},
                                     {8, 2, 2, 0, "Z", "Na poziomie 2"},
                                     {9, 7, 2, 1, "W", "Wnuk sieroty"}}));
    }
};

TEST_F(GrupyBHPTest, DrzewoKolejnoscITabelaGrupNadrzednych)
{
    const DrzewoGrupBHP d = DrzewoGrupBHP::wczytaj(GlownaBazaDanych());
    QStringList teksty;
    for (int n : d.kolejnosc())
        teksty << d.wezly()[n].tekst;
    EXPECT_EQ(teksty, QStringList({QStringLiteral("[A] Odzież"), "[A1] Buty", "[A2] Ochrona", "[A2a] Kask",
                                   "[Z] Na poziomie 2", "[B] Bez podgrup"}));
    EXPECT_EQ(d.ZnajdzWezel(6), -1);
    EXPECT_EQ(d.ZnajdzWezel(7), -1);
    EXPECT_EQ(d.ListaGrupNadrzednych(), "0,2,3,-1");

    std::unique_ptr<TabelaKolejnosci> t = UtworzTabeleGrupBHP(GlownaBazaDanych());
    EXPECT_EQ(tdb->rows("SELECT Id, Poz FROM " + t->nazwa() + " ORDER BY Poz"),
              (QList<QVariantList>{{0, 1}, {2, 2}, {3, 3}, {-1, 4}}));
    const QString nazwa = t->nazwa().toUpper();
    EXPECT_TRUE(tabeleTymczasowe().contains(nazwa));
    t.reset();
    EXPECT_FALSE(tabeleTymczasowe().contains(nazwa));

    // An empty dictionary still gives 0 and -1.
    ASSERT_TRUE(tdb->exec("DELETE FROM BHPGrupy"));
    EXPECT_EQ(DrzewoGrupBHP::wczytaj(GlownaBazaDanych()).ListaGrupNadrzednych(), "0,-1");
}

TEST_F(GrupyBHPTest, SciezkiGrup)
{
    ASSERT_TRUE(tdb->insertRows("BHPGrupy", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "Nazwa"},
                                {{20, 21, 1, 0, "C1", "Cykl 1"}, {21, 20, 1, 0, "C2", "Cykl 2"}}));
    const std::pair<int, const char *> przypadki[] = {
        {2, "[A] Odzież\r"},
        {5, "[A] Odzież\r[A2] Ochrona\r[A2a] Kask\r"},
        {6, "\r[X] Sierota\r"},
        {12345, "\r"},
        {20, "[C2] Cykl 2\r[C1] Cykl 1\r"},   // a cycle ends the walk
    };
    for (const auto &[id, sciezka] : przypadki) {
        EXPECT_EQ(SciezkaGrupyBHP(GlownaBazaDanych(), id), QString::fromUtf8(sciezka)) << id;
    }
}

// Circulation of the type "WydrStan": step 1 is the initiator's (role 1), it hands the
// document to step 2 (role 2). admin holds role 1, kierownik role 2.
class Obieg : public WydrukiTest {
protected:
    void SetUp() override
    {
        WydrukiTest::SetUp();
        ASSERT_TRUE(tdb->insertRows("APRAWADOSTEPU", {"Id", "NAZWAUZYTK"},
                                    {{1, "admin"}, {2, "kierownik"}, {3, "obcy"}}));
        ASSERT_TRUE(tdb->insertRows("LTypDok", {"Id", "Skrot"}, {{1, "WydrStan"}, {2, "WykPrac"}}));
        ASSERT_TRUE(tdb->insertRows("LObiegDok", {"Id", "Id_1", "IdTypDok", "IdRoli", "StanObiekt"},
                                    {{1, 2, 1, 1, 1}, {2, 0, 1, 2, 0}}));
        ASSERT_TRUE(tdb->insertRows("LRoleOsoby", {"IdRoli", "IdOsoby"}, {{1, 1}, {2, 2}}));
    }
    ObiegDokumentow ustal(const QString &login, const QString &skrot = "WydrStan")
    {
        ObiegDokumentow o;
        o.Ustal(GlownaBazaDanych(), skrot, 0, login, 4711);
        return o;
    }
};

TEST_F(Obieg, StanyObiegu)
{
    // Before anything is recorded.
    EXPECT_EQ(ustal("admin", "WykPrac").stan(), ObiegDokumentow::Brak);   // no steps for the type
    EXPECT_EQ(ustal("admin").stan(), ObiegDokumentow::MozeInicjowac);
    EXPECT_EQ(ustal("admin").nazwaPliku(), "WydrStan_4711.pdf");
    EXPECT_EQ(ustal("admin").idObieg(), 2);
    EXPECT_EQ(ustal("kierownik").stan(), ObiegDokumentow::Brak);
    EXPECT_EQ(ustal("admin' OR ''='").stan(), ObiegDokumentow::Brak);

    ObiegDokumentow o = ustal("admin");
    o.Inicjuj(GlownaBazaDanych(), QStringLiteral("Administrator systemu"));
    EXPECT_EQ(tdb->rows("SELECT NazwaPlik, Pole3, IdTypDok, IdTabeli FROM LSesDokum"),
              (QList<QVariantList>{{"WydrStan_4711.pdf", 1, 1, 0}}));
    const QVariant idSesji = tdb->scalar("SELECT Id FROM LSesDokum");
    EXPECT_EQ(tdb->rows("SELECT IdSesDokum, IdObieg, IdRoli, Nadawca, Stan, Pole7, Pole8 FROM LStanObieg"),
              (QList<QVariantList>{{idSesji, 2, 2, "Administrator systemu", 0, "", 0}}));

    // Recorded: the holder of the open step may update, the initiator falls through to the
    // same test and may not, a stranger may not.
    struct Przypadek {
        const char *login;
        ObiegDokumentow::Stan stan;
    };
    for (const Przypadek &p : {Przypadek{"kierownik", ObiegDokumentow::MozeAktualizowac},
                               Przypadek{"admin", ObiegDokumentow::Brak},
                               Przypadek{"obcy", ObiegDokumentow::Brak}}) {
        const ObiegDokumentow u = ustal(p.login);
        EXPECT_EQ(u.stan(), p.stan) << p.login;
        EXPECT_EQ(u.nazwaPliku(), "WydrStan_4711.pdf") << p.login;
    }

    // The holder marks the step done; afterwards nobody may update.
    ObiegDokumentow k = ustal("kierownik");
    EXPECT_TRUE(k.Aktualizuj(GlownaBazaDanych()));
    EXPECT_EQ(tdb->scalar("SELECT Stan FROM LStanObieg").toInt(), 2);
    EXPECT_EQ(ustal("kierownik").stan(), ObiegDokumentow::Brak);
}

TEST_F(Obieg, KrokZmienionyWMiedzyczasieNicNieZapisuje)
{
    ObiegDokumentow o = ustal("admin");
    o.Inicjuj(GlownaBazaDanych(), "A");
    ObiegDokumentow k = ustal("kierownik");
    ASSERT_EQ(k.stan(), ObiegDokumentow::MozeAktualizowac);
    ASSERT_TRUE(tdb->exec("UPDATE LStanObieg SET Stan = 2"));
    EXPECT_FALSE(k.Aktualizuj(GlownaBazaDanych()));
    EXPECT_EQ(tdb->scalar("SELECT COUNT(*) FROM LStanObieg WHERE Stan = 2").toInt(), 1);
}

TEST_F(Obieg, KatalogObieguZParametruUstawieniaLubDokumentow)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(ObiegDokumentow::Katalog(GlownaBazaDanych(), true), dokumenty + "/Obieg");
    ASSERT_TRUE(tdb->exec("UPDATE OPARAM SET PathObieg = '/srv/obieg'"));
    EXPECT_EQ(ObiegDokumentow::Katalog(GlownaBazaDanych(), true), "/srv/obieg");
    EXPECT_EQ(ObiegDokumentow::Katalog(GlownaBazaDanych(), false), dokumenty + "/Obieg");
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace
