#include "OsobyFixture.h"

#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/SrodowiskoOsob.h"
#include "records/TfrmDanOs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

using namespace brym;
using namespace brym::test;

namespace {

const QDate kDzis(2024, 5, 10);

// Rows as texts, NULL as "<null>", so that typed and untyped nulls compare alike.
QStringList teksty(const QList<QVariantList> &rows)
{
    QStringList out;
    for (const QVariantList &r : rows) {
        QStringList l;
        for (const QVariant &v : r)
            l << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

class DanOs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(t.isValid());
        SrodowiskoOsob &e = srodowiskoOsob();
        e = SrodowiskoOsob{};
        e.db = program.db();
        e.dataOdniesienia = kDzis;
        e.uzytkownik = QStringLiteral("admin");
        okno = std::make_unique<TfrmDanOs>();
    }
    void pokaz(int lista = 0)
    {
        okno->przygotujListe(false);
        okno->FormShow();
        okno->ustawListe(lista);
    }
    int wiersz(int id) { return okno->modelWidoczny()->findRow(QStringLiteral("IDOSOBY"), id); }
    bool wpisz(int w, int kolumna, const QString &tekst)
    {
        QueryTableModel *m = okno->modelWidoczny();
        return m->setData(m->index(w, kolumna), tekst);
    }

    TestDatabase t;
    PolaczenieProgramu program{t};
    MessageRecorder wiadomosci;
    std::unique_ptr<TfrmDanOs> okno;
};

TEST_F(DanOs, DeleteRefusedForPastAssignmentDoneWithoutOne)
{
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    dodajOsobe(t, 2, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1), QDate(2021, 1, 1));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{1, QDate(2020, 1, 1)}, {2, QDate(2020, 1, 1)}}));
    pokaz();
    okno->ustawBiezacyWiersz(wiersz(1));
    okno->bUsunClick();
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Brak możliwości usunięcia pracownika - jest/był zatrudniony na stanowisku !!!"));
    okno->ustawBiezacyWiersz(wiersz(2));
    okno->bUsunClick();
    EXPECT_EQ(t.rows(QStringLiteral("SELECT IdOsoby FROM ODanOs ORDER BY 1")), (QList<QVariantList>{{1}}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE IdPrac = 2")).toInt(), 0);
    EXPECT_EQ(wiersz(2), -1);
}

TEST_F(DanOs, ReleaseRefusals)
{
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    dodajOsobe(t, 2, 1);
    przypisz(t, 2, 10, QDate(2020, 1, 1));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{2, QDate(2020, 1, 1)}}));
    pokaz();
    const struct { int id; QString tekst; } przypadki[] = {
        {1, QStringLiteral("Ta osoba nie jest aktualnie zatrudniona.")},
        {2, QStringLiteral("Nie można zwolnić tej osoby ponieważ jest ona aktualnie zatrudniona na stanowisku.\n\rProszę sprawdzić opcję - Przypisanie.")},
    };
    for (const auto &p : przypadki) {
        okno->ustawBiezacyWiersz(wiersz(p.id));
        okno->bUsun_jkClick();
        EXPECT_EQ(wiadomosci.last(), p.tekst);
    }
}

TEST_F(DanOs, DuplicateIdentifiersRefusedAndNothingStored)
{
    srodowiskoOsob().identPracow = 7;
    ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"), {{"IdOsoby", 1}, {"Nazwisko", "A"}, {"Imie", "A"}, {"Plec", 1},
                                                    {"TypDok", 0}, {"Pesel", "111"}, {"NIP", "222"}, {"NEP", "333"}}));
    dodajOsobe(t, 2, 1, QStringLiteral("B"), QStringLiteral("999"));
    pokaz();
    const struct { int kolumna; QString wartosc; QString tekst; } przypadki[] = {
        {3, "111", "Pracownik o takim numerem PESEL istnieje już w bazie danych"},
        {8, "222", "Pracownik o takim numerem NIP istnieje już w bazie danych"},
        {0, "333", "Pracownik o takim numerem NEP istnieje już w bazie danych"},
    };
    const int w = wiersz(2);
    for (const auto &p : przypadki) {
        wiadomosci.clear();
        EXPECT_FALSE(wpisz(w, p.kolumna, p.wartosc));
        EXPECT_EQ(wiadomosci.last(), p.tekst);
    }
    EXPECT_TRUE(wpisz(w, 3, QStringLiteral("1' OR '1'='1")));
    EXPECT_TRUE(okno->tbDanOsPost());
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT Pesel, NIP, NEP FROM ODanOs WHERE IdOsoby = 2"))),
              QStringList{QStringLiteral("1' OR '1'='1|<null>|<null>")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT UzytkUPDATE FROM ODanOs WHERE IdOsoby = 2")).toString(), "admin");
}

