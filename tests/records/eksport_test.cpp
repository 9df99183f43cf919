// Export of employed persons on real databases: the file byte for byte for a plain and an
// extended layout, two current stations give two lines, the user's part of the structure,
// values the format cannot carry stop the export, a cancelled dialog writes nothing, and
// export -> complete import leaves the personal and employment data as they were.

#include "OsobyFixture.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/OpcjeModulu.h"
#include "platform/Cp1250.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "records/transfer/EksportZatrudn.h"
#include "records/transfer/ImportZatrudn.h"
#include "records/transfer/TfrmZapZatr.h"

#include "ui_TfrmZapZatr.h"
#include "support/SkladnikFormy.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace brym;
using namespace brym::test;

namespace {

// Shorthand for QDate(year, month, day), so the many dates in the fixture fit on one line each.
QDate d(int r, int m, int dz) { return QDate(r, m, dz); }

// Builds a fresh test database for each test: five structure elements coded Z, W, S1, S2 and S3,
// four persons with employment periods and station rows, and the person environment that the
// export and import read.
class Eksport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.isValid());
        ensureRecordsApplication();
        // The date format is global. Resetting it keeps a format set by an earlier test from
        // changing the dates in the expected files.
        FormatyProgramu::reset();
        brym::opcjeModulu().KZS = 2;
        dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
        dodajElement(t, 2, 1, 1, 0, QStringLiteral("W"));
        dodajElement(t, 10, 2, 2, 1, QStringLiteral("S1"));
        dodajElement(t, 11, 1, 1, 1, QStringLiteral("S2"));
        dodajElement(t, 12, 1, 1, 1, QStringLiteral("S3"));
        // S3 (id 12) is marked deleted. Dąb's only row is there, so his expected line has nothing
        // before the "|".
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = 12"), {d(2023, 1, 1)}));
        ASSERT_TRUE(t.insert(QStringLiteral("DNewZawody2010"), {{"Id", 7}, {"NrPoz", 4}, {"Kod", "123456"}}));
        osoba(1, "Żak", "Anna", "85010112345", 2, d(1985, 1, 1));
        osoba(2, "Bąk", "Jan", "90020254321", 1, {});
        osoba(3, "Cis", "Ewa", "70030311111", 3, d(1970, 3, 3));   // released
        osoba(4, "Dąb", "Olaf", "60040422222", 1, d(1960, 4, 4));  // only on a deleted station
        okres(1, d(2018, 1, 1));
        okres(2, d(2019, 5, 1));
        // Cis's only period ended in 2015. No expected line carries her, although her ODanOs row
        // exists.
        ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"), {{"IdPrac", 3}, {"DataZatr", d(2010, 1, 1)}, {"DataZwol", d(2015, 1, 1)}}));
        okres(4, d(2016, 1, 1));
        przypisz(t, 1, 10, d(2018, 1, 1));
        przypisz(t, 1, 11, d(2020, 6, 1));
        // Anna's earlier S2 row closed on 2019-01-01 and gives no line. Only her open S1 row and
        // her S2 row from 2020-06-01 give lines, which makes two lines for one person.
        przypisz(t, 1, 11, d(2018, 1, 1), d(2019, 1, 1));
        przypisz(t, 2, 11, d(2019, 5, 1));
        przypisz(t, 4, 12, d(2016, 1, 1));
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OPracow SET IdZawod = 7, SzkWstepne = 't' WHERE IdPrac = 1 AND IdStan = 10")));
        // Creates the environment for user ADMIN that srodowiskoOsob() returns. The tests then
        // change its fields directly.
        noweSrodowisko(t.db(), QStringLiteral("ADMIN"));
    }
    // The environment is shared state, so it is cleared after each test to keep changes like
    // operacyjni or aOsobWysw from reaching the next test.
    void TearDown() override { srodowiskoOsob() = SrodowiskoOsob{}; }

    // Every person gets the same address and document data, and only NIP and NEP vary with the id.
    // With the fixture's data, those two values appear only in the extended layout (NIP2, N2).
    void osoba(int id, const char *nazwisko, const char *imie, const char *pesel, int plec, const QDate &ur)
    {
        // An invalid date is stored as a typed NULL. This is why Bąk's birth date field is empty
        // in both expected files.
        ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"),
            {{"IdOsoby", id}, {"Nazwisko", QString::fromUtf8(nazwisko)}, {"Imie", QString::fromUtf8(imie)},
             {"Pesel", QString::fromLatin1(pesel)}, {"Plec", plec}, {"ImOjca", "Piotr"},
             {"DataUr", ur.isValid() ? QVariant(ur) : QVariant(QMetaType(QMetaType::QDate))}, {"MiejsceUr", "Łódź"},
             {"NIP", "NIP" + QString::number(id)}, {"KodPocz", "90-001"}, {"Miejscow", "Łódź"}, {"Wojew", "łódzkie"},
             {"Ulica", "Długa"}, {"NrUl", "1"}, {"NrMiesz", ""}, {"TypDok", 1}, {"NrDok", "ABC"}, {"TypPrac", 2},
             {"StopSl", "st"}, {"KompSlBhp", 1}, {"TypSlBhp", 0}, {"NEP", "N" + QString::number(id)}}));
    }
    // An open employment period (Stat 0) starting at the given date, which the export uses for the
    // date after the birth place.
    void okres(int id, const QDate &od)
    {
        ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"), {{"IdPrac", id}, {"DataZatr", od}, {"Stat", 0}}));
    }

    // Exports to the path chosen in the dialog; the bytes of the file written (odczyt: when
    // the program adds the default extension).
    QByteArray eksportuj(const QString &sciezka, QString odczyt = {})
    {
        // Without a separate path to read, the file is read from the path given to the dialog.
        if (odczyt.isEmpty())
            odczyt = sciezka;
        TfrmZapZatr okno;
        DialogRecorder dialogi;
        // The answer must be queued before the click, because the click opens the save dialog at
        // once.
        dialogi.queueAnswers({sciezka});
        okno.przygotuj();
        SKLADNIK(&okno, TfrmZapZatr, bEksport)->click();
        QFile f(odczyt);
        // A missing file gives an empty array, which the tests use to check that nothing was
        // written.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // The personal and employment data an export and a complete import must leave as they were.
    QList<QList<QVariantList>> stan()
    {
        QList<QList<QVariantList>> s;
        s << t.rows(QStringLiteral("SELECT IdOsoby, Nazwisko, Imie, Pesel, Plec, ImOjca, DataUr, MiejsceUr, NIP, KodPocz,"
                                   " Miejscow, Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, TypSlBhp,"
                                   " KompSlBhp, NEP FROM ODanOs ORDER BY IdOsoby"));
        s << t.rows(QStringLiteral("SELECT IdPrac, IdStan, DataZatr, DataZak, IdZawod, SzkWstepne, SzkInstr, SzkPodst,"
                                   " SzkOkres, IdUmowy FROM OPracow ORDER BY IdPrac, IdStan, DataZatr"));
        s << t.rows(QStringLiteral("SELECT IdPrac, DataZatr, DataZwol FROM OStanZatr ORDER BY IdPrac, DataZatr"));
        return s;
    }

    // A complete import of the file, committed; what it listed as errors.
    QByteArray importujKompletnie(const QByteArray &plik)
    {
        UstawieniaImportu u;
        u.db = t.db();
        // The import uses the same layout switch as the environment, so it reads the extended
        // fields the export wrote when operacyjni is set.
        u.uklad.operacyjni = srodowiskoOsob().operacyjni;
        u.dataOdniesienia = kDzis;
        u.uzytkownik = QStringLiteral("ADMIN");
        ImportZatrudn import(u);
        QBuffer bledy;
        bledy.open(QIODevice::WriteOnly);
        // The import runs inside one transaction and is committed. The later stan() then reads
        // what the import really left.
        EXPECT_TRUE(t.db().transaction());
        EXPECT_TRUE(import.ImportujPlik(plik, bledy)) << bledy.data().toStdString();
        EXPECT_TRUE(t.db().commit());
        // Empty when no line was refused.
        return bledy.data();
    }

    TestDatabase t;
    // The temporary directory and every exported file in it are removed with the fixture.
    QTemporaryDir katalog;
};

