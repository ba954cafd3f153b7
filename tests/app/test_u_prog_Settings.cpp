/*
 * Checks that changing a stored setting in the settings window of a running program leaves it
 * exactly as a fresh start with that value in "start.zns" would, and that "Reset Settings" returns
 * it to the start-up defaults. Each case writes "start.zns" with writeStart, starts and selects
 * the "Copy things" HotKey, and renders what the person sees as text with snapshot. The two texts
 * are then compared, waiting for them to match. SetUp also writes a HotKey file into
 * "%HOME%/other", which rows that store otherdirs pointing there can load.
 */
#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "app/u_prog.h"
#include "controls/ColumnLabel.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "ProgramStartFixture.h"

#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "../common/WhenModalOpens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One stored setting: its page, key and text as "start.zns" holds it.
struct StoredValue
{
    std::string section;
    std::string key;
    std::string text;
};

// One parameter row of SettingChangedLive: the values stored for both starts, the control changed
// live, and the value a start must read to end up the same.
struct LiveRow
{
    // Becomes the test name suffix, so each row's tag must be unique.
    const char *tag;
    // Stored before both starts.
    std::vector<StoredValue> before;
    // What the person does in the settings window: clicks the check box or radio button of
    // that name, or types Typed into the edit of that name.
    const char *control;
    // May contain %HOME%; expand replaces it before typing, as writeStart does before storing.
    std::string typed;
    // The same value as a start would read it.
    StoredValue stored;
};

// The combinations registered with the system, from the recorder's trace.
std::string registeredCombinations(const std::string &ATrace)
{
    // Words "+ID:combination" register a combination under ID and "-ID" drops it, so the map holds
    // what is still registered. For example, "+1:ALT-F9 +2:ALT-F5 -1" leaves only ID 2 and returns
    // "ALT-F5 ".
    std::map<std::string, std::string> byID;
    std::istringstream words(ATrace);
    for (std::string word; words >> word;) {
        const size_t colon = word.find(':');
        // A "-" word carries no colon, so everything after the sign is taken as the ID.
        if (word[0] == '+')
            byID[word.substr(1, colon - 1)] = word.substr(colon + 1);
        else if (word[0] == '-')
            byID.erase(word.substr(1));
    }
    // The set sorts the combinations and prints any that share a value once, so the text does not
    // depend on the IDs that were handed out.
    std::set<std::string> combinations;
    for (const auto &entry : byID)
        combinations.insert(entry.second);
    std::string text;
    for (const std::string &combination : combinations)
        text += combination + " ";
    return text;
}

// A running program with HotKeys in the data folder and in another folder.
class LiveSettings : public testing::ProgramStart
{
protected:
    static void SetUpTestSuite() { LanguageChangeCallback = AppendProgramTexts; }

    void SetUp() override
    {
        ProgramStart::SetUp();
        // A single HotKey on ALT-F9 with one list holding a wait; the storage rows use it to show
        // that loading or dropping the other folder changes the HotKeys and registrations.
        std::ofstream(home + "/other/other.znhk", std::ios::binary)
            << "[ALT-F9]\r\nname=Other folder one\r\nactive=1\r\ntype=multiple\r\n"
               "[ALT-F9|AL1]\r\nname=There\r\nactive=1\r\nactions|0=WAIT|A|100\r\n";
    }
    void TearDown() override
    {
        hotKeys.takeTrace();
        ProgramStart::TearDown();
    }

