// The tray icon of the built program in a real tray: it lies where the tray put it, inside its
// slot, and a double-click on that slot brings the main window back.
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

class X11TrayIcon : public testing::X11ProgramRun, public ::testing::WithParamInterface<TrayRow>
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

    Display *m_display = nullptr;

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
};

TEST_P(X11TrayIcon, StaysInItsSlotAndBringsTheWindowBack)
{
    const TrayRow &row = GetParam();
    desktop.emplace();
    ASSERT_TRUE(desktop->ok()) << "needs openbox";
    testing::X11DesktopProgram tray(row.host, row.hostArguments, testing::TrayHost::present, {});
    ASSERT_TRUE(testing::TrayHost::present()) << "needs " << row.host;
    fs::create_directories(home + "/config/Morvane/Zarnic");
    std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
        << "[general]\r\nshowintrayafterclosing=1\r\n";

    QProcess *program = start(row.road == Road::StartedInTheTray ? QStringList{"-tray"}
                                                                   : QStringList{});
    const uint64_t pid = static_cast<uint64_t>(program->processId());
    if (row.road != Road::StartedInTheTray) {
        ASSERT_TRUE(WaitUntil([&] { return mainWindowShown(); }));
        if (row.road == Road::ClosedToTheTray) {
            // Esc is the window's Exit, which closes it to the tray.
            ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !mainWindowShown(); }));
        } else {
            ASSERT_TRUE(WaitUntil([&] {
                for (const Window window : testing::WindowProperty(
                         m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST", XA_WINDOW))
                    if (pidOf(window) == pid)
                        XIconifyWindow(m_display, window, DefaultScreen(m_display));
                XSync(m_display, False);
                return WaitUntil([&] { return !mainWindowShown(); }, 1000);
            }));
        }
    }

    std::optional<Slot> slot;
    ASSERT_TRUE(WaitUntil([&] { return (slot = embeddedIcon(pid)).has_value(); }))
        << "no icon in the tray";
    // The icon may be moved a moment after the tray took it: the slot is clicked until the
    // window comes back, and the icon must fill the slot's middle each time.
    ASSERT_TRUE(WaitUntil([&] {
        slot = embeddedIcon(pid);
        if (!slot || !slot->iconFillsTheSlotsMiddle())
            return false;
        doubleClick(*slot);
        return WaitUntil([&] { return mainWindowShown(); }, 2000);
    })) << (slot ? slot->describe() : "the icon left the tray");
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

} // namespace
} // namespace zarnic
