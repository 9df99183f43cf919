// The demo installation: database built from db/schema.sql and db/demo.sql through our
// driver, its settings files, and what a user of the demo relies on.

#include "core/startup/DemoSetup.h"
#include "platform/firebird/FbApi.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>

using brym::test::TestDatabase;

namespace {

// The source directory is pasted into the literal at compile time. schema.sql and demo.sql are
// read from this folder.
const QString kDbDir = QStringLiteral(BRYM_SOURCE_DIR "/db");
// A single named connection serves every test of the suite. db() reuses it when it already exists.
const QString kConnection = QStringLiteral("demo_setup_test");

// Gives an empty string when the file cannot be opened, so a missing settings file shows up as a
// mismatch in the comparison.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The demo is built once per suite into a temporary folder, and each test reads that same
// database. No test in the suite writes to it, and RefusesToOverwriteAnExistingDemo relies on the
// 300 persons still being there.
class DemoSetup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::lockFolder();
        dir_ = std::make_unique<QTemporaryDir>();
        // createDemo returns an error text, empty on success. It is kept so that every test's
        // SetUp can report it.
        error_ = brym::createDemo(dir_->filePath(QStringLiteral("demo")), kDbDir);
    }
    static void TearDownTestSuite()
    {
        // The connection is removed before the temporary folder is deleted together with the
        // database file.
        QSqlDatabase::removeDatabase(kConnection);
        dir_.reset();
    }

    static QString folder() { return dir_->filePath(QStringLiteral("demo")); }
    static QString dbPath() { return QDir(folder()).filePath(QStringLiteral("demo.fdb")); }

    // If building the demo failed, the ASSERT stops each test before its body runs.
    void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }
    void TearDown() override
    {
        // The connection is closed but stays registered. Passing false means database() does not
        // reopen it.
        if (QSqlDatabase::contains(kConnection))
            QSqlDatabase::database(kConnection, false).close();
    }

    // Name, user and password are set again on every call, and the connection is opened only when
    // closed. EXPECT is used because gtest allows ASSERT only in functions returning void.
    static QSqlDatabase db()
    {
        QSqlDatabase d = QSqlDatabase::contains(kConnection)
                             ? QSqlDatabase::database(kConnection, false)
                             : QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName),
                                                         kConnection);
        d.setDatabaseName(dbPath());
        d.setUserName(QStringLiteral("otva"));
        d.setPassword(QStringLiteral("wqzd"));
        if (!d.isOpen()) {
            EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
        }
        return d;
    }
    static QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::scalar(db(), sql, params);
    }

    // These are static inline members, shared by all tests of the suite from SetUpTestSuite to
    // TearDownTestSuite.
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline QString error_;
};

TEST_F(DemoSetup, WritesSettingsPointingAtTheDatabase)
{
    // The whole file is compared exactly, with the absolute database path filled into %1.
    EXPECT_EQ(readFile(QDir(folder()).filePath(QStringLiteral("otva.ini"))),
              QStringLiteral("[Database]\nAliasName=BRYMDEMO\n\n[SavedSettings]\nGLOBAL.path.Str=%1\n\n"
                             "[Operacyjni]\n").arg(dbPath()));
    const QString aliases = readFile(QDir(folder()).filePath(QStringLiteral("aliases.ini")));
    // The alias BRYMDEMO named in otva.ini resolves to the same database path.
    EXPECT_EQ(aliases, QStringLiteral("[BRYMDEMO]\nSERVER NAME=%1\n").arg(dbPath()));
    EXPECT_TRUE(QFileInfo(dbPath()).isAbsolute());
}

