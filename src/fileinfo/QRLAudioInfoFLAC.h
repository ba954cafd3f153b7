#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

class ByteSource;
class TOGGStream;

// One Vorbis comment item: its upper-cased name and its value as UTF-8 bytes.
struct TVorbisComment
{
    std::string Name;
    int32_t Kind = 0; // 0 none, 1 text
    std::string Data;
    int32_t Index = 0;
};

// A metadata block kept whole.
struct TMetaData
{
    std::string BlockHeader;
    std::string Data;
    int32_t BlockType = 0;
};

// Reading codes of TFlacTag.
enum : int32_t {
    flacOk = 0,
    flacOnlyStreamInfo = 1,
    flacNoFile = 4,
    flacOggVersion = 7,
    flacNotFlac = 8,
    flacNotSet = 65535,
};

// FLAC, native or in Ogg: stream information, the Vorbis comments and the other metadata
// blocks.
class TFlacTag
{
public:
    void Clear();
    // True when the reading code is 0. Read errors other than a short file raise
    // EByteSourceError.
    bool ReadFromFile(const std::string &FileName);
    // The reading code. Without ReadContents the comment items are passed over.
    int32_t ReadFromStream(ByteSource &Stream, bool ReadContents = true);

    bool IsValid() const;
    double GetDuration() const;
    TAudioInfoChannels GetChannels() const;
    std::string GetValue(std::string_view Name) const;

    std::string Header;    // 42 bytes, native
    std::string OggHeader; // 51 bytes, Ogg
    int32_t PaddingIndex = 0;
    bool PaddingIsLast = false;
    bool ExtraPadding = false;
    int32_t VorbisIndex = 0;
    int32_t PaddingSize = 0;
    int64_t VorbisPosition = 0;
    int64_t AudioStart = 0;
    int64_t AudioSize = 0;
    int32_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t BitsPerSample = 0;
    int32_t BitRate = 0;
    int64_t FileSize = 0;
    int64_t Samples = 0;
    int64_t VorbisSize = 0;
    int32_t MetaSize = 0;
    bool HasComments = false;
    std::string Album, Artist, Comment, Genre, Title, Year, Track, DiscNumber;
    std::vector<TVorbisComment> Comments;
    std::string Vendor;
    bool LastBlockFound = false;
    std::vector<TMetaData> MetaBlocks;
    int32_t Container = 0; // 1 native, 2 Ogg

private:
    class BlockReader;
    void clearStreamValues();
    void decodeStreamInfo(std::string_view Info);
    int32_t walkBlocks(BlockReader &Reader, bool ReadContents);
    void readComments(BlockReader &Reader, bool ReadContents);
};

} // namespace zarnic
