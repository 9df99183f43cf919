// Shows the engine's standard preview on a three-page report over a fresh Firebird table
// and saves pictures of the window at zoom to fit and at 100 %, with the thumbnails:
//   preview_shot <folder>
// writes <folder>/preview_fit.png and <folder>/preview_100.png. Run it on a display (a
// virtual one will do) to look at the window as a user sees it.

#include "reportengine/print/RpPrinter.h"
#include "reportengine/preview/TRpStandardPreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <cstdio>

#include "support/QtApplication.h"
#include "reportengine/PreviewReport.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: preview_shot <folder>\n");
        return 2;
    }
    const QDir folder(args[1]);
    brym::test::PreviewReport r(60);
    if (!r.report->Prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.report->LastError()));
        return 1;
    }
    TRpStandardPreview *window = TRpStandardPreview::CreatePreview(nullptr, r.report->RpPrinter);
    window->resize(1000, 760);
    window->show();
    brym::test::processEventsFor(300);
    window->ZoomFitClick();
    brym::test::processEventsFor(300);
    bool ok = window->grab().save(folder.filePath("preview_fit.png"));
    window->Zoom100Click();
    window->NextPageClick();
    brym::test::processEventsFor(300);
    ok = window->grab().save(folder.filePath("preview_100.png")) && ok;
    std::printf("pages %d, %s, zoom %d, scrolled to %d of %d\n", r.report->RpPrinter->PageCount(),
                qPrintable(window->StatusPage->text()), window->RpPreview->Zoom(),
                window->RpPreview->verticalScrollBar()->value(),
                window->RpPreview->verticalScrollBar()->maximum());
    delete window;
    return ok ? 0 : 1;
}
