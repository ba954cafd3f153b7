#pragma once

#include "platform/EventLoopWait.h"

#include <cstdint>
#include <functional>

namespace zarnic::testing {

// How long a test waits for a state it needs. Only a real fault gets this far, also on a busy
// machine; a test that passes never waits it out.
constexpr int32_t kReadyTimeoutMs = 30000;

// Waits for the condition with the event loop running; false when the time-out passed first.
inline bool WaitUntil(const std::function<bool()> &Done, int32_t TimeoutMs = kReadyTimeoutMs)
{
    return WaitKeepingEventsAlive(Done, TimeoutMs);
}

} // namespace zarnic::testing
