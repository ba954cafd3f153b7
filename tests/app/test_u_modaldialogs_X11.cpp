/*
 * Drives the hotkey, action list and action editor dialogs on a real X server. Key presses come
 * from an XTestTypist, and an X11TestLock is held for each test. The fixture builds a hotkey
 * engine over X11 hotkey and keyboard layout objects, storing into a temporary folder, and records
 * error boxes as "caption|text" strings instead of showing them. Each test shows a dialog and
 * waits through the event loop until a control has the keyboard. It then types and checks the
 * dialog's fields, the engine's hotkeys, files that actions wrote and the saved hotkeys file.
 */
#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "controls/ComboBoxSpr.h"
#include "controls/MultiLineButtons.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/x11/X11HotKeyObj.h"
#include "platform/x11/X11KeyboardLayout.h"

#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// X11 headers last: their macros clash with the others.
#include "../platform/XTestTypist.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using enum QRLHotKeyActions::THotKeyType;

// Pumps events in 20 ms slices until done holds or ms pass; the last call decides, so a condition
// met on the final slice still counts.
bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class X11Editors : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The callback is set before SetLanguage(0) so that call can already use it.
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }
    void SetUp() override
    {
        // Every test needs the typist's X connection; without it the test stops here.
        ASSERT_TRUE(typist.ok()) << "needs an X server ($DISPLAY)";
        // The trailing slash lets file names be joined by plain concatenation, as in root +
        // "pressed.txt".
        root = tmp.path().toStdString() + "/";
        engine.SetLanguage(0);
        engine.fillProgramTexts();
        engine.SetFileExtensionHotKeys("znhk");
        engine.SetHotKeyStorageLocations({root});
        // The test later reads hotkeys.znhk without saving it itself.
        engine.AutoSaveAfterUpdate = true;
        engine.errorBox = [this](const std::string &c, const std::string &t) {
            boxes.push_back(c + "|" + t);
        };
    }

    // Shows the dialog and waits until the keyboard reaches the given control.
    bool focus(QDialog &dialog, QWidget *control)
    {
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        // setFocus is called only once the window is active; hasFocus then confirms that typed
        // keys reach the control.
        if (!waitFor([&] { return dialog.isActiveWindow(); }))
            return false;
        control->setFocus();
        return waitFor([&] { return control->hasFocus(); });
    }

    static void keep(QWidget &window, const char *name)
    {
        // Ten rounds of events let the dialog paint before grab; the picture must be non-null even
        // when it is not saved.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QPixmap picture = window.grab();
        ASSERT_FALSE(picture.isNull());
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            picture.save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/" + name);
    }

    // Members are built in declaration order, so the lock is taken before the typist and
    // everything after it, and released last.
    testing::X11TestLock lock;
    testing::XTestTypist typist;
    QTemporaryDir tmp;
    std::string root;
    QRLHotKeyObjects::TX11HotKeyObj hotKeys;
    TX11KeyboardLayout layout;
    // Declared after hotKeys and layout, which must exist before the engine is built from them.
    QRLHotKeyActionsSpr::THotKeyActionsObjSpr engine{hotKeys, layout};
    std::vector<std::string> boxes;
};

TEST_F(X11Editors, AHotKeyMadeInTheDialogIsRegisteredAndAPressRunsIt)
{
    THotKeyEditorDialog dialog(engine, -1, 0);
    dialog.errorBox = [this](QWidget *, const std::string &c, const std::string &t) {
        boxes.push_back(c + "|" + t);
    };
    dialog.ed_name->setText("Pressed through the dialog");
    dialog.rb_type_one->setChecked(true);
    ASSERT_TRUE(focus(dialog, dialog.cb_hotkey_vkey));

    // The key box takes the combination as it is pressed; Enter saves.
    typist.type({XK_Control_L, XK_Shift_L, XK_F11});
    // The key box shows only the key name; the modifiers land in cb_hotkey_mod.
    ASSERT_TRUE(waitFor([&] { return dialog.cb_hotkey_vkey->currentText() == "F11"; }));
    EXPECT_EQ(fromQString(dialog.cb_hotkey_mod->currentText()), "CTRL + SHIFT");
    typist.type({XK_Return});
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    ASSERT_EQ(dialog.result(), 1);
    EXPECT_TRUE(boxes.empty());

    // The dialog only collects values; the test itself passes them to AddHotKey.
    const int32_t index = engine.AddHotKey(dialog.HotKeyVKMod(), dialog.HotKeyVKKey(),
                                           dialog.HotKeyName(), dialog.HotKeyActive(),
                                           dialog.HotKeyType(), dialog.HotKeyStorageLocation());
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine.HotKeys[size_t(index)].Active) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_NE(engine.HotKeys[size_t(index)].ID, -1);
    // The action text has the form "folder > file name > content"; the press below must create
    // pressed.txt holding "yes".
    engine.AddAction(index, 0, QRLHotKeyActions::atCreateTextFile, root + " > pressed.txt > yes",
                     true, 0);

    typist.type({XK_Control_L, XK_Shift_L, XK_F11});
    EXPECT_TRUE(waitFor([&] { return fs::exists(root + "pressed.txt"); }));
    std::ifstream in(root + "pressed.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "yes");
    std::ifstream file(root + "hotkeys.znhk", std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(file), {});
    // rfind with position 0 checks that the saved file begins with this CRLF section.
    EXPECT_EQ(saved.rfind("[CTRLSHIFT-F11]\r\nname=Pressed through the dialog\r\nactive=1\r\n"
                          "type=one\r\n",
                          0),
              0u)
        << saved;
}

