/*
 * Tests the HotKey, action-list and action editors, together with the free functions behind them:
 * they check names and combinations, split and compose action parameters, take a path's folder
 * part and read dropped URLs. EditorTest gives each test a new temporary folder as the only
 * storage location and an engine on a recording HotKey object whose boxes go into engineBoxes.
 * recordBoxes sends a dialog's error boxes to boxes. The dialogs only collect and check values:
 * tests call AddHotKey, UpdateHotKey, AddActionList or AddAction themselves, then read the written
 * file and the registration trace.
 */
#include "app/PrinterNames.h"
#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "controls/ComboBoxSpr.h"
#include "controls/HTMLPanel.h"
#include "controls/MultiLineButtons.h"
#include "controls/PaddingButton.h"
#include "controls/QRLDirSelectDialogSpr.h"
#include "controls/RawPanel.h"
#include "docs/QRLDocINI.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/KeyboardLayout.h"
#include "platform/Printers.h"
#include "platform/QtText.h"

#include "../common/HeldPrinters.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "../common/WrittenLongAgo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;
using zarnic::testing::WaitUntil;

namespace fs = std::filesystem;
using QRLHotKeyActions::THotKeyActionsObj;
using enum QRLHotKeyActions::THotKeyActionType;
using enum QRLHotKeyActions::THotKeyType;

// These are modifier bits as the engine takes them, so that kCtrl | kShift is 6 and kCtrl | kAlt
// is 3.
constexpr int32_t kCtrl = 2, kShift = 4, kAlt = 1;

// at() throws std::out_of_range for a number past the loaded table, which fails the test instead
// of reading past the end.
std::string txt(int32_t n)
{
    return GlobalTexts.at(static_cast<size_t>(n));
}

// Binary mode keeps CRLF line ends as written, so comparisons see the exact bytes. A file that
// cannot be opened gives an empty string.
std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The engine on the recording HotKey stand-in, with a private data folder.
class EditorTest : public ::testing::Test
{
protected:
    // This runs once per suite. The hook adds the program's own texts whenever a language is set,
    // so txt() finds them in every test.
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }

    void SetUp() override
    {
        // mkdtemp replaces the X's in place and creates the folder, so the pattern then holds the
        // real name. A failure stops the test before the engine is touched.
        char pattern[] = "/tmp/zn-editors-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        engine.SetLanguage(0);
        engine.fillProgramTexts();
        engine.SetFileExtensionHotKeys("znhk");
        // The temporary folder, with its trailing slash, is the only storage location, so new
        // HotKeys are written there into hotkeys.znhk.
        engine.SetHotKeyStorageLocations({folder});
        // With auto-save on, each add or update writes the file at once, which the tests then read
        // back.
        engine.AutoSaveAfterUpdate = true;
        // Engine error boxes are recorded as "caption|text", and string boxes as the bare text.
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            engineBoxes.push_back(caption + "|" + text);
        };
        engine.stringBox = [this](const std::string &text) { engineBoxes.push_back(text); };
    }
    // Removes the whole temporary folder, together with everything the engine wrote there.
    void TearDown() override { fs::remove_all(folder); }

    void loadFixture()
    {
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "hotkeys.znhk");
        zarnic::testing::WrittenLongAgo(folder + "hotkeys.znhk");
        engine.LoadFromStorageLocations();
        // The registrations made while loading are taken from the trace and dropped, so each
        // test's trace starts out empty.
        hotKeys.takeTrace();
    }

    // A linear search by name. It gives -1 when no HotKey has that name.
    int32_t indexOf(const std::string &name) const
    {
        for (int32_t i = 0; i < engine.Count(); ++i)
            if (engine.HotKeys[static_cast<size_t>(i)].Name == name)
                return i;
        return -1;
    }

    template <typename Dialog>
    void recordBoxes(Dialog &dialog)
    {
        // Replaces the dialog's error box so that nothing modal opens. Each box is kept as
        // "caption|text", and the parent widget is ignored.
        dialog.errorBox = [this](QWidget *, const std::string &caption, const std::string &text) {
            boxes.push_back(caption + "|" + text);
        };
    }

    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    QRLHotKeyActionsSpr::THotKeyActionsObjSpr engine{hotKeys, layout};
    std::string folder;
    std::vector<std::string> boxes;
    std::vector<std::string> engineBoxes;
};

// ---- HotKey editor ----

using HotKeyEditor = EditorTest;

TEST_F(HotKeyEditor, ANewHotKeyStartsAsCtrlAWithTheCaptionAsName)
{
    // -1 asks for a new HotKey; the last argument is the dialog's language, here 0.
    THotKeyEditorDialog dialog(engine, -1, 0);
    EXPECT_EQ(fromQString(dialog.windowTitle()), txt(982));
    EXPECT_EQ(fromQString(dialog.ed_name->text()), txt(982));
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), "CTRL");
    EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), "A");
    // The default combination is read back as modifier bits 2 and the key code of 'A'.
    EXPECT_EQ(dialog.HotKeyVKMod(), kCtrl);
    EXPECT_EQ(dialog.HotKeyVKKey(), 'A');
    EXPECT_EQ(dialog.HotKeyType(), hktMultiple);
    EXPECT_TRUE(dialog.HotKeyActive());
    // One storage location: no choice, that folder.
    EXPECT_EQ(dialog.cb_storagelocation, nullptr);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), folder);
}

TEST_F(HotKeyEditor, AnExistingHotKeyShowsItsValuesInTheDialogsLanguage)
{
    loadFixture();
    const int32_t index = indexOf("Copy things");
    // Language 1 gives the modifiers their names in that language, "STRG + SHIFT", while the
    // HotKey's own name is shown unchanged.
    THotKeyEditorDialog dialog(engine, index, 1);
    EXPECT_EQ(fromQString(dialog.windowTitle()), txt(983));
    EXPECT_EQ(fromQString(dialog.ed_name->text()), "Copy things");
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), "STRG + SHIFT");
    EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), "F5");
    EXPECT_TRUE(dialog.rb_type_multiple_sf->isChecked());
    EXPECT_EQ(dialog.HotKeyType(), hktMultipleSF);
    // An existing HotKey keeps its own folder rather than the first location.
    EXPECT_EQ(dialog.HotKeyStorageLocation(), engine.HotKeys[size_t(index)].StorageFolder);
}

TEST_F(HotKeyEditor, SeveralStorageLocationsOfferAChoice)
{
    fs::create_directories(folder + "shared");
    // Two locations create a combo box, and its first entry is the one a new HotKey gets.
    engine.SetHotKeyStorageLocations({folder, folder + "shared/"});
    THotKeyEditorDialog dialog(engine, -1, 0);
    ASSERT_NE(dialog.cb_storagelocation, nullptr);
    EXPECT_EQ(dialog.cb_storagelocation->count(), 2);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), folder);
    dialog.cb_storagelocation->setCurrentIndex(1);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), folder + "shared/");
    engine.SetHotKeyStorageLocations({});
    // With no locations at all, the free function returns the folder passed last.
    EXPECT_EQ(HotKeyEditorStorageLocation(engine, -1, 0, "/opt/zarnic/"), "/opt/zarnic/");
}

struct MessageRow
{
    const char *tag;
    int32_t hotKey; // -1 new, else the fixture's "Copy things"
    std::string name;
    int32_t mod;
    int32_t key;
    // Message numbers in the order the function returns them.
    std::vector<int32_t> texts;
};

class HotKeyEditorMessagesTable : public EditorTest,
                                  public ::testing::WithParamInterface<MessageRow>
{
};

TEST_P(HotKeyEditorMessagesTable, GivesThePartsMessagesInOrder)
{
    loadFixture();
    const MessageRow &row = GetParam();
    // A row's hotKey 0 selects the fixture's "Copy things", whose own combination is then not
    // counted as taken.
    const int32_t id = row.hotKey < 0 ? -1 : indexOf("Copy things");
    std::vector<std::string> expected;
    for (int32_t n : row.texts)
        expected.push_back(txt(n));
    EXPECT_EQ(HotKeyEditorMessages(engine, id, row.name, row.mod, row.key), expected);
}

// An empty name, no modifier and no key each give text 1002 once. A taken combination gives 1003,
// placed before 1002 when both apply. A HotKey's own unchanged combination gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HotKeyEditorMessagesTable,
    ::testing::Values(
        MessageRow{"freeCombination", -1, "x", kCtrl, 'Q', {}},
        MessageRow{"emptyName", -1, "", kCtrl, 'Q', {1002}},
        MessageRow{"noModifier", -1, "x", 0, 'Q', {1002}},
        MessageRow{"noKey", -1, "x", kCtrl, 0, {1002}},
        MessageRow{"takenCombination", -1, "x", kCtrl | kShift, 0x74, {1003}},
        MessageRow{"takenAndEmptyName", -1, "", kCtrl | kShift, 0x74, {1003, 1002}},
        // ';' with SHIFT on the US layout is ':' (0x1BA): CTRL + ':' is CTRL + SHIFT + ';'.
        MessageRow{"takenAfterShiftFolding", 0, "x", kCtrl, 0x1BA, {}},
        MessageRow{"ownCombinationUnchanged", 0, "Copy things", kCtrl | kShift, 0x74, {}},
        MessageRow{"anotherHotKeysCombination", 0, "x", kCtrl | kShift, 0x75, {1003}}),
    [](const ::testing::TestParamInfo<MessageRow> &info) { return std::string(info.param.tag); });

