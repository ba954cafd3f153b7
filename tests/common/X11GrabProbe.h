#pragma once

#include "platform/x11/X11Support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic::testing {

// A connection of the test's own that tells whether some client holds the grab of a key
// combination, without keeping it: the grab and its release reach the server together, so a
// program grabbing at the same moment is not turned away.
class X11GrabProbe final
{
public:
    X11GrabProbe();
    bool ok() const { return m_connection.display() != nullptr; }
    // Modifiers as MOD_* bits (1 ALT, 2 CTRL, 4 SHIFT, 8 WIN), the key as a virtual key.
    bool isHeld(int32_t Modifiers, int32_t Key);
    // The names of the viewable top-level windows, as their clients set them (WM_NAME); under a
    // window manager those of the windows inside its frames.
    std::vector<std::string> viewableTopLevelNames();
    // The name of the window that has the keyboard focus; empty when it has none.
    std::string focusedWindowName();
    // The window that has the keyboard focus; 0 when none has. Tells apart two boxes of one name.
    uint64_t focusedWindow();
    // The names of the windows the window manager manages (_NET_CLIENT_LIST), oldest first.
    std::vector<std::string> managedWindowNames();

private:
    x11::X11Connection m_connection;
};

} // namespace zarnic::testing
