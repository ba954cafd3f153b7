#pragma once

#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoOGG.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarnic::fuzzing {

// One run of a media reader; the first byte chooses it: 0 Ogg, 1 ASF. Both take every
// input without an exception.
inline void RunFileInfoMediaInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return;
    ByteSource source{std::string(reinterpret_cast<const char *>(Data) + 1, Size - 1)};
    if (Data[0] % 2 == 0) {
        TMediaInfoOGG ogg;
        if (ogg.ReadFromStream(source) == 0) {
            ogg.GetDuration();
            ogg.GetFrameRate();
            for (const TVorbisTagFrame &frame : ogg.Frames)
                frame.GetText();
        }
    } else {
        TMediaInfoASF asf;
        asf.ReadSource(source);
    }
}

} // namespace zarnic::fuzzing
