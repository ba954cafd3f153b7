/*
 * Tests TNumberComboBox, which lists integers from a minimum to a maximum in steps and accepts
 * only values that have a line. A fresh box lists 0 to 10 in steps of 1 (11 lines) with 0
 * selected. Lines lists the captions so whole lists can be compared.
 */
#include "controls/NumberComboBox.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

QStringList Lines(const QComboBox &ABox)
{
    QStringList lines;
    for (int i = 0; i < ABox.count(); ++i)
        lines << ABox.itemText(i);
    return lines;
}

TEST(NumberComboBox, ListsTheRangeInStepsAndRefusesValuesWithoutLine)
{
    TNumberComboBox box;
    EXPECT_EQ(box.count(), 11);
    EXPECT_EQ(box.currentText(), "0");
    // With step 3 over 0 to 10 the lines are 0, 3, 6 and 9; the next, 12, is past the maximum.
    box.SetValueInterval(3);
    EXPECT_EQ(Lines(box), QStringList({"0", "3", "6", "9"}));
    // 4 has no line, so the value stays 0; a text that is not a number is ignored in the same way.
    box.SetValue(4);
    EXPECT_EQ(box.Value(), 0);
    box.SetValue(6);
    EXPECT_EQ(box.Value(), 6);
    EXPECT_EQ(box.currentText(), "6");
    box.SetValueAsString("x");
    EXPECT_EQ(box.Value(), 6);
    box.SetValueAsString("9");
    EXPECT_EQ(box.ValueAsString(), "9");
}

TEST(NumberComboBox, ValueStaysUntilSetAfterTheRangeMoves)
{
    TNumberComboBox box;
    // Raising the minimum to 5 rebuilds the lines from 5, but the value stays 0 until set again.
    box.SetValueMin(5);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(box.itemText(0), "5");
    box.SetValue(7);
    EXPECT_EQ(box.currentText(), "7");
}

// A step of 0 or less would fill for ever; it counts as 1.
TEST(NumberComboBox, NonPositiveStepCountsAsOne)
{
    for (int32_t step : {0, -4}) {
        TNumberComboBox box;
        box.SetValueMax(3);
        // Both step 0 and step -4 give the lines of step 1.
        box.SetValueInterval(step);
        EXPECT_EQ(Lines(box), QStringList({"0", "1", "2", "3"})) << step;
    }
}

TEST(NumberComboBox, RangeEndingAtTheLargestIntegerEnds)
{
    TNumberComboBox box;
    // Step 1073741823 up to 2147483647 gives 0, 1073741823 and 2147483646; one more step would
    // pass the largest int32_t, so the list ends at three lines.
    box.SetValueInterval(INT32_MAX / 2);
    box.SetValueMax(INT32_MAX);
    EXPECT_EQ(box.count(), 3);
    // The next step lies beyond the largest integer.
    box.SetValueMin(INT32_MAX - 2);
    EXPECT_EQ(box.count(), 1);
}

TEST(NumberComboBox, InvertedRangeGivesOneLineAndFreezesBothEnds)
{
    TNumberComboBox box;
    // A minimum of 20 above the default maximum of 10 gives the single line "20"; after that,
    // neither new maximum nor new minimum takes hold.
    box.SetValueMin(20);
    EXPECT_EQ(Lines(box), QStringList({"20"}));
    box.SetValueMax(30);
    box.SetValueMin(0);
    EXPECT_EQ(box.ValueMin(), 20);
    EXPECT_EQ(box.ValueMax(), 10);
}

TEST(NumberComboBox, UserChoiceSetsValueAndFiresOnChange)
{
    TNumberComboBox box;
    int changes = 0;
    box.OnChange = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &box);
        ++changes;
    };
    box.setCurrentIndex(4);
    emit box.activated(4);
    EXPECT_EQ(box.Value(), 4);
    EXPECT_EQ(changes, 1);
    box.SetAllowEditing(true);
    EXPECT_TRUE(box.isEditable());
}

} // namespace
} // namespace zarnic
