#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zarnic::testing {

// Moves and clicks the mouse as the user would: through XTest on a connection of its own.
class XTestPointer
{
public:
    XTestPointer() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestPointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XTestPointer(const XTestPointer &) = delete;
    XTestPointer &operator=(const XTestPointer &) = delete;

    bool ok() const { return m_display != nullptr; }
    // A press and release of the button at the screen position.
    void click(int x, int y, unsigned button = 1)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display *m_display;
};

} // namespace zarnic::testing
