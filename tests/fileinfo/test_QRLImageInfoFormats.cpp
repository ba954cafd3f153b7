/*
 * Tests TImageInfo::ReadFile on hand-built headers of chunk-based, text and ISO-media image
 * formats, and on fixture files. Helpers such as webp, icns, box and jp2 assemble byte strings
 * with ByteWriter. Images writes each string to a temporary file under the case name and reads it
 * back, so the file name and its extension go along with the bytes. checkCases runs a Case table
 * through one Images object and compares the six Expected fields and the returned flag. The other
 * tests check resolution, refused, truncated and endless inputs directly.
 */
#include "fileinfo/QRLImageInfo.h"

#include "../docs/TempFolder.h"
#include "ByteWriter.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zarnic {
namespace {

using testing::ByteWriter;

// Values compared by expectFields; count is checked against ImageCount.
struct Expected
{
    TImageInfoFormat format;
    int32_t width, height, depth, mode, count;
};

// Writes bytes to a temporary file and reads them with TImageInfo::ReadFile. All reads through one
// object share one folder, so reusing a name, as the resolution test does, overwrites the earlier
// file.
class Images
{
public:
    TImageInfo read(const std::string &Name, const std::string &Bytes)
    {
        const std::string path = m_folder.path(Name);
        // The temporary stream is flushed and closed at the end of this statement, before ReadFile
        // opens the path.
        std::ofstream(path, std::ios::binary) << Bytes;
        TImageInfo info;
        // Kept so a test can check the return value after read has handed back the info.
        m_result = info.ReadFile(path);
        return info;
    }
    bool result() const { return m_result; }

private:
    testing::TempFolder m_folder;
    bool m_result = false;
};

// An empty Error is required for every case, including those expected to fail, so a refused file
// must leave Error empty.
void expectFields(const TImageInfo &Info, const Expected &E)
{
    EXPECT_EQ(Info.Error, "");
    EXPECT_EQ(Info.Format, E.format);
    EXPECT_EQ(Info.Width, E.width);
    EXPECT_EQ(Info.Height, E.height);
    EXPECT_EQ(Info.ColorDepth, E.depth);
    EXPECT_EQ(Info.ColorMode, E.mode);
    EXPECT_EQ(Info.ImageCount, E.count);
}

struct Case
{
    const char *name;
    std::string bytes;
    Expected expected;
    // Only the cases meant to be refused set this to false.
    bool ok = true;
};

void checkCases(const std::vector<Case> &Cases)
{
    Images images;
    for (const Case &c : Cases) {
        // Labels any failure with the case's file name.
        SCOPED_TRACE(c.name);
        const TImageInfo info = images.read(c.name, c.bytes);
        EXPECT_EQ(images.result(), c.ok);
        expectFields(info, c.expected);
    }
}

// Builds a 40-byte RIFF file. The 20 header bytes (RIFF, declared size 100, WEBP, chunk name,
// chunk size 20) are followed by the payload, and resize pads with zeros or drops anything past
// byte 40.
std::string webp(std::string_view Chunk, const std::string &Payload)
{
    std::string bytes = ByteWriter(false).text("RIFF").u32(100).text("WEBP").text(Chunk).u32(20);
    bytes += Payload;
    bytes.resize(40, '\0');
    return bytes;
}

// Produces the 33-byte start of a PNG: signature, IHDR length 13 and tag, width, height, bit depth
// and colour type. The seven zeros fill the last three IHDR bytes and the CRC.
std::string pngHeader(uint32_t W, uint32_t H, uint8_t Depth, uint8_t ColorType)
{
    return ByteWriter()
        .text("\x89PNG\r\n\x1a\n")
        .u32(13)
        .text("IHDR")
        .u32(W)
        .u32(H)
        .u8(Depth)
        .u8(ColorType)
        .zeros(7);
}

// Each chunk has its four-character type and a length that includes its own 8-byte header. The
// outer icns length also counts its own 8 bytes.
std::string icns(const std::vector<std::pair<std::string, std::string>> &Chunks)
{
    std::string body;
    for (const auto &[type, payload] : Chunks)
        body += ByteWriter().text(type).u32(uint32_t(8 + payload.size())).bytes() + payload;
    return ByteWriter().text("icns").u32(uint32_t(8 + body.size())).bytes() + body;
}

// The same chunks behind a table of contents that lists them.
std::string icnsWithToc(const std::vector<std::pair<std::string, std::string>> &Chunks)
{
    // Records for each chunk the same type and length that its own header carries.
    ByteWriter toc;
    std::string body;
    for (const auto &[type, payload] : Chunks) {
        toc.text(type).u32(uint32_t(8 + payload.size()));
        body += ByteWriter().text(type).u32(uint32_t(8 + payload.size())).bytes() + payload;
    }
    const std::string tocChunk =
        ByteWriter().text("TOC ").u32(uint32_t(8 + toc.size())).bytes() + toc.bytes();
    // The file length counts the 8-byte icns header, the TOC chunk and every listed chunk.
    return ByteWriter().text("icns").u32(uint32_t(8 + tocChunk.size() + body.size())).bytes() +
           tocChunk + body;
}

// Header order is length, then type, and the length covers the 8 header bytes; for example, a
// 14-byte payload gives length 22.
std::string box(std::string_view Type, const std::string &Payload)
{
    return ByteWriter().u32(uint32_t(8 + Payload.size())).text(Type).bytes() + Payload;
}

// A 12-byte signature box comes first. Next is an ftyp box that uses the brand as both major and
// only compatible brand (minor version 0), then the given header inside jp2h, then a 16-byte zero
// jp2c.
std::string jp2(const std::string &Brand, const std::string &Header)
{
    return std::string("\0\0\0\x0CjP  \r\n\x87\n", 12) +
           box("ftyp", ByteWriter().text(Brand).u32(0).text(Brand)) + box("jp2h", Header) +
           box("jp2c", std::string(16, '\0'));
}

std::string ihdr(uint32_t W, uint32_t H, uint8_t Bits)
{
    // Height comes before width and there are 3 components. Bits is stored one below the depth, so
    // 7 reports depth 8.
    return box("ihdr", ByteWriter().u32(H).u32(W).u16(3).u8(Bits).u8(7).u8(0).u8(0));
}

TEST(ImageInfoFormats, ChunkFormatsFromHandBuiltHeaders)
{
    // Extended WebP: after 4 flag bytes, width-1 and height-1 are 24-bit fields, so 0xE7 = 231
    // gives 232 and 0x95 = 149 gives 150. Lossy: 0xC280 masked to its low 14 bits is 0x0280 = 640.
    // Lossless: after the 0x2F byte, 14-bit fields hold 399 and 299, so the size is 400 by 300.
    const std::string vp8x = ByteWriter(false).u32(0).u16(0xE7).u8(0).u16(0x95).u8(0);
    // PSD stores height (200) before width (300). MNG takes its frame count 7 from the MHDR field
    // 8 bytes after the size. Both icns files must give a count of 2, so a TOC chunk is not
    // counted as an image. The JPM page count 3 in mhdr becomes ImageCount.
    const std::vector<Case> cases = {
        // The top two scale bits of the width are not part of it.
        {"lossy.webp",
         webp("VP8 ", ByteWriter(false).zeros(6).u16(0xC280).u16(0x01E0)),
         {iifWEBP, 640, 480, 24, 5, 1}},
        {"lossless.webp",
         webp("VP8L", ByteWriter(false).u8(0x2F).u32(399 | (299u << 14))),
         {iifWEBP, 400, 300, 24, 1, 1}},
        {"extended.webp", webp("VP8X", vp8x), {iifWEBP, 232, 150, 24, 0, 1}},
        {"cmyk.psd",
         ByteWriter().text("8BPS").u16(1).zeros(6).u16(4).u32(200).u32(300).u16(8).u16(4),
         {iifPSD, 300, 200, 8, 2, 1}},
        {"rle.tga",
         ByteWriter(false).u8(0).u8(0).u8(10).zeros(9).u16(64).u16(32).u8(32).u8(8),
         {iifTGA, 64, 32, 32, 1, 1}},
        {"anim.mng",
         ByteWriter()
             .text("\x8AMNG\r\n\x1a\n")
             .u32(28)
             .text("MHDR")
             .u32(120)
             .u32(90)
             .zeros(8)
             .u32(7)
             .zeros(8),
         {iifMNG, 120, 90, 0, 0, 7}},
        {"photo.jng",
         ByteWriter()
             .text("\x8BJNG\r\n\x1a\n")
             .u32(16)
             .text("JHDR")
             .u32(33)
             .u32(44)
             .u8(10)
             .u8(8)
             .zeros(6),
         {iifJNG, 33, 44, 8, 5, 1}},
        {"icons.icns",
         icns({{"is32", std::string(40, '\0')}, {"ic08", pngHeader(256, 256, 8, 6)}}),
         {iifICNS, 256, 256, 32, 1, 2}},
        {"toc.icns",
         icnsWithToc({{"is32", std::string(40, '\0')}, {"ic08", pngHeader(256, 256, 8, 6)}}),
         {iifICNS, 256, 256, 32, 1, 2}},
        // JPEG 2000 data in a chunk marked PNG adds its size with depth 0.
        {"j2k.icns", icns({{"ic09", std::string(40, '\xff')}}), {iifICNS, 512, 512, 0, 0, 1}},
        {"pages.jpm",
         std::string("\0\0\0\x0CjP  \r\n\x87\n", 12) +
             box("ftyp", ByteWriter().text("jpm ").u32(0).text("jpm ")) +
             box("mhdr", ByteWriter().u32(3).zeros(12)) + ihdr(40, 30, 7),
         {iifJ2K, 40, 30, 8, 0, 3}},
        {"gray.jp2",
         jp2("jp2 ", ihdr(70, 50, 7) + box("colr", ByteWriter().u8(1).u8(0).u8(0).u32(17))),
         {iifJ2K, 70, 50, 8, 7, 1}},
    };
    checkCases(cases);
}

TEST(ImageInfoFormats, Jpeg2000ResolutionWithSignedExponents)
{
    // Builds a res box that holds resc, with equal vertical and horizontal values: numerator,
    // denominator, then one signed exponent byte for each axis.
    const auto resolution = [](uint16_t N, uint16_t D, int8_t E) {
        return box(
            "res ",
            box("resc", ByteWriter().u16(N).u16(D).u16(N).u16(D).u8(uint8_t(E)).u8(uint8_t(E))));
    };
    // Resolution is N/D×10^E per metre, converted to dots per inch. 2835 per metre is about 72
    // dpi; 2835/10×10^1 and 28350×10^-1 give the same. A zero denominator gives 0, and
    // 60000×10^127 is capped at INT32_MAX.
    const struct
    {
        uint16_t n, d;
        int8_t e;
        int32_t dpi;
    } cases[] = {{2835, 1, 0, 72},
                 {2835, 10, 1, 72},
                 {28350, 1, -1, 72},
                 {3, 0, 0, 0},
                 {60000, 1, 127, INT32_MAX}};
    Images images;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dpi);
        // Every case reuses res.jp2 and overwrites the previous file.
        const TImageInfo info =
            images.read("res.jp2", jp2("jp2 ", ihdr(10, 10, 7) + resolution(c.n, c.d, c.e)));
        EXPECT_TRUE(images.result());
        EXPECT_EQ(info.ResolutionX, c.dpi);
        EXPECT_EQ(info.ResolutionY, c.dpi);
        EXPECT_EQ(info.ResolutionUnit, resolutionUnitInch);
    }
}

