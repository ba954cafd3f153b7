#pragma once

#include "platform/QtText.h"

#include <cstddef>
#include <string_view>

#include <QString>

namespace zarnic {

// No text on the screen shows more bytes than this: Qt lays out the whole text to measure or
// draw it, which takes minutes and gigabytes for one of many megabytes.
constexpr size_t kMaxShownBytes = 8192;

// The text as shown: its start up to kMaxShownBytes, cut between characters, and "..." when cut.
inline QString toShownQString(std::string_view text)
{
    if (text.size() <= kMaxShownBytes)
        return toQString(text);
    size_t cut = kMaxShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return toQString(text.substr(0, cut)) + QChar(0x2026);
}

} // namespace zarnic
