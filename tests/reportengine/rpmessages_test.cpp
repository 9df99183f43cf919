/*
 * Checks the message table behind RpText and RpFormat. Every engine id from 64944 to 65135 has
 * text except a few that stay empty. Some ids outside that range also have text. RpFormat fills
 * placeholders from one or more arguments, and RpPaperNameId maps paper size indexes to message
 * ids.
 */
#include "reportengine/base/RpMessages.h"

#include <gtest/gtest.h>

namespace {

using brym::RpFormat;
using brym::RpText;

TEST(RpMessages, EveryEngineNumberHasItsText)
{
    for (int id = 64944; id <= 65135; ++id) {
        // The ids marked library here are exactly the ones expected to have no text.
        const bool library = id == 64958 || id == 64959 || (id >= 65120 && id <= 65126);
        EXPECT_EQ(RpText(id).isEmpty(), library) << id;
    }
    EXPECT_FALSE(RpText(59999).isEmpty());
    EXPECT_FALSE(RpText(60000).isEmpty());
    EXPECT_TRUE(RpText(12345).isEmpty());
}

TEST(RpMessages, TextsAndFormatting)
{
    struct Case {
        QString actual;
        const char *expected;
    } cases[] = {
        {RpText(65021), " Completed"},
        {QString::number(50) + "% " + RpText(65021), "50%  Completed"},
        {RpFormat(64991, "12x"), "Illegal character in numeric contant \"12x\""},
        {RpFormat(64980, {"add", "boolean"}), "Cannot add boolean expressions"},
        {RpFormat(64944, "7"), "Select a page from 1 to 7"},
        {RpFormat(59999, "Arial"), "Font selected is not a TrueType Font. 'Arial' was assigned"},
        {RpText(brym::RpPaperNameId(0)), "Default size"},
        {RpText(brym::RpPaperNameId(9)), "A4 210 x 297 mm"},
        {RpText(brym::RpPaperNameId(13)), "B5 182 x 257 mm"},
        {RpText(brym::RpPaperNameId(60)), "A4 Plus 210 x 330 mm"},
        {RpText(brym::RpPaperNameId(61)), "A5 Transverse 210 x 148 mm"},
        {RpText(brym::RpPaperNameId(69)), "Custom Size"},
        {RpText(65069), "Title"},
        {RpText(65024), "ColumnHeaderBand"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));

    struct Id {
        int size, id;
    } ids[] = {{0, 65056}, {12, 65068}, {13, 65072}, {60, 65119}, {61, 65127}, {69, 65135}, {70, 0}};
    for (const Id &i : ids)
        EXPECT_EQ(brym::RpPaperNameId(i.size), i.id) << i.size;
    // Sizes 48 and 49 share the same name text.
    EXPECT_EQ(RpText(brym::RpPaperNameId(48)), RpText(brym::RpPaperNameId(49)));
}

} // namespace
