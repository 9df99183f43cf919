/*
 * Tests password scrambling, the password policy and the reasons for a forced change as free
 * functions, then the TfrmLogowanie dialog and the Sesja state it fills. LoginTest seeds user 5
 * ('jan') with a scrambled password changed three days before the fixture clock, and builds a new
 * dialog for each test. Login goes through bOkClick or Zaloguj; on success, rights, user id, name
 * and password are readable from the form and from Sesja, and Sesja outlives the form. TearDown
 * destroys the form, resets Sesja and deletes the global MyIniFile, so no login or settings carry
 * into the next test.
 */
#include "core/login/PolitykaHasel.h"
#include "core/login/Sesja.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TfrmLogowanie.h"
#include "locks_fixture.h"
#include "support/QtApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <tuple>

using namespace brym;
using brym::test::ProgramDatabaseTest;
using brym::test::TestDatabase;

namespace {

// Every case is checked in both directions, so ZakodujHaslo and OdkodujHaslo must remain exact
// inverses, including for Polish letters and bytes that wrap past 255.
TEST(Hasla, ScrambleCasesAndRoundTrips)
{
    struct Case {
        QString plain;
        QByteArray scrambled;
    } cases[] = {
        {"admin", "cmpju"},
        {"kadra", "mjgsh"},
        {"", ""},
        {"0123456789", QByteArray("\x32\x3a\x35\x34\x3b\x3a\x3e\x39\x3e\x3c")},
        // Bytes near 255 wrap round: U+02D9 is 0xFF in Windows-1250, 0xFF + 2 = 0x01.
        {QString(QChar(0x02D9)) + "a", QByteArray("\x01\x6a", 2)},
        {QString::fromUtf8("Łąka"), QByteArray("\xa5\xc2\x6e\x62")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(ZakodujHaslo(c.plain), c.scrambled);
        EXPECT_EQ(OdkodujHaslo(c.scrambled), c.plain);
    }
}

// Length is checked first: "Abc1234" has 7 characters and gets only the length message. Otherwise
// a lower-case letter, a capital, and a digit or other character are all required. The second
// argument decides whether the refusal is shown: false checks silently, true records exactly one
// message.
TEST(Hasla, PolicyTable)
{
    MessageRecorder messages;
    const QString tooShort = "Hasło musi się składać z minimum 8 znaków.";
    const QString missing = "Hasło niezgodne z wdrożoną polityką bezpieczeństwa, gdyż nie zawiera:\r\n"
                            "małych liter i dużych liter oraz cyfr lub znaków specjalnych\r\n";
    struct Case {
        QString password;
        bool ok;
        QString message;
    } cases[] = {
        {"Abc1234", false, tooShort},
        {"abcdefgH", false, missing},        // no digit or other character
        {"abcdefg1", false, missing},        // no capital
        {"ABCDEFG1", false, missing},        // no lower-case letter
        {"Abcdefg1", true, {}},
        {QString::fromUtf8("Abcdefgą"), true, {}}, // a Polish letter counts as "other"
        {"Ab!!!!!!", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        messages.clear();
        EXPECT_EQ(SprawdzPolitykeHasla(c.password, false), c.ok);
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(SprawdzPolitykeHasla(c.password, true), c.ok);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// With now at 2024-03-31 12:00, a change on 2024-03-01 12:00 is exactly 30 days old and still
// valid, while one minute earlier has expired. A null date means the administrator set the
// password, and that reason replaces "expired". A weak password adds its line after either one.
TEST(Hasla, ReasonsForAForcedChange)
{
    const QDateTime now(QDate(2024, 3, 31), QTime(12, 0));
    const QString admin = "- hasło było ustawione przez administratora systemu\n\r";
    const QString expired = "- wygasła ważność hasła\n\r";
    const QString weak = "- hasło nie zawiera zestawu wymaganych znaków\n\r (małe, duże litery oraz cyfry lub znaki specjalne)\n\r";
    struct Case {
        const char *name;
        QDateTime changed;
        QString password;
        QString reasons;
    } cases[] = {
        {"set by admin", QDateTime(), "Abcdefg1", admin},
        {"set by admin, weak", QDateTime(), "abc", admin + weak},
        {"exactly 30 days", now.addDays(-30), "Abcdefg1", ""},
        {"30 days and a minute", now.addDays(-30).addSecs(-60), "Abcdefg1", expired},
        {"expired and weak", now.addDays(-31), "abcdefgh", expired + weak},
        {"fresh but weak", now, "abcdefgh", weak},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowodyZmianyHasla(c.changed, c.password, now), c.reasons);
    }
}

// The seeded row stores RRiskScore 2 so the risk-score test can show it is read only when the
// settings carry its section.
class LoginTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        ProgramDatabaseTest::SetUp();
        ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, "
                         "AZAKL, AOSOB, AWydruk, AOsobWysw, RRiskScore) VALUES (5, 'jan', 'Jan', 'Nowak', ?, ?, 1, 2, 1, 2, 2)",
                         {ZakodujHaslo("Tajne123"), clock.addDays(-3)}));
        form = std::make_unique<TfrmLogowanie>();
    }
    // The form is destroyed before Sesja is reset, and the global MyIniFile is deleted and nulled
    // so a settings file from one test is not seen by the next.
    void TearDown() override
    {
        form.reset();
        Sesja::reset();
        delete MyIniFile;
        MyIniFile = nullptr;
        ProgramDatabaseTest::TearDown();
    }
    void type(const QString &name, const QString &password)
    {
        form->eNazwa()->setText(name);
        form->eHaslo()->setText(password);
    }
    std::unique_ptr<TfrmLogowanie> form;
};

