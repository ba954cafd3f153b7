#pragma once

#include "WaitUntil.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// X11 headers define macros such as None: include this header last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zarnic::testing {

// The items of a window's property of 32-bit items (windows, atoms); empty when it is unset.
inline std::vector<unsigned long> WindowProperty(Display *ADisplay, Window AWindow,
                                                 const char *AName, Atom AType)
{
    std::vector<unsigned long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(ADisplay, AWindow, XInternAtom(ADisplay, AName, False), 0, 4096, False,
                       AType, &type, &format, &count, &after, &data);
    if (data) {
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        items.assign(values, values + count);
        XFree(data);
    }
    return items;
}

// A helper program of the desktop on the test's display for the length of a test, unless
// another one plays its part already. The marks it left on the root window go with it, so later
// tests see a display without it.
class X11DesktopProgram
{
public:
    X11DesktopProgram(const QString &AProgram, const QStringList &AArguments,
                      std::function<bool()> APresent, std::vector<std::string> AMarks)
        : m_present(std::move(APresent)), m_marks(std::move(AMarks))
    {
        if (m_present())
            return;
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(AProgram, AArguments);
        if (m_process.waitForStarted(5000))
            WaitUntil(m_present);
    }
    ~X11DesktopProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return;
        for (const std::string &name : m_marks)
            XDeleteProperty(display, DefaultRootWindow(display),
                            XInternAtom(display, name.c_str(), False));
        XCloseDisplay(display);
    }
    X11DesktopProgram(const X11DesktopProgram &) = delete;
    X11DesktopProgram &operator=(const X11DesktopProgram &) = delete;

    // The process started here; 0 when another one played its part already.
    qint64 processId() const { return m_process.processId(); }

private:
    std::function<bool()> m_present;
    std::vector<std::string> m_marks;
    QProcess m_process;
};

// A window manager (openbox).
class WindowManager final : public X11DesktopProgram
{
public:
    WindowManager()
        : X11DesktopProgram("openbox", {"--sm-disable"}, managed,
                            {"_NET_SUPPORTING_WM_CHECK", "_NET_ACTIVE_WINDOW"})
    {
    }

    static bool managed()
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const bool found = WindowProperty(display, DefaultRootWindow(display),
                                          "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                               .size() == 1;
        XCloseDisplay(display);
        return found;
    }

    // Whether it took on a window of another client within the time given.
    static bool managesWindowsWithin(int32_t AMilliseconds)
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const Window probe =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(display, probe);
        XSync(display, False);
        const bool taken = WaitUntil(
            [&] {
                const std::vector<unsigned long> clients = WindowProperty(
                    display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
                return std::find(clients.begin(), clients.end(), probe) != clients.end();
            },
            AMilliseconds);
        XDestroyWindow(display, probe);
        XCloseDisplay(display);
        return taken;
    }

    // It marks the screen as its own before it takes on windows, and a window mapped in between
    // may stay unmanaged: a suite that maps its windows once waits for this first.
    static void waitUntilItManagesWindows()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kReadyTimeoutMs && !managesWindowsWithin(2000))
            ;
    }
};

// A system tray that holds the programs' tray icons (trayer).
class TrayHost final : public X11DesktopProgram
{
public:
    TrayHost() : X11DesktopProgram("trayer", {"--edge", "top", "--align", "right"}, present, {}) {}

    static bool present()
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
        const bool owned =
            XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != 0;
        XCloseDisplay(display);
        return owned;
    }
};

} // namespace zarnic::testing
