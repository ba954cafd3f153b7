/*
 * Reads the EBML element tree of a Matroska file with a bounded recursive walk and fills the base
 * class's media fields from the elements it recognises. ReadFile and ReadSource open the bytes,
 * and checkStart picks the offset of the first element. parse then resets the walk state, runs
 * walk over the whole file, and derives duration and bit rate afterwards. walk shares its budget,
 * the current tag target type and the tag name across all recursion levels, so a TagString is
 * paired with the last TagName and TargetTypeValue read before it. The free Ebml helpers decode
 * single headers and values for walk and for the scan of unknown-size clusters.
 */
#include "fileinfo/QRLMediaInfoMatroska.h"

#include "fileinfo/ByteSource.h"

#include <bit>
#include <cstring>
#include <new>

namespace zarnic {

namespace {

// Length of an ID from its first byte is its leading zero bits plus one, so 0x1A (00011010) gives
// 4. A zero byte gives 9, which is longer than any ID that keeps a nonzero Id.
int leadingLength(uint8_t First)
{
    return First == 0 ? 9 : std::countl_zero(First) + 1;
}

// These IDs end the scan of a cluster of unknown size, because none of them is taken to appear
// inside a cluster.
bool isTopLevelId(uint32_t Id)
{
    switch (Id) {
    case ebmlid::IdCluster:
    case ebmlid::IdCues:
    case ebmlid::IdTags:
    case ebmlid::IdInfo:
    case ebmlid::IdTracks:
    case ebmlid::IdSeekHead:
    case ebmlid::IdChapters:
    case ebmlid::IdAttachments:
    case ebmlid::IdSegment:
    case ebmlid::IdEBML:
        return true;
    default:
        return false;
    }
}

} // namespace

int ReadEbmlVint(std::string_view Bytes, size_t At, uint64_t &Value)
{
    Value = 0;
    if (At >= Bytes.size())
        return 0;
    const uint8_t first = uint8_t(Bytes[At]);
    const int length = first == 0 ? 8 : std::countl_zero(first) + 1;
    if (Bytes.size() - At < size_t(length))
        return 0;
    // A zero first byte is reported as 8 bytes long with value 0, so the caller still moves past
    // it.
    if (first == 0)
        return length;
    // The mask keeps the bits after the marker. For 0x81 (length 1), 0x81 & 0x7F = 1. For 0x40
    // 0x02 (length 2), the mask is 0x3F and the value is 0x0002.
    Value = uint64_t(first) & (0xFFu >> length);
    for (int i = 1; i < length; ++i)
        Value = Value << 8 | uint8_t(Bytes[At + size_t(i)]);
    return length;
}

bool ReadEbmlElementHeader(ByteSource &Stream, int64_t Position, TEbmlElement &Element)
{
    Element = TEbmlElement{};
    Element.Start = Position;
    // 17 bytes cover the longest ID plus an 8-byte size. Near the end of the data fewer bytes come
    // back, and the length checks below decide whether the header is usable.
    const std::string head = Stream.ReadAt(Position, 9 + 8);
    if (head.empty())
        return false;
    const int idLength = leadingLength(uint8_t(head[0]));
    // At least one size byte must follow the ID.
    if (head.size() < size_t(idLength) + 1)
        return false;
    uint64_t id = 0;
    for (int i = 0; i < idLength && i < 8; ++i)
        id = id << 8 | uint8_t(head[size_t(i)]);
    // IDs of more than 4 bytes, including the 9 from a zero first byte, get 0 and so fall to the
    // default branch of every switch.
    Element.Id = idLength <= 4 ? uint32_t(id) : 0;
    uint64_t size = 0;
    const int sizeLength = ReadEbmlVint(head, size_t(idLength), size);
    if (sizeLength == 0)
        return false;
    Element.Size = size;
    // Unknown means all value bits are set: 0xFF is 1 byte with value 0x7F = (1<<7)-1. A zero
    // first size byte never counts as unknown.
    Element.UnknownSize =
        head[size_t(idLength)] != 0 && size == (uint64_t(1) << (7 * sizeLength)) - 1;
    Element.DataStart = Position + idLength + sizeLength;
    // DataEnd may lie past the parent or the file; walk clamps it to its own End.
    Element.DataEnd = Element.DataStart + int64_t(size);
    return true;
}

uint64_t ReadEbmlUInt(ByteSource &Stream, const TEbmlElement &Element)
{
    if (Element.Size < 1 || Element.Size > 8)
        return 0;
    const std::string bytes = Stream.ReadExact(Element.DataStart, int64_t(Element.Size));
    uint64_t value = 0;
    for (char c : bytes)
        value = value << 8 | uint8_t(c);
    return value;
}

double ReadEbmlFloat(ByteSource &Stream, const TEbmlElement &Element)
{
    // The big-endian bits are copied into a float of the same width, then widened to double.
    if (Element.Size == 4) {
        const uint32_t bits = Stream.U32BE(Element.DataStart);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    if (Element.Size == 8) {
        const uint64_t bits = Stream.U64BE(Element.DataStart);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Any other size gives 0 without reading.
    return 0.0;
}

std::string ReadEbmlString(ByteSource &Stream, const TEbmlElement &Element)
{
    if (Element.Size > ebmlid::MaxStringSize)
        return {};
    return Stream.ReadExact(Element.DataStart, int64_t(Element.Size));
}

int64_t FindEbmlUnknownClusterEnd(ByteSource &Stream, const TEbmlElement &Cluster, int64_t Limit,
                                  int64_t &Budget)
{
    int64_t position = Cluster.DataStart;
    TEbmlElement child;
    // Steps over the cluster's children by their sizes. Each header read spends one unit of the
    // shared budget, so a long scan also shortens the rest of the walk.
    while (position < Limit && Budget-- > 0) {
        if (!ReadEbmlElementHeader(Stream, position, child) || isTopLevelId(child.Id))
            return std::min(position, Limit);
        // A child that itself has unknown size, or that does not move forward, leaves no way on,
        // so the cluster is taken to run to Limit.
        if (child.UnknownSize || child.DataEnd <= position)
            return Limit;
        position = child.DataEnd;
    }
    return std::min(position, Limit);
}

bool TMediaInfoMatroska::ReadFile(const std::string &AFileName)
{
    Clear();
    try {
        if (!OpenFile(AFileName))
            return false;
    } catch (const EByteSourceError &) {
        return false;
    }
    return parse();
}

bool TMediaInfoMatroska::ReadSource(std::unique_ptr<ByteSource> Source)
{
    Clear();
    if (!OpenSource(std::move(Source)))
        return false;
    try {
        checkStart();
    } catch (const EByteSourceError &) {
        return false;
    }
    return parse();
}

bool TMediaInfoMatroska::OpenFile(const std::string &AFileName)
{
    const bool result = TMediaInfoBaseClass::OpenFile(AFileName);
    if (Stream)
        checkStart();
    return result;
}

void TMediaInfoMatroska::checkStart()
{
    // Data that does not begin with the EBML ID is taken to have 4 leading bytes, and walk starts
    // after them.
    m_start = Stream->ReadAt(0, 4) == "\x1A\x45\xDF\xA3" ? 0 : 4;
}

bool TMediaInfoMatroska::parse()
{
    m_rawDuration = 0.0;
    m_timecodeScale = 0;
    m_targetTypeValue = 0;
    m_tagName.clear();
    m_clusterBytes = 0;
    // One budget covers the whole walk, including its recursion and the cluster scans.
    m_budget = ebmlid::MaxElements;
    try {
        walk(0, m_start, Stream->Size());
    } catch (const EByteSourceError &) {
        // A value past the end of the data: what was read so far stays.
    } catch (const std::bad_alloc &) {
    }
    UpdateContentKind();
    if (m_rawDuration > 0) {
        // With a TimecodeScale the raw duration counts ticks of that many nanoseconds, so scale
        // 1000000 and raw 60000.0 give 60 s. Without a scale the raw value is read as
        // milliseconds.
        DurationExact = m_timecodeScale > 0 ? double(m_timecodeScale) * m_rawDuration / 1e9
                                            : m_rawDuration / 1000.0;
        Duration = RoundEven32(DurationExact);
    }
    if (DurationExact > 0)
        Bitrate = RoundEven32(double(m_clusterBytes) * 8.0 / (DurationExact * 1000.0));
    return true;
}

void TMediaInfoMatroska::walk(int Level, int64_t Position, int64_t End)
{
    ByteSource &s = *Stream;
    const int64_t fileSize = s.Size();
    TEbmlElement e;
    // Each header read spends one unit of m_budget, which all levels share, so every level stops
    // once the budget runs out anywhere.
    while (m_budget-- > 0) {
        if (!ReadEbmlElementHeader(s, Position, e))
            return;
        int64_t dataEnd = e.DataEnd;
        // Only a segment or a cluster may leave its size open.
        if (e.UnknownSize && e.Id == ebmlid::IdSegment)
            dataEnd = End;
        else if (e.UnknownSize && e.Id == ebmlid::IdCluster)
            dataEnd = FindEbmlUnknownClusterEnd(s, e, End, m_budget);
        // Children are never read past the parent's end, even when the element claims more.
        const int64_t childEnd = std::min(dataEnd, End);
        // From MaxDepth on, master elements are not entered but are still stepped over.
        const bool descend = Level + 1 < ebmlid::MaxDepth;
        switch (e.Id) {
        case ebmlid::IdEBML:
        case ebmlid::IdSegment:
        case ebmlid::IdInfo:
        case ebmlid::IdTracks:
        case 0xAE:   // TrackEntry
        case 0xE0:   // Video
        case 0xE1:   // Audio
        case 0x63C0: // Targets
            if (descend)
                walk(Level + 1, e.DataStart, childEnd);
            break;
        case 0x2AD7B1: // TimecodeScale
            // Values are cut to 32 bits. A later element with the same ID overwrites an earlier
            // one, so with several tracks the last track's values remain.
            m_timecodeScale = int32_t(uint32_t(ReadEbmlUInt(s, e)));
            break;
        case 0x4489: // Duration
            m_rawDuration = ReadEbmlFloat(s, e);
            break;
        case 0x83: // TrackType
            switch (ReadEbmlUInt(s, e)) {
            case 1:
                HasVideo = true;
                break;
            case 2:
                HasAudio = true;
                break;
            default:
                break;
            }
            break;
        case 0xB0: // PixelWidth
            Width = int32_t(uint32_t(ReadEbmlUInt(s, e)));
            break;
        case 0xBA: // PixelHeight
            Height = int32_t(uint32_t(ReadEbmlUInt(s, e)));
            break;
        case 0xB5: // SamplingFrequency
            AudioSampleRate = RoundEven32(ReadEbmlFloat(s, e));
            break;
        case 0x9F: // Channels
            AudioChannels = AudioChannelsFromCount(int32_t(uint32_t(ReadEbmlUInt(s, e))));
            break;
        case ebmlid::IdCluster:
            // Each cluster adds its data size less 10 bytes; for an unknown-size cluster, dataEnd
            // is the end found by the scan.
            m_clusterBytes += (dataEnd - e.DataStart) - 10;
            break;
        case ebmlid::IdTags:
            // Tags are skipped entirely when ReadMetaData is false.
            if (ReadMetaData && descend)
                walk(Level + 1, e.DataStart, childEnd);
            break;
        case 0x7373: // Tag
            // Reset for each Tag, so a Tag without Targets does not inherit the previous Tag's
            // target type.
            m_targetTypeValue = 0;
            if (descend)
                walk(Level + 1, e.DataStart, childEnd);
            break;
        case 0x68CA: // TargetTypeValue
            m_targetTypeValue = int32_t(uint32_t(ReadEbmlUInt(s, e)));
            break;
        case 0x67C8: // SimpleTag
            // Reset for each SimpleTag, so a TagString is never paired with another SimpleTag's
            // name.
            m_tagName.clear();
            if (descend)
                walk(Level + 1, e.DataStart, childEnd);
            break;
        case 0x45A3: // TagName
            m_tagName = ReadEbmlString(s, e);
            break;
        case 0x4487: // TagString
            assignSimpleTag(m_targetTypeValue, m_tagName, ReadEbmlString(s, e));
            break;
        default:
            break;
        }
        // An element that claims more than its parent holds ends this level.
        if (dataEnd > End || fileSize < dataEnd + 4 || dataEnd <= Position)
            return;
        Position = dataEnd;
        // The level ends when fewer than 9 bytes of the file remain, or when the parent's end is
        // reached.
        if (Position + 8 >= fileSize || Position >= End)
            return;
    }
}

void TMediaInfoMatroska::assignSimpleTag(int32_t TargetTypeValue, const std::string &TagName,
                                         const std::string &TagString)
{
    if (TagName == "TITLE") {
        // 30 and 50 are the Matroska target levels for a track and an album. TITLE and PART_NUMBER
        // at any other level are dropped.
        if (TargetTypeValue == 30)
            Title = TagString;
        else if (TargetTypeValue == 50)
            Album = TagString;
    } else if (TagName == "PART_NUMBER") {
        if (TargetTypeValue == 30)
            Track = TagString;
        else if (TargetTypeValue == 50)
            DiscNumber = TagString;
    } else if (TagName == "GENRE") {
        // The remaining names are taken at any target level, and a later value replaces an earlier
        // one.
        Genre = TagString;
    } else if (TagName == "DATE_RECORDED") {
        Year = TagString;
    } else if (TagName == "COMMENT") {
        Comment = TagString;
    } else if (TagName == "ARTIST") {
        Artist = TagString;
    }
}

} // namespace zarnic
