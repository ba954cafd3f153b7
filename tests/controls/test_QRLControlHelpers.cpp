/*
 * Tests the free helpers for colours, combo boxes, menus, control geometry, caption-based widths,
 * silent check changes and monospace fonts. The colour tests pin down the byte order of TColor,
 * which keeps red in the lowest byte, and the exact thresholds of the contrast and shift rules.
 * The geometry tests build controls under one parent and check how null and hidden controls are
 * skipped.
 */
#include "controls/QRLControlHelpers.h"
#include "controls/QRLFontHelpers.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One hex text case; tag becomes the test name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct HexCase
{
    const char *tag;
    std::string text;
    bool valid;
};

class HexColorText : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(HexColorText, IsRecognised)
{
    EXPECT_EQ(IsHexColorText(GetParam().text), GetParam().valid);
}

// The cases show that '#' signs are ignored wherever they stand and that exactly six hex digits of
// either case are needed.
INSTANTIATE_TEST_SUITE_P(Cases, HexColorText,
                         ::testing::Values(HexCase{"signMixedCase", "#aB12eF", true},
                                           HexCase{"twoSigns", "##00ff00", true},
                                           HexCase{"noSign", "FFFFFF", true},
                                           HexCase{"fiveDigits", "#12345", false},
                                           HexCase{"oneNonDigit", "#12345G", false},
                                           HexCase{"sevenDigits", "1234567", false},
                                           HexCase{"empty", "", false},
                                           HexCase{"signInMiddle", "12#3456", true}),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST(ColorHelpers, HexTextRoundTripsWithRedFirst)
{
    // Red is the lowest byte, so 0xFF, 0x80, 0x01 packs to 0x0180FF, while the hex text keeps red
    // first.
    const TColor orange = ColorFromRGB(0xFF, 0x80, 0x01);
    EXPECT_EQ(orange, 0x0180FFu);
    EXPECT_EQ(ColorToHexText(orange), "FF8001");
    EXPECT_EQ(HexTextToColor("#ff8001"), orange);
    // Five digits are not a colour, so the given default 42 comes back.
    EXPECT_EQ(HexTextToColorDef("#ff800", 42u), 42u);
    EXPECT_EQ(HexTextToColorDef("ff8001", 42u), orange);
}

TEST(ColorHelpers, BadHexTextGivesAColourInsteadOfGarbage)
{
    // Non-hex text gives black, and a short text reads as if padded with zeros on the right, so
    // "1" gives red 0x10.
    EXPECT_EQ(HexTextToColor("#zz"), ColorFromRGB(0, 0, 0));
    EXPECT_EQ(HexTextToColor("#1"), ColorFromRGB(0x10, 0, 0));
}

TEST(ColorHelpers, ContrastAndShift)
{
    const TColor black = ColorFromRGB(0, 0, 0);
    const TColor white = ColorFromRGB(255, 255, 255);
    // Brightness weighs red 0.25, green 0.625 and blue 0.125: yellow scores about 223 and gets
    // black text, pure blue about 32 and gets white.
    EXPECT_EQ(ContrastTextColor(ColorFromRGB(255, 255, 0)), black);
    EXPECT_EQ(ContrastTextColor(ColorFromRGB(0, 0, 255)), white);
    // 0.25 * 0 + 0.625 * 204 + 0.125 * 8 = 128.5 lies just above the threshold, 128 on it.
    EXPECT_EQ(ContrastTextColor(ColorFromRGB(0, 204, 8)), black);
    EXPECT_EQ(ContrastTextColor(ColorFromRGB(0, 204, 4)), white);
    // ShiftColor moves each channel by 50, up when it is 50 or less and down when above, so 50
    // becomes 100 and 51 becomes 1.
    EXPECT_EQ(ShiftColor(black), ColorFromRGB(50, 50, 50));
    EXPECT_EQ(ShiftColor(white), ColorFromRGB(205, 205, 205));
    EXPECT_EQ(ShiftColor(ColorFromRGB(50, 51, 0)), ColorFromRGB(100, 1, 50));
}

TEST(ControlHelpers, FillComboBoxKeepsAListedTextOnlyWhenAsked)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("b");
    // The second argument clears the list first, and the fourth keeps the edit text when it is one
    // of the items; "b" is listed, so it stays.
    FillComboBoxFromArray(&combo, true, "x", true, {"a", "b", "c"});
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "b");

    combo.setEditText("zz");
    // false appends "d" to the three items, and "zz" is not listed, so the default "x" replaces
    // it.
    FillComboBoxFromArray(&combo, false, "x", true, {"d"});
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentText(), "x");

    // With keeping turned off the default is used whatever the text was.
    FillComboBoxFromArray(&combo, true, "c", false, {"a", "c"});
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "c");
}

TEST(ControlHelpers, MenuSeparatorsAtTheEdgesAndInRowsAreHidden)
{
    QMenu menu;
    QAction *lead = menu.addSeparator();
    QAction *open = menu.addAction("Open");
    QAction *middle = menu.addSeparator();
    QAction *hidden = menu.addAction("Hidden");
    hidden->setVisible(false);
    QAction *doubled = menu.addSeparator();
    QAction *close = menu.addAction("Close");
    QAction *trail = menu.addSeparator();
    QAction *hiddenLast = menu.addAction("Hidden too");
    hiddenLast->setVisible(false);

    // The leading separator is hidden; middle stays, with Open before it and Close after once
    // hidden items are ignored; doubled, right after middle in effect, is hidden, as is trail with
    // only a hidden item after it.
    UpdateMenuSeparators(&menu);
    EXPECT_FALSE(lead->isVisible());
    EXPECT_TRUE(middle->isVisible());
    EXPECT_FALSE(doubled->isVisible());
    EXPECT_FALSE(trail->isVisible());
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(close->isVisible());
}

