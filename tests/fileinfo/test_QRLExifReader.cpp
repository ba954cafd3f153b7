/*
 * Checks TExifReader on EXIF blocks laid out by exifBlock. Each block holds the "Exif\0\0" marker,
 * a TIFF header in either byte order, and one IFD whose values sit in the entry or in an area
 * after the directory. ReadFromStream takes the source and the offset of the marker; results
 * appear as typed fields plus Items and Directories. The cases cover resolution units in both byte
 * orders, one value of each kind, sizes that overflow 32 bits, rejected headers, and directory
 * chains with ReadOnlyFirstIFD.
 */
#include "fileinfo/QRLExifReader.h"

#include "ByteWriter.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarnic {
namespace {

using testing::ByteWriter;

// One IFD entry as written: TIFF tag, field type, value count and the value's raw bytes.
struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    // Bytes of the value: up to four are stored in the entry, more behind the directory.
    std::string value;
};

// "Exif" header, TIFF header and IFD0; NextOffset 0 ends the chain. Offsets count from the TIFF
// header, as in a JPEG APP1 segment.
std::string exifBlock(bool BigEndian, const std::vector<Entry> &Entries, uint32_t NextOffset = 0,
                      uint32_t FirstOffset = 8)
{
    ByteWriter tiff(BigEndian);
    // The header holds FirstOffset, and zeros pad the data out so the IFD really starts there.
    tiff.text(BigEndian ? std::string_view("MM\0*", 4) : std::string_view("II*\0", 4)).u32(FirstOffset);
    tiff.zeros(FirstOffset - 8);
    // Offset where out-of-line values start: header and padding, a 2-byte count, 12 bytes per
    // entry and a 4-byte next offset. Three entries at offset 8 give 8 + 2 + 36 + 4 = 50.
    uint32_t data = static_cast<uint32_t>(tiff.size() + 2 + Entries.size() * 12 + 4);
    std::string area;
    tiff.u16(static_cast<uint32_t>(Entries.size()));
    for (const Entry &e : Entries) {
        tiff.u16(e.tag).u16(e.type).u32(e.count);
        if (e.value.size() <= 4) {
            std::string inPlace = e.value;
            // Values of up to four bytes are stored left-justified and padded with zeros.
            inPlace.resize(4, '\0');
            tiff.text(inPlace);
        } else {
            // Longer values go to the area, and the entry holds their offset counted from the TIFF
            // header.
            tiff.u32(data + static_cast<uint32_t>(area.size()));
            area += e.value;
        }
    }
    tiff.u32(NextOffset).text(area);
    return std::string("Exif\0\0", 6) + tiff.bytes();
}

// Eight bytes, numerator then denominator, so a rational always goes out of line.
std::string rational(bool BigEndian, uint32_t Num, uint32_t Den)
{
    return ByteWriter(BigEndian).u32(Num).u32(Den);
}

// A SHORT fills the first two bytes of its four-byte slot.
std::string shortValue(bool BigEndian, uint16_t V)
{
    return ByteWriter(BigEndian).u16(V).u16(0);
}

std::vector<Entry> resolutionEntries(bool BigEndian, uint16_t Unit)
{
    return {{282, 5, 1, rational(BigEndian, 72, 1)},
            {283, 5, 1, rational(BigEndian, 72, 1)},
            {296, 3, 1, shortValue(BigEndian, Unit)}};
}

TEST(ExifReader, ResolutionUnits)
{
    const struct {
        uint16_t unit;
        const char *text;
        TResolutionUnit resolutionUnit;
    } cases[] = {{2, "dpi", resolutionUnitInch},
                 {3, "dpc", resolutionUnitCentimeter},
                 {1, "dpi", resolutionUnitInch}};
    for (bool big : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.unit) + (big ? " big-endian" : " little-endian"));
            ByteSource source(exifBlock(big, resolutionEntries(big, c.unit)));
            TExifReader exif;
            ASSERT_TRUE(exif.ReadFromStream(source, 0));
            EXPECT_EQ(exif.XResolution, 72.0);
            EXPECT_EQ(exif.YResolution, 72.0);
            EXPECT_EQ(exif.ResolutionUnit, c.unit);
            EXPECT_EQ(exif.ResolutionUnitAsString(), c.text);
            EXPECT_EQ(exif.ResolutionUnitAsTResolutionUnit(), c.resolutionUnit);
            // SwapBytes is set for "MM" blocks.
            EXPECT_EQ(exif.SwapBytes, big);
        }
    }
}

