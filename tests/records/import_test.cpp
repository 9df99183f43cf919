// Import of personal and employment data on real databases: complete and supplementary
// files, the decision table of a line on a work station, the refusals, the bound values,
// the columns written, the user's part of the structure, the encodings, and the window:
// one refused line among many writes nothing, an error disables OK, workbooks.

#include "ImportFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "platform/Cp1250.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/transfer/EksportZatrudn.h"
#include "records/transfer/ImportZatrudn.h"
#include "records/transfer/OtwarcieImportu.h"
#include "records/transfer/PlikiRobocze.h"
#include "records/transfer/TfrmBlad.h"
#include "records/transfer/TfrmWczytZatr.h"

#include "ui_TfrmBlad.h"
#include "ui_TfrmWczytZatr.h"
#include "support/PamiecProcesu.h"
#include "support/SkladnikFormy.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace brym;
using namespace brym::test;

namespace {

QDate d(int r, int m, int dz) { return QDate(r, m, dz); }

// Structure: Z (1) > W (2) > S1 (10), S2 (11); Z > S3 (12).
void struktura(TestDatabase &t)
{
    dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
    dodajElement(t, 2, 1, 1, 0, QStringLiteral("W"));
    dodajElement(t, 10, 2, 2, 1, QStringLiteral("S1"));
    dodajElement(t, 11, 2, 2, 1, QStringLiteral("S2"));
    dodajElement(t, 12, 1, 1, 1, QStringLiteral("S3"));
}

void okresOtwarty(TestDatabase &t, int osoba, const QDate &od)
{
    ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"), {{"IdPrac", osoba}, {"DataZatr", od}, {"Stat", 0}}));
}

// A (1) on S1 and B (2) on S2, both employed since 2020-01-01.
void dwieOsobyNaStanowiskach(TestDatabase &t)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"), QStringLiteral("11111111111"));
    dodajOsobe(t, 2, 2, QStringLiteral("Bednarz"), QStringLiteral("22222222222"));
    przypisz(t, 1, 10, d(2020, 1, 1));
    przypisz(t, 2, 11, d(2020, 1, 1));
    okresOtwarty(t, 1, d(2020, 1, 1));
    okresOtwarty(t, 2, d(2020, 1, 1));
}

// A plain line with PESEL only: codes, surname, PESEL, sex, start, release.
QString linia(const QString &kody, const QString &nazwisko, const QString &pesel, int plec, const QString &od,
              const QString &doDnia = {}, const QString &zawod = {})
{
    return kody + QStringLiteral("|,%1,Jan,%2,%3,Adam,1980-05-17,Łódź,%4,%5,%6,90-001,Łódź,łódzkie,Długa,1,2,1,ABC")
                      .arg(nazwisko, pesel)
                      .arg(plec)
                      .arg(od, doDnia, zawod);
}

UstawieniaImportu ustawienia(TestDatabase &t, bool komplet)
{
    return ustawieniaImportu(t.db(), komplet);
}

// A file of the given lines, each ended by a line break.
QString plikZ(const QStringList &linie)
{
    return linie.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

struct Przebieg {
    bool przyjety = false;
    QString bledy;
};

Przebieg importuj(const UstawieniaImportu &u, const QByteArray &dane)
{
    ImportZatrudn import(u);
    QBuffer bledy;
    bledy.open(QIODevice::WriteOnly);
    Przebieg p;
    p.przyjety = import.ImportujPlik(dane, bledy);
    p.bledy = QString::fromUtf8(bledy.data());
    return p;
}

QStringList stanowiska(TestDatabase &t, int osoba)
{
    QStringList out;
    for (const QVariantList &r : t.rows(QStringLiteral("SELECT IdStan, DataZatr, DataZak FROM OPracow WHERE IdPrac = ?"
                                                       " ORDER BY IdStan, DataZatr"), {osoba}))
        out << QStringLiteral("%1:%2..%3").arg(r[0].toInt()).arg(r[1].toDate().toString(Qt::ISODate),
                                                                   r[2].isNull() ? QString() : r[2].toDate().toString(Qt::ISODate));
    return out;
}

QStringList okresy(TestDatabase &t, int osoba)
{
    QStringList out;
    for (const QVariantList &r : t.rows(QStringLiteral("SELECT DataZatr, DataZwol FROM OStanZatr WHERE IdPrac = ?"
                                                       " ORDER BY DataZatr"), {osoba}))
        out << r[0].toDate().toString(Qt::ISODate) + QStringLiteral("..")
                + (r[1].isNull() ? QString() : r[1].toDate().toString(Qt::ISODate));
    return out;
}

int osobaOPeselu(TestDatabase &t, const QString &pesel)
{
    return t.scalar(QStringLiteral("SELECT IdOsoby FROM ODanOs WHERE Pesel = ?"), {pesel}).toInt();
}

class Import : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.isValid());
        FormatyProgramu::reset();
        struktura(t);
        ASSERT_TRUE(t.exec(QStringLiteral("ALTER SEQUENCE GenIdOsoby RESTART WITH 100")));
        // A on S1, B on S2, C employed without a station.
        dwieOsobyNaStanowiskach(t);
        dodajOsobe(t, 3, 1, QStringLiteral("Cichy"), QStringLiteral("33333333333"));
        okresOtwarty(t, 3, d(2020, 1, 1));
    }

    TestDatabase t;
};

