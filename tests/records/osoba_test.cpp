// One set of rules for a person's values in the grid, the editor and the import, and one
// serialised step for the look-up of an identifier and the insert after it.

#include "ImportFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/WierszeTekstu.h"
#include "platform/firebird/FbApi.h"
#include "records/persons/PolaOsoby.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/persons/ZapisOsoby.h"
#include "records/transfer/ImportZatrudn.h"
#include "support/Need.h"

#include <QBuffer>
#include <QSqlError>
#include <QTableWidget>

#include <atomic>
#include <functional>
#include <thread>

using namespace brym;
using namespace brym::test;

namespace {

constexpr int kStanowisko = 10;

// The grid of all persons with the person "Stary" (Id 500) on its row w, and the editor.
struct SiatkaIEdytor {
    TfrmDanOs siatka;
    TfrmDanOsOgr edytor;
    QueryTableModel *m = nullptr;
    int w = -1;
    QTableWidget *komorki = nullptr;
};

class Osoba : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
        dodajElement(t, 1, 0, 0, 0, QStringLiteral("F"));
        dodajElement(t, kStanowisko, 1, 1, 1, QStringLiteral("S1"));
        srodowisko(2);
    }
    void TearDown() override { FormatyProgramu::reset(); }
    // aOsobWysw 2: the grid of all persons; 0: the editor of a part of the structure.
    SrodowiskoOsob &srodowisko(int aOsobWysw)
    {
        SrodowiskoOsob &e = noweSrodowisko(program.db(), QStringLiteral("kadra"));
        e.aOsobWysw = aOsobWysw;
        e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {kStanowisko, 1, 1, 1, "S1", "Spawacz", {}}};
        return e;
    }
    void otworz(SiatkaIEdytor &o)
    {
        dodajOsobe(t, 500, 1, QStringLiteral("Stary"), QStringLiteral("44051401359"));
        o.siatka.przygotujListe(false);
        o.siatka.FormShow();
        o.siatka.ustawListe(0);
        o.m = o.siatka.modelWidoczny();
        o.w = o.m->findRow(QStringLiteral("IDOSOBY"), 500);
        ASSERT_GE(o.w, 0);
        o.komorki = o.edytor.findChild<QTableWidget *>(QStringLiteral("strGrdMain"));
        ASSERT_TRUE(o.komorki);
    }
    int liczba(const QString &pesel)
    {
        return t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE Pesel = ?"), {pesel}).toInt();
    }
    // A new person in the editor with everything it needs but the value typed last.
    void noweWEdytorze(TfrmDanOsOgr &okno, const QString &pesel)
    {
        okno.przygotuj(0, {}, false);
        ASSERT_TRUE(okno.kliknijWezel(kStanowisko));
        okno.ustawWartosc(pola::Nazwisko, QStringLiteral("Nowak"));
        okno.ustawWartosc(pola::Imie, QStringLiteral("Jan"));
        okno.ustawWartosc(pola::PESEL, pesel);
    }

    TestDatabase t;
    PolaczenieProgramu program{t};
    MessageRecorder wiadomosci;
};

// A line of the employment file for a new person on S1: PESEL and street as given.
QString liniaImportu(const QString &pesel, const QString &ulica = QStringLiteral("Długa"))
{
    return QStringLiteral("S1,|,Nowak,Jan,%1,1,Adam,1980-05-17,Łódź,2020-01-01,,,90-001,Łódź,łódzkie,%2,1,2,1,ABC")
        .arg(pesel, ulica);
}

const QString kZaKrotki = QStringLiteral("Numer PESEL musi składać się z 11 cyfr.");
QString zaDlugi(const char *pole, int limit)
{
    return QStringLiteral("Wpisany tekst jest za długi: pole \"%1\" mieści najwyżej %2 znaków.")
        .arg(QString::fromUtf8(pole))
        .arg(limit);
}
// A character the files of employment data cannot hold, refused with the field named.
QString zakazany(const char *pole, const QString &tekst)
{
    return QStringLiteral("Wpisanego tekstu nie można zapisać w polu \"%1\": %2.")
        .arg(QString::fromUtf8(pole), zakazanyZnak(tekst));
}
QString pytanie(const char *pesel)
{
    return QStringLiteral("Cyfra kontrolna numeru PESEL %1 jest niepoprawna.\n\rCzy mimo to zapisać ten numer?")
        .arg(QLatin1String(pesel));
}

