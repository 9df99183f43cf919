#pragma once
// Common dialogs (open, save, folder), opening a file or address with the desktop's
// program, and starting another program. Windows go through this service so that tests
// can answer the dialogs and see what would have been opened or started.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace brym {

class DialogService {
public:
    virtual ~DialogService() = default;
    // Each returns the chosen path, or the empty text when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption,
                                      const QString &dir) = 0;
    // The save dialog offering several filters (separated by ";;"): filterIndex, counted
    // from 1, names the filter shown first and comes back as the one the user chose. By
    // default the plain save dialog, with the index left as it was.
    virtual QString saveFileNameWithFilter(QWidget *parent, const QString &caption,
                                           const QString &dir, const QString &filter,
                                           int &filterIndex)
    {
        return saveFileName(parent, caption, dir, filter);
    }
    // A line of text typed by the user (a name of a file on a server, which no file dialog
    // here can browse), proposed filled in; the empty text when cancelled.
    virtual QString text(QWidget *parent, const QString &caption, const QString &label,
                         const QString &proposed);
    // Opens a file or URL with the desktop's program for it.
    virtual bool openFile(const QString &pathOrUrl) = 0;
    // Starts a program detached from this one.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) = 0;
};

class Dialogs {
public:
    static QString openFileName(QWidget *parent, const QString &caption, const QString &dir = {},
                                const QString &filter = {});
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &dir = {},
                                const QString &filter = {});
    static QString existingDirectory(QWidget *parent, const QString &caption,
                                     const QString &dir = {});
    static QString saveFileNameWithFilter(QWidget *parent, const QString &caption,
                                          const QString &dir, const QString &filter,
                                          int &filterIndex);
    static QString text(QWidget *parent, const QString &caption, const QString &label,
                        const QString &proposed = {});
    static bool openFile(const QString &pathOrUrl);
    static bool startProgram(const QString &program, const QStringList &arguments,
                             const QString &workingDirectory = {});

    // Replaces the service; returns the previous one. nullptr restores the Qt dialogs.
    static DialogService *install(DialogService *service);
    static DialogService *current();
};

// Records every request and answers dialogs from a queue (empty text = cancelled when the
// queue is empty). Installs itself while it lives.
class DialogRecorder : public DialogService {
public:
    struct Call {
        QString kind; // "open", "save", "folder", "text", "openFile", "start"
        QString caption;
        QString dir;
        QString filter;
        QString target;        // the file opened or the program started
        QStringList arguments; // program start: its arguments (dir: its working folder)
    };

    DialogRecorder();
    ~DialogRecorder() override;

    void queueAnswers(const QStringList &answers) { m_answers += answers; }
    // The filter each later save dialog with filters answers with (1-based); when none is
    // queued the dialog keeps the filter it showed first. The shown index is recorded.
    void queueFilterIndexes(const QList<int> &indexes) { m_filterIndexes += indexes; }
    const QList<int> &shownFilterIndexes() const { return m_shownFilterIndexes; }
    const QList<Call> &calls() const { return m_calls; }
    void setStartResult(bool ok) { m_startResult = ok; }

    QString openFileName(QWidget *, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(QWidget *, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString existingDirectory(QWidget *, const QString &caption, const QString &dir) override;
    QString saveFileNameWithFilter(QWidget *, const QString &caption, const QString &dir,
                                   const QString &filter, int &filterIndex) override;
    // Recorded with the label as filter and the proposed text as dir.
    QString text(QWidget *, const QString &caption, const QString &label, const QString &proposed) override;
    bool openFile(const QString &pathOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override;

private:
    QString answer(Call call);

    QList<Call> m_calls;
    QStringList m_answers;
    QList<int> m_filterIndexes;
    QList<int> m_shownFilterIndexes;
    bool m_startResult = true;
    DialogService *m_previous;
};

} // namespace brym