TEST_F(Import, KompletZwalniaNiewymienionychUzupelnienieNikogo)
{
    // Bednarz's earlier row on S2, closed: the release closes only his open one.
    przypisz(t, 2, 11, d(2018, 1, 1), d(2019, 6, 30));
    const QByteArray plik = (linia(QStringLiteral("Z,W,S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                                   QStringLiteral("2020-01-01"))
                             + QStringLiteral("\n")
                             + linia(QStringLiteral("S2,"), QStringLiteral("Dudek"), QStringLiteral("44444444444"), 3,
                                     QStringLiteral("2024-02-01"))
                             + QStringLiteral("\n"))
                                .toUtf8();
    {
        ASSERT_TRUE(t.db().transaction());
        const Przebieg p = importuj(ustawienia(t, false), plik);
        EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
        EXPECT_EQ(stanowiska(t, 2), (QStringList{"11:2018-01-01..2019-06-30", "11:2020-01-01.."}));
        EXPECT_EQ(okresy(t, 2), QStringList{"2020-01-01.."});
        EXPECT_EQ(okresy(t, 3), QStringList{"2020-01-01.."});
        const int dudek = osobaOPeselu(t, QStringLiteral("44444444444"));
        EXPECT_EQ(stanowiska(t, dudek), QStringList{"11:2024-02-01.."});
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE Stat <> 0")).toInt(), 0);
        ASSERT_TRUE(t.db().rollback());
    }

    ASSERT_TRUE(t.db().transaction());
    const Przebieg p = importuj(ustawienia(t, true), plik);
    EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
    ASSERT_TRUE(t.db().commit());
    EXPECT_EQ(stanowiska(t, 1), QStringList{"10:2020-01-01.."});
    EXPECT_EQ(okresy(t, 1), QStringList{"2020-01-01.."});
    EXPECT_EQ(stanowiska(t, 2), (QStringList{"11:2018-01-01..2019-06-30", "11:2020-01-01..2024-05-10"}));
    EXPECT_EQ(okresy(t, 2), QStringList{"2020-01-01..2024-05-10"});
    EXPECT_EQ(okresy(t, 3), QStringList{"2020-01-01..2024-05-10"});
    const int dudek = osobaOPeselu(t, QStringLiteral("44444444444"));
    EXPECT_EQ(stanowiska(t, dudek), QStringList{"11:2024-02-01.."});
    EXPECT_EQ(okresy(t, dudek), QStringList{"2024-02-01.."});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT UzytkINSERT FROM ODanOs WHERE IdOsoby = ?"), {dudek}).toString(), "ADMIN");
    // The year's staffing was recounted: Dudek (code 3) on S2 is a woman.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Kobiety FROM OZatrudn WHERE IdStan = 11 AND Rok = 2024")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE Stat <> 0")).toInt(), 0);
}

// Another computer adds an employee on S1 (or only a period in the enterprise, of nobody in
// the persons) when the run reaches the given line, drawing the key from the persons'
// generator between the keys of the run's new persons.
struct ObcyWTrakcie : ObserwatorImportu {
    enum Co { Nic, Pracownik, SamOkres };
    TestDatabase &t;
    Co co;
    int klucz = 0;
    ObcyWTrakcie(TestDatabase &baza, Co c) : t(baza), co(c) {}
    void wiersz(int n) override
    {
        if (n != 4 || co == Nic)
            return;
        const QSqlDatabase drugi = t.open(QStringLiteral("Drugi"));
        klucz = TestDatabase::scalar(drugi, QStringLiteral("SELECT GEN_ID(GenIdOsoby, 1) FROM RDB$DATABASE")).toInt();
        if (co == Pracownik) {
            EXPECT_TRUE(TestDatabase::exec(drugi, QStringLiteral("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Plec, Pesel)"
                                                                 " VALUES (?, 'Obcy', 'Jan', 1, '99999999999')"), {klucz}));
            EXPECT_TRUE(TestDatabase::exec(drugi, QStringLiteral("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (?, 10, ?)"),
                                           {klucz, QDateTime(QDate(2023, 1, 1), QTime(0, 0))}));
        }
        EXPECT_TRUE(TestDatabase::exec(drugi, QStringLiteral("INSERT INTO OStanZatr (IdPrac, DataZatr, Stat) VALUES (?, ?, 0)"),
                                       {klucz, QDateTime(QDate(2023, 1, 1), QTime(0, 0))}));
    }
};

// The new persons of a complete import are all confirmed by the file: none is released,
// whatever its lines say of the assignment (closed by the line, or by a second line of the
// person), and no mark is left behind; an employee (or a bare period) another computer adds
// meanwhile, its key among theirs, is not in the file and is released.
TEST_F(Import, KompletNieZwalniaNowychOsob)
{
    // A person of two lines: opened by the first, the second's assignment closed.
    const auto dwieLinie = [](const QString &nazwisko, const QString &pesel, const QString &kody2, const QString &od1,
                              const QString &od2, const QString &do2) {
        return QStringList{linia(QStringLiteral("S1,"), nazwisko, pesel, 1, od1),
                           linia(kody2, nazwisko, pesel, 1, od2, do2)};
    };
    const QString plik = plikZ(
        QStringList{linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                          QStringLiteral("2020-01-01")),
                    linia(QStringLiteral("S2,"), QStringLiteral("Ewa"), QStringLiteral("55555555555"), 2,
                          QStringLiteral("2020-01-01"), QStringLiteral("2023-12-31")),
                    linia(QString(), QStringLiteral("Cichy"), QStringLiteral("33333333333"), 1,
                          QStringLiteral("2020-01-01"))} // a line alone
        + dwieLinie(QStringLiteral("Filip"), QStringLiteral("66666666666"), QStringLiteral("S2,"),
                    QStringLiteral("2021-01-01"), QStringLiteral("2022-01-01"), QStringLiteral("2022-06-30"))
        + dwieLinie(QStringLiteral("Gaj"), QStringLiteral("77777777777"), QStringLiteral("S1,"),
                    QStringLiteral("2022-01-01"), QStringLiteral("2022-01-01"), QStringLiteral("2023-03-31")));
    const struct {
        const char *pesel;
        QStringList stanowiska;
        QStringList okresy;
    } kOsoby[] = {
        {"55555555555", {"11:2020-01-01..2023-12-31"}, {"2020-01-01.."}},
        {"66666666666", {"10:2021-01-01..", "11:2022-01-01..2022-06-30"}, {"2021-01-01.."}},
        {"77777777777", {"10:2022-01-01..2023-03-31"}, {"2022-01-01.."}},
        {"33333333333", {}, {"2020-01-01.."}},
        {"22222222222", {"11:2020-01-01..2024-05-10"}, {"2020-01-01..2024-05-10"}},
    };
    for (const ObcyWTrakcie::Co co : {ObcyWTrakcie::Nic, ObcyWTrakcie::Pracownik, ObcyWTrakcie::SamOkres}) {
        SCOPED_TRACE(int(co));
        ASSERT_TRUE(t.exec(QStringLiteral("ALTER SEQUENCE GenIdOsoby RESTART WITH 100")));
        ASSERT_TRUE(t.db().transaction());
        ImportZatrudn import(ustawienia(t, true));
        ObcyWTrakcie obcy(t, co);
        import.ustawObserwatora(&obcy);
        QBuffer bledy;
        bledy.open(QIODevice::WriteOnly);
        EXPECT_TRUE(import.ImportujPlik(plik.toUtf8(), bledy)) << bledy.data().toStdString();
        for (const auto &o : kOsoby) {
            const int osoba = osobaOPeselu(t, QString::fromLatin1(o.pesel));
            EXPECT_EQ(stanowiska(t, osoba), o.stanowiska) << o.pesel;
            EXPECT_EQ(okresy(t, osoba), o.okresy) << o.pesel;
        }
        if (co != ObcyWTrakcie::Nic) {
            ASSERT_GT(obcy.klucz, 100);
            EXPECT_LT(obcy.klucz, osobaOPeselu(t, QStringLiteral("77777777777")));
            EXPECT_EQ(stanowiska(t, obcy.klucz),
                      co == ObcyWTrakcie::Pracownik ? QStringList{"10:2023-01-01..2024-05-10"} : QStringList{});
            EXPECT_EQ(okresy(t, obcy.klucz), QStringList{"2023-01-01..2024-05-10"});
        }
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE Stat <> 0")).toInt(), 0);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE Stat <> 0")).toInt(), 0);
        ASSERT_TRUE(t.db().rollback());
        // The other computer's rows, committed, go before the next run draws the same keys.
        for (const char *sql : {"DELETE FROM OStanZatr WHERE IdPrac = ?", "DELETE FROM OPracow WHERE IdPrac = ?",
                                "DELETE FROM ODanOs WHERE IdOsoby = ?"})
            ASSERT_TRUE(t.exec(QString::fromLatin1(sql), {obcy.klucz}));
    }
}

TEST_F(Import, ZmianaObsadyOznaczaStanowiskoZSesja)
{
    // S2 was assessed on 2023-06-01 with Bednarz alone. Another woman there changes no
    // class; a man employed since 2020 does; a man on S1 (never assessed) flags nothing.
    dodajSesje(t, 1, 11, d(2023, 6, 1), true);
    ImportZatrudn import(ustawienia(t, false));
    QString k;
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S2,"), QStringLiteral("Ewa"), QStringLiteral("44444444444"), 2,
                                     QStringLiteral("2020-01-01")), k, 1)) << k.toStdString();
    EXPECT_EQ(flaga(t, 11), 0);
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S1,"), QStringLiteral("Ef"), QStringLiteral("55555555555"), 1,
                                     QStringLiteral("2020-01-01")), k, 2)) << k.toStdString();
    EXPECT_EQ(flaga(t, 10), 0);
    // Employed after the session: not counted at its date.
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S2,"), QStringLiteral("Ek"), QStringLiteral("66666666666"), 1,
                                     QStringLiteral("2024-01-01")), k, 3)) << k.toStdString();
    EXPECT_EQ(flaga(t, 11), 0);
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S2,"), QStringLiteral("Ek"), QStringLiteral("66666666666"), 1,
                                     QStringLiteral("2020-01-01")), k, 4)) << k.toStdString();
    EXPECT_EQ(flaga(t, 11), 1);
}

// A person new to the database counts at the session date by the one row the line gives:
// released before the session, nothing changes; employed over it, the men's class does.
TEST_F(Import, NowaOsobaZmieniaObsadeWDniuSesji)
{
    dodajSesje(t, 1, 11, d(2023, 6, 1), true);
    ImportZatrudn import(ustawienia(t, false));
    QString k;
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S2,"), QStringLiteral("Ek"), QStringLiteral("66666666666"), 1,
                                     QStringLiteral("2020-01-01"), QStringLiteral("2023-05-31")), k, 1)) << k.toStdString();
    EXPECT_EQ(flaga(t, 11), 0);
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S2,"), QStringLiteral("Ef"), QStringLiteral("77777777777"), 1,
                                     QStringLiteral("2023-06-01"), QStringLiteral("2023-06-01")), k, 2)) << k.toStdString();
    EXPECT_EQ(flaga(t, 11), 1);
}

