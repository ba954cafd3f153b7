/*
 * Reads image headers in the chunked and boxed formats: MNG, JNG, PSD, TGA, WebP, ICNS, JPEG 2000
 * and the HEIF family. Each file-name reader opens a ByteSource and hands it to the matching
 * Source reader, which reads fixed offsets with the local big- and little-endian helpers and fills
 * the public fields of TImageInfo. ICNS and JPEG 2000 walk chunk or box lists, with caps on the
 * walk length so a looping or huge list ends. HEIF is handed to the MP4 reader, and its major
 * brand picks the format. A reader that returns false may already have set some fields.
 */
#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/ImageReaderHelpers.h"
#include "fileinfo/QRLImageInfo.h"
#include "fileinfo/QRLMediaInfoMP4.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarnic {

namespace {

using namespace imagereader;

// Walks longer than this are not image files.
constexpr int32_t kMaxIcnsChunks = 10000;
// The box counter is shared by the outer walk and every nested walk, so this caps the whole JPEG
// 2000 read, not each level.
constexpr int32_t kMaxJpeg2000Boxes = 100000;

// The caller makes sure bytes At to At + 3 exist; no bounds are checked here.
uint32_t le32(std::string_view B, size_t At)
{
    return uint32_t(uint8_t(B[At])) | uint32_t(uint8_t(B[At + 1])) << 8 |
           uint32_t(uint8_t(B[At + 2])) << 16 | uint32_t(uint8_t(B[At + 3])) << 24;
}

uint32_t be32(std::string_view B, size_t At)
{
    return uint32_t(uint8_t(B[At])) << 24 | uint32_t(uint8_t(B[At + 1])) << 16 |
           uint32_t(uint8_t(B[At + 2])) << 8 | uint32_t(uint8_t(B[At + 3]));
}

uint32_t be16(std::string_view B, size_t At)
{
    return uint32_t(uint8_t(B[At])) << 8 | uint32_t(uint8_t(B[At + 1]));
}

struct IcnsChunkKind
{
    std::string_view type;
    int32_t width;
    int32_t height;
    int32_t depth; // -1: from the embedded PNG header
};

// Matched by exact four-character type. A depth of -1 means the chunk holds a PNG, whose header
// gives the depth. A type not listed adds no size and no image.
constexpr IcnsChunkKind kIcnsKinds[] = {
    {"ICON", 32, 32, 1},    {"ICN#", 32, 32, 1},    {"icm#", 16, 12, 1},
    {"icm4", 16, 12, 4},    {"icm8", 16, 12, 8},    {"ics#", 16, 16, 1},
    {"ics4", 16, 16, 4},    {"ics8", 16, 16, 8},    {"is32", 16, 16, 24},
    {"s8mk", 16, 16, 8},    {"icl4", 32, 32, 4},    {"icl8", 32, 32, 8},
    {"il32", 32, 32, 24},   {"l8mk", 32, 32, 8},    {"ich#", 48, 48, 1},
    {"ich4", 48, 48, 4},    {"ich8", 48, 48, 8},    {"ih32", 48, 48, 24},
    {"h8mk", 48, 48, 8},    {"it32", 128, 128, 24}, {"t8mk", 128, 128, 8},
    {"icp4", 16, 16, -1},   {"icp5", 32, 32, -1},   {"icp6", 48, 48, -1},
    {"ic04", 16, 16, -1},   {"ic05", 32, 32, -1},   {"ic07", 128, 128, -1},
    {"ic08", 256, 256, -1}, {"ic09", 512, 512, -1}, {"ic10", 1024, 1024, -1},
    {"ic11", 32, 32, -1},   {"ic12", 64, 64, -1},   {"ic13", 256, 256, -1},
    {"ic14", 512, 512, -1}, {"icsb", 18, 18, -1},   {"icsB", 36, 36, -1},
    {"sb24", 24, 24, -1},   {"SB24", 48, 48, -1}};

struct TChunkICNS
{
    std::string ChunkType;
    int64_t ChunkOffset = 0;
};

using TChunkListICNS = std::vector<TChunkICNS>;

void AddChunkICNS(TChunkListICNS &List, std::string Type, int64_t Offset)
{
    List.push_back({std::move(Type), Offset});
}

// Ten to a signed power times N / D in dots per inch; 0 for a zero denominator.
int32_t jpeg2000Resolution(uint32_t N, uint32_t D, int8_t Exponent)
{
    if (D == 0)
        return 0;
    // The value is per metre, and dividing by 39.3701 turns it into per inch: N = 72, D = 1,
    // exponent 2 gives 7200 / 39.3701 ≈ 182.9, which rounds to 183.
    return RoundEven32(std::pow(10.0, Exponent) * double(N) / double(D) / 39.3701);
}

} // namespace

