/*
 * Routes every dialog and desktop request through one global DialogService. Dialogs's static
 * methods forward to the installed service or, while none is installed, to a QtDialogService that
 * calls QFileDialog, QInputDialog, QDesktopServices and QProcess. DialogRecorder installs itself
 * when built and puts back the service it replaced when destroyed, so nested recorders must be
 * destroyed in reverse order of creation. A recorder logs each request as a Call and answers from
 * queued strings and filter indexes.
 */
#include "platform/Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QUrl>

namespace brym {

namespace {

class QtDialogService : public DialogService {
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString saveFileNameWithFilter(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, int &filterIndex) override
    {
        // filterIndex counts from 1. An index outside the list gives an empty selection, so the
        // dialog shows its default filter. Example: with "Text (*.txt);;CSV (*.csv)" and index 2,
        // CSV is shown first; if the user picks Text, indexOf gives 0 and filterIndex becomes 1.
        const QStringList filters = filter.split(QStringLiteral(";;"));
        QString selected = filters.value(filterIndex - 1);
        const QString name = QFileDialog::getSaveFileName(parent, caption, dir, filter, &selected);
        // When the dialog is cancelled, or it reports a filter not in the list, filterIndex stays
        // as it was.
        if (!name.isEmpty() && filters.contains(selected))
            filterIndex = int(filters.indexOf(selected)) + 1;
        return name;
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    bool openFile(const QString &pathOrUrl) override
    {
        // An existing path becomes a file URL; anything else is read by fromUserInput as an
        // address typed by a user.
        const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl)
                                                      : QUrl::fromUserInput(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override
    {
        return QProcess::startDetached(program, arguments, workingDirectory);
    }
};

QtDialogService &qtService()
{
    // Created on first use and kept for the rest of the run.
    static QtDialogService service;
    return service;
}

// nullptr means the Qt service is in use.
DialogService *g_service = nullptr;

} // namespace

QString DialogService::text(QWidget *parent, const QString &caption, const QString &label,
                            const QString &proposed)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, proposed, &ok);
    // Both cancelling and typing only spaces give the empty text.
    return ok ? typed.trimmed() : QString();
}

QString Dialogs::text(QWidget *parent, const QString &caption, const QString &label, const QString &proposed)
{
    return current()->text(parent, caption, label, proposed);
}

DialogService *Dialogs::install(DialogService *service)
{
    // The previous service is returned so the caller can put it back later.
    DialogService *previous = g_service;
    g_service = service;
    return previous;
}

DialogService *Dialogs::current() { return g_service ? g_service : &qtService(); }

QString Dialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter)
{
    return current()->openFileName(parent, caption, dir, filter);
}

QString Dialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter)
{
    return current()->saveFileName(parent, caption, dir, filter);
}

QString Dialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return current()->existingDirectory(parent, caption, dir);
}

QString Dialogs::saveFileNameWithFilter(QWidget *parent, const QString &caption,
                                        const QString &dir, const QString &filter,
                                        int &filterIndex)
{
    return current()->saveFileNameWithFilter(parent, caption, dir, filter, filterIndex);
}

bool Dialogs::openFile(const QString &pathOrUrl) { return current()->openFile(pathOrUrl); }

bool Dialogs::startProgram(const QString &program, const QStringList &arguments,
                           const QString &workingDirectory)
{
    return current()->startProgram(program, arguments, workingDirectory);
}

DialogRecorder::DialogRecorder()
    : m_previous(Dialogs::install(this))
{
}

DialogRecorder::~DialogRecorder()
{
    Dialogs::install(m_previous);
}

QString DialogRecorder::answer(Call call)
{
    m_calls.append(std::move(call));
    // Every request that shows a dialog takes the next answer from one shared queue, so answers
    // must be queued in call order. An empty queue answers with the empty text, as a cancel would.
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

QString DialogRecorder::openFileName(QWidget *, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return answer({QStringLiteral("open"), caption, dir, filter, {}, {}});
}

QString DialogRecorder::saveFileName(QWidget *, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return answer({QStringLiteral("save"), caption, dir, filter, {}, {}});
}

QString DialogRecorder::existingDirectory(QWidget *, const QString &caption, const QString &dir)
{
    return answer({QStringLiteral("folder"), caption, dir, {}, {}, {}});
}

QString DialogRecorder::saveFileNameWithFilter(QWidget *, const QString &caption,
                                               const QString &dir, const QString &filter,
                                               int &filterIndex)
{
    // The index the dialog would show first is recorded before any answer is applied.
    m_shownFilterIndexes.append(filterIndex);
    const QString name = answer({QStringLiteral("save"), caption, dir, filter, {}, {}});
    if (!m_filterIndexes.isEmpty()) {
        // A queued index is used up even when the answer is empty, but it is applied only when a
        // name was chosen. Example: answers {"a.csv"} and indexes {2}, called with 1, records 1,
        // returns "a.csv" and sets filterIndex to 2.
        const int chosen = m_filterIndexes.takeFirst();
        if (!name.isEmpty())
            filterIndex = chosen;
    }
    return name;
}

QString DialogRecorder::text(QWidget *, const QString &caption, const QString &label, const QString &proposed)
{
    return answer({QStringLiteral("text"), caption, proposed, label, {}, {}});
}

bool DialogRecorder::openFile(const QString &pathOrUrl)
{
    // Takes no queued answer and always reports success.
    m_calls.append({QStringLiteral("openFile"), {}, {}, {}, pathOrUrl, {}});
    return true;
}

bool DialogRecorder::startProgram(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory)
{
    // The working folder is recorded in dir. The result is whatever setStartResult last set, true
    // by default.
    m_calls.append({QStringLiteral("start"), {}, workingDirectory, {}, program, arguments});
    return m_startResult;
}

} // namespace brym