// The decision of a line on a station with the person's rows there, as a table.
struct PrzypadekStanowiska {
    const char *opis;
    QList<std::pair<QDate, QDate>> wiersze;
    QString od;
    QString doDnia;
    QStringList wynik;      // rows of the person on S1 afterwards
    WynikOkresu decyzja;    // accepted, or why refused
};

class DecyzjaStanowiska : public ::testing::TestWithParam<PrzypadekStanowiska> {};

TEST_P(DecyzjaStanowiska, Wiersz)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    struktura(t);
    dodajOsobe(t, 1, 1, QStringLiteral("Adamski"), QStringLiteral("11111111111"));
    okresOtwarty(t, 1, d(2015, 1, 1));
    for (const auto &[od, doDnia] : GetParam().wiersze)
        przypisz(t, 1, 10, od, doDnia);

    ZapisPrzypisan zapis(t.db());
    QList<OkresNaStanowisku> wiersze = zapis.wiersze(1, 10);
    const WynikOkresu wynik = zapis.przyjmijOkres(1, 10, QDate::fromString(GetParam().od, Qt::ISODate),
                                                  QDate::fromString(GetParam().doDnia, Qt::ISODate), 7, wiersze);
    EXPECT_EQ(wynik, GetParam().decyzja);
    EXPECT_EQ(stanowiska(t, 1), GetParam().wynik);
    // The rows handed back are those stored (in any order): the import counts the staffing
    // from them.
    std::sort(wiersze.begin(), wiersze.end(), [](const auto &a, const auto &b) { return a.od < b.od; });
    EXPECT_EQ(wiersze, zapis.wiersze(1, 10));
    if (wynik == WynikOkresu::Przyjety) {
        EXPECT_GE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE Stat = 1 AND IdZawod = 7")).toInt(), 1);
    }
}

const WynikOkresu kPrzyjety = WynikOkresu::Przyjety;
const WynikOkresu kBrakInformacji = WynikOkresu::ZwolnieniePrzedPoczatkiem;
const WynikOkresu kBrakRekordu = WynikOkresu::BrakWiersza;

INSTANTIATE_TEST_SUITE_P(Import, DecyzjaStanowiska, ::testing::Values(
    PrzypadekStanowiska{"same start and open end confirms the row", {{d(2020, 1, 1), {}}}, "2020-01-01", "",
                        {"10:2020-01-01.."}, kPrzyjety},
    PrzypadekStanowiska{"later start closes the open row and adds one", {{d(2020, 1, 1), {}}}, "2022-01-01", "",
                        {"10:2020-01-01..2022-01-01", "10:2022-01-01.."}, kPrzyjety},
    PrzypadekStanowiska{"same start takes the release", {{d(2020, 1, 1), {}}}, "2020-01-01", "2021-06-30",
                        {"10:2020-01-01..2021-06-30"}, kPrzyjety},
    PrzypadekStanowiska{"release alone closes the open row", {{d(2020, 1, 1), {}}}, "", "2021-06-30",
                        {"10:2020-01-01..2021-06-30"}, kPrzyjety},
    PrzypadekStanowiska{"release before the open row's start is refused", {{d(2022, 1, 1), {}}}, "", "2021-06-30",
                        {"10:2022-01-01.."}, kBrakInformacji},
    PrzypadekStanowiska{"release without any row is refused", {}, "", "2021-06-30", {},
                        kBrakRekordu},
    PrzypadekStanowiska{"start after a closed row adds one", {{d(2020, 1, 1), d(2020, 12, 31)}}, "2021-01-01", "",
                        {"10:2020-01-01..2020-12-31", "10:2021-01-01.."}, kPrzyjety},
    PrzypadekStanowiska{"only rows inside the period give way",
                        {{d(2019, 1, 1), {}}, {d(2021, 1, 1), d(2021, 3, 1)}, {d(2023, 1, 1), d(2023, 2, 1)}},
                        "2020-01-01", "2022-01-01",
                        {"10:2019-01-01..2020-01-01", "10:2020-01-01..2022-01-01", "10:2023-01-01..2023-02-01"}, kPrzyjety},
    PrzypadekStanowiska{"without release rows after the start give way",
                        {{d(2020, 1, 1), {}}, {d(2021, 5, 1), d(2021, 6, 1)}}, "2020-01-01", "",
                        {"10:2020-01-01.."}, kPrzyjety},
    PrzypadekStanowiska{"start equal to release", {}, "2021-01-01", "2021-01-01", {"10:2021-01-01..2021-01-01"}, kPrzyjety},
    // No row of zero length: a release alone on the open row's start closes nothing.
    PrzypadekStanowiska{"release alone on the open row's start is refused", {{d(2021, 1, 1), {}}}, "", "2021-01-01",
                        {"10:2021-01-01.."},
                        kBrakRekordu}),
    [](const auto &info) { return nazwaPrzypadku(info.param.opis); });

// The decision's refusals as the import words them, with the line's number; nothing written.
TEST_F(Import, OdmowaOkresuNaStanowiskuMaTekstWiersza)
{
    ImportZatrudn import(ustawienia(t, false));
    QString k;
    // Cichy has no row on S2 a release could close.
    EXPECT_FALSE(import.Rozbior(linia(QStringLiteral("S2,"), QStringLiteral("Cichy"), QStringLiteral("33333333333"), 1,
                                      QString(), QStringLiteral("2021-06-30")), k, 4));
    EXPECT_EQ(k, QStringLiteral("Brak rekordu z danymi o zatrudnieniu pracownika, który opisany jest w wierszu : 4"));
    EXPECT_EQ(stanowiska(t, 3), QStringList());
    // Adamski's open row on S1 starts after the release.
    EXPECT_FALSE(import.Rozbior(linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                                      QString(), QStringLiteral("2019-06-30")), k, 5));
    EXPECT_EQ(k, QStringLiteral("Błąd danych: brak informacji w bazie o zatrudnieniu pracownika, który opisany jest"
                                " w wierszu nr: 5"));
    EXPECT_EQ(stanowiska(t, 1), QStringList{QStringLiteral("10:2020-01-01..")});
}

TEST_F(Import, OdmowyIWartosciWiazane)
{
    // A code two elements carry.
    dodajElement(t, 20, 1, 1, 1, QStringLiteral("DUP"));
    dodajElement(t, 21, 2, 2, 1, QStringLiteral("DUP"));
    UstawieniaImportu u = ustawienia(t, false);
    ImportZatrudn import(u);
    QString k;
    EXPECT_FALSE(import.Rozbior(linia(QStringLiteral("DUP,"), QStringLiteral("X"), QStringLiteral("55555555555"), 1,
                                      QStringLiteral("2024-01-01")), k, 7));
    EXPECT_EQ(k, QStringLiteral("Brak stanowiska o kodzie : DUP  lub też jednoznacznego przyporządkowania w strukturze"
                                " występującego w wierszu : 7"));
    // With its parent the path is unique; a path whose codes do not follow the parents is not.
    EXPECT_EQ(import.ZnajdzStanowisko({"W", "DUP"}), 21);
    EXPECT_EQ(import.ZnajdzStanowisko({"Z", "W", "DUP"}), 21);
    EXPECT_EQ(import.ZnajdzStanowisko({"Z", "DUP"}), 20);
    EXPECT_EQ(import.ZnajdzStanowisko({"S3", "DUP"}), 0);
    EXPECT_EQ(import.ZnajdzStanowisko({"W", "S1"}), 10);
    EXPECT_EQ(import.ZnajdzStanowisko({"S1"}), 10);
    EXPECT_EQ(import.ZnajdzStanowisko({"W"}), 0);

    // A quote in a value is a value like any other: nobody else is touched. In the PESEL it is
    // no PESEL, refused as the person windows refuse it.
    const QString zlosliwy = QStringLiteral("x' OR ''='");
    EXPECT_FALSE(import.Rozbior(linia(QString(), QStringLiteral("Hacker"), zlosliwy, 1, QStringLiteral("2024-01-01")), k, 8));
    EXPECT_EQ(k, QStringLiteral("Błąd w wierszu nr :8 - Numer PESEL musi składać się z 11 cyfr."));
    EXPECT_TRUE(import.Rozbior(linia(QString(), zlosliwy, QStringLiteral("44051401359"), 1, QStringLiteral("2024-01-01")), k, 8))
        << k.toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE Pesel = '44051401359'")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE Pesel = '44051401359'")).toString(), zlosliwy);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 1")).toString(), "Adamski");

    // Two persons of one identifier: the line cannot say which.
    dodajOsobe(t, 9, 1, QStringLiteral("Bliźniak"), QStringLiteral("11111111111"));
    EXPECT_FALSE(import.Rozbior(linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                                      QStringLiteral("2020-01-01")), k, 9));
    EXPECT_TRUE(k.startsWith(QStringLiteral("Błąd w wierszu nr :9 - "))) << k.toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 9")).toString(), "Bliźniak");
}

