/*
 * Types keys through the keyboard input by sending single press and release events. Each event is
 * wrapped in the configured pauses and followed by a pass of the Qt event loop when an application
 * object exists.
 */
#include "engine/QRLKeyboardSimulator.h"

#include "platform/EventLoopWait.h"
#include "platform/KeyboardInput.h"

#include <QCoreApplication>

namespace zarnic::QRLKeyboardSimulator {

namespace {
constexpr uint16_t kVkShift = 16;
constexpr uint16_t kVkControl = 17;
constexpr uint16_t kVkAlt = 18;
constexpr uint32_t kKeyUpFlag = 2;
} // namespace

TKeyboardSimulator::TKeyboardSimulator(TKeyboardInput &Input, int32_t DelayBefore,
                                       int32_t DelayAfter)
    : DelayBefore(DelayBefore), DelayAfter(DelayAfter), m_input(Input)
{
}

void TKeyboardSimulator::pause(int32_t milliseconds) const
{
    if (milliseconds <= 0)
        return;
    // A Sleep callback, when set, replaces the default wait that keeps events flowing.
    if (Sleep)
        Sleep(milliseconds);
    else
        SleepKeepingEventsAlive(milliseconds);
}

void TKeyboardSimulator::KeyDown(uint16_t Key)
{
    pause(DelayBefore);
    SendKeyInput(0, Key);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    pause(DelayAfter);
}

void TKeyboardSimulator::KeyUp(uint16_t Key)
{
    pause(DelayBefore);
    SendKeyInput(kKeyUpFlag, Key);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    pause(DelayAfter);
}

// PressKey(5, K) sends Ctrl down, Shift down, K down, K up, Ctrl up, Shift up: six events, each
// with both delays.
void TKeyboardSimulator::PressKey(int32_t Modifiers, uint16_t Key)
{
    if (Modifiers & 4)
        KeyDown(kVkControl);
    if (Modifiers & 2)
        KeyDown(kVkAlt);
    if (Modifiers & 1)
        KeyDown(kVkShift);
    KeyDown(Key);
    KeyUp(Key);
    if (Modifiers & 4)
        KeyUp(kVkControl);
    if (Modifiers & 2)
        KeyUp(kVkAlt);
    if (Modifiers & 1)
        KeyUp(kVkShift);
}

void TKeyboardSimulator::SendKeyInput(uint32_t Flags, uint16_t Key)
{
    m_input.SendKeyInput(Flags, Key);
}

} // namespace zarnic::QRLKeyboardSimulator
