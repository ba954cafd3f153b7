#include "platform/x11/X11HotKeyObj.h"
#include "platform/x11/X11KeyboardLayout.h"

#include "../common/SilentServer.h"
#include "../common/WaitUntil.h"
#include "../common/X11GrabProbe.h"
#include "X11TestLock.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using zarnic::TX11KeyboardLayout;
using zarnic::QRLHotKeyObjects::THotKeyObj;
using zarnic::QRLHotKeyObjects::TX11HotKeyObj;

namespace {

constexpr int32_t kModAlt = 1, kModCtrl = 2, kModShift = 4;
constexpr int32_t kVkK = 'K', kVkF5 = 0x74, kVkF6 = 0x75, kVkF7 = 0x76;

using zarnic::testing::WaitUntil;

// For a press that must not arrive: long enough for one that would, on a busy machine as well.
constexpr int32_t kNoPressMs = 1000;

// A second client: types through XTest and holds grabs of its own.
class OtherClient
{
public:
    OtherClient() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display *display() const { return m_display; }

    void type(std::vector<KeySym> keys)
    {
        for (KeySym sym : keys)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), True, CurrentTime);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *it), False, CurrentTime);
        XSync(m_display, False);
    }
    bool numLockOn()
    {
        unsigned state = 0;
        XkbGetIndicatorState(m_display, XkbUseCoreKbd, &state);
        return state & 2; // the second indicator is NumLock on every standard map
    }

private:
    Display *m_display;
};

class X11HotKeyObjTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(other.display(), nullptr) << "needs an X server ($DISPLAY)";
        obj.OnHotKey = [this](THotKeyObj *, int32_t id) { pressed.push_back(id); };
    }
    zarnic::testing::X11TestLock lock;
    OtherClient other;
    TX11HotKeyObj obj;
    std::vector<int32_t> pressed;
};

