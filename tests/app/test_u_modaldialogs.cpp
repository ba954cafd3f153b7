#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "controls/MultiLineButtons.h"
#include "controls/RawPanel.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../platform/RecordingHotKeyObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using QRLHotKeyActions::THotKeyActionsObj;

constexpr int32_t kCtrl = 2, kShift = 4, kAlt = 1;

std::string txt(int32_t n)
{
    return GlobalTexts.at(static_cast<size_t>(n));
}

std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The engine on the recording HotKey stand-in, with a private data folder.
class EditorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }

    void SetUp() override
    {
        char pattern[] = "/tmp/zn-editors-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        engine.SetLanguage(0);
        engine.fillProgramTexts();
        engine.SetFileExtensionHotKeys("znhk");
        engine.SetHotKeyStorageLocations({folder});
        engine.AutoSaveAfterUpdate = true;
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            engineBoxes.push_back(caption + "|" + text);
        };
    }
    void TearDown() override { fs::remove_all(folder); }

    void loadFixture()
    {
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "hotkeys.znhk");
        engine.LoadFromStorageLocations();
        hotKeys.takeTrace();
    }

    int32_t indexOf(const std::string &name) const
    {
        for (int32_t i = 0; i < engine.Count(); ++i)
            if (engine.HotKeys[static_cast<size_t>(i)].Name == name)
                return i;
        return -1;
    }

    template <typename Dialog> void recordBoxes(Dialog &dialog)
    {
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
    THotKeyEditorDialog dialog(engine, -1, 0);
    EXPECT_EQ(fromQString(dialog.windowTitle()), txt(982));
    EXPECT_EQ(fromQString(dialog.ed_name->text()), txt(982));
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), "CTRL");
    EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), "A");
    EXPECT_EQ(dialog.HotKeyVKMod(), kCtrl);
    EXPECT_EQ(dialog.HotKeyVKKey(), 'A');
    EXPECT_EQ(dialog.HotKeyType(), 2);
    EXPECT_TRUE(dialog.HotKeyActive());
    // One storage location: no choice, that folder.
    EXPECT_EQ(dialog.cb_storagelocation, nullptr);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), folder);
}

TEST_F(HotKeyEditor, AnExistingHotKeyShowsItsValuesInTheDialogsLanguage)
{
    loadFixture();
    const int32_t index = indexOf("Copy things");
    THotKeyEditorDialog dialog(engine, index, 1);
    EXPECT_EQ(fromQString(dialog.windowTitle()), txt(983));
    EXPECT_EQ(fromQString(dialog.ed_name->text()), "Copy things");
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), "STRG + SHIFT");
    EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), "F5");
    EXPECT_TRUE(dialog.rb_type_multiple_sf->isChecked());
    EXPECT_EQ(dialog.HotKeyType(), 3);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), engine.HotKeys[size_t(index)].StorageFolder);
}

TEST_F(HotKeyEditor, SeveralStorageLocationsOfferAChoice)
{
    fs::create_directories(folder + "shared");
    engine.SetHotKeyStorageLocations({folder, folder + "shared/"});
    THotKeyEditorDialog dialog(engine, -1, 0);
    ASSERT_NE(dialog.cb_storagelocation, nullptr);
    EXPECT_EQ(dialog.cb_storagelocation->count(), 2);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), folder);
    dialog.cb_storagelocation->setCurrentIndex(1);
    EXPECT_EQ(dialog.HotKeyStorageLocation(), folder + "shared/");
    engine.SetHotKeyStorageLocations({});
    EXPECT_EQ(HotKeyEditorStorageLocation(engine, -1, 0, "/opt/zarnic/"), "/opt/zarnic/");
}

struct MessageRow
{
    const char *tag;
    int32_t hotKey; // -1 new, else the fixture's "Copy things"
    std::string name;
    int32_t mod;
    int32_t key;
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
    const int32_t id = row.hotKey < 0 ? -1 : indexOf("Copy things");
    std::vector<std::string> expected;
    for (int32_t n : row.texts)
        expected.push_back(txt(n));
    EXPECT_EQ(HotKeyEditorMessages(engine, id, row.name, row.mod, row.key), expected);
}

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

TEST_F(HotKeyEditor, ShiftFoldingCatchesTheSameRegistrationSpelledTwice)
{
    engine.AddHotKey(kCtrl | kShift, 0xBA, "semicolon", true, 2, folder);
    EXPECT_EQ(HotKeyEditorMessages(engine, -1, "colon", kCtrl, 0x1BA),
              std::vector<std::string>{txt(1003)});
}