// The stored HotKey is CTRL + SHIFT + 0xBA, and the new one asks for CTRL + 0x1BA. The check folds
// the shifted key back onto SHIFT, so both are one registration and text 1003 is returned.
TEST_F(HotKeyEditor, ShiftFoldingCatchesTheSameRegistrationSpelledTwice)
{
    engine.AddHotKey(kCtrl | kShift, 0xBA, "semicolon", true, hktMultiple, folder);
    EXPECT_EQ(HotKeyEditorMessages(engine, -1, "colon", kCtrl, 0x1BA),
              std::vector<std::string>{txt(1003)});
}

// A layout without any punctuation key, as an X server without a keymap gives.
class NoPunctuationLayout final : public TKeyboardLayout
{
public:
    // No character has a key and no key has a text, so every typed key name resolves to nothing.
    int32_t keyOfChar(char32_t) const override { return -1; }
    std::string textOfKey(int32_t, bool) const override { return {}; }
};

TEST_F(HotKeyEditor, AKeyTheLayoutCannotTypeIsNoKey)
{
    NoPunctuationLayout none;
    // The engine is built on this layout, so the dialog's key box cannot resolve a punctuation
    // key.
    QRLHotKeyActions::THotKeyActionsObj bare(hotKeys, none);
    THotKeyEditorDialog dialog(bare, -1, 0);
    recordBoxes(dialog);
    dialog.open();
    // The box keeps "#" as typed text, but no key produces it. The key read back is therefore 0,
    // and saving gives the no-key message 1002.
    dialog.cb_hotkey_vkey->setCurrentText("#");
    ASSERT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), "#");
    EXPECT_EQ(dialog.HotKeyVKKey(), 0);
    dialog.bt_save->click();
    EXPECT_EQ(boxes, std::vector<std::string>{txt(8) + "|" + txt(1002)});
    // A refused save leaves the dialog open.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(HotKeyEditor, SaveWithAnEmptyNameAndATakenCombinationKeepsTheDialogOpen)
{
    loadFixture();
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    // A name of whitespace only counts as empty.
    dialog.ed_name->setText("   \t");
    dialog.cb_hotkey_mod->setCurrentText("CTRL + SHIFT");
    dialog.cb_hotkey_vkey->setCurrentText("F5");
    dialog.open();
    dialog.bt_save->click();
    ASSERT_EQ(boxes.size(), 1u);
    // Both messages share one box, joined by a blank CRLF line, with 1003 first.
    EXPECT_EQ(boxes[0], txt(8) + "|" + txt(1003) + "\r\n\r\n" + txt(1002));
    EXPECT_TRUE(dialog.isVisible());
    // result() is still 0 because nothing closed the dialog.
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(HotKeyEditor, CreatingAHotKeyThroughTheDialogRegistersItAndWritesItsFile)
{
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    dialog.open();
    // Surrounding blanks are trimmed, so the file stores "Screenshots".
    dialog.ed_name->setText("  Screenshots  ");
    dialog.cb_hotkey_mod->setCurrentText("CTRL + ALT");
    dialog.cb_hotkey_vkey->setCurrentText("F9");
    dialog.rb_type_one->setChecked(true);
    dialog.bt_save->click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(dialog.result(), 1);

    // What the main window does with an OK result.
    const int32_t index = engine.AddHotKey(dialog.HotKeyVKMod(), dialog.HotKeyVKKey(),
                                           dialog.HotKeyName(), dialog.HotKeyActive(),
                                           dialog.HotKeyType(), dialog.HotKeyStorageLocation());
    ASSERT_EQ(index, 0);
    EXPECT_EQ(hotKeys.takeTrace(), "+49152:3:120 ");
    // A new HotKey gets a first action list named Default. Each section is named after the
    // combination, and its list adds "|AL1".
    EXPECT_EQ(readFile(folder + "hotkeys.znhk"),
              "[CTRLALT-F9]\r\nname=Screenshots\r\nactive=1\r\ntype=one\r\n"
              "[CTRLALT-F9|AL1]\r\nname=Default\r\nactive=1\r\n");
}

TEST_F(HotKeyEditor, EditingKeepsTheOwnCombinationAndUpdatesTheRecord)
{
    loadFixture();
    const int32_t index = indexOf("Idle one");
    THotKeyEditorDialog dialog(engine, index, 0);
    recordBoxes(dialog);
    dialog.open();
    // Only the name and the active box change. The combination stays CTRL-F7, which must not count
    // as taken by the HotKey itself.
    dialog.ed_name->setText("Busy one");
    dialog.cb_hotkeyactive->setChecked(true);
    dialog.bt_save->click();
    ASSERT_EQ(dialog.result(), 1);
    ASSERT_TRUE(engine.UpdateHotKey(dialog.HotKeyID(), dialog.HotKeyVKMod(), dialog.HotKeyVKKey(),
                                    dialog.HotKeyName(), dialog.HotKeyActive(), dialog.HotKeyType(),
                                    dialog.HotKeyStorageLocation()));
    EXPECT_EQ(hotKeys.takeTrace(), "+49154:2:118 ");
    EXPECT_NE(readFile(folder + "hotkeys.znhk").find("[CTRL-F7]\r\nname=Busy one\r\nactive=1\r\n"),
              std::string::npos);
}

TEST_F(HotKeyEditor, ARefusedRegistrationIsTheEnginesMessageNotTheEditors)
{
    // The recorder refuses this single combination of modifier bits and key code.
    hotKeys.refused.insert({kCtrl | kAlt, 0x78});
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    dialog.open();
    dialog.cb_hotkey_mod->setCurrentText("CTRL + ALT");
    dialog.cb_hotkey_vkey->setCurrentText("F9");
    dialog.bt_save->click();
    // The dialog's own check passes; the refusal shows up only when the engine registers the
    // HotKey.
    EXPECT_TRUE(boxes.empty());
    const int32_t index = engine.AddHotKey(dialog.HotKeyVKMod(), dialog.HotKeyVKKey(),
                                           dialog.HotKeyName(), dialog.HotKeyActive(),
                                           dialog.HotKeyType(), dialog.HotKeyStorageLocation());
    // The engine reports the refusal with its in-use text. The HotKey is still added, but
    // inactive.
    ASSERT_EQ(engineBoxes.size(), 1u);
    ASSERT_FALSE(engine.Texts.StrHotKeyInUse.empty());
    EXPECT_NE(engineBoxes[0].find(engine.Texts.StrHotKeyInUse), std::string::npos);
    EXPECT_FALSE(engine.HotKeys[size_t(index)].Active);
}

TEST_F(HotKeyEditor, WithoutAnX11SessionTheUserIsToldOnceWhy)
{
    // The recorder reports global HotKeys as unavailable.
    hotKeys.available = false;
    // Two HotKeys are added in a row; the second must not raise another message.
    for (int32_t key : {0x78, 0x79}) {
        THotKeyEditorDialog dialog(engine, -1, 0);
        recordBoxes(dialog);
        dialog.open();
        dialog.cb_hotkey_vkey->setCurrentText(toQString(key == 0x78 ? "F9" : "F10"));
        dialog.bt_save->click();
        ASSERT_EQ(dialog.result(), 1);
        engine.AddHotKey(dialog.HotKeyVKMod(), dialog.HotKeyVKKey(), dialog.HotKeyName(),
                         dialog.HotKeyActive(), dialog.HotKeyType(),
                         dialog.HotKeyStorageLocation());
    }
    ASSERT_EQ(engineBoxes.size(), 1u);
    EXPECT_NE(engineBoxes[0].find("Global HotKeys need an X11 session."), std::string::npos);
    ASSERT_FALSE(engine.Texts.StrHotKeyInUse.empty());
    // The message gives the session reason and not the in-use text.
    EXPECT_EQ(engineBoxes[0].find(engine.Texts.StrHotKeyInUse), std::string::npos);
}

TEST_F(HotKeyEditor, EscAndCancelLeaveTheEngineUnchanged)
{
    loadFixture();
    const std::string before = readFile(folder + "hotkeys.znhk");
    {
        THotKeyEditorDialog dialog(engine, indexOf("Copy things"), 0);
        dialog.open();
        dialog.ed_name->setText("changed");
        // Esc closes the dialog with result 2, which differs from Cancel's mrAbort below.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), 2);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        THotKeyEditorDialog dialog(engine, -1, 0);
        dialog.open();
        dialog.bt_cancel->click();
        EXPECT_EQ(dialog.result(), mrAbort);
    }
    // Three HotKeys, the same name, the same file bytes and no registration calls show that
    // neither way changed anything.
    EXPECT_EQ(engine.Count(), 3);
    EXPECT_EQ(engine.HotKeys[size_t(indexOf("Copy things"))].Name, "Copy things");
    EXPECT_EQ(readFile(folder + "hotkeys.znhk"), before);
    EXPECT_EQ(hotKeys.takeTrace(), "");
}

TEST_F(HotKeyEditor, EnterSavesThroughTheDefaultButton)
{
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    dialog.show();
    // The window is made active so that the key press travels the focus chain and reaches the
    // default button.
    QApplication::setActiveWindow(&dialog);
    dialog.ed_name->setFocus();
    // Return in the name field presses the default button, which saves the prefilled valid values.
    QTest::keyClick(dialog.ed_name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_TRUE(boxes.empty());
}

struct KeyPressRow
{
    const char *tag;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::string modText;
    std::string keyText;
};

class HotKeyEditorKeyPress : public EditorTest, public ::testing::WithParamInterface<KeyPressRow>
{
};

TEST_P(HotKeyEditorKeyPress, TheKeyBoxRecordsThePressedCombination)
{
    const KeyPressRow &row = GetParam();
    THotKeyEditorDialog dialog(engine, -1, 0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.cb_hotkey_vkey->setFocus();
    // The key box catches the press and writes the modifiers and the key into the two boxes.
    QTest::keyClick(dialog.cb_hotkey_vkey, row.key, row.modifiers);
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), row.modText);
    EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), row.keyText);
}

