#include "app/ProgramSettings.h"

#include "../common/RecordingHotKeyObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace zarnic {
namespace {

using QRLHotKeyActions::hstFilePerName;
using QRLHotKeyActions::hstOneFile;
using QRLHotKeyActions::THotKeyActionsObj;
namespace PS = ProgramSettings;

// Records the schema as the program component would register it and reads values back the
// way its settings object does: a key missing from the loaded file gives the default.
class SchemaRecorder
{
public:
    // One registered item: its kind, the section of its tab, its key, its default as text and its
    // caption number.
    struct Entry
    {
        std::string Kind, Section, Key, Default;
        int32_t Caption = 0;
    };

    // Tab numbers are indexes into sections, so the first tab is 0; items name their tab by this
    // number.
    int32_t SettingsAddTab(int32_t Caption, const std::string &Section)
    {
        sections.push_back(Section);
        tabCaptions.push_back(Caption);
        return static_cast<int32_t>(sections.size()) - 1;
    }
    int32_t SettingsAddTabProgText(const QVariant &Caption, const std::string &Section)
    {
        // Program-text captions are kept as their number plus 975, so program text 1 is recorded
        // as 976, the caption expected of item 0.
        return SettingsAddTab(Caption.toInt() + 975, Section);
    }
    int32_t SettingsAddLabel(int32_t Tab, int32_t Caption, bool Heading, bool, int32_t, int32_t,
                             int32_t ID)
    {
        return add(ID, Tab, Heading ? "heading" : "text", "", "", Caption);
    }
    int32_t SettingsAddLabelProgText(int32_t Tab, const QVariant &Caption, bool Heading, bool,
                                     int32_t, int32_t, int32_t ID)
    {
        return add(ID, Tab, Heading ? "heading" : "text", "", "", Caption.toInt() + 975);
    }
    int32_t SettingsAddCheckBox(int32_t Tab, int32_t Caption, bool, const std::string &Key,
                                bool Default, int32_t ID, bool = false, int32_t = 0, int32_t = 0)
    {
        return add(ID, Tab, "check", Key, Default ? "1" : "0", Caption);
    }
    int32_t SettingsAddCheckBoxProgText(int32_t Tab, const QVariant &Caption, bool,
                                        const std::string &Key, bool Default, int32_t ID,
                                        bool = false, int32_t = 0, int32_t = 0)
    {
        return add(ID, Tab, "check", Key, Default ? "1" : "0", Caption.toInt() + 975);
    }
    int32_t SettingsAddRadioGroup(int32_t Tab, const std::string &Key, int32_t Default, int32_t ID)
    {
        // A radio group has no caption; its default value is kept as decimal text.
        return add(ID, Tab, "radio", Key, std::to_string(Default), 0);
    }
    int32_t SettingsAddRadioItemProgText(int32_t Tab, int32_t Group, int32_t Value,
                                         const std::string &ValueText, const QVariant &Caption,
                                         bool, int32_t, int32_t, int32_t ID)
    {
        // Maps a group's value text to its number, so load can turn stored text such as
        // "screencenter" into "1".
        radioValues[{Group, ValueText}] = Value;
        return add(ID, Tab, "item", "", "", Caption.toInt() + 975);
    }
    int32_t SettingsAddEdit(int32_t Tab, int32_t Caption, bool, const std::string &Key,
                            const std::string &Default, int32_t ID, bool = false, int32_t = 0,
                            int32_t = 0)
    {
        return add(ID, Tab, "edit", Key, Default, Caption);
    }
    int32_t SettingsAddEditNoLabel(int32_t Tab, const std::string &Key, const std::string &Default,
                                   int32_t ID, bool = false, int32_t = 0, int32_t = 0)
    {
        return add(ID, Tab, "edit", Key, Default, 0);
    }
    int32_t SettingsAddButtonProgText(int32_t Tab, const QVariant &Caption, int32_t ID, bool,
                                      int32_t)
    {
        return add(ID, Tab, "button", "", "", Caption.toInt() + 975);
    }

    // The keys of a loaded file, by section and key.
    void load(const std::map<std::pair<std::string, std::string>, std::string> &file)
    {
        values.clear();
        for (size_t id = 0; id < entries.size(); ++id) {
            const Entry &e = entries[id];
            const auto it = file.find({e.Section, e.Key});
            if (e.Key.empty() || it == file.end())
                continue;
            std::string text = it->second;
            // A radio group's value text stands for its number.
            const auto radio = radioValues.find({static_cast<int32_t>(id), text});
            if (radio != radioValues.end())
                text = std::to_string(radio->second);
            values[static_cast<int32_t>(id)] = text;
        }
    }
    std::string SettingsGetString(int32_t ID, const std::string &Default) const
    {
        // An id the schema never gave returns the caller's default. A registered id returns the
        // loaded value, else the schema's default, and never the caller's.
        if (ID < 0 || ID >= static_cast<int32_t>(entries.size()))
            return Default;
        const auto it = values.find(ID);
        return it != values.end() ? it->second : entries[ID].Default;
    }
    bool SettingsGetBool(int32_t ID, bool Default) const
    {
        // Only the exact text "1" is true.
        return SettingsGetString(ID, Default ? "1" : "0") == "1";
    }
    int32_t SettingsGetInt(int32_t ID, int32_t Default) const
    {
        int32_t value = 0;
        // Text that does not parse gives 0, not the default.
        return TryStrToIntEx(SettingsGetString(ID, std::to_string(Default)), value) ? value : 0;
    }

