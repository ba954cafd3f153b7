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

// The HotKey file a held change's text (unsealed) is for; "" when it names none.
std::string KeptChangeFileOf(std::string_view Text);

// A line of the combination holders: "combination<TAB>folder<TAB>name", the folder relative to
// the holders' own, or "combination<TAB>/folder/name" as earlier runs wrote every holder.
struct THolderLine
{
    int64_t Combination = 0;
    bool Relative = false;
    std::string Folder;
    std::string Name;
};
bool ParseHolderLine(std::string_view Line, THolderLine &Holder);

} // namespace zarnic::QRLHotKeyActions