// A key pressed without modifiers keeps the modifiers shown before, "CTRL". The keypad flag gives
// a NUM name. Tab is not recorded but moves the focus on, so both boxes keep their defaults.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyEditorKeyPress,
    ::testing::Values(
        KeyPressRow{"ctrlShiftF5", Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier,
                    "CTRL + SHIFT", "F5"},
        KeyPressRow{"altDigit", Qt::Key_7, Qt::AltModifier, "ALT", "7"},
        KeyPressRow{"plainF12KeepsTheModifiers", Qt::Key_F12, Qt::NoModifier, "CTRL", "F12"},
        KeyPressRow{"winDelete", Qt::Key_Delete, Qt::MetaModifier, "WIN", "DEL"},
        KeyPressRow{"numPad", Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, "CTRL", "NUM3"},
        // Qt reports the shifted character; the box holds the key that types it.
        KeyPressRow{"shiftedPunctuation", Qt::Key_Colon, Qt::ControlModifier | Qt::ShiftModifier,
                    "CTRL + SHIFT", ";"},
        KeyPressRow{"tabMovesOn", Qt::Key_Tab, Qt::NoModifier, "CTRL", "A"}),
    [](const ::testing::TestParamInfo<KeyPressRow> &info) { return std::string(info.param.tag); });

// A press of a combination the program holds reaches the HotKey object, not the key box.
struct HeldPressRow
{
    const char *tag;
    bool keyBoxFocused;
    bool systemFocusInDialog; // the window system's keyboard focus
    bool closed;
    bool recorded;
};

class HotKeyEditorHeldPress : public EditorTest, public ::testing::WithParamInterface<HeldPressRow>
{
};

TEST_P(HotKeyEditorHeldPress, TheKeyBoxRecordsItOnlyWhileItHasTheFocus)
{
    const HeldPressRow &row = GetParam();
    loadFixture();
    // This is the ID of the fixture's "Write a note", whose combination is CTRL + SHIFT + F6, as
    // the recorded case expects.
    const int32_t id = engine.HotKeys[size_t(indexOf("Write a note"))].ID;
    std::vector<int32_t> ran;
    // Records each HotKey that actually runs, to tell a press caught by the key box from one that
    // was carried out.
    hotKeys.OnHotKey = [&](QRLHotKeyObjects::THotKeyObj *, int32_t HotKeyID) {
        ran.push_back(HotKeyID);
    };
    {
        THotKeyEditorDialog dialog(engine, -1, 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        (row.keyBoxFocused ? static_cast<QWidget *>(dialog.cb_hotkey_vkey) : dialog.ed_name)
            ->setFocus();
        // 0 means that the window system's focus lies outside this dialog.
        hotKeys.focusWindow = row.systemFocusInDialog ? dialog.winId() : 0;
        if (row.closed)
            dialog.reject();
        // The recorder delivers the press the way a registered combination would arrive.
        hotKeys.press(id);
        EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()),
                  row.recorded ? "CTRL + SHIFT" : "CTRL");
        EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), row.recorded ? "F6" : "A");
        // A recorded press never runs the HotKey; every other case runs it exactly once.
        EXPECT_EQ(ran, row.recorded ? std::vector<int32_t>{} : std::vector<int32_t>{id});
        if (row.recorded) {
            recordBoxes(dialog);
            // The recorded combination belongs to "Write a note", so saving it gives text 1003.
            dialog.bt_save->click();
            EXPECT_EQ(boxes, (std::vector<std::string>{txt(8) + "|" + txt(1003)}));
        }
    }
    // Gone with the dialog: the press runs the HotKey again.
    ran.clear();
    // The dialog was destroyed at the end of the block, so a press runs the HotKey again.
    hotKeys.press(id);
    EXPECT_EQ(ran, std::vector<int32_t>{id});
}

// A press is recorded only when the key box has the focus, the system focus is in the dialog and
// the dialog is open; each of the other rows turns one of these off.
INSTANTIATE_TEST_SUITE_P(
    Focus, HotKeyEditorHeldPress,
    ::testing::Values(HeldPressRow{"inTheKeyBox", true, true, false, true},
                      HeldPressRow{"inTheName", false, true, false, false},
                      HeldPressRow{"inAnotherWindow", true, false, false, false},
                      HeldPressRow{"closedByEsc", true, true, true, false}),
    [](const ::testing::TestParamInfo<HeldPressRow> &info) { return std::string(info.param.tag); });

TEST_F(HotKeyEditor, EveryControlHasANameAndTabFollowsTheVisualOrder)
{
    fs::create_directories(folder + "shared");
    // Two locations make the storage box appear, so it takes its place in the tab order.
    engine.SetHotKeyStorageLocations({folder, folder + "shared/"});
    THotKeyEditorDialog dialog(engine, -1, 0);
    dialog.show();
    // This is the expected Tab order from top to bottom. Of the type buttons, only
    // rb_type_multiple appears, as it is checked for a new HotKey.
    const std::vector<QWidget *> order{dialog.ed_name,          dialog.cb_hotkey_mod,
                                       dialog.cb_hotkey_vkey,   dialog.cb_storagelocation,
                                       dialog.rb_type_multiple, dialog.cb_hotkeyactive,
                                       dialog.bt_save,          dialog.bt_cancel};
    for (QWidget *w : order) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
            << w->metaObject()->className();
    }
    // Radio buttons of one group share one Tab stop; the checked one takes it.
    QApplication::setActiveWindow(&dialog);
    dialog.ed_name->setFocus();
    // Each Tab goes from the current focus to the next expected stop. Stop 0 is the name field
    // focused above.
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "stop " << i;
    }
}

// ---- Action-list editor ----

using ActionListEditor = EditorTest;

TEST_F(ActionListEditor, ANewListIsPrefilledAndSavedUnchanged)
{
    loadFixture();
    const int32_t hotKey = indexOf("Idle one");
    // -1 as the list index asks for a new action list on "Idle one".
    TActionListEditorDialog dialog(engine, hotKey, -1);
    recordBoxes(dialog);
    EXPECT_EQ(fromQString(dialog.windowTitle()), txt(731));
    EXPECT_EQ(fromQString(dialog.ed_name->text()), txt(731));
    EXPECT_TRUE(dialog.cb_actionlistactive->isChecked());
    dialog.open();
    dialog.bt_save->click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(dialog.result(), 1);
    const int32_t list =
        engine.AddActionList(dialog.HotKeyID(), dialog.ActionListName(), dialog.ActionListActive());
    ASSERT_GE(list, 0);
    // The list is written under "Idle one"'s combination as its first list, with the prefilled
    // name and active=1.
    EXPECT_NE(readFile(folder + "hotkeys.znhk")
                  .find("[CTRL-F7|AL1]\r\nname=" + txt(731) + "\r\nactive=1\r\n"),
              std::string::npos);
}

TEST_F(ActionListEditor, AnEmptyNameIsRefusedAndADuplicateAccepted)
{
    loadFixture();
    const int32_t hotKey = indexOf("Copy things");
    TActionListEditorDialog dialog(engine, hotKey, 0);
    recordBoxes(dialog);
    EXPECT_EQ(fromQString(dialog.windowTitle()), txt(733));
    EXPECT_EQ(fromQString(dialog.ed_name->text()), "Documents");
    dialog.open();
    // A name of blanks and a tab is refused with text 736.
    dialog.ed_name->setText(" \t ");
    dialog.bt_save->click();
    EXPECT_EQ(boxes, std::vector<std::string>{txt(8) + "|" + txt(736)});
    EXPECT_TRUE(dialog.isVisible());
    // Surrounding blanks are trimmed from the returned name, and the unchecked box makes the list
    // inactive.
    dialog.ed_name->setText(" Second top ");
    dialog.cb_actionlistactive->setChecked(false);
    dialog.bt_save->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.ActionListName(), "Second top");
    EXPECT_FALSE(dialog.ActionListActive());
}

TEST_F(ActionListEditor, CloseAndCancelGiveTheirResults)
{
    loadFixture();
    TActionListEditorDialog dialog(engine, indexOf("Copy things"), 0);
    dialog.open();
    // close() gives result 2 and Cancel gives mrAbort. The list's name stays untouched either way.
    dialog.close();
    EXPECT_EQ(dialog.result(), 2);
    dialog.open();
    dialog.bt_cancel->click();
    EXPECT_EQ(dialog.result(), mrAbort);
    EXPECT_EQ(engine.HotKeys[size_t(indexOf("Copy things"))].ActionLists[0].Name, "Documents");
}

