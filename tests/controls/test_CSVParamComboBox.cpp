/*
 * Checks the CSV separator box: its default lines, and how settings keys select entries, including
 * keys that carry a custom string or a fixed length into the edit. It also checks that a caption
 * function renames lines while RefreshItems keeps the choice.
 */
#include "controls/CSVParamComboBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace zarnic {
namespace {

// Collects the captions of the drop-down's lines in order.
QStringList Lines(const TCSVParamComboBox &ABox)
{
    QStringList lines;
    for (int i = 0; i < ABox.DropDown()->count(); ++i)
        lines << ABox.DropDown()->itemText(i);
    return lines;
}

TEST(CSVParamComboBox, SeparatorsShowTheirCharacterExceptBlankAndTab)
{
    TCSVParamComboBox box;
    EXPECT_EQ(Lines(box),
              QStringList({"Comma ,", "Semicolon ;", "Pipe |", "Hyphen -", "Space", "Tab"}));
    EXPECT_EQ(box.SelectedIntId(), 11);
    EXPECT_EQ(box.SelectedStrId(), "comma");
}

TEST(CSVParamComboBox, KeysSelectTheirEntries)
{
    TCSVParamComboBox box;
    // With all eleven flags on, the quote, custom and fixed-length entries become available.
    box.SetShowItems(true, true, true, true, true, true, true, true, true, true, true);
    box.SetSelectedStrId("semicolon");
    EXPECT_EQ(box.SelectedIntId(), 12);
    box.SetSelectedStrId("dquote");
    EXPECT_EQ(box.SelectedIntId(), 21);
    EXPECT_EQ(box.DropDown()->currentText(), "Double Quote \"");
    box.SetSelectedStrId("customstr-||");
    EXPECT_EQ(box.SelectedIntId(), 30);
    EXPECT_EQ(box.Edit()->text(), "||");
    EXPECT_TRUE(box.DropDown()->currentText().endsWith(":"));
    box.SetSelectedStrId("fixedlength-12");
    EXPECT_EQ(box.SelectedIntId(), 40);
    EXPECT_EQ(box.Edit()->text(), "12");
}

TEST(CSVParamComboBox, CaptionFunctionRenamesAndRefreshKeepsTheChoice)
{
    TCSVParamComboBox box;
    box.SetSelectedStrId("pipe");
    // An empty caption keeps the default, as the first line shows; the separator character is
    // still added after a new caption.
    box.CaptionFunction = [](int32_t AId) { return AId == 13 ? std::string("Strich") : ""; };
    box.RefreshItems();
    EXPECT_EQ(box.DropDown()->currentText(), "Strich |");
    EXPECT_EQ(box.SelectedStrId(), "pipe");
    EXPECT_EQ(box.DropDown()->itemText(0), "Comma ,");
}

} // namespace
} // namespace zarnic