TEST(ExifReader, ValuesOfEveryKind)
{
    const bool big = true;
    const std::string block =
        exifBlock(big, {{274, 3, 1, shortValue(big, 6)},
                        {271, 2, 6, std::string("Canon\0", 6)},
                        {272, 2, 4, std::string("EOS\0", 4)},
                        {306, 2, 20, std::string("2020:01:31 12:00:00\0", 20)},
                        {256, 4, 1, ByteWriter(big).u32(4000)},
                        {282, 5, 1, rational(big, 300, 0)},
                        {41728, 7, 1, "\x03"}});
    // The block sits behind other bytes, as in a JPEG file.
    ByteSource source(std::string(10, 'x') + block);
    TExifReader exif;
    // The second argument is where the "Exif" marker starts, 10 here.
    ASSERT_TRUE(exif.ReadFromStream(source, 10));
    EXPECT_EQ(exif.Orientation, 6);
    EXPECT_EQ(exif.Make, "Canon");
    EXPECT_EQ(exif.Model, "EOS");
    EXPECT_EQ(exif.DateTime, "2020:01:31 12:00:00");
    EXPECT_EQ(exif.ImageWidth, 4000);
    // A denominator of 0 gives XResolution 0 and item text "0".
    EXPECT_EQ(exif.XResolution, 0.0);
    ASSERT_EQ(exif.Count(), 7);
    EXPECT_EQ(exif.Items[5].Text, "0");
    // Field type 7 is not decoded; its item text names the type.
    EXPECT_EQ(exif.Items[6].Text, "UNKNOWN_DATA_TYPE:7");
    EXPECT_EQ(exif.Items[0].DirectoryIndex, 0);
    EXPECT_EQ(exif.DirectoryCount(), 1);
}

TEST(ExifReader, ValuesOutsideTheStreamAreSkipped)
{
    const bool big = false;
    // Sizes of 4 GiB and 8 GiB: computed in 32 bits they would wrap to a value in the entry.
    std::string block = exifBlock(big, {{272, 2, 0xFFFFFFFF, std::string("Model\0", 6)},
                                        {282, 5, 0x20000000, rational(big, 96, 1)},
                                        {271, 2, 6, std::string("Canon\0", 6)},
                                        {305, 2, 3, std::string("ab\0", 3)}});
    block.resize(block.size() - 1); // the Make text ends past the stream
    ByteSource source(block);
    TExifReader exif;
    ASSERT_TRUE(exif.ReadFromStream(source, 0));
    EXPECT_EQ(exif.Make, "");
    EXPECT_EQ(exif.Model, "");
    EXPECT_EQ(exif.XResolution, 0.0);
    // Software's three bytes sit in the entry itself and are read even though the other values are
    // skipped.
    EXPECT_EQ(exif.Software, "ab");
    // ByteSize keeps the full size, which needs 64 bits.
    EXPECT_EQ(exif.Items[0].ByteSize, int64_t(0xFFFFFFFF));
}

TEST(ExifReader, RejectedHeadersAndShortDirectories)
{
    TExifReader exif;
    // An IFD placed at offset 10 is rejected, and no directory is kept.
    ByteSource misplaced(exifBlock(false, resolutionEntries(false, 2), 0, 10));
    EXPECT_FALSE(exif.ReadFromStream(misplaced, 0));
    EXPECT_EQ(exif.DirectoryCount(), 0);

    // The sixth byte of the marker is 1, not 0.
    ByteSource noExif(std::string("Exif\0\1", 6) + std::string(40, '\0'));
    EXPECT_FALSE(exif.ReadFromStream(noExif, 0));

    ByteSource empty(exifBlock(false, {}));
    // A directory with no entries gives false but still counts as one directory.
    EXPECT_FALSE(exif.ReadFromStream(empty, 0));
    EXPECT_EQ(exif.DirectoryCount(), 1);
    EXPECT_EQ(exif.Count(), 0);

    std::string cut = exifBlock(false, resolutionEntries(false, 2));
    // Keeps the marker, the TIFF header, the entry count and 20 of the 36 entry bytes.
    cut.resize(6 + 8 + 2 + 20);
    ByteSource shortDirectory(cut);
    TExifReader second;
    EXPECT_FALSE(second.ReadFromStream(shortDirectory, 0));
    EXPECT_EQ(second.Count(), 0);
    EXPECT_EQ(second.XResolution, 0.0);
}

TEST(ExifReader, DirectoryChains)
{
    const bool big = false;
    // IFD0 (at 8, three entries, 42 bytes) names IFD1 at 8 + 42 + 16, which names IFD0 again.
    std::string block = exifBlock(big, resolutionEntries(big, 2), 66);
    ByteWriter second(big);
    // IFD1 has one XResolution entry that points at offset 50, the first rational in IFD0's area.
    // Its next offset, 8, leads back to IFD0.
    second.u16(1).u16(282).u16(5).u32(1).u32(8 + 2 + 36 + 4).u32(8);
    block += second.bytes();
    ByteSource source(block);

    TExifReader firstOnly;
    ASSERT_TRUE(firstOnly.ReadFromStream(source, 0));
    // By default only IFD0 is read.
    EXPECT_EQ(firstOnly.DirectoryCount(), 1);

    TExifReader all;
    all.ReadOnlyFirstIFD = false;
    ASSERT_TRUE(all.ReadFromStream(source, 0));
    // IFD0 is not read again when IFD1 names it, so two directories are listed.
    EXPECT_EQ(all.DirectoryCount(), 2);
    EXPECT_EQ(all.Directories[0].NextOffset, 66u);
    EXPECT_EQ(all.Items.back().DirectoryIndex, 1);
}

} // namespace
} // namespace zarnic
