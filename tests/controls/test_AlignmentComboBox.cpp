/*
 * Checks that the horizontal alignment box takes only exact, case-matching stored words and keeps
 * its value on any other word. Language texts rename only the lines, and a user pick reports the
 * new value before OnChange fires.
 */
#include "controls/AlignmentComboBox.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(AlignmentComboBox, StoredWordsAreExactAndCaseSensitive)
{
    TAlignmentComboBox box;
    EXPECT_EQ(box.currentText(), "Left");
    box.SetAlignmentAsText("center");
    EXPECT_EQ(box.Alignment(), taCenter);
    EXPECT_EQ(box.currentIndex(), 2);
    // The capitalised caption is not a stored word, so the value stays at centre.
    box.SetAlignmentAsText("Left");
    EXPECT_EQ(box.Alignment(), taCenter);
    box.SetAlignmentAsText("right");
    EXPECT_EQ(box.AlignmentAsText(), "right");
    EXPECT_EQ(box.currentText(), "Right");
}

TEST(AlignmentComboBox, LanguageRenamesLinesAndUserPickReportsTheValue)
{
    TAlignmentComboBox box;
    box.SetItemTexts("Links", "Rechts", "Zentriert");
    EXPECT_EQ(box.itemText(2), "Zentriert");
    EXPECT_EQ(box.StrAlignCenter(), "Center");
    std::string trace;
    box.OnSelectionChange = [&](QObject *, TAlignment AValue) {
        trace += std::to_string(AValue) + ";";
    };
    box.OnChange = [&](QObject *) { trace += "change"; };
    box.setCurrentIndex(1);
    emit box.activated(1);
    EXPECT_EQ(trace, "1;change");
    EXPECT_EQ(box.Alignment(), taRightJustify);
}

} // namespace
} // namespace zarnic
