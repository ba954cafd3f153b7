/*
 * Tests TSettingsObj's control registry: how the Add methods hand out ids, and how GetString,
 * GetBool and GetInt read values or fall back to the caller's default. Values are changed by
 * writing CurrentText and CurrentInt directly through ControlsForWindow, while Controls shows the
 * registered defaults. Other tests cover radio items and their group, ResetSettings and its
 * callback, tab captions from GlobalTexts, and the save-location and auto-save flags with their
 * change notifications.
 */
#include "framework/QRLSettingsObject.h"

#include "lang/SprResGlobal.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(SettingsRegistry, IdsAreGivenAtTheEndOrWhereAsked)
{
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    // An explicit id is used as given.
    EXPECT_EQ(settings.AddCheckBox(tab, 1, false, "a", false, 5, false, 0, 0), 5);
    // With -1, the next id after the highest one is taken: 6 here.
    EXPECT_EQ(settings.AddCheckBox(tab, 1, false, "b", false, -1, false, 0, 0), 6);
    // A free id below the highest is also accepted, which leaves slots 0, 1, 3 and 4 unregistered.
    EXPECT_EQ(settings.AddCheckBox(tab, 1, false, "c", false, 2, false, 0, 0), 2);
    // Registering a taken id throws ESettingsObjError.
    try {
        settings.AddEdit(tab, 1, false, "dup", "x", 5, false, 0, 0);
        FAIL() << "a taken id was accepted";
    } catch (const ESettingsObjError &error) {
        // With ids up to 6 registered, the message reports LEN=7 and the ini key of the failed
        // control.
        EXPECT_STREQ(error.what(), "SO-CONTROL-ID 5 ALREADY IN USE - LEN=7 - INIKEY=dup");
    }
    // Slot 5 still holds the unchecked check box, which reads as "0".
    EXPECT_EQ(settings.GetString(5, "?"), "0") << "the failed registration changed the slot";
}

TEST(SettingsRegistry, UnknownAndUnusedIdsGiveTheCallersDefault)
{
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    settings.AddEdit(tab, 1, false, "name", "value", 4, false, 0, 0);
    // Slots 0 to 3 exist but were never registered.
    for (int32_t id : {-1, 0, 3, 5, 100}) {
        EXPECT_EQ(settings.GetString(id, "dflt"), "dflt") << id;
        EXPECT_TRUE(settings.GetBool(id, true)) << id;
        EXPECT_EQ(settings.GetInt(id, 77), 77) << id;
    }
    EXPECT_EQ(settings.GetString(4, "dflt"), "value");
}

struct IntCase
{
    const char *Tag;
    // Written to CurrentText; GetInt parses it.
    const char *Text;
    // Written to CurrentInt, which GetInt returns when the text holds no number.
    int32_t CurrentInt;
    int32_t Expected;
};

