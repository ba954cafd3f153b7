/*
 * Tests TSettingsObj's file storage inside the temporary home provided by SettingsTestHome. The
 * fixture registers a small schema; tests then set current values, call SaveSettings, LoadSettings
 * or SaveProfile, and check the file text or the values read back. Container tests attach widgets
 * whose state travels with the settings. Splitter and panel values read from a file wait in a
 * queue until the window is shown. Other tests cover profile names, the folders searched by name,
 * batch mode and the language file.
 */
#include "framework/QRLSettingsObject.h"

#include "../common/RowPrinter.h"
#include "SettingsTestHome.h"
#include "controls/CollapsiblePanel.h"
#include "controls/CollapsibleSplitterPanel.h"
#include "controls/SplitterPanel.h"
#include "controls/TextComboBox.h"
#include "controls/VirtualListView.h"
#include "framework/QRLConfig.h"

#include <gtest/gtest.h>

#include <QCheckBox>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::SettingsTestHome;

// Program name; userDir uses it to find the per-program settings folder.
constexpr char kProg[] = "ZarnicStorageTest";

// A program's schema: a check box, an edit, a radio group and an entry on the save tab.
class SettingsStorage : public SettingsTestHome
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the temporary home exists before any name or extension is
        // set.
        SettingsTestHome::SetUp();
        m_settings.ProgName = kProg;
        // Sets the extension that startFile and the profile files use.
        m_settings.SetProgFileExtSettings("zns");
        const int32_t tab = m_settings.AddTab(12, "general");
        m_flag = m_settings.AddCheckBox(tab, 1, false, "flag", false, -1, false, 0, 0);
        m_name = m_settings.AddEdit(tab, 1, false, "name", "abc", -1, false, 0, 0);
        // Radio group with default value 1 and an automatic id.
        m_mode = m_settings.AddRadioGroup(tab, "mode", 1, -1);
        m_settings.AddRadioItem(tab, m_mode, 1, "name", 1, false, 0, 0, -1);
        m_settings.AddRadioItem(tab, m_mode, 2, "keycombination", 1, false, 0, 0, -1);
        // Registered on the save tab, so its value goes to the [settings] section.
        m_extra = m_settings.AddEdit(kSOTabSave, 1, false, "extra", "x", -1, false, 0, 0);
    }

    // Sets both fields, because GetString reads the text while GetInt and GetBool read the
    // integer.
    void setValue(int32_t AID, const std::string &AText, int32_t AInt)
    {
        m_settings.ControlsForWindow()[static_cast<size_t>(AID)].CurrentText = AText;
        m_settings.ControlsForWindow()[static_cast<size_t>(AID)].CurrentInt = AInt;
    }
    std::string startFile() const { return userDir(kProg) + "start.zns"; }

    TSettingsObj m_settings;
    int32_t m_flag = -1, m_name = -1, m_mode = -1, m_extra = -1;
};

TEST_F(SettingsStorage, DefaultsWriteOnlyTheProgramsOwnValues)
{
    m_settings.OnSaveSettings = [](TConfigSaver &ADocument) {
        // The program's own section is written through OnSaveSettings.
        ADocument.WriteString("own", "key", "v");
    };
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    // With every control at its default, only the callback's section is written, with CRLF line
    // ends.
    EXPECT_EQ(readFile(startFile()), "[own]\r\nkey=v\r\n");
}

TEST_F(SettingsStorage, OnlyValuesThatDifferFromTheirDefaultsAreWritten)
{
    setValue(m_flag, "1", 1);
    setValue(m_extra, "y", 0);
    m_settings.SetAutoSaveOnExit(true);
    m_settings.SetSaveWindowSize(false);
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    // Only the changed flag, the changed extra and the two changed save options are written; name
    // and mode stay at their defaults.
    EXPECT_EQ(readFile(startFile()), "[general]\r\nflag=1\r\n[settings]\r\nautosave=1\r\n"
                                     "windowsize=0\r\nextra=y\r\n");
}

