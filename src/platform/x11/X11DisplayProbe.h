#pragma once

#include "platform/DisplayAnswer.h"

#include <cstdint>
#include <string>

namespace zarnic::x11 {

// How the X server of the display (empty: $DISPLAY) answers a connection within TimeoutMs. A
// server that accepts the connection and never answers (a stopped one) gives silent in time.
TXDisplayReply DisplayReply(const std::string &DisplayName, int32_t TimeoutMs);

} // namespace zarnic::x11
