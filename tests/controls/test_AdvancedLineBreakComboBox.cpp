/*
 * Checks that TAdvancedLineBreakComboBox builds its entries from GetLineBreakParamItems, that a
 * parameter entry splits a selected key into entry and edit text, and that RefreshItems keeps the
 * chosen line while CaptionFunction renames only some entries. Each test reads the control through
 * Items(), DropDown() and Edit().
 */
#include "controls/AdvancedLineBreakComboBox.h"

#include "docs/QRLTextFiles.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace zarnic {
namespace {

TEST(AdvancedLineBreakComboBox, EntriesFollowTheItemBuilder)
{
    TAdvancedLineBreakComboBox box;
    // The builder gets the same twelve flags, so each entry must match it in ID, in parameter flag
    // and in a trailing ":" on parameter entries.
    box.SetShowItems(true, true, false, true, false, false, true, false, false, false, false,
                     false);
    TLineBreakParamArray records;
    GetLineBreakParamItems(true, true, false, true, false, false, true, false, false, false, false,
                           false, records);
    ASSERT_EQ(box.Count(), static_cast<int32_t>(records.size()));
    EXPECT_EQ(box.DropDown()->maxVisibleItems(), box.Count());
    for (int32_t i = 0; i < box.Count(); ++i) {
        const TIDComboBoxWithEditItem &item = box.Items()[i];
        EXPECT_EQ(item.IntID, records[i].ID);
        EXPECT_EQ(item.TakesParameter, records[i].TakesParameter);
        EXPECT_EQ(box.DropDown()->itemText(i).endsWith(":"), records[i].TakesParameter);
    }
}

TEST(AdvancedLineBreakComboBox, ParameterEntryTakesTheTypedText)
{
    TAdvancedLineBreakComboBox box;
    box.SetShowItemCustomStr(true);
    int32_t custom = -1;
    for (int32_t i = 0; i < box.Count(); ++i) {
        if (box.Items()[i].TakesParameter)
            custom = i;
    }
    ASSERT_GE(custom, 0);
    const std::string key = box.Items()[custom].StrID;
    // The entry's key with "##" after it selects that entry and leaves the remaining "##" in the
    // edit.
    box.SetSelectedStrId(key + "##");
    EXPECT_EQ(box.SelectedIntId(), box.Items()[custom].IntID);
    EXPECT_EQ(box.Edit()->text(), "##");
}

TEST(AdvancedLineBreakComboBox, RefreshKeepsTheLineAndCaptionFunctionCanDefer)
{
    TAdvancedLineBreakComboBox box;
    const int32_t lastId = box.Items().back().IntID;
    box.SetSelectedIntId(lastId);
    const int line = box.DropDown()->currentIndex();
    const std::string original = box.DropDown()->itemText(0).toStdString();
    box.CaptionFunction = [lastId](int32_t AId, bool) {
        return AId == lastId ? std::string("Last") : std::string();
    };
    box.RefreshItems();
    EXPECT_EQ(box.DropDown()->currentIndex(), line);
    EXPECT_EQ(box.DropDown()->currentText().toStdString().substr(0, 4), "Last");
    EXPECT_EQ(box.DropDown()->itemText(0).toStdString(), original);
}

} // namespace
} // namespace zarnic
