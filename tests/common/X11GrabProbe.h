#pragma once

#include "platform/x11/X11Support.h"

#include <cstdint>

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

private:
    x11::X11Connection m_connection;
};

} // namespace zarnic::testing
