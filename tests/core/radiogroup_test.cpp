/*
 * Checks a RadioGroup through a list of steps: a choice survives an added item, an index of -1 or
 * out of range chooses none, replacing the items drops the choice, and only a user's click emits
 * clicked.
 */
#include "core/widgets/RadioGroup.h"
#include "support/QtApplication.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(RadioGroup, KeepsOneChoiceAcrossAddsAndForgetsItWithNewItems)
{
    // Qt widgets need an application object, so one must exist before the group is built.
    brym::test::ensureApplication();
    brym::RadioGroup grupa;
    QList<int> klikniecia;
    QObject::connect(&grupa, &brym::RadioGroup::clicked, [&](int i) { klikniecia << i; });
    grupa.setItems({"PESEL", "NIP"});
    EXPECT_EQ(grupa.itemIndex(), -1);

    struct Krok {
        const char *co;
        std::function<void()> zrob;
        int indeks;
        QString tekst;
    };
    // Steps run in order, each on the state left by the one before: the group holds three items
    // when button 2 is clicked.
    const Krok kroki[] = {
        {"chosen in code", [&] { grupa.setItemIndex(1); }, 1, "NIP"},
        {"an item added keeps the choice", [&] { grupa.addItem("NEP"); }, 1, "NIP"},
        {"out of range chooses none", [&] { grupa.setItemIndex(7); }, -1, ""},
        {"clicked by the user", [&] { grupa.button(2)->click(); }, 2, "NEP"},
        {"-1 chooses none", [&] { grupa.setItemIndex(-1); }, -1, ""},
        {"chosen again", [&] { grupa.setItemIndex(0); }, 0, "PESEL"},
        {"new items: nothing chosen", [&] { grupa.setItems({"Tak", "Nie"}); }, -1, ""},
    };
    for (const Krok &k : kroki) {
        k.zrob();
        EXPECT_EQ(grupa.itemIndex(), k.indeks) << k.co;
        EXPECT_EQ(grupa.currentText(), k.tekst) << k.co;
    }
    EXPECT_EQ(klikniecia, QList<int>{2}) << "only the user's click is announced";
    // Only the two items from the last setItems remain, so the third added earlier is gone.
    EXPECT_EQ(grupa.count(), 2);
}

} // namespace
