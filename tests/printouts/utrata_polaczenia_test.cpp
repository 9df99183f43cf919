// Windows left open while the server stops and starts again. The person list, the
// employment window (with its transaction open), the occupations dictionary and the
// employee-list printout all keep their copy of the program's connection: while the server
// is down each action tells the user in Polish that the link was lost, and once it is back
// each window's next action works without the window being closed, reading what another
// computer wrote meanwhile.

#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/connection/TabeleTymczasowe.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "platform/printer/PrinterBackend.h"
#include "printouts/lists/TfrmWydrWykPrac.h"
#include "records/shared/OknoSlownika.h"
#include "records/shared/QueryTableModel.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/dictionaries/TfrmAdminZawody.h"
#include "records/persons/TfrmDanOs.h"
#include "records/employment/TfrmZatrudnienie.h"
#include "support/FirebirdServer.h"
#include "support/QtApplication.h"
#include "support/TestDatabase.h"
#include "support/SkladnikFormy.h"
#include "ui_TfrmAdminZawody.h"
#include "ui_TfrmWydrWykPrac.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace brym;
using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

const QDate kDzien(2024, 6, 15);

QDateTime o(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

// A person employed in the enterprise and on station 10 since 2020.
bool zatrudnij(const std::function<bool(const QString &, const QVariantList &)> &exec, int id,
               const QString &nazwisko)
{
    return exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Pesel, Plec, TypDok, TypPrac) "
                "VALUES (?, ?, 'Jan', ?, 1, 0, 0)",
                {id, nazwisko, QStringLiteral("P%1").arg(id)})
        && exec("INSERT INTO OStanZatr (IdPrac, DataZatr) VALUES (?, ?)", {id, o(QDate(2020, 1, 1))})
        && exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (?, 10, ?)", {id, o(QDate(2020, 1, 1))});
}

bool zawod(const std::function<bool(const QString &, const QVariantList &)> &exec, int id, const QString &nazwa)
{
    return exec("INSERT INTO DNewZawody2010 (Id, IdRodzStrukt, NrPoz, Kod, Nazwa) VALUES (?, 4131, 4, ?, ?)",
                {id, QString::number(id), nazwa});
}

QString tekstPdf(const QString &pdf)
{
    QProcess tekst;
    tekst.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    tekst.waitForFinished(30000);
    return QString::fromUtf8(tekst.readAllStandardOutput());
}

