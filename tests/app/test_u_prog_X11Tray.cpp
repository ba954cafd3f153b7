// The tray icon of the built program in a real tray: it lies where the tray put it, inside its
// slot, and a double-click on that slot brings the main window back. A modal window open when
// the main window goes to the tray stays within the person's reach.
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

// X11 headers last: their macros clash with the others.
#include "../platform/XTestPointer.h"
#include "X11ProgramDesktop.h"
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::WaitUntil;

// The way the person sent the main window to the tray.
enum class Road { Minimised, ClosedToTheTray, StartedInTheTray };

struct TrayRow
{
    const char *tag;
    const char *host;
    QStringList hostArguments;
    Road road;
};

void PrintTo(const TrayRow &ARow, std::ostream *AOut)
{
    *AOut << ARow.tag;
}

// A window's place within its parent, and the parent's size.
struct Slot
{
    Window icon = 0;
    Window parent = 0;
    XWindowAttributes iconAt{};
    XWindowAttributes slotAt{};

    bool iconFillsTheSlotsMiddle() const
    {
        const int middleX = slotAt.width / 2, middleY = slotAt.height / 2;
        return iconAt.map_state == IsViewable && iconAt.x <= middleX &&
               iconAt.x + iconAt.width > middleX && iconAt.y <= middleY &&
               iconAt.y + iconAt.height > middleY;
    }
    std::string describe() const
    {
        std::ostringstream text;
        text << "icon " << iconAt.width << "x" << iconAt.height << "+" << iconAt.x << "+"
             << iconAt.y << " in a slot of " << slotAt.width << "x" << slotAt.height;
        return text.str();
    }
};

class X11TrayFixture : public testing::X11ProgramRun
{
protected:
    void SetUp() override
    {
        X11ProgramRun::SetUp();
        m_display = XOpenDisplay(nullptr);
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
        X11ProgramRun::TearDown();
    }

    uint64_t pidOf(Window AWindow)
    {
        const auto pid = testing::WindowProperty(m_display, AWindow, "_NET_WM_PID", XA_CARDINAL);
        return pid.empty() ? 0 : pid.front();
    }

    // The program's window that lies inside a window another client's: the tray icon in its
    // slot. Found by walking up from each window of the program.
    std::optional<Slot> embeddedIcon(uint64_t AProgram)
    {
        const std::vector<unsigned long> clients = testing::WindowProperty(
            m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST", XA_WINDOW);
        std::vector<Window> all;
        collect(DefaultRootWindow(m_display), all);
        for (const Window window : all) {
            if (pidOf(window) != AProgram)
                continue;
            Window parent = 0;
            for (Window up = parentOf(window); up != 0 && up != DefaultRootWindow(m_display);
                 up = parentOf(up)) {
                if (parent == 0)
                    parent = up;
                const bool otherClient =
                    std::find(clients.begin(), clients.end(), up) != clients.end() &&
                    pidOf(up) != AProgram;
                if (!otherClient)
                    continue;
                Slot slot;
                slot.icon = window;
                slot.parent = parent;
                if (!XGetWindowAttributes(m_display, window, &slot.iconAt) ||
                    !XGetWindowAttributes(m_display, parent, &slot.slotAt))
                    return std::nullopt;
                return slot;
            }
        }
        return std::nullopt;
    }

    // Double-clicks the middle of the slot, where a person sees the icon.
    void doubleClick(const Slot &ASlot)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, ASlot.parent, DefaultRootWindow(m_display),
                              ASlot.slotAt.width / 2, ASlot.slotAt.height / 2, &x, &y, &child);
        testing::XTestPointer pointer;
        pointer.click(x, y);
        pointer.click(x, y);
    }

    bool mainWindowShown() { return desktop->shows("Zarnic"); }

    std::string shownWindows()
    {
        std::string names;
        for (const std::string &name : desktop->windows.viewableTopLevelNames())
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        return names;
    }

    // openbox, the tray host (none for an empty name) and the program; false when openbox or
    // the tray host is missing, or a tray is there that should not be.
    bool startInATray(const TrayRow &ARow)
    {
        desktop.emplace();
        if (!desktop->ok())
            return false;
        if (*ARow.host)
            m_tray.emplace(ARow.host, ARow.hostArguments, testing::TrayHost::present,
                           std::vector<std::string>{});
        if (testing::TrayHost::present() != (*ARow.host != 0))
            return false;
        fs::create_directories(home + "/config/Morvane/Zarnic");
        std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
            << "[general]\r\nshowintrayafterclosing=1\r\n";
        m_program =
            start(ARow.road == Road::StartedInTheTray ? QStringList{"-tray"} : QStringList{});
        return true;
    }

    // The window manager minimises the program's windows, or only the main window (the one
    // that is no other's transient), as its title bar's button does; true once the main
    // window has gone.
    bool minimiseThroughTheWindowManager(bool AOnlyTheMainWindow)
    {
        const uint64_t pid = static_cast<uint64_t>(m_program->processId());
        return WaitUntil([&] {
            for (const Window window : testing::WindowProperty(
                     m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST", XA_WINDOW)) {
                Window owner = 0;
                if (pidOf(window) == pid &&
                    !(AOnlyTheMainWindow && XGetTransientForHint(m_display, window, &owner)))
                    XIconifyWindow(m_display, window, DefaultScreen(m_display));
            }
            XSync(m_display, False);
            return WaitUntil([&] { return !mainWindowShown(); }, 1000);
        });
    }

    // The icon may be moved a moment after the tray took it: the slot is clicked until the
    // window comes back, and the icon must fill the slot's middle each time.
    void doubleClickTheIconUntilTheWindowIsBack()
    {
        const uint64_t pid = static_cast<uint64_t>(m_program->processId());
        std::optional<Slot> slot;
        ASSERT_TRUE(WaitUntil([&] { return (slot = embeddedIcon(pid)).has_value(); }))
            << "no icon in the tray";
        ASSERT_TRUE(WaitUntil([&] {
            slot = embeddedIcon(pid);
            if (!slot || !slot->iconFillsTheSlotsMiddle())
                return false;
            doubleClick(*slot);
            return WaitUntil([&] { return mainWindowShown(); }, 2000);
        })) << (slot ? slot->describe() : "the icon left the tray");
    }

    Display *m_display = nullptr;
    QProcess *m_program = nullptr;

private:
    Window parentOf(Window AWindow)
    {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, AWindow, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        return parent;
    }
    void collect(Window AWindow, std::vector<Window> &AAll)
    {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, AWindow, &root, &parent, &children, &count))
            return;
        for (unsigned int i = 0; i < count; ++i) {
            AAll.push_back(children[i]);
            collect(children[i], AAll);
        }
        if (children)
            XFree(children);
    }

    std::optional<testing::X11DesktopProgram> m_tray;
};