class ControlGeometry : public ::testing::Test
{
protected:
    QWidget *make(int top, int height)
    {
        auto *w = new QWidget(&m_parent);
        // Each control sits at left 5 with width 40; only the top and height vary.
        w->setGeometry(5, top, 40, height);
        return w;
    }
    QWidget m_parent;
};

TEST_F(ControlGeometry, HeightsTopsAndCentring)
{
    QWidget *a = make(30, 21);
    QWidget *b = make(10, 25);
    QWidget *c = make(50, 22);
    EXPECT_EQ(MaxHeightOfControls(a, nullptr, b), 25);
    // Nulls are skipped; no controls give a height of 0 and a least top of INT_MAX.
    EXPECT_EQ(MaxHeightOfControls(nullptr), 0);
    EXPECT_EQ(MaxHeightOfArray({}), 0);
    EXPECT_EQ(MinTopOfArray({}), 2147483647);
    EXPECT_EQ(MinTopOfArray({nullptr, a, c}), 30);

    // Centring uses the smallest top (10) and the tallest height (25): a moves to 10 + 2, and c to
    // 10 + 1, since its odd difference of 3 rounds down.
    AlignControlsVerticallyCentered({a, b, nullptr, c});
    EXPECT_EQ(a->y(), 12);
    EXPECT_EQ(b->y(), 10);
    EXPECT_EQ(c->y(), 11);
}

TEST_F(ControlGeometry, StackSkipsHiddenControlsAndTheLastTakesNoRoom)
{
    QWidget *first = make(99, 10);
    QWidget *hidden = make(99, 100);
    hidden->hide();
    QWidget *third = make(99, 20);
    QWidget *last = make(99, 7);
    // The stack starts at top 0 with no gap; the hidden control keeps its top and takes no room
    // and nulls are skipped, so third goes to 0 + 10 and last to 10 + 20.
    StackControlsVertically(first, hidden, nullptr, third, nullptr, nullptr, last);
    EXPECT_EQ(first->y(), 0);
    EXPECT_EQ(hidden->y(), 99);
    EXPECT_EQ(third->y(), 10);
    EXPECT_EQ(last->y(), 30);
}

TEST(ControlHelpers, FitWidthToCaptionByKindOfControl)
{
    const QFontMetrics canvas(QApplication::font());
    QPushButton shortButton("OK");
    // After the metrics come the least width and a padding per side: 13 on each side gives caption
    // width + 26, raised here to 75.
    EXPECT_EQ(FitControlWidthToCaption(&shortButton, canvas, 75, 13), 75);
    EXPECT_EQ(shortButton.width(), 75);

    const QString longCaption = "A rather long caption for a button";
    QPushButton longButton(longCaption);
    const int expected = canvas.horizontalAdvance(longCaption) + 26;
    ASSERT_GT(expected, 75);
    EXPECT_EQ(FitControlWidthToCaption(&longButton, canvas, 75, 13), expected);
    EXPECT_EQ(longButton.width(), expected);

    QCheckBox box(longCaption);
    box.resize(10, 20);
    // A check box gets caption width + 25 back, yet its own width stays 10.
    EXPECT_EQ(FitControlWidthToCaption(&box, canvas, 0, 13),
              canvas.horizontalAdvance(longCaption) + 25);
    EXPECT_EQ(box.width(), 10);

    QLabel label(longCaption);
    // A label gets the padding on both sides, 2 + 2.
    EXPECT_EQ(FitControlWidthToCaption(&label, canvas, 0, 2),
              canvas.horizontalAdvance(longCaption) + 4);
}

TEST(ControlHelpers, SetCheckedWithoutEventsRunsNoHandler)
{
    QCheckBox box;
    int calls = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++calls; });
    // The toggled handler does not run for this change, while the later plain setChecked runs it
    // once.
    SetCheckedWithoutEvents(&box, true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(calls, 0);
    box.setChecked(false);
    EXPECT_EQ(calls, 1);

    QPushButton toggle;
    toggle.setCheckable(true);
    // A checkable push button is left unchecked by this helper.
    SetCheckedWithoutEvents(&toggle, true);
    EXPECT_FALSE(toggle.isChecked());
}

TEST(ControlHelpers, MonospaceFontMatchesTheReferenceHeight)
{
    const std::string family = FirstInstalledMonospaceFont();
    if (family == kNulText)
        GTEST_SKIP() << "no monospace font installed";
    QLabel reference("Wg");
    QLabel target("Wg");
    // The first control is the reference; the null is skipped and the target gets the monospace
    // family.
    ApplyMonospaceFontToControls(&reference, nullptr, &target);
    EXPECT_EQ(target.font().family().toStdString(), family);
    const int wanted = QFontMetrics(reference.font()).height();
    const int size = target.font().pointSize();
    // The size is the smallest whose line height reaches the reference's: it reaches it, and one
    // point less falls short.
    EXPECT_GE(QFontMetrics(target.font()).height(), wanted);
    QFont smaller = target.font();
    smaller.setPointSize(size - 1);
    if (size > 1) {
        EXPECT_LT(QFontMetrics(smaller).height(), wanted);
    }
}

} // namespace
} // namespace zarnic