TEST_F(SettingsStorage, WithoutTheNonDefaultRuleEveryValueIsWritten)
{
    // Switches off the rule that skips default values, so every control is written.
    m_settings.SaveNoDefaultValues = false;
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    const std::string text = readFile(startFile());
    for (const char *line :
         {"flag=0", "name=abc", "mode=1", "autosave=0", "location=0", "windowsize=1", "extra=x"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Radio items are kept through their group: no line without a key.
    EXPECT_EQ(text.find("\n="), std::string::npos) << text;
}

TEST_F(SettingsStorage, LoadingReadsStoredValuesAndDefaultsForMissingKeys)
{
    setValue(m_name, "changed", 0);
    // Mode is stored as an item's ini text and name is missing from the file.
    writeFile(startFile(), "[general]\nflag=1\nmode=keycombination\n");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_TRUE(m_settings.GetBool(m_flag, false));
    // A missing key resets the value to its default even though the current value was "changed".
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "abc") << "a missing key gives the default";
    EXPECT_EQ(m_settings.GetInt(m_mode, -1), 2);
    // After loading, the group's text is the stored ini text, while its integer is the matching
    // item value, 2.
    EXPECT_EQ(m_settings.GetString(m_mode, "?"), "keycombination");
}

TEST_F(SettingsStorage, MissingKeysLeaveValuesWhenDefaultsAreNotWanted)
{
    m_settings.LoadDefaultValueIfNoKey = false;
    setValue(m_name, "changed", 0);
    // A numeric mode value is accepted as well.
    writeFile(startFile(), "[general]\nmode=2\n");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "changed");
    EXPECT_EQ(m_settings.GetInt(m_mode, -1), 2);
}

TEST_F(SettingsStorage, StoredBlanksStayInTheTextAndTheIntegerIsRead)
{
    writeFile(startFile(), "[general]\nname= 12 \n");
    // A name without an extension is found once ".zns" is added.
    ASSERT_TRUE(m_settings.LoadSettings("start", false)) << "found with the extension added";
    EXPECT_EQ(m_settings.GetString(m_name, "?"), " 12 ");
    EXPECT_EQ(m_settings.GetInt(m_name, -1), 12);
}

TEST_F(SettingsStorage, UnreadableDocumentsChangeNothing)
{
    setValue(m_name, "kept", 0);
    // A missing file returns false and leaves current values as they were.
    EXPECT_FALSE(m_settings.LoadSettings("missing.zns", false));
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "kept");
}

TEST_F(SettingsStorage, CodePageIsWrittenOnlyWhenNotUtf8)
{
    // TabCodePage enables the code-page entry, but the UTF-8 default 65001 is not written.
    m_settings.TabCodePage = true;
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    EXPECT_EQ(readFile(startFile()).find("codepage"), std::string::npos);
    m_settings.CodePage = 1250;
    m_settings.CodePageWriteBOM = true;
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    // Code page 1250 is written as WINDOWS-1250 together with the BOM flag.
    EXPECT_NE(readFile(startFile()).find("[textfiles]\r\ncodepage=WINDOWS-1250\r\nbom=1"),
              std::string::npos)
        << readFile(startFile());
    m_settings.CodePage = 65001;
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_EQ(m_settings.CodePage, 1250);
    writeFile(startFile(), "[general]\nflag=1\n");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_EQ(m_settings.CodePage, 1250) << "no stored code page keeps the current one";
}

TEST_F(SettingsStorage, InstalledProgramsNeverStoreTheProgramFolderLocation)
{
    // When installed, a stored location=1 is read, but the program folder is still not used.
    m_settings.IsInstalledInSystem = true;
    writeFile(startFile(), "[settings]\nlocation=1\n");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_FALSE(m_settings.SaveToAppDir());
    EXPECT_EQ(m_settings.SaveModeForStartFile(), 1);
}

TEST_F(SettingsStorage, SaveReportsTheRealWriteResult)
{
    // A file where the settings folder belongs: nothing can be written there.
    writeFile(m_root + "/config/Morvane/" + kProg, "in the way");
    EXPECT_FALSE(m_settings.SaveSettings(1, "start.zns", false));
    // An explicit path into the blocked folder fails as well, while a path elsewhere succeeds.
    EXPECT_FALSE(m_settings.SaveSettings(2, userDir(kProg) + "other.zns", false));
    EXPECT_TRUE(m_settings.SaveSettings(2, path("free/other.zns"), false));
}