TEST(UtrataPolaczenia, WindowsLeftOpenAcrossAServerRestartWorkOnTheirNextAction)
{
    brym::test::ensureApplication();
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    const auto exec = [&](const QString &sql, const QVariantList &v) { return tdb.exec(sql, v); };
    ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                     "VALUES (1, 0, 0, 0, 'F', 'Firma', ?)", {o(QDate(2000, 1, 1))}));
    ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                     "VALUES (10, 1, 1, 1, 'S1', 'Tokarz', ?)", {o(QDate(2000, 1, 1))}));
    ASSERT_TRUE(exec("INSERT INTO OStanow (Id) VALUES (10)", {}));
    ASSERT_TRUE(zatrudnij(exec, 100, QStringLiteral("ADAMSKI")));
    ASSERT_TRUE(zawod(exec, 413101, QStringLiteral("Magazynier")));
    tdb.closeAll(); // from here on only the server opens the file

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    const QString polaczenie = server.connectionString(tdb.path());
    ProgramState::reset();
    ProgramState::setComputerName(QStringLiteral("PC-A"));
    StrukturaDrzewa::reset();
    Sesja::reset();
    FormatyProgramu::reset();
    brym::opcjeModulu() = OpcjeModulu();
    brym::Sesja::setDataOdniesienia(kDzien);
    brym::Sesja::setDataWydruku(kDzien);
    ASSERT_EQ(otworzPolaczenie(polaczenie), QString());
    MessageRecorder komunikaty;
    QTemporaryDir katalog;
    const QString pdf = katalog.filePath("wykaz.pdf");
    PrinterBackend::setDefaultFactory([pdf] { return PrinterBackend::pdfFile(pdf); });
    {
        SrodowiskoOsob &e = srodowiskoOsob();
        e = SrodowiskoOsob{};
        e.db = GlownaBazaDanych();
        e.dataOdniesienia = kDzien;
        e.uzytkownik = QStringLiteral("admin");
        e.drzewo = {{1, 0, 0, 0, "F", "Firma", {}}, {10, 1, 1, 1, "S1", "Tokarz", {}}};
        e.wybranyWezel = 1;
        SrodowiskoSlownikow slowniki;
        slowniki.db = GlownaBazaDanych();
        slowniki.dataOdniesienia = kDzien;
        QTreeWidget glowne;
        StrukturaDrzewa::setGlowneDrzewo(&glowne);
        StrukturaDrzewa::BudujDrzewoStruktury(&glowne, GlownaBazaDanych());

        // The four windows, open.
        TfrmDanOs osoby;
        osoby.przygotujListe(false);
        osoby.FormShow();
        osoby.ustawListe(1);
        ASSERT_EQ(osoby.modelWidoczny()->rowCount(), 1);
        TfrmZatrudnienie zatrudnienie;
        zatrudnienie.przygotuj(10);
        ASSERT_TRUE(zatrudnienie.transakcjaOtwarta());
        TfrmAdminZawody zawody;
        zawody.przygotuj(slowniki);
        zawody.FormShow();
        ASSERT_EQ(SKLADNIK(&zawody, TfrmAdminZawody, lbDostZawody)->count(), 1);
        TfrmWydrWykPrac wykaz;
        wykaz.FormShow();
        ASSERT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();

        // Each window's action as its button runs it.
        const std::pair<const char *, std::function<void()>> akcje[] = {
            {"person list", [&] { osoby.ustawListe(1); }},
            {"employment", [&] { zatrudnienie.bPokazClick(); }},
            {"dictionary", [&] { zawody.bPokazClick(); }},
            {"printout", [&] { wykaz.bDrukujClick(); }},
        };

        server.stop();
        for (const auto &[nazwa, akcja] : akcje) {
            SCOPED_TRACE(nazwa);
            komunikaty.clear();
            runGuarded(akcja);
            ASSERT_FALSE(komunikaty.messages().isEmpty());
            for (const ShownMessage &m : komunikaty.messages()) {
                EXPECT_EQ(m.kind, MessageKind::Error);
                EXPECT_TRUE(m.text.startsWith(connectionLostText() + "\n\r")) << m.text.toStdString();
            }
        }
        EXPECT_FALSE(QFile::exists(pdf));

        ASSERT_TRUE(server.start()) << server.output.toStdString();
        {   // another computer writes while the windows wait
            QSqlDatabase inny = QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName), "Inny");
            inny.setDatabaseName(polaczenie);
            inny.setUserName(TestDatabase::kUser);
            inny.setPassword(TestDatabase::kPassword);
            ASSERT_TRUE(inny.open()) << inny.lastError().text().toStdString();
            const auto pisz = [&](const QString &sql, const QVariantList &v) { return TestDatabase::exec(inny, sql, v); };
            ASSERT_TRUE(zatrudnij(pisz, 101, QStringLiteral("BORSUK")));
            ASSERT_TRUE(zawod(pisz, 413102, QStringLiteral("Magazynier sprzętu")));
            inny.close();
        }
        QSqlDatabase::removeDatabase("Inny");

        komunikaty.clear();
        for (const auto &[nazwa, akcja] : akcje) {
            SCOPED_TRACE(nazwa);
            EXPECT_TRUE(runGuarded(akcja));
            EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
        }
        EXPECT_EQ(osoby.modelWidoczny()->rowCount(), 2);
        EXPECT_EQ(SKLADNIK(&zawody, TfrmAdminZawody, lbDostZawody)->count(), 2);
        const QString wydruk = tekstPdf(pdf);
        EXPECT_TRUE(wydruk.contains("ADAMSKI") && wydruk.contains("BORSUK")) << wydruk.toStdString();

        // A restart nobody noticed (no action while the server was down): the first action
        // after it meets the dead link and works all the same.
        server.stop();
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        QFile::remove(pdf);
        for (const auto &[nazwa, akcja] : akcje) {
            SCOPED_TRACE(std::string(nazwa) + " after an unnoticed restart");
            EXPECT_TRUE(runGuarded(akcja));
            EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
        }
        EXPECT_EQ(osoby.modelWidoczny()->rowCount(), 2);
        EXPECT_TRUE(QFile::exists(pdf));
        // The employment window's transaction goes on: its OK writes and commits.
        EXPECT_TRUE(zatrudnienie.transakcjaOtwarta());
        EXPECT_TRUE(zatrudnienie.zatwierdz());
        for (const ShownMessage &m : komunikaty.messages())
            EXPECT_NE(m.kind, MessageKind::Error) << m.text.toStdString();
        // And the lock connection: a function lock is taken and given back.
        EXPECT_FALSE(ZablokujFunkcje(kRodzajModulu, kBlokZawody, 0));
        OdblokujFunkcje(kRodzajModulu, kBlokZawody);
        StrukturaDrzewa::setGlowneDrzewo(nullptr);
    }
    PrinterBackend::setDefaultFactory(nullptr);
    srodowiskoOsob().db = QSqlDatabase();
    zamknijPolaczenie();
    StrukturaDrzewa::reset();
    Sesja::reset();
    FormatyProgramu::reset();
    ProgramState::reset();
}

// A table of Ids a window keeps across the user's actions (a restricted person list over
// many stations) has its rows again after the server came back, noticed or not: they went
// with the old attachment.
TEST(UtrataPolaczenia, ATableKeptAcrossAServerRestartIsFilledAgainOnItsNextUse)
{
    brym::test::ensureApplication();
    TestDatabase tdb;
    tdb.closeAll();
    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    ASSERT_EQ(otworzPolaczenie(server.connectionString(tdb.path())), QString());
    const QSqlDatabase karty = GlownaBazaDanych();
    ZajetaTabela tabela(KsztaltTabeli::IdPom, karty, {{10}, {20}, {30}});
    const auto wiersze = [&] {
        return sqlScalar(karty, QStringLiteral("SELECT COUNT(*) FROM ") + tabela.nazwa()).toInt();
    };
    for (const bool zauwazony : {true, false}) {
        SCOPED_TRACE(zauwazony ? "noticed restart" : "unnoticed restart");
        server.stop();
        if (zauwazony) {
            EXPECT_THROW(tabela.odnow(), SqlFailure);
        }
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        tabela.odnow();
        EXPECT_EQ(wiersze(), 3);
        tabela.odnow(); // nothing to do: the same attachment
        EXPECT_EQ(wiersze(), 3);
    }
    tabela.zwolnij();
    zamknijPolaczenie();
}

} // namespace