class SettingsGetInt : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(SettingsGetInt, ReadsIntegersFractionsAndFallsBack)
{
    const IntCase &row = GetParam();
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    const int32_t id = settings.AddEdit(tab, 1, false, "k", "", -1, false, 0, 0);
    // Writes straight into the window copy so GetInt sees exactly this text and integer.
    settings.ControlsForWindow()[static_cast<size_t>(id)].CurrentText = row.Text;
    settings.ControlsForWindow()[static_cast<size_t>(id)].CurrentInt = row.CurrentInt;
    EXPECT_EQ(settings.GetInt(id, -99), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsGetInt,
    ::testing::Values(IntCase{"integer", "42", 0, 42}, IntCase{"blanks", " 12 ", 0, 12},
                      IntCase{"point", "2.6", 0, 3}, IntCase{"comma", "2,6", 0, 3},
                      IntCase{"halfDown", "2.5", 0, 2}, IntCase{"halfUp", "3.5", 0, 4},
                      IntCase{"negativeHalf", "-2.5", 0, -2}, IntCase{"hex", "$10", 0, 16},
                      IntCase{"noNumber", "abc", 7, 7}, IntCase{"empty", "", 9, 9}),
    [](const ::testing::TestParamInfo<IntCase> &AInfo) { return AInfo.param.Tag; });

TEST(SettingsRegistry, EditDefaultsKeepTheirTextAndDeriveTheInteger)
{
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    // The default text " 42 " is kept with its blanks, while DefaultInt is parsed to 42.
    const int32_t blanks = settings.AddEdit(tab, 1, false, "a", " 42 ", -1, false, 0, 0);
    const int32_t text = settings.AddEditNoLabel(tab, "b", "12a", -1, false, 0, 0);
    EXPECT_EQ(settings.Controls()[blanks].DefaultText, " 42 ");
    EXPECT_EQ(settings.Controls()[blanks].DefaultInt, 42);
    EXPECT_EQ(settings.Controls()[blanks].Kind, kSOKindEdit);
    // "12a" is not a number, so its DefaultInt is 0.
    EXPECT_EQ(settings.Controls()[text].DefaultInt, 0);
    EXPECT_EQ(settings.Controls()[text].Kind, kSOKindEditNoLabel);
}

TEST(SettingsRegistry, GetBoolIsTrueOnlyForTheInteger1)
{
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    const int32_t id = settings.AddCheckBox(tab, 1, false, "k", true, -1, false, 0, 0);
    EXPECT_TRUE(settings.GetBool(id, false));
    settings.ControlsForWindow()[id].CurrentInt = 0;
    // GetBool looks only at CurrentInt, never at the text.
    EXPECT_FALSE(settings.GetBool(id, true)) << "text \"1\" with integer 0 reads false";
    settings.ControlsForWindow()[id].CurrentInt = 2;
    // Only 1 counts as true; 2 reads false.
    EXPECT_FALSE(settings.GetBool(id, true));
}

TEST(SettingsRegistry, RadioItemsFollowTheirGroup)
{
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    // Group with default value 2 at the explicit id 10.
    const int32_t group = settings.AddRadioGroup(tab, "mode", 2, 10);
    const int32_t first = settings.AddRadioItem(tab, group, 1, "name", 1, false, 0, 0, 11);
    // With -1, the second item gets 12, after the first item's 11.
    const int32_t second =
        settings.AddRadioItem(tab, group, 2, "keycombination", 1, false, 0, 0, -1);
    EXPECT_EQ(second, 12);
    // The group's value 2 selects the item with value 2, so the second item reads true and the
    // first reads false.
    EXPECT_EQ(settings.GetInt(group, -1), 2);
    EXPECT_EQ(settings.GetString(group, ""), "2");
    EXPECT_FALSE(settings.GetBool(first, true));
    EXPECT_TRUE(settings.GetBool(second, false));
    // The group lists its item ids in the order they were added.
    EXPECT_EQ(settings.Controls()[group].Items, (TIntArray{11, 12}));
    // The ini text maps to the item value; the lookup is case-sensitive, so "Name" is unknown and
    // gives the fallback -1.
    EXPECT_EQ(settings.RadioValueFromIniText(group, "keycombination", -1), 2);
    EXPECT_EQ(settings.RadioValueFromIniText(group, "Name", -1), -1) << "compared exactly";
}

TEST(SettingsRegistry, ResetPutsDefaultsBackAndTellsTheProgram)
{
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    const int32_t id = settings.AddEdit(tab, 1, false, "k", "5", -1, false, 0, 0);
    settings.ControlsForWindow()[id].CurrentText = "9";
    settings.ControlsForWindow()[id].CurrentInt = 9;
    settings.CodePage = 1252;
    int resets = 0;
    settings.OnResetSettings = [&resets](QObject *) { ++resets; };
    // Reset restores the default 5, sets CodePage back to 65001 and calls OnResetSettings exactly
    // once.
    settings.ResetSettings();
    EXPECT_EQ(settings.GetInt(id, -1), 5);
    EXPECT_EQ(settings.CodePage, 65001);
    EXPECT_EQ(resets, 1);
}

TEST(SettingsRegistry, TabCaptionsComeFromTheTextTable)
{
    // Selects language 0 so the caption can be compared with GlobalTexts[12], the number passed to
    // AddTab.
    SetLanguage(0);
    TSettingsObj settings;
    const int32_t tab = settings.AddTab(12, "main");
    EXPECT_EQ(settings.GetTabCaption(tab), GlobalTexts[12]);
    // An id with no tab gives an empty caption and no divider.
    EXPECT_EQ(settings.GetTabCaption(1), "");
    EXPECT_FALSE(settings.GetTabDivider(5));
}

TEST(SettingsRegistry, SaveLocationIsNeverTheProgramFolderWhenInstalled)
{
    TSettingsObj settings;
    int changes = 0;
    settings.OnSaveSettingsChange = [&changes] { ++changes; };
    settings.IsInstalledInSystem = true;
    // While installed, the request to save in the program folder is ignored and fires no change
    // callback.
    settings.SetSaveToAppDir(true);
    EXPECT_FALSE(settings.SaveToAppDir());
    EXPECT_EQ(changes, 0);
    settings.SetAutoSaveOnExit(true);
    // Setting the same value a second time fires no second change.
    settings.SetAutoSaveOnExit(true);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace zarnic