// The typed name is matched regardless of case, while nazwaUzytkownika returns the stored "jan";
// the display name is the login followed by first and last name in brackets.
TEST_F(LoginTest, NameInCapitalsLogsInWithTheRightsAndSessionData)
{
    type("JAN", "Tajne123");
    form->bOkClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(form->prawa());
    EXPECT_EQ(form->idUzytkownika(), 5);
    EXPECT_EQ(form->nazwaUzytkownika(), "jan");
    EXPECT_EQ(form->haslo(), "Tajne123");
    EXPECT_EQ(form->nazwaWyswietlana(), "jan (Jan Nowak)");
    const TPrawaDostepu &p = *form->prawa();
    EXPECT_EQ(p.AZAKL, 1);
    EXPECT_EQ(p.AOSOB, 2);
    EXPECT_EQ(p.AWydruk, 1);
    EXPECT_EQ(p.AOsobWysw, 2);
    EXPECT_EQ(p.AZAWODY, 0);
    EXPECT_EQ(p.RRiskScore, 0); // read only with the customer's section
    // Lookup by name also ignores case.
    EXPECT_EQ(p.prawo("aoSOB"), 2);
    EXPECT_EQ(p[TPrawaDostepu::kLiczba - 2], 2);
}

// The rest of the program reads the user from the session, which outlives the window and
// ends with the next login, whatever its outcome.
TEST_F(LoginTest, SessionHoldsTheUserUntilTheNextLogin)
{
    // No rights exist before the first login of the test.
    EXPECT_FALSE(Sesja::prawa());
    type("jan", "Tajne123");
    form->bOkClick();
    // The form is gone, yet the session still holds the logged-in user.
    form.reset();
    ASSERT_TRUE(Sesja::prawa());
    EXPECT_EQ(Sesja::prawa()->AOSOB, 2);
    EXPECT_EQ(Sesja::prawo("AOsobWysw"), 2);
    EXPECT_EQ(std::tuple(Sesja::idUzytkownika(), Sesja::nazwaUzytkownika(), Sesja::nazwaWyswietlana(), Sesja::haslo()),
              std::tuple(5, QString("jan"), QString("jan (Jan Nowak)"), QString("Tajne123")));

    // A failed login clears every session field, not just the rights.
    form = std::make_unique<TfrmLogowanie>();
    type("jan", "zle");
    form->bOkClick();
    EXPECT_FALSE(Sesja::prawa());
    EXPECT_EQ(Sesja::prawo("AOSOB"), 0);
    EXPECT_EQ(std::tuple(Sesja::idUzytkownika(), Sesja::nazwaUzytkownika(), Sesja::haslo()),
              std::tuple(0, QString(), QString()));
}

// An empty [RRiskScore] section in the settings file is enough for the stored risk score to be
// read; Zaloguj logs in without going through the OK button.
TEST_F(LoginTest, RiskScoreIsReadWithItsSettingsSection)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("otva.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[RRiskScore]\n");
    f.close();
    MyIniFile = new TMyIniFile(dir.filePath("otva.ini"));
    type("jan", "Tajne123");
    ASSERT_TRUE(form->Zaloguj());
    EXPECT_EQ(form->prawa()->RRiskScore, 2);
}

