#pragma once

#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLExifReader.h"
#include "fileinfo/QRLImageInfo.h"
#include "fileinfo/QRLMediaInfoMP4.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zarnic::fuzzing {

// One run of an image header reader; the first byte chooses it: 0 JPEG, 1 EXIF block (every
// directory of the chain), 2 TIFF, 3 PNG, 4 GIF, 5 BMP, 6 icon, 7 ISO base media, and the
// content sniffing for every input.
inline void RunFileInfoImageInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return;
    std::string rest(reinterpret_cast<const char *>(Data) + 1, Size - 1);
    DetectImageFormatBytes(rest.substr(0, 15));
    if (Data[0] % 8 == 7) {
        TMediaInfoMP4 media;
        media.ReadSource(std::make_unique<ByteSource>(std::move(rest)));
        return;
    }
    ByteSource source{std::move(rest)};
    TImageInfo info;
    switch (Data[0] % 8) {
    case 0: info.ReadJPEGSource(source); break;
    case 1: {
        TExifReader exif;
        exif.ReadOnlyFirstIFD = false;
        exif.ReadFromStream(source, 0);
        break;
    }
    case 2: info.ReadTIFFSource(source); break;
    case 3: info.ReadPNGSource(source); break;
    case 4: info.ReadGIFSource(source); break;
    case 5: info.ReadBMPSource(source); break;
    default: info.ReadICOSource(source); break;
    }
}

} // namespace zarnic::fuzzing