TEST_F(ActionListEditor, ControlsAreNamedAndInTabOrder)
{
    loadFixture();
    TActionListEditorDialog dialog(engine, indexOf("Copy things"), 0);
    dialog.show();
    const std::vector<QWidget *> order{dialog.ed_name, dialog.cb_actionlistactive, dialog.bt_save,
                                       dialog.bt_cancel};
    for (QWidget *w : order)
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).trimmed().isEmpty());
    QApplication::setActiveWindow(&dialog);
    dialog.ed_name->setFocus();
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "stop " << i;
    }
}

// ---- Action editor ----

class FixedPrinters final : public TPrinters
{
public:
    // Printing always fails here; only the names matter. There are two printers, and Office is the
    // default.
    bool PrintFileShell(const std::string &) override { return false; }
    bool PrintFileToShell(const std::string &, const std::string &) override { return false; }
    TStrArray PrinterNames() const override { return {"Office", "PDF"}; }
    std::string DefaultPrinterName() const override { return "Office"; }
};

class ActionEditor : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        loadFixture();
        hotKey = indexOf("Copy things");
    }

    std::unique_ptr<TActionEditorDialog> open(int32_t list, int32_t action)
    {
        // Each dialog edits the fixture's "Copy things", gets the fixed printer names, and has
        // both its error and string boxes recorded.
        auto dialog =
            std::make_unique<TActionEditorDialog>(engine, hotKey, list, action, 0, &names, true);
        recordBoxes(*dialog);
        dialog->stringBox = [this](const std::string &text) { notes.push_back(text); };
        return dialog;
    }

    // What the user does when picking a type in the box.
    static void pickType(TActionEditorDialog &dialog, int32_t type)
    {
        // The change handler is called by hand with the box's string and integer ids, as a user's
        // pick would call it.
        dialog.cb_action->SetSelectedIntId(type);
        dialog.ActionComboBoxChangeProc(dialog.cb_action, dialog.cb_action->SelectedStrId(), type);
    }

    static TRadioButtonML *choice(TActionEditorDialog &dialog, int32_t c)
    {
        // c indexes this array directly, so the tables' choice numbers have to follow this order,
        // from 0 to 8.
        TRadioButtonML *buttons[] = {
            dialog.rb_lastfile,        dialog.rb_lastdir,        dialog.rb_diroflastfile,
            dialog.rb_forelastfile,    dialog.rb_forelastdir,    dialog.rb_targetdir,
            dialog.rb_targetdir_files, dialog.rb_targetdir_dirs, dialog.rb_otherfileordir};
        return buttons[c];
    }

    FixedPrinters printers;
    // The names come from the fixed printers, so the printer box can offer Office and PDF.
    TPrinterNames names{&printers};
    int32_t hotKey = -1;
    std::vector<std::string> notes;
};

TEST_F(ActionEditor, ANewActionOpensTheFirstTypeAndSavesTheLastFile)
{
    auto dialog = open(0, -1);
    dialog->show();
    EXPECT_EQ(fromQString(dialog->windowTitle()), txt(745));
    EXPECT_EQ(dialog->ActionType(), atOpenFileOrDir);
    EXPECT_EQ(dialog->cb_action->count(), 22);
    EXPECT_EQ(fromQString(dialog->cb_action->currentText()),
              engine.GetActionDescription(atOpenFileOrDir));
    // A new action starts with the last-file choice and the file list shown, while the one-line
    // field and the target choice stay hidden for this type.
    EXPECT_TRUE(dialog->rb_lastfile->isChecked());
    EXPECT_TRUE(dialog->rb_lastfile->isVisible());
    EXPECT_FALSE(dialog->rb_targetdir->isVisible());
    EXPECT_TRUE(dialog->m_files->isVisible());
    EXPECT_FALSE(dialog->ed_param1->isVisible());
    dialog->bt_save->click();
    EXPECT_EQ(dialog->result(), 1);
    // The composed parameter is the placeholder of the checked choice.
    EXPECT_EQ(dialog->ActionParam(), "%LASTFILE%");
    EXPECT_TRUE(dialog->ActionActive());
}

TEST_F(ActionEditor, TypesCanBeListedByTheirStoredNames)
{
    // With false as the last argument, the type box shows stored names such as OPEN_FILEORDIR
    // instead of descriptions.
    TActionEditorDialog dialog(engine, hotKey, 0, -1, 0, nullptr, false);
    EXPECT_EQ(fromQString(dialog.cb_action->itemText(0)), "OPEN_FILEORDIR");
    // Without a printer service only the default printer is offered.
    EXPECT_EQ(dialog.cb_printer->count(), 1);
}

struct EntryRow
{
    const char *tag;
    int32_t type;
    int32_t choice; // -1: none set
    // These are the texts for m_files, ed_param1, ed_param2 and m_param; an empty text leaves its
    // field alone.
    std::string files, param1, param2, memo;
    // Selects the clipboard as the text source of a text file.
    bool clipboardText;
    std::string printer;
    std::string param; // composed
    bool saved;
};

class ActionEditorEntries : public ActionEditor, public ::testing::WithParamInterface<EntryRow>
{
};