    std::string expand(std::string AText) const
    {
        // Replaces every "%HOME%" (6 characters), so " %HOME%/other | " becomes " <home>/other |
        // ".
        for (size_t pos; (pos = AText.find("%HOME%")) != std::string::npos;)
            AText.replace(pos, 6, home);
        return AText;
    }
    void writeStart(const std::vector<StoredValue> &AValues) const
    {
        // A later value of a key replaces an earlier one.
        std::map<std::string, std::map<std::string, std::string>> sections;
        for (const StoredValue &value : AValues)
            sections[value.section][value.key] = expand(value.text);
        // The file is rewritten from scratch with CRLF line ends; sections and keys come out in
        // map order, not in the order given.
        std::ofstream file(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary);
        for (const auto &[section, keys] : sections) {
            file << "[" << section << "]\r\n";
            for (const auto &[key, text] : keys)
                file << key << "=" << text << "\r\n";
        }
    }
    void startSelectingCopyThings()
    {
        // Taking the trace first means the trace that snapshot reads begins with this start.
        hotKeys.takeTrace();
        start();
        auto &engine = prog->HotKeyActions();
        // Relies on the list rows following the engine's HotKey order. If no HotKey has that name
        // nothing is selected; if several do, the last wins.
        for (int32_t i = 0; i < engine.Count(); ++i)
            if (engine.HotKeys[static_cast<size_t>(i)].Name == "Copy things")
                prog->lb_hotkeylist->setCurrentRow(i);
    }
    // What the person meets: the engine's settings and HotKeys, the tray choice and the views.
    std::string snapshot()
    {
        // Flags are streamed with no separator, so "auto 10" means auto width on and auto height
        // off.
        const auto &e = prog->HotKeyActions();
        std::ostringstream out;
        out << "chooser " << e.ActionListWindowWidth << "x" << e.ActionListWindowHeight << " line "
            << e.ActionListWindowItemHeight << " auto " << e.ActionListWindowAutoWidth
            << e.ActionListWindowAutoHeight << " centre " << e.ActionListWindowCenterText << " at "
            << e.ActionListWindowPosition << "\nerrors " << e.AbortActionListAfterFirstError
            << e.ShowErrorMessageFileFolderNotFound << e.ShowErrorMessageHotKeyRegistrationFailed
            << e.ShowErrorMessageErroneousParameter << e.ShowErrorMessageEmptyPlaceholders
            << e.ShowErrorMessageFileOperations << e.ShowErrorMessageDetailedReport << " target "
            << e.ShowTargetDirOnlyIfRequired << " force " << e.ForceDirsIfRequired << "\norder "
            << int(e.HotKeyOrder()) << " storage " << int(e.HotKeyStorageType) << " backup "
            << e.BackupHotKeyFileBeforeSaving << " '" << e.BackupHotKeyFileBeforeSavingDir
            << "'\ntray " << prog->SP->TrayCloseToTrayIcon << "\nlocations";
        for (const std::string &location : e.HotKeyStorageLocations())
            out << " " << location;
        out << "\nhotkeys";
        for (const auto &hotKey : e.HotKeys)
            out << " [" << hotKey.Name << "]";
        // The info label counts only while it is visible, so text left in a hidden label cannot
        // make two states differ.
        out << "\nregistered " << registeredCombinations(hotKeys.trace) << "\nlist "
            << prog->lb_hotkeylist->count() << " selected "
            << fromQString(prog->la_hotkey_title->text()) << "\ninfo "
            << (prog->la_hotkey_info->isVisibleTo(prog.get()) ? prog->la_hotkey_info->Caption()
                                                              : std::string())
            << "\nactions";
        // Only the first three columns of each action row are compared.
        for (int32_t row = 0; row < prog->lv_actions->GetItemCount(); ++row)
            for (int32_t column = 0; column < 3; ++column)
                out << " | " << prog->lv_actions->GetCellDisplayText(row, column);
        return out.str();
    }
    void changeInSettingsWindow(const LiveRow &ARow)
    {
        prog->SP->Settings().ShowSettingsWindow(0);
        QWidget *window = prog->SP->Settings().SettingsWindow();
        ASSERT_NE(window, nullptr);
        // Controls are found by object name, and line edits are tried first. selectAll makes the
        // typed text replace the current value instead of adding to it.
        if (auto *edit = window->findChild<QLineEdit *>(ARow.control)) {
            edit->selectAll();
            QTest::keyClicks(edit, toQString(expand(ARow.typed)));
            return;
        }
        // Anything else must be a check box or radio button; a click toggles or selects it.
        auto *button = window->findChild<QAbstractButton *>(ARow.control);
        ASSERT_NE(button, nullptr) << ARow.control;
        button->click();
    }
};

class SettingChangedLive : public LiveSettings, public ::testing::WithParamInterface<LiveRow>
{
};