TEST_F(Eksport, PlikBajtPoBajcie)
{
    const QString zwykly = katalog.filePath(QStringLiteral("zwykly.txt"));
    // CRLF line ends, Windows-1250 bytes, lines in the order Bąk, Dąb, Żak, Żak. The codes run
    // from the top of the structure down to the station (Z,W,S1), and the person's fields follow
    // the "|".
    const QByteArray oczekiwany = toWindows1250(QStringLiteral(
        "Z,S2,|,Bąk,Jan,90020254321,1,Piotr,,Łódź,2019-05-01,,,90-001,Łódź,łódzkie,Długa,1,,1,ABC\r\n"
        "|,Dąb,Olaf,60040422222,1,Piotr,1960-04-04,Łódź,2016-01-01,,,90-001,Łódź,łódzkie,Długa,1,,1,ABC\r\n"
        "Z,W,S1,|,Żak,Anna,85010112345,2,Piotr,1985-01-01,Łódź,2018-01-01,,123456,90-001,Łódź,łódzkie,Długa,1,,1,ABC\r\n"
        "Z,S2,|,Żak,Anna,85010112345,2,Piotr,1985-01-01,Łódź,2020-06-01,,,90-001,Łódź,łódzkie,Długa,1,,1,ABC\r\n"));
    EXPECT_EQ(eksportuj(zwykly), oczekiwany);

    // All identifiers, the extended data, another date format; a person without a current
    // station is written without codes when the user sees all persons.
    SrodowiskoOsob &e = srodowiskoOsob();
    e.identPracow = 7;
    e.operacyjni = true;
    // Only the dates in the file change: 2019-05-01 becomes 01.05.2019.
    FormatyProgramu::setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    const QString rozszerzony = katalog.filePath(QStringLiteral("rozszerzony"));
    // The chosen name has no extension, so the file is read from the path with ".txt" added.
    EXPECT_EQ(eksportuj(rozszerzony, rozszerzony + QStringLiteral(".txt")), toWindows1250(QStringLiteral(
        "Z,S2,|,N2,Bąk,Jan,90020254321,1,Piotr,,Łódź,01.05.2019,,,NIP2,90-001,Łódź,łódzkie,Długa,1,,1,ABC,2,st,1,0\r\n"
        "|,N4,Dąb,Olaf,60040422222,1,Piotr,04.04.1960,Łódź,01.01.2016,,,NIP4,90-001,Łódź,łódzkie,Długa,1,,1,ABC,2,st,1,0\r\n"
        "Z,W,S1,|,N1,Żak,Anna,85010112345,2,Piotr,01.01.1985,Łódź,01.01.2018,,123456,NIP1,90-001,Łódź,łódzkie,Długa,1,,1,ABC,2,st,1,0\r\n"
        "Z,S2,|,N1,Żak,Anna,85010112345,2,Piotr,01.01.1985,Łódź,01.06.2020,,,NIP1,90-001,Łódź,łódzkie,Długa,1,,1,ABC,2,st,1,0\r\n")));
    // Nothing is written under the bare name.
    EXPECT_FALSE(QFile::exists(rozszerzony));
    FormatyProgramu::reset();
}