TEST_F(DanOs, GridInsertWritesPersonAndPeriodAndNeedsIdentifier)
{
    pokaz();
    okno->bDodajClick();
    const int w = okno->biezacyWiersz();
    ASSERT_GE(w, 0);
    EXPECT_TRUE(wpisz(w, 1, QStringLiteral("Żółkiewski")));
    EXPECT_TRUE(wpisz(w, 2, QStringLiteral("Łukasz")));
    EXPECT_FALSE(okno->tbDanOsPost());
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Proszę uzupełnić pole wymagane: PESEL"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 0);
    EXPECT_TRUE(wpisz(w, 3, QStringLiteral("80010112345")));
    EXPECT_FALSE(wpisz(w, 6, QStringLiteral("31.02.1980")));   // no date: refused, value kept
    EXPECT_TRUE(okno->tbDanOsPost());
    const QVariant id = t.scalar(QStringLiteral("SELECT IdOsoby FROM ODanOs"));
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT Nazwisko, Imie, Pesel, Plec, DataUr, UzytkINSERT FROM ODanOs"))),
              QStringList{QStringLiteral("Żółkiewski|Łukasz|80010112345|1|<null>|admin")});
    EXPECT_EQ(teksty(t.rows(QStringLiteral("SELECT IdPrac, CAST(DataZatr AS DATE), DataZwol FROM OStanZatr"))),
              QStringList{id.toString() + QStringLiteral("|2024-05-10|<null>")});
}

TEST_F(DanOs, EmployAgainAsksAndWritesPeriod)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr", "DataZwol"}, {{1, QDate(2010, 1, 1), QDate(2011, 1, 1)}}));
    pokaz();
    okno->ustawBiezacyWiersz(wiersz(1));
    wiadomosci.scriptAnswers({Answer::Yes});
    okno->grDanOsDblClick();
    EXPECT_EQ(wiadomosci.last(), QStringLiteral("Zatrudnić ponownie osobę\r\nI1 Nowak?"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE IdPrac = 1 AND DataZwol IS NULL AND DataZatr = ?"), {kDzis}).toInt(), 1);
    wiadomosci.clear();
    okno->grDanOsDblClick();   // an open period now: nothing asked
    EXPECT_TRUE(wiadomosci.messages().isEmpty());
}

TEST(DanOsLista, RestrictedListSameWithInlineAndTemporaryTable)
{
    ensureApplication();
    MessageRecorder wiadomosci;
    for (int n : {401, 402}) {
        TestDatabase baza;
        ASSERT_TRUE(baza.isValid());
        PolaczenieProgramu program(baza);
        SrodowiskoOsob &e = srodowiskoOsob();
        e = SrodowiskoOsob{};
        e.dataOdniesienia = kDzis;
        e.db = program.db();
        e.aOsobWysw = 0;
        e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}};
        QList<QVariantList> stanowiska;
        for (int i = 0; i < n; ++i) {
            e.drzewo.append({100 + i, 1, 1, 1, QString::number(i), QStringLiteral("S%1").arg(i), {}});
        }
        ASSERT_TRUE(baza.insertRows(QStringLiteral("ODanOs"), {"IdOsoby", "Nazwisko", "Imie", "Plec", "TypDok"},
                                    {{1, "A", "A", 1, 0}, {2, "B", "B", 1, 0}, {3, "C", "C", 1, 0}}));
        ASSERT_TRUE(baza.insertRows(QStringLiteral("OPracow"), {"IdPrac", "IdStan", "DataZatr"},
                                    {{1, 100, QDate(2020, 1, 1)}, {2, 100 + n - 1, QDate(2020, 1, 1)}, {3, 5000, QDate(2020, 1, 1)}}));
        TfrmDanOs o;
        o.przygotujListe(false);
        o.FormShow();
        o.ustawListe(0);
        EXPECT_EQ(o.tabelaTymczasowa().isEmpty(), n == 401);
        QStringList nazwiska;
        for (int r = 0; r < o.modelWidoczny()->rowCount(); ++r)
            nazwiska << o.modelWidoczny()->value(r, QStringLiteral("NAZWISKO")).toString();
        EXPECT_EQ(nazwiska, (QStringList{"A", "B"})) << n << wiadomosci.texts().join("|").toStdString();
    }
}