bool TImageInfo::ReadMNG(const std::string &AFileName)
{
    // The opened source is a temporary that lives until the end of this full expression, so the
    // reader may use it throughout its call.
    return ReadMNGSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadJNG(const std::string &AFileName)
{
    return ReadJNGSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadPSD(const std::string &AFileName)
{
    return ReadPSDSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadTGA(const std::string &AFileName)
{
    return ReadTGASource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadWebP(const std::string &AFileName)
{
    return ReadWebPSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadICNS(const std::string &AFileName)
{
    return ReadICNSSource(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadJPEG2000(const std::string &AFileName)
{
    return ReadJPEG2000Source(*ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadJPEGXL(const std::string &)
{
    // The size is not taken from a JPEG XL codestream, so no file is accepted.
    return false;
}

bool TImageInfo::ReadHEIF(const std::string &AFileName)
{
    // Only a regular file path is opened; the opened source is then moved into the reader, which
    // owns it from there.
    if (!IsRegularFilePath(AFileName))
        return false;
    return ReadHEIFSource(ByteSource::OpenFile(AFileName));
}

bool TImageInfo::ReadMNGSource(ByteSource &Source)
{
    if (Source.ReadAt(0, 8) != "\x8AMNG\r\n\x1a\n")
        return false;
    // Missing bytes at the end count as 0.
    std::string head = Source.ReadAt(0, 36);
    // Padding lets a truncated header still be read, with 0 for the missing fields, so the size
    // check below rejects it.
    head.resize(36, '\0');
    // These take only the low two bytes of the big-endian words at 16, 20 and 32: bytes 00 00 01
    // 40 at 16 give a width of 320.
    Width = int32_t(be16(head, 18));
    Height = int32_t(be16(head, 22));
    ImageCount = int32_t(be16(head, 34));
    // Width, Height and ImageCount stay set even when this rejects the file.
    if (Width <= 0 || Height <= 0)
        return false;
    Format = iifMNG;
    return true;
}

bool TImageInfo::ReadJNGSource(ByteSource &Source)
{
    if (Source.ReadAt(0, 8) != "\x8BJNG\r\n\x1a\n")
        return false;
    const std::string head = Source.ReadAt(0, 32);
    // The chunk type must sit at 12, right after the 8-byte signature and a 4-byte length word.
    if (head.size() < 32 || head.substr(12, 4) != "JHDR")
        return false;
    Width = int32_t(be32(head, 16));
    Height = int32_t(be32(head, 20));
    // The byte at 25 is taken as the depth and the byte at 24 picks the mode; other values at 24
    // leave ColorMode as it was.
    ColorDepth = uint8_t(head[25]);
    switch (uint8_t(head[24])) {
    case 8:
    case 12:
        ColorMode = 7;
        break;
    case 10:
    case 14:
        ColorMode = 5;
        break;
    default:
        break;
    }
    ImageCount = 1;
    Quality = 100;
    // ImageCount and Quality are set before the size check, so a rejected file keeps them.
    if (Width <= 0 || Height <= 0)
        return false;
    Format = iifJNG;
    return true;
}

bool TImageInfo::ReadPSDSource(ByteSource &Source)
{
    const std::string head = Source.ReadAt(0, 26);
    // Past the tag no size is checked, so any 26-byte header that starts with "8BPS" is accepted.
    if (head.size() < 26 || head.substr(0, 4) != "8BPS")
        return false;
    Height = int32_t(be32(head, 14));
    Width = int32_t(be32(head, 18));
    ColorDepth = int32_t(be16(head, 22));
    // The mode word at 24 picks ColorMode; modes not listed leave it unchanged.
    switch (be16(head, 24)) {
    case 0:
        ColorMode = 11;
        break;
    case 1:
        ColorMode = 7;
        break;
    case 2:
        ColorMode = 12;
        break;
    case 3:
        ColorMode = 1;
        break;
    case 4:
        ColorMode = 2;
        break;
    case 7:
        ColorMode = 13;
        break;
    case 8:
        ColorMode = 14;
        break;
    case 9:
        ColorMode = 4;
        break;
    default:
        break;
    }
    ImageCount = 1;
    Format = iifPSD;
    return true;
}

bool TImageInfo::ReadTGASource(ByteSource &Source)
{
    const std::string head = Source.ReadAt(0, 18);
    // No signature is checked: any source of at least 18 bytes is accepted as TGA.
    if (head.size() < 18)
        return false;
    // Width and height are little-endian 16-bit values at 12 and 14.
    Width = int32_t(uint8_t(head[12]) | uint8_t(head[13]) << 8);
    Height = int32_t(uint8_t(head[14]) | uint8_t(head[15]) << 8);
    ColorDepth = uint8_t(head[16]);
    Format = iifTGA;
    ImageCount = 1;
    Quality = 100;
    // The type byte at 2 picks the mode; other types leave ColorMode unchanged.
    switch (uint8_t(head[2])) {
    case 1:
    case 9:
    case 32:
    case 33:
        ColorMode = 9;
        break;
    case 2:
    case 10:
        ColorMode = 1;
        break;
    case 3:
    case 11:
        ColorMode = 7;
        break;
    default:
        break;
    }
    return true;
}

bool TImageInfo::ReadWebPSource(ByteSource &Source)
{
    const std::string head = Source.ReadAt(0, 32);
    // A RIFF length of 0 is refused even when both tags match.
    if (head.size() < 32 || head.substr(0, 4) != "RIFF" || le32(head, 4) == 0 ||
        head.substr(8, 4) != "WEBP")
        return false;
    const auto bits14 = [&](size_t At, int FirstBit) {
        // Takes 14 bits from the little-endian word at At, starting at FirstBit.
        return int32_t((le32(head, At) >> FirstBit) & 0x3FFF);
    };
    const auto uint24 = [&](size_t At) { return int32_t(le32(head, At) & 0xFFFFFF); };
    const std::string_view chunk = std::string_view(head).substr(12, 4);
    if (chunk == "VP8X") {
        // The stored values are the size minus one, in three little-endian bytes: 7F 02 00 at 24
        // gives 0x27F + 1 = 640.
        Width = 1 + uint24(24);
        Height = 1 + uint24(27);
    } else if (chunk == "VP8L") {
        // The height starts at bit 6 of byte 22, which is bit 14 of the word at 21, right after
        // the 14 width bits.
        Width = 1 + bits14(21, 0);
        Height = 1 + bits14(22, 6);
        ColorMode = 1;
    } else if (chunk == "VP8 ") {
        // The top two bits are the scale, not part of the size.
        Width = bits14(26, 0);
        Height = bits14(28, 0);
        ColorMode = 5;
    } else {
        return false;
    }
    // Every accepted chunk kind reports a depth of 24.
    ColorDepth = 24;
    Quality = 100;
    Format = iifWEBP;
    ImageCount = 1;
    return true;
}

bool TImageInfo::ReadICNSSource(ByteSource &Source)
{
    const int64_t size = Source.Size();
    const std::string head = Source.ReadAt(0, 16);
    if (head.size() < 16 || head.substr(0, 4) != "icns")
        return false;
    TChunkListICNS chunks;
    // With a "TOC " chunk first, its entries give the type and length of each chunk that follows
    // it, in order.
    if (head.substr(8, 4) == "TOC ") {
        const int64_t length = be32(head, 12);
        // A TOC length of 24 gives (24 - 8) / 8 = 2 entries, and the first chunk sits at 24 + 8 =
        // 32, after the 8-byte file header and the TOC itself.
        const int64_t entries = (length - 8) / 8;
        int64_t offset = length + 8;
        int64_t pos = 16;
        // The do-while always reads at least one entry, then stops at the entry count, at the end
        // of the source or at the cap.
        do {
            const std::string entry = Source.ReadExact(pos, 8);
            pos += 8;
            AddChunkICNS(chunks, entry.substr(0, 4), offset);
            offset += be32(entry, 4);
        } while (int64_t(chunks.size()) < entries && fits(Source, pos, 8) &&
                 int64_t(chunks.size()) < kMaxIcnsChunks);
    } else {
        int64_t pos = 8;
        while (fits(Source, pos, 8) && int64_t(chunks.size()) < kMaxIcnsChunks) {
            const std::string header = Source.ReadExact(pos, 8);
            const int64_t length = be32(header, 4);
            AddChunkICNS(chunks, header.substr(0, 4), pos);
            // A zero length would name the same chunk again.
            if (length == 0 || pos + length >= size)
                break;
            pos += length;
        }
    }
    // Chunks are folded in one at a time; a type not in the table sets nothing and adds no image.
    for (const TChunkICNS &chunk : chunks) {
        int32_t w = 0;
        int32_t h = 0;
        int32_t d = 0;
        bool fromPng = false;
        for (const IcnsChunkKind &kind : kIcnsKinds) {
            if (kind.type == chunk.ChunkType) {
                w = kind.width;
                h = kind.height;
                fromPng = kind.depth < 0;
                d = fromPng ? 0 : kind.depth;
                break;
            }
        }
        // The check needs the 8-byte chunk header plus PNG signature and header up to the colour
        // type byte inside the file.
        if (fromPng && w > 0 && chunk.ChunkOffset + 40 < size) {
            const std::string png = Source.ReadAt(chunk.ChunkOffset + 8, 31);
            if (png.size() == 31 && png.substr(0, 8) == kPngSignature) {
                // In the PNG header, byte 24 is the bit depth and byte 25 the colour type.
                const int32_t bitDepth = uint8_t(png[24]);
                const int32_t colorType = uint8_t(png[25]);
                // Colour types 1, 5 and above 6 leave d at 0, so such a chunk adds nothing to the
                // depth.
                if (colorType <= 6 && colorType != 1 && colorType != 5)
                    d = pngColorDepth(bitDepth, colorType);
                if (colorType == 0 || colorType == 4)
                    ColorMode = 7;
                else if (colorType == 2 || colorType == 3 || colorType == 6)
                    ColorMode = 1;
            }
        }
        // Each field keeps the largest value of any chunk, while ColorMode comes from the last PNG
        // chunk that set it.
        Width = std::max(Width, w);
        Height = std::max(Height, h);
        ColorDepth = std::max(ColorDepth, d);
        // ImageCount is added to, not reset, so it counts on from its current value.
        if (w > 0 && h > 0)
            ++ImageCount;
    }
    Format = iifICNS;
    return true;
}

bool TImageInfo::readJpeg2000Resolution(ByteSource &Source, int64_t At)
{
    // At points at the content of a "res " box: 18 bytes cover one sub-box header and its ten
    // bytes of numerators, denominators and exponents.
    std::string box = Source.ReadAt(At, 18);
    if (box.size() < 18)
        return false;
    // When the first sub-box is "resc" with a length above 26, the 18 bytes after it are read
    // instead.
    if (box.substr(4, 4) == "resc" && be32(box, 0) > 26) {
        box = Source.ReadAt(At + 18, 18);
        if (box.size() < 18)
            return false;
    }
    // The exponents are signed: a resolution below one unit per metre has a negative one.
    ResolutionY = jpeg2000Resolution(be16(box, 8), be16(box, 10), int8_t(box[16]));
    ResolutionX = jpeg2000Resolution(be16(box, 12), be16(box, 14), int8_t(box[17]));
    ResolutionUnit = resolutionUnitInch;
    return true;
}

bool TImageInfo::ReadJPEG2000Source(ByteSource &Source)
{
    const int64_t size = Source.Size();
    // The file must hold the 12-byte signature box and at least 8 more bytes.
    if (size < 20 || Source.ReadAt(0, 12) != std::string_view("\0\0\0\x0CjP  \r\n\x87\n", 12))
        return false;
    int32_t kind = 0;
    int32_t boxes = 0;
    // Walks from At to the end of the file; Act handles one box and may fail the read.
    const auto walk = [&](int64_t At, const auto &Act) {
        // Act returning false ends the walk with false, and so does a header cut short. A zero
        // length or a box running past the end ends it with true.
        while (++boxes < kMaxJpeg2000Boxes) {
            const std::string header = Source.ReadAt(At, 8);
            if (header.size() < 8)
                return false;
            if (!Act(At, std::string_view(header).substr(4, 4)))
                return false;
            const int64_t length = be32(header, 0);
            if (At + length + 8 > size || length == 0)
                return true;
            At += length;
        }
        return true;
    };
    const auto readHeader = [&](int64_t At) {
        // The ihdr content holds height at 0, width at 4 and the bits-per-component byte at 10.
        // The low seven bits are one less than the depth: 0x07 gives 8. A value of 255 leaves
        // ColorDepth as it is.
        const std::string ihdr = Source.ReadAt(At + 8, 14);
        if (ihdr.size() < 14)
            return false;
        Height = int32_t(be32(ihdr, 0));
        Width = int32_t(be32(ihdr, 4));
        if (uint8_t(ihdr[10]) != 255)
            ColorDepth = (uint8_t(ihdr[10]) & 0x7F) + 1;
        return true;
    };
    const bool complete = walk(12, [&](int64_t Box, std::string_view Type) {
        if (Type == "ftyp") {
            const std::string brand = Source.ReadAt(Box + 8, 12);
            if (brand.size() < 12)
                return false;
            const std::string_view b = std::string_view(brand).substr(0, 4);
            // Only the brands "jp2 ", "jpx " and "jpm " set a positive kind; any other brand fails
            // the whole read.
            kind = b == "jp2 " ? 1 : b == "jpx " ? 2 : b == "jpm " ? 6 : -1;
            return kind > 0;
        }
        if (Type == "jp2h") {
            // The header box's children are walked from its content, 8 bytes past its own header.
            return walk(Box + 8, [&](int64_t Inner, std::string_view InnerType) {
                if (InnerType == "res ")
                    return readJpeg2000Resolution(Source, Inner + 8);
                if (InnerType == "ihdr")
                    return readHeader(Inner);
                if (InnerType == "colr") {
                    const std::string colr = Source.ReadAt(Inner + 8, 7);
                    if (colr.size() < 7)
                        return false;
                    // With method byte 1, the big-endian word at 3 is the colour space; values
                    // other than 16, 17 and 18 leave ColorMode unchanged.
                    if (colr[0] == 1) {
                        switch (be32(colr, 3)) {
                        case 16:
                            ColorMode = 1;
                            break;
                        case 17:
                            ColorMode = 7;
                            break;
                        case 18:
                            ColorMode = 6;
                            break;
                        default:
                            break;
                        }
                    }
                }
                return true;
            });
        }
        if (Type == "mhdr") {
            const std::string pages = Source.ReadAt(Box + 8, 4);
            if (pages.size() < 4)
                return false;
            ImageCount = int32_t(be32(pages, 0));
            // The image headers are in the boxes after this one.
            const int64_t length = Source.U32BE(Box);
            if (length == 0)
                return true;
            // In this walk only ihdr boxes are read, so the last one found sets the size.
            return walk(Box + length, [&](int64_t Inner, std::string_view InnerType) {
                return InnerType != "ihdr" || readHeader(Inner);
            });
        }
        if (Type == "page") {
            return walk(Box + 8, [&](int64_t Inner, std::string_view InnerType) {
                if (InnerType == "res ")
                    return readJpeg2000Resolution(Source, Inner + 8);
                if (InnerType == "phdr") {
                    const std::string phdr = Source.ReadAt(Inner + 8, 14);
                    if (phdr.size() < 14)
                        return false;
                    // The page header holds height at 2 and width at 6.
                    Height = int32_t(be32(phdr, 2));
                    Width = int32_t(be32(phdr, 6));
                }
                return true;
            });
        }
        return true;
    });
    // A failed walk or a missing size rejects the file, but any fields already read stay set.
    if (!complete || Width <= 0 || Height <= 0)
        return false;
    // For "jpm " files the page count from mhdr is kept.
    if (kind == 1 || kind == 2)
        ImageCount = 1;
    Quality = 100;
    Format = iifJ2K;
    return true;
}

bool TImageInfo::ReadHEIFSource(std::unique_ptr<ByteSource> Source)
{
    // Metadata reading is turned off, so only the image fields are filled.
    TMediaInfoMP4 media;
    media.ReadMetaData = false;
    if (!media.ReadSource(std::move(Source)))
        return false;
    Width = media.Width;
    Height = media.Height;
    ImageCount = media.ImageCount;
    ColorDepth = media.ColorDepth;
    ResolutionX = media.ResolutionX;
    ResolutionY = media.ResolutionY;
    ResolutionUnit = resolutionUnitInch;
    const std::string &brand = media.MajorBrand;
    // A brand not listed leaves Format as it was, yet the read still counts as accepted.
    if (brand == "msf1" || brand == "mif1")
        Format = iifHEIC;
    else if (brand == "hevx" || brand == "hevs" || brand == "hevm" || brand == "hevc" ||
             brand == "heix" || brand == "heis" || brand == "heim" || brand == "heic")
        Format = iifHEIF;
    else if (brand == "crx ")
        Format = iifCR3;
    else if (brand == "avif")
        Format = iifAVIF;
    return true;
}

} // namespace zarnic
