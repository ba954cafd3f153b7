#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {

class ByteSource;

// Bytes of one value of a TIFF field type; 0 for a type the format does not define.
int64_t TiffTypeSize(uint16_t DataType);

struct TExifItem {
    int64_t EntryOffset = 0;
    uint16_t Tag = 0;
    uint16_t DataType = 0;
    uint32_t ComponentCount = 0;
    uint32_t ValueOrOffset = 0;
    // Count times type size, computed in 64 bits so that a huge count cannot wrap.
    int64_t ByteSize = 0;
    uint32_t DataOffset = 0;
    std::string Text;
    int32_t IntValue = 0;
    double FloatValue = 0.0;
    uint16_t DirectoryIndex = 0;
};
using TExifItemArray = std::vector<TExifItem>;

struct TDirectoryItem {
    int64_t Offset = 0;
    int32_t ByteSize = 0;
    uint16_t EntryCount = 0;
    uint32_t NextOffset = 0;
};
using TDirectoryArray = std::vector<TDirectoryItem>;

// Reads an "Exif" header, a TIFF header and the image file directories behind it from a byte
// source at a given offset, keeps every entry as an item and fills the well-known IFD0 tags.
// Raises only what the byte source raises.
class TExifReader final
{
public:
    TExifReader();

    void Clear();
    // True when at least one item and one directory were read; earlier items stay.
    bool ReadFromStream(ByteSource &Stream, int64_t Offset);
    void AddItem(uint16_t DirectoryIndex, uint16_t Tag, int64_t EntryOffset, uint16_t DataType,
                 uint32_t ComponentCount, uint32_t ValueOrOffset);
    void InterpretItems(ByteSource &Stream, int64_t Offset);

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    int32_t DirectoryCount() const { return static_cast<int32_t>(Directories.size()); }
    // "dpc" for centimetres, "dpi" for every other unit code.
    std::string ResolutionUnitAsString() const;
    TResolutionUnit ResolutionUnitAsTResolutionUnit() const;

    TExifItemArray Items;
    TDirectoryArray Directories;
    std::string ImageDescription;
    int32_t ImageWidth = 0;
    int32_t ImageLength = 0;
    int32_t Orientation = 0;
    std::string Make;
    std::string Model;
    double XResolution = 0.0;
    double YResolution = 0.0;
    int32_t ResolutionUnit = 0;
    std::string DateTime;
    std::string Software;
    std::string Copyright;
    std::string Artist;
    bool SkipExifHeader = false;
    bool SkipTiffHeader = false;
    bool SwapBytes = false;
    bool DataValueOffsetsRelativeToIFD = true;
    bool ReadOnlyFirstIFD = true;

private:
    void interpretItem(ByteSource &Stream, int64_t Offset, TExifItem &Item);
    void applyTag(const TExifItem &Item);
};

} // namespace zarnic
