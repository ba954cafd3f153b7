/*
 * Presses hot keys through XTest on a real X server and checks what the engine does next. A single
 * list runs at once, a chooser window lets the user pick among lists by keyboard, and a one-list
 * hot key takes its target folder from a file manager over D-Bus. Every list creates a text file
 * named after it in the temporary root, so a test tells which lists ran by which files exist. The
 * fixture can type key steps into the chooser from a timer that ticks inside the chooser's modal
 * loop. Before each step it waits for focus and for any running list to finish.
 */
#include "engine/ActionListWindow.h"
#include "engine/QRLHotKeyActions.h"
#include "platform/x11/X11HotKeyObj.h"

#include "../common/WaitUntil.h"
#include "../platform/PrivateSessionBus.h"
#include "../common/RecordingHotKeyObj.h"
#include "../platform/X11TestLock.h"
#include "platform/dbus/DBusFileManagerFolders.h"
#include "platform/x11/X11WindowActivation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <vector>

// X11 headers last: their macros clash with the others.
#include "../common/X11Desktop.h"
#include "../platform/XTestTypist.h"
#include <X11/Xatom.h>
#include <X11/keysym.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::QRLHotKeyObjects::TX11HotKeyObj;
using zarnic::testing::FixedKeyboardLayout;

namespace {

// Ctrl+Shift, used with F8 or F9 by every hot key here.
constexpr int32_t kCtrlShift = 2 | 4;
constexpr int32_t kVkF8 = 0x77, kVkF9 = 0x78;

using zarnic::testing::kReadyTimeoutMs;
using zarnic::testing::WaitUntil;

class X11Press : public ::testing::Test
{
protected:
    // engine is declared after hotKeys, layout and windows and is built from the first two; the
    // window activation is handed over in the body.
    X11Press() : engine(hotKeys, layout)
    {
        root = tmp.path().toStdString();
        engine.SetWindowActivation(&windows);
        engine.errorBox = [this](const std::string &c, const std::string &t) {
            boxes.push_back(c + "|" + t);
        };
    }
    // Without a display XTest cannot type, so each test stops at once.
    void SetUp() override { ASSERT_TRUE(typist.ok()) << "needs an X server ($DISPLAY)"; }

    int32_t addHotKey(int32_t type, int32_t key, const std::vector<std::string> &lists)
    {
        const int32_t index = engine.AddHotKey(kCtrlShift, key, "chooser test", true, type, root);
        for (const std::string &name : lists) {
            const int32_t list = engine.AddActionList(index, name, true);
            // The parameter "root > name.txt > x" makes the list create root/name.txt, which
            // written() checks.
            engine.AddAction(index, list, atCreateTextFile, root + " > " + name + ".txt > x", true,
                             0);
        }
        // Checked before any press, so an inactive hot key fails here rather than as a timed-out
        // wait below.
        EXPECT_TRUE(engine.HotKeys[index].Active) << "the grab of the combination";
        return index;
    }
    bool written(const std::string &name) const
    {
        return std::filesystem::exists(root + "/" + name + ".txt");
    }
    // Types each step once the chooser holds the keyboard focus; the steps run inside the
    // chooser's own modal loop.
    void whenChooserHasFocus(std::deque<std::vector<KeySym>> steps)
    {
        m_steps = std::move(steps);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The chooser is found as the active modal widget; a tick while none is open does
            // nothing.
            auto *chooser = qobject_cast<TActionListWindow *>(QApplication::activeModalWidget());
            // The clock starts at the first tick that sees a chooser and is never restarted, so
            // kReadyTimeoutMs bounds all steps together, including those sent to any later
            // chooser.
            if (chooser && !m_clock.isValid())
                m_clock.start();
            // A chooser that never gets the focus must not hold the test forever.
            if (chooser && m_clock.elapsed() > kReadyTimeoutMs) {
                noFocus = true;
                chooser->reject();
                return;
            }
            // A step is typed only when the list box has focus in the active window and no list is
            // running, so no key lands during a list run or before the chooser can take it.
            if (!chooser || !chooser->lb_actionlist->hasFocus() || !chooser->isActiveWindow() ||
                engine.RunInProgress())
                return;
            // All steps are typed, so the timer stops for good.
            if (m_steps.empty()) {
                m_timer.stop();
                return;
            }
            // Counts typed steps; two steps give chooserSeen 2.
            ++chooserSeen;
            typist.type(m_steps.front());
            m_steps.pop_front();
        });
        m_timer.start();
    }

    zarnic::testing::X11TestLock lock;
    zarnic::testing::XTestTypist typist;
    QTemporaryDir tmp;
    std::string root;
    TX11HotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    TX11WindowActivation windows;
    THotKeyActionsObj engine;
    std::vector<std::string> boxes;
    int chooserSeen = 0;
    bool noFocus = false;

