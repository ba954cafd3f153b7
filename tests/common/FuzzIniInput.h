#pragma once

#include "docs/QRLDocINI.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zarnic::fuzzing {

// One run of the INI document behind HotKey, action-list and settings files: parse, write, and
// parse what was written; a second write must give the same text (a save never drifts).
inline void RunIniInput(const uint8_t *Data, size_t Size)
{
    const std::string_view text(reinterpret_cast<const char *>(Data), Size);
    TDocINI first;
    first.ParseText(text);
    for (const std::string &section : first.GetSectionNames())
        (void)first.ReadStrArray(section, "actions");
    const std::string written = first.GetText();
    TDocINI second;
    second.ParseText(written);
    if (second.GetText() != written)
        std::abort();
}

} // namespace zarnic::fuzzing
