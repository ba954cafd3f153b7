/*
 * Identifies image formats from their leading bytes and reads size, colour depth, colour mode,
 * resolution and image count from the file headers. ReadFile clears the object and picks a reader
 * by file extension through runReader. When that reader fails, it sniffs the first 15 bytes with
 * DetectImageFormat and tries the matching reader. Each reader opens a ByteSource and fills the
 * public fields directly. The JPEG reader borrows TExifReader for resolutions, and the TIFF reader
 * walks directories recursively with one TiffWalk shared across the recursion.
 */
#include "fileinfo/QRLImageInfo.h"

#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLExifReader.h"
#include "fileinfo/ImageReaderHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace zarnic {

namespace {

using namespace imagereader;

// A directory chain longer than this is not an image file.
constexpr int32_t kMaxTiffDirectories = 100000;
// Sub-directories inside sub-directories are followed this deep, and no more directories than
// this are interpreted per file: directories that name each other cost a reader nothing more.
constexpr int kMaxSubIfdDepth = 4;
constexpr size_t kMaxTiffDirectoryReads = 64;
// BitsPerSample arrays are read up to this many bytes, that is 128 samples.
constexpr int64_t kMaxBitsPerSampleBytes = 256;
// GIF data is scanned for image descriptors in pieces of this size.
constexpr int64_t kGifScanChunk = 1024 * 1024;

// The pixel formats an icon image can have; anything else counts as a custom format.
int32_t iconPixelDepth(int32_t Bits)
{
    switch (Bits) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32: return Bits;
    default: return 0;
    }
}

// Reads 16- and 32-bit TIFF numbers in the byte order the file header names.
class TiffNumbers
{
public:
    TiffNumbers(ByteSource &Source, bool BigEndian) : m_source(Source), m_bigEndian(BigEndian) {}
    uint16_t u16(int64_t Offset) const
    {
        return m_bigEndian ? m_source.U16BE(Offset) : m_source.U16LE(Offset);
    }
    uint32_t u32(int64_t Offset) const
    {
        return m_bigEndian ? m_source.U32BE(Offset) : m_source.U32LE(Offset);
    }

private:
    ByteSource &m_source;
    bool m_bigEndian;
};

bool isHeicBrand(std::string_view Brand)
{
    for (std::string_view heic : {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs"}) {
        if (Brand == heic)
            return true;
    }
    return false;
}

TImageInfoFormat detectIsoBrand(std::string_view B, TImageInfoFormat Found)
{
    // B always holds at least 15 bytes here, so the box type at 4..7 and the brand at 8..11 exist.
    // A file that is no "ftyp" box keeps the format found so far.
    if (B.substr(4, 4) != "ftyp")
        return Found;
    const std::string_view brand = B.substr(8, 4);
    // An ISO box of size 0x18 with brand "avif" reaches case 'a' and gives iifAVIF; an unlisted
    // brand keeps Found.
    switch (B[8]) {
    case 'a': return brand == "avif" ? iifAVIF : Found;
    case 'c': return brand == "crx " ? iifCR3 : Found;
    // The HEIF container brands are plain HEIF; the HEVC brands are HEIC.
    case 'm': return brand == "mif1" || brand == "msf1" ? iifHEIF : Found;
    case 'h': return isHeicBrand(brand) ? iifHEIC : Found;
    default: return Found;
    }
}

TImageInfoFormat detectZeroLead(std::string_view B)
{
    TImageInfoFormat found = iifUnknow;
    // Byte 2 is the icon directory type: 1 for icons, 2 for cursors. The reserved word before it
    // and the high type byte after it must be zero.
    if (B[2] == 1) {
        if (B.substr(0, 4) != std::string_view("\0\0\1\0", 4))
            return found;
        found = iifICO;
    }
    if (B[2] == 2) {
        if (B.substr(0, 4) != std::string_view("\0\0\2\0", 4))
            return found;
        found = iifCUR;
    }
    // Container files of JPEG XL and JPEG 2000 start with a 12-byte signature box, told apart by
    // its box type.
    if (B[4] == 'J') {
        if (B.substr(0, 12) != std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12))
            return found;
        found = iifJXL;
    } else if (B[4] == 'j') {
        if (B.substr(0, 12) != std::string_view("\0\0\0\x0CjP  \r\n\x87\n", 12))
            return found;
        found = iifJ2K;
    }
    // A recognised ISO brand replaces whatever the checks above found.
    return detectIsoBrand(B, found);
}

} // namespace