// Every stored setting, changed in the settings window of a running program, leaves the
// program as a start with that value in "start.zns" does.
TEST_P(SettingChangedLive, EndsAsAStartWithTheValueStored)
{
    const LiveRow &row = GetParam();
    std::vector<StoredValue> stored = row.before;
    stored.push_back(row.stored);
    // First run: the value is stored, so this start's snapshot is the state the live change must
    // reach.
    writeStart(stored);
    startSelectingCopyThings();
    const std::string expected = snapshot();
    // Closes the first program so the second start reads the rewritten file.
    prog.reset();

    writeStart(row.before);
    startSelectingCopyThings();
    const std::string before = snapshot();
    // Without this a row whose value matches the default would pass without testing anything.
    ASSERT_NE(before, expected) << "the value must make a difference";
    changeInSettingsWindow(row);
    // A new storage folder is loaded once the typing has paused.
    EXPECT_TRUE(testing::WaitUntil([&] { return snapshot() == expected; }, 5000));
    // Repeated after the wait so a mismatch prints both texts.
    EXPECT_EQ(snapshot(), expected);
}

// Shared by the storage rows; otherdirs is written with spaces and a trailing "|" and expanded to
// the test's home.
const StoredValue loadOther{"hotkeystorage", "load_otherdirs", "1"};
const StoredValue otherFolder{"hotkeystorage", "otherdirs", " %HOME%/other | "};

// Each check box row stores the opposite of its default. widthNotANumber starts at 500 and types
// "5x0", so however a start reads a bad width, the live change must read it the same way.
const std::vector<LiveRow> kLiveRows{
    LiveRow{"hotkeyorder", {}, "rb3", "", {"general", "hotkeyorder", "keycombination"}},
    LiveRow{"actionsAsDescription", {}, "cb5", "", {"general", "actions_as_description", "0"}},
    LiveRow{"abortAfterError", {}, "cb6", "", {"general", "abort_actionlist_aftererror", "0"}},
    LiveRow{"forceDirs", {}, "cb7", "", {"general", "forcedirs_ifrequired", "0"}},
    LiveRow{
        "errorRegistration", {}, "cb9", "", {"general", "errormsg_hotkeyregistrationfailed", "0"}},
    LiveRow{"errorParameters", {}, "cb10", "", {"general", "errormsg_erroneousparameters", "0"}},
    LiveRow{"errorPlaceholders", {}, "cb11", "", {"general", "errormsg_emtpyplaceholders", "0"}},
    LiveRow{"errorNotFound", {}, "cb12", "", {"general", "errormsg_fileorfoldernotfound", "0"}},
    LiveRow{"errorFileOperations", {}, "cb13", "", {"general", "errormsg_fileoperations", "0"}},
    LiveRow{"errorDetailedReport", {}, "cb14", "", {"general", "errormsg_detailedreport", "0"}},
    LiveRow{"trayAfterClosing", {}, "cb16", "", {"general", "showintrayafterclosing", "1"}},
    LiveRow{"position", {}, "rb19", "", {"hotkeywindow", "hotkeywindow_position", "screencenter"}},
    LiveRow{"width", {}, "ed22", "640", {"hotkeywindow", "hotkeywindow_size_width", "640"}},
    LiveRow{"widthNotANumber",
            {{"hotkeywindow", "hotkeywindow_size_width", "500"}},
            "ed22",
            "5x0",
            {"hotkeywindow", "hotkeywindow_size_width", "5x0"}},
    LiveRow{"height", {}, "ed23", "300", {"hotkeywindow", "hotkeywindow_size_height", "300"}},
    LiveRow{"lineHeight", {}, "ed24", "44", {"hotkeywindow", "hotkeywindow_item_height", "44"}},
    LiveRow{"autoWidth", {}, "cb25", "", {"hotkeywindow", "hotkeywindow_auto_width", "0"}},
    LiveRow{"autoHeight", {}, "cb26", "", {"hotkeywindow", "hotkeywindow_auto_height", "0"}},
    LiveRow{"targetDirOnlyIfRequired",
            {},
            "cb28",
            "",
            {"hotkeywindow", "hotkeywindow_targetdir_onlyifrequired", "0"}},
    LiveRow{"centerText", {}, "cb29", "", {"hotkeywindow", "hotkeywindow_centertext", "1"}},
    LiveRow{
        "appDirOff", {loadOther, otherFolder}, "cb33", "", {"hotkeystorage", "load_appdir", "0"}},
    LiveRow{"otherDirsOn", {otherFolder}, "cb34", "", loadOther},
    LiveRow{"otherDirsTyped", {loadOther}, "ed35", " %HOME%/other | ", otherFolder},
    LiveRow{"storageType",
            {},
            "rb41",
            "",
            {"hotkeystorage", "hotkeystorage_type", "singlefile_hotkeyname"}},
    LiveRow{"showStorageLocation",
            {},
            "cb42",
            "",
            {"hotkeystorage", "show_hotkeystoragelocation", "1"}},
    LiveRow{"backup", {}, "cb43", "", {"hotkeystorage", "backup_hotkeyfile_beforesaving", "1"}},
    LiveRow{"backupDir",
            {},
            "ed44",
            "/tmp/backups",
            {"hotkeystorage", "backup_hotkeyfile_beforesaving_dir", "/tmp/backups"}}};

