#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace zarnic {

// Bringing the program's own windows to the user on behalf of a key press, and what the window
// system tells about windows.
class TWindowActivation
{
public:
    virtual ~TWindowActivation() = default;
    // Raises a shown window and gives it the keyboard focus on behalf of the user action at
    // server time Time (the key press that opened it), so that a window manager's
    // focus-stealing prevention lets it through. False when the window could only be asked to
    // activate the Qt way.
    virtual bool ActivateWindow(QWidget &Window, uint32_t Time) = 0;
    // Decimal id of the window that has the keyboard focus; "" when unknown.
    virtual std::string FocusedWindowID() = 0;
    // Calls OnDestroyed (later, from the event loop) when another program destroys Window's
    // native window, which leaves Qt believing the window is still shown. The watch ends when
    // the returned object is freed; null when nothing can be watched.
    virtual std::shared_ptr<void> WatchWindowDestroyed(QWidget &Window,
                                                       std::function<void()> OnDestroyed) = 0;
};

} // namespace zarnic