TImageInfoFormat DetectImageFormatBytes(std::string_view B)
{
    if (B.size() < 15)
        return iifUnknow;
    const auto byte = [&](size_t I) { return static_cast<uint8_t>(B[I]); };
    switch (byte(0)) {
    case 0x00: return detectZeroLead(B);
    // TGA and XBM have no branch here and are reached only through the extension table in
    // ReadFile.
    case '!': return StartsWith(B, "! XPM2") ? iifXPM : iifUnknow;
    case '/': return StartsWith(B, "/* XPM */") ? iifXPM : iifUnknow;
    case '8': return StartsWith(B, "8BPS") ? iifPSD : iifUnknow;
    case 'B': return byte(1) == 0x4D ? iifBMP : iifUnknow;
    case 'G':
        return StartsWith(B, "GIF8") && (B[4] == '7' || B[4] == '9') && B[5] == 'a' ? iifGIF
                                                                                    : iifUnknow;
    case 'I': return StartsWith(B, std::string_view("II*\0", 4)) ? iifTIFF : iifUnknow;
    case 'M': return StartsWith(B, std::string_view("MM\0*", 4)) ? iifTIFF : iifUnknow;
    // Netpbm magic numbers: the plain and raw variant of each type share a format, and "PF" or
    // "Pf" mark float maps.
    case 'P':
        switch (B[1]) {
        case '1':
        case '4': return iifPBM;
        case '2':
        case '5': return iifPGM;
        case '3':
        case '6': return iifPPM;
        case '7': return iifPAM;
        case 'F':
        case 'f': return iifPFM;
        default: return iifUnknow;
        }
    case 'R': return StartsWith(B, "RIFF") && B.substr(8, 4) == "WEBP" ? iifWEBP : iifUnknow;
    case 'i': return StartsWith(B, "icns") ? iifICNS : iifUnknow;
    case 0x89: return StartsWith(B, kPngSignature) ? iifPNG : iifUnknow;
    case 0x8A: return StartsWith(B, "\x8AMNG\r\n\x1a\n") ? iifMNG : iifUnknow;
    case 0x8B: return StartsWith(B, "\x8BJNG\r\n\x1a\n") ? iifJNG : iifUnknow;
    // 0xFFD8 starts a JPEG; 0xFF0A starts a bare JPEG XL codestream.
    case 0xFF:
        if (byte(1) == 0xD8)
            return iifJPG;
        return byte(1) == 0x0A ? iifJXL : iifUnknow;
    default: return iifUnknow;
    }
}

TImageInfoFormat DetectImageFormat(const std::string &FileName)
{
    auto source = ByteSource::OpenFile(FileName);
    // A file shorter than 15 bytes yields fewer bytes and so iifUnknow.
    return DetectImageFormatBytes(source->ReadAt(0, 15));
}

std::string ImageColorModeToText(int32_t Mode)
{
    static const char *const kTexts[] = {
        "Unknown",          "RGB",          "CMYK",          "HSV",
        "Lab",              "YCbCr",        "YCC",           "GrayScale",
        "BlackAndWhite",    "Palette",      "TransparencyMask", "Bitmap",
        "Indexed",          "MultiChannel", "Duotone",       "CalibratedRGB",
        "WindowsColorSpace", "ProfileLinked", "ProfileEmbedded"};
    // Modes outside 1..18 map to "Unknown". The readers below store these indexes, e.g. 7 for
    // GrayScale and 9 for Palette.
    return Mode >= 1 && Mode <= 18 ? kTexts[Mode] : kTexts[0];
}

