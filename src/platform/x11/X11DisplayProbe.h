#pragma once

#include <cstdint>
#include <string>

namespace zarnic::x11 {

// Whether the X server of the display (empty: $DISPLAY) answers a connection within TimeoutMs.
// A server that accepts the connection and never answers (a stopped one) gives false in time.
bool DisplayAnswers(const std::string &DisplayName, int32_t TimeoutMs);

} // namespace zarnic::x11
