/*
 * Runs action lists through the hot key engine with the real Qt clipboard and X11 keyboard input,
 * then reads what other clients see through xclip. The fixture builds each list from (type,
 * parameter) pairs and records error boxes, so tests can demand that none appeared. The waits are
 * real, so Qt timers and clipboard requests are served while RunActionList runs.
 */
#include "engine/QRLHotKeyActions.h"
#include "engine/QRLKeyboardSimulator.h"
#include "platform/qt/QtClipboard.h"
#include "platform/x11/X11KeyboardInput.h"

#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"
#include "../common/RecordingHotKeyObj.h"
#include "../platform/X11TestLock.h"
#include "../platform/XclipReader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <chrono>

using namespace zarnic;
using namespace zarnic::testing;
using namespace zarnic::QRLHotKeyActions;

namespace {

class X11Executor : public ::testing::Test
{
protected:
    // engine is declared last, so clipboard and keyboard already exist when services() hands their
    // addresses to it.
    X11Executor() : engine(hotKeyObj, layout, services())
    {
        // Each box is kept as "caption|text".
        engine.errorBox = [this](const std::string &c, const std::string &t) {
            boxes.push_back(c + "|" + t);
        };
    }
    TActionServices services()
    {
        TActionServices s;
        s.Clipboard = &clipboard;
        s.Keyboard = &keyboard;
        return s; // real waits: the event loop must keep running
    }
    THotKeyActionListRec list(std::vector<std::pair<int32_t, std::string>> rows)
    {
        THotKeyActionListRec result;
        for (auto &[type, param] : rows)
            result.Actions.push_back({type, param, true, 0});
        return result;
    }

    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    TQtClipboard clipboard;
    TX11KeyboardInput keyboard;
    TempFolder tmp;
    std::vector<std::string> boxes;
    THotKeyActionsObj engine;
};

TEST_F(X11Executor, RunLeavesTextsAndFileListsOnTheClipboard)
{
    writeBytes(tmp.path("a.txt"), "a");
    writeBytes(tmp.path("b.txt"), "b");
    EXPECT_TRUE(
        engine.RunActionList(list({{atClipboardText, "first"}, {atClipboardText, "second"}})));
    // Two text actions leave one text on the clipboard, joined with CR LF.
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING"), "first\r\nsecond");

    EXPECT_TRUE(engine.RunActionList(
        list({{atClipboardText, "text"},
              {atClipboardMoveFileOrDir, tmp.path("a.txt") + "|" + tmp.path("b.txt")}})));
    // A file list is published in three forms: the GNOME one starts with "cut" followed by
    // LF-separated URIs, the KDE cut marker is "1", and text/uri-list ends each URI with CR LF.
    const std::string uris = "file://" + tmp.path("a.txt") + "\nfile://" + tmp.path("b.txt");
    EXPECT_EQ(readClipboardWithXclip("x-special/gnome-copied-files"), "cut\n" + uris);
    EXPECT_EQ(readClipboardWithXclip("application/x-kde-cutselection"), "1");
    EXPECT_EQ(readClipboardWithXclip("text/uri-list"),
              "file://" + tmp.path("a.txt") + "\r\nfile://" + tmp.path("b.txt") + "\r\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(X11Executor, ClipboardIsServedDuringAWait)
{
    EXPECT_TRUE(engine.RunActionList(list({{atClipboardText, "served"}})));
    std::string during;
    bool whileRunning = false;
    // A second list waits; while it waits another client reads the clipboard.
    QTimer::singleShot(50, [&] {
        during = readClipboardWithXclip("UTF8_STRING");
        whileRunning = engine.RunInProgress();
    });
    EXPECT_TRUE(engine.RunActionList(list({{atWait, "1500"}})));
    EXPECT_EQ(during, "served");
    EXPECT_TRUE(whileRunning);
}

TEST_F(X11Executor, PasteTypesCtrlVIntoTheFocusedWindow)
{
    ASSERT_TRUE(keyboard.isAvailable());
    X11TestLock lock;
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    // Window focus arrives from the X server asynchronously, so the paste waits for it; otherwise
    // the typed keys could reach another window.
    WaitUntil([&] { return edit.hasFocus() && QApplication::focusWidget() == &edit; });
    ASSERT_TRUE(edit.hasFocus());
    EXPECT_TRUE(
        engine.RunActionList(list({{atClipboardText, "pasted text"}, {atClipboardPaste, ""}})));
    // The text appears only once the line edit has handled the synthesized keys, hence the second
    // wait.
    WaitUntil([&] { return !edit.text().isEmpty(); });
    EXPECT_EQ(edit.text().toStdString(), "pasted text");
}

} // namespace
