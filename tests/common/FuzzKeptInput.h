#pragma once

// One run of the readers of the program's own kept files, as a start reads them: a held
// change's seal and the file it names, and the lines of the combination holders.
#include "engine/KeptText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zarnic::fuzzing {

inline void RunKeptInput(const uint8_t *Data, size_t Size)
{
    using namespace zarnic::QRLHotKeyActions;
    const std::string_view input(reinterpret_cast<const char *>(Data), Size);
    std::string text;
    if (UnsealKeptText(input, text))
        (void)KeptChangeFileOf(text);
    // What is sealed unseals to itself.
    std::string again;
    if (!UnsealKeptText(SealKeptText(input), again) || again != input)
        std::abort();
    THolderLine holder;
    for (std::string_view rest = input; !rest.empty();) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        (void)ParseHolderLine(rest.substr(0, end), holder);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

} // namespace zarnic::fuzzing
