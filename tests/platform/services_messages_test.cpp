/*
 * Tests the message service. It covers the text normaliser used for display and a recorder that
 * replaces the active message sink for its lifetime. It also drives real Qt message boxes once the
 * Polish translations are loaded. Only the last test needs a GUI application; it answers the modal
 * boxes from a timer.
 */
#include "platform/ApplicationTexts.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include "support/QtApplication.h"

using brym::Answer;
using brym::MessageKind;
using brym::MessageRecorder;
using brym::Messages;

TEST(Messages, DisplayTextTurnsEitherLineBreakPairIntoOne)
{
    // Each pair is the input and its expected display text. "\r\n" and "\n\r" each become one
    // "\n"; in "a\n\n\rb" the first "\n" stays and the "\n\r" pair becomes one "\n", giving
    // "a\n\nb".
    const std::pair<QString, QString> cases[] = {
        {"Brak dostępu do bazy danych; Skontaktuj się z administratorem \n\rI/O error",
         "Brak dostępu do bazy danych; Skontaktuj się z administratorem \nI/O error"},
        {"a\r\nb\n\rc", "a\nb\nc"},
        {"a\n\n\rb", "a\n\nb"},
        {"a\nb", "a\nb"},
        {"", ""},
    };
    for (const auto &[text, shown] : cases)
        EXPECT_EQ(Messages::displayText(text), shown) << text.toStdString();
}

TEST(Messages, RecorderKeepsTextsAsWrittenAndAnswersFromItsScriptThenYes)
{
    MessageRecorder rec;
    // Questions take scripted answers in order; once the script is used up they get Yes, as the
    // third question shows.
    rec.scriptAnswers({Answer::No, Answer::Cancel});
    Messages::information("Zapisano.\n\r", "Informacja");
    Messages::warning("Uwaga");
    Messages::error("Błąd");
    EXPECT_EQ(Messages::question("Usunąć?", QString(), true), Answer::No);
    EXPECT_EQ(Messages::question("Na pewno?", QString(), true), Answer::Cancel);
    EXPECT_EQ(Messages::question("Jeszcze raz?"), Answer::Yes);

    // The recorder keeps texts as passed, "\n\r" included, so it sees them before displayText
    // would change them.
    EXPECT_EQ(rec.texts(), QStringList({"Zapisano.\n\r", "Uwaga", "Błąd", "Usunąć?", "Na pewno?", "Jeszcze raz?"}));
    const MessageKind kinds[] = {MessageKind::Information, MessageKind::Warning, MessageKind::Error,
                                 MessageKind::Question, MessageKind::Question, MessageKind::Question};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rec.messages()[i].kind, kinds[i]) << i;
    EXPECT_EQ(rec.messages()[0].caption, "Informacja");
    EXPECT_EQ(rec.last(), "Jeszcze raz?");
}

TEST(Messages, RecorderRestoresThePreviousSinkWhenDestroyed)
{
    // The sink in place before any recorder, which must be back once both recorders are gone.
    brym::MessageSink *before = Messages::current();
    {
        MessageRecorder outer;
        {
            MessageRecorder inner;
            // Only the innermost recorder receives messages; once it is destroyed the outer one
            // receives them again.
            Messages::error("wewnątrz");
            EXPECT_EQ(inner.texts(), QStringList({"wewnątrz"}));
        }
        Messages::error("na zewnątrz");
        EXPECT_EQ(outer.texts(), QStringList({"na zewnątrz"}));
    }
    EXPECT_EQ(Messages::current(), before);
}

namespace {

// What a message box showed: its title and the texts of its buttons.
struct ShownBox {
    QString title;
    QStringList buttons;
};

// Runs show() while a timer waits for the modal message box it opens, notes what the box
// shows and presses the button whose text is press.
ShownBox whileShown(const std::function<void()> &show, const QString &press)
{
    // show() blocks in the modal box's own event loop, so this timer runs inside that loop every
    // 10 ms until a QMessageBox becomes the active modal widget.
    ShownBox seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopping first keeps the timer from handling the box again while the click closes it.
        timer.stop();
        seen.title = box->windowTitle();
        QAbstractButton *pressed = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == press)
                pressed = b;
        }
        // If no button has the wanted text, done(0) still closes the box so show() returns and the
        // test cannot hang.
        if (pressed)
            pressed->click();
        else
            box->done(0);
    });
    timer.start(10);
    show();
    return seen;
}

// Takes Qt's translations out again, so the other tests of this program see none.
struct TranslationsInstalled {
    // Set once at construction to whether prepareApplicationTexts succeeded.
    bool loaded = brym::prepareApplicationTexts();
    ~TranslationsInstalled()
    {
        // Removes and deletes every QTranslator that is a child of the application object.
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};

} // namespace

TEST(Messages, BoxesArePolishAndTitledWithTheApplicationTitle)
{
    brym::test::ensureApplication();
    TranslationsInstalled texts;
    // The message names the translation file the check needs.
    ASSERT_TRUE(texts.loaded) << "qtbase_pl.qm of qt6-translations-l10n";

    Answer answer = Answer::Ok;
    // With true as its third argument the question offers Cancel as well as Yes and No; pressing
    // "&Nie" must return Answer::No.
    ShownBox box = whileShown([&] { answer = Messages::question("Usunąć?", QString(), true); },
                              QStringLiteral("&Nie"));
    EXPECT_EQ(box.title, "admin") << "never the program file's name";
    // Sorting keeps the check independent of the order in which the box lays out its buttons.
    box.buttons.sort();
    EXPECT_EQ(box.buttons, QStringList({"&Nie", "&Tak", "Anuluj"}));
    EXPECT_EQ(answer, Answer::No);

    box = whileShown([] { Messages::error("Błąd"); }, QStringLiteral("OK"));
    EXPECT_EQ(box.title, "admin");
    EXPECT_EQ(box.buttons, QStringList({"OK"}));
    // An explicit caption replaces the application title.
    box = whileShown([] { Messages::warning("Uwaga", "UWAGA"); }, QStringLiteral("OK"));
    EXPECT_EQ(box.title, "UWAGA") << "a caption of its own stays";

    // Standard buttons of Qt's dialogs.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close
                             | QDialogButtonBox::Help);
    // Qt's own standard dialog buttons must show the translated texts too.
    QStringList shownTexts;
    for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Close,
                       QDialogButtonBox::Help})
        shownTexts << buttons.button(which)->text();
    EXPECT_EQ(shownTexts, QStringList({"OK", "Anuluj", "Zamknij", "Pomoc"}));
}