private:
    std::deque<std::vector<KeySym>> m_steps;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

TEST_F(X11Press, TypeOneRunsItsListAtOnce)
{
    // Type 1 runs its only list on the press, with no chooser involved.
    addHotKey(1, kVkF8, {"single"});
    typist.type({XK_Control_L, XK_Shift_L, XK_F8});
    EXPECT_TRUE(WaitUntil([&] { return written("single"); }));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(X11Press, ChooserTakesTheFocusAndRunsTheSecondList)
{
    addHotKey(2, kVkF9, {"first", "second", "third"});
    // Down moves from the first list to the second, and Return runs it; the other two files must
    // not appear.
    whenChooserHasFocus({{XK_Down}, {XK_Return}});
    typist.type({XK_Control_L, XK_Shift_L, XK_F9});
    EXPECT_TRUE(WaitUntil([&] { return written("second"); }));
    EXPECT_FALSE(written("first"));
    EXPECT_FALSE(written("third"));
    EXPECT_GE(chooserSeen, 2);
    EXPECT_FALSE(noFocus) << "the chooser never had the keyboard focus";
    // After the pick the chooser closes, and the engine's flag must follow.
    EXPECT_TRUE(WaitUntil([&] { return !engine.ActionListWindowOpen; }));
}

TEST_F(X11Press, NestedListAndBack)
{
    const int32_t h = addHotKey(3, kVkF9, {"parent", "child", "sibling"});
    // Makes list 1 a child of list 0, after the lists were added.
    engine.HotKeys[h].ActionLists[1].Parent = 0;
    // Enter on the parent runs it and shows its child; Backspace returns with no row selected;
    // Down selects the parent, Down again the sibling, Enter picks it.
    whenChooserHasFocus({{XK_Return}, {XK_BackSpace}, {XK_Down}, {XK_Down}, {XK_Return}});
    typist.type({XK_Control_L, XK_Shift_L, XK_F9});
    EXPECT_TRUE(WaitUntil([&] { return written("sibling"); }));
    EXPECT_TRUE(written("parent"));
    // The child was shown but never picked, so its file must be absent.
    EXPECT_FALSE(written("child"));
}

// The title the window manager and other programs read from the window.
std::string nativeTitle(QWidget &window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, static_cast<Window>(window.winId()),
                           XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                           &after, &data) == Success &&
        data)
        title.assign(reinterpret_cast<char *>(data), count);
    // The buffer is allocated by Xlib, so it is freed whenever one was returned.
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return title;
}

TEST_F(X11Press, TheChooserIsCaptionedWithTheHotKeysNameAlone)
{
    // The display name is process-wide, so it is saved here and restored at the end.
    const QString displayName = QGuiApplication::applicationDisplayName();
    // With a display name set, Qt appends it to window titles, as the Other window shows; the
    // chooser must carry the hot key's name alone.
    QGuiApplication::setApplicationDisplayName("Zarnic");
    const int32_t h = addHotKey(2, kVkF9, {"first"});
    engine.HotKeys[h].Name = "Pictures ✓";
    std::string seen;
    // The replaced showChooser shows the window, reads its title and reports Rejected, so no modal
    // loop runs and no list is picked.
    engine.showChooser = [&](TActionListWindow &w) {
        w.show();
        seen = nativeTitle(w);
        return static_cast<int32_t>(QDialog::Rejected);
    };
    engine.ShowActionListWindow(h);
    QWidget other;
    other.setWindowTitle("Other");
    // winId forces a native window, so the title property exists before it is read.
    other.winId();
    EXPECT_EQ(seen, "Pictures ✓");
    EXPECT_EQ(nativeTitle(other), "Other \u2014 Zarnic") << "other windows keep the name";
    QGuiApplication::setApplicationDisplayName(displayName);
}

using zarnic::testing::WindowManager;