// The same typed values refused or asked about alike by the grid and the editor, the text
// typed kept where it was typed and the value stored before kept behind it; the import
// refuses what the windows refuse and, with nobody to ask, takes a wrong check digit.
TEST_F(Osoba, GridEditorAndImportApplyTheSameRules)
{
    const QString ulica58 = QStringLiteral("Ulica o nazwie znacznie dłuższej niż trzydzieści dwa znaki");
    const struct {
        int indeks;
        QString tekst;
        QList<Answer> odpowiedzi;
        bool przyjety;
        QString wiadomosc;   // empty: none
    } przypadki[] = {
        {pola::PESEL, "12345abcde", {}, false, kZaKrotki},
        {pola::PESEL, "1234567890", {}, false, kZaKrotki},
        {pola::PESEL, "440514013590", {}, false, kZaKrotki},
        {pola::PESEL, "80010112340", {}, true, {}},
        {pola::PESEL, "80010112345", {Answer::Yes}, true, pytanie("80010112345")},
        {pola::PESEL, "80010112346", {Answer::No}, false, pytanie("80010112346")},
        {pola::Ulica, ulica58, {}, false, zaDlugi("Ulica", 32)},
        {pola::Ulica, QString(32, QChar(u'ż')), {}, true, {}},
        {pola::Nazwisko, QString(51, QChar(u'x')), {}, false, zaDlugi("Nazwisko", 50)},
        {pola::DataUr, "31.02.1980", {}, false, " Niepoprawny format daty !!!\n\r Prawidłowy format daty : dd.MM.yyyy"},
        {pola::Nazwisko, "Jan\tKowalski", {}, false, zakazany("Nazwisko", "Jan\tKowalski")},
        {pola::Imie, "Ja\u200Bn", {}, false, zakazany("Imię", "Ja\u200Bn")},
        {pola::Ulica, "Dłu\u0085ga", {}, false, zakazany("Ulica", "Dłu\u0085ga")},
        {pola::MiejsceUr, "Łódź\u2028Bałuty", {}, false, zakazany("Miejsce urodzenia", "Łódź\u2028Bałuty")},
        {pola::Nazwisko, "Kowal\u00ADska-Żółć", {}, true, {}},
    };
    SiatkaIEdytor o;
    ASSERT_NO_FATAL_FAILURE(otworz(o));
    auto &[siatka, edytor, m, w, komorki] = o;

    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        const QStringList oczekiwane = p.wiadomosc.isEmpty() ? QStringList() : QStringList{p.wiadomosc};
        const QString pole = poleOsoby(p.indeks).kolumna;

        srodowisko(2);
        wiadomosci.clear();
        wiadomosci.scriptAnswers(p.odpowiedzi);
        const QVariant przed = m->value(w, pole);
        EXPECT_EQ(m->setData(m->index(w, p.indeks - 1), p.tekst), p.przyjety);
        EXPECT_EQ(wiadomosci.texts(), oczekiwane);
        if (p.indeks != pola::DataUr) {
            EXPECT_EQ(m->value(w, pole), p.przyjety ? QVariant(p.tekst) : przed);
        }
        siatka.tbDanOsCancel();

        srodowisko(0);
        noweWEdytorze(edytor, QStringLiteral("72052612342"));
        wiadomosci.clear();
        wiadomosci.scriptAnswers(p.odpowiedzi + p.odpowiedzi);   // asked again on OK
        edytor.ustawWartosc(p.indeks, p.tekst);
        EXPECT_EQ(wiadomosci.texts(), oczekiwane);
        const QString poprzednia = p.indeks == pola::PESEL ? QStringLiteral("72052612342")
                                   : p.indeks == pola::Nazwisko ? QStringLiteral("Nowak")
                                   : p.indeks == pola::Imie     ? QStringLiteral("Jan")
                                                                : QString();
        EXPECT_EQ(edytor.wartosc(p.indeks), p.przyjety ? p.tekst : poprzednia);
        const int kol = int(edytor.mapaKolumn().indexOf(p.indeks));
        EXPECT_EQ(need(komorki->item(0, kol))->text(), p.tekst);   // what was typed stays
        // OK stops on a refused text and writes nothing; an accepted one is written.
        EXPECT_EQ(edytor.FormCloseQuery(), p.przyjety) << wiadomosci.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), p.przyjety ? 2 : 1);
        if (p.przyjety && p.indeks != pola::DataUr) {
            EXPECT_EQ(t.scalar(QStringLiteral("SELECT ") + pole + QStringLiteral(" FROM ODanOs WHERE IdOsoby <> 500")),
                      QVariant(p.tekst));
        }
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OStanZatr")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM ODanOs WHERE IdOsoby <> 500")));

        if (p.indeks != pola::PESEL && p.indeks != pola::Ulica)
            continue;   // the file's own reader checks its names and dates
        wiadomosci.clear();
        ImportZatrudn import(ustawieniaImportu(program.db()));
        QString komunikat;
        const QString linia = p.indeks == pola::PESEL ? liniaImportu(p.tekst) : liniaImportu(QStringLiteral("72052612342"), p.tekst);
        const bool odmowa = !p.wiadomosc.isEmpty() && p.odpowiedzi.isEmpty();
        EXPECT_EQ(import.Rozbior(linia, komunikat, 3), !odmowa);
        EXPECT_EQ(komunikat, odmowa ? QStringLiteral("Błąd w wierszu nr :3 - ") + p.wiadomosc : QString());
        EXPECT_TRUE(wiadomosci.texts().isEmpty());
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), odmowa ? 1 : 2);
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OStanZatr")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM ODanOs WHERE IdOsoby <> 500")));
    }
}