TEST_P(ActionEditorEntries, EnteredValuesAreComposedCheckedAndSaved)
{
    const EntryRow &row = GetParam();
    auto dialog = open(0, -1);
    dialog->SetActionFileFolderExists(1);
    dialog->show();
    pickType(*dialog, row.type);
    if (row.choice >= 0) {
        ASSERT_TRUE(choice(*dialog, row.choice)->isVisible()) << "choice " << row.choice;
        choice(*dialog, row.choice)->setChecked(true);
    }
    // Each non-empty text needs its field shown for the picked type before it is typed in; a
    // hidden field fails the row.
    for (auto [field, text] : {std::pair{static_cast<QWidget *>(dialog->ed_param1), row.param1},
                               {dialog->ed_param2, row.param2}}) {
        if (!text.empty()) {
            ASSERT_TRUE(field->isVisible());
            static_cast<QLineEdit *>(field)->setText(toQString(text));
        }
    }
    for (auto [memo, text] : {std::pair{dialog->m_files, row.files}, {dialog->m_param, row.memo}}) {
        if (!text.empty()) {
            ASSERT_TRUE(memo->isVisible());
            memo->setPlainText(toQString(text));
        }
    }
    // For a text file, the text source is picked: the clipboard when asked for, otherwise the
    // memo's own text.
    if (row.clipboardText)
        dialog->rb_clipboardtext->setChecked(true);
    else if (row.type == atCreateTextFile)
        dialog->rb_thistext->setChecked(true);
    if (!row.printer.empty()) {
        // The printer names may arrive later, so the test waits until the requested one is in the
        // box.
        ASSERT_TRUE(WaitUntil([&] { return dialog->cb_printer->IndexOfStrId(row.printer) >= 0; }));
        dialog->cb_printer->SetSelectedStrId(row.printer);
    }

    // The parameter is checked before saving, so a refused row still shows what was composed.
    EXPECT_EQ(dialog->ActionParam(), row.param);
    dialog->bt_save->click();
    // An incomplete parameter fails the syntax check with text 1088, and the dialog stays open.
    if (!row.saved) {
        EXPECT_EQ(boxes, std::vector<std::string>{txt(8) + "|" + txt(1088)});
        EXPECT_TRUE(dialog->isVisible());
        return;
    }
    ASSERT_TRUE(boxes.empty()) << boxes[0];
    ASSERT_EQ(dialog->result(), 1);
    const int32_t index = engine.AddAction(
        dialog->HotKeyID(), dialog->ActionListID(), dialog->ActionType(), dialog->ActionParam(),
        dialog->ActionActive(), dialog->ActionFileFolderExists());
    ASSERT_GE(index, 0);
    const auto &saved = engine.HotKeys[size_t(hotKey)].ActionLists[0].Actions[size_t(index)];
    EXPECT_EQ(saved.ActionType, row.type);
    EXPECT_EQ(saved.Param, row.param);
    // The file holds the action as an escaped line "actions|N=...", where N is its index in the
    // list.
    const std::string line = TDocINI::EscapeValue(engine.GetActionLine(hotKey, 0, index));
    EXPECT_NE(readFile(folder + "hotkeys.znhk")
                  .find("actions|" + std::to_string(index) + "=" + line + "\r\n"),
              std::string::npos)
        << line;
    // No string box appeared while saving.
    EXPECT_TRUE(notes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Types, ActionEditorEntries,
    ::testing::Values(
        EntryRow{"openList", atOpenFileOrDir, chOtherFileOrDir, " /a/b.txt \n\n\t/c d/ ", "", "",
                 "", false, "", "/a/b.txt|/c d/", true},
        EntryRow{"copyToTarget", atCopyFileOrDir, chTargetDir, "/src/x", "", "", "", false, "",
                 "/src/x > %TARGETDIR%", true},
        EntryRow{"copyWithoutSources", atCopyFileOrDir, chTargetDir, "", "", "", "", false, "",
                 " > %TARGETDIR%", false},
        EntryRow{"moveToOtherFolder", atMoveFileOrDir, chOtherFileOrDir, "/x", "", " /dest ", "",
                 false, "", "/x > /dest", true},
        EntryRow{"renameLastFile", atRenameFileOrDir, chLastFile, "", "", "new.txt", "", false, "",
                 "%LASTFILE% > new.txt", true},
        EntryRow{"renameWithoutName", atRenameFileOrDir, chLastFile, "", "", "", "", false, "",
                 "%LASTFILE% > ", false},
        EntryRow{"deleteForelastFile", atDeleteFileOrDir, chForeLastFile, "", "", "", "", false, "",
                 "%FORELASTFILE%", true},
        EntryRow{"printToNamedPrinter", atPrint, chLastFile, "", "", "", "", false, "PDF",
                 "%LASTFILE% > PDF", true},
        EntryRow{"printToDefault", atPrint, chTargetDirFiles, "", "", "", "", false, "",
                 "%TARGETDIR_FILES% > %DEFAULT_PRINTER%", true},
        EntryRow{"openFolderContent", atOpenDirContent, chDirOfLastFile, "", "", "", "", false, "",
                 "%DIROFLASTFILE%", true},
        EntryRow{"copyFolderContent", atCopyDirContent, chLastDir, "/d", "", "", "", false, "",
                 "/d > %LASTDIR%", true},
        EntryRow{"moveFolderContent", atMoveDirContent, chForeLastDir, "/d", "", "", "", false, "",
                 "/d > %FORELASTDIR%", true},
        EntryRow{"deleteFolderContent", atDeleteDirContent, chOtherFileOrDir, "/tmp/old", "", "",
                 "", false, "", "/tmp/old", true},
        EntryRow{"createFolder", atCreateDir, chTargetDir, "", "", "New", "", false, "",
                 "%TARGETDIR% > New", true},
        EntryRow{"createTextFile", atCreateTextFile, chOtherFileOrDir, "", "/notes", "a.txt",
                 "one\ntwo", false, "", "/notes > a.txt > one\r\ntwo", true},
        EntryRow{"createTextFromClipboard", atCreateTextFile, chLastDir, "", "", "c.txt", "", true,
                 "", "%LASTDIR% > c.txt > %CLIPBOARDTEXT%", true},
        EntryRow{"clipboardCopyFiles", atClipboardCopyFileOrDir, chTargetDirFiles, "", "", "", "",
                 false, "", "%TARGETDIR_FILES%", true},
        EntryRow{"clipboardMoveFolders", atClipboardMoveFileOrDir, chTargetDirDirs, "", "", "", "",
                 false, "", "%TARGETDIR_DIRS%", true},
        EntryRow{"clipboardCopyContent", atClipboardCopyDirContent, chLastDir, "", "", "", "",
                 false, "", "%LASTDIR%", true},
        EntryRow{"clipboardMoveContent", atClipboardMoveDirContent, chOtherFileOrDir, "/x", "", "",
                 "", false, "", "/x", true},
        EntryRow{"clipboardText", atClipboardText, -1, "", "", "", "Hello\nWorld", false, "",
                 "Hello\r\nWorld", true},
        EntryRow{"paste", atClipboardPaste, -1, "", "", "", "", false, "", "", true},
        EntryRow{"openURL", atOpenURL, -1, "", " http://example.org/ ", "", "", false, "",
                 "http://example.org/", true},
        EntryRow{"download", atDownloadURL, chTargetDir, "http://x.test/a.pdf", "", "", "", false,
                 "", "http://x.test/a.pdf > %TARGETDIR%", true},
        EntryRow{"runProgram", atRunProgram, -1, "", "/usr/bin/true", "", "", false, "",
                 "/usr/bin/true", true},
        EntryRow{"runProgramWithParameters", atRunProgram, -1, "", "/usr/bin/env", "-i", "", false,
                 "", "/usr/bin/env > -i", true},
        EntryRow{"wait", atWait, -1, "", " 250 ", "", "", false, "", "250", true},
        EntryRow{"waitForNoNumber", atWait, -1, "", "soon", "", "", false, "", "soon", false}),
    [](const ::testing::TestParamInfo<EntryRow> &info) { return std::string(info.param.tag); });

struct SplitRow
{
    const char *tag;
    int32_t type;
    std::string stored;
    int32_t choice;
    std::string files, param1, param2, memo;
    std::string composed; // what saving it unchanged writes
};

class ActionEditorSplit : public ActionEditor, public ::testing::WithParamInterface<SplitRow>
{
};

TEST_P(ActionEditorSplit, AStoredParameterIsShownInTheFieldsAndComposedBack)
{
    const SplitRow &row = GetParam();
    // The stored action is appended straight to the engine's list and then opened as an existing
    // action.
    auto &actions = engine.HotKeys[size_t(hotKey)].ActionLists[0].Actions;
    actions.push_back({row.type, row.stored, true, 0});
    auto dialog = open(0, int32_t(actions.size()) - 1);
    dialog->show();
    // An existing action gets text 746 as its title, where a new one gets 745.
    EXPECT_EQ(fromQString(dialog->windowTitle()), txt(746));
    if (row.choice >= 0) {
        EXPECT_TRUE(choice(*dialog, row.choice)->isChecked());
    }
    EXPECT_EQ(fromQString(dialog->m_files->toPlainText()), row.files);
    EXPECT_EQ(fromQString(dialog->ed_param1->text()), row.param1);
    EXPECT_EQ(fromQString(dialog->ed_param2->text()), row.param2);
    EXPECT_EQ(fromQString(dialog->m_param->toPlainText()), row.memo);
    // The shown fields are composed back; this differs from the stored text when that text lacked
    // its separators.
    EXPECT_EQ(dialog->ActionParam(), row.composed);
}

// Placeholders count only in upper case. A copy without " > " shows no source and falls back to
// %TARGETDIR%. A text file or a program keeps everything after the last needed " > " in its last
// field, so "a > b" stays whole. An empty wait becomes 1000 and a padded one is trimmed. "=>" is
// not a separator.
INSTANTIATE_TEST_SUITE_P(
    Params, ActionEditorSplit,
    ::testing::Values(
        SplitRow{"placeholder", atOpenFileOrDir, "%FORELASTDIR%", chForeLastDir, "", "", "", "",
                 "%FORELASTDIR%"},
        SplitRow{"lowerCaseIsNoPlaceholder", atOpenFileOrDir, "%lastfile%", chOtherFileOrDir,
                 "%lastfile%", "", "", "", "%lastfile%"},
        SplitRow{"copyTwoPathsToLastFolder", atCopyFileOrDir, "/a|/b > %LASTDIR%", chLastDir,
                 "/a\n/b", "", "", "", "/a|/b > %LASTDIR%"},
        SplitRow{"copyWithoutSeparator", atCopyFileOrDir, "/a", chTargetDir, "", "", "", "",
                 " > %TARGETDIR%"},
        SplitRow{"renameOther", atRenameFileOrDir, "/x/y.txt > z.txt", chOtherFileOrDir, "",
                 "/x/y.txt", "z.txt", "", "/x/y.txt > z.txt"},
        SplitRow{"createFolderIn", atCreateDir, "%FORELASTDIR% > New", chForeLastDir, "", "", "New",
                 "", "%FORELASTDIR% > New"},
        SplitRow{"textFileOwnText", atCreateTextFile, "%DIROFLASTFILE% > n.txt > a > b",
                 chDirOfLastFile, "", "", "n.txt", "a > b", "%DIROFLASTFILE% > n.txt > a > b"},
        SplitRow{"textFileWithoutTwoSeparators", atCreateTextFile, "/x > y", chTargetDir, "", "",
                 "text.txt", "", "%TARGETDIR% > text.txt > %CLIPBOARDTEXT%"},
        SplitRow{"runWithParameters", atRunProgram, "/bin/prog > -a > b", -1, "", "/bin/prog",
                 "-a > b", "", "/bin/prog > -a > b"},
        SplitRow{"waitEmpty", atWait, "", -1, "", "1000", "", "", "1000"},
        SplitRow{"waitPadded", atWait, " 30 ", -1, "", "30", "", "", "30"},
        SplitRow{"downloadOtherFolder", atDownloadURL, "http://x.test/a => b.pdf > /dl",
                 chOtherFileOrDir, "http://x.test/a => b.pdf", "", "/dl", "",
                 "http://x.test/a => b.pdf > /dl"}),
    [](const ::testing::TestParamInfo<SplitRow> &info) { return std::string(info.param.tag); });

// What the user types goes to the field under the cursor; the field's choice follows.
struct TypedRow
{
    const char *tag;
    int32_t type;
    int32_t field; // typed into: 1 ed_param1, 2 ed_param2, 3 m_files, 4 m_param
    std::string typed;
    std::string param; // composed
    bool saves;        // complete enough for the syntax check
};

class ActionEditorTyped : public ActionEditor, public ::testing::WithParamInterface<TypedRow>
{
};

TEST_P(ActionEditorTyped, TypingIntoAChoicesFieldPicksThatChoice)
{
    const TypedRow &row = GetParam();
    auto dialog = open(0, -1);
    dialog->show();
    pickType(*dialog, row.type);
    QWidget *fields[] = {dialog->ed_param1, dialog->ed_param2, dialog->m_files, dialog->m_param};
    QWidget *field = fields[row.field - 1];
    ASSERT_TRUE(field->isVisible());
    // Key events for a memo are sent to its viewport, the widget that receives its input events.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        field = memo->viewport();
    // Typing into a choice's own field checks that choice. For example, "/dest" typed into
    // ed_param2 for a copy gives " > /dest", the other-folder choice with an empty source list.
    QTest::keyClicks(field, toQString(row.typed));
    EXPECT_EQ(dialog->ActionParam(), row.param);
    if (!row.saves)
        return;
    dialog->bt_save->click();
    ASSERT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(dialog->result(), 1);
}

// Rows whose other part is still empty, such as a rename without a new name, are not saved.
// Sources typed into m_files for a copy keep the default target %TARGETDIR%.
INSTANTIATE_TEST_SUITE_P(
    Fields, ActionEditorTyped,
    ::testing::Values(
        TypedRow{"deleteTheseFiles", atDeleteFileOrDir, 3, "/home/me/old.txt", "/home/me/old.txt",
                 true},
        TypedRow{"openTheseFiles", atOpenFileOrDir, 3, "/a b", "/a b", true},
        TypedRow{"copyIntoAnotherFolder", atCopyFileOrDir, 2, "/dest", " > /dest", false},
        TypedRow{"copySourcesKeepTheTarget", atCopyFileOrDir, 3, "/src", "/src > %TARGETDIR%",
                 true},
        TypedRow{"renameAnotherFile", atRenameFileOrDir, 1, "/x.txt", "/x.txt > ", false},
        TypedRow{"folderInAnotherFolder", atCreateDir, 1, "/base", "/base > ", false},
        TypedRow{"textFileInAnotherFolder", atCreateTextFile, 1, "/notes",
                 "/notes > text.txt > %CLIPBOARDTEXT%", true},
        TypedRow{"textFileWithThisText", atCreateTextFile, 4, "Hello",
                 "%TARGETDIR% > text.txt > Hello", true},
        TypedRow{"downloadIntoAnotherFolder", atDownloadURL, 2, "/dl", " > /dl", false}),
    [](const ::testing::TestParamInfo<TypedRow> &info) { return std::string(info.param.tag); });

// Tab stops at the checked choice of each set of choices; the arrow keys pick the others.
TEST_F(ActionEditor, EveryChoiceIsReachedAndPickedWithTheKeyboard)
{
    auto dialog = open(0, -1);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // The two text-source buttons form a second set; every other visible radio button belongs to
    // the first.
    const std::vector<QWidget *> textChoices{dialog->rb_clipboardtext, dialog->rb_thistext};
    for (int32_t type :
         {atOpenFileOrDir, atCopyFileOrDir, atRenameFileOrDir, atPrint, atCreateDir,
          atCreateTextFile, atClipboardCopyFileOrDir, atClipboardCopyDirContent, atDownloadURL}) {
        pickType(*dialog, type);
        dialog->cb_action->setFocus();
        std::vector<QWidget *> visited;
        // The test tabs until Cancel, at most 40 stops, so a loop in the tab chain cannot hang it.
        while (QApplication::focusWidget() != dialog->bt_cancel && visited.size() < 40) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget());
        }
        std::vector<std::vector<QAbstractButton *>> sets(2);
        // sets[0] collects the choice buttons and sets[1] the text-source buttons; the bool from
        // the find serves as the index.
        for (QRadioButton *button : dialog->findChildren<QRadioButton *>())
            if (button->isVisible())
                sets[std::find(textChoices.begin(), textChoices.end(), button) !=
                     textChoices.end()]
                    .push_back(button);
        ASSERT_FALSE(sets[0].empty()) << "type " << type;
        // Only the text-file type shows the text-source set.
        EXPECT_EQ(sets[1].empty(), type != atCreateTextFile) << "type " << type;
        for (const auto &choices : sets) {
            if (choices.empty())
                continue;
            // The first visited button of a set has to be its checked one, and Tab has to stop in
            // each set exactly once.
            const auto entry = std::find_if(visited.begin(), visited.end(), [&](QWidget *w) {
                return std::find(choices.begin(), choices.end(), w) != choices.end();
            });
            ASSERT_NE(entry, visited.end()) << "type " << type << ": Tab passes the choices";
            ASSERT_TRUE(static_cast<QAbstractButton *>(*entry)->isChecked()) << "type " << type;
            EXPECT_EQ(std::count_if(visited.begin(), visited.end(),
                                    [&](QWidget *w) {
                                        return std::find(choices.begin(), choices.end(), w) !=
                                               choices.end();
                                    }),
                      1)
                << "type " << type << ": one stop per set of choices";
            (*entry)->setFocus();
            // The test presses Up as many times as the set has buttons, then Down as many times.
            // Each checked and focused button is collected, and every button of the set has to be
            // reached.
            std::vector<QAbstractButton *> picked;
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down})
                for (size_t i = 0; i < choices.size(); ++i) {
                    QTest::keyClick(QApplication::focusWidget(), key);
                    for (QAbstractButton *button : choices)
                        if (button->isChecked() && button->hasFocus() &&
                            std::find(picked.begin(), picked.end(), button) == picked.end())
                            picked.push_back(button);
                }
            EXPECT_EQ(picked.size(), choices.size()) << "type " << type;
        }
    }
}

