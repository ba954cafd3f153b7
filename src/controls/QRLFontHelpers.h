#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

namespace zarnic {

// The first installed font of the monospace candidates, or Default when none is. A name
// counts only when it equals an installed family exactly (case-sensitive, whole text).
std::string FirstInstalledMonospaceFont(const std::string &Default = kNulText);
// The same choice made from a given list of installed family names.
std::string FirstInstalledMonospaceFontOf(const TStrArray &InstalledFonts,
                                          const std::string &Default = kNulText);

// The smallest point size, from 1 up, at which "Wg" in the font is at least Height pixels
// tall on the screen. Stops at a size no screen text needs and gives that size.
int32_t FontSizeForTextHeight(const std::string &FontName, int32_t Height);

} // namespace zarnic