// What the start-up, the login and the tree need, and what the demo promises to show.
TEST_F(DemoSetup, DatabaseHoldsTheDemoEnterprise)
{
    // The expected values are mixed ints and strings. Comparing both sides with toString lets a
    // COUNT result and the int 1 both read "1".
    const struct {
        const char *what;
        const char *sql;
        QVariant expected;
    } cases[] = {
        {"database version", "SELECT Wersja || Blokada FROM ADostep", "brym850"},
        {"module version", "SELECT Numer FROM AWersjaMod WHERE Modul = 'zavevuziz'", 1},
        {"one enterprise", "SELECT COUNT(*) FROM OStrukt WHERE NrPoz = 0", 1},
        {"enterprise name", "SELECT Nazwa FROM OStrukt WHERE NrPoz = 0",
         QStringLiteral("Zakłady Metalowe „Przykład” Spółka Akcyjna")},
        {"levels", "SELECT MAX(NrPoz) FROM OStrukt", 4},
        {"stations", "SELECT COUNT(*) FROM OStrukt s JOIN OStanow w ON w.Id = s.Id WHERE s.TypStrukt = 1", 44},
        {"soft-deleted stations", "SELECT COUNT(*) FROM OStrukt WHERE TypStrukt = 1 AND Usuniety = 1 AND DataUsun IS NOT NULL", 4},
        {"sessions closed", "SELECT COUNT(*) FROM OStanow WHERE CzasZak IS NULL", 0},
        {"persons", "SELECT COUNT(*) FROM ODanOs", 300},
        {"identifiers unique", "SELECT COUNT(DISTINCT Pesel) FROM ODanOs", 300},
        {"juveniles", "SELECT COUNT(*) FROM ODanOs WHERE Plec IN (4, 5)", 4},
        {"pregnant woman", "SELECT COUNT(*) FROM ODanOs WHERE Plec = 3", 1},
        {"dismissed persons have no open assignment",
         "SELECT COUNT(*) FROM OPracow p WHERE DataZak IS NULL AND NOT EXISTS "
         "(SELECT 1 FROM OStanZatr z WHERE z.IdPrac = p.IdPrac AND z.DataZwol IS NULL)", 0},
        {"no open assignment on a deleted station",
         "SELECT COUNT(*) FROM OPracow p JOIN OStrukt s ON s.Id = p.IdStan "
         "WHERE s.Usuniety = 1 AND (p.DataZak IS NULL OR p.DataZak > s.DataUsun)", 0},
        {"every present station staffed today",
         "SELECT COUNT(*) FROM OStrukt s WHERE s.TypStrukt = 1 AND s.Usuniety = 0 AND NOT EXISTS "
         "(SELECT 1 FROM OPracow p WHERE p.IdStan = s.Id AND p.DataZak IS NULL)", 0},
        {"occupations of the default classification",
         "SELECT COUNT(*) FROM OPracow p WHERE NOT EXISTS "
         "(SELECT 1 FROM DNewZawody2010 z WHERE z.Id = p.IdZawod AND z.NrPoz = 4)", 0},
        {"seven-digit occupations", "SELECT COUNT(*) FROM DZawody", 10},
        {"circulation types", "SELECT LIST(Skrot, ',') FROM (SELECT Skrot FROM LTypDok ORDER BY Id)",
         "WykPrac,WydrStan,WydrPrac,AnalKoszt,PrzetwDanOs,StruktZalacz"},
        {"person key after the demo rows", "SELECT GEN_ID(GenIdOsoby, 0) FROM RDB$DATABASE", 300},
        {"measure key after both tables",
         "SELECT GEN_ID(GenDOchr, 0) - (SELECT MAX(Id) FROM (SELECT Id FROM DOchrOs UNION SELECT Id FROM DOchrZb)) FROM RDB$DATABASE", 0},
        {"attachment key", "SELECT GEN_ID(GenOZALACZNIK, 0) - MAX(Id) FROM OZALACZNIK", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)).toString(), c.expected.toString()) << c.what;
}

