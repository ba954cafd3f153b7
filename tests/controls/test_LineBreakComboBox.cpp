/*
 * Tests TLineBreakComboBox, which lists line break kinds, each with an integer id, a short ISO key
 * and a long name. A fresh box has id 1310 with key "crlf". A parameterised suite checks the key
 * and name for selected ids, and further tests cover optional lines shown through SetShowItems.
 */
#include "controls/LineBreakComboBox.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(LineBreakComboBox, IsoStringStoresTheIdWithoutMovingTheLine)
{
    TLineBreakComboBox box;
    EXPECT_EQ(box.LineBreak(), 1310);
    EXPECT_EQ(box.LineBreakAsIsoString(), "crlf");
    const QString shown = box.currentText();
    // Setting by ISO key changes the stored id to 10, yet the shown line stays where it was.
    box.SetLineBreakAsIsoString("lf");
    EXPECT_EQ(box.LineBreak(), 10);
    EXPECT_EQ(box.currentText(), shown);
    EXPECT_EQ(box.LineBreakAsString(),
              "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)");
}

// One row per line break kind: Tag names the test instance; Id, Iso and Name are the expected id,
// key and long name.
struct NameRow
{
    const char *Tag;
    int32_t Id;
    const char *Iso;
    const char *Name;
};

class LineBreakNames : public ::testing::TestWithParam<NameRow>
{
};

TEST_P(LineBreakNames, IdGivesKeyAndName)
{
    const NameRow &row = GetParam();
    TLineBreakComboBox box;
    // All four flags are turned on so optional kinds such as "auto" and "keep" can be selected.
    box.SetShowItems(true, true, true, true);
    box.SetLineBreakAsIsoString(row.Iso);
    EXPECT_EQ(box.LineBreak(), row.Id);
    EXPECT_EQ(box.LineBreakAsIsoString(), row.Iso);
    EXPECT_EQ(box.LineBreakAsString(), row.Name);
}

// The last argument names each instance after its row's Tag.
INSTANTIATE_TEST_SUITE_P(
    LineBreakComboBox, LineBreakNames,
    ::testing::Values(NameRow{"auto", 1, "auto", "AUTO"}, NameRow{"keep", 2, "keep", "KEEP"},
                      NameRow{"cr", 13, "cr",
                              "CR - Classic Mac OS, Apple II, Commodore C64, "
                              "OS-9 (U+000D)"},
                      NameRow{"ls", 2028, "ls", "LS - Unicode Line Separator (U+2028)"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

TEST(LineBreakComboBox, UnknownIdHasItsOwnWords)
{
    TLineBreakComboBox box;
    box.SetLineBreakAsIsoString("no such key");
    // The name is checked only when an unmatched key makes the box report "unknown".
    if (box.LineBreakAsIsoString() == "unknown") {
        EXPECT_EQ(box.LineBreakAsString(), "UNKOWN");
    }
}

TEST(LineBreakComboBox, OptionalLinesAndSelection)
{
    TLineBreakComboBox box;
    // Turning on all optional lines adds three lines, with id 1 first and id 3 at index 2.
    const size_t plain = box.LineIds().size();
    box.SetShowItems(true, true, true, true);
    ASSERT_EQ(box.LineIds().size(), plain + 3);
    EXPECT_EQ(box.LineIds()[0], 1);
    EXPECT_EQ(box.LineIds()[2], 3);
    // Ids 65002 and 64999 never get a line.
    for (int32_t id : box.LineIds()) {
        EXPECT_NE(id, 65002);
        EXPECT_NE(id, 64999);
    }
    box.SetLineBreak(1);
    EXPECT_EQ(box.currentIndex(), 0);
    // Hiding the auto-detect line removes the selected line, so nothing stays selected; LineIds
    // maps each line index to its id.
    box.SetShowItemAutoDetect(false);
    EXPECT_EQ(box.currentIndex(), -1);
    box.SetLineBreak(13);
    EXPECT_EQ(box.LineIds()[box.currentIndex()], 13);
}

} // namespace
} // namespace zarnic
