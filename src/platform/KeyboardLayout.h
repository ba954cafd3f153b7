#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// The keyboard layout as the key-combination texts need it: characters to virtual keys
// (Windows numbering, kept in memory only) and back. Implementations follow the layout the
// user switches to while the program runs.
class TKeyboardLayout
{
public:
    virtual ~TKeyboardLayout() = default;

    // The virtual key that types the character in the low byte and the shift state it needs
    // in bits 8..15 (1 SHIFT, 2 CTRL, 4 ALT; AltGr counts as CTRL + ALT); -1 when no key of the
    // layout types it or there is no layout to read.
    virtual int32_t keyOfChar(char32_t Ch) const = 0;
    // The text the key (low byte of VK) types alone, or with SHIFT when Shift is set; a dead
    // key gives its spacing character; "" when the key types nothing or is unknown.
    virtual std::string textOfKey(int32_t VK, bool Shift) const = 0;
};

} // namespace zarnic