TEST_F(ActionEditor, APrinterThatIsNotInstalledIsKept)
{
    // A printer service that holds back its names until release(), to test the time before they
    // are known.
    testing::HeldPrinters held;
    TPrinterNames heldNames{&held};
    auto &actions = engine.HotKeys[size_t(hotKey)].ActionLists[0].Actions;
    actions.push_back({atPrint, "%LASTFILE% > Old Laser", true, 0});
    auto dialog =
        std::make_unique<TActionEditorDialog>(engine, hotKey, 0, int32_t(actions.size()) - 1, 0,
                                              &heldNames, true);
    dialog->show();
    // Until the print system names its printers, none is called missing.
    EXPECT_EQ(fromQString(dialog->cb_printer->currentText()), "Old Laser");
    held.release();
    // Once the names are in, the box reaches three entries, because the missing printer gets an
    // entry of its own.
    ASSERT_TRUE(WaitUntil([&] { return dialog->cb_printer->count() == 3; }));
    EXPECT_EQ(dialog->cb_printer->SelectedStrId(), "Old Laser");
    // The missing printer is shown with " - " and text 1045, while its id and the parameter keep
    // the bare name.
    EXPECT_EQ(fromQString(dialog->cb_printer->currentText()), "Old Laser - " + txt(1045));
    EXPECT_EQ(dialog->ActionParam(), "%LASTFILE% > Old Laser");
    // An installed one is selected as it is.
    actions.push_back({atPrint, "%LASTFILE% > Office", true, 0});
    TActionEditorDialog second(engine, hotKey, 0, int32_t(actions.size()) - 1, 0, &heldNames, true);
    second.show();
    EXPECT_EQ(fromQString(second.cb_printer->currentText()), "Office");
    // An installed printer adds no extra entry, so this box has one entry fewer.
    EXPECT_EQ(second.cb_printer->count(), 2);
}

TEST_F(ActionEditor, KeystrokesOnThreeLinesAreJoinedAndAStoredLineStaysUnchanged)
{
    auto &actions = engine.HotKeys[size_t(hotKey)].ActionLists[0].Actions;
    // A keyboard-simulation action is stored straight into the engine's list.
    actions.push_back({atSimulateKeyboard, "A|CTRL-A", true, 0});
    auto dialog = open(0, int32_t(actions.size()) - 1);
    dialog->show();
    // Not in the type list: the fields show, the box has no selection.
    EXPECT_EQ(dialog->cb_action->currentIndex(), -1);
    EXPECT_TRUE(dialog->m_param->isVisible());
    EXPECT_EQ(fromQString(dialog->m_param->toPlainText()), "A|CTRL-A");
    dialog->m_param->setPlainText("A\nCTRL-A\nCTRL-C\n");
    bool known = false;
    // The free function drops blank lines and joins the lines with '|', and it reports type 25 as
    // known.
    EXPECT_EQ(ComposeActionParam(25, dialog->Values(), known), "A|CTRL-A|CTRL-C");
    EXPECT_TRUE(known);
    // Saving reports the missing type and the failed check; the dialog stays.
    dialog->bt_save->click();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "ERROR MD101--1"), notes.end());
    EXPECT_EQ(boxes, std::vector<std::string>{txt(8) + "|" + txt(1088)});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ActionEditor, SwitchingTheTypeStartsFromItsDefaultsAndKeepsActiveAndTheMode)
{
    auto &actions = engine.HotKeys[size_t(hotKey)].ActionLists[0].Actions;
    // The action is stored inactive, and the dialog is told mode 2 before it is shown.
    actions.push_back({atMoveFileOrDir, "/a > /b", false, 2});
    auto dialog = open(0, int32_t(actions.size()) - 1);
    dialog->SetActionFileFolderExists(2);
    dialog->show();
    EXPECT_FALSE(dialog->cb_actionactive->isChecked());
    EXPECT_TRUE(dialog->cb_fileexists->isVisible());
    EXPECT_EQ(dialog->ActionFileFolderExists(), 2);
    EXPECT_EQ(fromQString(dialog->cb_fileexists->currentText()), txt(1080));
    // Mode 3 is picked before the switch, so the checks after it show that switching restores the
    // mode given before showing.
    dialog->cb_fileexists->SetSelectedIntId(3);

    pickType(*dialog, atCopyFileOrDir);
    // The new type starts with empty fields and its default target choice, but the active box
    // keeps its unchecked state.
    EXPECT_TRUE(dialog->m_files->toPlainText().isEmpty());
    EXPECT_TRUE(dialog->ed_param2->text().isEmpty());
    EXPECT_TRUE(dialog->rb_targetdir->isChecked());
    EXPECT_FALSE(dialog->cb_actionactive->isChecked());
    // Refilled for the new type: the mode given before showing is selected again.
    EXPECT_EQ(fromQString(dialog->cb_fileexists->itemText(2)), txt(1079));
    EXPECT_EQ(dialog->ActionFileFolderExists(), 2);

    dialog->cb_fileexists->SetSelectedIntId(3);
    // The accessible names follow the type: text 27 for the mode box, and text 1069 with a colon
    // for the second field.
    EXPECT_EQ(fromQString(dialog->cb_fileexists->accessibleName()), txt(27));
    EXPECT_EQ(fromQString(dialog->ed_param2->accessibleName()), txt(1069) + ":");
    pickType(*dialog, atOpenURL);
    EXPECT_FALSE(dialog->cb_fileexists->isVisible());
    // A type without the mode box still returns the last picked mode, 3.
    EXPECT_EQ(dialog->ActionFileFolderExists(), 3);
}

