#pragma once

#include "fileinfo/ByteSource.h"

#include <cstdint>
#include <string_view>

namespace zarnic::imagereader {

inline const std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

inline bool fits(const ByteSource &Source, int64_t Offset, int64_t Count)
{
    return Offset >= 0 && Count >= 0 && Offset <= Source.Size() - Count;
}

// Bits per pixel of a PNG image from its bit depth and colour type.
inline int32_t pngColorDepth(int32_t BitDepth, int32_t ColorType)
{
    switch (ColorType) {
    case 2:
        return BitDepth * 3;
    case 4:
        return BitDepth * 2;
    case 6:
        return BitDepth * 4;
    default:
        return BitDepth;
    }
}

} // namespace zarnic::imagereader