TEST_F(DanOs, ViewOnlyAndEditingUnavailable)
{
    const struct { int aOsob; bool niedostepna; QString status; bool edytowalna; QColor kolor; } przypadki[] = {
        {1, false, {}, false, QColor(0xF3, 0xF3, 0xF3)},
        {2, true, QStringLiteral("Opcja modyfikacji i dodawania danych tymczasowo niedostępna. Spróbuj później."), false, QColor(0xF3, 0xF3, 0xF3)},
        {2, false, {}, true, QColor(0xFF, 0xFF, 0xDF)},
    };
    for (const auto &p : przypadki) {
        srodowiskoOsob().aOsob = p.aOsob;
        TfrmDanOs o;
        o.przygotujListe(p.niedostepna);
        o.FormShow();
        o.ustawListe(0);
        EXPECT_EQ(o.tekstStatusu(), p.status);
        EXPECT_EQ(o.edytowalna(), p.edytowalna);
        EXPECT_EQ(o.kolorSiatki(), p.kolor);
    }
}

TEST_F(DanOs, NameFilterIsCaseInsensitiveForPolishLetters)
{
    dodajOsobe(t, 1, 1, QStringLiteral("Łukasiewicz"));
    dodajOsobe(t, 2, 1, QStringLiteral("Lis"));
    dodajOsobe(t, 3, 1, QStringLiteral("łuczak"));
    pokaz();
    okno->findChild<QCheckBox *>(QStringLiteral("cbFiltr"))->setChecked(true);
    okno->cbFiltrClick();
    okno->findChild<QLineEdit *>(QStringLiteral("eFiltr"))->setText(QStringLiteral("ŁU"));
    okno->bPokazClick();
    QStringList nazwiska;
    for (int r = 0; r < okno->modelWidoczny()->rowCount(); ++r)
        nazwiska << okno->modelWidoczny()->value(r, QStringLiteral("NAZWISKO")).toString();
    nazwiska.sort();
    EXPECT_EQ(nazwiska, (QStringList{"Łukasiewicz", "łuczak"}));
}

} // namespace