TEST_F(Import, ZmianaOsobyTylkoKolumnyZPliku)
{
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET NIP = '123', NEP = '9', TypPrac = 3, StopSl = 'kpt' WHERE IdOsoby = 1")));
    ImportZatrudn import(ustawienia(t, false));
    QString k;
    ASSERT_TRUE(import.Rozbior(linia(QStringLiteral("S1,"), QStringLiteral("Adamska"), QStringLiteral("11111111111"), 2,
                                     QStringLiteral("2020-01-01")), k, 1)) << k.toStdString();
    const QVariantList r = t.rows(QStringLiteral("SELECT Nazwisko, Plec, NIP, NEP, TypPrac, StopSl, Miejscow, UzytkUPDATE"
                                                 " FROM ODanOs WHERE IdOsoby = 1")).value(0);
    EXPECT_EQ(r, (QVariantList{"Adamska", 2, "123", "9", 3, "kpt", "Łódź", "ADMIN"}));
}

TEST_F(Import, BezStanowiskaZaleznieOdPrawa)
{
    const QString nowy = linia(QString(), QStringLiteral("Nowy"), QStringLiteral("66666666666"), 1, QStringLiteral("2024-03-01"));
    UstawieniaImportu u = ustawienia(t, false);
    u.aOsobWysw = 0;
    u.dostepDoElem = [](int) { return true; };
    QString k;
    EXPECT_FALSE(ImportZatrudn(u).Rozbior(nowy, k, 3));
    EXPECT_EQ(k, QStringLiteral("Błąd w wierszu nr :3 - nie określone przypisanie pracownika do stanowiska"));
    u.aOsobWysw = 2;
    EXPECT_TRUE(ImportZatrudn(u).Rozbior(nowy, k, 3)) << k.toStdString();
    const int id = osobaOPeselu(t, QStringLiteral("66666666666"));
    EXPECT_EQ(okresy(t, id), QStringList{"2024-03-01.."});
    EXPECT_TRUE(stanowiska(t, id).isEmpty());
}

TEST_F(Import, CzescStrukturyUzytkownika)
{
    // D works on S1 and S2, E only on S1; neither is in the file. The user sees Z, W, S1.
    dodajOsobe(t, 4, 1, QStringLiteral("Dudek"), QStringLiteral("44444444444"));
    dodajOsobe(t, 5, 1, QStringLiteral("Ernst"), QStringLiteral("55555555555"));
    przypisz(t, 4, 10, d(2021, 1, 1));
    przypisz(t, 4, 11, d(2021, 1, 1));
    przypisz(t, 5, 10, d(2021, 1, 1));
    okresOtwarty(t, 4, d(2021, 1, 1));
    okresOtwarty(t, 5, d(2021, 1, 1));
    UstawieniaImportu u = ustawienia(t, true);
    u.aOsobWysw = 0;
    u.dostepDoElem = [](int id) { return id == 1 || id == 2 || id == 10; };
    const Przebieg p = importuj(u, linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                                         QStringLiteral("2020-01-01")).toUtf8());
    ASSERT_TRUE(p.przyjety) << p.bledy.toStdString();
    EXPECT_EQ(stanowiska(t, 2), QStringList{"11:2020-01-01.."});          // on a station not seen
    EXPECT_EQ(okresy(t, 2), QStringList{"2020-01-01.."});
    EXPECT_EQ(stanowiska(t, 4), (QStringList{"10:2021-01-01..2024-05-10", "11:2021-01-01.."}));
    EXPECT_EQ(okresy(t, 4), QStringList{"2021-01-01.."});                 // still on S2
    EXPECT_EQ(stanowiska(t, 5), QStringList{"10:2021-01-01..2024-05-10"});
    EXPECT_EQ(okresy(t, 5), QStringList{"2021-01-01..2024-05-10"});
    EXPECT_EQ(okresy(t, 3), QStringList{"2020-01-01.."});                 // no station: not in his part
}

TEST_F(Import, KodowaniaDajaTenSamWynik)
{
    const QString tekst = linia(QStringLiteral("Z,W,S1,"), QStringLiteral("Żółć"), QStringLiteral("11111111111"), 1,
                                QStringLiteral("2020-01-01"))
        + QStringLiteral("\n   \n")
        + linia(QString(), QStringLiteral("Ślęzak"), QStringLiteral("77777777777"), 2, QStringLiteral("2023-01-01"))
        + QStringLiteral("\n");
    QString crlf = tekst;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray warianty[] = {tekst.toUtf8(), QByteArray("\xEF\xBB\xBF") + tekst.toUtf8(), toWindows1250(crlf)};
    QList<QVariantList> pierwszy;
    for (const QByteArray &dane : warianty) {
        ASSERT_TRUE(t.db().transaction());
        const Przebieg p = importuj(ustawienia(t, true), dane);
        EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
        const QList<QVariantList> wynik = t.rows(QStringLiteral(
            "SELECT IdOsoby, Nazwisko, Imie, Pesel, Plec, Miejscow, Wojew, DataUr FROM ODanOs ORDER BY IdOsoby"));
        if (pierwszy.isEmpty())
            pierwszy = wynik;
        EXPECT_EQ(wynik, pierwszy);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 1")).toString(), QStringLiteral("Żółć"));
        ASSERT_TRUE(t.db().rollback());
        ASSERT_TRUE(t.exec(QStringLiteral("ALTER SEQUENCE GenIdOsoby RESTART WITH 100")));
    }
}

// The program's own export (Windows-1250) comes back unchanged, every Polish letter in both
// cases among it; so does a file of nothing but the upper-case pairs whose bytes are also
// valid UTF-8 ("ÓŁ" is a Cyrillic letter there).
TEST_F(Import, WlasnyEksportWracaBezZmian)
{
    struct Przypadek {
        const char *opis;
        QString nazwisko1, imie1, nazwisko2;
        bool poprawneUtf8; // the exported bytes happen to be valid UTF-8
    };
    const Przypadek przypadki[] = {
        {"pairs only", "PÓŁTORAK", "WĘŁNA", "NÓŻ-KRÓŚ", true},
        {"every letter", "ĄĆĘŁŃÓŚŹŻ", "ąćęłńóśźż", "SPÓŁKA-ŁĘŻ", false},
    };
    QTemporaryDir katalog;
    for (const Przypadek &c : przypadki) {
        SCOPED_TRACE(c.opis);
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = ?, Imie = ? WHERE IdOsoby = 1"), {c.nazwisko1, c.imie1}));
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = ? WHERE IdOsoby = 2"), {c.nazwisko2}));
        UstawieniaEksportu e;
        e.db = t.db();
        const EksportZatrudnionych eksport = brym::Zapis(e);
        ASSERT_TRUE(eksport.odrzuceni.isEmpty()) << eksport.odrzuceni.join('|').toStdString();
        const QString sciezka = katalog.filePath(QStringLiteral("dane.txt"));
        ASSERT_TRUE(zapiszLinie(sciezka, eksport.linie));
        QFile plik(sciezka);
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
        const QByteArray bajty = plik.readAll();
        EXPECT_EQ(QByteArrayView(bajty).isValidUtf8(), c.poprawneUtf8);

        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = 'X', Imie = 'Y' WHERE IdOsoby IN (1, 2)")));
        ASSERT_TRUE(t.db().transaction());
        const Przebieg p = importuj(ustawienia(t, false), bajty);
        EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
        ASSERT_TRUE(t.db().commit());
        EXPECT_EQ(t.rows(QStringLiteral("SELECT Nazwisko, Imie FROM ODanOs WHERE IdOsoby IN (1, 2) ORDER BY IdOsoby")),
                  (QList<QVariantList>{{c.nazwisko1, c.imie1}, {c.nazwisko2, QStringLiteral("I2")}}));
    }
}

