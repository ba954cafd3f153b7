#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace zarnic::x11 {

// Raises a shown window and gives it the keyboard focus on behalf of the user action at
// server time Time (the key press that opened it), so that a window manager's focus-stealing
// prevention lets it through. Outside X11 it falls back to Qt's own activation. False when the
// window could only be asked to activate the Qt way.
bool activateWindowWithTime(QWidget &Window, uint32_t Time);

// Decimal id of the window that has the keyboard focus (the window manager's active window,
// or the focus window without one); "" when unknown or not on X11.
std::string focusedWindowID();

// Calls OnDestroyed (later, from the event loop) when another program destroys Window's
// native window, which leaves Qt believing the window is still shown. The watch ends when the
// returned object is freed; outside X11 it watches nothing.
std::shared_ptr<void> watchNativeWindowDestroyed(QWidget &Window,
                                                 std::function<void()> OnDestroyed);

} // namespace zarnic::x11
