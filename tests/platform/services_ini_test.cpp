/*
 * Tests the INI reader and writer and the alias registry built on it. Each test writes bytes into
 * a temporary folder, loads them, checks lookups, edits and saves, then compares the saved bytes
 * or reloads the file. Section and key names match regardless of case. A save keeps the file's
 * order, comments, blank lines, line endings, the spelling of names and the encoding it was read
 * with.
 */
#include "platform/AliasRegistry.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using brym::AliasRegistry;
using brym::IniFile;

namespace {

// Returns raw bytes so saved output can be compared byte for byte; if the open fails the result is
// empty and the later comparison fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper, so a failed write lets the test go
// on and fail at its later checks.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, KeepsOrderCommentsAndCaseInsensitiveNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // The input has CRLF endings, a leading comment line, a value with a trailing space and a
    // blank line between sections, so the save below shows what is kept and what changes.
    writeAll(path, "; header\r\n[Database]\r\nAliasName = Karty \r\n\r\n[SavedSettings]\r\n"
                   "GLOBAL.path.Str=C:\\x\r\nGLOBAL.NumStr.Str=1\r\nGLOBAL.KZS.Str=2\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList({"Database", "SavedSettings"}));
    // A lower-case section name still finds "SavedSettings", and keys come back in file order, not
    // sorted.
    EXPECT_EQ(ini.keys("savedsettings"),
              QStringList({"GLOBAL.path.Str", "GLOBAL.NumStr.Str", "GLOBAL.KZS.Str"}));
    // The stored "Karty " is read back trimmed.
    EXPECT_EQ(ini.value("DATABASE", "aliasname"), "Karty");
    EXPECT_TRUE(ini.hasSection("database"));
    EXPECT_FALSE(ini.hasSection("Operacyjni"));
    // The third argument is what a missing key yields.
    EXPECT_EQ(ini.value("Database", "missing", "Invalid alias name"), "Invalid alias name");

    ini.setValue("savedsettings", "global.numstr.str", "0"); // existing key keeps its place
    ini.setValue("Database", "New", "x");                     // before the blank line
    // A section that does not exist yet is appended at the end of the file.
    ini.setValue("Operacyjni", "A", "1");
    ASSERT_TRUE(ini.save());
    // The expected bytes keep the comment, CRLF endings and the file's own spelling of names set
    // here in another case. Spaces around "=" are dropped, so "AliasName = Karty " is written as
    // "AliasName=Karty", and the new key follows the section's last key ahead of the blank line.
    EXPECT_EQ(readAll(path),
              QByteArray("; header\r\n[Database]\r\nAliasName=Karty\r\nNew=x\r\n\r\n"
                         "[SavedSettings]\r\nGLOBAL.path.Str=C:\\x\r\nGLOBAL.NumStr.Str=0\r\n"
                         "GLOBAL.KZS.Str=2\r\n[Operacyjni]\r\nA=1\r\n"));
}

TEST(IniFile, ReadsUtf8AndWindows1250AndWritesBackTheSame)
{
    // Each case holds this same text as bytes: plain UTF-8, UTF-8 after a byte order mark, and
    // Windows-1250.
    const QString polish = QString::fromUtf8("Zażółć gęślą jaźń ŁŚŻŹĆŃ");
    struct Case {
        const char *name;
        QByteArray bytes;
        IniFile::Encoding encoding;
    } cases[] = {
        {"utf8", "[S]\nk=" + polish.toUtf8() + "\n", IniFile::Encoding::Utf8},
        {"utf8 bom", "\xEF\xBB\xBF[S]\nk=" + polish.toUtf8() + "\n", IniFile::Encoding::Utf8},
        {"cp1250", "[S]\nk=Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1 \xA3\x8C\xAF\x8F\xC6\xD1\n",
         IniFile::Encoding::Windows1250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.ini");
        writeAll(path, c.bytes);
        IniFile ini(path);
        EXPECT_EQ(ini.value("S", "k"), polish);
        // Detection reports Utf8 with or without a byte order mark; saving and reloading must give
        // the same text and encoding, so a save writes in the encoding it read.
        EXPECT_EQ(ini.encoding(), c.encoding);
        ASSERT_TRUE(ini.save());
        IniFile again(path);
        EXPECT_EQ(again.value("S", "k"), polish);
        EXPECT_EQ(again.encoding(), c.encoding);
    }
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub-missing.ini");
    // A file that does not exist loads as empty contents, not as an error.
    IniFile ini(path);
    EXPECT_FALSE(ini.hasSection("Database"));
    EXPECT_EQ(ini.intValue("S", "k", -9999), -9999);
    ini.setInt("S", "k", 12);
    // "x1" is not a whole number, so intValue below returns the default -9999 for it.
    ini.setValue("S", "bad", "x1");
    ASSERT_TRUE(ini.save());
    IniFile again(path);
    EXPECT_EQ(again.intValue("S", "k", -9999), 12);
    EXPECT_EQ(again.intValue("S", "bad", -9999), -9999);
    // Removal matches names regardless of case and returns true when something was removed.
    EXPECT_TRUE(again.removeKey("s", "K"));
    EXPECT_FALSE(again.hasKey("S", "k"));
    EXPECT_TRUE(again.removeSection("s"));
    EXPECT_TRUE(again.sections().isEmpty());
}

TEST(IniFile, SaveIntoMissingFolderFailsWithoutTouchingAnything)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("no/such/folder/x.ini"));
    ini.setValue("S", "k", "v");
    // The folder does not exist, so save returns false and explains why in errorString.
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorString().isEmpty());
}