// The login reads a user by name and scrambled password, bound as bytes. admin and kadra
// have every right; technik sees only the persons of his part of the structure, which the
// hidden divisions leave at the technical one.
TEST_F(DemoSetup, DemoUsersLogInWithTheirRights)
{
    // Passwords are bound as bytes, as the login binds them. An empty ukryte means no structure
    // rows are hidden from that user.
    const struct {
        const char *login;
        QByteArray scrambled;
        int osobWysw;
        QString ukryte;
    } users[] = {{"admin", "cmpju", 2, ""}, {"kadra", "mjgsh", 2, ""}, {"technik", "vnfiuns", 0, "2,4"}};
    for (const auto &u : users) {
        const auto rows = TestDatabase::rows(
            db(),
            QStringLiteral("SELECT AZAKL, AOSOB, AZAWODY, AOCHRONY, AARCHIWUM, AWydruk, APrzywroc, "
                           "AOsobWysw, ZmianaHasla, Id FROM APRAWADOSTEPU Aprawadostepu "
                           "where NAZWAUZYTK=:nazwa and HASLO=:haslo"),
            {QString::fromLatin1(u.login), u.scrambled});
        ASSERT_EQ(rows.size(), 1) << u.login;
        // The first seven columns, AZAKL to APrzywroc, are rights, and each one is 2 for all three
        // users.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(rows[0][i].toInt(), 2) << u.login << " right " << i;
        EXPECT_EQ(rows[0][7].toInt(), u.osobWysw) << u.login;
        EXPECT_TRUE(rows[0][8].isNull()) << u.login;
        // LIST over an ordered subquery gives the hidden structure ids in ascending order, for
        // example "2,4". When there are no rows, the empty string is expected.
        EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(IdStrukt, ',') FROM (SELECT IdStrukt FROM ADostepStrukt "
                                        "WHERE IdUzytk = ? ORDER BY IdStrukt)"),
                         {rows[0][9]}).toString(),
                  u.ukryte) << u.login;
    }
    // Of the first-level units, only Pion Techniczny is missing from ADostepStrukt, so it is the
    // one no user has hidden.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SkrotNazwa FROM OStrukt WHERE NrPoz = 1 AND Id NOT IN "
                                    "(SELECT IdStrukt FROM ADostepStrukt)")).toString(),
              QStringLiteral("Pion Techniczny"));
}

// The tree colours a station by the highest final assessment of its latest session.
TEST_F(DemoSetup, TreeShowsEveryAssessmentColourToday)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    // For each present station, the query picks its latest session on or before today and that
    // session's highest final assessment. Stations with neither count under 0 through COALESCE.
    // The three placeholders are all today.
    const auto rows = TestDatabase::rows(
        db(),
        QStringLiteral(
            "SELECT COALESCE(OcenaKonc, 0), COUNT(DISTINCT OStrukt.Id) FROM OStrukt "
            "LEFT OUTER JOIN OSesPom ON (OStrukt.Id = OSesPom.IdStan AND OSesPom.Data = "
            "(SELECT MAX(Data) FROM OSesPom WHERE IdStan = OStrukt.Id AND OSesPom.Data <= ?)) "
            "LEFT OUTER JOIN PCzynSes ON (OSesPom.Id = PCzynSes.IdSesjaPom AND OcenaKonc = "
            "(SELECT MAX(OcenaKonc) FROM PCzynSes WHERE IdSesjaPom = OSesPom.id)) "
            "WHERE TypStrukt = 1 AND (DataUtw <= ?) AND (Usuniety = 0 OR (Usuniety = 1 AND DataUsun > ?)) "
            "GROUP BY 1 ORDER BY 1"),
        {today, today, today});
    // Exactly four groups are expected, with assessments 0, 10, 20 and 30, and each group must
    // hold at least one station.
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i][0].toInt(), i * 10);
        EXPECT_GT(rows[i][1].toInt(), 0) << "assessment " << i * 10;
    }
}

// Yearly staffing rows agree with a recount on 31 December of their year, and a station with
// staff at the end of the current or the previous year has its row.
TEST_F(DemoSetup, YearlyStaffingMatchesTheAssignments)
{
    // %1 is the station and %2 the year. A person counts if hired on or before 31 December and not
    // ended before 1 January of the next year. The result reads men/women/juveniles, with Plec 1,
    // 2 or 3, and 4 or 5.
    const QString counted = QStringLiteral(
        "(SELECT COUNT(CASE WHEN Plec = 1 THEN 1 END) || '/' || COUNT(CASE WHEN Plec IN (2, 3) THEN 1 END)"
        " || '/' || COUNT(CASE WHEN Plec IN (4, 5) THEN 1 END) FROM ODanOs, OPracow"
        " WHERE ODanOs.IdOsoby = OPracow.IdPrac AND IdStan = %1 AND DataZatr <= CAST(%2 || '-12-31' AS TIMESTAMP)"
        " AND (DataZak IS NULL OR DataZak >= CAST((%2 + 1) || '-01-01' AS TIMESTAMP)))");
    const int year = QDate::currentDate().year();
    // All rows of OZatrudn belong to the current or the previous year.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OZatrudn z WHERE Rok = ? OR Rok = ?"), {year, year - 1}).toInt(),
              scalar(QStringLiteral("SELECT COUNT(*) FROM OZatrudn")).toInt());
    // arg with two strings fills %1 with z.IDStan and %2 with z.Rok, so each row is checked
    // against its own recount.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OZatrudn z WHERE Mezczyzni || '/' || Kobiety || '/' || "
                                    "Mlodociani <> ") + counted.arg(QStringLiteral("z.IDStan"), QStringLiteral("z.Rok")))
                  .toInt(),
              0);
    for (int y : {year - 1, year}) {
        // The first arg fills %1 and the second fills the remaining %2. The last literal's %1 is
        // filled separately before it is joined. A station whose recount is not 0/0/0 must have a
        // row for that year.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OStanow s WHERE ") +
                         counted.arg(QStringLiteral("s.Id")).arg(y) +
                         QStringLiteral(" <> '0/0/0' AND NOT EXISTS (SELECT 1 FROM OZatrudn z WHERE z.IDStan = s.Id AND z.Rok = %1)").arg(y))
                      .toInt(),
                  0)
            << y;
    }
    EXPECT_GT(scalar(QStringLiteral("SELECT SUM(Mlodociani) FROM OZatrudn WHERE Rok = ?"), {year}).toInt(), 0);
}

