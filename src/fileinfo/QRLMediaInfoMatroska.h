#pragma once

#include "fileinfo/QRLMediaInfoBaseClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

// One EBML element header. Id is the big-endian number of the ID bytes with their length
// marker; IDs longer than 4 bytes get 0, which matches nothing.
struct TEbmlElement
{
    int64_t Start = 0;
    int64_t DataStart = 0;
    int64_t DataEnd = 0;
    uint64_t Size = 0;
    uint32_t Id = 0;
    // All value bits of the size are 1, which the format reserves for "unknown".
    bool UnknownSize = false;
};

namespace ebmlid {
inline constexpr uint32_t IdEBML = 0x1A45DFA3;
inline constexpr uint32_t IdSegment = 0x18538067;
inline constexpr uint32_t IdSeekHead = 0x114D9B74;
inline constexpr uint32_t IdInfo = 0x1549A966;
inline constexpr uint32_t IdTracks = 0x1654AE6B;
inline constexpr uint32_t IdCluster = 0x1F43B675;
inline constexpr uint32_t IdCues = 0x1C53BB6B;
inline constexpr uint32_t IdTags = 0x1254C367;
inline constexpr uint32_t IdChapters = 0x1043A770;
inline constexpr uint32_t IdAttachments = 0x1941A469;
// Nesting below this depth and walks longer than this many elements are not followed.
inline constexpr int MaxDepth = 32;
inline constexpr int64_t MaxElements = 2000000;
// String values larger than this are not read.
inline constexpr uint64_t MaxStringSize = 1024 * 1024;
} // namespace ebmlid

// Variable-length number at At (its marker bit cleared; 8 bytes and 0 for a first byte 0);
// returns its length, 0 when its bytes are not all there.
int ReadEbmlVint(std::string_view Bytes, size_t At, uint64_t &Value);
// Header of the element at Position; false when its ID or size bytes are not all there.
bool ReadEbmlElementHeader(ByteSource &Stream, int64_t Position, TEbmlElement &Element);
// Unsigned value of 1 to 8 data bytes, else 0.
uint64_t ReadEbmlUInt(ByteSource &Stream, const TEbmlElement &Element);
// Big-endian single of 4 or double of 8 data bytes, else 0.
double ReadEbmlFloat(ByteSource &Stream, const TEbmlElement &Element);
// The data bytes as stored; empty when larger than ebmlid::MaxStringSize.
std::string ReadEbmlString(ByteSource &Stream, const TEbmlElement &Element);
// End of a cluster of unknown size: the start of the first following element that can only
// stand at the segment's top level, or Limit. Budget counts the headers read.
int64_t FindEbmlUnknownClusterEnd(ByteSource &Stream, const TEbmlElement &Cluster, int64_t Limit,
                                  int64_t &Budget);

// Reads a Matroska, WebM or MKA file: duration, frame size, audio format, an estimated bit
// rate and the simple tags. No exception leaves ReadFile or ReadSource.
class TMediaInfoMatroska final : public TMediaInfoBaseClass
{
public:
    TMediaInfoMatroska() = default;
    ~TMediaInfoMatroska() override = default;

    bool ReadFile(const std::string &AFileName);
    bool ReadSource(std::unique_ptr<ByteSource> Source);
    bool OpenFile(const std::string &AFileName) override;

private:
    bool parse();
    void walk(int Level, int64_t Position, int64_t End);
    void assignSimpleTag(int32_t TargetTypeValue, const std::string &TagName,
                         const std::string &TagString);
    void checkStart();

    int64_t m_start = 0;
    double m_rawDuration = 0.0;
    int32_t m_timecodeScale = 0;
    int32_t m_targetTypeValue = 0;
    std::string m_tagName;
    int64_t m_clusterBytes = 0;
    int64_t m_budget = 0;
};

} // namespace zarnic
