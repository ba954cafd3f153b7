#pragma once

#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoMatroska.h"
#include "fileinfo/QRLMediaInfoOGG.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zarnic::fuzzing {

// One run of a media reader; the first byte chooses it: 0 Ogg, 1 ASF, 2 Matroska. Each takes
// every input without an exception.
inline void RunFileInfoMediaInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return;
    std::string bytes(reinterpret_cast<const char *>(Data) + 1, Size - 1);
    const int choice = Data[0] % 3;
    if (choice == 2) {
        TMediaInfoMatroska mkv;
        mkv.ReadSource(std::make_unique<ByteSource>(std::move(bytes)));
        return;
    }
    ByteSource source{std::move(bytes)};
    if (choice == 0) {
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