TEST_F(ActionEditor, TheFormGrowsForALargerTypeAndShrinksBackForASmallerOne)
{
    auto dialog = open(0, -1);
    dialog->show();
    pickType(*dialog, atOpenURL);
    // This is the height for the small type; the form has to return to exactly this height rather
    // than keep the larger one.
    const int small = dialog->height();
    pickType(*dialog, atCreateTextFile);
    EXPECT_GT(dialog->height(), small);
    pickType(*dialog, atOpenURL);
    EXPECT_EQ(dialog->height(), small);
}

TEST_F(ActionEditor, TheNoteCarriesTheHintsAndTheHelpPage)
{
    EXPECT_EQ(ActionEditorNote(19, 0), "");
    EXPECT_EQ(ActionEditorNote(7, 0), txt(1073) + " " + txt(1075));
    EXPECT_EQ(ActionEditorNote(6, 0).rfind(txt(1116) + "\r\n" + txt(1072) + " ", 0), 0u);
    // The paste note in language 1 has no "<X>" left in it, and it names that language's page.
    const std::string paste = ActionEditorNote(18, 1);
    EXPECT_NE(paste.find("/zarnic-aktionen-zwischenablageeinfuegen"), std::string::npos);
    EXPECT_EQ(paste.find("<X>"), std::string::npos);
    const std::string download = ActionEditorNote(20, 0);
    EXPECT_NE(download.find(txt(1075) + "\r\n"), std::string::npos);
    EXPECT_NE(download.find("/zarnic-actions-downloadfile"), std::string::npos);

    auto dialog = open(0, -1);
    dialog->show();
    pickType(*dialog, atClipboardPaste);
    EXPECT_TRUE(dialog->hp_note->isVisible());
    // The address became a link, on the program's site.
    const std::string page = "www.morvane.example/zarnic-actions-pastefromclipboard";
    EXPECT_NE(dialog->NoteMarkup().find("<a=" + page + ">" + page + "</a>"), std::string::npos)
        << dialog->NoteMarkup();
    EXPECT_FALSE(dialog->hp_note->LinkAreas().empty());
    // A type without a note hides the panel.
    pickType(*dialog, atOpenURL);
    EXPECT_FALSE(dialog->hp_note->isVisible());
}

// The addresses inside the notes' texts are links in every language of the program, all to
// the program's one site.
TEST_F(ActionEditor, EveryAddressOfTheNoteIsALinkInEveryLanguage)
{
    // Seven languages; each gets its own dialog, built in that language and deleted at the end of
    // the iteration.
    for (const TLanguages member : {langEN, langDE, langES, langFR, langPL, langRU, langKO}) {
        const int32_t language = LanguageNumberFromEnum(member);
        SetLanguage(language);
        auto dialog = std::make_unique<TActionEditorDialog>(engine, hotKey, 0, -1, language,
                                                            &names, true);
        dialog->show();
        for (const int32_t type : {atPrint, atDownloadURL}) {
            pickType(*dialog, type);
            std::string urls;
            for (const THTMLPanelLinkArea &area : dialog->hp_note->LinkAreas()) {
                urls += area.URL + " ";
                // rfind at position 0 works as a starts-with test.
                EXPECT_EQ(area.URL.rfind("www.morvane.example/", 0), 0u)
                    << "language " << language << ", type " << type << ": " << area.URL;
            }
            // Each note links pages whose paths start with both of these prefixes.
            for (const char *page : {"/zarnic-p", "/zarnic-a"})
                EXPECT_NE(urls.find(page), std::string::npos)
                    << "language " << language << ", type " << type << ": " << urls;
            if (type == atPrint) {
                // Language 1 has its own word in the print page's address.
                EXPECT_NE(urls.find(language == 1 ? "-drucken" : "-print"), std::string::npos)
                    << "language " << language << ": " << urls;
            }
        }
        pickType(*dialog, atClipboardPaste);
        ASSERT_FALSE(dialog->hp_note->LinkAreas().empty()) << "language " << language;
        for (const THTMLPanelLinkArea &area : dialog->hp_note->LinkAreas())
            EXPECT_EQ(area.URL.rfind("www.morvane.example/", 0), 0u)
                << "language " << language << ": " << area.URL;
    }
    // Language 0 is restored for the following tests.
    SetLanguage(0);
}

TEST_F(ActionEditor, ATypeWithoutLayoutShowsOnlyTheOptions)
{
    auto dialog = open(0, -1);
    dialog->show();
    // Type 23 has no layout. The dialog reports error MD100-23 by string box and shows only the
    // active option, with no choices and no note.
    dialog->LayoutForActionType(23, "x");
    EXPECT_EQ(notes, std::vector<std::string>{"ERROR MD100-23"});
    EXPECT_TRUE(dialog->cb_actionactive->isVisible());
    EXPECT_FALSE(dialog->rb_lastfile->isVisible());
    EXPECT_FALSE(dialog->hp_note->isVisible());
}

TEST_F(ActionEditor, EscLeavesTheEngineAndTheFileUnchanged)
{
    const std::string before = readFile(folder + "hotkeys.znhk");
    auto dialog = open(0, 0);
    dialog->show();
    // The first action, a copy in the fixture, is changed in the dialog only; Esc must not pass
    // the change to the engine or the file.
    pickType(*dialog, atWait);
    dialog->ed_param1->setText("5");
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(engine.HotKeys[size_t(hotKey)].ActionLists[0].Actions[0].ActionType, atCopyFileOrDir);
    EXPECT_EQ(readFile(folder + "hotkeys.znhk"), before);
}

TEST_F(ActionEditor, EveryShownControlIsNamedAndTabFollowsTheLayout)
{
    auto dialog = open(0, -1);
    dialog->show();
    for (int32_t type : {atOpenFileOrDir, atCopyFileOrDir, atRenameFileOrDir, atPrint,
                         atCreateTextFile, atClipboardText, atDownloadURL, atRunProgram, atWait}) {
        pickType(*dialog, type);
        QApplication::setActiveWindow(dialog.get());
        dialog->cb_action->setFocus();
        std::vector<QWidget *> visited{dialog->cb_action};
        // Each stop's top edge, in dialog coordinates, must not lie above the previous one.
        int lastY = -1;
        while (visited.back() != dialog->bt_cancel && visited.size() < 40) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            visited.push_back(w);
            const QString name =
                QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).trimmed();
            EXPECT_FALSE(name.isEmpty()) << "type " << type << ": " << w->metaObject()->className();
            // Downwards through the form, the buttons of one row side by side.
            const int y = w->mapTo(dialog.get(), QPoint(0, 0)).y();
            EXPECT_GE(y, lastY) << "type " << type << ": " << fromQString(name);
            lastY = y;
        }
        // For every type, Tab ends on Cancel within 40 stops.
        EXPECT_EQ(visited.back(), dialog->bt_cancel) << "type " << type;
    }
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// ---- Pickers and dropped files ----

struct FolderPartRow
{
    const char *tag;
    std::string path, folder;
};

class FolderPart : public ::testing::TestWithParam<FolderPartRow>
{
};

// The folder part is the text before the last '/'. The root stays "/", and a name without any '/'
// gives an empty text.
TEST_P(FolderPart, IsTheTextUpToTheLastDelimiter)
{
    EXPECT_EQ(ActionEditorFolderPart(GetParam().path), GetParam().folder);
}

// "/home/a/" loses only its trailing slash and gives "/home/a".
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderPart,
    ::testing::Values(FolderPartRow{"file", "/home/a/b.txt", "/home/a"},
                      FolderPartRow{"folderWithSlash", "/home/a/", "/home/a"},
                      FolderPartRow{"inRoot", "/b.txt", "/"}, FolderPartRow{"bare", "b.txt", ""},
                      FolderPartRow{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.tag); });

// Every type's stored parameter comes back unchanged through its fields.
struct RoundTripRow
{
    const char *tag;
    int32_t type;
    std::string param;
};

class ParamRoundTrip : public ::testing::TestWithParam<RoundTripRow>
{
};

// Splitting and then composing must give back each stored text exactly, including several " > "
// parts, '|' lists and "=>".
TEST_P(ParamRoundTrip, ComposingTheSplitFieldsGivesTheParameter)
{
    const RoundTripRow &row = GetParam();
    bool known = false;
    EXPECT_EQ(ComposeActionParam(row.type, SplitActionParam(row.type, row.param), known),
              row.param);
    EXPECT_TRUE(known);
}