TEST_F(Eksport, CzescStrukturyIStanowiskaUkryte)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.aOsobWysw = 0;
    e.drzewo = {{1, 0, 0, 0, "Z", "E1", "Z"}, {2, 1, 1, 0, "W", "E2", "W"}, {10, 2, 2, 1, "S1", "E10", "S1"}};
    // Zapis returns the lines without the dialog or a file. The tree limited to Z, W and S1 leaves
    // only Anna's S1 line visible.
    const EksportZatrudnionych widoczne = Zapis(TfrmZapZatr::ustawienia());
    ASSERT_EQ(widoczne.linie.size(), 1);
    EXPECT_TRUE(widoczne.linie[0].startsWith(QStringLiteral("Z,W,S1,|,Żak")));
    e.aOsobWysw = 1;
    // With aOsobWysw at 1 the count rises from 1 to 3.
    EXPECT_EQ(Zapis(TfrmZapZatr::ustawienia()).linie.size(), 3);
}

TEST_F(Eksport, WartoscNieDoPrzeniesieniaZatrzymujeZapis)
{
    // The comma is the format's separator, so this street cannot be carried.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Ulica = 'Długa, 5' WHERE IdOsoby = 2")));
    const QString sciezka = katalog.filePath(QStringLiteral("dane.txt"));
    {
        // A file already at the path proves that a refused export leaves it untouched: its bytes
        // stay "stary".
        QFile stary(sciezka);
        ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
        stary.write("stary");
    }
    MessageRecorder rec;
    EXPECT_EQ(eksportuj(sciezka), QByteArray("stary"));
    ASSERT_EQ(rec.messages().size(), 1);
    // Fields are numbered by the extended layout even in a plain export. N2 is 1, Bąk is 2, Jan is
    // 3 and so on up to Długa as 16.
    EXPECT_TRUE(rec.last().contains(QStringLiteral("Bąk Jan (90020254321): pole 16 \"Długa, 5\""))) << rec.last().toStdString();
}

// A control character in a stored value (a NUL in a surname) is refused like "," and "|".
TEST_F(Eksport, ZnakSterujacyZatrzymujeZapis)
{
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = ? WHERE IdOsoby = 2"),
                       {QStringLiteral("B") + QChar(0) + QStringLiteral("ąk")}));
    // Checks that the database kept all four characters, so the NUL really reaches the export and
    // is not cut off on storing.
    ASSERT_EQ(t.scalar(QStringLiteral("SELECT CHAR_LENGTH(Nazwisko) FROM ODanOs WHERE IdOsoby = 2")).toInt(), 4);
    const QString sciezka = katalog.filePath(QStringLiteral("dane.txt"));
    MessageRecorder rec;
    EXPECT_EQ(eksportuj(sciezka), QByteArray());
    // Unlike the comma case, no file existed before, and none is created.
    EXPECT_FALSE(QFile::exists(sciezka));
    ASSERT_EQ(rec.messages().size(), 1);
    // Field 2 is the surname. The message names the person by PESEL, because the surname itself
    // holds the refused character.
    EXPECT_TRUE(rec.last().contains(QStringLiteral("(90020254321): pole 2"))) << rec.last().toStdString();
}