TImageInfo::TImageInfo(const std::string &AFileName)
{
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

void TImageInfo::Clear()
{
    FileName.clear();
    AspectRatioStr.clear();
    Error.clear();
    Width = Height = ColorDepth = ColorMode = 0;
    Format = iifUnknow;
    ResolutionX = ResolutionY = ImageCount = Quality = 0;
    ResolutionUnit = resolutionUnitUnknown;
    AspectRatioFactor = 0.0;
}

bool TImageInfo::runReader(TImageInfoFormat Kind, const std::string &AFileName)
{
    switch (Kind) {
    case iifJPG: return ReadJPEG(AFileName);
    case iifPNG: return ReadPNG(AFileName);
    case iifBMP: return ReadBMP(AFileName);
    case iifGIF: return ReadGIF(AFileName);
    case iifTIFF: return ReadTIFF(AFileName);
    case iifICO:
    case iifCUR: return ReadICO(AFileName);
    case iifMNG: return ReadMNG(AFileName);
    case iifJNG: return ReadJNG(AFileName);
    case iifPSD: return ReadPSD(AFileName);
    case iifTGA: return ReadTGA(AFileName);
    case iifWEBP: return ReadWebP(AFileName);
    case iifICNS: return ReadICNS(AFileName);
    case iifJ2K: return ReadJPEG2000(AFileName);
    case iifJXL: return ReadJPEGXL(AFileName);
    case iifPBM:
    case iifPGM:
    case iifPPM:
    case iifPAM:
    case iifPFM: return ReadPNM(AFileName);
    case iifXBM: return ReadXBM(AFileName);
    case iifXPM: return ReadXPM(AFileName);
    case iifAVIF:
    case iifHEIC:
    case iifHEIF:
    case iifCR3: return ReadHEIF(AFileName);
    default: return false;
    }
}

bool TImageInfo::ReadFile(const std::string &AFileName)
{
    // Several extensions share a kind: DNG and CR2 use the TIFF reader, every Netpbm name maps to
    // iifPBM, and HEIC, AVIF and CR3 map to iifHEIF. runReader sends all of these ISO kinds to the
    // same reader.
    static const std::pair<std::string_view, TImageInfoFormat> kExtensions[] = {
        {"JPG", iifJPG}, {"JPEG", iifJPG}, {"JPE", iifJPG}, {"JIF", iifJPG},   {"JFIF", iifJPG},
        {"PNG", iifPNG}, {"BMP", iifBMP},  {"DIP", iifBMP}, {"GIF", iifGIF},   {"TIFF", iifTIFF},
        {"TIF", iifTIFF}, {"DNG", iifTIFF}, {"CR2", iifTIFF}, {"ICO", iifICO}, {"CUR", iifICO},
        {"MNG", iifMNG}, {"JNG", iifJNG},  {"PSD", iifPSD}, {"PDD", iifPSD},   {"PBM", iifPBM},
        {"PGM", iifPBM}, {"PPM", iifPBM},  {"PNM", iifPBM}, {"PAM", iifPBM},   {"PFM", iifPBM},
        {"WEBP", iifWEBP}, {"ICNS", iifICNS}, {"TGA", iifTGA}, {"JP2", iifJ2K}, {"J2K", iifJ2K},
        {"J2C", iifJ2K}, {"JPC", iifJ2K},  {"JPX", iifJ2K}, {"JPM", iifJ2K},   {"JXL", iifJXL},
        {"XBM", iifXBM}, {"XPM", iifXPM},  {"HEIF", iifHEIF}, {"HEIC", iifHEIF}, {"AVIF", iifHEIF},
        {"CR3", iifHEIF}};
    bool result = false;
    Clear();
    // Anything but a regular file is refused before FileName is set.
    if (!IsRegularFilePath(AFileName))
        return false;
    FileName = AFileName;
    const std::string ext = UpperExtension(AFileName);
    try {
        for (const auto &[extension, kind] : kExtensions) {
            if (ext == extension) {
                result = runReader(kind, AFileName);
                break;
            }
        }
        // Fields that the failed reader set are not cleared before the sniffed reader runs.
        if (!result)
            result = runReader(DetectImageFormat(AFileName), AFileName);
    } catch (const std::exception &e) {
        // An exception ends both tries, result keeps its value, and the message goes to Error.
        Error = "Error [" + ExceptionClassName(e) + "]: " + e.what();
    }
    // Computed even after a failure or exception; 1920 by 1080 gives a factor of about 1.78.
    if (Width > 0 && Height > 0) {
        AspectRatioFactor = double(std::max(Width, Height)) / double(std::min(Width, Height));
        AspectRatioStr = FormatRatio(Width, Height, 2, true, ":");
    }
    return result;
}

bool TImageInfo::ReadJPEG(const std::string &AFileName)
{
    return ReadJPEGSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadPNG(const std::string &AFileName)
{
    return ReadPNGSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadBMP(const std::string &AFileName)
{
    return ReadBMPSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadGIF(const std::string &AFileName)
{
    return ReadGIFSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadTIFF(const std::string &AFileName)
{
    return ReadTIFFSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadICO(const std::string &AFileName)
{
    return ReadICOSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadJPEGSource(ByteSource &Source)
{
    const int64_t size = Source.Size();
    const int64_t end = size - 8;
    if (end <= 0 || Source.U8(0) != 0xFF || Source.U8(1) != 0xD8)
        return false;
    int64_t pos = 2;
    // p is the byte that must come before each marker code; the walk ends as soon as it is not
    // 0xFF.
    uint8_t p = Source.U8(pos++);
    // Every branch moves forward; a segment length below 2 ends the walk.
    const auto segmentEnd = [&](int64_t LengthAt, int64_t &Next) {
        if (!fits(Source, LengthAt, 2))
            return false;
        const uint16_t length = Source.U16BE(LengthAt);
        // The length field counts itself, so the next marker prefix sits at LengthAt + length.
        Next = LengthAt + length;
        return length >= 2 && Next < size;
    };
    while (pos < end && p == 0xFF) {
        const uint8_t m = Source.U8(pos++);
        int64_t next = 0;
        // Markers without a length field: TEM, the restart markers, SOI and EOI.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD9)) {
            next = pos + 1;
        } else if (m >= 0xC0 && m <= 0xC3) {
            // SOF0 to SOF3: after length (2) and precision (1) come height, width and the
            // component count, so 3 components give ColorDepth 24.
            if (!fits(Source, pos, 8))
                return false;
            Height = Source.U16BE(pos + 3);
            Width = Source.U16BE(pos + 5);
            ColorDepth = Source.U8(pos + 7) * 8;
            Format = iifJPG;
            ImageCount = 1;
            const auto pixels =
                static_cast<int32_t>(static_cast<uint32_t>(Width) * static_cast<uint32_t>(Height));
            // An estimate from file size per pixel, not an encoder setting: 1,000,000 bytes for
            // 1000 by 1000 pixels gives 1e6 / (1e6 / 1.7) * 100 = 170.
            if (pixels != 0)
                Quality = RoundEven32(double(size) / (double(pixels) / 1.7) * 100.0);
            return true;
        } else if (m == 0xE0) {
            // APP0: the 5-byte identifier and 2-byte version come behind the length, then the unit
            // at pos + 9 and the densities at pos + 10 and pos + 12. Values already set are kept,
            // so the first segment wins. Unit 0 leaves the unit unknown.
            if (!fits(Source, pos, 14) || !segmentEnd(pos, next))
                return false;
            const uint8_t unit = Source.U8(pos + 9);
            if (ResolutionUnit == resolutionUnitUnknown) {
                ResolutionUnit = unit == 1   ? resolutionUnitInch
                                 : unit == 2 ? resolutionUnitCentimeter
                                             : resolutionUnitUnknown;
            }
            if (ResolutionX == 0)
                ResolutionX = Source.U16BE(pos + 10);
            if (ResolutionY == 0)
                ResolutionY = Source.U16BE(pos + 12);
        } else if (m == 0xE1) {
            // APP1 is read only when no unit is known or the X density is 0 or 1. JFIF unit 0 with
            // density 1 followed by Exif 300/1 in inches ends as 300 dpi. pos + 2 skips the length
            // field and lands on the "Exif" header.
            if (ResolutionUnit == resolutionUnitUnknown || ResolutionX == 0 || ResolutionX == 1) {
                TExifReader exif;
                exif.ReadFromStream(Source, pos + 2);
                if (exif.XResolution > 0)
                    ResolutionX = RoundEven32(exif.XResolution);
                if (exif.YResolution > 0)
                    ResolutionY = RoundEven32(exif.YResolution);
                if (exif.XResolution > 0 || exif.YResolution > 0)
                    ResolutionUnit = exif.ResolutionUnitAsTResolutionUnit();
            }
            if (!segmentEnd(pos, next))
                return false;
        } else if (m == 0xFF) {
            next = pos;
        } else if (!segmentEnd(pos, next)) {
            return false;
        }
        if (next >= size)
            return false;
        p = Source.U8(next);
        pos = next + 1;
    }
    // The walk ended without a start-of-frame marker.
    return false;
}

bool TImageInfo::ReadPNGSource(ByteSource &Source)
{
    const int64_t size = Source.Size();
    if (size < 20 || Source.ReadExact(0, 8) != kPngSignature)
        return false;
    int64_t chunk = 8;
    // A chunk is length (4), type (4), data and a 4-byte CRC, so the next one starts length + 12
    // further on. Every chunk is visited, so a pHYs behind IHDR is still seen.
    while (fits(Source, chunk, 8)) {
        const int64_t length = Source.U32BE(chunk);
        const std::string type = Source.ReadExact(chunk + 4, 4);
        const int64_t data = chunk + 8;
        if (type == "pHYs") {
            if (!fits(Source, data, 9))
                break;
            // Unit 1 is the metre: 2835 pixels per metre times 0.0254 is 72.009, rounded to 72
            // dpi. Unit 0 leaves the resolution unset.
            if (Source.U8(data + 8) == 1) {
                ResolutionUnit = resolutionUnitInch;
                ResolutionX = RoundEven32(Source.U32BE(data) * 0.0254);
                ResolutionY = RoundEven32(Source.U32BE(data + 4) * 0.0254);
            }
        } else if (type == "IHDR") {
            if (!fits(Source, data, 13))
                break;
            Width = static_cast<int32_t>(Source.U32BE(data));
            Height = static_cast<int32_t>(Source.U32BE(data + 4));
            const int32_t depth = Source.U8(data + 8);
            const int32_t colorType = Source.U8(data + 9);
            ColorDepth = pngColorDepth(depth, colorType);
            // Colour types 0 and 4 are grey with or without alpha, 2 and 6 truecolour, and 3
            // indexed.
            if (colorType == 0 || colorType == 4)
                ColorMode = 7;
            else if (colorType == 2 || colorType == 6)
                ColorMode = 1;
            else if (colorType == 3)
                ColorMode = 9;
        }
        // A chunk that runs past the end stops the walk but keeps what was read.
        if (chunk + length + 12 > size)
            break;
        chunk += length + 12;
    }
    if (Width <= 0 || Height <= 0)
        return false;
    ImageCount = 1;
    Format = iifPNG;
    return true;
}

bool TImageInfo::ReadBMPSource(ByteSource &Source)
{
    // Needs the 14-byte file header and 40 bytes of info header behind it.
    if (!fits(Source, 0, 14) || Source.U8(0) != 'B' || Source.U8(1) != 'M' || !fits(Source, 14, 40))
        return false;
    Width = static_cast<int32_t>(Source.U32LE(18));
    // The height is signed, negative for top-down rows. It is widened before abs so that INT32_MIN
    // cannot overflow, then capped: -480 gives 480.
    const int64_t height = static_cast<int32_t>(Source.U32LE(22));
    Height = static_cast<int32_t>(std::min<int64_t>(std::abs(height), INT32_MAX));
    ColorDepth = Source.U16LE(28);
    Format = iifBMP;
    ImageCount = 1;
    Quality = 100;
    const uint32_t headerSize = Source.U32LE(14);
    // Headers larger than the 16-byte core header carry pixels per metre at 38 and 42; 3780 /
    // 39.3701 gives 96 dpi.
    if (headerSize > 16) {
        const auto x = static_cast<int32_t>(Source.U32LE(38));
        const auto y = static_cast<int32_t>(Source.U32LE(42));
        if (x > 0) {
            ResolutionX = RoundEven32(x / 39.3701);
            ResolutionUnit = resolutionUnitInch;
        }
        if (y > 0) {
            ResolutionY = RoundEven32(y / 39.3701);
            ResolutionUnit = resolutionUnitInch;
        }
    }
    // Info headers of up to 40 bytes have no colour space field and count as RGB.
    if (headerSize <= 40) {
        ColorMode = 1;
        return true;
    }
    if (!fits(Source, 54, 20))
        return false;
    // The V4/V5 colour space type holds four characters stored little-endian, so "sRGB" reads as
    // "BGRs", and 0 means calibrated RGB. An unknown value leaves ColorMode at 0.
    const std::string space = Source.ReadExact(70, 4);
    if (space == std::string_view("\0\0\0\0", 4))
        ColorMode = 15;
    else if (space == "BGRs")
        ColorMode = 1;
    else if (space == " niW")
        ColorMode = 16;
    else if (space == "KNIL")
        ColorMode = 17;
    else if (space == "DEBM")
        ColorMode = 18;
    return true;
}

bool TImageInfo::ReadGIFSource(ByteSource &Source)
{
    if (!fits(Source, 0, 13))
        return false;
    const std::string header = Source.ReadExact(0, 13);
    if (!StartsWith(header, "GIF89a") && !StartsWith(header, "GIF87a"))
        return false;
    const uint8_t packed = static_cast<uint8_t>(header[10]);
    // Packed flags at byte 10: the low three bits give the colour table size as bits per entry.
    ColorDepth = (packed & 7) + 1;
    Width = Source.U16LE(6);
    Height = Source.U16LE(8);
    int64_t pos = 13;
    // The global colour table has 2^(n+1) entries of 3 bytes, so packed 0xF7 skips 768 bytes and
    // scanning starts at 781.
    if (packed & 0x80)
        pos += 3 * (int64_t(1) << ((packed & 7) + 1));
    ColorMode = 1;
    Quality = 100;
    // Image separators at left position 0, counted chunk by chunk with two bytes of overlap.
    int32_t count = 0;
    // Each piece is read with two extra bytes but tested only at starts below kGifScanChunk, so a
    // pattern across a border is counted once. The count is a byte match and includes matching
    // bytes inside image data.
    for (; pos < Source.Size() - 2; pos += kGifScanChunk) {
        const std::string chunk = Source.ReadAt(pos, kGifScanChunk + 2);
        for (size_t i = 0; i + 2 < chunk.size() && i < size_t(kGifScanChunk); ++i) {
            if (chunk[i] == 0x2C && chunk[i + 1] == 0 && chunk[i + 2] == 0)
                ++count;
        }
    }
    // Set even when the size check below fails.
    ImageCount = count;
    if (Width <= 0 || Height <= 0)
        return false;
    Format = iifGIF;
    return true;
}

// Shared by every readIFD call for one file: the byte order and the offsets of directories already
// interpreted, which stops loops and caps the total reads.
struct TImageInfo::TiffWalk
{
    bool BigEndian;
    std::unordered_set<int64_t> Read;
};

bool TImageInfo::ReadTIFFSource(ByteSource &Source)
{
    // Reset here because readIFD only overwrites or adds to these fields.
    Width = Height = ColorDepth = ResolutionX = ResolutionY = 0;
    ResolutionUnit = resolutionUnitUnknown;
    if (!fits(Source, 0, 8))
        return false;
    const std::string header = Source.ReadExact(0, 4);
    bool bigEndian = false;
    if (header == std::string_view("II*\0", 4))
        bigEndian = false;
    else if (header == std::string_view("MM\0*", 4))
        bigEndian = true;
    else
        return false;
    const TiffNumbers numbers(Source, bigEndian);
    // The first directory offset follows the 4-byte header. Only that directory and its
    // sub-directories are interpreted; the rest of the chain is merely counted.
    const int64_t first = numbers.u32(4);
    TiffWalk walk{bigEndian, {}};
    readIFD(Source, first, walk, 0);
    // The other directories are only counted; a chain that loops or does not fit ends there.
    ImageCount = 1;
    std::unordered_set<int64_t> seen{first};
    int64_t next = 0;
    if (fits(Source, first, 2)) {
        // A 2-byte count, 12-byte entries, then the 4-byte next offset: 10 entries at offset 8 put
        // it at 130.
        const int64_t behind = first + 2 + int64_t(numbers.u16(first)) * 12;
        if (fits(Source, behind, 4))
            next = numbers.u32(behind);
    }
    while (next != 0 && seen.insert(next).second && fits(Source, next, 2)) {
        const int64_t behind = next + 2 + int64_t(numbers.u16(next)) * 12;
        if (!fits(Source, behind, 4))
            break;
        next = numbers.u32(behind);
        // Past kMaxTiffDirectories the whole file fails, not only the count.
        if (++ImageCount > kMaxTiffDirectories)
            return false;
    }
    if (Width <= 0 || Height <= 0)
        return false;
    Format = iifTIFF;
    return true;
}

void TImageInfo::readIFD(ByteSource &Source, int64_t Offset, TiffWalk &Walk, int Depth)
{
    const TiffNumbers numbers(Source, Walk.BigEndian);
    if (!fits(Source, Offset, 2) || Walk.Read.size() >= kMaxTiffDirectoryReads
        || !Walk.Read.insert(Offset).second)
        return;
    const uint16_t entries = numbers.u16(Offset);
    for (int64_t entry = Offset + 2; entry < Offset + 2 + int64_t(entries) * 12; entry += 12) {
        if (!fits(Source, entry, 12))
            return;
        const uint16_t tag = numbers.u16(entry);
        const uint16_t type = numbers.u16(entry + 2);
        const uint32_t count = numbers.u32(entry + 4);
        // v is the entry's value as one number: SHORT and LONG from the value field, RATIONAL read
        // through its offset and rounded (300/1 gives 300). Other types give 0.
        int32_t v = 0;
        if (type == 3) {
            v = numbers.u16(entry + 8);
        } else if (type == 4) {
            v = static_cast<int32_t>(numbers.u32(entry + 8));
        } else if (type == 5) {
            const int64_t at = numbers.u32(entry + 8);
            if (fits(Source, at, 8)) {
                const uint32_t num = numbers.u32(at);
                const uint32_t den = numbers.u32(at + 4);
                v = den == 0 ? 0 : RoundEven32(double(num) / double(den));
            }
        }
        switch (tag) {
        case 256: Width = v; break;
        case 257: Height = v; break;
        // One sample stores its bits in v. Several form an array of shorts, inline when they fit
        // in 4 bytes and otherwise at the offset. The low byte of each is added to ColorDepth, so
        // 8,8,8 gives 24.
        case 258:
            if (count == 1) {
                ColorDepth = v;
            } else if (count > 1) {
                const int64_t bytes = std::min(int64_t(count) * TiffTypeSize(type), kMaxBitsPerSampleBytes);
                const int64_t at = bytes <= 4 ? entry + 8 : int64_t(numbers.u32(entry + 8));
                if (!fits(Source, at, bytes))
                    break;
                for (int64_t i = 0; i + 2 <= bytes; i += 2)
                    ColorDepth += numbers.u16(at + i) & 0xFF;
            }
            break;
        case 262:
            // Photometric values 0 and 1 become BlackAndWhite, 5 CMYK, 6 YCbCr and 8 to 10 Lab.
            // Other values keep the mode.
            switch (v) {
            case 0:
            case 1: ColorMode = 8; break;
            case 2: ColorMode = 1; break;
            case 3: ColorMode = 9; break;
            case 4: ColorMode = 10; break;
            case 5: ColorMode = 2; break;
            case 6: ColorMode = 5; break;
            case 8:
            case 9:
            case 10: ColorMode = 4; break;
            default: break;
            }
            break;
        case 282: ResolutionX = v; break;
        case 283: ResolutionY = v; break;
        case 296:
            if (v == 2)
                ResolutionUnit = resolutionUnitInch;
            else if (v == 3)
                ResolutionUnit = resolutionUnitCentimeter;
            break;
        // A single SubIFD is read at this point, so it replaces fields the parent set before this
        // entry, and the parent's later entries replace its fields. The cast restores the unsigned
        // offset, so 0x80000000 stays 2147483648.
        case 330:
            if (count == 1 && Depth < kMaxSubIfdDepth)
                readIFD(Source, static_cast<uint32_t>(v), Walk, Depth + 1);
            break;
        default: break;
        }
    }
}

bool TImageInfo::ReadICOSource(ByteSource &Source)
{
    const TImageInfoFormat kind = DetectImageFormatBytes(Source.ReadAt(0, 15));
    // Content of another kind is a failure, so that the caller's sniffing finds the right reader.
    if (kind != iifICO && kind != iifCUR)
        return false;
    const int32_t count = Source.U16LE(4);
    // The 16-byte directory entries follow the 6-byte header.
    if (count == 0 || !fits(Source, 6, int64_t(count) * 16))
        return false;
    int32_t bestWidth = -1;
    int32_t bestHeight = 0;
    int32_t bestDepth = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t entry = 6 + int64_t(i) * 16;
        // A size byte of 0 stands for 256 pixels.
        int32_t width = Source.U8(entry) == 0 ? 256 : Source.U8(entry);
        int32_t height = Source.U8(entry + 1) == 0 ? 256 : Source.U8(entry + 1);
        const int64_t image = Source.U32LE(entry + 12);
        int32_t depth = 0;
        // An embedded PNG is read from its IHDR behind the signature and chunk header, with width,
        // height, depth and colour type at 16, 20, 24 and 25.
        if (fits(Source, image, 8) && Source.ReadExact(image, 8) == kPngSignature) {
            if (!fits(Source, image + 16, 10))
                return false;
            width = static_cast<int32_t>(Source.U32BE(image + 16));
            height = static_cast<int32_t>(Source.U32BE(image + 20));
            depth = pngColorDepth(Source.U8(image + 24), Source.U8(image + 25));
        } else {
            // Otherwise the image is taken as a BMP info header, whose bit count sits at 14.
            if (!fits(Source, image, 40))
                return false;
            depth = Source.U16LE(image + 14);
        }
        // The widest image wins, the first one on ties, and entry 0 is always taken because
        // bestWidth starts at -1. Entries of 16, 32 and 0 pixels report 256.
        if (width > bestWidth) {
            bestWidth = width;
            bestHeight = height;
            bestDepth = iconPixelDepth(depth);
        }
    }
    Width = bestWidth;
    Height = bestHeight;
    ColorDepth = bestDepth;
    Format = kind;
    // Counts every directory entry, not only the chosen one.
    ImageCount = count;
    Quality = 100;
    return true;
}

} // namespace zarnic