TEST_F(X11Press, AChooserDestroyedByAnotherProgramLetsTheNextPressOpenOne)
{
    // Under a window manager Qt is not told that its window is gone.
    WindowManager windowManager;
    ASSERT_TRUE(WindowManager::managed()) << "needs openbox";
    addHotKey(2, kVkF9, {"first", "second"});
    // Another client destroys the chooser's window; the press after it opens a new chooser.
    QTimer watcher;
    // Nonzero once the chooser's X window has been destroyed, and then holds that window's id.
    unsigned long destroyed = 0;
    QElapsedTimer since;
    bool forced = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *chooser = qobject_cast<TActionListWindow *>(QApplication::activeModalWidget());
        if (!chooser || !chooser->isVisible())
            return;
        if (destroyed) {
            // Still running its modal loop long after: end it, so that the test fails rather
            // than waits forever.
            if (since.elapsed() > 30000) {
                forced = true;
                chooser->reject();
            }
            return;
        }
        // The first visible chooser is destroyed from a separate connection, as another program
        // would do it; the id is stored first, so later ticks only watch.
        destroyed = static_cast<unsigned long>(chooser->winId());
        since.start();
        Display *other = XOpenDisplay(nullptr);
        XDestroyWindow(other, destroyed);
        XCloseDisplay(other);
    });
    watcher.start(50);
    typist.type({XK_Control_L, XK_Shift_L, XK_F9});
    ASSERT_TRUE(WaitUntil([&] { return destroyed != 0; }));
    // The engine must notice the destroyed window and end its modal loop by itself, in which case
    // forced stays false.
    EXPECT_TRUE(WaitUntil([&] { return !engine.ActionListWindowOpen; }));
    watcher.stop();
    EXPECT_FALSE(forced) << "the destroyed chooser still counted as open";
    // The next press opens a new chooser, which picks the second list.
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto *chooser = qobject_cast<TActionListWindow *>(QApplication::activeModalWidget());
        // Waiting until no list is running keeps the pick from landing while a list still runs.
        if (!chooser || !chooser->isVisible() || engine.RunInProgress())
            return;
        picker.stop();
        // Row 1 is the second list.
        chooser->lb_actionlist->setCurrentRow(1);
        chooser->ChooseSelectedItem();
    });
    picker.start(50);
    typist.type({XK_Control_L, XK_Shift_L, XK_F9});
    EXPECT_TRUE(WaitUntil([&] { return written("second"); }));
    EXPECT_FALSE(written("first"));
}

TEST_F(X11Press, TypeOneTakesItsFolderFromTheFileManagerOverDBus)
{
    zarnic::testing::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "needs dbus-daemon";
    // The lambda reports "2" as the focused window, which matters only when several windows are
    // open; below, window 2 shows folder c.
    TDBusFileManagerFolders fileManager(bus.address().toStdString(), kReadyTimeoutMs,
                                        [] { return std::string("2"); });
    engine.SetFileManagerFolders(&fileManager);
    // Setting this text makes the error box predictable; its caption is empty, as the expected
    // "|..." shows.
    engine.Texts.StrNoExplorerWindow = "No open Explorer-Window found!";
    const int32_t h = engine.AddHotKey(kCtrlShift, kVkF8, "folder", true, hktOne, root);
    // %TARGETDIR% is replaced by the chosen folder, so the place of here.txt shows where the list
    // ran.
    engine.AddAction(h, 0, atCreateTextFile, "%TARGETDIR% > here.txt > x", true, 0);
    std::vector<std::string> presets;
    // The replaced combo box records the preset it was offered and accepts it unchanged.
    engine.inputComboBox = [&](const std::string &, const std::string &, const std::string &,
                               const std::string &, const std::string &preset, const TStrArray &) {
        presets.push_back(preset);
        return preset;
    };
    QStringList urls;
    for (const char *name : {"a", "b", "c"}) {
        std::filesystem::create_directory(root + "/" + name);
        urls << QString::fromStdString("file://" + root + "/" + name);
    }
    const auto pressAndWait = [&](const std::string &folder) {
        typist.type({XK_Control_L, XK_Shift_L, XK_F8});
        return WaitUntil([&] { return std::filesystem::exists(folder + "/here.txt"); });
    };
    // No file manager: the error, nothing runs.
    typist.type({XK_Control_L, XK_Shift_L, XK_F8});
    EXPECT_TRUE(WaitUntil([&] { return !boxes.empty(); }));
    EXPECT_FALSE(std::filesystem::exists(root + "/here.txt"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"|No open Explorer-Window found!"}));
    {
        // One window showing folder b, which is taken without asking; the scope ends before the
        // three windows register.
        zarnic::testing::FileManagerStandIn one(bus.address(), {{"1", {urls[1]}}});
        ASSERT_TRUE(one.registered());
        EXPECT_TRUE(pressAndWait(root + "/b")) << "one folder: taken at once";
        EXPECT_TRUE(presets.empty());
    }
    zarnic::testing::FileManagerStandIn three(
        bus.address(), {{"1", {urls[0]}}, {"2", {urls[2]}}, {"3", {urls[1]}}});
    ASSERT_TRUE(three.registered());
    // With three windows the user is asked once, with the focused window's folder c as the preset,
    // and the accepted preset is used.
    EXPECT_TRUE(pressAndWait(root + "/c")) << "the focused window's folder is the preset";
    EXPECT_EQ(presets, (std::vector<std::string>{root + "/c"}));
}

} // namespace
