#include "framework/QRLInstanceManager.h"
#include "platform/x11/X11Support.h"

#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QProcess>

// X11 headers last: their macros clash with the others.
#include "X11ProgramDesktop.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::WaitUntil;

// How long the window manager may take to carry out what it was asked, once the window it
// concerns is there.
constexpr int32_t kRestackMs = 5000;

constexpr int32_t kCtrlShift = 2 | 4;

// The window manager's clients, seen through a connection of the test's own that outlives
// windows going away under it.
class Clients
{
public:
    Clients() { m_connection.open(""); }
    bool ok() const { return m_connection.display() != nullptr; }

    // The managed window of that name; 0 when none is managed.
    Window named(const std::string &name)
    {
        for (unsigned long window : listed("_NET_CLIENT_LIST"))
            if (nameOf(window) == name)
                return window;
        return 0;
    }

    // Its place in the stacking order, bottom first; -1 when the window manager does not list it.
    int placeOf(Window window)
    {
        const std::vector<unsigned long> order = listed("_NET_CLIENT_LIST_STACKING");
        const auto found = std::find(order.begin(), order.end(), window);
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    }

    bool hasState(Window window, const char *state)
    {
        Display *display = m_connection.display();
        std::vector<unsigned long> states;
        m_connection.checked(
            [&] { states = testing::WindowProperty(display, window, "_NET_WM_STATE", XA_ATOM); });
        return std::find(states.begin(), states.end(), atom(state)) != states.end();
    }

    // Asked of the window manager as a taskbar or a title-bar button would.
    void minimize(Window window) { tell(window, "WM_CHANGE_STATE", {IconicState}); }
    void maximize(Window window, bool on)
    {
        tell(window, "_NET_WM_STATE",
             {on ? 1L : 0L, static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
              static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")), 1});
    }

private:
    Atom atom(const char *name) { return XInternAtom(m_connection.display(), name, False); }

    std::vector<unsigned long> listed(const char *property)
    {
        Display *display = m_connection.display();
        return testing::WindowProperty(display, DefaultRootWindow(display), property, XA_WINDOW);
    }

    std::string nameOf(Window window)
    {
        std::string name;
        Display *display = m_connection.display();
        m_connection.checked([&] {
            XTextProperty text{};
            if (XGetWMName(display, window, &text) && text.value) {
                name.assign(reinterpret_cast<const char *>(text.value), text.nitems);
                XFree(text.value);
            }
        });
        return name;
    }

    void tell(Window window, const char *message, const std::vector<long> &data)
    {
        Display *display = m_connection.display();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(message);
        event.xclient.format = 32;
        for (size_t i = 0; i < data.size() && i < 5; ++i)
            event.xclient.data.l[i] = data[i];
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display, False);
    }

    x11::X11Connection m_connection;
};

// A window of another client that asked to stay above all others, as an xterm set "always on
// top", and that a person types in.
class OnTopWindowOfAnotherClient
{
public:
    OnTopWindowOfAnotherClient() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 20, 20, 1200, 900,
                                       0, 0, 0xFFFFFF);
        XStoreName(m_display, m_window, kName);
        const Atom above = XInternAtom(m_display, "_NET_WM_STATE_ABOVE", False);
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_STATE", False),
                        XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&above), 1);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~OnTopWindowOfAnotherClient()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    OnTopWindowOfAnotherClient(const OnTopWindowOfAnotherClient &) = delete;
    OnTopWindowOfAnotherClient &operator=(const OnTopWindowOfAnotherClient &) = delete;

    Window id() const { return m_window; }

    // Asked of the window manager as a taskbar would, which it always grants.
    void takeKeyboard()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(m_display, False);
    }

    static constexpr const char *kName = "Other program";

private:
    Display *m_display;
    Window m_window = 0;
};

// The program with "Always on Top" on, under openbox with a system tray.
class X11AlwaysOnTop : public testing::X11ProgramRun
{
protected:
    void SetUp() override
    {
        X11ProgramRun::SetUp();
        fs::create_directories(home + "/config/Morvane/Zarnic");
        std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
            << "[systemintegration]\r\nalwaysontop=1\r\n";
    }

    // The first instance, once its main window is managed and it listens for later starts.
    bool startFirst()
    {
        desktop.emplace();
        tray.emplace();
        if (!desktop->ok() || !testing::TrayHost::present() || !clients.ok())
            return false;
        start({});
        const std::string socket = home + "/run/" + InstanceSocketName("ZN");
        return WaitUntil([&] { return mainWindow() != 0 && fs::exists(socket); });
    }

    Window mainWindow() { return clients.named("Zarnic"); }

    // Minimised, the main window goes to the tray: the window manager lets it go.
    bool minimizeToTray()
    {
        const Window window = mainWindow();
        if (window == 0)
            return false;
        clients.minimize(window);
        return WaitUntil([&] { return mainWindow() == 0; });
    }