TEST(ImageInfoFormats, RefusedAndEndlessInputs)
{
    Images images;
    // A raw codestream is not read, and nothing else claims it.
    TImageInfo raw = images.read("raw.j2k", ByteWriter().u32(0xFF4FFF51).zeros(40));
    EXPECT_FALSE(images.result());
    EXPECT_EQ(raw.Format, iifUnknow);
    // A .jxl name with this two-byte start is refused as well and leaves the format unknown.
    TImageInfo jxl = images.read("x.jxl", std::string("\xFF\x0A", 2) + std::string(40, '\x11'));
    EXPECT_FALSE(images.result());
    EXPECT_EQ(jxl.Format, iifUnknow);
    // A chunk of length 0 ends the icon walk.
    TImageInfo zero =
        images.read("zero.icns", ByteWriter().text("icns").u32(0).text("is32").u32(0).zeros(20));
    EXPECT_TRUE(images.result());
    // Both the file length and the chunk length are 0, yet the read succeeds with one image
    // counted.
    EXPECT_EQ(zero.ImageCount, 1);
    // Boxes of length 1 move one byte at a time, to the end of the file.
    std::string ones = jp2("jp2 ", ihdr(9, 9, 7));
    // The 2000 boxes of length 1 add 16000 bytes after the header. The width read before them must
    // survive the walk.
    for (int i = 0; i < 2000; ++i)
        ones += ByteWriter().u32(1).text("free").bytes();
    EXPECT_EQ(images.read("ones.jp2", ones).Width, 9);
    // The 12 signature bytes, the 20-byte ftyp box and the 8-byte jp2h header end at byte 40, and
    // the 22-byte ihdr box would end at 62. Cutting at 60 leaves ihdr incomplete, so no width is
    // set.
    TImageInfo truncated = images.read("cut.jp2", jp2("jp2 ", ihdr(30, 20, 7)).substr(0, 60));
    EXPECT_FALSE(images.result());
    EXPECT_EQ(truncated.Width, 0);
    // The file holds only the 8-byte signature: the read fails but records no error text.
    TImageInfo shortMng = images.read("short.mng", "\x8AMNG\r\n\x1a\n");
    EXPECT_FALSE(images.result());
    EXPECT_EQ(shortMng.Width, 0);
    EXPECT_EQ(shortMng.Error, "");
}

