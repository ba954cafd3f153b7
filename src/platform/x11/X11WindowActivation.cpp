/*
 * Implements the window-activation interface by passing each call straight to the X11 helpers,
 * which work on Qt's own X connection and fall back to Qt, or watch nothing, without one.
 */
#include "platform/x11/X11WindowActivation.h"

#include "platform/x11/X11Windows.h"

#include <utility>

namespace zarnic {

bool TX11WindowActivation::ActivateWindow(QWidget &Window, uint32_t Time)
{
    return x11::activateWindowWithTime(Window, Time);
}

std::string TX11WindowActivation::FocusedWindowID()
{
    return x11::focusedWindowID();
}

std::shared_ptr<void> TX11WindowActivation::WatchWindowDestroyed(QWidget &Window,
                                                                 std::function<void()> OnDestroyed)
{
    return x11::watchNativeWindowDestroyed(Window, std::move(OnDestroyed));
}

} // namespace zarnic