class X11TrayIcon : public X11TrayFixture, public ::testing::WithParamInterface<TrayRow>
{
};

TEST_P(X11TrayIcon, StaysInItsSlotAndBringsTheWindowBack)
{
    const TrayRow &row = GetParam();
    ASSERT_TRUE(startInATray(row)) << "needs openbox and " << row.host;
    if (row.road != Road::StartedInTheTray) {
        ASSERT_TRUE(WaitUntil([&] { return mainWindowShown(); }));
        if (row.road == Road::ClosedToTheTray) {
            // Esc is the window's Exit, which closes it to the tray.
            ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !mainWindowShown(); }));
        } else {
            ASSERT_TRUE(minimiseThroughTheWindowManager(false));
        }
    }
    doubleClickTheIconUntilTheWindowIsBack();
}

const TrayRow kRows[] = {
    {"trayerMinimised", "trayer", {"--edge", "top", "--align", "right"}, Road::Minimised},
    {"trayerClosed", "trayer", {"--edge", "top", "--align", "right"}, Road::ClosedToTheTray},
    {"trayerStartedInTheTray", "trayer", {"--edge", "top", "--align", "right"},
     Road::StartedInTheTray},
    {"tint2Minimised", "tint2", {}, Road::Minimised},
    {"tint2StartedInTheTray", "tint2", {}, Road::StartedInTheTray},
};

INSTANTIATE_TEST_SUITE_P(Hosts, X11TrayIcon, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.tag); });

// A modal window open over the main window when the person minimises the main window: the
// window manager minimises the modal window with it, and the tray icon takes no clicks while a
// modal window is open.
struct WaitingRow
{
    const char *tag;
    TrayRow tray;
    // Opens the modal windows over the main window; their names, the top one first, or none
    // when they did not open.
    std::vector<std::string> (*open)(testing::Desktop &);
};

void PrintTo(const WaitingRow &ARow, std::ostream *AOut)
{
    *AOut << ARow.tag;
}

bool focusedWithin(testing::Desktop &ADesktop, const std::string &AName)
{
    return WaitUntil([&] { return ADesktop.windows.focusedWindowName() == AName; });
}

std::vector<std::string> openTheHotKeyEditor(testing::Desktop &ADesktop)
{
    ADesktop.typist.type({XK_Control_L, XK_n});
    if (!focusedWithin(ADesktop, "New HotKey"))
        return {};
    return {"New HotKey"};
}

