#include "platform/Messages.h"

#include <gtest/gtest.h>

using brym::Answer;
using brym::MessageKind;
using brym::MessageRecorder;
using brym::Messages;

TEST(Messages, DisplayTextTurnsEitherLineBreakPairIntoOne)
{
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
    rec.scriptAnswers({Answer::No, Answer::Cancel});
    Messages::information("Zapisano.\n\r", "Informacja");
    Messages::warning("Uwaga");
    Messages::error("Błąd");
    EXPECT_EQ(Messages::question("Usunąć?", QString(), true), Answer::No);
    EXPECT_EQ(Messages::question("Na pewno?", QString(), true), Answer::Cancel);
    EXPECT_EQ(Messages::question("Jeszcze raz?"), Answer::Yes);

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
    brym::MessageSink *before = Messages::current();
    {
        MessageRecorder outer;
        {
            MessageRecorder inner;
            Messages::error("wewnątrz");
            EXPECT_EQ(inner.texts(), QStringList({"wewnątrz"}));
        }
        Messages::error("na zewnątrz");
        EXPECT_EQ(outer.texts(), QStringList({"na zewnątrz"}));
    }
    EXPECT_EQ(Messages::current(), before);
}
