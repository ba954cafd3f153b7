/*
 * Looks at the display from the test's own connection: whether another client grabs a key
 * combination, which top-level windows are viewable and their names, which window has the focus,
 * and what the window manager's client list names. Each query returns an empty result when the
 * connection has no display. Most run inside m_connection.checked, so X errors raised while
 * looking go to its trap. Names go through utf8Name, so callers compare UTF-8 whatever encoding a
 * window used.
 */
#include "X11GrabProbe.h"

#include <string>
#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zarnic::testing {

X11GrabProbe::X11GrabProbe()
{
    m_connection.open("");
}

bool X11GrabProbe::isHeld(int32_t Modifiers, int32_t Key)
{
    Display *display = m_connection.display();
    if (!display)
        return false;
    // Read on each call: the program may grab after a change of the keyboard map.
    x11::X11Keymap keymap;
    if (!keymap.load(display))
        return false;
    const uint8_t keycode = keymap.keycodeOfKey(Key);
    // Keycode 0 means the key is not on this keyboard, so nothing can hold it.
    if (keycode == 0)
        return false;
    unsigned mask = 0;
    // Modifier bits map to X masks as 1 Alt, 2 Control, 4 Shift and 8 Super, so Modifiers 6 gives
    // ControlMask | ShiftMask; Alt and Super come from the loaded map.
    for (const auto &[bit, xMask] : {std::pair<int32_t, unsigned>{1, keymap.altMask},
                                     {2, ControlMask},
                                     {4, ShiftMask},
                                     {8, keymap.superMask}})
        if (Modifiers & bit)
            mask |= xMask;
    const Window root = DefaultRootWindow(display);
    // Tries the grab itself and undoes it at once; the key counts as held when checked returns
    // false for this attempt.
    return !m_connection.checked([&] {
        XGrabKey(display, keycode, mask, root, False, GrabModeAsync, GrabModeAsync);
        XUngrabKey(display, keycode, mask, root);
    });
}

namespace {

// WM_NAME in UTF-8: the program writes it as STRING (Latin-1) or COMPOUND_TEXT when its locale
// exists on the machine, as UTF8_STRING when it does not.
std::string utf8Name(Display *display, const XTextProperty &text)
{
    const std::string raw(reinterpret_cast<const char *>(text.value), text.nitems);
    if (text.encoding == XA_STRING) {
        std::string name;
        for (const unsigned char c : raw) {
            if (c < 0x80) {
                name += static_cast<char>(c);
            } else {
                // Latin-1 bytes are code points, so each byte from 0x80 up becomes two bytes: 0xC4
                // gives 0xC3 0x84.
                name += static_cast<char>(0xC0 | (c >> 6));
                name += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return name;
    }
    // Any other encoding, UTF8_STRING among them, passes through unchanged.
    if (text.encoding != XInternAtom(display, "COMPOUND_TEXT", False))
        return raw;
    char **list = nullptr;
    int count = 0;
    XTextProperty copy = text;
    // A negative result is a conversion error; only the first string of the list is used.
    if (Xutf8TextPropertyToTextList(display, &copy, &list, &count) < Success || !list)
        return raw;
    std::string name = count > 0 ? list[0] : raw;
    XFreeStringList(list);
    return name;
}

// The name of a viewable window, or of the first named viewable window inside it: a window
// manager's frame holds the program's window a level or two down.
bool viewableName(Display *display, Window window, int depth, std::string &name)
{
    XWindowAttributes attributes{};
    // A window that is not viewable is skipped with everything inside it.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XTextProperty text{};
    if (XGetWMName(display, window, &text) && text.value) {
        name = utf8Name(display, text);
        XFree(text.value);
        return true;
    }
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    // Depth limits the descent: 3 below the root's children, and 0 for the focus window, which is
    // named only by itself.
    if (depth == 0 || !XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = viewableName(display, children[i], depth - 1, name);
    if (children)
        XFree(children);
    return found;
}

} // namespace

std::vector<std::string> X11GrabProbe::viewableTopLevelNames()
{
    std::vector<std::string> names;
    Display *display = m_connection.display();
    if (!display)
        return names;
    // A window that goes while we look is an error the trap takes; it is simply not listed.
    m_connection.checked([&] {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return;
        std::string name;
        for (unsigned i = 0; i < count; ++i)
            if (viewableName(display, children[i], 3, name))
                names.push_back(name);
        if (children)
            XFree(children);
    });
    return names;
}

std::string X11GrabProbe::focusedWindowName()
{
    std::string name;
    Display *display = m_connection.display();
    if (!display)
        return name;
    m_connection.checked([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // None (0) and PointerRoot (1) are not windows; anything above them is.
        if (focus > PointerRoot)
            viewableName(display, focus, 0, name);
    });
    return name;
}

uint64_t X11GrabProbe::focusedWindow()
{
    Display *display = m_connection.display();
    if (!display)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus > PointerRoot ? focus : 0;
}

std::vector<std::string> X11GrabProbe::managedWindowNames()
{
    std::vector<std::string> names;
    Display *display = m_connection.display();
    if (!display)
        return names;
    m_connection.checked([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // Lists up to 4096 clients; unmapped ones are included, and clients without a name are
        // skipped. With no window manager the list is unset and the result stays empty.
        XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_CLIENT_LIST", False), 0, 4096, False,
                           XA_WINDOW, &type, &format, &count, &after, &data);
        if (!data)
            return;
        const auto *windows = reinterpret_cast<const Window *>(data);
        for (unsigned long i = 0; i < count; ++i) {
            XTextProperty text{};
            if (XGetWMName(display, windows[i], &text) && text.value) {
                names.push_back(utf8Name(display, text));
                XFree(text.value);
            }
        }
        XFree(data);
    });
    return names;
}

} // namespace zarnic::testing