TEST(ImageInfoFormats, PortableAnyMaps)
{
    // Headers may hold comments or put every field on one line. A maxval of 65535 reports depth
    // 16, and the two PFM magic forms differ only in depth, 1 against 24.
    const std::vector<Case> cases = {
        {"c.ppm", "P6\n# made by hand\n640 480\n255\n", {iifPPM, 640, 480, 24, 1, 1}},
        {"deep.pgm", "P5 64 64 65535\n", {iifPGM, 64, 64, 16, 7, 1}},
        {"bw.pbm", "P4\n16 16\n\x01\x02", {iifPBM, 16, 16, 1, 8, 1}},
        {"a.pam",
         "P7\nWIDTH 227\nHEIGHT 149\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
         {iifPAM, 227, 149, 4, 0, 1}},
        {"g.pfm", "Pf\n100 50\n-1.0\n", {iifPFM, 100, 50, 1, 7, 1}},
        {"c.pfm", "PF\n100 50\n-1.0\n", {iifPFM, 100, 50, 24, 1, 1}},
    };
    checkCases(cases);
    Images images;
    // An unknown magic number leaves the format unknown.
    TImageInfo bad = images.read("bad.pnm", "P8 10 10 255\n");
    EXPECT_FALSE(images.result());
    EXPECT_EQ(bad.Format, iifUnknow);
}

