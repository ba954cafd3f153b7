/*
 * Component tests that register the program's settings schema on a real program object, load or
 * save a settings file through that object's settings, and check what ApplySettings puts on the
 * hotkey engine and on the program. The fixture builds the program over a main window, gives it a
 * name and a settings file extension, and then registers the schema, so every test starts from a
 * registered schema. The engine is built from the recording hotkey object and the fixed keyboard
 * layout that the fixture also holds.
 */
#include "app/ProgramSettings.h"

#include "framework/QORProgObj.h"

#include "../framework/SettingsTestHome.h"
#include "../common/RecordingHotKeyObj.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include <memory>

namespace zarnic {
namespace {

namespace PS = ProgramSettings;
using QRLHotKeyActions::hstFilePerName;
using QRLHotKeyActions::hstOneFile;

// The schema registered with the program component itself and a settings file loaded by its
// settings object.
class ProgramSettingsComponent : public testing::SettingsTestHome
{
protected:
    void SetUp() override
    {
        SettingsTestHome::SetUp();
        prog = std::make_unique<TQORProgObj>(&window);
        prog->SetProgName("ZarnicProgramSettingsTest");
        prog->SetProgFileExtSettings("zns");
        // Every test depends on this registration, including EveryIdIsTaken, whose ids are taken
        // only because the schema is already in place.
        PS::RegisterSettings(*prog);
    }
    void TearDown() override
    {
        // The program is dropped before the base TearDown, so it is gone while the test home it
        // was created under still exists.
        prog.reset();
        SettingsTestHome::TearDown();
    }

    QMainWindow window;
    std::unique_ptr<TQORProgObj> prog;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    // This member is initialised from hotKeys and layout, which are declared above it and so are
    // constructed first. Moving it above them would hand the engine objects that are not yet
    // constructed.
    QRLHotKeyActions::THotKeyActionsObj engine{hotKeys, layout};
};

TEST_F(ProgramSettingsComponent, FileWithoutKeysPutsTheDefaultsOnTheEngine)
{
    // These are non-default values, so each expectation below can pass only if ApplySettings
    // overwrote them with the schema's defaults.
    engine.ActionListWindowWidth = 1;
    engine.ActionListWindowItemHeight = 1;
    engine.ActionListWindowPosition = 7;
    engine.HotKeyStorageType = hstFilePerName;
    prog->TrayCloseToTrayIcon = true;
    const std::string file = path("empty.zns");
    // Both sections are present but hold no keys, so every value falls back to its default.
    writeFile(file, "[general]\r\n[hotkeywindow]\r\n");
    ASSERT_TRUE(prog->Settings().LoadSettings(file, false));
    PS::ApplySettings(*prog, engine);
    EXPECT_EQ(engine.ActionListWindowWidth, 320);
    EXPECT_EQ(engine.ActionListWindowHeight, 460);
    EXPECT_EQ(engine.ActionListWindowItemHeight, 30);
    EXPECT_EQ(engine.ActionListWindowPosition, 2);
    EXPECT_EQ(engine.HotKeyStorageType, hstOneFile);
    EXPECT_EQ(engine.HotKeyOrder(), 1);
    EXPECT_FALSE(prog->TrayCloseToTrayIcon);
}

TEST_F(ProgramSettingsComponent, StoredTextsAndRadioValueTexts)
{
    const std::string file = path("some.zns");
    // Values are stored as texts where the radio items have names: keycombination and
    // screencenter. The width is far beyond range and the item height is not a number.
    writeFile(file, "[general]\r\nhotkeyorder=keycombination\r\n[hotkeywindow]\r\n"
                    "hotkeywindow_position=screencenter\r\nhotkeywindow_size_width=99999\r\n"
                    "hotkeywindow_item_height=abc\r\n");
    ASSERT_TRUE(prog->Settings().LoadSettings(file, false));
    PS::ApplySettings(*prog, engine);
    // The stored text keycombination maps to order 2, against the default of 1.
    EXPECT_EQ(engine.HotKeyOrder(), 2);
    EXPECT_EQ(engine.ActionListWindowPosition, 1);
    // 99999 is above the allowed range, so the width comes back as 4000.
    EXPECT_EQ(engine.ActionListWindowWidth, 4000);
    // "abc" is not a number, so the item height keeps the default of 30 seen in the first test.
    EXPECT_EQ(engine.ActionListWindowItemHeight, 30);
}

// Radio items are kept through their groups: every line written has a key.
TEST_F(ProgramSettingsComponent, EveryValueWrittenHasItsKey)
{
    // This is turned off so that default values are written too; otherwise the lines searched for
    // below would be left out of the file.
    prog->Settings().SaveNoDefaultValues = false;
    const std::string file = path("all.zns");
    ASSERT_TRUE(prog->Settings().SaveSettings(2, file, false));
    const std::string text = readFile(file);
    // Each radio group is written under its own key as a number, e.g. hotkeywindow_position=2, the
    // default from the first test.
    for (const char *line : {"[general]\r\nhotkeyorder=1\r\n", "\nhotkeywindow_position=2\r\n",
                             "\nhotkeystorage_type=1\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // A line starting with "=" would be a value written without its key.
    EXPECT_EQ(text.find("\n="), std::string::npos) << text;
}

TEST_F(ProgramSettingsComponent, EveryIdIsTaken)
{
    // Both ids are already registered by RegisterSettings, so adding a second edit under either
    // one throws.
    EXPECT_ANY_THROW(prog->SettingsAddEdit(0, 1, false, "k", "", PS::sidEditReplacements));
    EXPECT_ANY_THROW(prog->SettingsAddEdit(0, 1, false, "k", "", 0));
}

} // namespace
} // namespace zarnic
