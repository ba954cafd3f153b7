#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarnic {

// No text on the screen shows more bytes than this: a window lays out the whole text to measure
// or draw it, which takes minutes and gigabytes for one of many megabytes.
constexpr size_t kMaxShownBytes = 8192;

// The text as shown: its start up to kMaxShownBytes, cut between characters, and "…" when cut.
std::string ShownText(std::string_view Text);

} // namespace zarnic