// The row tag is the test name.
INSTANTIATE_TEST_SUITE_P(Schema, SettingChangedLive, ::testing::ValuesIn(kLiveRows),
                         [](const ::testing::TestParamInfo<LiveRow> &info) {
                             return std::string(info.param.tag);
                         });

// "Reset Settings", answered Yes, leaves the running program as a start without a settings
// file does: the other folder's HotKeys go, and a new HotKey is saved where the defaults say.
TEST_F(LiveSettings, AResetEndsAsAStartWithTheDefaults)
{
    // No values have been written yet, so this snapshot gives the defaults.
    startSelectingCopyThings();
    const std::string defaults = snapshot();
    prog.reset();

    // Every row's value at once; the data folder stays loaded so the selection can stay.
    std::vector<StoredValue> stored;
    // widthNotANumber is left out so its 500 and "5x0" do not override the width row's 640.
    for (const LiveRow &row : kLiveRows)
        if (std::string(row.tag) != "widthNotANumber" && std::string(row.tag) != "appDirOff") {
            stored.insert(stored.end(), row.before.begin(), row.before.end());
            stored.push_back(row.stored);
        }
    writeStart(stored);
    startSelectingCopyThings();
    // Makes sure the reset has something to undo.
    ASSERT_NE(snapshot(), defaults);

    SetPersonPresentCheck([] { return true; });
    // The handler clicks the button whose text matches the translated Yes, and clears the presence
    // check before it does.
    testing::WhenModalOpens([](QWidget *AModal) {
        SetPersonPresentCheck(nullptr);
        auto *box = qobject_cast<QMessageBox *>(AModal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            if (fromQString(button->text()) == GlobalText(kTxtYes))
                button->click();
    });
    // The reset menu entry is found by its object name.
    auto *reset = prog->findChild<QAction *>("m_settings_reset");
    ASSERT_NE(reset, nullptr);
    reset->trigger();
    EXPECT_TRUE(testing::WaitUntil([&] { return snapshot() == defaults; }, 5000));
    EXPECT_EQ(snapshot(), defaults);

    // The dialog runner is replaced so the HotKey editor is filled in and saved without a modal
    // loop.
    prog->execDialog = [](QDialog &ADialog) {
        ADialog.show();
        auto &editor = static_cast<THotKeyEditorDialog &>(ADialog);
        // With the data folder alone there is no folder to choose.
        EXPECT_EQ(editor.cb_storagelocation, nullptr);
        editor.ed_name->setText("Brand new");
        editor.cb_hotkey_mod->setCurrentText("CTRL + ALT");
        editor.cb_hotkey_vkey->setCurrentText("F11");
        editor.bt_save->click();
        return ADialog.result();
    };
    prog->m_newhotkey->trigger();
    // After the reset the storage type is back to its default, so the new HotKey must land in
    // hotkeys.znhk rather than a file named after the HotKey, as the storageType row's value would
    // give.
    const std::string folder = home + "/data/Morvane/Zarnic/";
    std::ifstream file(folder + "hotkeys.znhk", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find("name=Brand new\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "Brand new.znhk"));
}

} // namespace
} // namespace zarnic
