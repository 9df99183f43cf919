#include "core/FormatyProgramu.h"
#include "core/TMyIniFile.h"
#include "core/TfrmSort.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Options, DateFormatSetsTheSeparatorOrKeepsTheProgramsFormat)
{
    const std::tuple<QString, QString, QChar> cases[] = {
        {"dd.MM.yyyy", "dd.MM.yyyy", '.'},
        {"yyyy/MM/dd", "yyyy/MM/dd", '/'},
        {"dd-MM-yyyy", "dd-MM-yyyy", '-'},
        {"INI FILE ERROR", "yyyy-MM-dd", '-'},
        {"", "yyyy-MM-dd", '-'},
    };
    for (const auto &[format, kept, separator] : cases) {
        brym::FormatyProgramu::reset();
        TfrmSort::ZastosujFormatDaty(format);
        EXPECT_EQ(TfrmSort::opcje().FormDaty, kept) << format.toStdString();
        EXPECT_EQ(TfrmSort::opcje().SeparatorDaty, separator) << format.toStdString();
        EXPECT_EQ(brym::FormatyProgramu::shortDateFormat(), kept);
        EXPECT_EQ(brym::FormatyProgramu::formatDate(QDate(2024, 3, 5)), QDate(2024, 3, 5).toString(kept));
    }
    brym::FormatyProgramu::reset();
}

TEST(Options, LoadFromTheSettingsFileAndOparamWithDefaultsForBadValues)
{
    brym::test::TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.exec("UPDATE OPARAM SET IdentPracow = 6, UnikPracow = 3"));
    QTemporaryDir dir;
    const QString path = dir.filePath("otva.ini");
    struct Case {
        const char *ini;
        OpcjeModulu expected;
    };
    OpcjeModulu wszystko;
    wszystko.SortStrukList = wszystko.WydrZnakFirm = wszystko.WydrZatrOc = wszystko.OcenaRyzKol = true;
    wszystko.NumStr = wszystko.NoweOchr = wszystko.MetodPomiar = wszystko.Operacyjni = true;
    wszystko.FormDaty = "dd.MM.yyyy";
    wszystko.SeparatorDaty = '.';
    wszystko.TopMargin = "12.5";
    wszystko.BottomMargin = "7";
    wszystko.KZS = 0;
    OpcjeModulu nic;
    nic.TopMargin = nic.BottomMargin = "10.0";
    const Case cases[] = {
        {"[SavedSettings]\nGLOBAL.SortStrukList.Str=Kod\nGLOBAL.WydrZnakFirm.Str=T\nGLOBAL.WydrZatrOc.Str=T\n"
         "GLOBAL.OcenaRyzKol.Str=T\nGLOBAL.NumStr.Str=T\nGLOBAL.NoweOchr.Str=T\n"
         "GLOBAL.MetodPomiar.Str=Dozymetryczna\nGLOBAL.FormDaty.Str=dd.MM.yyyy\n"
         "GLOBAL.TopMargin.Str=12.5\nGLOBAL.BottomMargin.Str=7\nGLOBAL.KZS.Str=0\n[Operacyjni]\n",
         wszystko},
        {"[SavedSettings]\nGLOBAL.SortStrukList.Str=Nazwa\nGLOBAL.WydrZnakFirm.Str=N\n"
         "GLOBAL.TopMargin.Str=dziesięć\nGLOBAL.BottomMargin.Str=10,5\nGLOBAL.KZS.Str=dwa\n",
         nic},
        {"", nic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        brym::FormatyProgramu::reset();
        TfrmSort::opcje() = OpcjeModulu();
        TfrmSort::opcje().SortStrukList = !c.expected.SortStrukList; // must be overwritten
        TMyIniFile ini(path);
        TfrmSort::WczytajOpcje(ini, tdb.db());
        const OpcjeModulu &o = TfrmSort::opcje();
        EXPECT_EQ(o.SortStrukList, c.expected.SortStrukList);
        EXPECT_EQ(o.WydrZnakFirm, c.expected.WydrZnakFirm);
        EXPECT_EQ(o.WydrZatrOc, c.expected.WydrZatrOc);
        EXPECT_EQ(o.OcenaRyzKol, c.expected.OcenaRyzKol);
        EXPECT_EQ(o.NumStr, c.expected.NumStr);
        EXPECT_EQ(o.NoweOchr, c.expected.NoweOchr);
        EXPECT_EQ(o.MetodPomiar, c.expected.MetodPomiar);
        EXPECT_EQ(o.Operacyjni, c.expected.Operacyjni);
        EXPECT_EQ(o.FormDaty, c.expected.FormDaty);
        EXPECT_EQ(o.SeparatorDaty, c.expected.SeparatorDaty);
        EXPECT_EQ(o.TopMargin, c.expected.TopMargin);
        EXPECT_EQ(o.BottomMargin, c.expected.BottomMargin);
        EXPECT_EQ(o.KZS, c.expected.KZS);
        EXPECT_EQ(o.IdentPracow, 6);
        EXPECT_EQ(o.UnikPracow, 3);
    }
    brym::FormatyProgramu::reset();
}

} // namespace