// A line without codes: confirms the person's open rows or closes them with its release;
// a release for a person with no open row is refused, and a complete file keeps every
// person it confirmed.
TEST_F(Import, LiniaBezKodow)
{
    UstawieniaImportu u = ustawienia(t, true);
    // Cichy has no station at all: a release cannot close anything.
    {
        ImportZatrudn import(u);
        QString k;
        ASSERT_TRUE(t.db().transaction());
        EXPECT_FALSE(import.Rozbior(linia(QString(), QStringLiteral("Cichy"), QStringLiteral("33333333333"), 1, QString(),
                                          QStringLiteral("2024-01-31")), k, 6));
        EXPECT_EQ(k, QStringLiteral("Błąd danych: brak informacji w bazie o zatrudnieniu pracownika, który opisany jest"
                                    " w wierszu nr: 6"));
        ASSERT_TRUE(t.db().rollback());
    }
    // Confirmed without codes in a complete file: his period stays open; Adamski's line
    // releases him from S1.
    ASSERT_TRUE(t.db().transaction());
    const Przebieg p = importuj(u, (linia(QString(), QStringLiteral("Cichy"), QStringLiteral("33333333333"), 1,
                                          QStringLiteral("2020-01-01")) + "\n"
                                    + linia(QString(), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                                            QString(), QStringLiteral("2024-01-31")) + "\n"
                                    + linia(QStringLiteral("S2,"), QStringLiteral("Bednarz"), QStringLiteral("22222222222"), 2,
                                            QStringLiteral("2020-01-01")) + "\n")
                                       .toUtf8());
    EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
    ASSERT_TRUE(t.db().commit());
    EXPECT_EQ(okresy(t, 3), QStringList{"2020-01-01.."});
    EXPECT_EQ(stanowiska(t, 1), QStringList{"10:2020-01-01..2024-01-31"});
    EXPECT_EQ(okresy(t, 2), QStringList{"2020-01-01.."});
}

// A known person whose period in the enterprise is closed comes back in a complete file: the
// line opens a new period beside the closed one, without station codes (written alone) as
// with them (the statement of persons).
TEST_F(Import, PowrotOsobyOtwieraNowyOkres)
{
    const QDateTime koniec(d(2021, 12, 31), QTime(0, 0));
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OPracow SET DataZak = ? WHERE IdPrac = 1"), {koniec}));
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OStanZatr SET DataZwol = ? WHERE IdPrac = 1"), {koniec}));
    const struct {
        const char *kody;
        QStringList stanowiska;
    } kPrzypadki[] = {
        {"", {"10:2020-01-01..2021-12-31"}},
        {"S1,", {"10:2020-01-01..2021-12-31", "10:2024-03-01.."}},
    };
    for (const auto &c : kPrzypadki) {
        SCOPED_TRACE(c.kody);
        ASSERT_TRUE(t.db().transaction());
        const Przebieg p = importuj(ustawienia(t, true), linia(QString::fromLatin1(c.kody), QStringLiteral("Adamski"),
                                                               QStringLiteral("11111111111"), 1,
                                                               QStringLiteral("2024-03-01")).toUtf8());
        EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
        EXPECT_EQ(okresy(t, 1), (QStringList{"2020-01-01..2021-12-31", "2024-03-01.."}));
        EXPECT_EQ(stanowiska(t, 1), c.stanowiska);
        ASSERT_TRUE(t.db().rollback());
    }
}

// A line matching an existing person by the identifier of persons updates that person, for
// each of the three identifiers; nobody is added.
TEST_F(Import, OsobaWgKazdegoIdentyfikatora)
{
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET NIP = '5260001246', NEP = 'N-1' WHERE IdOsoby = 1")));
    // Another person holds, in the other columns, the values the line gives.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET NIP = 'N-1', NEP = '5260001246', Pesel = '5260001246' WHERE IdOsoby = 2")));
    const int osob = t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt();
    for (int unik : {1, 2, 3}) {
        SCOPED_TRACE(unik);
        UstawieniaImportu u = ustawienia(t, false);
        u.uklad.identPracow = 7;
        u.uklad.unikPracow = unik;
        // NEP, surname, first name, PESEL, sex, ..., NIP: all three identifiers of person 1.
        const QString l = QStringLiteral("S1,|,N-1,Adamski-%1,Jan,11111111111,1,Adam,1980-05-17,Łódź,2020-01-01,,,"
                                         "5260001246,90-001,Łódź,łódzkie,Długa,1,2,1,ABC").arg(unik);
        ASSERT_TRUE(t.db().transaction());
        const Przebieg p = importuj(u, l.toUtf8());
        EXPECT_TRUE(p.przyjety) << p.bledy.toStdString();
        ASSERT_TRUE(t.db().commit());
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 1")).toString(),
                  QStringLiteral("Adamski-%1").arg(unik));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 2")).toString(), QStringLiteral("Bednarz"));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), osob);
    }
}

// The encoding is decided for the whole file; a line that cannot be decoded or holds a
// control or format character is refused with its reason and writes nothing.
struct PrzypadekKodowania {
    const char *opis;
    QByteArray plik;
    const char *nazwisko1; // surnames of persons 1 and 2 afterwards (in the open transaction)
    const char *nazwisko2;
    QStringList komunikaty; // messages of the refused lines
};

QByteArray utf8(const QString &t) { return t.toUtf8(); }

const QString kLiteraUtf8 = QStringLiteral("litera w kodowaniu UTF-8 w pliku w kodowaniu Windows-1250");

QString liniaOsoby(int osoba, const QString &nazwisko)
{
    return osoba == 1 ? linia(QStringLiteral("S1,"), nazwisko, QStringLiteral("11111111111"), 1, QStringLiteral("2020-01-01"))
                      : linia(QStringLiteral("S2,"), nazwisko, QStringLiteral("22222222222"), 2, QStringLiteral("2020-01-01"));
}

// The line without a letter above ASCII in its other fields.
QString bezPolskichPol(QString linia)
{
    return linia.replace(QStringLiteral("Łódź"), QStringLiteral("Lodz"))
        .replace(QStringLiteral("łódzkie"), QStringLiteral("lodzkie"))
        .replace(QStringLiteral("Długa"), QStringLiteral("Dluga"));
}

QByteArray utf16(const QString &t)
{
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : t)
        b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
}

class Kodowanie : public ::testing::TestWithParam<PrzypadekKodowania> {};

TEST_P(Kodowanie, Wiersze)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    struktura(t);
    dwieOsobyNaStanowiskach(t);
    ASSERT_TRUE(t.db().transaction());
    const Przebieg p = importuj(ustawienia(t, false), GetParam().plik);
    QStringList komunikaty;
    const QStringList linieBledow = p.bledy.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 2 < linieBledow.size(); i += 3) {
        komunikaty << linieBledow[i].chopped(3); // " : " ends the message
        EXPECT_TRUE(linieBledow[i + 1].startsWith(QStringLiteral("      ")));
        EXPECT_EQ(linieBledow[i + 2], QStringLiteral(" "));
    }
    EXPECT_EQ(komunikaty, GetParam().komunikaty) << p.bledy.toStdString();
    EXPECT_EQ(p.przyjety, GetParam().komunikaty.isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 1")).toString(),
              QString::fromUtf8(GetParam().nazwisko1));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = 2")).toString(),
              QString::fromUtf8(GetParam().nazwisko2));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 2);
    ASSERT_TRUE(t.db().rollback());
}

