/*
 * Activates windows, looks up the focused window and watches for native destruction over the X
 * connection Qt already holds. Each public function first asks qtDisplay for that connection and
 * takes its fallback when there is none. Activation stamps the user time on the window, then
 * either asks the window manager found through the EWMH check property or raises and focuses the
 * window itself. Destroy watching installs a native event filter that lives as long as the
 * returned object and hands the callback to the event loop once.
 */
#include "platform/x11/X11Windows.h"

#include <utility>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zarnic::x11 {

namespace {

// Null when there is no GUI application or Qt is not running on X11; every caller takes that as
// the signal to fall back.
Display *qtDisplay()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Reads a property holding exactly one window id. It returns false for a missing property, another
// type or format, or a count other than one, and then leaves value untouched. Xlib returns
// format-32 data as longs, hence the unsigned long read.
bool readWindowProperty(Display *display, Window window, Atom property, Window &value)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool ok = status == Success && type == XA_WINDOW && format == 32 && count == 1 && data;
    if (ok)
        value = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return ok;
}

// An EWMH window manager sets this root property to a non-zero window; without one nobody answers
// a _NET_ACTIVE_WINDOW request.
bool hasWindowManager(Display *display)
{
    Window check = 0;
    return readWindowProperty(display, DefaultRootWindow(display),
                              XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), check) &&
           check != 0;
}

class DestroyWatch final : public QAbstractNativeEventFilter
{
public:
    DestroyWatch(QWidget &window, std::function<void()> onDestroyed)
        : m_window(&window), m_onDestroyed(std::move(onDestroyed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DestroyWatch() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !m_window || !m_onDestroyed)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // Masking with 0x7f drops the bit X sets on events sent by another client, so a forwarded
        // destroy notice also counts.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
        if (destroyed->window != static_cast<xcb_window_t>(m_window->internalWinId()))
            return false;
        // Not from inside Qt's event dispatch: the handler may close and free the window.
        QTimer::singleShot(0, m_window.data(), std::exchange(m_onDestroyed, nullptr));
        // Returning false lets Qt see the event too. The callback was moved out above, so later
        // notices call nothing, and the timer drops the call if the widget is gone.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_onDestroyed;
};

} // namespace

std::shared_ptr<void> watchNativeWindowDestroyed(QWidget &Window,
                                                 std::function<void()> OnDestroyed)
{
    if (!qtDisplay())
        return {};
    return std::make_shared<DestroyWatch>(Window, std::move(OnDestroyed));
}

bool activateWindowWithTime(QWidget &Window, uint32_t Time)
{
    Display *display = qtDisplay();
    // A zero Time carries no user action for the window manager to weigh, and a hidden window has
    // nothing to focus, so both take Qt's path.
    if (!display || Time == 0 || !Window.isVisible()) {
        Window.raise();
        Window.activateWindow();
        return false;
    }
    const ::Window id = static_cast<::Window>(Window.winId());
    const long userTime = static_cast<long>(Time);
    // Set before the request so that a window manager comparing it with the last user interaction
    // treats the activation as user-driven.
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&userTime), 1);
    if (hasWindowManager(display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // a normal application
        event.xclient.data.l[1] = userTime;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        // Without a window manager the map is done once the server has read it, so the focus
        // can be set right away.
        XRaiseWindow(display, id);
        XSetInputFocus(display, id, RevertToParent, Time);
    }
    // Sends the buffered requests now instead of waiting for Qt's next flush.
    XFlush(display);
    return true;
}

std::string focusedWindowID()
{
    Display *display = qtDisplay();
    if (!display)
        return {};
    Window active = 0;
    // Without a window manager the property is missing, so the server's focus window is used; no
    // window or PointerRoot yields "".
    if (!readWindowProperty(display, DefaultRootWindow(display),
                            XInternAtom(display, "_NET_ACTIVE_WINDOW", False), active)) {
        int revert = 0;
        XGetInputFocus(display, &active, &revert);
    }
    if (active == 0 || active == PointerRoot)
        return {};
    return std::to_string(static_cast<unsigned long>(active));
}

} // namespace zarnic::x11
