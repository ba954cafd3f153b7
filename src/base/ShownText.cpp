/*
 * Returns display text capped at kMaxShownBytes, cut between UTF-8 characters, with the ellipsis
 * appended when shortened.
 */
#include "base/ShownText.h"

#include "base/Utf8.h"

namespace zarnic {

std::string ShownText(std::string_view Text)
{
    if (Text.size() <= kMaxShownBytes)
        return std::string(Text);
    return std::string(Text.substr(0, utf8::CutLength(Text, kMaxShownBytes))) + "\xE2\x80\xA6";
}

} // namespace zarnic