INSTANTIATE_TEST_SUITE_P(Import, Kodowanie, ::testing::Values(
    PrzypadekKodowania{"UTF-8", utf8(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n"), "Łuczak", "Bednarz", {}},
    PrzypadekKodowania{"Windows-1250", toWindows1250(liniaOsoby(1, QStringLiteral("Łuczak")) + "\r\n"), "Łuczak", "Bednarz", {}},
    // One encoding for the whole file, by the lines that read as a name one way only: a line
    // of each leaves it undecided, and each line, readable one way only, is read so.
    PrzypadekKodowania{"mixed lines",
                       utf8(liniaOsoby(1, QStringLiteral("Łuczak")) + "\r\n")
                           + toWindows1250(liniaOsoby(2, QStringLiteral("Źródlana")) + "\r\n"),
                       "Łuczak", "Źródlana", {}},
    // The stray byte's line looks like UTF-8 too: the file is UTF-8, that line refused.
    PrzypadekKodowania{"UTF-8 with one stray byte",
                       utf8(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n")
                           + utf8(liniaOsoby(2, QStringLiteral("Źródlana"))).replace("ABC", "AB\xA0" "C") + "\n",
                       "Łuczak", "Bednarz",
                       {"Błąd w wierszu nr :2 - bajt o kodzie 0xA0 błędny w kodowaniu UTF-8"}},
    PrzypadekKodowania{"a BOM", "\xEF\xBB\xBF" + utf8(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n"), "Łuczak",
                       "Bednarz", {}},
    // A foreign name alone in UTF-8, nothing Polish in the file: read, not refused as a
    // line of both encodings nor read as Windows-1250.
    PrzypadekKodowania{"UTF-8 of a foreign name alone", utf8(bezPolskichPol(liniaOsoby(1, QStringLiteral("MÜLLER"))) + "\n"),
                       "MÜLLER", "Bednarz", {}},
    // Windows-1250 capitals that are valid UTF-8 in a UTF-8 file: refused, never "M\u034AEK".
    PrzypadekKodowania{"Windows-1250 in a UTF-8 file",
                       "\xEF\xBB\xBF" + utf8(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n")
                           + toWindows1250(bezPolskichPol(liniaOsoby(2, QStringLiteral("MÍŠEK"))) + "\n"),
                       "Łuczak", "Bednarz",
                       {"Błąd w wierszu nr :2 - litera w kodowaniu Windows-1250 w pliku w kodowaniu UTF-8"}},
    // Names of other Latin alphabets and the signs names hold, in UTF-8 without a mark: read
    // exactly, never as their Windows-1250 ("DĆ°Ćˇng", "DÂ´ANGELO") nor refused.
    PrzypadekKodowania{"Vietnamese names in UTF-8",
                       utf8(bezPolskichPol(liniaOsoby(1, QStringLiteral("Dương"))) + "\n"
                            + bezPolskichPol(liniaOsoby(2, QStringLiteral("Nguyễn"))) + "\n"),
                       "Dương", "Nguyễn", {}},
    PrzypadekKodowania{"acute accents for apostrophes in UTF-8",
                       utf8(bezPolskichPol(liniaOsoby(1, QStringLiteral("D´ANGELO"))) + "\n"
                            + bezPolskichPol(liniaOsoby(2, QStringLiteral("O´NEILL"))) + "\n"),
                       "D´ANGELO", "O´NEILL", {}},
    PrzypadekKodowania{"no-break spaces in UTF-8",
                       utf8(bezPolskichPol(liniaOsoby(1, QStringLiteral("KOWALSKI\u00A0JAN"))) + "\n"
                            + bezPolskichPol(liniaOsoby(2, QStringLiteral("NOWAK\u00A0ANNA"))) + "\n"),
                       "KOWALSKI\u00A0JAN", "NOWAK\u00A0ANNA", {}},
    // Windows-1250 whose bytes are UTF-8 of "ḄA" (a letter of no name): read as written.
    PrzypadekKodowania{"Windows-1250 that is UTF-8 of no name",
                       toWindows1250(liniaOsoby(1, QStringLiteral("BĚŁA WODA")) + "\r\n"), "BĚŁA WODA", "Bednarz", {}},
    // Windows-1250 "Gęś" and a no-break space are valid UTF-8 ("G꜠Nowak"): a byte-order mark
    // does not make them a name.
    PrzypadekKodowania{"Windows-1250 that is UTF-8 of a sign after a BOM",
                       "\xEF\xBB\xBF" + utf8(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n")
                           + toWindows1250(bezPolskichPol(liniaOsoby(2, QStringLiteral("Gęś\u00A0Nowak"))) + "\n"),
                       "Łuczak", "Bednarz",
                       {"Błąd w wierszu nr :2 - litera w kodowaniu Windows-1250 w pliku w kodowaniu UTF-8"}},
    PrzypadekKodowania{"a byte undefined in Windows-1250",
                       toWindows1250(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n")
                           + toWindows1250(liniaOsoby(2, QStringLiteral("Źródlana"))).replace(
                               toWindows1250(QStringLiteral("Ź")), "\x81") + "\n",
                       "Łuczak", "Bednarz",
                       {"Błąd w wierszu nr :2 - znak o kodzie 0x81 nieznany w kodowaniu Windows-1250"}},
    PrzypadekKodowania{"a leading undefined byte", "\x98" + toWindows1250(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n"),
                       "Adamski", "Bednarz",
                       {"Błąd w wierszu nr :1 - znak o kodzie 0x98 nieznany w kodowaniu Windows-1250"}},
    PrzypadekKodowania{"DEL", toWindows1250(liniaOsoby(2, QStringLiteral("Be\x7F" "d")) + "\n"), "Adamski", "Bednarz",
                       {"Błąd w wierszu nr :1 - znak sterujący o kodzie 0x7F w wierszu"}},
    PrzypadekKodowania{"a C1 control", utf8(liniaOsoby(2, QStringLiteral("Be\u0085d")) + "\n"), "Adamski", "Bednarz",
                       {"Błąd w wierszu nr :1 - znak sterujący o kodzie 0x85 w wierszu"}},
    PrzypadekKodowania{"a zero-width space", utf8(liniaOsoby(2, QStringLiteral("Be\u200Bd")) + "\n"), "Adamski",
                       "Bednarz", {"Błąd w wierszu nr :1 - znak formatujący o kodzie 0x200B w wierszu"}},
    PrzypadekKodowania{"a NUL", utf8(liniaOsoby(1, QStringLiteral("Łu")) + "\n") + utf8(liniaOsoby(2, QStringLiteral("Bed"))).replace("Bed", QByteArray("Be\0d", 4)),
                       "Łu", "Bednarz", {"Błąd w wierszu nr :2 - znak NUL w wierszu"}},
    PrzypadekKodowania{"another control character", toWindows1250(liniaOsoby(2, QStringLiteral("Be\x1b" "d")) + "\n"),
                       "Adamski", "Bednarz", {"Błąd w wierszu nr :1 - znak sterujący o kodzie 0x1B w wierszu"}},
    PrzypadekKodowania{"UTF-16", utf16(liniaOsoby(1, QStringLiteral("Łuczak")) + "\n"), "Adamski", "Bednarz",
                       {"Błąd w wierszu nr :1 - znak NUL w wierszu", "Błąd w wierszu nr :2 - znak NUL w wierszu"}}),
    [](const auto &info) { return nazwaPrzypadku(info.param.opis); });

TEST(ImportListy, WpisBleduMaTrzyLinie)
{
    // A database error of several lines and a line with a control character keep the layout.
    EXPECT_EQ(ImportZatrudn::wpisBledu(QStringLiteral("Błąd w wierszu nr :3 - violation\nof FOREIGN KEY\r\nOPracow"),
                                       QStringLiteral("a\rb")),
              QStringLiteral("Błąd w wierszu nr :3 - violation of FOREIGN KEY OPracow : \r\n      a\uFFFDb\r\n \r\n").toUtf8());
}

// The import of a file of many short lines holds what the line decoder holds, a few times
// the file: 4 MB of lines with nothing in them (a complete file: refused as naming nobody), of
// blank lines before a refused line and of refused lines "A,B" among blank ones (the listing
// going to a file, as the window has it) peak at under ten times the file (an object of each
// line held: 30 to 70 times). The listing numbers the lines of the file, blank ones counted.
TEST_F(Import, WieleKrotkichWierszyWPamieci)
{
    constexpr int kBajtow = 4 * 1024 * 1024;
    struct Przypadek {
        const char *nazwa;
        bool komplet;
        QByteArray powtarzane; // repeated up to kBajtow
        QByteArray koniec;     // after them
        int odrzuconych;       // of the file's lines, the last refused: -1 none
        ImportZatrudn::Przerwanie przerwanie;
    };
    const QByteArray pusty("\r\n");
    const QList<Przypadek> przypadki = {
        {"complete, empty lines", true, pusty, {}, 0, ImportZatrudn::Przerwanie::PustyPlik},
        {"empty lines, one refused", false, pusty, "A,B\r\n", 1, ImportZatrudn::Przerwanie::Brak},
        {"refused among empty lines", false, "A,B\r\n\r\n", {}, (kBajtow + 6) / 7, ImportZatrudn::Przerwanie::Brak},
    };
    QTemporaryDir katalog;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QFile plik(katalog.filePath(QStringLiteral("dane.txt")));
        const qsizetype linii = writeRepeated(plik.fileName(), p.powtarzane, p.koniec, kBajtow);
        ASSERT_GE(linii, 0);
        const qint64 rozmiar = plik.size();
        QFile bledy(katalog.filePath(QStringLiteral("bledy.txt")));
        ImportZatrudn import(ustawienia(t, p.komplet));
        bool przyjety = true;
        ASSERT_TRUE(t.db().transaction());
        const long przyrost = przyrostSzczytuPamieci([&] {
            ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
            ASSERT_TRUE(bledy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            przyjety = import.ImportujPlik(plik, bledy);
            plik.close();
            bledy.close();
        });
        ASSERT_TRUE(t.db().rollback());
        if (przyrost < 0)
            GTEST_SKIP() << "the peak of the resident set cannot be reset here";
        EXPECT_FALSE(przyjety);
        EXPECT_EQ(import.przerwanie(), p.przerwanie);
        EXPECT_EQ(import.odrzucone(), p.odrzuconych);
        EXPECT_LT(przyrost * 1024.0, 10.0 * double(rozmiar)) << "kilobytes at the peak: " << przyrost;
        if (p.odrzuconych == 0)
            continue;
        // The last entry of the listing names the last line refused.
        ASSERT_TRUE(bledy.open(QIODevice::ReadOnly));
        bledy.seek(std::max<qint64>(0, bledy.size() - 300));
        const QString koncowka = QString::fromUtf8(bledy.readAll());
        const int ostatni = int(linii) - (p.koniec.isEmpty() ? 1 : 0);
        EXPECT_EQ(koncowka.mid(koncowka.lastIndexOf(QStringLiteral("Błąd w wierszu nr :"))).toStdString(),
                  QStringLiteral("Błąd w wierszu nr :%1. Zła ilość danych. : \r\n      A,B\r\n \r\n").arg(ostatni).toStdString());
    }
}

// The window over the test database, as the opener shows it.
class OknoImportu : public Import {
protected:
    void SetUp() override
    {
        Import::SetUp();
        ensureRecordsApplication();
        SrodowiskoOsob &e = noweSrodowisko(t.db(), QStringLiteral("ADMIN"));
        (void)e;
        brym::opcjeModulu().KZS = 2;
        okno = new TfrmWczytZatr;
    }
    void TearDown() override
    {
        delete okno;
        srodowiskoOsob() = SrodowiskoOsob{};
        Openers::unregisterOpener(opener::kListaBledow);
    }

    QString zapisz(const QString &nazwa, const QByteArray &dane)
    {
        const QString sciezka = katalog.filePath(nazwa);
        QFile f(sciezka);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
        return sciezka;
    }

    int osob() { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(); }

    QTemporaryDir katalog;
    TfrmWczytZatr *okno = nullptr;
};

TEST_F(OknoImportu, JedenBlednyWierszNicNieZapisuje)
{
    QString tekst;
    for (int i = 0; i < 1000; ++i)
        tekst += linia(QStringLiteral("S3,"), QStringLiteral("Osoba%1").arg(i), QStringLiteral("9%1").arg(i, 10, 10, QLatin1Char('0')),
                       1 + i % 5, QStringLiteral("2023-01-01"))
            + QStringLiteral("\r\n");
    const QString zly = linia(QStringLiteral("S3,"), QStringLiteral("Zły"), QStringLiteral("88888888888"), 7, QStringLiteral("2023-01-01"));
    tekst += zly + QStringLiteral("\r\n");
    const QString plik = zapisz(QStringLiteral("dane.txt"), tekst.toUtf8());
    const int przed = osob();

    MessageRecorder rec;
    rec.scriptAnswers({Answer::Yes, Answer::Yes});
    QStringList pokazane;
    zarejestrujOknaImportu([&](QDialog *o) {
        pokazane << SKLADNIK(static_cast<TfrmBlad *>(o), TfrmBlad, REBlad)->toPlainText();
        return 0;
    });
    ASSERT_TRUE(okno->przygotuj());
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik);
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();

    const QString bledy = plikRoboczy(QStringLiteral("BRYM_BL.TXT"));
    QFile f(bledy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("Błąd w wierszu nr :1001 - błędna wartość kodu płci : \r\n      ") + zly + QStringLiteral("\r\n \r\n"));
    ASSERT_EQ(rec.messages().size(), 2);
    EXPECT_EQ(rec.messages()[0].caption, QStringLiteral("Import danych osobowych - dane kompletne ???"));
    EXPECT_EQ(rec.messages()[1].caption, QStringLiteral("Import danych osobowych"));
    EXPECT_EQ(rec.messages()[1].text, QStringLiteral("Błędne wiersze zostały zapisane do pliku : ") + QFileInfo(bledy).absoluteFilePath()
                                          + QStringLiteral("\rŻadne dane z pliku tekstowego nie zostały wczytane do bazy danych !!!"
                                                           "\rPokazać zawartość pliku z błędami ?"));
    ASSERT_EQ(pokazane.size(), 1);
    EXPECT_TRUE(pokazane[0].startsWith(QStringLiteral("Błąd w wierszu nr :1001")));
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, lbZatr)->text(), QStringLiteral("Nie wczytano danych !!!"));
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, lbZatr)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, eNrWr)->text(), QStringLiteral("BŁĄD"));
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bOk)->isEnabled());
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());

    // Cancel asks nothing and rolls everything back; OK could not commit anyway.
    rec.clear();
    SKLADNIK(okno, TfrmWczytZatr, bAnuluj)->click();
    EXPECT_TRUE(rec.messages().isEmpty());
    EXPECT_EQ(okno->result(), QDialog::Rejected);
    okno->zakoncz(QDialog::Accepted);
    EXPECT_EQ(osob(), przed);
    EXPECT_EQ(stanowiska(t, 2), QStringList{"11:2020-01-01.."});
}

