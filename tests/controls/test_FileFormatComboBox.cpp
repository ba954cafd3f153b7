/*
 * Checks how TFileFormatComboBox fills its list from a profile, maps extensions to lines, treats
 * unknown profiles, and relabels its items on a language change without moving the current line.
 */
#include "controls/FileFormatComboBox.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(FileFormatComboBox, ExtensionMatchesWholeWordsOnly)
{
    TFileFormatComboBox box;
    EXPECT_EQ(box.count(), 0);
    box.SetProfile(ffpImgAllNew);
    EXPECT_EQ(box.count(), 29);
    EXPECT_EQ(box.maxVisibleItems(), 25);
    EXPECT_EQ(box.Extension(), "JPG");
    // Matching ignores case and takes whole words, so "jpeg" picks the JPEG line, not the JPG line
    // listed before it.
    box.SetExtension("jpeg");
    EXPECT_EQ(box.currentText(), "JPEG - JPEG-Image");
    EXPECT_EQ(box.Extension(), "JPEG");
    box.SetExtension("webp"); // a list without edit keeps its line
    EXPECT_EQ(box.Extension(), "JPEG");
}

TEST(FileFormatComboBox, TextProfileTakesUnknownExtensionsAsTyped)
{
    TFileFormatComboBox box;
    box.SetProfile(int32_t(ffpTextDefNew));
    EXPECT_TRUE(box.isEditable());
    box.SetExtension("csv");
    EXPECT_EQ(box.Extension(), "csv");
    box.SetExtension("log");
    // An extension already in the list selects that line; for "log" this is index 1.
    EXPECT_EQ(box.currentIndex(), 1);
    // An unknown profile number leaves the profile at ffpTextDefNew.
    box.SetProfile(int32_t(42));
    EXPECT_EQ(box.Profile(), ffpTextDefNew);
}

TEST(FileFormatComboBox, TranslationKeepsTheLine)
{
    TFileFormatComboBox box;
    box.SetProfile(ffpImgDefFromFile);
    // Each call relabels the items in place, and the current line stays at index 0 through both
    // calls.
    box.TranslateItems(1);
    EXPECT_EQ(box.itemText(0), "JPG - JPEG-Bild");
    box.TranslateItems(4);
    EXPECT_EQ(box.itemText(0), "JPG - Imagen JPEG");
    EXPECT_EQ(box.currentIndex(), 0);
}

} // namespace
} // namespace zarnic
