#pragma once
// The engine's standard preview window: tool buttons for zoom, paging, find, printing and
// report files, the page in a TRpPreview, a status bar with the page and the title and a
// progress bar, and tabs with page thumbnails and the hits of a text search. Print and
// close asked for while the report still runs wait for the run, never run inside it.

#include "reportengine/preview/RpPreview.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolButton;
class TCustomRpReport;
class TRpPrinter;
class TRpProgressForm;
class TRpThumbnailModel;

class TRpStandardPreview : public QWidget {
    Q_OBJECT
public:
    // A new window (freed when closed) showing printer's pages.
    static TRpStandardPreview *CreatePreview(QWidget *owner, TRpPrinter *printer);
    ~TRpStandardPreview() override;

    TRpPrinter *Printer() const { return m_printer; }
    // The report the printer belongs to (null for a printer of its own).
    TCustomRpReport *Report() const;
    // Whether this window loaded a report file into its printer.
    bool LoadedFile() const { return m_loadedFile; }
    QString Title() const { return m_title; }

    // Status bar: "Page n of N" and the title.
    void UpdateInfo();

    QToolButton *ZoomFit, *ZoomToWidth, *Zoom100, *FirstPage, *PreviousPage, *NextPage,
        *LastPage, *GotoPageButton, *FindButton, *PrintSetup, *Print, *SaveReport,
        *LoadReport, *ExitButton;
    QStatusBar *StatusBar;
    QLabel *StatusPage;
    QLabel *StatusTitle;
    QProgressBar *ProgressBar;
    TRpPreview *RpPreview;
    QTabWidget *Tabs;
    QWidget *TabThumbs;
    QTableView *ThumbGrid;
    QWidget *TabSearchResult;
    QLabel *SearchText;
    QListWidget *SearchResultBox;
    QSplitter *Splitter;

    // Handlers of the buttons.
    void ZoomFitClick();
    void ZoomToWidthClick();
    void Zoom100Click();
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    void GotoPageButtonClick();
    void FindButtonClick();
    void PrintSetupClick();
    void PrintClick();
    void SaveReportClick();
    void LoadReportClick();
    void ExitButtonClick();
    // Keys of the window: Esc, Page Up/Down (with Ctrl the first and last page), Home,
    // End, Up and Down.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Lists the pages holding text (letters in any case unless matchCase).
    void Find(const QString &text, bool matchCase);
    // Shows the page of a hit of the search list.
    void SearchResultBoxClick(QListWidgetItem *item);
    // Saves to or loads from fileName as the buttons do after their file dialogs.
    void SaveTo(const QString &fileName);
    void LoadFrom(const QString &fileName);

signals:
    // The window closed (the run it showed stops when it is still going).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TRpStandardPreview(QWidget *owner, TRpPrinter *printer);
    void buildWindow();
    void goToPage(int page);
    void pageAvailable(int count);
    void progressUpdate(int percent);
    void enableFinishedButtons();
    bool running() const;
    void thumbnailSelected(int row);
    void updateThumbnailRows();
    void printNow();

    QPointer<TRpPrinter> m_printer;
    QString m_title;
    bool m_loadedFile = false;
    bool m_showThumbs = true;
    bool m_showSearch = true;
    bool m_movingSelection = false;
    bool m_searching = false;
    bool m_printing = false;
    bool m_printQueued = false;
    bool m_closeQueued = false;
    bool m_closedOnce = false;
    TRpThumbnailModel *m_thumbs = nullptr;
    QPointer<TRpProgressForm> m_progressForm;
};
