#pragma once

#include <cstdint>
#include <functional>

namespace zarnic {

// Waits that keep the GUI event loop running, so that the program goes on answering other
// programs (clipboard requests above all) while an action waits. Without a Qt application
// they are plain sleeps.
void SleepKeepingEventsAlive(int32_t Milliseconds);
// True once the application's quit has cut a wait short, or the program was told to end: no
// wait keeps the events alive any more.
bool EventLoopsEnding();
// Waits until Done() gives true, checking every few milliseconds; false after TimeoutMs.
bool WaitKeepingEventsAlive(const std::function<bool()> &Done, int32_t TimeoutMs);

} // namespace zarnic