// A password differing only in case, an unknown name, and a pair full of quotes all get the same
// message with the caption UWAGA, and no rights.
TEST_F(LoginTest, WrongPasswordOrNameGivesItsMessageAndNoRights)
{
    for (auto [name, password] : {std::pair{"jan", "tajne123"}, std::pair{"jan2", "Tajne123"},
                                  std::pair{"jan' OR '1'='1", "x' OR '1'='1"}}) {
        messages.clear();
        type(name, password);
        form->bOkClick();
        EXPECT_NE(form->result(), QDialog::Accepted);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.last(), "Niepoprawne HASŁO lub NAZWA");
        EXPECT_EQ(messages.messages().first().caption, "UWAGA");
        EXPECT_FALSE(form->prawa());
    }
}

// The stored number for this module is raised to 1 when lower and accepted when equal, so the
// module's own number is 1. A higher number (2) refuses the login and leaves the row. With no row
// at all, login goes on with a warning and no row is created.
TEST_F(LoginTest, ModuleVersionIsRaisedOrRefused)
{
    struct Case {
        int stored; // -1: no row
        bool loggedIn;
        int storedAfter;
        QString message;
    } cases[] = {
        {0, true, 1, {}},
        {1, true, 1, {}},
        {2, false, 2, " Wykryto niewłaściwą (niezaktualizowaną) wersję modułu! \n\r Skontaktuj się z administratorem systemu BRYM. "},
        {-1, true, -1, " Brak możliwości sprawdzenia wersji modułu! \n\r Skontaktuj się z administratorem systemu BRYM. "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        form = std::make_unique<TfrmLogowanie>();
        messages.clear();
        ASSERT_TRUE(exec("DELETE FROM AWersjaMod WHERE Modul = 'zavevuziz'"));
        if (c.stored >= 0) {
            ASSERT_TRUE(exec("INSERT INTO AWersjaMod (Modul, Numer) VALUES ('zavevuziz', ?)", {c.stored}));
        }
        type("jan", "Tajne123");
        form->bOkClick();
        EXPECT_EQ(form->prawa() != nullptr, c.loggedIn);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        const QVariant after = scalar("SELECT Numer FROM AWersjaMod WHERE Modul = 'zavevuziz'");
        EXPECT_EQ(after.isValid() ? after.toInt() : -1, c.storedAfter);
    }
}

// With the policy on, a password set by the administrator (null ZmianaHasla) and too weak fails
// the first OK. Both reasons are shown, the rights are already loaded, the name and password
// fields are locked, and the dialog grows to its change-password height.
TEST_F(LoginTest, PolicyDemandsAChangeAndTheChangeIsStored)
{
    ASSERT_TRUE(exec("UPDATE OPARAM SET PolitykaHasel = 1"));
    ASSERT_TRUE(exec("UPDATE APRAWADOSTEPU SET ZmianaHasla = NULL, HASLO = ? WHERE Id = 5", {ZakodujHaslo("tajne")}));
    type("jan", "tajne");
    form->bOkClick();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts(),
              QStringList({"Uwaga!\r\nZgodnie z wdrożoną polityką bezpieczeństwa wymagana jest zmiana hasła "
                           "przez użytkownika, gdyż: \n\r- hasło było ustawione przez administratora systemu\n\r"
                           "- hasło nie zawiera zestawu wymaganych znaków\n\r (małe, duże litery oraz cyfry lub "
                           "znaki specjalne)\n\r"}));
    ASSERT_TRUE(form->prawa()); // the rights exist; the change is still owed
    EXPECT_EQ(form->haslo(), "tajne");
    EXPECT_FALSE(form->eNazwa()->isEnabled());
    EXPECT_FALSE(form->eHaslo()->isEnabled());
    EXPECT_EQ(form->height(), TfrmLogowanie::kWysokoscZmianyHasla);

    // Neither a too-short new password nor a mismatched confirmation closes the dialog, and the
    // stored password stays the old one.
    struct Step {
        const char *fresh, *confirm;
        const char *message;
    } steps[] = {
        {"krotkie", "krotkie", "Hasło musi się składać z minimum 8 znaków."},
        {"Nowe1234", "Nowe12345", "Błąd w trakcie potwierdzania hasła !!\r\nSpróbuj jeszcze raz."},
    };
    for (const Step &s : steps) {
        messages.clear();
        form->eNoweHaslo()->setText(s.fresh);
        form->eNoweHasloPotw()->setText(s.confirm);
        form->bOkClick();
        EXPECT_EQ(messages.texts(), QStringList{s.message});
        EXPECT_NE(form->result(), QDialog::Accepted);
    }
    EXPECT_EQ(scalar("SELECT HASLO FROM APRAWADOSTEPU WHERE Id = 5").toByteArray(), ZakodujHaslo("tajne"));

    messages.clear();
    form->eNoweHaslo()->setText("Nowe1234");
    form->eNoweHasloPotw()->setText("Nowe1234");
    form->bOkClick();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->haslo(), "Nowe1234"); // the session goes on with the new password
    EXPECT_EQ(Sesja::haslo(), "Nowe1234");
    // The new password is stored scrambled, and the change is dated at midnight of the clock's
    // day, not at the current time of day.
    EXPECT_EQ(TestDatabase::rows(fx, "SELECT HASLO, ZmianaHasla FROM APRAWADOSTEPU WHERE Id = 5"),
              QList<QVariantList>({{ZakodujHaslo("Nowe1234"), QDateTime(clock.date(), QTime(0, 0))}}));
}