    // Stands for the component's own tray field, which ApplySettings sets from
    // showintrayafterclosing.
    bool TrayCloseToTrayIcon = true;
    std::vector<std::string> sections;
    std::vector<int32_t> tabCaptions;
    std::vector<Entry> entries;
    std::map<std::pair<int32_t, std::string>, int32_t> radioValues;
    std::map<int32_t, std::string> values;

private:
    // An id of -1 takes the next free index. An explicit id below the current count throws, so two
    // items never share an id. A higher id leaves empty entries in the gap: at three entries, id 5
    // makes six, and entries 3 and 4 stay empty.
    int32_t add(int32_t id, int32_t tab, const std::string &kind, const std::string &key,
                const std::string &defaultText, int32_t caption)
    {
        if (id == -1)
            id = static_cast<int32_t>(entries.size());
        else if (id < static_cast<int32_t>(entries.size()))
            throw std::runtime_error("id in use: " + std::to_string(id));
        entries.resize(std::max<size_t>(entries.size(), id + 1));
        // at() throws for a tab that was never added, so an item must follow its tab.
        entries[id] = {kind, sections.at(tab), key, defaultText, caption};
        return id;
    }
};

class ProgramSettingsTest : public ::testing::Test
{
protected:
    // Each test starts from a fresh recorder with the full schema registered, and an engine built
    // on a recording hotkey object and a fixed layout.
    ProgramSettingsTest() { PS::RegisterSettings(prog); }

