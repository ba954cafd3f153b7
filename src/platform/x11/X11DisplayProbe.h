#pragma once

#include "platform/DisplayAnswer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zarnic::x11 {

// How the X server of the display (empty: $DISPLAY) answers a connection within TimeoutMs. A
// server that accepts the connection and never answers (a stopped one) gives silent in time,
// and so does the wait as soon as Stop says so.
TXDisplayReply DisplayReply(const std::string &DisplayName, int32_t TimeoutMs,
                            const std::function<bool()> &Stop = {});

// The server of a display asked from a signal handler: where it listens is found when this is
// made, and Ask uses only async-signal-safe calls.
class TX11DisplayKnock final
{
public:
    explicit TX11DisplayKnock(const std::string &DisplayName);
    ~TX11DisplayKnock();
    TX11DisplayKnock(const TX11DisplayKnock &) = delete;
    TX11DisplayKnock &operator=(const TX11DisplayKnock &) = delete;

    // answers when a server takes a connection and replies to its opening; nothingListens when
    // none takes it (a server going down may still take one and then close it: it is asked again
    // until its socket is gone); silent when none replied within TimeoutMs.
    TXDisplayAnswer Ask(int32_t TimeoutMs) const;

private:
    struct TAddress;
    std::vector<TAddress> m_addresses;
};

} // namespace zarnic::x11
