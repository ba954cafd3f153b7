/*
 * Parses the TIFF directory structure inside an Exif block. ReadFromStream checks the optional
 * "Exif\0\0" and TIFF headers, walks the chain of image file directories and records each 12-byte
 * entry through AddItem. InterpretItems then turns every entry into text and numbers, and applyTag
 * copies well-known tags into the named fields. The byte order found in the TIFF header is kept in
 * SwapBytes: every multi-byte value is read little-endian and swapped back for big-endian files.
 * Offsets inside the block count from the TIFF header, so the caller's Offset and the 6 Exif
 * header bytes are added back.
 */
#include "fileinfo/QRLExifReader.h"
#include "base/QRLBasic.h"

#include "fileinfo/ByteSource.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace zarnic {

namespace {

// A directory chain longer than this, or one that comes back to a directory already read, ends.
constexpr size_t kMaxDirectories = 256;
// Overlapping directories could otherwise make a small block yield millions of items.
constexpr size_t kMaxItems = 100000;
// Texts are kept up to this length.
constexpr int64_t kMaxTextBytes = 64 * 1024;

// Turns a little-endian read into the file's order when Swap is set; 0x3412 becomes 0x1234.
uint16_t swap16(uint16_t V, bool Swap)
{
    return Swap ? static_cast<uint16_t>((V >> 8) | (V << 8)) : V;
}

uint32_t swap32(uint32_t V, bool Swap)
{
    return Swap ? __builtin_bswap32(V) : V;
}

// Fifteen significant digits print 1/3 as "0.333333333333333", while 72/1 still prints as "72".
std::string floatText(double Value)
{
    std::ostringstream out;
    out.precision(15);
    out << Value;
    return out.str();
}

} // namespace

int64_t TiffTypeSize(uint16_t DataType)
{
    switch (DataType) {
    case 1:
    case 2:
    case 6:
    case 7: return 1;
    case 3:
    case 8: return 2;
    case 4:
    case 9:
    case 11: return 4;
    case 5:
    case 10:
    case 12: return 8;
    default: return 0;
    }
}

TExifReader::TExifReader()
{
    Clear();
}

// Only the read results are reset; switches such as SkipExifHeader, SwapBytes and ReadOnlyFirstIFD
// keep their values.
void TExifReader::Clear()
{
    Items.clear();
    Directories.clear();
    for (std::string *text :
         {&ImageDescription, &Make, &Model, &DateTime, &Software, &Copyright, &Artist})
        text->clear();
    ImageWidth = ImageLength = Orientation = ResolutionUnit = 0;
    XResolution = YResolution = 0.0;
}

std::string TExifReader::ResolutionUnitAsString() const
{
    return ResolutionUnit == 3 ? "dpc" : "dpi";
}

TResolutionUnit TExifReader::ResolutionUnitAsTResolutionUnit() const
{
    return ResolutionUnit == 3 ? resolutionUnitCentimeter : resolutionUnitInch;
}

void TExifReader::AddItem(uint16_t DirectoryIndex, uint16_t Tag, int64_t EntryOffset,
                          uint16_t DataType, uint32_t ComponentCount, uint32_t ValueOrOffset)
{
    // ByteSize later decides where the value lives: in the entry itself when it is 4 bytes or
    // less, else at ValueOrOffset. A SHORT (type 3) with count 3 needs 6 bytes and so lies
    // elsewhere.
    TExifItem item;
    item.DirectoryIndex = DirectoryIndex;
    item.Tag = Tag;
    item.EntryOffset = EntryOffset;
    item.DataType = DataType;
    item.ComponentCount = ComponentCount;
    item.ValueOrOffset = ValueOrOffset;
    // Types the format does not define count one byte per component.
    item.ByteSize = int64_t(ComponentCount) * std::max<int64_t>(1, TiffTypeSize(DataType));
    Items.push_back(std::move(item));
}

bool TExifReader::ReadFromStream(ByteSource &Stream, int64_t Offset)
{
    const int64_t size = Stream.Size();
    int64_t pos = Offset;
    if (!SkipExifHeader) {
        if (pos < 0 || size - pos < 6)
            return false;
        if (Stream.ReadExact(pos, 6) != std::string("Exif\0\0", 6))
            return false;
        pos += 6;
    }
    if (!SkipTiffHeader) {
        if (pos < 0 || size - pos < 8)
            return false;
        const std::string header = Stream.ReadExact(pos, 8);
        // The header must name its first directory at offset 8, directly behind it, because pos
        // simply moves on by 8 instead of following that offset.
        if (header.compare(0, 4, "II*\0", 4) == 0 && Stream.U32LE(pos + 4) == 8)
            SwapBytes = false;
        else if (header.compare(0, 4, "MM\0*", 4) == 0 && Stream.U32BE(pos + 4) == 8)
            SwapBytes = true;
        else
            return false;
        pos += 8;
    }
    std::set<int64_t> visited;
    while (true) {
        if (pos < 0 || size - pos < 2)
            return false;
        visited.insert(pos);
        TDirectoryItem dir;
        dir.Offset = pos;
        const uint16_t entries = swap16(Stream.U16LE(pos), SwapBytes);
        dir.EntryCount = entries;
        // Two bytes of entry count, 12 per entry and 4 for the next-directory offset; 3 entries
        // give 42.
        dir.ByteSize = entries * 12 + 6;
        Directories.push_back(dir);
        pos += 2;
        // A directory whose entries run past the end returns false at once, so InterpretItems is
        // not reached even for items already added.
        if (size - pos < int64_t(entries) * 12)
            return false;
        // Entries refer to their directory by its index in Directories, which keeps counting after
        // earlier reads.
        const auto index = static_cast<uint16_t>(Directories.size() - 1);
        for (uint16_t i = 0; i < entries; ++i, pos += 12) {
            AddItem(index, swap16(Stream.U16LE(pos), SwapBytes), pos,
                    swap16(Stream.U16LE(pos + 2), SwapBytes), swap32(Stream.U32LE(pos + 4), SwapBytes),
                    swap32(Stream.U32LE(pos + 8), SwapBytes));
        }
        if (ReadOnlyFirstIFD || size - pos < 4)
            break;
        const uint32_t next = swap32(Stream.U32LE(pos), SwapBytes);
        Directories.back().NextOffset = next;
        if (next == 0 || next > size)
            break;
        // Next offsets count from the TIFF header, which sits 6 bytes behind Offset when the Exif
        // header is read; next 512 at Offset 100 gives 618.
        pos = Offset + next + (SkipExifHeader ? 0 : 6);
        if (visited.count(pos) || Directories.size() >= kMaxDirectories ||
            Items.size() >= kMaxItems)
            break;
    }
    InterpretItems(Stream, Offset);
    return Count() > 0 && DirectoryCount() > 0;
}

