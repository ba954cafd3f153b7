#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::QRLHotKeyActions {

// The most a file the program keeps for itself (a held change, the combination holders) may
// hold: far above what it writes, far below what would make a start wait.
inline constexpr int64_t kKeptFileMaxBytes = 64ll << 20;

// A held change as kept on disk: a first section whose check sum covers every byte after it,
// so that a copy cut short or changed anywhere is told from one written whole.
std::string SealKeptText(std::string_view Text);
// The text SealKeptText was given; false for one without the seal or whose bytes differ.
bool UnsealKeptText(std::string_view Sealed, std::string &Text);

} // namespace zarnic::QRLHotKeyActions