TEST_F(SettingsStorage, SaveOnExitOnlyWithAutoSaveAndOutsideBatchMode)
{
    // With auto-save off, nothing is written; batch mode suppresses the write too.
    m_settings.SaveOnExit();
    EXPECT_FALSE(exists(startFile()));
    m_settings.SetAutoSaveOnExit(true);
    m_settings.BatchMode = true;
    m_settings.SaveOnExit();
    EXPECT_FALSE(exists(startFile()));
    m_settings.BatchMode = false;
    m_settings.SaveOnExit();
    EXPECT_TRUE(exists(startFile()));
}

struct ProfileNameCase
{
    const char *Tag;
    const char *Name;
    bool Valid;
};

class ProfileNames : public SettingsStorage, public ::testing::WithParamInterface<ProfileNameCase>
{
};

TEST_P(ProfileNames, UnsafeNamesAreRefused)
{
    const ProfileNameCase &row = GetParam();
    // The profile file is created in the user folder only when the name is accepted.
    EXPECT_EQ(m_settings.SaveProfile(row.Name, false), row.Valid);
    EXPECT_EQ(exists(userDir(kProg) + row.Name + ".zns"), row.Valid);
}

// Blanks are allowed; separators, "..", a leading dot and control characters are refused.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileNames,
                         ::testing::Values(ProfileNameCase{"plain", "work", true},
                                           ProfileNameCase{"blank", "my work", true},
                                           ProfileNameCase{"slash", "sub/work", false},
                                           ProfileNameCase{"backslash", "sub\\work", false},
                                           ProfileNameCase{"parent", "../work", false},
                                           ProfileNameCase{"dots", "a..b", false},
                                           ProfileNameCase{"hidden", ".work", false},
                                           ProfileNameCase{"tab", "wo\trk", false},
                                           ProfileNameCase{"newline", "wo\nrk", false}),
                         [](const ::testing::TestParamInfo<ProfileNameCase> &AInfo) {
                             return AInfo.param.Tag;
                         });

TEST_F(SettingsStorage, ProfilesAreListedWithoutTheStartFile)
{
    int changes = 0;
    // Counts profile changes: the two SaveProfile calls fire it, and saving the start file does
    // not.
    m_settings.OnProfilesChange = [&changes] { ++changes; };
    ASSERT_TRUE(m_settings.SaveProfile("beta", false));
    ASSERT_TRUE(m_settings.SaveProfile("alpha", false));
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    writeFile(userDir(kProg) + "notes.txt", "x");
    // The list is sorted and leaves out the start file and files that do not use the settings
    // extension.
    EXPECT_EQ(m_settings.GetProfileNames(false, true), (TStrArray{"alpha", "beta"}));
    EXPECT_EQ(changes, 2);
    // After the delete action, no profiles remain.
    ASSERT_TRUE(m_settings.DeleteSettingsAction(false));
    EXPECT_TRUE(m_settings.GetProfileNames(false, true).empty());
}

TEST_F(SettingsStorage, AProfileIsLoadedByItsNameFromTheSettingsFolders)
{
    setValue(m_name, "profile value", 0);
    ASSERT_TRUE(m_settings.SaveProfile("work", false));
    setValue(m_name, "other", 0);
    // A bare profile name is enough to load it from the settings folder.
    ASSERT_TRUE(m_settings.LoadSettings("work", false));
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "profile value");
}

TEST_F(SettingsStorage, AProgramFolderProfileComesFirst)
{
    // The program folder of the test is the build folder: use a name nothing else uses.
    const std::string appFile = GetAppDir() + "zarnic-storage-test-profile.zns";
    writeFile(appFile, "[general]\nname=from program folder\n");
    writeFile(userDir(kProg) + "zarnic-storage-test-profile.zns", "[general]\nname=from user\n");
    const bool loaded = m_settings.LoadSettings("zarnic-storage-test-profile", false);
    // Removed before the assertion, so a failure does not leave the file in the build folder.
    std::filesystem::remove(appFile);
    ASSERT_TRUE(loaded);
    // The program-folder file wins over the user-folder file with the same name.
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "from program folder");
}