// ZmienHaslo can be called with any three line edits and a user id; a new password equal to the
// current one is refused before anything is stored.
TEST_F(LoginTest, NewPasswordEqualToTheCurrentOneIsRefused)
{
    QLineEdit current, fresh, confirm;
    current.setText("Tajne123");
    fresh.setText("Tajne123");
    confirm.setText("Tajne123");
    EXPECT_FALSE(form->ZmienHaslo(&current, &fresh, &confirm, 5));
    EXPECT_EQ(messages.texts(), QStringList({"Nowo wprowadzone hasło musi różnić się od aktualnie istniejącego!!"}));
}

// A password 400 days old passes while the policy is off. Once it is on, expiry is the only reason
// given, because "Tajne123" meets the character rules.
TEST_F(LoginTest, ExpiredPasswordWithThePolicyOffIsNotAReason)
{
    ASSERT_TRUE(exec("UPDATE APRAWADOSTEPU SET ZmianaHasla = ? WHERE Id = 5", {clock.addDays(-400)}));
    type("jan", "Tajne123");
    EXPECT_TRUE(form->Zaloguj());
    ASSERT_TRUE(exec("UPDATE OPARAM SET PolitykaHasel = 1"));
    form = std::make_unique<TfrmLogowanie>();
    type("jan", "Tajne123");
    EXPECT_FALSE(form->Zaloguj());
    EXPECT_TRUE(messages.last().endsWith("gdyż: \n\r- wygasła ważność hasła\n\r"));
}

// Loading a stored user fills both fields, the password unscrambled; an unknown id leaves the name
// empty.
TEST_F(LoginTest, LoadsAStoredUserForTheAutomaticLogin)
{
    form->WczytajUzytkownika(5);
    EXPECT_EQ(form->eNazwa()->text(), "jan");
    EXPECT_EQ(form->eHaslo()->text(), "Tajne123");
    TfrmLogowanie other;
    other.WczytajUzytkownika(999);
    EXPECT_TRUE(other.eNazwa()->text().isEmpty());
}

// Only Alt alone or Ctrl alone clears the new-password field, with one message. Shift, no
// modifier, or Alt and Ctrl together leave the text as typed.
TEST_F(LoginTest, KeyGuardClearsTheNewPasswordOnAltOrCtrlAlone)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        bool cleared;
    } cases[] = {
        {Qt::AltModifier, true}, {Qt::ControlModifier, true}, {Qt::NoModifier, false},
        {Qt::ShiftModifier, false}, {Qt::AltModifier | Qt::ControlModifier, false},
    };
    form->show();
    for (const Case &c : cases) {
        messages.clear();
        form->eNoweHaslo()->setText("abc");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, c.mods, "a");
        QApplication::sendEvent(form->eNoweHaslo(), &press);
        EXPECT_EQ(form->eNoweHaslo()->text().isEmpty(), c.cleared) << int(c.mods);
        EXPECT_EQ(messages.texts().size(), c.cleared ? 1 : 0);
    }
    // A freshly built dialog has the normal login height, not the change-password one.
    EXPECT_EQ(TfrmLogowanie().height(), TfrmLogowanie::kWysokosc);
}

} // namespace
