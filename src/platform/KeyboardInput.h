#pragma once

#include <cstdint>

namespace zarnic {

// Key events injected into whatever window has the keyboard focus.
class TKeyboardInput
{
public:
    virtual ~TKeyboardInput() = default;

    // Flags: 0 key press, 2 key release. Key: Windows virtual key. A key the layout does not
    // have, or a refused injection, is ignored.
    virtual void SendKeyInput(uint32_t Flags, uint16_t Key) = 0;
    // False when keys cannot be injected at all (no X11 session).
    virtual bool isAvailable() const = 0;
};

} // namespace zarnic