TEST_F(SettingsStorage, NamesAreNeverLookedUpInTheCurrentFolder)
{
    const std::string here = std::filesystem::current_path().string();
    writeFile(path("work/cwd.zns"), "[general]\nname=from cwd\n");
    // The working directory is restored before any check runs.
    std::filesystem::current_path(path("work"));
    const bool byName = m_settings.LoadSettings("cwd.zns", false);
    const bool byRelativePath = m_settings.LoadSettings("./cwd.zns", false);
    std::filesystem::current_path(here);
    EXPECT_FALSE(byName);
    EXPECT_FALSE(byRelativePath);
    // An absolute path into the same folder does load.
    EXPECT_TRUE(m_settings.LoadSettings(path("work/cwd.zns"), false)) << "an absolute path";
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "from cwd");
}

TEST_F(SettingsStorage, StartSettingsInBatchModeStillLoadCommandLineFiles)
{
    writeFile(startFile(), "[general]\nname=start\n");
    writeFile(path("given.zns"), "[general]\nflag=1\n");
    m_settings.BatchMode = true;
    // In batch mode the start file is skipped, but a file path given on the command line is still
    // loaded.
    m_settings.SetCommandLineParams({"-batch", path("given.zns")});
    EXPECT_TRUE(m_settings.LoadStartSettings());
    EXPECT_TRUE(m_settings.StartSettingsLoaded());
    EXPECT_EQ(m_settings.GetString(m_name, "?"), "abc") << "the start file was skipped";
    EXPECT_TRUE(m_settings.GetBool(m_flag, false));
}

TEST_F(SettingsStorage, LanguageFileHoldsTheLowerCaseCode)
{
    // Language 3 is stored as the lower-case code "ptbr", with no line end.
    m_settings.SetLanguage(3);
    ASSERT_TRUE(m_settings.SaveLanguageFile(false));
    EXPECT_EQ(readFile(userDir(kProg) + "lang.cfg"), "lang=ptbr");
}

TEST_F(SettingsStorage, CheckBoxContainersKeepTheirState)
{
    QCheckBox box;
    // Section "view", key "wrap" and default 1, so a checked box counts as the default.
    m_settings.AddContainer(&box, kSOContainerCheckBox, "view", "wrap", 1, "");
    box.setChecked(true);
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    EXPECT_EQ(readFile(startFile()).find("wrap"), std::string::npos) << "default not written";
    box.setChecked(false);
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    EXPECT_NE(readFile(startFile()).find("[view]\r\nwrap=0"), std::string::npos);
    box.setChecked(true);
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    // Loading applies the stored 0 over the checked state.
    EXPECT_FALSE(box.isChecked());
    writeFile(startFile(), "[general]\n");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_TRUE(box.isChecked()) << "a missing key gives the default";
}

TEST_F(SettingsStorage, PanelStatesAreWindowSizeValues)
{
    TCollapsiblePanel panel;
    panel.SetOpen(true);
    m_settings.AddContainer(&panel, kSOContainerCollapsiblePanel, "panels", "details", 1, "");
    TConfigSaver document;
    // An open panel is the default, so nothing is written.
    ASSERT_TRUE(m_settings.SaveWindowSizeContainers(document));
    EXPECT_EQ(document.GetText(), "") << "an open panel is its default";
    panel.SetOpen(false);
    ASSERT_TRUE(m_settings.SaveWindowSizeContainers(document));
    EXPECT_EQ(document.ReadString("panels", "details", ""), "0");
    panel.SetOpen(true);
    ASSERT_TRUE(m_settings.LoadWindowSizeContainers(document));
    EXPECT_FALSE(panel.Open());
    m_settings.SetSaveWindowSize(false);
    // With the window-size option off, the containers are not saved.
    EXPECT_FALSE(m_settings.SaveWindowSizeContainers(document));
}