// "Importuj" waits for a file: disabled until one is chosen, through the open dialog.
TEST_F(OknoImportu, ImportujCzekaNaWybranyPlik)
{
    const QString plik = zapisz(QStringLiteral("dane.txt"),
        toWindows1250(linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                            QStringLiteral("2020-01-01")) + QStringLiteral("\r\n")));
    MessageRecorder rec;
    DialogRecorder dialogi;
    ASSERT_TRUE(okno->przygotuj());
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());
    EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bWybierzPlik)->isEnabled());

    dialogi.queueAnswers({QString(), plik}); // first cancelled, then the file chosen
    SKLADNIK(okno, TfrmWczytZatr, bWybierzPlik)->click(); // cancelled: still nothing to import
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());

    SKLADNIK(okno, TfrmWczytZatr, bWybierzPlik)->click();
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, ePlik)->text(), plik);
    EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());

    // Once the import ran, neither comes back, whatever the file box shows.
    rec.scriptAnswers({Answer::Yes});
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik + QStringLiteral("x"));
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());

    // Shown again, the window keeps the file it had and offers it.
    okno->zakoncz(QDialog::Rejected);
    ASSERT_TRUE(okno->przygotuj());
    EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());
    okno->zakoncz(QDialog::Rejected);
}

TEST_F(OknoImportu, PoprawnyPlikZatwierdzanyOk)
{
    const QString plik = zapisz(QStringLiteral("dane.txt"),
        toWindows1250(linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1,
                            QStringLiteral("2020-01-01")) + QStringLiteral("\r\n")));
    MessageRecorder rec;
    ASSERT_TRUE(okno->przygotuj());
    SKLADNIK(okno, TfrmWczytZatr, rgTypOper)->setItemIndex(1);
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik);
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
    EXPECT_EQ(rec.messages().value(0).caption, QStringLiteral("Import danych osobowych - dane uzupełniające ???"));
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, lbZatr)->text(), QStringLiteral("Dane wczytano poprawnie !!!"));
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, eNrWr)->text(), QStringLiteral("KONIEC"));
    EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bOk)->isEnabled());

    // Cancel with OK possible asks; No keeps the window and its work.
    rec.clear();
    rec.scriptAnswers({Answer::No});
    okno->setResult(-1);
    SKLADNIK(okno, TfrmWczytZatr, bAnuluj)->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Czy anulować import danych do bazy?"));
    EXPECT_EQ(okno->result(), -1);
    SKLADNIK(okno, TfrmWczytZatr, bOk)->click();
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    okno->zakoncz(okno->result());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OZatrudn WHERE Rok = 2024")).toInt(), 5);
    EXPECT_EQ(stanowiska(t, 2), QStringList{"11:2020-01-01.."});
}