// A tab, a line separator or a C1 next-line at the start or the end of a value, and a
// paragraph separator anywhere in it, are refused alike by the grid, the editor and the
// import read from a file (a trim before the check would drop them unseen): each refusal
// names the character, the text typed stays in the editor's cell, and nothing is written.
TEST_F(Osoba, EdgeAndSeparatorCharactersAreRefusedByGridEditorAndImport)
{
    enum Miejsce { Poczatek, Srodek, Koniec };
    const struct {
        int indeks;
        char16_t znak;
        Miejsce gdzie;
    } przypadki[] = {
        {pola::Nazwisko, u'\t', Poczatek}, {pola::Nazwisko, u'\t', Koniec},
        {pola::Imie, u'\u2028', Poczatek}, {pola::Imie, u'\u2028', Koniec},
        {pola::Ulica, u'\u0085', Poczatek}, {pola::Ulica, u'\u0085', Koniec},
        {pola::MiejsceUr, u'\u2029', Poczatek}, {pola::MiejsceUr, u'\u2029', Srodek},
        {pola::MiejsceUr, u'\u2029', Koniec},
        {pola::DataUr, u'\t', Poczatek}, {pola::DataUr, u'\u2028', Koniec}, {pola::DataUr, u'\u0085', Koniec},
    };
    // The value typed in the windows and the one in the file (the date in the file's form).
    const auto wzorzec = [](int indeks, bool plik) -> QString {
        switch (indeks) {
        case pola::Nazwisko: return QStringLiteral("Nowak");
        case pola::Imie: return QStringLiteral("Jan");
        case pola::Ulica: return QStringLiteral("Długa");
        case pola::MiejsceUr: return QStringLiteral("Łódź");
        default: return plik ? QStringLiteral("1980-05-17") : QStringLiteral("17.05.1980");
        }
    };
    // Where the value stands among the fields of liniaImportu.
    const auto polozenieWLinii = [](int indeks) {
        switch (indeks) {
        case pola::Nazwisko: return 2;
        case pola::Imie: return 3;
        case pola::DataUr: return 7;
        case pola::MiejsceUr: return 8;
        default: return 15;   // Ulica
        }
    };
    const auto wstaw = [](const QString &wartosc, char16_t znak, Miejsce gdzie) {
        const QString z(QChar{znak});
        return gdzie == Poczatek ? z + wartosc : gdzie == Koniec ? wartosc + z : wartosc.left(2) + z + wartosc.mid(2);
    };
    SiatkaIEdytor o;
    ASSERT_NO_FATAL_FAILURE(otworz(o));
    auto &[siatka, edytor, m, w, komorki] = o;
    const QString osoby = QStringLiteral("SELECT COUNT(*) FROM ODanOs");

    for (const auto &p : przypadki) {
        const PoleOsoby &pole = poleOsoby(p.indeks);
        const QString tekst = wstaw(wzorzec(p.indeks, false), p.znak, p.gdzie);
        SCOPED_TRACE(pole.tytul.toStdString() + " U+" + QString::number(p.znak, 16).toStdString() + " at "
                     + std::to_string(int(p.gdzie)));
        const QString odmowa = QStringLiteral("Wpisanego tekstu nie można zapisać w polu \"%1\": %2.")
                                   .arg(pole.tytul, zakazanyZnak(tekst));
        ASSERT_FALSE(zakazanyZnak(tekst).isEmpty());
        const QString sql = QStringLiteral("SELECT ") + pole.kolumna + QStringLiteral(" FROM ODanOs WHERE IdOsoby = 500");

        // The grid: the cell is refused, the row and the database keep the value.
        srodowisko(2);
        wiadomosci.clear();
        const QVariant wBazie = t.scalar(sql);
        const QVariant wSiatce = m->value(w, pole.kolumna);
        EXPECT_FALSE(m->setData(m->index(w, p.indeks - 1), tekst));
        EXPECT_EQ(wiadomosci.texts(), QStringList{odmowa});
        EXPECT_EQ(m->value(w, pole.kolumna), wSiatce);
        siatka.tbDanOsPost();
        EXPECT_EQ(t.scalar(sql), wBazie);
        siatka.tbDanOsCancel();

        // The editor: refused when typed and again on OK; the cell keeps what was typed.
        srodowisko(0);
        noweWEdytorze(edytor, QStringLiteral("72052612342"));
        const QString przed = edytor.wartosc(p.indeks);
        wiadomosci.clear();
        edytor.ustawWartosc(p.indeks, tekst);
        EXPECT_EQ(wiadomosci.texts(), QStringList{odmowa});
        EXPECT_EQ(edytor.wartosc(p.indeks), przed);
        const int kol = int(edytor.mapaKolumn().indexOf(p.indeks));
        ASSERT_GE(kol, 0);
        EXPECT_EQ(need(komorki->item(0, kol))->text(), tekst);
        EXPECT_FALSE(edytor.FormCloseQuery());
        EXPECT_EQ(wiadomosci.texts(), QStringList({odmowa, odmowa}));
        EXPECT_EQ(need(komorki->item(0, kol))->text(), tekst);
        EXPECT_EQ(t.scalar(osoby).toInt(), 1);

        // The import of a file holding the line: the line refused with the character named,
        // nothing written.
        QStringList wartosci = liniaImportu(QStringLiteral("72052612342")).split(QLatin1Char(','));
        const int poz = polozenieWLinii(p.indeks);
        ASSERT_EQ(wartosci.at(poz), wzorzec(p.indeks, true));
        wartosci[poz] = wstaw(wartosci.at(poz), p.znak, p.gdzie);
        wiadomosci.clear();
        ASSERT_TRUE(program.db().transaction());
        ImportZatrudn import(ustawieniaImportu(program.db()));
        QBuffer bledy;
        bledy.open(QIODevice::WriteOnly);
        EXPECT_FALSE(import.ImportujPlik((wartosci.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8(), bledy));
        const QString lista = QString::fromUtf8(bledy.data());
        EXPECT_TRUE(lista.startsWith(QStringLiteral("Błąd w wierszu nr :1 - ") + zakazanyZnak(wartosci.at(poz))
                                     + QStringLiteral(" : ")))
            << lista.toStdString();
        EXPECT_TRUE(wiadomosci.texts().isEmpty());
        EXPECT_EQ(sqlScalar(program.db(), osoby).toInt(), 1);
        EXPECT_EQ(sqlScalar(program.db(), sql), wBazie);
        ASSERT_TRUE(program.db().rollback());
    }
}

// Another computer's writer of a person, on a connection of its own in a thread of its own:
// it holds the persons' guard with its person written, lets the test go on, and commits a
// while later.
class DrugiKomputer {
public:
    using Zapis = std::function<void(QSqlDatabase &db)>;
    DrugiKomputer(TestDatabase &t, Zapis zapis)
        : m_watek([this, sciezka = t.path(), zapis = std::move(zapis)] { dzialaj(sciezka, zapis); })
    {
        while (!m_trzyma && !m_koniec)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~DrugiKomputer() { zaczekaj(); }
    // What failed on the other computer (empty: its write was committed), once it is done.
    QString blad()
    {
        zaczekaj();
        return m_blad;
    }

private:
    void zaczekaj()
    {
        if (m_watek.joinable())
            m_watek.join();
    }
    void dzialaj(const QString &sciezka, const Zapis &zapis)
    {
        const QString nazwa = QStringLiteral("PC-B");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName), nazwa);
            db.setDatabaseName(sciezka);
            db.setUserName(QString::fromLatin1(TestDatabase::kUser));
            db.setPassword(QString::fromLatin1(TestDatabase::kPassword));
            try {
                if (!db.open() || !db.transaction())
                    throw SqlFailure(db.lastError(), QString());
                zapis(db);
                m_trzyma = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                if (!db.commit())
                    throw SqlFailure(db.lastError(), QString());
            } catch (const std::exception &e) {
                m_blad = QString::fromUtf8(e.what());
                db.rollback();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nazwa);
        m_koniec = true;
    }

    std::atomic<bool> m_trzyma{false}, m_koniec{false};
    QString m_blad;
    std::thread m_watek;
};

