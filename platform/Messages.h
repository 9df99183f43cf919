#pragma once
// Message boxes of the program. Every window reports through this one service so that
// the texts are shown exactly as written and tests can record them and script answers.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace brym {

enum class MessageKind { Information, Warning, Error, Question };

// The answer buttons a question may offer and what the user picked.
enum class Answer { Yes, No, Ok, Cancel };

struct ShownMessage {
    MessageKind kind;
    QString text;
    QString caption;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows one message; for questions returns the answer, otherwise Ok.
    virtual Answer show(MessageKind kind, const QString &text, const QString &caption,
                        bool withCancel) = 0;
};

class Messages {
public:
    static void information(const QString &text, const QString &caption = QString());
    static void warning(const QString &text, const QString &caption = QString());
    static void error(const QString &text, const QString &caption = QString());
    // Yes/No question (Yes/No/Cancel when withCancel).
    static Answer question(const QString &text, const QString &caption = QString(),
                           bool withCancel = false);

    // Replaces the sink; returns the previous one. nullptr restores the Qt message boxes.
    static MessageSink *install(MessageSink *sink);
    static MessageSink *current();

    // The text as a message box shows it: "\n\r" and "\r\n" become one line break.
    static QString displayText(const QString &text);
};

// Keeps every message shown and answers questions from a script (Yes when the script is empty).
class MessageRecorder : public MessageSink {
public:
    MessageRecorder();
    ~MessageRecorder() override;
    Answer show(MessageKind kind, const QString &text, const QString &caption,
                bool withCancel) override;

    void scriptAnswers(const QList<Answer> &answers) { m_answers = answers; }
    const QList<ShownMessage> &messages() const { return m_messages; }
    QStringList texts() const;
    QString last() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear() { m_messages.clear(); }

private:
    QList<ShownMessage> m_messages;
    QList<Answer> m_answers;
    MessageSink *m_previous;
};

} // namespace brym
