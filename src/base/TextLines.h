#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarnic {

// The line of Text that begins at From, ending at the next CR LF, LF or lone CR alike; From
// moves past that break, or to Text.size() + 1 after the last line. A text that ends in a break
// thus gives a last empty line, as the splitters of QRLBasic do.
std::string_view NextLineAtAnyBreak(std::string_view Text, size_t &From);

// Text as it can stand in a one-line message: its control characters (line breaks among them)
// each shown as "?", and when it has more than MostChars characters, its first MostChars - 3
// cut between characters and followed by "...".
std::string OnOneLine(std::string_view Text, size_t MostChars);

} // namespace zarnic