TEST(ImageInfoFormats, XBitmapsAndPixmaps)
{
    // The smallest accepted XBM: the width and height defines must be followed by another line, as
    // the refused cases below show.
    const std::string xbm = "#define icon_width 16\n#define icon_height 16\n"
                            "static unsigned char icon_bits[] = {\n0x00 };\n";
    // two.xbm counts a second width/height pair as a second image but keeps the first size. In
    // breaks.xbm that pair comes after 50 MiB of newlines and is not counted. A height define on
    // the last line, or the upper-case WIDTH/HEIGHT suffixes, are refused.
    const std::vector<Case> cases = {
        {"one.xbm", xbm, {iifXBM, 16, 16, 1, 8, 1}},
        {"two.xbm", xbm + "#define b_width 8\n#define b_height 4\n", {iifXBM, 16, 16, 1, 8, 2}},
        {"crlf.xbm", "#define c_width 5\r\n#define c_height 7\r\nx\r\n", {iifXBM, 5, 7, 1, 8, 1}},
        {"breaks.xbm", xbm + std::string(50 * 1024 * 1024, '\n') + "#define b_width 8\n",
         {iifXBM, 16, 16, 1, 8, 1}},
        {"two lines.xbm", "#define c_width 5\n#define c_height 7", {iifUnknow, 0, 0, 0, 0, 0}, false},
        {"upper.xbm",
         "#define i_WIDTH 16\n#define i_HEIGHT 16\nx\n",
         {iifUnknow, 0, 0, 0, 0, 0},
         false},
        {"three.xpm",
         "/* XPM */\nstatic char *x[] = {\n\"32 32 4 1\",\n\"a c #FF0000\",\n/* c */\n"
         "\"b c #00FF00\",\n\"  c #0000FF\",\n\"d c None\",\n\"abcd\"};\n",
         {iifXPM, 32, 32, 32, 1, 1}},
        {"named.xpm",
         "/* XPM */\nstatic char *x[] = {\n\"8 4 2 1\",\n\"a c red\",\n"
         "\"b c blue\",\n\"ab\"};\n",
         {iifXPM, 8, 4, 0, 9, 1}},
        {"hsv.xpm",
         "/* XPM */\n{\n\"8 4 1 1\",\n\"a c %10 20 30\",\n};\n",
         {iifXPM, 8, 4, 24, 3, 1}},
        {"two.xpm", "! XPM2\n8 8 2 1\na c #FFFFFF\nb c #000000\nab\n", {iifXPM, 8, 8, 24, 1, 1}},
        {"face.xpm",
         "#define XFACE_format 1\n#define XFACE_width 48\n#define XFACE_height 48\n"
         "#define XFACE_ncolors 2\nstatic char *x[] = {\"#000\"};\n",
         {iifXPM, 48, 48, 24, 1, 1}},
    };
    // In the XPM cases, hex colours give depth 24 (32 when one colour is None), named colours give
    // depth 0 and %-values give 24. The XPM2 header form and the XFACE defines are also read as
    // XPM.
    checkCases(cases);
}