    std::optional<testing::TrayHost> tray;
    Clients clients;
};

struct FailingAction
{
    const char *key; // CTRL+SHIFT and this function key
    KeySym sym;
    int32_t vk;
    const char *caption;
    std::string action; // the HotKey's one action, under the test's folder "<home>"
};

TEST_F(X11AlwaysOnTop, FromTheTrayAFailingPressShowsItsBoxAboveAnotherOnTopProgramWithTheKeyboard)
{
    const std::vector<FailingAction> rows = {
        {"F8", XK_F8, 0x77, "Error - Copy File or Folder",
         "COPY_FILEORDIR|A-FEO|<home>/gone.txt > <home>"},
        {"F9", XK_F9, 0x78, "Error - Create Text File",
         "CREATE_TEXTFILE|A-FEO|<home> > taken > text"},
        {"F10", XK_F10, 0x79, "Error - Execute Program", "RUN_PROGRAM|A|<home>/no-such-program"},
    };
    fs::create_directory(home + "/taken"); // a folder where the file should be
    {
        std::ofstream file(home + "/data/Morvane/Zarnic/hotkeys.znhk",
                           std::ios::binary | std::ios::trunc);
        for (const FailingAction &row : rows) {
            std::string action = row.action;
            for (size_t at; (at = action.find("<home>")) != std::string::npos;)
                action.replace(at, 6, home);
            file << "[CTRLSHIFT-" << row.key << "]\r\nname=Fails\r\nactive=1\r\ntype=one\r\n"
                 << "[CTRLSHIFT-" << row.key << "|AL1]\r\nname=Default\r\nactive=1\r\n"
                 << "actions|0=" << action << "\r\n";
        }
    }
    ASSERT_TRUE(startFirst()) << "needs openbox, trayer and the program's main window";
    for (const FailingAction &row : rows)
        ASSERT_TRUE(WaitUntil([&] { return desktop->windows.isHeld(kCtrlShift, row.vk); }))
            << "CTRL+SHIFT+" << row.key << " not registered";
    ASSERT_TRUE(minimizeToTray());

    OnTopWindowOfAnotherClient other;
    ASSERT_TRUE(WaitUntil([&] { return clients.placeOf(other.id()) >= 0; }));
    ASSERT_TRUE(clients.hasState(other.id(), "_NET_WM_STATE_ABOVE"));
    other.takeKeyboard();
    ASSERT_TRUE(WaitUntil([&] { return desktop->windows.focusedWindowName() == other.kName; }));

    for (const FailingAction &row : rows) {
        SCOPED_TRACE(row.caption);
        // Pressed once: a press made while the run before it ends waits for it, and one more
        // press would run as well, with a box of its own.
        desktop->typist.type({XK_Control_L, XK_Shift_L, row.sym});
        ASSERT_TRUE(WaitUntil([&] { return clients.named(row.caption) != 0; }));
        const Window box = clients.named(row.caption);
        EXPECT_TRUE(WaitUntil([&] { return clients.placeOf(box) > clients.placeOf(other.id()); },
                              kRestackMs))
            << "box at " << clients.placeOf(box) << ", the other program at "
            << clients.placeOf(other.id());
        ASSERT_TRUE(WaitUntil([&] { return desktop->windows.focusedWindowName() == row.caption; }));
        // Return answers the box, which lets the next press run.
        desktop->typist.type({XK_Return});
        ASSERT_TRUE(WaitUntil([&] { return clients.named(row.caption) == 0; }));
    }
}

TEST_F(X11AlwaysOnTop, TheMainWindowStaysOnTopThroughATrayTripMaximiseAndRestore)
{
    ASSERT_TRUE(startFirst()) << "needs openbox, trayer and the program's main window";
    ASSERT_TRUE(WaitUntil([&] { return clients.hasState(mainWindow(), "_NET_WM_STATE_ABOVE"); }));

    ASSERT_TRUE(minimizeToTray());
    // A second start brings the window back.
    QProcess *second = start({});
    ASSERT_TRUE(WaitUntil([&] { return second->state() == QProcess::NotRunning; }));
    ASSERT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(WaitUntil([&] { return mainWindow() != 0; }));
    const Window window = mainWindow();
    EXPECT_TRUE(clients.hasState(window, "_NET_WM_STATE_ABOVE")) << "back from the tray";

    clients.maximize(window, true);
    ASSERT_TRUE(
        WaitUntil([&] { return clients.hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT"); }));
    EXPECT_TRUE(clients.hasState(window, "_NET_WM_STATE_ABOVE")) << "maximised";

    clients.maximize(window, false);
    ASSERT_TRUE(
        WaitUntil([&] { return !clients.hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT"); }));
    EXPECT_TRUE(clients.hasState(window, "_NET_WM_STATE_ABOVE")) << "restored";
}

} // namespace
} // namespace zarnic