TEST_F(SettingsStorage, QueuedSplitterValuesWaitForTheWindowSizeOption)
{
    QObject splitter;
    // A plain QObject serves as the splitter; its stored value is only queued on load.
    m_settings.AddSplitterRatio(&splitter, "split", "main");
    writeFile(startFile(), "[split]\nmain=4200\n");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    m_settings.SetSaveWindowSize(false);
    ASSERT_EQ(m_settings.QueuedValues().size(), 1u);
    EXPECT_EQ(m_settings.QueuedValues()[0].Value, 4200);
    // While the window-size option is off, the queue is not applied and it stays.
    EXPECT_FALSE(m_settings.ApplyQueuedContainerValues());
    EXPECT_EQ(m_settings.QueuedValues().size(), 1u) << "the queue stays";
    m_settings.SetSaveWindowSize(true);
    // Once the option is back on, showing the window applies the queue and empties it.
    EXPECT_TRUE(m_settings.ApplyQueuedContainerValuesOnShow());
    EXPECT_TRUE(m_settings.QueuedValues().empty());
}

TEST_F(SettingsStorage, SplitterPositionsWaitUntilTheWindowShows)
{
    TSplitterPanel splitter;
    splitter.resize(1000, 300);
    // Ratio 3000; the stored text is compared after the reload below.
    ASSERT_TRUE(splitter.SetSplitterRatioInt(3000));
    TCollapsibleSplitterPanel sides;
    sides.resize(1000, 300);
    sides.SetOpenState(2);
    m_settings.AddSplitterRatio(&splitter, "split", "main");
    m_settings.AddContainer(&sides, kSOContainerCollapsibleSplitterOpen, "split", "sides", 1, "");
    TConfigSaver document;
    ASSERT_TRUE(m_settings.SaveWindowSizeContainers(document));
    const std::string stored = document.ReadString("split", "main", "");
    EXPECT_EQ(document.ReadString("split", "sides", ""), "2");

    // Both values are changed so that the reload has to restore them.
    splitter.SetSplitterRatioInt(8000);
    sides.SetOpenState(1);
    ASSERT_TRUE(document.SaveToFile(startFile()));
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    // One queued value per container; neither is applied yet.
    EXPECT_EQ(m_settings.QueuedValues().size(), 2u);
    EXPECT_EQ(sides.GetOpenState(), 1) << "nothing is applied before the window shows";
    ASSERT_TRUE(m_settings.ApplyQueuedContainerValuesOnShow());
    EXPECT_EQ(std::to_string(splitter.GetSplitterRatioInt()), stored);
    EXPECT_EQ(sides.GetOpenState(), 2);
}

TEST_F(SettingsStorage, TextComboBoxesKeepTheirRawText)
{
    TTextComboBox combo;
    combo.SetTextRaw("<tab>");
    // The default ";" is the last argument; the raw text "<tab>" differs from it and is saved.
    m_settings.AddContainer(&combo, kSOContainerTextComboBox, "find", "separator", 0, ";");
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    combo.SetTextRaw(";");
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    EXPECT_EQ(combo.TextRaw(), "<tab>");
    m_settings.ResetSettings();
    // Reset puts the combo back to its default raw text.
    EXPECT_EQ(combo.TextRaw(), ";");
}

TEST_F(SettingsStorage, ListViewItemsTravelAsATable)
{
    TVirtualListView list;
    // Each row has two text cells and one integer cell; the second row is added checked with id 8.
    list.EnsureStrCellCount(2);
    list.EnsureIntCellCount(1);
    list.AddItem(7, false, {"a", "b"}, {42});
    list.AddCheckedItemStrings(true, 8, "c", "d");
    m_settings.AddContainer(&list, kSOContainerListView, "lists", "rows", 0, "", true, true);
    ASSERT_TRUE(m_settings.SaveSettings(1, "start.zns", false));
    // The saved file holds a key of the form rows|0|0 carrying the first row's id, 7.
    EXPECT_NE(readFile(startFile()).find("rows|0|0=7"), std::string::npos) << readFile(startFile());

    list.ClearItems();
    ASSERT_TRUE(m_settings.LoadSettings("start.zns", false));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.Items[0].ID, 7);
    EXPECT_EQ(list.Items[0].StrCells, (TStrArray{"a", "b"}));
    EXPECT_EQ(list.Items[0].IntCells, (TInt64Array{42}));
    EXPECT_TRUE(list.Items[1].Checked);

    m_settings.ResetSettings();
    // The default is an empty list, so reset removes every row.
    EXPECT_EQ(list.GetItemCount(), 0);
}

} // namespace
} // namespace zarnic
