/*
 * Sets up structure-editor tests on a fresh program database. SetUp resets the module options,
 * formats, tree and session singletons, and fixes the computer name and reference date; TearDown
 * drops the login form and resets them again. element writes one OStrukt row, plus an OStanow row
 * for a station, and przedsiebiorstwo builds the tree drawn above from it. zaloguj adds user 7 and
 * logs in through logowanie, after which tests find tree items by Id with wezel and read held
 * station sessions with otwarteSesje.
 */
#pragma once
// A small enterprise on a fresh database, a logged-in user with a chosen structure right,
// and helpers to find nodes of a structure tree.
//
//   1 [A] Zakład                      5 [B] Biuro
//     2 [W] Wydział                     12 [S3] Magazyn (station)
//       3 [D] Dział
//         11 [S2] Spawalnia (station)
//       10 [S1] Tokarnia (station)

#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/login/PolitykaHasel.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/login/TfrmLogowanie.h"
#include "locks_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>
#include "support/LockRefusalText.h"
#include "support/Login.h"
#include "support/QtApplication.h"

namespace brym::test {

inline void aplikacjaEdytora() { brym::test::ensureApplication(); }

class EditorDatabaseTest : public ProgramDatabaseTest {
protected:
    // The reference date: tests expect new elements to get it as DataUtw, and deletions to get it
    // both as DataUsun and as the end of open assignments.
    static inline const QDate kDzien{2024, 5, 6};
    // Creation and session time of fixture rows, well before kDzien, so every fixture element
    // already exists on the reference date.
    static inline const QDateTime kDawno{QDate(2020, 1, 1), QTime(0, 0)};

    void SetUp() override
    {
        aplikacjaEdytora();
        ProgramDatabaseTest::SetUp();
        // PC-A is the CompName that element writes for station sessions, and the one the tests
        // expect for sessions this program opens.
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        brym::opcjeModulu() = OpcjeModulu();
        FormatyProgramu::reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        brym::Sesja::setDataOdniesienia(kDzien);
    }
    void TearDown() override
    {
        frmLogowanie = nullptr;
        logowanie.reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        ProgramDatabaseTest::TearDown();
    }

    // Every row gets Stat 1 and DataUtw kDawno; rodzic 0 makes a top-level element, poziom goes to
    // NrPoz, and typ 1 makes a station.
    void element(int id, int rodzic, int poziom, int typ, const char *kod, const char *nazwa)
    {
        ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw, Stat) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                         {id, rodzic, poziom, typ, QString::fromUtf8(kod), QString::fromUtf8(nazwa), kDawno}));
        // A station also gets a PC-A session that is already closed (CzasZak set), so no station
        // starts held.
        if (typ == 1) {
            ASSERT_TRUE(exec("INSERT INTO OStanow (Id, Lokalizacja, CompName, CzasRozp, CzasZak) "
                             "VALUES (?, 'Hala', 'PC-A', ?, ?)", {id, kDawno, kDawno}));
        }
    }
    void przedsiebiorstwo()
    {
        element(1, 0, 0, 0, "A", "Zakład");
        element(2, 1, 1, 0, "W", "Wydział");
        element(3, 2, 2, 0, "D", "Dział");
        element(11, 3, 3, 1, "S2", "Spawalnia");
        element(10, 2, 2, 1, "S1", "Tokarnia");
        element(5, 0, 0, 0, "B", "Biuro");
        element(12, 5, 1, 1, "S3", "Magazyn");
    }

    // Logs in a user whose structure right AZAKL has the value.
    void zaloguj(int azakl)
    {
        // Only AZAKL varies: the tests use 2 for full editing and 1 for view-only. The password is
        // stored encoded, so logging in with the same plain text matches.
        ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, "
                         "AZAKL, AOSOB, AZAWODY, AWydruk, AOsobWysw) VALUES (7, 'jan', 'Jan', 'Nowak', ?, ?, ?, 2, 2, 2, 2)",
                         {ZakodujHaslo("Tajne123"), clock.addDays(-3), azakl}));
        ASSERT_TRUE(brym::test::logIn(logowanie, "jan", "Tajne123"));
    }

    // Walks every item at every depth and returns nullptr when no item carries the Id, as after a
    // deletion.
    static QTreeWidgetItem *wezel(QTreeWidget *tree, int id)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (StrukturaDrzewa::strukt(*it)->Id == id)
                return *it;
        return nullptr;
    }
    static int liczbaWezlow(QTreeWidget *tree)
    {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++n;
        return n;
    }
    // Open edit sessions of stations: (Id, computer).
    QList<QVariantList> otwarteSesje()
    {
        // A session counts as open while CzasZak is NULL; element writes only closed ones, so the
        // list stays empty until something holds a station.
        return rows("SELECT Id, CompName FROM OStanow WHERE CzasZak IS NULL ORDER BY Id");
    }
    void sesjaInnegoKomputera(int id)
    {
        // The station becomes held by computer INNY since 8:15 on the reference date; odmowaSesji
        // builds the matching refusal text from the same time and name.
        ASSERT_TRUE(exec("UPDATE OStanow SET CompName = 'INNY', CzasRozp = ?, CzasZak = NULL WHERE Id = ?",
                         {QDateTime(QDate(2024, 5, 6), QTime(8, 15, 0)), id}));
    }
    QString odmowaSesji() const
    {
        return lockRefusalText(QStringLiteral("Dostęp do danych o stanowisku został zablokowany  o godzinie "),
                               QDateTime(QDate(2024, 5, 6), QTime(8, 15, 0)), QStringLiteral("INNY"));
    }

    std::unique_ptr<TfrmLogowanie> logowanie;
};

} // namespace brym::test