TEST(AliasRegistry, ReadAddDeleteSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("aliases.ini");
    // Each alias is a section whose keys contain spaces, such as "SERVER NAME".
    writeAll(path, "[Karty]\nSERVER NAME=/data/karty.fdb\nUSER NAME=otva\n"
                   "[Zdalna]\nSERVER NAME=serwer/3051:/data/k.fdb\n");
    AliasRegistry reg(path);
    EXPECT_EQ(reg.names(), QStringList({"Karty", "Zdalna"}));
    EXPECT_EQ(reg.serverName("karty"), "/data/karty.fdb");
    // Parameters come back as "key=value" lines in file order.
    ASSERT_EQ(reg.parameters("Karty"),
              QStringList({"SERVER NAME=/data/karty.fdb", "USER NAME=otva"}));
    // The path after the 12 characters of "SERVER NAME=".
    EXPECT_EQ(reg.parameters("Karty").first().trimmed().mid(12), "/data/karty.fdb");

    QString error;
    // An unknown alias gives an empty server name and puts unknownAliasText into the optional
    // error output.
    EXPECT_TRUE(reg.serverName("Invalid alias name", &error).isEmpty());
    EXPECT_EQ(error, AliasRegistry::unknownAliasText("Invalid alias name"));
    EXPECT_TRUE(reg.parameters("nope").isEmpty());

    reg.add("BrymArch", "/data/ryzarch.fdb");
    EXPECT_TRUE(reg.remove("Zdalna"));
    // A second removal of the same alias finds nothing and returns false.
    EXPECT_FALSE(reg.remove("Zdalna"));
    ASSERT_TRUE(reg.save());

    AliasRegistry again(path);
    // The new alias follows "Karty" because adding appends and "Zdalna" is gone.
    EXPECT_EQ(again.names(), QStringList({"Karty", "BrymArch"}));
    EXPECT_EQ(again.serverName("BRYMARCH"), "/data/ryzarch.fdb");
    again.add("Karty", "/other.fdb"); // replacing drops the old parameters
    EXPECT_EQ(again.parameters("Karty"), QStringList({"SERVER NAME=/other.fdb"}));
}

#include <QElapsedTimer>

// A file of many keys and sections reads in linear time; the first of keys or sections
// equal but for case still wins.
TEST(IniFile, ManyKeysReadQuickly)
{
    // Builds 200 empty sections, one section of 40000 keys, then a section "duza" that differs
    // from "Duza" only in case.
    QString text;
    for (int s = 0; s < 200; ++s)
        text += QStringLiteral("[Sekcja%1]\n").arg(s);
    text += QStringLiteral("[Duza]\n");
    for (int k = 0; k < 40000; ++k)
        text += QStringLiteral("klucz%1=%1\n").arg(k);
    text += QStringLiteral("[duza]\nKLUCZ7=inna\nnowy=1\n");
    QElapsedTimer timer;
    timer.start();
    // With no path the object starts empty and parse fills it from text.
    IniFile ini;
    ini.parse(text);
    // Two seconds is far beyond a linear read of this size.
    EXPECT_LT(timer.elapsed(), 2000);
    // 201 is 200 "Sekcja" sections plus "Duza"; the later "[duza]" merges into it rather than
    // adding a section.
    EXPECT_EQ(ini.sections().size(), 201);
    // 40000 keys plus "nowy"; "KLUCZ7" matches the existing "klucz7", so it adds no key.
    EXPECT_EQ(ini.keys("DUZA").size(), 40001);
    // The first "klucz7" value, "7", wins over the later "inna".
    EXPECT_EQ(ini.value("Duza", "klucz7"), "7");
    EXPECT_EQ(ini.value("Duza", "NOWY"), "1");
}