TEST_F(HotKeyEditor, SaveWithAnEmptyNameAndATakenCombinationKeepsTheDialogOpen)
{
    loadFixture();
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    dialog.ed_name->setText("   \t");
    dialog.cb_hotkey_mod->setCurrentText("CTRL + SHIFT");
    dialog.cb_hotkey_vkey->setCurrentText("F5");
    dialog.open();
    dialog.bt_save->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], txt(8) + "|" + txt(1003) + "\r\n\r\n" + txt(1002));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(HotKeyEditor, CreatingAHotKeyThroughTheDialogRegistersItAndWritesItsFile)
{
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    dialog.open();
    dialog.ed_name->setText("  Screenshots  ");
    dialog.cb_hotkey_mod->setCurrentText("CTRL + ALT");
    dialog.cb_hotkey_vkey->setCurrentText("F9");
    dialog.rb_type_one->setChecked(true);
    dialog.bt_save->click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(dialog.result(), 1);

    // What the main window does with an OK result.
    const int32_t index =
        engine.AddHotKey(dialog.HotKeyVKMod(), dialog.HotKeyVKKey(), dialog.HotKeyName(),
                         dialog.HotKeyActive(), dialog.HotKeyType(), dialog.HotKeyStorageLocation());
    ASSERT_EQ(index, 0);
    EXPECT_EQ(hotKeys.takeTrace(), "+49152:3:120 ");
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
    dialog.ed_name->setText("Busy one");
    dialog.cb_hotkeyactive->setChecked(true);
    dialog.bt_save->click();
    ASSERT_EQ(dialog.result(), 1);
    ASSERT_TRUE(engine.UpdateHotKey(dialog.HotKeyID(), dialog.HotKeyVKMod(), dialog.HotKeyVKKey(),
                                    dialog.HotKeyName(), dialog.HotKeyActive(),
                                    dialog.HotKeyType(), dialog.HotKeyStorageLocation()));
    EXPECT_EQ(hotKeys.takeTrace(), "+49154:2:118 ");
    EXPECT_NE(readFile(folder + "hotkeys.znhk").find("[CTRL-F7]\r\nname=Busy one\r\nactive=1\r\n"),
              std::string::npos);
}

TEST_F(HotKeyEditor, ARefusedRegistrationIsTheEnginesMessageNotTheEditors)
{
    hotKeys.refused.insert({kCtrl | kAlt, 0x78});
    THotKeyEditorDialog dialog(engine, -1, 0);
    recordBoxes(dialog);
    dialog.open();
    dialog.cb_hotkey_mod->setCurrentText("CTRL + ALT");
    dialog.cb_hotkey_vkey->setCurrentText("F9");
    dialog.bt_save->click();
    EXPECT_TRUE(boxes.empty());
    const int32_t index =
        engine.AddHotKey(dialog.HotKeyVKMod(), dialog.HotKeyVKKey(), dialog.HotKeyName(),
                         dialog.HotKeyActive(), dialog.HotKeyType(), dialog.HotKeyStorageLocation());
    ASSERT_EQ(engineBoxes.size(), 1u);
    ASSERT_FALSE(engine.Texts.StrHotKeyInUse.empty());
    EXPECT_NE(engineBoxes[0].find(engine.Texts.StrHotKeyInUse), std::string::npos);
    EXPECT_FALSE(engine.HotKeys[size_t(index)].Active);
}

TEST_F(HotKeyEditor, WithoutAnX11SessionTheUserIsToldOnceWhy)
{
    hotKeys.available = false;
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
    QApplication::setActiveWindow(&dialog);
    dialog.ed_name->setFocus();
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
    QTest::keyClick(dialog.cb_hotkey_vkey, row.key, row.modifiers);
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), row.modText);
    EXPECT_EQ(fromQString(dialog.cb_hotkey_vkey->currentText()), row.keyText);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyEditorKeyPress,
    ::testing::Values(
        KeyPressRow{"ctrlShiftF5", Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier,
                    "CTRL + SHIFT", "F5"},
        KeyPressRow{"altDigit", Qt::Key_7, Qt::AltModifier, "ALT", "7"},
        KeyPressRow{"plainF12KeepsTheModifiers", Qt::Key_F12, Qt::NoModifier, "CTRL", "F12"},
        KeyPressRow{"winDelete", Qt::Key_Delete, Qt::MetaModifier, "WIN", "DEL"},
        KeyPressRow{"numPad", Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, "CTRL",
                    "NUM3"},
        // Qt reports the shifted character; the box holds the key that types it.
        KeyPressRow{"shiftedPunctuation", Qt::Key_Colon, Qt::ControlModifier | Qt::ShiftModifier,
                    "CTRL + SHIFT", ";"},
        KeyPressRow{"tabMovesOn", Qt::Key_Tab, Qt::NoModifier, "CTRL", "A"}),
    [](const ::testing::TestParamInfo<KeyPressRow> &info) { return std::string(info.param.tag); });

TEST_F(HotKeyEditor, EveryControlHasANameAndTabFollowsTheVisualOrder)
{
    fs::create_directories(folder + "shared");
    engine.SetHotKeyStorageLocations({folder, folder + "shared/"});
    THotKeyEditorDialog dialog(engine, -1, 0);
    dialog.show();
    const std::vector<QWidget *> order{dialog.ed_name,          dialog.cb_hotkey_mod,
                                       dialog.cb_hotkey_vkey,   dialog.cb_storagelocation,
                                       dialog.rb_type_multiple, dialog.cb_hotkeyactive,
                                       dialog.bt_save,          dialog.bt_cancel};
    for (QWidget *w : order) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << w->metaObject()->className();
    }
    // Radio buttons of one group share one Tab stop; the checked one takes it.
    QApplication::setActiveWindow(&dialog);
    dialog.ed_name->setFocus();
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
    dialog.ed_name->setText(" \t ");
    dialog.bt_save->click();
    EXPECT_EQ(boxes, std::vector<std::string>{txt(8) + "|" + txt(736)});
    EXPECT_TRUE(dialog.isVisible());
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

} // namespace
} // namespace zarnic
