/*
 * Splits text into lines at any kind of break, and shortens text for one-line messages by counting
 * characters through the UTF-8 cut helpers.
 */
#include "base/TextLines.h"

#include "base/Utf8.h"

namespace zarnic {

std::string_view NextLineAtAnyBreak(std::string_view Text, size_t &From)
{
    // Past the end, every call returns empty and keeps From at Text.size() + 1, so a loop can stop
    // on From > Text.size().
    if (From > Text.size()) {
        From = Text.size() + 1;
        return {};
    }
    const size_t hit = Text.find_first_of("\r\n", From);
    const size_t end = hit == std::string_view::npos ? Text.size() : hit;
    const std::string_view line = Text.substr(From, end - From);
    // For "a\r\nb", From 0 finds the CR at 1, returns "a", and moves From to 3.
    From = end + (Text.substr(end, 2) == "\r\n" ? 2 : 1);
    return line;
}

std::string OnOneLine(std::string_view Text, size_t MostChars)
{
    const bool cut = utf8::CutLengthChars(Text, MostChars) < Text.size();
    // MostChars 3 or less keeps no characters, so the result is only "...".
    const size_t kept = MostChars > 3 ? MostChars - 3 : 0;
    const std::string_view shown = cut ? Text.substr(0, utf8::CutLengthChars(Text, kept)) : Text;
    std::string line;
    line.reserve(shown.size() + 3);
    for (const char ch : shown) {
        const auto byte = static_cast<unsigned char>(ch);
        line += byte < 0x20 || byte == 0x7F ? '?' : ch;
    }
    if (cut)
        line += "...";
    return line;
}

} // namespace zarnic
