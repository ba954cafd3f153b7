#pragma once

#include <cstdint>
#include <functional>

namespace zarnic {
class TKeyboardInput;
}

namespace zarnic::QRLKeyboardSimulator {

// Types key combinations into the window that has the focus. Between key events the GUI
// event loop keeps running.
class TKeyboardSimulator
{
public:
    // Delays in milliseconds before and after every key event (none when 0 or less).
    TKeyboardSimulator(TKeyboardInput &Input, int32_t DelayBefore, int32_t DelayAfter);

    void KeyDown(uint16_t Key);
    void KeyUp(uint16_t Key);
    // Modifiers: 1 Shift, 2 Alt, 4 Ctrl. Pressed Ctrl, Alt, Shift; released in the same order.
    void PressKey(int32_t Modifiers, uint16_t Key);
    // Flags: 0 press, 2 release.
    void SendKeyInput(uint32_t Flags, uint16_t Key);

    int32_t DelayBefore;
    int32_t DelayAfter;
    // How the simulator pauses (a test may record it).
    std::function<void(int32_t Milliseconds)> Sleep;

private:
    void pause(int32_t milliseconds) const;

    TKeyboardInput &m_input;
};

} // namespace zarnic::QRLKeyboardSimulator