void wstawOsobe(QSqlDatabase &db, const QString &pesel)
{
    DaneOsoby d;
    d.dodaj(QStringLiteral("Nazwisko"), QStringLiteral("Wcześniejszy"));
    d.dodaj(QStringLiteral("Imie"), QStringLiteral("Jan"));
    d.dodaj(QStringLiteral("Pesel"), pesel);
    const QString powtorzony = zapiszPodStraza(db, {{QStringLiteral("PESEL"), pesel}}, 0, [&](ZapisOsoby &z) {
        z.wstaw(d, QDateTime::currentDateTime(), QStringLiteral("PC-B"));
    });
    if (!powtorzony.isEmpty())
        throw std::runtime_error("the first writer found the PESEL taken");
}

void importujOsobe(QSqlDatabase &db, const QString &pesel)
{
    ImportZatrudn import(ustawieniaImportu(db, false, QStringLiteral("PC-B")));
    QBuffer bledy;
    bledy.open(QIODevice::WriteOnly);
    if (!import.ImportujPlik(liniaImportu(pesel).toUtf8(), bledy))
        throw std::runtime_error(bledy.data().toStdString());
}

// Two computers adding the same PESEL at once: the second one's look-up waits for the first
// one's write to end, finds the person and is told, and one row is stored, whichever window
// the second uses and whether the first is a window or an import.
TEST_F(Osoba, TwoComputersAddingOnePeselStoreItOnce)
{
    const QString pesel = QStringLiteral("80010112340");
    const struct {
        const char *opis;
        bool importem;    // the first computer imports the person, else a window writes it
        bool siatka;      // the second adds the person in the grid, else in the editor
        QString tekst;
    } przypadki[] = {
        {"window first, then the grid", false, true, "Pracownik o takim numerem PESEL istnieje już w bazie danych"},
        {"window first, then the editor", false, false,
         "Pracownik o identyfikatorze Pesel : 80010112340 - istnieje już w bazie danych systemu !"},
        {"import first, then the editor", true, false,
         "Pracownik o identyfikatorze Pesel : 80010112340 - istnieje już w bazie danych systemu !"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        srodowisko(p.siatka ? 2 : 0);
        wiadomosci.clear();
        TfrmDanOs siatka;
        TfrmDanOsOgr edytor;
        if (p.siatka) {
            siatka.przygotujListe(false);
            siatka.FormShow();
            siatka.ustawListe(0);
            siatka.bDodajClick();
            QueryTableModel *m = siatka.modelWidoczny();
            const int w = siatka.biezacyWiersz();
            ASSERT_TRUE(m->setData(m->index(w, pola::Nazwisko - 1), QStringLiteral("Później")));
            ASSERT_TRUE(m->setData(m->index(w, pola::Imie - 1), QStringLiteral("Adam")));
            ASSERT_TRUE(m->setData(m->index(w, pola::PESEL - 1), pesel));   // still free
        } else {
            noweWEdytorze(edytor, pesel);
        }
        DrugiKomputer drugi(t, [&](QSqlDatabase &db) { p.importem ? importujOsobe(db, pesel) : wstawOsobe(db, pesel); });
        EXPECT_FALSE(p.siatka ? siatka.tbDanOsPost() : edytor.FormCloseQuery());
        EXPECT_EQ(wiadomosci.texts(), QStringList{p.tekst});
        EXPECT_EQ(drugi.blad(), QString());
        EXPECT_EQ(liczba(pesel), 1);
        if (p.siatka)
            siatka.tbDanOsCancel();
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OPracow")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM OStanZatr")));
        ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM ODanOs")));
    }
}

} // namespace