// An independent client reads the same rows, Polish letters included.
TEST_F(DemoSetup, IsqlReadsTheDemo)
{
    // The fixture's connection is closed before the separate client opens the file.
    QSqlDatabase::database(kConnection, false).close();
    QProcess isql;
    // Merged channels put isql's errors into out, which every failure message prints.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // isql-fb has to be on the PATH. The -ch UTF8 option makes the output UTF-8, which fromUtf8
    // reads, so the Polish letters compare.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("OTVA"),
                                           QStringLiteral("-ch"), QStringLiteral("UTF8"), dbPath()});
    ASSERT_TRUE(isql.waitForStarted()) << "isql-fb not found";
    // The third query selects by a binary literal and is expected to name kadra.
    isql.write("SELECT COUNT(*) FROM ODanOs;\nSELECT SkrotNazwa FROM OStrukt WHERE Kod = '02.04';\n"
               "SELECT NAZWAUZYTK FROM APRAWADOSTEPU WHERE HASLO = x'6D6A677368';\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));
    const QString out = QString::fromUtf8(isql.readAll());
    // The leading space keeps a longer number that ends in 300 from matching.
    EXPECT_TRUE(out.contains(QStringLiteral(" 300"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Kotłownia"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("kadra"))) << out.toStdString();
}

TEST_F(DemoSetup, RefusesToOverwriteAnExistingDemo)
{
    // The size is taken before the second build, to show the existing file was left untouched.
    const qint64 size = QFileInfo(dbPath()).size();
    const QString error = brym::createDemo(folder(), kDbDir);
    EXPECT_TRUE(error.contains(dbPath())) << error.toStdString();
    EXPECT_EQ(QFileInfo(dbPath()).size(), size);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 300);
}

// A script that fails leaves no half-made database behind and names the script and statement.
TEST(DemoSetupFailure, FailedLoadRemovesTheDatabase)
{
    // This test is outside the fixture, so it takes the folder lock itself.
    TestDatabase::lockFolder();
    QTemporaryDir dir;
    const QString dbDir = dir.filePath(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(dbDir));
    ASSERT_TRUE(QFile::copy(kDbDir + QStringLiteral("/schema.sql"), dbDir + QStringLiteral("/schema.sql")));
    QFile demo(dbDir + QStringLiteral("/demo.sql"));
    ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
    // The first statement is valid and the second fails, so the failure comes after some rows were
    // already loaded.
    demo.write("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie) VALUES (1, 'Nowak', 'Jan');\n"
               "INSERT INTO NoSuchTable VALUES (1);\n");
    demo.close();

    const QString target = dir.filePath(QStringLiteral("demo"));
    const QString error = brym::createDemo(target, dbDir);
    EXPECT_TRUE(error.contains(QStringLiteral("demo.sql"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive)) << error.toStdString();
    // Neither the database nor the settings file is left behind after the failed load.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/demo.fdb")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/otva.ini")));

    // A folder without scripts fails as well, and the error names schema.sql.
    const QString missing = brym::createDemo(target, dir.filePath(QStringLiteral("nowhere")));
    EXPECT_TRUE(missing.contains(QStringLiteral("schema.sql"))) << missing.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/demo.fdb")));
}

} // namespace