// Save without a name answers with a box; the name field has the keyboard first.
std::vector<std::string> openABoxOverTheEditor(testing::Desktop &ADesktop)
{
    if (openTheHotKeyEditor(ADesktop).empty())
        return {};
    ADesktop.typist.type({XK_Control_L, XK_a});
    ADesktop.typist.type({XK_BackSpace});
    ADesktop.typist.type({XK_Return});
    if (!focusedWithin(ADesktop, "Error"))
        return {};
    return {"Error", "New HotKey"};
}

class X11TrayWaitingWindow : public X11TrayFixture, public ::testing::WithParamInterface<WaitingRow>
{
protected:
    bool isDock(Window AWindow)
    {
        const std::vector<unsigned long> types =
            testing::WindowProperty(m_display, AWindow, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        const Atom dock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        return std::find(types.begin(), types.end(), dock) != types.end();
    }

    // Viewable, with the keyboard, and above every window but the panels.
    bool reachable(const std::string &AName)
    {
        const Window focused = desktop->windows.focusedWindow();
        XWindowAttributes attributes{};
        if (focused == 0 || desktop->windows.focusedWindowName() != AName ||
            !XGetWindowAttributes(m_display, focused, &attributes) ||
            attributes.map_state != IsViewable)
            return false;
        std::vector<unsigned long> stacking = testing::WindowProperty(
            m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        stacking.erase(std::remove_if(stacking.begin(), stacking.end(),
                                      [&](unsigned long AWindow) { return isDock(AWindow); }),
                       stacking.end());
        return !stacking.empty() && stacking.back() == focused;
    }
};

// The modal window comes back for the person to finish with; the main window stays in the
// tray, whose icon brings it back once the modal window is closed.
TEST_P(X11TrayWaitingWindow, ComesBackWhileTheMainWindowGoesToTheTray)
{
    const WaitingRow &row = GetParam();
    ASSERT_TRUE(startInATray(row.tray)) << "needs openbox and " << row.tray.host;
    ASSERT_TRUE(focusedWithin(*desktop, "Zarnic"));
    const std::vector<std::string> waiting = row.open(*desktop);
    ASSERT_FALSE(waiting.empty()) << "the keyboard is with \""
                                  << desktop->windows.focusedWindowName() << "\"";

    // Qt gives a new window the keyboard once it has seen it mapped, which on a loaded machine
    // may come after the minimise and bring the windows back: then the person minimises again.
    // The window manager, the program and the tray each take their turn, hence the long wait.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return minimiseThroughTheWindowManager(true) &&
                   WaitUntil([&] { return reachable(waiting.front()) && !mainWindowShown(); },
                             5000);
        },
        90000))
        << "the keyboard is with \"" << desktop->windows.focusedWindowName()
        << "\"; shown: " << shownWindows();

    for (const std::string &name : waiting)
        ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !desktop->shows(name); }));
    EXPECT_FALSE(mainWindowShown());
    doubleClickTheIconUntilTheWindowIsBack();
}

class X11TrayWaitingWindowWithoutATray : public X11TrayFixture
{
};

// Without a tray the minimised windows are left as the person left them.
TEST_F(X11TrayWaitingWindowWithoutATray, StaysMinimisedWithItsOwner)
{
    ASSERT_TRUE(startInATray({"none", "", {}, Road::Minimised})) << "needs openbox, no tray";
    ASSERT_TRUE(focusedWithin(*desktop, "Zarnic"));
    ASSERT_FALSE(openTheHotKeyEditor(*desktop).empty());
    // Qt gives a new window the keyboard once it has seen it mapped, which would bring the
    // minimised windows back: the modifier box's list opening on Space shows that the program
    // has taken in the keys, and with them the mapping before.
    const auto windowCount = [&] { return desktop->windows.viewableTopLevelNames().size(); };
    const size_t shown = windowCount();
    desktop->typist.type({XK_Tab});
    desktop->typist.type({XK_space});
    ASSERT_TRUE(WaitUntil([&] { return windowCount() > shown; }));
    desktop->typist.type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&] { return windowCount() == shown; }));
    ASSERT_TRUE(minimiseThroughTheWindowManager(true));
    EXPECT_FALSE(WaitUntil([&] { return desktop->shows("New HotKey") || mainWindowShown(); }, 3000))
        << "shown: " << shownWindows();
}

const WaitingRow kWaitingRows[] = {
    {"trayerEditor", kRows[0], openTheHotKeyEditor},
    {"trayerBoxOverTheEditor", kRows[0], openABoxOverTheEditor},
    {"tint2Editor", kRows[3], openTheHotKeyEditor},
    {"tint2BoxOverTheEditor", kRows[3], openABoxOverTheEditor},
};

INSTANTIATE_TEST_SUITE_P(Hosts, X11TrayWaitingWindow, ::testing::ValuesIn(kWaitingRows),
                         [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