TEST_F(X11HotKeyObjTest, PressReachesHandlerAlsoWithNumLockAndStopsAfterRemoval)
{
    ASSERT_TRUE(obj.isAvailable());
    const int32_t id = obj.AddHotKey(kModCtrl | kModAlt, kVkK);
    ASSERT_GE(id, 0);
    EXPECT_EQ(obj.AddHotKey(kModCtrl | kModAlt, kVkK), id);

    other.type({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_TRUE(WaitUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed[0], id);

    const bool numLockBefore = other.numLockOn();
    other.type({XK_Num_Lock});
    ASSERT_NE(other.numLockOn(), numLockBefore);
    other.type({XK_Control_L, XK_Alt_L, XK_k});
    const bool seenWithNumLock = WaitUntil([&] { return pressed.size() == 2; });
    other.type({XK_Num_Lock});
    EXPECT_TRUE(seenWithNumLock);

    // Another combination on the same key is not ours.
    other.type({XK_Control_L, XK_k});
    obj.RemoveHotKey(kModCtrl | kModAlt, kVkK);
    other.type({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_FALSE(WaitUntil([&] { return pressed.size() > 2; }, kNoPressMs));
    EXPECT_EQ(pressed, (std::vector<int32_t>{id, id}));
}

TEST_F(X11HotKeyObjTest, FunctionKeysWork)
{
    const int32_t id = obj.AddHotKey(kModCtrl | kModShift, kVkF5);
    ASSERT_GE(id, 0);
    other.type({XK_Control_L, XK_Shift_L, XK_F5});
    EXPECT_TRUE(WaitUntil([&] { return pressed.size() == 1; }));
}

// A window about to act on a key asks for the presses sent before it: they come at once,
// without the event loop.
TEST_F(X11HotKeyObjTest, PressesSentBeforeAreReportedWhenAskedFor)
{
    const int32_t id = obj.AddHotKey(kModCtrl | kModShift, kVkF7);
    ASSERT_GE(id, 0);
    other.type({XK_Control_L, XK_Shift_L, XK_F7});
    obj.takePendingPresses();
    EXPECT_EQ(pressed, std::vector<int32_t>{id});
    obj.takePendingPresses();
    EXPECT_EQ(pressed.size(), 1u);
}

// While the keyboard focus is in the recorder's window (or inside it), presses go to the
// recorder; elsewhere, when the recorder declines, and after it is cleared, to OnHotKey.
TEST_F(X11HotKeyObjTest, APressInTheRecordersWindowGoesToTheRecorder)
{
    Display *d = other.display();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // mapped at once, also under a window manager
    const Window outer =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect, &attributes);
    const Window inner = XCreateSimpleWindow(d, outer, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, inner);
    XMapWindow(d, outer);
    XSync(d, False);

    const int32_t id = obj.AddHotKey(kModCtrl | kModShift, kVkF6);
    ASSERT_GE(id, 0);
    std::string trace;
    bool take = true;
    obj.OnHotKey = [&](THotKeyObj *, int32_t) { trace += "H "; };
    obj.setKeyRecorder(outer, [&](int32_t modifiers, int32_t key) {
        trace += "R" + std::to_string(modifiers) + ":" + std::to_string(key) + " ";
        return take;
    });
    // Presses with the focus in the window and waits for what the press should give.
    const auto press = [&](Window window, const std::string &expected) {
        XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
        const size_t before = trace.size();
        other.type({XK_Control_L, XK_Shift_L, XK_F6});
        WaitUntil([&] { return trace.size() >= before + expected.size(); });
        return trace.substr(before);
    };
    EXPECT_EQ(press(outer, "R6:117 "), "R6:117 ");
    EXPECT_EQ(press(inner, "R6:117 "), "R6:117 ");
    EXPECT_EQ(press(PointerRoot, "H "), "H ");
    take = false;
    EXPECT_EQ(press(outer, "R6:117 H "), "R6:117 H ");
    take = true;
    obj.clearKeyRecorder(inner); // not the recorder's window: it stays
    EXPECT_EQ(press(outer, "R6:117 "), "R6:117 ");
    obj.clearKeyRecorder(outer);
    EXPECT_EQ(press(outer, "H "), "H ");

    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XDestroyWindow(d, outer);
    XSync(d, False);
}

// The server switches consoles on CTRL + ALT + F1..F12 and never reports those presses.
TEST_F(X11HotKeyObjTest, CombinationReservedByTheServerGivesMinusOne)
{
    EXPECT_EQ(obj.AddHotKey(kModCtrl | kModAlt, kVkF5), -1);
    EXPECT_TRUE(obj.table().empty());
}

TEST_F(X11HotKeyObjTest, CombinationGrabbedByAnotherClientGivesMinusOne)
{
    Display *d = other.display();
    const KeyCode f6 = XKeysymToKeycode(d, XK_F6);
    XGrabKey(d, f6, ControlMask | ShiftMask, DefaultRootWindow(d), False, GrabModeAsync,
             GrabModeAsync);
    XSync(d, False);

    EXPECT_EQ(obj.AddHotKey(kModCtrl | kModShift, kVkF6), -1);
    EXPECT_TRUE(obj.table().empty());
    // The refusal leaves us able to grab other keys, and the process alive.
    const int32_t id = obj.AddHotKey(kModCtrl | kModShift, kVkF7);
    EXPECT_GE(id, 0);

    XUngrabKey(d, f6, ControlMask | ShiftMask, DefaultRootWindow(d));
    XSync(d, False);
    EXPECT_GE(obj.AddHotKey(kModCtrl | kModShift, kVkF6), 0);
}

TEST_F(X11HotKeyObjTest, GrabsAreReleasedWhenTheObjectGoes)
{
    {
        TX11HotKeyObj first;
        ASSERT_GE(first.AddHotKey(kModCtrl | kModShift, kVkF7), 0);
        EXPECT_EQ(obj.AddHotKey(kModCtrl | kModShift, kVkF7), -1);
    }
    EXPECT_GE(obj.AddHotKey(kModCtrl | kModShift, kVkF7), 0);
}

TEST_F(X11HotKeyObjTest, KeyWithoutKeycodeIsRefused)
{
    // VK 0x88 has no key on any layout; it must never become a grab of every key.
    EXPECT_EQ(obj.AddHotKey(kModCtrl, 0x88), -1);
    other.type({XK_Control_L, XK_a});
    EXPECT_FALSE(WaitUntil([&] { return !pressed.empty(); }, kNoPressMs));
}

class X11KeyboardLayoutTest : public ::testing::Test
{
protected:
    zarnic::testing::X11TestLock lock;
    void TearDown() override { EXPECT_EQ(std::system("setxkbmap us"), 0); }
    // The layout object learns of the switch from the server's notes.
    static int32_t keyAfterSwitch(TX11KeyboardLayout &layout, char32_t ch, int32_t expected)
    {
        int32_t key = layout.keyOfChar(ch);
        WaitUntil([&] { return (key = layout.keyOfChar(ch)) == expected; });
        return key;
    }
};

TEST_F(X11KeyboardLayoutTest, LessThanFollowsTheLayout)
{
    ASSERT_EQ(std::system("setxkbmap us"), 0);
    TX11KeyboardLayout layout;
    ASSERT_TRUE(layout.isAvailable());
    EXPECT_EQ(layout.keyOfChar(U'<'), 0x1BC); // SHIFT + comma key
    EXPECT_EQ(layout.textOfKey(0xBC, true), "<");
    EXPECT_EQ(layout.keyOfChar(U'#'), 0x133);
    EXPECT_EQ(layout.keyOfChar(U'A'), 0x141);
    EXPECT_EQ(layout.keyOfChar(U'\u00FC'), -1);

    ASSERT_EQ(std::system("setxkbmap de"), 0);
    EXPECT_EQ(keyAfterSwitch(layout, U'<', 0xE2), 0xE2); // its own key left of Y
    EXPECT_EQ(layout.textOfKey(0xE2, false), "<");
    EXPECT_EQ(layout.textOfKey(0xE2, true), ">");
    EXPECT_EQ(layout.keyOfChar(U';'), 0x1BC);
    EXPECT_EQ(layout.keyOfChar(U'@'), 0x651); // AltGr + Q
    EXPECT_EQ(layout.keyOfChar(U'Z'), 0x15A);
    EXPECT_EQ(layout.textOfKey(layout.keyOfChar(U'\u00FC'), false), "\xC3\xBC");

    ASSERT_EQ(std::system("setxkbmap us"), 0);
    EXPECT_EQ(keyAfterSwitch(layout, U'<', 0x1BC), 0x1BC);
}

TEST_F(X11KeyboardLayoutTest, GrabFollowsKeymapChange)
{
    ASSERT_EQ(std::system("setxkbmap us"), 0);
    OtherClient other;
    TX11HotKeyObj obj;
    std::vector<int32_t> pressed;
    obj.OnHotKey = [&](THotKeyObj *, int32_t id) { pressed.push_back(id); };
    const int32_t id = obj.AddHotKey(kModCtrl, 'Z');
    ASSERT_GE(id, 0);
    ASSERT_EQ(std::system("setxkbmap de"), 0);
    // On the German map, Z sits where Y was; the grab moves there once the map change is seen.
    zarnic::testing::X11GrabProbe grabs;
    ASSERT_TRUE(WaitUntil([&] { return grabs.isHeld(kModCtrl, 'Z'); }));
    other.type({XK_Control_L, XK_z});
    EXPECT_TRUE(WaitUntil([&] { return pressed.size() == 1; }));
}

// A server that goes away must not take the program with it.
TEST(X11HotKeyObjServerLoss, LostConnectionOnlyEndsRegistration)
{
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(zarnic::testing::kReadyTimeoutMs));
    ASSERT_TRUE(server.waitForReadyRead(zarnic::testing::kReadyTimeoutMs));
    const std::string display = ":" + server.readLine().trimmed().toStdString();

    TX11HotKeyObj obj(display);
    TX11KeyboardLayout layout(display);
    ASSERT_GE(obj.AddHotKey(kModCtrl, kVkK), 0);
    server.kill();
    server.waitForFinished();
    // With the server's process ended, the next request of each finds the connection closed.
    EXPECT_EQ(obj.AddHotKey(kModCtrl, 'L'), -1);
    EXPECT_FALSE(obj.isAvailable());
    EXPECT_TRUE(obj.RemoveAllHotKeys());
    EXPECT_EQ(layout.keyOfChar(U'<'), 0x1BC); // the last map it read stays in use
    EXPECT_FALSE(layout.isAvailable());
}

} // namespace

// Without an X server nothing can be registered, and nothing breaks.
TEST(HotKeyObjWithoutDisplay, RegistrationFailsHonestly)
{
    TX11HotKeyObj obj(":97");
    EXPECT_FALSE(obj.isAvailable());
    EXPECT_EQ(obj.AddHotKey(kModCtrl | kModAlt, kVkF5), -1);
    EXPECT_TRUE(obj.RemoveHotKey(kModCtrl | kModAlt, kVkF5));
    TX11KeyboardLayout layout(":97");
    EXPECT_EQ(layout.keyOfChar(U'<'), -1);
    EXPECT_EQ(layout.textOfKey(0xBC, false), "");
}

// A display that takes the connection and never answers, as a stopped server: an object that
// registers nothing (a batch run's) never waits for it.
TEST(HotKeyObjWithSilentDisplay, OneThatRegistersNothingNeverWaitsForIt)
{
    std::string name;
    const auto display = zarnic::testing::SilentX11Display(name);
    ASSERT_TRUE(display);
    auto made = std::make_shared<std::atomic<bool>>(false);
    // Left behind if it hangs: the test then fails instead of hanging itself.
    std::thread([made, name] {
        const TX11HotKeyObj obj(name);
        *made = true;
    }).detach();
    EXPECT_TRUE(WaitUntil([&] { return made->load(); }, 5000));
}
