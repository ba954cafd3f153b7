#pragma once

#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zarnic::testing {

// Presses keys as the user would: through XTest on a connection of its own, so that they reach
// whatever window has the keyboard focus (or the grab of a HotKey).
class XTestTypist
{
public:
    XTestTypist() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestTypist()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XTestTypist(const XTestTypist &) = delete;
    XTestTypist &operator=(const XTestTypist &) = delete;

    bool ok() const { return m_display != nullptr; }
    // Presses the keys in order and releases them in reverse.
    void type(const std::vector<KeySym> &keys)
    {
        for (KeySym sym : keys)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), True, CurrentTime);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *it), False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display *m_display;
};

} // namespace zarnic::testing
