#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

class QFont;
class QFontMetrics;

namespace zarnic {

// Widths are pixels in the font of ACanvas; characters are code points.

// The text itself when narrower than AMaxWidth; else the longest start of it (trimmed) plus
// the marker that fits, or the shortest one tried when none fits.
std::string ShortenTextRight(const std::string &AText, int32_t AMaxWidth,
                             const QFontMetrics &ACanvas, const std::string &AMarker);
// As ShortenTextRight, keeping equal parts of the start and the end around the marker.
std::string ShortenTextMiddle(const std::string &AText, int32_t AMaxWidth,
                              const QFontMetrics &ACanvas, const std::string &AMarker);
// Greedy lines broken at single blanks; a word wider than the maximum stands alone.
TStrArray WrapTextToWidth(const std::string &AText, int32_t AMaxWidth, const QFontMetrics &ACanvas);
int32_t GetTextWidthInFont(const QFont &AFont, const std::string &AText);

// Replaces leading folders of a path by "..." until it fits (the first component stays).
std::string MinimizeFileName(const std::string &APath, int32_t AMaxWidth,
                             const QFontMetrics &ACanvas);

} // namespace zarnic