    SchemaRecorder prog;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    THotKeyActionsObj engine{hotKeys, layout};
};

TEST_F(ProgramSettingsTest, FiftyThreeItemsWithTheirPagesKeysAndDefaults)
{
    EXPECT_EQ(prog.sections, (std::vector<std::string>{"general", "hotkeywindow", "hotkeystorage",
                                                       "checkfunction"}));
    EXPECT_EQ(prog.tabCaptions, (std::vector<int32_t>{15, 1008, 1026, 1040}));
    // The count includes any empty entries left by explicit ids.
    ASSERT_EQ(prog.entries.size(), 53u);
    struct Row
    {
        int32_t id;
        const char *kind, *section, *key, *defaultText;
        int32_t caption;
    };
    // A sample of items across all four tabs, not all 53.
    const std::vector<Row> rows = {
        {0, "heading", "general", "", "", 976},
        {1, "radio", "general", "hotkeyorder", "1", 0},
        {3, "item", "general", "", "", 1001},
        {11, "check", "general", "errormsg_emtpyplaceholders", "1", 1018},
        {16, "check", "general", "showintrayafterclosing", "0", 1007},
        {18, "radio", "hotkeywindow", "hotkeywindow_position", "2", 0},
        {22, "edit", "hotkeywindow", "hotkeywindow_size_width", "320", 664},
        {24, "edit", "hotkeywindow", "hotkeywindow_item_height", "30", 652},
        {29, "check", "hotkeywindow", "hotkeywindow_centertext", "0", 1037},
        {33, "check", "hotkeystorage", "load_appdir", "1", 835},
        {35, "edit", "hotkeystorage", "otherdirs", "", 0},
        {38, "radio", "hotkeystorage", "hotkeystorage_type", "1", 0},
        {41, "item", "hotkeystorage", "", "", 1034},
        {44, "edit", "hotkeystorage", "backup_hotkeyfile_beforesaving_dir", "", 0},
        {45, "text", "hotkeystorage", "", "", 1039},
        {51, "check", "checkfunction", "replacements_at_startup", "0", 1192},
        {52, "button", "checkfunction", "", "", 1193},
    };
    for (const Row &row : rows) {
        const auto &e = prog.entries[row.id];
        EXPECT_EQ(e.Kind, row.kind) << row.id;
        EXPECT_EQ(e.Section, row.section) << row.id;
        EXPECT_EQ(e.Key, row.key) << row.id;
        EXPECT_EQ(e.Default, row.defaultText) << row.id;
        EXPECT_EQ(e.Caption, row.caption) << row.id;
    }
    EXPECT_EQ((prog.radioValues.at({18, "screencenter"})), 1);
    EXPECT_EQ((prog.radioValues.at({38, "singlefile_hotkeyname"})), 3);
}

TEST_F(ProgramSettingsTest, FileWithoutKeysPutsTheDefaultsOnTheEngine)
{
    // Odd values are set first, so each check below proves that ApplySettings wrote the default
    // rather than left the field alone.
    engine.ActionListWindowWidth = 1;
    engine.ActionListWindowHeight = 1;
    engine.ActionListWindowItemHeight = 1;
    engine.ActionListWindowPosition = 7;
    engine.ActionListWindowAutoWidth = false;
    engine.ActionListWindowCenterText = true;
    engine.AbortActionListAfterFirstError = false;
    engine.ShowErrorMessageEmptyPlaceholders = false;
    engine.ShowTargetDirOnlyIfRequired = false;
    engine.HotKeyStorageType = hstFilePerName;
    engine.BackupHotKeyFileBeforeSaving = true;
    engine.BackupHotKeyFileBeforeSavingDir = "/x";
    prog.load({});
    PS::ApplySettings(prog, engine);
    EXPECT_EQ(engine.ActionListWindowWidth, 320);
    EXPECT_EQ(engine.ActionListWindowHeight, 460);
    EXPECT_EQ(engine.ActionListWindowItemHeight, 30);
    EXPECT_EQ(engine.ActionListWindowPosition, 2) << "at the mouse";
    EXPECT_TRUE(engine.ActionListWindowAutoWidth);
    EXPECT_FALSE(engine.ActionListWindowCenterText);
    EXPECT_TRUE(engine.AbortActionListAfterFirstError);
    EXPECT_TRUE(engine.ShowErrorMessageEmptyPlaceholders);
    EXPECT_TRUE(engine.ShowTargetDirOnlyIfRequired);
    EXPECT_EQ(engine.HotKeyStorageType, hstOneFile) << "one file";
    EXPECT_EQ(engine.HotKeyOrder(), 1) << "by name";
    EXPECT_FALSE(engine.BackupHotKeyFileBeforeSaving);
    EXPECT_EQ(engine.BackupHotKeyFileBeforeSavingDir, "");
    EXPECT_FALSE(prog.TrayCloseToTrayIcon);
}

TEST_F(ProgramSettingsTest, StoredValuesReachTheEngineWithinBounds)
{
    // Covers text radio values, a width and an item height out of range, a height that is not a
    // number, a storage type given as a number and a folder.
    prog.load({{{"general", "hotkeyorder"}, "keycombination"},
               {{"general", "errormsg_emtpyplaceholders"}, "0"},
               {{"general", "showintrayafterclosing"}, "1"},
               {{"hotkeywindow", "hotkeywindow_position"}, "screencenter"},
               {{"hotkeywindow", "hotkeywindow_size_width"}, "99999"},
               {{"hotkeywindow", "hotkeywindow_size_height"}, "abc"},
               {{"hotkeywindow", "hotkeywindow_item_height"}, "2"},
               {{"hotkeystorage", "hotkeystorage_type"}, "3"},
               {{"hotkeystorage", "backup_hotkeyfile_beforesaving_dir"}, "/b"}});
    PS::ApplySettings(prog, engine);
    EXPECT_EQ(engine.HotKeyOrder(), 2);
    EXPECT_FALSE(engine.ShowErrorMessageEmptyPlaceholders);
    EXPECT_TRUE(prog.TrayCloseToTrayIcon);
    EXPECT_EQ(engine.ActionListWindowPosition, 1);
    // 99999 is brought down to 4000, and an item height of 2 is raised to 10.
    EXPECT_EQ(engine.ActionListWindowWidth, 4000);
    EXPECT_EQ(engine.ActionListWindowHeight, 460) << "not a number: the default";
    EXPECT_EQ(engine.ActionListWindowItemHeight, 10);
    EXPECT_EQ(engine.HotKeyStorageType, hstFilePerName);
    EXPECT_EQ(engine.BackupHotKeyFileBeforeSavingDir, "/b");
}

TEST_F(ProgramSettingsTest, OtherFoldersSplitAndTrimmed)
{
    const auto root = std::filesystem::temp_directory_path() / "zarnic-programsettings";
    const std::string a = (root / "a").string(), b = (root / "b").string();
    // The folders are created on disk before the settings name them, and all of them are removed
    // at the end.
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    prog.load({{{"hotkeystorage", "load_appdir"}, "0"},
               {{"hotkeystorage", "load_otherdirs"}, "1"},
               {{"hotkeystorage", "otherdirs"}, " " + a + " || " + b + " "}});
    EXPECT_EQ(PS::StorageLocations(prog, "/prog/"), (TStrArray{a, b}));
    PS::ApplyStorageLocationSettings(prog, engine, "/prog/");
    EXPECT_EQ(engine.HotKeyStorageLocations(), (TStrArray{a, b}));
    // With no other folders stored, applying again keeps the locations set before.
    prog.load({{{"hotkeystorage", "load_appdir"}, "0"}});
    PS::ApplyStorageLocationSettings(prog, engine, "/prog/");
    EXPECT_EQ(engine.HotKeyStorageLocations(), (TStrArray{a, b})) << "no folder: kept";
    std::filesystem::remove_all(root);
}

TEST_F(ProgramSettingsTest, ActionColumnTexts)
{
    // Twenty-three names where entry 0 is empty and entry 1 is the action's name as it stands.
    prog.load({{{"general", "actions_as_description"}, "0"}});
    const TStrArray names = PS::ActionDisplayNames(prog, engine);
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names[0], "");
    EXPECT_EQ(names[1], "OPEN_FILEORDIR");
}

} // namespace
} // namespace zarnic
