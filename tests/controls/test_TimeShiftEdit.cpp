/*
 * Checks the time-shift editor, a number field beside a unit combo box whose value reads as a
 * signed integer followed by one unit letter. A parameterised suite starts each edit at a known
 * value, applies SetValue texts and compares Value, the number text and the unit caption. The
 * other tests cover the starting state, typing numbers and picking units with the OnChange
 * callback, captions built from singular and plural words, and how TimeShiftUnitWidth and the
 * layout direction place the two child widgets.
 */
#include "controls/IDComboBox.h"
#include "controls/TimeShiftEdit.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// One SetValue input, with the value, number text and unit caption expected afterwards; the tag
// names the generated test.
struct SetCase
{
    const char *tag;
    std::string value;
    std::string expected;
    std::string number;
    std::string unitCaption;
};

class TimeShiftSetValue : public ::testing::TestWithParam<SetCase>
{
};

} // namespace

// Each case starts from "7i".
TEST_P(TimeShiftSetValue, ShowsNumberAndUnitAndReadsBack)
{
    TTimeShiftEdit edit;
    // A known non-default start makes rejected inputs visible: those cases must still read "7i",
    // with the letter i shown as Minutes.
    edit.SetValue("7i");
    edit.SetValue(GetParam().value);
    EXPECT_EQ(edit.Value(), GetParam().expected);
    EXPECT_EQ(edit.NumberEdit()->text().toStdString(), GetParam().number);
    EXPECT_EQ(edit.UnitChooser()->currentText().toStdString(), GetParam().unitCaption);
}

// The rejected inputs show that the number and the unit are read separately: "abcw" keeps 7 but
// takes weeks, "9x" takes 9 but keeps minutes, and "$Fh" gets no number from its hex form.
// SetValue accepts 5000000000, which is beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeShiftSetValue,
    ::testing::Values(SetCase{"Days", "15d", "15d", "15", "Days"},
                      SetCase{"Negative", "-2y", "-2y", "-2", "Years"},
                      SetCase{"Seconds", "0s", "0s", "0", "Seconds"},
                      SetCase{"Months", "3m", "3m", "3", "Months"},
                      SetCase{"OneCharacter", "d", "7i", "7", "Minutes"},
                      SetCase{"Empty", "", "7i", "7", "Minutes"},
                      SetCase{"LettersKeepNumber", "abcw", "7w", "7", "Weeks"},
                      SetCase{"UnknownUnitKeepsUnit", "9x", "9i", "9", "Minutes"},
                      SetCase{"HexIsNoNumber", "$Fh", "7h", "7", "Hours"},
                      SetCase{"Int64", "5000000000s", "5000000000s", "5000000000", "Seconds"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(TimeShiftEdit, StartsAtZeroHours)
{
    TTimeShiftEdit edit;
    EXPECT_EQ(edit.Value(), "0h");
    EXPECT_EQ(edit.UnitChooser()->count(), 7);
    EXPECT_FALSE(edit.UnitChooser()->isEditable());
}

TEST(TimeShiftEdit, TypedNumbersAndPickedUnitsChangeTheValueOnlyWhenReadable)
{
    TTimeShiftEdit edit;
    std::vector<std::string> changes;
    edit.OnChange = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &edit);
        changes.push_back(edit.Value());
    };
    QLineEdit *number = edit.NumberEdit();
    // Typing replaces the selection one key at a time, so the text passes through "1", "1." and
    // "1.5", and only "1" is read.
    number->selectAll();
    QTest::keyClicks(number, "1.5");
    EXPECT_EQ(edit.Value(), "1h") << "'1.' and '1.5' are no integers";
    number->selectAll();
    QTest::keyClicks(number, "12");
    EXPECT_EQ(number->text(), "12");
    EXPECT_EQ(edit.Value(), "12h");
    number->setText("99999999999");
    EXPECT_EQ(edit.Value(), "12h") << "beyond 32 bits";
    number->setText("12");

    TIDComboBox *unit = edit.UnitChooser();
    unit->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated in Qt, so the test emits it as a user's pick
    // would; index 3 is the day unit.
    emit unit->activated(3);
    EXPECT_EQ(edit.Value(), "12d");
    // No entry repeats: retyping "1" over "1.5" and restoring "12" leave the value as it was and
    // add nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"1h", "12h", "12d"}));
}

TEST(TimeShiftEdit, UnitCaptionsCombineSingularAndPlural)
{
    TTimeShiftEdit edit;
    edit.SetUnitCaptions("Sekunde", "Sekunden", "Minute", "Minuten", "Stunde", "Stunden", "Tag",
                         "Tage", "Woche", "Wochen", "Monat", "Monate", "Jahr", "Jahre");
    // Each caption joins the singular with the plural's extra ending in parentheses: "Tag" and
    // "Tage" give "Tag(e)".
    EXPECT_EQ(edit.UnitChooser()->itemText(0).toStdString(), "Sekunde(n)");
    EXPECT_EQ(edit.UnitChooser()->itemText(3).toStdString(), "Tag(e)");
    EXPECT_EQ(edit.Value(), "0h");
}

TEST(TimeShiftEdit, UnitChooserWidthAndSide)
{
    EXPECT_EQ(TimeShiftUnitWidth(120), 80);
    EXPECT_EQ(TimeShiftUnitWidth(150), 100);
    EXPECT_EQ(TimeShiftUnitWidth(300), 150);

    TTimeShiftEdit edit;
    edit.show();
    edit.resize(120, 24);
    // At 120 pixels the chooser takes the right 80 pixels from x 40, and the number edit keeps 37
    // of the left 40, which leaves a 3 pixel gap.
    EXPECT_EQ(edit.UnitChooser()->geometry(), QRect(40, 0, 80, 24));
    EXPECT_EQ(edit.NumberEdit()->geometry(), QRect(0, 0, 37, 24));
    edit.resize(300, 24);
    EXPECT_EQ(edit.UnitChooser()->width(), 150);
    edit.setLayoutDirection(Qt::RightToLeft);
    // Right to left swaps the sides: the 150 pixel chooser moves to x 0, and the number edit
    // starts at 150 plus the same 3 pixel gap.
    EXPECT_EQ(edit.UnitChooser()->x(), 0);
    EXPECT_EQ(edit.NumberEdit()->x(), 153);
    edit.SetBiDiModeReverseFlip(true);
    // Reverse flip on top of right to left puts the chooser back on the right, at x 150.
    EXPECT_EQ(edit.UnitChooser()->x(), 150);
}