// A '|' inside the final part, as in "/d > /e|f", stays there. Clipboard text keeps its " > " and
// '|' untouched, and a run parameter keeps the " > " after its first one.
INSTANTIATE_TEST_SUITE_P(
    Types, ParamRoundTrip,
    ::testing::Values(RoundTripRow{"open", atOpenFileOrDir, "%TARGETDIR_DIRS%"},
                      RoundTripRow{"openList", atOpenFileOrDir, "/a b|/c"},
                      RoundTripRow{"copy", atCopyFileOrDir, "/a|/b > %FORELASTDIR%"},
                      RoundTripRow{"move", atMoveFileOrDir, "/a > /t"},
                      RoundTripRow{"rename", atRenameFileOrDir, "%LASTFILE% > %DATE%.txt"},
                      RoundTripRow{"delete", atDeleteFileOrDir, "%FORELASTFILE%"},
                      RoundTripRow{"print", atPrint, "%DIROFLASTFILE% > %DEFAULT_PRINTER%"},
                      RoundTripRow{"openContent", atOpenDirContent, "/x|/y"},
                      RoundTripRow{"copyContent", atCopyDirContent, "/d > %TARGETDIR%"},
                      RoundTripRow{"moveContent", atMoveDirContent, "/d > /e|f"},
                      RoundTripRow{"deleteContent", atDeleteDirContent, "%LASTDIR%"},
                      RoundTripRow{"createFolder", atCreateDir, "/base > new > sub"},
                      RoundTripRow{"textFile", atCreateTextFile, "%LASTDIR% > a.txt > line > more"},
                      RoundTripRow{"clipCopy", atClipboardCopyFileOrDir, "%TARGETDIR_FILES%"},
                      RoundTripRow{"clipMove", atClipboardMoveFileOrDir, "/p|/q"},
                      RoundTripRow{"clipCopyContent", atClipboardCopyDirContent, "%DIROFLASTFILE%"},
                      RoundTripRow{"clipMoveContent", atClipboardMoveDirContent, "/m"},
                      RoundTripRow{"clipText", atClipboardText, "a > b|c %LASTFILE%"},
                      RoundTripRow{"paste", atClipboardPaste, ""},
                      RoundTripRow{"url", atOpenURL, "https://example.org/?a=1|2"},
                      RoundTripRow{"download", atDownloadURL,
                                   "http://x.test/a => b.pdf|http://x.test/c > %LASTDIR%"},
                      RoundTripRow{"run", atRunProgram, "/usr/bin/env > -i > x"},
                      RoundTripRow{"wait", atWait, "2500"}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST_F(ActionEditor, PickersFillTheirFieldAndCheckTheOtherChoiceOnlyForIt)
{
    auto dialog = open(0, -1);
    dialog->show();
    pickType(*dialog, atCopyFileOrDir);
    std::vector<std::string> starts;
    // Replaces the file dialog. It records the start folder and whether several files may be
    // picked, and it always returns the same two files.
    dialog->openFileDialog = [&](const std::string &initial, bool multi) {
        starts.push_back(initial + (multi ? " multi" : ""));
        return TStrArray{"/tmp/a.txt", "/tmp/b.txt"};
    };
    dialog->bt_addfiles1->click();
    // Picked files go into the list one per line, and the copy's target choice is left as it was.
    EXPECT_EQ(fromQString(dialog->m_files->toPlainText()), "/tmp/a.txt\n/tmp/b.txt");
    // The list is not the copy's other field: the target choice stays.
    EXPECT_TRUE(dialog->rb_targetdir->isChecked());
    // A second pick starts in the folder of the files already listed, and it appends, so the list
    // then holds four lines.
    dialog->bt_addfiles1->click();
    EXPECT_EQ(starts.back(), "/tmp multi");

    // Replaces running the folder dialog: it sets the folder and reports OK.
    dialog->execFolderDialog = [](TDirSelectDialogSpr &folderDialog) {
        folderDialog.SetSelectedDir("/srv/target");
        return true;
    };
    dialog->bt_dirselect2->click();
    EXPECT_EQ(fromQString(dialog->ed_param2->text()), "/srv/target");
    // Filling the copy's second field checks the other-folder choice.
    EXPECT_TRUE(dialog->rb_otherfileordir->isChecked());
    EXPECT_EQ(dialog->ActionParam(), "/tmp/a.txt|/tmp/b.txt|/tmp/a.txt|/tmp/b.txt > /srv/target");

    // A cancelled folder dialog leaves the field as it was.
    dialog->execFolderDialog = [](TDirSelectDialogSpr &) { return false; };
    dialog->bt_dirselect2->click();
    EXPECT_EQ(fromQString(dialog->ed_param2->text()), "/srv/target");
}

TEST_F(ActionEditor, AFolderSearchAddsTheFoundFilesOfThatFolderOnly)
{
    const std::string top = folder + "search";
    fs::create_directories(top + "/sub");
    // Three files are created: two at the top, of which one matches the txt filter, and one in a
    // subfolder.
    for (const std::string name : {"/one.txt", "/two.log", "/sub/three.txt"})
        std::ofstream(top + name) << "x";
    auto dialog = open(0, -1);
    dialog->show();
    pickType(*dialog, atOpenFileOrDir);
    dialog->execFolderDialog = [&](TDirSelectDialogSpr &folderDialog) {
        folderDialog.SetSelectedDir(top);
        // Subfolders are skipped and only txt passes the filter, so just one.txt is added, and the
        // other-file choice is checked.
        folderDialog.SearchSubDirs = false;
        folderDialog.FilterExtensionCurrent = "txt";
        return true;
    };
    dialog->bt_searchfolders1->click();
    EXPECT_EQ(fromQString(dialog->m_files->toPlainText()), top + "/one.txt");
    EXPECT_TRUE(dialog->rb_otherfileordir->isChecked());
}

struct DropRow
{
    const char *tag;
    int32_t type;
    const char *on; // "param1", "param2", "files", "memo" or "" (beside the fields)
    std::string files, param1, param2, memo;
    // Whether the other-file choice ends up checked.
    bool other;
};

class ActionEditorDrop : public ActionEditor, public ::testing::WithParamInterface<DropRow>
{
};

TEST_P(ActionEditorDrop, NamesLandInTheFieldThatFits)
{
    const DropRow &row = GetParam();
    auto dialog = open(0, -1);
    dialog->show();
    pickType(*dialog, row.type);
    const std::string on = row.on;
    // An empty "on" passes a null control, standing for a drop beside the fields.
    QWidget *control = on == "param1"   ? static_cast<QWidget *>(dialog->ed_param1)
                       : on == "param2" ? static_cast<QWidget *>(dialog->ed_param2)
                       : on == "files"  ? dialog->m_files->viewport()
                       : on == "memo"   ? dialog->m_param->viewport()
                                        : nullptr;
    // Two names are dropped at once, and single-line fields take only the first.
    dialog->dropFilesOnControl(control, {"/d/one", "/d/two"});
    EXPECT_EQ(fromQString(dialog->m_files->toPlainText()), row.files);
    EXPECT_EQ(fromQString(dialog->ed_param1->text()), row.param1);
    EXPECT_EQ(fromQString(dialog->ed_param2->text()), row.param2);
    EXPECT_EQ(fromQString(dialog->m_param->toPlainText()), row.memo);
    EXPECT_EQ(dialog->rb_otherfileordir->isChecked(), row.other);
}

// Where the names land depends on the type. Beside the fields, they go to the file list for open,
// the second field for a download, the memo for clipboard text and the first field for a program.
// A copy ignores a drop beside the fields but takes one on its list, without checking the other
// choice.
INSTANTIATE_TEST_SUITE_P(
    Drops, ActionEditorDrop,
    ::testing::Values(
        DropRow{"openBeside", atOpenFileOrDir, "", "/d/one\n/d/two", "", "", "", true},
        DropRow{"editKeepsTheFirst", atRenameFileOrDir, "param1", "", "/d/one", "", "", true},
        DropRow{"copyBesideChangesNothing", atCopyFileOrDir, "", "", "", "", "", false},
        DropRow{"copyOnTheList", atCopyFileOrDir, "files", "/d/one\n/d/two", "", "", "", false},
        DropRow{"downloadFolder", atDownloadURL, "", "", "", "/d/one", "", true},
        DropRow{"textMemo", atClipboardText, "", "", "", "", "/d/one\n/d/two", false},
        DropRow{"runProgram", atRunProgram, "", "", "/d/one", "", "", false}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(ActionEditorDroppedFiles, TakesLocalFileURLsDecodedAndIgnoresOtherAddresses)
{
    QMimeData data;
    // Only file: URLs are taken, percent-decoded to UTF-8 paths; https and sftp addresses are left
    // out.
    data.setUrls({QUrl("https://example.org/x"), QUrl("file:///tmp/Gr%C3%BC%C3%9Fe/run%20me"),
                  QUrl("sftp://host/file")});
    EXPECT_EQ(ActionEditorDroppedFiles(&data), TStrArray{"/tmp/Grüße/run me"});
    QMimeData text;
    text.setText("/tmp/plain");
    // Plain text is not read as a path, so the result is empty.
    EXPECT_TRUE(ActionEditorDroppedFiles(&text).empty());
}

} // namespace
} // namespace zarnic
