/*
 * Checks the colour edit, a line edit with a button. Hex text sets the colour only when it holds
 * exactly six hex digits after trimming blanks and a leading '#'. The edit shows the colour as '#'
 * plus upper-case digits, on a background of that colour with contrasting text. Typing keeps only
 * hex digits, pasting either takes a colour or leaves the old one, and OnChange fires once per
 * accepted colour. The button offers the colour to the ColorDialog hook and takes the result only
 * when the hook returns true.
 */
#include "controls/ColorEdit.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

struct HexCase
{
    const char *tag;
    std::string text;
    TColor expected;
};

// Rejected text must leave this starting colour in place.
const TColor kStart = ColorFromRGB(0x10, 0x20, 0x30);

class ColorEditHex : public ::testing::TestWithParam<HexCase>
{
};

} // namespace

TEST_P(ColorEditHex, SetsOnlySixHexDigits)
{
    TColorEdit edit;
    edit.SetColorAsTColor(kStart);
    edit.SetColorAsHexColor(GetParam().text);
    EXPECT_EQ(edit.ColorAsTColor(), GetParam().expected);
    // Accepted or not, the edit shows the resulting colour as '#' and six digits.
    EXPECT_EQ(edit.Edit()->text().toStdString(), "#" + ColorToHexText(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorEditHex,
    ::testing::Values(HexCase{"Plain", "5472B5", ColorFromRGB(0x54, 0x72, 0xB5)},
                      HexCase{"WithSignAndBlanks", " #5472b5 ", ColorFromRGB(0x54, 0x72, 0xB5)},
                      HexCase{"FiveDigits", "5472B", kStart},
                      HexCase{"SevenDigits", "5472B50", kStart},
                      HexCase{"NotHex", "5472G5", kStart}, HexCase{"Empty", "", kStart}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(ColorEdit, RoundTripAndContrast)
{
    TColorEdit edit;
    // White, 0xFFFFFF, is the starting colour.
    EXPECT_EQ(edit.ColorAsTColor(), 16777215u);
    EXPECT_EQ(edit.Edit()->text(), "#FFFFFF");
    edit.SetColorAsHexColor("#5472B5");
    EXPECT_EQ(edit.ColorAsTColor(), ColorFromRGB(0x54, 0x72, 0xB5));
    EXPECT_EQ(edit.ColorAsHexColor(), "5472B5");
    EXPECT_EQ(edit.Edit()->text(), "#5472B5");

    edit.SetColorAsTColor(ColorFromRGB(0, 0, 255));
    EXPECT_EQ(edit.Edit()->palette().color(QPalette::Base), QColor(0, 0, 255));
    // The text is white on dark blue and black on pale yellow, for contrast.
    EXPECT_EQ(edit.Edit()->palette().color(QPalette::Text), QColor(255, 255, 255));
    edit.SetColorAsTColor(ColorFromRGB(255, 255, 200));
    EXPECT_EQ(edit.Edit()->palette().color(QPalette::Text), QColor(0, 0, 0));
}

TEST(ColorEdit, TypingTakesOnlyHexDigitsAndPasteTakesAColour)
{
    TColorEdit edit;
    std::vector<std::string> changes;
    edit.OnChange = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &edit);
        changes.push_back(edit.ColorAsHexColor());
    };
    QLineEdit *line = edit.Edit();
    line->selectAll();
    QTest::keyClicks(line, "#54x72 B5");
    EXPECT_EQ(line->text(), "#5472B5") << "'#', 'x' and the blank are dropped";
    EXPECT_EQ(edit.ColorAsHexColor(), "5472B5");
    EXPECT_EQ(changes, std::vector<std::string>{"5472B5"});

    QApplication::clipboard()->setText("#A0B0C0");
    line->selectAll();
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.ColorAsHexColor(), "A0B0C0");

    // Pasted text without a colour leaves the colour, and leaving the edit shows it again.
    QApplication::clipboard()->setText("hello");
    line->selectAll();
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), "hello");
    EXPECT_EQ(edit.ColorAsHexColor(), "A0B0C0");
    // Finishing the edit puts back the text of the current colour.
    emit line->editingFinished();
    EXPECT_EQ(line->text(), "#A0B0C0");

    // An incomplete colour changes nothing and fires no change.
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), "#A0B0C");
    EXPECT_EQ(edit.ColorAsHexColor(), "A0B0C0");
    EXPECT_EQ(changes.size(), 2u) << "one change each for the typed and the pasted colour";
}

TEST(ColorEdit, ButtonOpensTheDialogWithTheColour)
{
    TColorEdit edit;
    edit.SetColorAsHexColor("112233");
    std::vector<TColor> offered;
    bool accept = false;
    // The hook gets the current colour by reference and may overwrite it; the edit keeps the new
    // value only when the hook returns true.
    edit.ColorDialog = [&](QWidget *, TColor &AColor) {
        offered.push_back(AColor);
        AColor = ColorFromRGB(1, 2, 3);
        return accept;
    };
    edit.Button()->click();
    EXPECT_EQ(edit.ColorAsHexColor(), "112233");
    accept = true;
    edit.Button()->click();
    EXPECT_EQ(edit.ColorAsHexColor(), "010203");
    EXPECT_EQ(offered, (std::vector<TColor>{ColorFromRGB(0x11, 0x22, 0x33),
                                            ColorFromRGB(0x11, 0x22, 0x33)}));
    // Focus passes through to the line edit, and the button carries a name for screen readers.
    EXPECT_EQ(edit.focusProxy(), edit.Edit());
    EXPECT_FALSE(edit.Button()->accessibleName().isEmpty());
}
