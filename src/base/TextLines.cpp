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

std::string OnOneLine(std::string_view Text, size_t MostChars)
{
    const auto startsChar = [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; };
    size_t chars = 0;
    size_t keptEnd = 0; // where a cut text ends before its "..."
    const size_t kept = MostChars > 3 ? MostChars - 3 : 0;
    for (size_t i = 0; i < Text.size(); ++i)
        if (startsChar(Text[i]) && ++chars == kept + 1)
            keptEnd = i;
    if (chars <= kept)
        keptEnd = Text.size();
    std::string line;
    const std::string_view shown = chars > MostChars ? Text.substr(0, keptEnd) : Text;
    line.reserve(shown.size() + 3);
    for (const char ch : shown) {
        const auto byte = static_cast<unsigned char>(ch);
        line += byte < 0x20 || byte == 0x7F ? '?' : ch;
    }
    if (chars > MostChars)
        line += "...";
    return line;
}

} // namespace zarnic
