#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarnic {

// Hands out the lines of the program's own settings and HotKey files one by one, as views into
// the text. Other programs append lines with their own break, and no stored line holds a raw CR
// or LF, so a text that holds a CR or LF ends a line at every CR LF, LF and lone CR alike; any
// other text is cut as SplitTextLines cuts it. A text ending in a break gives a last empty line.
class TTextLineReader final
{
public:
    explicit TTextLineReader(std::string_view Text);
    // False once every line was handed out.
    bool Next(std::string_view &Line);

private:
    std::string_view m_text;
    std::string m_lineBreak; // empty: every CR LF, LF and lone CR
    size_t m_from = 0;
};

} // namespace zarnic
