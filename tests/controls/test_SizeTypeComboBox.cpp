/*
 * Tests TSizeTypeComboBox, whose six lines map to size types, with the best-unit line first at
 * index 0.
 */
#include "controls/SizeTypeComboBox.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(SizeTypeComboBox, StoredWordsSelectTheirLines)
{
    TSizeTypeComboBox box;
    EXPECT_EQ(box.count(), 6);
    EXPECT_EQ(box.currentIndex(), 0);
    // Stored words select their line; an unknown word falls back to the best unit at index 0.
    box.SetSizeTypeAsString("MB");
    EXPECT_EQ(box.SizeType(), sizeTypeMB);
    EXPECT_EQ(box.currentText(), "MB");
    EXPECT_EQ(box.SizeTypeAsString(), "MB");
    box.SetSizeTypeAsString("parsecs");
    EXPECT_EQ(box.SizeType(), sizeTypeBestUnit);
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST(SizeTypeComboBox, SettingTheSameValueReselectsItsLine)
{
    TSizeTypeComboBox box;
    box.SetSizeType(sizeTypeKB);
    // Setting the same type again reselects its line even after the line was changed by hand.
    box.setCurrentIndex(5);
    box.SetSizeType(sizeTypeKB);
    EXPECT_EQ(box.currentText(), "KB");
}

TEST(SizeTypeComboBox, BestUnitCaptionAndUserPick)
{
    TSizeTypeComboBox box;
    box.SetStrBestUnit("Beste Einheit");
    EXPECT_EQ(box.itemText(0), "Beste Einheit");
    TSizeType seen = sizeTypeBestUnit;
    box.OnSelectionChange = [&](QObject *, TSizeType AType) { seen = AType; };
    box.setCurrentIndex(5);
    // setCurrentIndex does not emit activated, so the test emits it as a user pick would; the box
    // then reports and stores the type.
    emit box.activated(5);
    EXPECT_EQ(seen, sizeTypeTB);
    EXPECT_EQ(box.SizeType(), sizeTypeTB);
}

} // namespace
} // namespace zarnic
