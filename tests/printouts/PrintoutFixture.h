#pragma once
// A program database for the printout tests: the shared connections opened on a fresh
// embedded file, a second connection "Fixture" to fill it, and the pages of a prepared
// report read as text.

#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"

#include "platform/printer/PrinterBackend.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QDateTime>
#include <QStringList>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "support/PageDump.h"
#include "support/QtApplication.h"
#include "support/TemporaryTables.h"
#include "support/TestDatabase.h"
#include "support/QStringPrinting.h"

namespace brym::test {

class PrintoutFixture : public ::testing::Test {
protected:
    // Before the members of the tests (trees, windows) are made. The database is made from
    // the schema, then the script when one is given.
    explicit PrintoutFixture(const QString &skrypt = {}) : tdb(TestDatabase::Schema, (ensureApplication(), skrypt)) {}

    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(tdb.isValid());
        ProgramState::reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        brym::opcjeModulu() = OpcjeModulu();
        ASSERT_EQ(otworzPolaczenie(tdb.path()), QString());
        fx = tdb.open(QStringLiteral("Fixture"));
        ASSERT_TRUE(fx.isOpen());
    }
    void TearDown() override
    {
        zamknijPolaczenie();
        fx = QSqlDatabase();
        tdb.closeAll();
        StrukturaDrzewa::reset();
        Sesja::reset();
        ProgramState::reset();
    }

    // The reference date and the print date both the given day.
    static void naDzien(const QDate &d)
    {
        brym::Sesja::setDataOdniesienia(d);
        brym::Sesja::setDataWydruku(d);
    }
    // The program's structure tree read from the database into the widget, as the main
    // window shows it, the windows reading their element from it.
    static void budujGlowneDrzewo(QTreeWidget &glowne)
    {
        StrukturaDrzewa::setGlowneDrzewo(&glowne);
        StrukturaDrzewa::BudujDrzewoStruktury(&glowne, GlownaBazaDanych());
    }

    static QDateTime o(const QDate &d) { return QDateTime(d, QTime(0, 0)); }
    static QVariant brak() { return QVariant(QMetaType(QMetaType::QDateTime)); }

    bool exec(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::exec(fx, sql, params);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return TestDatabase::scalar(fx, sql, params);
    }
    bool insert(const QString &table, const QVariantMap &values)
    {
        return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, values.keys().join(','),
                             QStringList(values.size(), QStringLiteral("?")).join(',')),
                    values.values());
    }
    // A structure element: level from the parent's, valid since 2000.
    void element(int id, int rodzic, int poziom, int typ, const QString &kod,
                 const QString &nazwa)
    {
        ASSERT_TRUE(insert("OStrukt", {{"Id", id}, {"IDRodzStrukt", rodzic}, {"NrPoz", poziom},
                                       {"TypStrukt", typ}, {"Kod", kod}, {"SkrotNazwa", nazwa},
                                       {"DataUtw", o(QDate(2000, 1, 1))}}));
    }
    void osoba(int id, const QString &nazwisko, const QString &imie, const QString &pesel = {},
               int typPrac = 0, const QString &nep = {})
    {
        ASSERT_TRUE(insert("ODanOs", {{"IdOsoby", id}, {"Nazwisko", nazwisko}, {"Imie", imie},
                                      {"Pesel", pesel}, {"TypPrac", typPrac}, {"NEP", nep}}));
    }
    void przydzial(int osoba, int stan, const QDate &od, const QDate &doDnia = {})
    {
        ASSERT_TRUE(insert("OPracow", {{"IdPrac", osoba}, {"IdStan", stan}, {"DataZatr", o(od)},
                                       {"DataZak", doDnia.isValid() ? QVariant(o(doDnia)) : brak()}}));
    }
    // Temporary tables a run left: of the earlier form, or holding rows on the program's
    // connection.
    int tabeleTymczasowe() { return int(tablesLeft(GlownaBazaDanych()).size()); }

    // The texts of every page of the last Prepare, page after page.
    static QStringList teksty(TCustomRpReport &r)
    {
        QStringList out;
        if (!r.RpPrinter)
            return out;
        for (int n = 1; n <= r.RpPrinter->PageCount(); ++n)
            out << pageTextList(*r.RpPrinter->GetPage(n));
        return out;
    }
    static QStringList przygotuj(TCustomRpReport &r)
    {
        delete r.RpPrinter;
        r.RpPrinter = nullptr;
        EXPECT_TRUE(r.Prepare()) << r.LastError().toStdString();
        return teksty(r);
    }

    // A printout run as its window runs it: prepared for the choice, the pages of its report
    // read (the report asked for afterwards: the choice can pick it), the pages dropped and
    // the run finished.
    template <typename Wydruk, typename Wybor> static QStringList uruchomWydruk(Wydruk &wydruk, const Wybor &wybor)
    {
        EXPECT_TRUE(wydruk.przygotuj(wybor)) << wydruk.blad().toStdString();
        TCustomRpReport &raport = wydruk.raport();
        QStringList t = przygotuj(raport);
        delete raport.RpPrinter;
        raport.RpPrinter = nullptr;
        wydruk.zakoncz();
        return t;
    }

    // Prints through a PDF-file printer; the file must pass qpdf's check. Returns the text
    // pdftotext reads from it (empty when the file is missing or damaged).
    template <typename Druk> static QString wydrukPdf(Druk &&drukuj)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
        PrinterBackend::setDefaultFactory([pdf] { return PrinterBackend::pdfFile(pdf); });
        drukuj();
        PrinterBackend::setDefaultFactory(nullptr);
        if (!QFile::exists(pdf)) {
            ADD_FAILURE() << "no PDF written";
            return QString();
        }
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        qpdf.waitForFinished(30000);
        EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
        QProcess tekst;
        tekst.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        tekst.waitForFinished(30000);
        return QString::fromUtf8(tekst.readAllStandardOutput());
    }

    TestDatabase tdb;
    QSqlDatabase fx;
};

} // namespace brym::test