TEST_F(OknoImportu, BladWTrakcieWylaczaOk)
{
    const QString plik = zapisz(QStringLiteral("dane.txt"),
        linia(QStringLiteral("S1,"), QStringLiteral("Adamski"), QStringLiteral("11111111111"), 1, QStringLiteral("2020-01-01")).toUtf8());
    wstawianieZawodzi(t, "OZatrudn"); // the recount after the lines fails
    MessageRecorder rec;
    ASSERT_TRUE(okno->przygotuj());
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik);
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("blad testowy"))) << rec.last().toStdString();
    EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bOk)->isEnabled());
    EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, eNrWr)->text(), QStringLiteral("BŁĄD"));
    okno->zakoncz(QDialog::Accepted);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE DataZak IS NOT NULL")).toInt(), 0);
}

// A complete file naming nobody would release everyone: refused with our own text, no
// listing offered, nothing written; a supplement of nothing changes nothing and passes.
TEST_F(OknoImportu, PustyPlikKompletnyOdrzucony)
{
    const QByteArray pliki[] = {QByteArray(), QByteArray("\r\n  \r\n\t\n\n")};
    for (const QByteArray &dane : pliki) {
        SCOPED_TRACE(dane.size());
        MessageRecorder rec;
        rec.scriptAnswers({Answer::Yes});
        ASSERT_TRUE(okno->przygotuj());
        SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(zapisz(QStringLiteral("pusty.txt"), dane));
        SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
        ASSERT_EQ(rec.messages().size(), 2);
        EXPECT_EQ(rec.messages()[1].kind, MessageKind::Warning);
        EXPECT_EQ(rec.messages()[1].text, QString::fromUtf8(ImportZatrudn::kBrakDanych));
        EXPECT_FALSE(SKLADNIK(okno, TfrmWczytZatr, bOk)->isEnabled());
        EXPECT_EQ(SKLADNIK(okno, TfrmWczytZatr, eNrWr)->text(), QStringLiteral("BŁĄD"));
        okno->zakoncz(QDialog::Accepted);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE DataZwol IS NULL")).toInt(), 3);
        EXPECT_EQ(stanowiska(t, 1), QStringList{"10:2020-01-01.."});
    }
    ASSERT_TRUE(t.db().transaction());
    EXPECT_TRUE(importuj(ustawienia(t, false), QByteArray("\r\n")).przyjety);
    ASSERT_TRUE(t.db().rollback());
}

// The largest resident set the process has had, in kilobytes.
long szczytPamieci()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// A file of one line of 200 MB is refused without being held, and its listing shows only the
// start of the line.
TEST_F(OknoImportu, OlbrzymiWierszOdrzuconyBezWczytaniaGo)
{
    const QString plik = katalog.filePath(QStringLiteral("olbrzymi.txt"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray megabajt(1 << 20, 'x');
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(f.write(megabajt), megabajt.size());
        f.write("\r\n");
    }
    const long przed = szczytPamieci();
    MessageRecorder rec;
    rec.scriptAnswers({Answer::Yes, Answer::No});
    ASSERT_TRUE(okno->przygotuj());
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(plik);
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
    EXPECT_LT(szczytPamieci() - przed, 32 * 1024) << "kilobytes more at the peak";
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("Błędne wiersze zostały zapisane do pliku : ")));
    QFile bledy(plikRoboczy(QStringLiteral("BRYM_BL.TXT")));
    ASSERT_TRUE(bledy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(bledy.readAll()),
              QStringLiteral("Błąd w wierszu nr :1 - wiersz dłuższy niż 65536 bajtów : \r\n      ")
                  + QString(kPoczatekDlugiegoWiersza, QLatin1Char('x')) + QStringLiteral("\r\n \r\n"));
    okno->zakoncz(QDialog::Accepted);
    EXPECT_EQ(osob(), 3);
}

TEST_F(OknoImportu, IdentyfikatorPozaUzyciemOdmowionyOdRazu)
{
    srodowiskoOsob().unikPracow = 2; // NIP, which is not in use
    MessageRecorder rec;
    ASSERT_TRUE(okno->przygotuj());
    SKLADNIK(okno, TfrmWczytZatr, ePlik)->setText(zapisz(QStringLiteral("dane.txt"), "x"));
    SKLADNIK(okno, TfrmWczytZatr, bbImport)->click();
    EXPECT_EQ(rec.texts(), QStringList{"Proszę wskazać numer jednoznacznie identyfikujący pracownika!"});
    EXPECT_TRUE(SKLADNIK(okno, TfrmWczytZatr, bbImport)->isEnabled());
    okno->zakoncz(QDialog::Rejected);
}

} // namespace

// A new person's line whose write the database refuses: the line is refused with the
// database's own text, and what stays written and the keys drawn are those of the writes
// made one by one (the person, then the period, then the assignment; one key per person).
struct OdmowaZapisu {
    const char *opis;
    const char *ograniczenie; // refuses the rows of the first new person (key 101)
    bool okres;               // the enterprise period stays written
};

class ImportOdmowaZapisu : public Import, public ::testing::WithParamInterface<OdmowaZapisu> {};

TEST_P(ImportOdmowaZapisu, JakZapisyPoKolei)
{
    const OdmowaZapisu &p = GetParam();
    ASSERT_TRUE(t.exec(QString::fromUtf8(p.ograniczenie)));
    const QString pierwsza = linia(QStringLiteral("S3,"), QStringLiteral("Nowak"), QStringLiteral("44444444444"), 1,
                                   QStringLiteral("2020-01-01"));
    const QString druga = linia(QStringLiteral("S3,"), QStringLiteral("Kowal"), QStringLiteral("55555555555"), 1,
                                QStringLiteral("2022-01-01"), QStringLiteral("2022-12-31"));
    const Przebieg wynik = importuj(ustawienia(t, false), (pierwsza + QStringLiteral("\r\n") + druga).toUtf8());
    EXPECT_FALSE(wynik.przyjety);
    EXPECT_TRUE(wynik.bledy.startsWith(QStringLiteral("Błąd w wierszu nr :1 - "))) << wynik.bledy.toStdString();
    EXPECT_TRUE(wynik.bledy.contains(QStringLiteral("CHK_ODMOWA"), Qt::CaseInsensitive)) << wynik.bledy.toStdString();
    EXPECT_TRUE(wynik.bledy.endsWith(pierwsza + QStringLiteral("\r\n \r\n"))) << wynik.bledy.toStdString();
    EXPECT_EQ(osobaOPeselu(t, QStringLiteral("44444444444")), 101);
    EXPECT_EQ(okresy(t, 101), p.okres ? QStringList{QStringLiteral("2020-01-01..")} : QStringList{});
    EXPECT_EQ(stanowiska(t, 101), QStringList{});
    // The next new person takes the next key.
    EXPECT_EQ(osobaOPeselu(t, QStringLiteral("55555555555")), 102);
    EXPECT_EQ(stanowiska(t, 102), QStringList{QStringLiteral("12:2022-01-01..2022-12-31")});
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportOdmowaZapisu,
    ::testing::Values(
        OdmowaZapisu{"period", "ALTER TABLE OStanZatr ADD CONSTRAINT CHK_ODMOWA CHECK (IdPrac <> 101)", false},
        OdmowaZapisu{"assignment", "ALTER TABLE OPracow ADD CONSTRAINT CHK_ODMOWA CHECK (IdPrac <> 101)", true}),
    [](const ::testing::TestParamInfo<OdmowaZapisu> &i) { return std::string(i.param.opis); });
