#include "platform/x11/X11DisplayProbe.h"

#include "base/BoundedCall.h"

#include <X11/Xlib.h>

namespace zarnic::x11 {

bool DisplayAnswers(const std::string &DisplayName, int32_t TimeoutMs)
{
    // Xlib has no time limit for the server's first answer.
    const TBoundedCall<bool> opened([DisplayName] {
        Display *display = XOpenDisplay(DisplayName.empty() ? nullptr : DisplayName.c_str());
        if (display)
            XCloseDisplay(display);
        return display != nullptr;
    });
    return opened.WaitFor(TimeoutMs) && opened.Answer();
}

} // namespace zarnic::x11
