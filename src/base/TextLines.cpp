#include "base/TextLines.h"

namespace zarnic {

std::string_view NextLineAtAnyBreak(std::string_view Text, size_t &From)
{
    if (From > Text.size()) {
        From = Text.size() + 1;
        return {};
    }
    const size_t hit = Text.find_first_of("\r\n", From);
    const size_t end = hit == std::string_view::npos ? Text.size() : hit;
    const std::string_view line = Text.substr(From, end - From);
    From = end + (Text.substr(end, 2) == "\r\n" ? 2 : 1);
    return line;
}

} // namespace zarnic
