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
// directory of the chain), 2 TIFF, 3 PNG, 4 GIF, 5 BMP, 6 icon, 7 ISO base media, 8 MNG, 9 JNG,
// 10 Photoshop, 11 Targa, 12 WebP, 13 Apple icon, 14 JPEG 2000, 15 HEIF image, 16 portable
// any-map, 17 X bitmap, 18 X pixmap; and the content sniffing for every input.
inline void RunFileInfoImageInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return;
    std::string rest(reinterpret_cast<const char *>(Data) + 1, Size - 1);
    DetectImageFormatBytes(rest.substr(0, 15));
    const int selector = Data[0] % 19;
    if (selector == 7 || selector == 15) {
        TImageInfo image;
        TMediaInfoMP4 media;
        if (selector == 7)
            media.ReadSource(std::make_unique<ByteSource>(std::move(rest)));
        else
            image.ReadHEIFSource(std::make_unique<ByteSource>(std::move(rest)));
        return;
    }
    ByteSource source{std::move(rest)};
    TImageInfo info;
    try {
        switch (selector) {
        case 0:
            info.ReadJPEGSource(source);
            break;
        case 1: {
            TExifReader exif;
            exif.ReadOnlyFirstIFD = false;
            exif.ReadFromStream(source, 0);
            break;
        }
        case 2:
            info.ReadTIFFSource(source);
            break;
        case 3:
            info.ReadPNGSource(source);
            break;
        case 4:
            info.ReadGIFSource(source);
            break;
        case 5:
            info.ReadBMPSource(source);
            break;
        case 6:
            info.ReadICOSource(source);
            break;
        case 8:
            info.ReadMNGSource(source);
            break;
        case 9:
            info.ReadJNGSource(source);
            break;
        case 10:
            info.ReadPSDSource(source);
            break;
        case 11:
            info.ReadTGASource(source);
            break;
        case 12:
            info.ReadWebPSource(source);
            break;
        case 13:
            info.ReadICNSSource(source);
            break;
        case 14:
            info.ReadJPEG2000Source(source);
            break;
        case 16:
            info.ReadPNMSource(source);
            break;
        case 17:
            info.ReadXBMSource(source);
            break;
        default:
            info.ReadXPMSource(source);
            break;
        }
    } catch (const EByteSourceError &) {
        // A read past the end is how the readers report truncated data to the facade.
    }
}

} // namespace zarnic::fuzzing
