/*
 * Routes every message through one MessageSink: Messages' static calls go to an installed sink, or
 * to Qt message boxes when none is set. MessageRecorder installs itself while it lives, keeps each
 * message, answers questions from a script and puts the previous sink back when destroyed.
 */
#include "platform/Messages.h"

#include "platform/ApplicationTexts.h"

#include <QApplication>
#include <QMessageBox>

namespace brym {

namespace {

class QtMessageSink : public MessageSink {
public:
    Answer show(MessageKind kind, const QString &text, const QString &caption,
                bool withCancel) override
    {
        // Text and title are settled here, so every caller gets the same line breaks and the
        // application title when caption is empty.
        const QString shown = Messages::displayText(text);
        const QString title = caption.isEmpty() ? applicationTitle() : caption;
        switch (kind) {
        case MessageKind::Information:
            QMessageBox::information(QApplication::activeWindow(), title, shown);
            return Answer::Ok;
        case MessageKind::Warning:
            QMessageBox::warning(QApplication::activeWindow(), title, shown);
            return Answer::Ok;
        case MessageKind::Error:
            QMessageBox::critical(QApplication::activeWindow(), title, shown);
            return Answer::Ok;
        case MessageKind::Question: {
            auto buttons = QMessageBox::Yes | QMessageBox::No;
            if (withCancel)
                buttons |= QMessageBox::Cancel;
            const auto r = QMessageBox::question(QApplication::activeWindow(), title, shown, buttons);
            if (r == QMessageBox::Yes)
                return Answer::Yes;
            if (r == QMessageBox::Cancel)
                return Answer::Cancel;
            // Any other button counts as No.
            return Answer::No;
        }
        }
        return Answer::Ok;
    }
};

QtMessageSink &qtSink()
{
    // Built on first use and kept for the rest of the program.
    static QtMessageSink sink;
    return sink;
}

MessageSink *g_sink = nullptr;

} // namespace

MessageSink *Messages::current() { return g_sink ? g_sink : &qtSink(); }

MessageSink *Messages::install(MessageSink *sink)
{
    MessageSink *previous = g_sink;
    // The sink is not owned here; one that is destroyed must be replaced before any message is
    // shown.
    g_sink = sink;
    return previous;
}

void Messages::information(const QString &text, const QString &caption)
{
    current()->show(MessageKind::Information, text, caption, false);
}

void Messages::warning(const QString &text, const QString &caption)
{
    current()->show(MessageKind::Warning, text, caption, false);
}

void Messages::error(const QString &text, const QString &caption)
{
    current()->show(MessageKind::Error, text, caption, false);
}

Answer Messages::question(const QString &text, const QString &caption, bool withCancel)
{
    return current()->show(MessageKind::Question, text, caption, withCancel);
}

QString Messages::displayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// Installs itself on construction; nested recorders must be destroyed in reverse order so each
// restores the sink installed before it.
MessageRecorder::MessageRecorder() : m_previous(Messages::install(this)) {}

MessageRecorder::~MessageRecorder() { Messages::install(m_previous); }

Answer MessageRecorder::show(MessageKind kind, const QString &text, const QString &caption,
                             bool withCancel)
{
    m_messages.append({kind, text, caption});
    if (kind != MessageKind::Question)
        return Answer::Ok;
    // Scripted answers are used in order by questions only: a script of No gives No to the first
    // question and Yes to the next.
    return m_answers.isEmpty() ? Answer::Yes : m_answers.takeFirst();
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &m : m_messages)
        out << m.text;
    return out;
}

} // namespace brym