// A combination of ours comes on a connection of its own: a busy program may find it waiting
// only once Enter, typed after it, is in hand. The key box still takes it first.
TEST_F(X11Editors, ACombinationPressedJustBeforeEnterIsTheKeyBoxs)
{
    // A hotkey registered beforehand makes the dialog's save find the typed combination already in
    // use.
    const int32_t taken = engine.AddHotKey(2 | 4, 0x7A, "Copy things", true, hktMultipleSF, root);
    ASSERT_GE(taken, 0);
    ASSERT_NE(engine.HotKeys[size_t(taken)].ID, -1);
    THotKeyEditorDialog dialog(engine, -1, 0);
    dialog.errorBox = [this](QWidget *, const std::string &c, const std::string &t) {
        boxes.push_back(c + "|" + t);
    };
    dialog.ed_name->setText("Typed quickly");
    ASSERT_TRUE(focus(dialog, dialog.cb_hotkey_vkey));

    // Pressed and not read yet: nothing runs the event loop until Enter.
    typist.type({XK_Control_L, XK_Shift_L, XK_F11});
    // keyClick hands Enter straight to the widget, bypassing X, so the typed combination is still
    // unread when Enter arrives.
    QTest::keyClick(dialog.cb_hotkey_vkey, Qt::Key_Return);
    EXPECT_EQ(dialog.cb_hotkey_vkey->currentText(), "F11");
    EXPECT_EQ(dialog.HotKeyVKMod(), 2 | 4);
    // Save found the combination taken.
    EXPECT_TRUE(dialog.isVisible());
    // Exactly one error box, and the dialog stays open, so reject closes it.
    EXPECT_EQ(boxes.size(), 1u);
    dialog.reject();
}

// The three dialogs as the user sees them; with ZARNIC_SCREENSHOT_DIR set the pictures are
// kept there.
TEST_F(X11Editors, TheThreeDialogsShowTheirControls)
{
    // One hotkey with a list and a copy action, so each editor opens on filled fields.
    const int32_t h = engine.AddHotKey(2 | 4, 0x7A, "Copy things", true, hktMultipleSF, root);
    engine.AddActionList(h, "Documents", true);
    engine.AddAction(h, 0, QRLHotKeyActions::atCopyFileOrDir,
                     "/home/me/report.odt|/home/me/notes > %LASTDIR%", true, 1);

    THotKeyEditorDialog hotKey(engine, h, 0);
    ASSERT_TRUE(focus(hotKey, hotKey.ed_name));
    EXPECT_GT(hotKey.height(), 250);
    // The width is fixed at 400; the height is only bounded from below.
    EXPECT_EQ(hotKey.width(), 400);
    keep(hotKey, "zarnic-hotkey-editor.png");
    hotKey.reject();

    TActionListEditorDialog list(engine, h, 0);
    ASSERT_TRUE(focus(list, list.ed_name));
    keep(list, "zarnic-actionlist-editor.png");
    list.reject();

    TActionEditorDialog action(engine, h, 0, 0, 0, nullptr, true);
    action.SetActionFileFolderExists(1);
    ASSERT_TRUE(focus(action, action.cb_action));
    EXPECT_TRUE(action.rb_lastdir->isChecked());
    // The '|'-separated paths of the action show one per line.
    EXPECT_EQ(fromQString(action.m_files->toPlainText()), "/home/me/report.odt\n/home/me/notes");
    keep(action, "zarnic-action-editor.png");
    action.cb_action->SetSelectedIntId(12);
    // The change handler is called directly, as a person's pick would call it, so the form shows
    // that type's controls before the second picture.
    action.ActionComboBoxChangeProc(action.cb_action, "CREATE_TEXTFILE", 12);
    keep(action, "zarnic-action-editor-textfile.png");
    action.reject();
}

} // namespace
} // namespace zarnic