TEST_F(Eksport, AnulowanyDialogNicNiePisze)
{
    // No answer is queued, so the file dialog returns as if cancelled.
    TfrmZapZatr okno;
    DialogRecorder dialogi;
    okno.przygotuj();
    SKLADNIK(&okno, TfrmZapZatr, bEksport)->click();
    ASSERT_EQ(dialogi.calls().size(), 1);
    // The dialog is offered DaneOsob.txt and the *.txt filter.
    EXPECT_EQ(dialogi.calls()[0].dir, QStringLiteral("DaneOsob.txt"));
    EXPECT_EQ(dialogi.calls()[0].filter, QStringLiteral("Dane osobowe (*.txt)"));
    EXPECT_TRUE(SKLADNIK(&okno, TfrmZapZatr, lbZatr)->isHidden());
    EXPECT_TRUE(SKLADNIK(&okno, TfrmZapZatr, eNrWr)->text().isEmpty());
    // A cancelled dialog creates no file at all.
    EXPECT_TRUE(QDir(katalog.path()).isEmpty());
}

TEST_F(Eksport, EksportIImportKompletnyNicNieZmieniaja)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    // The extended layout carries NIP, NEP, TypPrac, StopSl and the safety fields, so every column
    // that stan() compares makes the round trip.
    e.operacyjni = true;
    // Dąb's only station is deleted: his line has no codes, and his row there stays open.
    const auto przed = stan();
    const QString sciezka = katalog.filePath(QStringLiteral("dane.txt"));
    const QByteArray plik = eksportuj(sciezka);
    ASSERT_FALSE(plik.isEmpty());
    importujKompletnie(plik);
    // Equality holds even for Dąb: his line has no codes, and his row on the deleted station is
    // left open rather than closed.
    EXPECT_EQ(stan(), przed);
}

// Names in capitals whose Windows-1250 bytes are valid UTF-8 ("MÍŠEK" is "M" + a combining
// mark + "EK" in UTF-8, "PÓŁTORAK" has a Cyrillic letter, "RÂŞNOV" an ordinal indicator)
// come back as they were written, in a file where nothing else is above ASCII.
TEST_F(Eksport, NazwiskaWielkimiLiteramiWracajaBezZmian)
{
    // Every other text becomes ASCII. The tested names are then the only bytes above ASCII, and
    // the whole file can pass as UTF-8.
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = 'Nowak', MiejsceUr = 'Lodz', Miejscow = 'Lodz',"
                                      " Wojew = 'lodzkie', Ulica = 'Dluga'")));
    struct Wartosc {
        int osoba;
        const char *kolumna;
        QString tekst;
    };
    const QList<QList<Wartosc>> przypadki = {
        {{2, "Nazwisko", QStringLiteral("MÍŠEK")}},
        {{2, "Nazwisko", QStringLiteral("MÍŠEK")}, {1, "Nazwisko", QStringLiteral("PÓŁTORAK")}},
        {{2, "MiejsceUr", QStringLiteral("RÂŞNOV")}},
    };
    int nr = 0;
    for (const auto &wartosci : przypadki) {
        SCOPED_TRACE(wartosci.last().tekst.toStdString());
        // Each case starts again from ASCII values, so a name from an earlier case cannot stay in
        // the file.
        ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET Nazwisko = 'Nowak', MiejsceUr = 'Lodz'")));
        for (const Wartosc &w : wartosci)
            ASSERT_TRUE(t.exec(QStringLiteral("UPDATE ODanOs SET %1 = ? WHERE IdOsoby = ?").arg(QLatin1String(w.kolumna)),
                               {w.tekst, w.osoba}));
        const auto przed = stan();
        const QByteArray plik = eksportuj(katalog.filePath(QStringLiteral("dane%1.txt").arg(++nr)));
        // The file holds the Windows-1250 bytes of the name, not its UTF-8 bytes.
        ASSERT_TRUE(plik.contains(toWindows1250(wartosci.first().tekst)));
        // This check makes sure the case is ambiguous. Without it, the import could recognise the
        // encoding trivially.
        ASSERT_TRUE(QByteArrayView(plik).isValidUtf8()) << "the file must read as UTF-8 too";
        EXPECT_EQ(importujKompletnie(plik), QByteArray());
        EXPECT_EQ(stan(), przed);
    }
}

} // namespace
