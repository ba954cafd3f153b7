/*
 * Checks TImageInfo in three ways: fixture images against a values.txt table, format detection
 * from leading bytes with DetectImageFormatBytes, and the per-format readers on bytes built with
 * ByteWriter. The builders jpeg, exif300, tiffHeader, tiffOfDirectoriesNamingEachOther, bmp and
 * iconWithPng lay out minimal files. Tests pass these to ReadJPEGSource, ReadTIFFSource or
 * ReadBMPSource through a ByteSource, or write them with WrittenFiles and open them by name. The
 * cases cover resolution sources, frame kinds, quality, directory loops and caps, bitmap headers,
 * and icons holding PNG images.
 */
#include "fileinfo/QRLImageInfo.h"

#include "TestFiles.h"
#include "ByteWriter.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zarnic {
namespace {

using testing::ByteWriter;

const std::string kImages = std::string(ZARNIC_FIXTURES_DIR) + "/image/";

// Reads the whole fixture in binary; a missing file gives an empty string.
std::string fixtureBytes(const std::string &Name)
{
    std::ifstream in(kImages + Name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using ImageFile = testing::WrittenFiles;

// Maps the upper-cased extension to the expected format. TIF is the only TIFF spelling, and any
// other extension maps to iifUnknow.
TImageInfoFormat formatOfName(const std::string &Name)
{
    const std::string ext = UpperExtension(Name);
    if (ext == "JPG")
        return iifJPG;
    if (ext == "PNG")
        return iifPNG;
    if (ext == "BMP")
        return iifBMP;
    if (ext == "GIF")
        return iifGIF;
    if (ext == "TIF")
        return iifTIFF;
    return ext == "ICO" ? iifICO : iifUnknow;
}

TEST(ImageInfo, FixturesMatchTheReferenceTools)
{
    std::ifstream values(kImages + "values.txt");
    std::string line;
    int files = 0;
    while (std::getline(values, line)) {
        std::istringstream row(line);
        std::string name;
        int32_t width, height, depth, resX, resY, unit, count;
        // Each row holds the file name, then width, height, depth, X and Y resolution, unit and
        // image count, separated by whitespace.
        row >> name >> width >> height >> depth >> resX >> resY >> unit >> count;
        SCOPED_TRACE(name);
        TImageInfo info(kImages + name);
        EXPECT_EQ(info.Error, "");
        EXPECT_EQ(info.Format, formatOfName(name));
        EXPECT_EQ(info.Width, width);
        EXPECT_EQ(info.Height, height);
        EXPECT_EQ(info.ColorDepth, depth);
        EXPECT_EQ(info.ResolutionX, resX);
        EXPECT_EQ(info.ResolutionY, resY);
        EXPECT_EQ(info.ResolutionUnit, unit);
        EXPECT_EQ(info.ImageCount, count);
        ++files;
    }
    // Counting rows catches a missing or short values.txt; without this check the loop would
    // simply run fewer times and pass.
    EXPECT_EQ(files, 12);
}

TEST(ImageInfo, FieldsBeyondTheReferenceValues)
{
    const struct {
        const char *name;
        int32_t colorMode;
        const char *ratio;
    } cases[] = {{"gray.png", 7, "3:2"},   {"palette.png", 9, "3:2"}, {"rgba.png", 1, "4:3"},
                 {"rgb.bmp", 1, "33:17"},  {"v5.bmp", 1, "2:1"},      {"pages.tif", 1, "4:3"},
                 {"gray-be.tif", 8, "5:3"}, {"anim.gif", 1, "1:1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TImageInfo info(kImages + c.name);
        EXPECT_EQ(info.ColorMode, c.colorMode);
        EXPECT_EQ(info.AspectRatioStr, c.ratio);
    }
    TImageInfo wide(kImages + "photo.jpg");
    EXPECT_DOUBLE_EQ(wide.AspectRatioFactor, 64.0 / 48.0);
    EXPECT_GT(wide.Quality, 0);
    // Codes 7 and 18 have names; 19 and -1 fall outside them and read "Unknown".
    EXPECT_EQ(ImageColorModeToText(7), "GrayScale");
    EXPECT_EQ(ImageColorModeToText(18), "ProfileEmbedded");
    EXPECT_EQ(ImageColorModeToText(19), "Unknown");
    EXPECT_EQ(ImageColorModeToText(-1), "Unknown");
}

TEST(ImageInfo, ContentDecidesWhenTheExtensionIsWrong)
{
    ImageFile files;
    const std::string png = fixtureBytes("rgba.png");
    for (const char *name : {"picture.jpg", "picture.ico", "picture.gif", "picture.dat"}) {
        SCOPED_TRACE(name);
        TImageInfo info(files.write(name, png));
        // The PNG signature decides the format whatever the extension says.
        EXPECT_EQ(info.Format, iifPNG);
        EXPECT_EQ(info.Width, 40);
    }
    // Fourteen 'B' bytes match no format, so ReadFile returns false.
    TImageInfo shortFile(files.write("short.xyz", std::string(14, 'B')));
    EXPECT_FALSE(shortFile.ReadFile(shortFile.FileName));
    EXPECT_EQ(shortFile.Format, iifUnknow);

    TImageInfo missing;
    // For a missing file ReadFile returns false and leaves FileName and Error empty.
    EXPECT_FALSE(missing.ReadFile(files.write("x.png", "") + ".gone"));
    EXPECT_EQ(missing.FileName, "");
    EXPECT_EQ(missing.Error, "");
}

TEST(ImageInfo, DetectsFormatsByContent)
{
    // Builds an ftyp box of 16 bytes: the size 0x18 in big-endian order, the tag, the four-byte
    // brand and four zero bytes.
    const auto iso = [](std::string_view Brand) {
        return std::string("\0\0\0\x18" "ftyp", 8) + std::string(Brand) + std::string(4, '\0');
    };
    const struct {
        const char *tag;
        std::string bytes;
        TImageInfoFormat format;
    } cases[] = {
        {"icon", std::string("\0\0\1\0\1\0", 6) + std::string(9, 'x'), iifICO},
        {"cursor", std::string("\0\0\2\0\1\0", 6) + std::string(9, 'x'), iifCUR},
        {"jpeg xl", std::string("\0\0\0\x0CJXL \r\n\x87\n", 12) + "xyz", iifJXL},
        {"jpeg 2000", std::string("\0\0\0\x0CjP  \r\n\x87\n", 12) + "xyz", iifJ2K},
        {"heic", iso("heic"), iifHEIC},
        {"heic sequence", iso("hevc"), iifHEIC},
        {"heif", iso("mif1"), iifHEIF},
        {"heif sequence", iso("msf1"), iifHEIF},
        {"avif", iso("avif"), iifAVIF},
        {"cr3", iso("crx "), iifCR3},
        {"other brand", iso("mp42"), iifUnknow},
        {"png", "\x89PNG\r\n\x1a\n1234567", iifPNG},
        {"gif", "GIF89a123456789", iifGIF},
        {"gif 88", "GIF88a123456789", iifUnknow},
        {"tiff be", std::string("MM\0*", 4) + std::string(11, 'x'), iifTIFF},
        {"webp", "RIFF1234WEBPxyz", iifWEBP},
        {"pgm", "P5 3 3 255 1234", iifPGM},
        {"jpeg", "\xFF\xD8\xFF\xE0" + std::string(11, 'x'), iifJPG},
        {"too short", "\x89PNG\r\n\x1a\n", iifUnknow}};
    // Brands heic and hevc map to HEIC, mif1 and msf1 to HEIF. A GIF88a header and a lone 8-byte
    // PNG signature are expected to be unknown.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(DetectImageFormatBytes(c.bytes), c.format);
    }
}

// SOI, optional APP0 density, optional APP1 EXIF block, a frame header (marker Frame), padding
// to Size.
std::string jpeg(int App0Density, int App0Unit, const std::string &Exif, uint16_t Width,
                 uint16_t Height, size_t Size = 0, uint16_t Frame = 0xFFC0)
{
    ByteWriter out;
    out.u16(0xFFD8);
    if (App0Density >= 0) {
        // APP0 of length 16: "JFIF\0", version 1.1, the unit byte, X and Y density, and a 0 x 0
        // thumbnail.
        out.u16(0xFFE0).u16(16).text(std::string("JFIF\0\1\1", 7)).u8(App0Unit);
        out.u16(App0Density).u16(App0Density).u16(0);
    }
    if (!Exif.empty())
        out.u16(0xFFE1).u16(static_cast<uint32_t>(Exif.size() + 2)).text(Exif);
    // Frame header of length 17: 8-bit precision, height before width, three components and nine
    // zero bytes for their specs.
    out.u16(Frame).u16(17).u8(8).u16(Height).u16(Width).u8(3).zeros(9);
    out.u16(0xFFD9);
    std::string bytes = out;
    // Padding after the end marker only grows the file to Size, which the quality estimate uses.
    if (bytes.size() < Size)
        bytes.resize(Size, '\0');
    return bytes;
}

std::string exif300(uint16_t Unit)
{
    // Little-endian EXIF block whose IFD at 8 has three entries, so the rationals start at 8 + 2 +
    // 36 + 4 = 50 and 58; both are 300/1.
    ByteWriter tiff(false);
    tiff.text(std::string("Exif\0\0II*\0", 10)).u32(8).u16(3);
    tiff.u16(282).u16(5).u32(1).u32(50).u16(283).u16(5).u32(1).u32(58);
    // The unit goes into the low bytes of its slot, followed by next-IFD 0 and the two rationals.
    tiff.u16(296).u16(3).u32(1).u32(Unit).u32(0).u32(300).u32(1).u32(300).u32(1);
    return tiff;
}

TEST(ImageInfo, JpegResolutionFromJfifOrExif)
{
    const struct {
        const char *tag;
        int density;
        int unit;
        uint16_t exifUnit;
        int32_t resolution;
        TResolutionUnit expectedUnit;
    } cases[] = {{"jfif first wins", 72, 1, 2, 72, resolutionUnitInch},
                 {"aspect only", 1, 0, 2, 300, resolutionUnitInch},
                 {"no jfif", -1, 0, 3, 300, resolutionUnitCentimeter},
                 {"jfif centimetres", 28, 2, 2, 28, resolutionUnitCentimeter}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        TImageInfo info;
        ByteSource source(jpeg(c.density, c.unit, exif300(c.exifUnit), 640, 480));
        ASSERT_TRUE(info.ReadJPEGSource(source));
        EXPECT_EQ(info.ResolutionX, c.resolution);
        EXPECT_EQ(info.ResolutionY, c.resolution);
        EXPECT_EQ(info.ResolutionUnit, c.expectedUnit);
        // 8 bits times 3 components give a depth of 24.
        EXPECT_EQ(info.ColorDepth, 24);
    }
}

// Every start-of-frame kind a JPEG can carry gives the picture's size; a Huffman table, whose
// marker follows them, is skipped like any other segment.
TEST(ImageInfo, JpegFrameKinds)
{
    const struct {
        const char *tag;
        uint16_t marker;
        bool found;
    } cases[] = {{"baseline", 0xFFC0, true},
                 {"extended", 0xFFC1, true},
                 {"progressive", 0xFFC2, true},
                 {"lossless", 0xFFC3, true},
                 {"huffmanTable", 0xFFC4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        TImageInfo info;
        ByteSource source(jpeg(-1, 0, "", 640, 480, 0, c.marker));
        // Marker FFC4 is not a frame header, so no size is found and the read fails.
        EXPECT_EQ(info.ReadJPEGSource(source), c.found);
        EXPECT_EQ(info.Width, c.found ? 640 : 0);
        EXPECT_EQ(info.Height, c.found ? 480 : 0);
    }
}

TEST(ImageInfo, JpegQualityEstimate)
{
    TImageInfo info;
    // A 1000 x 500 frame in a file padded to 170000 bytes is expected to give quality 58.
    ByteSource source(jpeg(-1, 0, "", 1000, 500, 170000));
    ASSERT_TRUE(info.ReadJPEGSource(source));
    EXPECT_EQ(info.Quality, 58);

    TImageInfo empty;
    // A width of 0 still reads, but gives quality 0.
    ByteSource zero(jpeg(-1, 0, "", 0, 500, 1000));
    EXPECT_TRUE(empty.ReadJPEGSource(zero));
    EXPECT_EQ(empty.Quality, 0);

    std::string cut = jpeg(72, 1, "", 640, 480);
    // Cutting 20 bytes removes the 2-byte end marker and all but the first byte of the 19-byte
    // frame segment, so the read fails.
    cut.resize(cut.size() - 20);
    TImageInfo truncated;
    ByteSource cutSource(cut);
    EXPECT_FALSE(truncated.ReadJPEGSource(cutSource));
}

std::string tiffHeader(uint32_t FirstOffset)
{
    // Little-endian TIFF header that names the first IFD.
    return ByteWriter(false).text(std::string("II*\0", 4)).u32(FirstOffset);
}

TEST(ImageInfo, TiffDirectoryChains)
{
    // IFD0 with width and height names IFD1, which names itself.
    ByteWriter loop(false);
    // IFD0 at 8 has two entries and ends at 8 + 2 + 24 = 34, so its next offset at 34 names 38.
    // The IFD at 38 has no entries and names 38 again.
    loop.text(tiffHeader(8)).u16(2);
    loop.u16(256).u16(3).u32(1).u32(640).u16(257).u16(4).u32(1).u32(480).u32(38);
    loop.u16(0).u32(38);
    TImageInfo looped;
    ByteSource loopSource(loop);
    ASSERT_TRUE(looped.ReadTIFFSource(loopSource));
    // Each directory counts once as an image, so the self-loop stops at two.
    EXPECT_EQ(looped.ImageCount, 2);
    EXPECT_EQ(looped.Width, 640);

    // 100001 directories in a row: the chain is not an image, the size from IFD0 stays.
    ByteWriter chain(false);
    // IFD0 gives width 7 and height 5 and names 38. Each following directory is 6 bytes, a zero
    // count and a next offset: the one at 38 + (i - 1) * 6 names 38 + i * 6, until the 100000th
    // ends the chain.
    chain.text(tiffHeader(8)).u16(2).u16(256).u16(3).u32(1).u32(7);
    chain.u16(257).u16(3).u32(1).u32(5).u32(38);
    for (uint32_t i = 1; i <= 100000; ++i)
        chain.u16(0).u32(i == 100000 ? 0 : 38 + i * 6);
    ImageFile files;
    TImageInfo tooMany(files.write("chain.tif", chain));
    // A chain this long makes the file unknown, yet the width, height and ratio from IFD0 remain
    // and no error text is set.
    EXPECT_EQ(tooMany.Format, iifUnknow);
    EXPECT_EQ(tooMany.Width, 7);
    EXPECT_EQ(tooMany.Height, 5);
    EXPECT_EQ(tooMany.AspectRatioStr, "7:5");
    EXPECT_EQ(tooMany.Error, "");
}

TEST(ImageInfo, TiffValuesAndSubDirectories)
{
    // Big-endian: BitsPerSample 8,8,8 behind the directory, resolution 300/1 inch, and a
    // SubIFDs entry that points back at IFD0.
    ByteWriter tiff(true);
    tiff.text(std::string("MM\0*", 4)).u32(8).u16(6);
    // Out-of-line values start after the header, the count, six entries and the next offset: 8 + 2
    // + 72 + 4 = 86. The three SHORTs take 6 bytes, so the rational sits at 92.
    const uint32_t data = 8 + 2 + 6 * 12 + 4;
    tiff.u16(256).u16(4).u32(1).u32(1200);
    // A SHORT sits in the first two bytes of its slot, in big-endian order.
    tiff.u16(257).u16(3).u32(1).u16(800).u16(0);
    tiff.u16(258).u16(3).u32(3).u32(data);
    tiff.u16(282).u16(5).u32(1).u32(data + 6);
    tiff.u16(296).u16(3).u32(1).u16(2).u16(0);
    // SubIFDs, tag 330, names offset 8, which is IFD0 itself.
    tiff.u16(330).u16(4).u32(1).u32(8);
    // Next offset 0, then BitsPerSample 8, 8, 8 and XResolution 600/2 = 300.
    tiff.u32(0).u16(8).u16(8).u16(8).u32(600).u32(2);
    TImageInfo info;
    ByteSource source(tiff);
    ASSERT_TRUE(info.ReadTIFFSource(source));
    EXPECT_EQ(info.Width, 1200);
    EXPECT_EQ(info.Height, 800);
    EXPECT_EQ(info.ResolutionX, 300);
    EXPECT_EQ(info.ResolutionUnit, resolutionUnitInch);
    // The self-reference is not read again, so the samples count once.
    EXPECT_EQ(info.ColorDepth, 24);
}

// Directories D0..D(Count-1) of 20 x 10 pixels, each adding 1 to the depth (BitsPerSample 1,0)
// and naming every directory, itself included, as a sub-directory.
std::string tiffOfDirectoriesNamingEachOther(uint32_t Count)
{
    // Each directory holds Count + 3 entries, so it takes 2 + (Count + 3) * 12 + 4 bytes, and
    // directory d starts at 8 + d * size. For Count 1 that is 54 bytes.
    const uint32_t size = 2 + (Count + 3) * 12 + 4;
    ByteWriter tiff(false);
    tiff.text(tiffHeader(8));
    for (uint32_t d = 0; d < Count; ++d) {
        tiff.u16(Count + 3);
        tiff.u16(256).u16(3).u32(1).u32(20).u16(257).u16(3).u32(1).u32(10);
        // The two SHORTs 1 and 0 fit in the slot and add 1 bit of depth for each directory read.
        tiff.u16(258).u16(3).u32(2).u16(1).u16(0);
        for (uint32_t sub = 0; sub < Count; ++sub)
            tiff.u16(330).u16(4).u32(1).u32(8 + sub * size);
        // Next offset 0, so the directories are joined only through sub-directory links.
        tiff.u32(0);
    }
    return tiff;
}

TEST(ImageInfo, TiffDirectoriesNamingEachOtherAreReadOnce)
{
    struct Row
    {
        const char *tag;
        uint32_t directories;
        int32_t depth;
    };
    // Each directory read adds 1 to the depth; 64 directories are the most a file gets read.
    for (const Row &row : std::vector<Row>{{"ten", 10, 10}, {"hundred", 100, 64}, {"one", 1, 1}}) {
        SCOPED_TRACE(row.tag);
        TImageInfo info;
        ByteSource source(tiffOfDirectoriesNamingEachOther(row.directories));
        ASSERT_TRUE(info.ReadTIFFSource(source));
        EXPECT_EQ(info.Width, 20);
        EXPECT_EQ(info.Height, 10);
        EXPECT_EQ(info.ColorDepth, row.depth);
        EXPECT_EQ(info.ImageCount, 1);
    }
}

std::string bmp(int32_t Height, uint32_t HeaderSize, uint32_t XPelsPerMeter, size_t Cut = 0)
{
    ByteWriter out(false);
    // 14-byte file header whose pixel-data offset is 14 + HeaderSize.
    out.text("BM").u32(0).u32(0).u32(14 + HeaderSize);
    // Info header: size, width 10, signed height, one plane, 24 bits, no compression and image
    // size 0.
    out.u32(HeaderSize).u32(10).u32(static_cast<uint32_t>(Height)).u16(1).u16(24).u32(0).u32(0);
    // X pixels per metre, Y 0, then two zero colour counts, completing 40 bytes.
    out.u32(XPelsPerMeter).u32(0).u32(0).u32(0);
    if (HeaderSize > 40)
        out.zeros(16).text("BGRs").zeros(HeaderSize - 60);
    std::string bytes = out;
    bytes.resize(bytes.size() - Cut);
    return bytes;
}

TEST(ImageInfo, BitmapHeaders)
{
    TImageInfo topDown;
    ByteSource source(bmp(-20, 40, 3780));
    ASSERT_TRUE(topDown.ReadBMPSource(source));
    // A negative height marks a top-down bitmap; its absolute value is reported.
    EXPECT_EQ(topDown.Height, 20);
    // 3780 pixels per metre are 3780 x 0.0254 ≈ 96.01, reported as 96 dpi; Y stays 0 as written.
    EXPECT_EQ(topDown.ResolutionX, 96);
    EXPECT_EQ(topDown.ResolutionY, 0);
    EXPECT_EQ(topDown.ColorMode, 1);

    TImageInfo v5;
    ByteSource v5Source(bmp(20, 124, 0));
    ASSERT_TRUE(v5.ReadBMPSource(v5Source));
    EXPECT_EQ(v5.ColorMode, 1);
    // A header with no resolution gives an unknown unit.
    EXPECT_EQ(v5.ResolutionUnit, resolutionUnitUnknown);

    TImageInfo cut;
    // 14 + 124 - 74 = 64 bytes leave 50 of the 124 header bytes. The read fails, but the width
    // read before the cut remains.
    ByteSource cutSource(bmp(20, 124, 0, 124 - 50));
    EXPECT_FALSE(cut.ReadBMPSource(cutSource));
    EXPECT_EQ(cut.Width, 10);
}

// An icon whose second, larger image is a PNG of 300 x 200 pixels.
std::string iconWithPng(uint16_t Type)
{
    const std::string png = fixtureBytes("rgba.png");
    ByteWriter ihdr(true);
    ihdr.u32(300).u32(200);
    std::string bigPng = png;
    // Bytes 16 to 23 of a PNG, after the signature, chunk length and "IHDR", are the width and
    // height; they are replaced with 300 and 200.
    bigPng.replace(16, 8, ihdr.bytes());
    ByteWriter out(false);
    // Icon header: reserved 0, then Type (1 for the icon case and 2 for the cursor case), then two
    // images.
    out.u16(0).u16(Type).u16(2);
    // First entry: 16 x 16 at 8 bits, 40 bytes at 6 + 2 * 16 = 38.
    out.u8(16).u8(16).u8(0).u8(0).u16(1).u16(8).u32(40).u32(6 + 32);
    // Second entry: width and height bytes 0, 32 bits, with the PNG at 38 + 40 = 78.
    out.u8(0).u8(0).u8(0).u8(0).u16(1).u16(32).u32(uint32_t(bigPng.size())).u32(6 + 32 + 40);
    // The first image is a 40-byte bitmap header: width 16, height 32, one plane, 8 bits.
    out.u32(40).u32(16).u32(32).u16(1).u16(8).zeros(24);
    out.text(bigPng);
    return out;
}

TEST(ImageInfo, IconsWithPngImages)
{
    ImageFile files;
    for (const auto &[name, type, format] :
         {std::tuple{"mixed.ico", 1, iifICO}, std::tuple{"mixed.cur", 2, iifCUR}}) {
        SCOPED_TRACE(name);
        TImageInfo info(files.write(name, iconWithPng(static_cast<uint16_t>(type))));
        EXPECT_EQ(info.Format, format);
        EXPECT_EQ(info.Width, 300);
        EXPECT_EQ(info.Height, 200);
        EXPECT_EQ(info.ColorDepth, 32);
        EXPECT_EQ(info.ImageCount, 2);
        // Size, depth 32 and quality 100 are all expected from the larger PNG image.
        EXPECT_EQ(info.Quality, 100);
    }
    std::string cut = iconWithPng(1);
    // 60 bytes keep the directory and only part of the first image; the file is then not
    // recognised, and no error text is set.
    cut.resize(60);
    TImageInfo broken(files.write("broken.ico", cut));
    EXPECT_EQ(broken.Format, iifUnknow);
    EXPECT_EQ(broken.Error, "");
}

} // namespace
} // namespace zarnic
