#pragma once

#include "platform/InstanceChannel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace zarnic::fuzzing {

// One run of the frame decoder of the single-instance channel, as a listening first instance
// meets it: a frame that decodes whole encodes back to exactly the bytes it used.
inline void RunInstanceFrameInput(const uint8_t *Data, size_t Size)
{
    const std::string_view data(reinterpret_cast<const char *>(Data), Size);
    TInstanceMessage message;
    size_t used = 0;
    if (DecodeInstanceFrame(data, message, used) == TInstanceFrameStatus::Complete &&
        EncodeInstanceFrame(message) != data.substr(0, used))
        std::abort();
    int32_t answer = 0;
    if (DecodeInstanceAnswer(data, answer) == TInstanceFrameStatus::Complete &&
        EncodeInstanceAnswer(answer) != data.substr(0, 8))
        std::abort();
}

} // namespace zarnic::fuzzing
