#pragma once
// What the printout tests share: the application, the program's connection on a fresh
// database, the preview replaced by a recorder of the pages, the please-wait window
// replaced by a counter, and the reading of pages and PDF files.

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "reportengine/print/RpPrinter.h"
#include "support/PageDump.h"
#include "support/QtApplication.h"
#include "support/TemporaryTables.h"
#include "support/TestDatabase.h"
#include "support/ToolOutput.h"
#include "support/QStringPrinting.h"

#include <QStandardPaths>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace brym::test {

using Strony = QList<QStringList>;

class WydrukiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static QTemporaryDir home;
        if (qEnvironmentVariableIsEmpty("BRYM_HOME"))
            qputenv("BRYM_HOME", home.path().toUtf8());
        ensureApplication();
        tdb = std::make_unique<TestDatabase>();
        ASSERT_TRUE(tdb->isValid());
        ASSERT_EQ(otworzPolaczenie(tdb->path()), QString());
        opcje = brym::opcjeModulu();
        brym::opcjeModulu().NumStr = false;
        brym::opcjeModulu().WydrZnakFirm = false;
        ustawPokazPodgladu([this](TRpPrinter *printer, const DokumentPodgladu &d) {
            ++podglady;
            dokument = d;
            // The pages are read once the run has finished, then the preview closes.
            auto *timer = new QTimer(printer);
            QObject::connect(timer, &QTimer::timeout, printer, [this, printer, timer] {
                if (printer->GetStatus() != TRpPrinter::rpsFinished)
                    return;
                timer->stop();
                strony.clear();
                for (int n = 1; n <= printer->PageCount(); ++n)
                    strony.append(pageTextList(*printer->GetPage(n)));
                printer->ClosePreview();
            });
            timer->start(2);
        });
        ustawOknoOczekiwania({[this] { ++oczekiwania; }, [] {}});
    }
    void TearDown() override
    {
        ustawPokazPodgladu(nullptr);
        ustawOknoOczekiwania({});
        PrinterBackend::setDefaultFactory(nullptr);
        brym::opcjeModulu() = opcje;
        zamknijPolaczenie();
        tdb.reset();
    }

    // Names of the temporary tables in use: of the earlier form, or holding rows on the
    // program's connection.
    QStringList tabeleTymczasowe() { return tablesLeft(GlownaBazaDanych()); }

    // Every text of every page, in order.
    QStringList wszystkie() const
    {
        QStringList t;
        for (const QStringList &s : strony)
            t << s;
        return t;
    }

    std::unique_ptr<TestDatabase> tdb;
    OpcjeModulu opcje;
    MessageRecorder komunikaty;
    int podglady = 0;
    int oczekiwania = 0;
    DokumentPodgladu dokument;
    Strony strony;
};

} // namespace brym::test