namespace {

// The employment window keeps a transaction open on the shared connection while the
// window chooses a person: lists with a temporary Id table and grid writes run inside it.
TEST_F(DanOs, ChooserAndWritesWorkInsideTheCallersOpenTransaction)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}};
    for (int i = 0; i < 402; ++i)
        e.drzewo.append({100 + i, 1, 1, 1, QString::number(i), QStringLiteral("S%1").arg(i), {}});
    e.wybranyWezel = 1;   // a station: the chooser lists its parent's persons
    dodajOsobe(t, 11, 1, QStringLiteral("Adamski"));
    dodajOsobe(t, 12, 1, QStringLiteral("Bury"));
    dodajOsobe(t, 13, 1, QStringLiteral("Cichy"));
    przypisz(t, 11, 100, QDate(2020, 1, 1));
    przypisz(t, 12, 501, QDate(2020, 1, 1));
    QSqlDatabase inny = t.open(QStringLiteral("Inny"));
    auto osob = [&](const QSqlDatabase &db) { return TestDatabase::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(); };

    QSqlDatabase karty = program.db();
    ASSERT_TRUE(karty.transaction());
    okno->przygotujWybor([](int id) { return id != 12; });   // person 12 is on the station already
    okno->FormShow();
    EXPECT_EQ(okno->zrodlo(), TfrmDanOs::Zrodlo::qryGetIdPrac);
    EXPECT_FALSE(okno->tabelaTymczasowa().isEmpty());
    ASSERT_EQ(okno->modelWidoczny()->rowCount(), 1);
    EXPECT_EQ(okno->modelWidoczny()->value(0, QStringLiteral("NAZWISKO")).toString(), QStringLiteral("Adamski"));

    okno->ustawListe(0);
    okno->bDodajClick();
    const int w = okno->biezacyWiersz();
    EXPECT_TRUE(wpisz(w, 1, QStringLiteral("Dudek")));
    EXPECT_TRUE(wpisz(w, 2, QStringLiteral("Jan")));
    EXPECT_TRUE(wpisz(w, 3, QStringLiteral("123")));
    EXPECT_TRUE(okno->tbDanOsPost()) << wiadomosci.texts().join('|').toStdString();
    EXPECT_EQ(osob(karty), 4);
    EXPECT_EQ(osob(inny), 3) << "not committed by the window";
    ASSERT_TRUE(karty.rollback());
    EXPECT_EQ(osob(inny), 3);
    EXPECT_EQ(TestDatabase::scalar(inny, QStringLiteral("SELECT COUNT(*) FROM OStanZatr")).toInt(), 0);
}

// A delete that fails leaves the person and his periods and releases the session it took;
// a session that cannot be taken for a database error deletes nothing and releases nothing.
TEST_F(DanOs, FailedDeleteKeepsEverythingAndReleasesOnlyItsOwnSession)
{
    ASSERT_TRUE(t.exec(QStringLiteral("CREATE EXCEPTION E_TEST 'blad testowy'")));
    ASSERT_TRUE(t.exec(QStringLiteral("CREATE TRIGGER T_TEST FOR ODanOs BEFORE DELETE AS BEGIN EXCEPTION E_TEST; END")));
    dodajOsobe(t, 1, 1);
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, {{1, QDate(2020, 1, 1)}}));
    const struct { const char *co; bool sesjaZawodzi; QList<int> zwolnione; } przypadki[] = {
        {"the delete fails", false, {1}},
        {"the session fails", true, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        QList<int> zwolnione;
        srodowiskoOsob().zablokujOsobe = [&](int) -> bool {
            if (p.sesjaZawodzi)
                throw SqlFailure(QSqlError(QStringLiteral("sesja"), {}, QSqlError::StatementError), {});
            return false;
        };
        srodowiskoOsob().odblokujOsobe = [&](int id) { zwolnione << id; };
        pokaz();
        okno->ustawBiezacyWiersz(wiersz(1));
        wiadomosci.clear();
        wiadomosci.scriptAnswers({Answer::Yes});
        okno->bUsunClick();
        EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Error);
        EXPECT_EQ(zwolnione, p.zwolnione);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 1);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr")).toInt(), 1);
        EXPECT_GE(wiersz(1), 0);
    }
}

TEST_F(DanOs, EditorNotOpenedWhenTheSessionCannotBeTaken)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsobWysw = 0;
    e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {10, 1, 1, 1, "S", "Spawacz", {}}};
    dodajElement(t, 10, 0, 0, 1);
    dodajOsobe(t, 1, 1);
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    bool zwolniona = false;
    e.zablokujOsobe = [](int) -> bool {
        throw SqlFailure(QSqlError(QStringLiteral("sesja"), {}, QSqlError::StatementError), {});
    };
    e.odblokujOsobe = [&](int) { zwolniona = true; };
    pokaz(0);
    okno->ustawBiezacyWiersz(wiersz(1));
    okno->bModyfClick();
    EXPECT_EQ(wiadomosci.messages().last().kind, MessageKind::Error);
    EXPECT_TRUE(wiadomosci.last().contains(QStringLiteral("sesja")));
    EXPECT_FALSE(zwolniona);
}

} // namespace