TEST(ImageInfoFormats, HeifImagesThroughTheIsoMediaReader)
{
    // The fixture path comes from the ZARNIC_FIXTURES_DIR build definition.
    const std::string still = std::string(ZARNIC_FIXTURES_DIR) + "/media/still.heic";
    std::ifstream in(still, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Images images;
    // Brand "heic" names plain HEIF here; "mif1" names HEIC. The unit is inch without a
    // resolution too.
    for (const char *name : {"still.heic", "still.avif", "still.dat"}) {
        SCOPED_TRACE(name);
        // The same bytes under three extensions must give the same result, so the format comes
        // from the content and not from the name.
        const TImageInfo info = images.read(name, bytes.str());
        EXPECT_TRUE(images.result());
        EXPECT_EQ(info.Format, iifHEIF);
        EXPECT_EQ(info.Width, 64);
        EXPECT_EQ(info.Height, 64);
        EXPECT_EQ(info.ResolutionUnit, resolutionUnitInch);
    }
    std::string mif1 = bytes.str();
    // Overwrites the four bytes right after the first "ftyp", which the ISO box layout makes the
    // major brand.
    mif1.replace(mif1.find("ftyp") + 4, 4, "mif1");
    EXPECT_EQ(images.read("still.heif", mif1).Format, iifHEIC);
    // An empty file fails and reports width 0.
    EXPECT_FALSE(images.read("empty.heic", "").Width);
    EXPECT_FALSE(images.result());
}

TEST(ImageInfoFormats, FixturesMatchIdentify)
{
    const std::string dir = std::string(ZARNIC_FIXTURES_DIR) + "/formats/";
    const std::pair<std::string_view, TImageInfoFormat> formats[] = {
        {"PAM", iifPAM}, {"WEBP", iifWEBP}, {"MNG", iifMNG}, {"PBM", iifPBM}, {"XBM", iifXBM},
        {"PFM", iifPFM}, {"JP2", iifJ2K},   {"JNG", iifJNG}, {"PSD", iifPSD}, {"PGM", iifPGM},
        {"PPM", iifPPM}, {"TGA", iifTGA},   {"XPM", iifXPM}};
    // Each row holds a file name, width and height separated by whitespace.
    std::ifstream values(dir + "values.txt");
    std::string line;
    int files = 0;
    while (std::getline(values, line)) {
        std::istringstream row(line);
        std::string name;
        int32_t width = 0, height = 0;
        row >> name >> width >> height;
        SCOPED_TRACE(name);
        TImageInfo info;
        EXPECT_TRUE(info.ReadFile(dir + name));
        EXPECT_EQ(info.Error, "");
        TImageInfoFormat expected = iifUnknow;
        for (const auto &[ext, format] : formats) {
            // The expected format follows the upper-cased extension; a name that matches none
            // stays iifUnknow.
            if (UpperExtension(name) == ext)
                expected = format;
        }
        EXPECT_EQ(info.Format, expected);
        EXPECT_EQ(info.Width, width);
        EXPECT_EQ(info.Height, height);
        // The MNG header of these files leaves its frame count unspecified (0).
        EXPECT_EQ(info.ImageCount, expected == iifMNG ? 0 : 1);
        ++files;
    }
    // Catches a missing or short values.txt, which would otherwise let the loop pass with no rows.
    EXPECT_EQ(files, 15);
}

} // namespace
} // namespace zarnic