void TExifReader::InterpretItems(ByteSource &Stream, int64_t Offset)
{
    for (TExifItem &item : Items) {
        interpretItem(Stream, Offset, item);
    }
}

void TExifReader::interpretItem(ByteSource &Stream, int64_t Offset, TExifItem &Item)
{
    // Larger values lie at ValueOrOffset, to which Offset (only when DataValueOffsetsRelativeToIFD
    // is set) and the 6 Exif header bytes are added.
    int64_t dataOffset = Item.EntryOffset + 8;
    if (Item.ByteSize > 4) {
        dataOffset = int64_t(Item.ValueOrOffset) + (DataValueOffsetsRelativeToIFD ? Offset : 0) +
                     (SkipExifHeader ? 0 : 6);
    }
    Item.DataOffset = static_cast<uint32_t>(dataOffset);
    // Only text and rationals need this check; the other types use ValueOrOffset alone.
    const bool fits = dataOffset >= 0 && dataOffset + Item.ByteSize <= Stream.Size();
    switch (Item.DataType) {
    case 1:
    case 4:
        Item.IntValue = static_cast<int32_t>(Item.ValueOrOffset);
        Item.Text = std::to_string(Item.IntValue);
        break;
    case 3: {
        // ValueOrOffset was swapped as one 32-bit word, so in a big-endian file the short from the
        // first two entry bytes lands in the upper half. Bytes 00 05 00 00 give 0x00050000, and
        // exchanging the halves yields 5.
        uint32_t v = Item.ValueOrOffset;
        if (SwapBytes)
            v = (v >> 16) | (v << 16);
        Item.IntValue = static_cast<int32_t>(v);
        Item.Text = std::to_string(Item.IntValue);
        break;
    }
    case 2:
        if (!fits)
            return;
        // A huge count reads only the first kMaxTextBytes bytes.
        Item.Text = TrimControlAndSpace(
            Stream.ReadExact(dataOffset, std::min(Item.ByteSize, kMaxTextBytes)));
        break;
    case 5:
    case 10: {
        // A count of 0 still names one rational in the entry.
        if (!fits || dataOffset + 8 > Stream.Size())
            return;
        const uint32_t num = swap32(Stream.U32LE(dataOffset), SwapBytes);
        const uint32_t den = swap32(Stream.U32LE(dataOffset + 4), SwapBytes);
        // A zero denominator leaves FloatValue at 0 and the text "0". Type 10 divides the words as
        // signed values, so 0xFFFFFFFF over 2 gives -0.5.
        if (den != 0) {
            Item.FloatValue = Item.DataType == 5
                                  ? double(num) / double(den)
                                  : double(int32_t(num)) / double(int32_t(den));
        }
        Item.Text = floatText(Item.FloatValue);
        break;
    }
    default:
        // Types without a branch, including defined ones such as 8 or 11, get only this marker
        // text and no number.
        Item.Text = "UNKNOWN_DATA_TYPE:" + std::to_string(Item.DataType);
        break;
    }
    applyTag(Item);
}

void TExifReader::applyTag(const TExifItem &Item)
{
    // Items are applied in order, so when more than one directory was read, a tag in a later
    // directory replaces the value from an earlier one.
    switch (Item.Tag) {
    case 256: ImageWidth = Item.IntValue; break;
    case 257: ImageLength = Item.IntValue; break;
    case 270: ImageDescription = Item.Text; break;
    case 271: Make = Item.Text; break;
    case 272: Model = Item.Text; break;
    case 274: Orientation = Item.IntValue; break;
    case 282: XResolution = Item.FloatValue; break;
    case 283: YResolution = Item.FloatValue; break;
    case 296: ResolutionUnit = Item.IntValue; break;
    case 305: Software = Item.Text; break;
    case 306: DateTime = Item.Text; break;
    case 315: Artist = Item.Text; break;
    case 33432: Copyright = Item.Text; break;
    default: break;
    }
}

} // namespace zarnic
