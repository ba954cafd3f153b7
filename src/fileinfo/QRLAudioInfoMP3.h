/*
 * Declares the readers for MP3 metadata and stream facts: a 128-byte ID3v1 tag, an ID3v2 tag whose
 * frames keep their raw header and data bytes, and the first MPEG audio frame with the stream
 * figures taken from it. The tag and stream readers take a ByteSource and return one of the shared
 * int32_t result codes, with id3Ok being zero. The free functions decode one frame header from a
 * byte view at an offset, compute a frame length from its figures, read Xing information for a
 * decoded header, check frame IDs and resolve genre text.
 */
#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// It is only used by reference here, so a forward declaration suffices.
class ByteSource;

using TBuffer = std::string;

// Names of the ID3v1 genre numbers 0 to 125.
extern const std::array<const char *, 126> ID3Genres;

// Result codes of the tag and frame readers.
enum : int32_t {
    // Zero means success, and every other value names why a reader stopped.
    id3Ok = 0,
    id3ReadError = 6,
    id3NoTag = 9,
    id3UnsupportedVersion = 10,
    id3OtherError = 11,
    mpegNoFrame = 12,
};

// The 128-byte tag at the end of a file.
class TID3v1Tag
{
public:
    // The constructor runs Clear, so a new tag and a cleared one start alike.
    TID3v1Tag() { Clear(); }
    void Clear();
    int32_t ReadFromStream(ByteSource &Stream);
    std::string GetGenreText() const;
    std::string GetTrackText() const;

    std::string Title, Artist, Album, Comment;
    uint8_t Track = 0;
    std::string Year;
    uint8_t Genre = 0;
    bool Exists = false;
    bool IsVersion11 = false;
};

struct TID3v2Frame
{
    std::string ID;
    int32_t Size = 0;
    TBuffer Header;
    TBuffer Data;
};

// The tag at the start of a file, its frames kept as stored.
class TID3v2Tag
{
public:
    TID3v2Tag() { Clear(); }
    void Clear();
    int32_t ReadFromStream(ByteSource &Stream);

    // Each of these getters hands a fixed index to GetFrameText. Genre and comment have their own
    // methods, and commentText returns either a comment's text or its description, depending on
    // WantDescription.
    std::string GetArtist() const { return GetFrameText(0); }
    std::string GetTitle() const { return GetFrameText(1); }
    std::string GetAlbum() const { return GetFrameText(2); }
    std::string GetYear() const { return GetFrameText(3); }
    std::string GetGenre() const;
    std::string GetComment() const;
    std::string GetTrack() const { return GetFrameText(6); }
    std::string GetDiscNumber() const { return GetFrameText(22); }

    std::string FrameID(int32_t Index) const;
    int32_t FindFrame(int32_t Index) const;
    int32_t FindComment(int32_t Index, std::string_view Language, std::string_view Description) const;
    static std::string DecodeText(const TBuffer &Data, int64_t Offset, int32_t Encoding, int64_t Count);
    std::string GetFrameText(int32_t Index) const;

    bool Exists = false;
    uint8_t VersionMajor = 3;
    uint8_t VersionRevision = 0;
    bool Unsynchronisation = false;
    bool ExtendedHeader = false;
    bool Experimental = false;
    bool HasFooter = false;
    int32_t PaddingSize = 0;
    int32_t Size = 0;
    bool PaddingFound = false;
    std::vector<TID3v2Frame> Frames;

private:
    // readHeader takes Position by reference and so can move it, while readFrames gets its own
    // copy.
    int32_t readHeader(ByteSource &Stream, int64_t &Position);
    int32_t readFrames(ByteSource &Stream, int64_t Position);
    std::string commentText(const TID3v2Frame &Frame, bool WantDescription) const;
};

// Filled by DecodeFrameHeader from the bytes at an offset; Valid tells whether those bytes were
// accepted as a header.
struct TMpegFrameHeader
{
    uint8_t MpegVersion = 0;
    uint8_t Layer = 0;
    bool Protected = false;
    int32_t BitRate = 0;
    int32_t SampleRate = 0;
    uint8_t MpegChannelMode = 0;
    uint8_t ModeExtension = 0;
    bool RightsFlag = false;
    bool IsOriginalMedia = false;
    uint8_t Emphasis = 0;
    bool Padding = false;
    uint16_t FrameLength = 0;
    bool Valid = false;
};

// The result of ReadXingHeader: Found tells whether the header was there, and Frames and
// FirstFrameLength are its figures.
struct TXingInfo
{
    int32_t Frames = 0;
    int32_t FirstFrameLength = 0;
    bool Found = false;
};

// The first audio frame from a position on, and what it tells of the whole stream.
class TMpegInfo
{
public:
    // 0, or 12 when no frame is accepted. The search starts at Position.
    int32_t ReadFromStream(ByteSource &Stream, int64_t Position);
    TAudioInfoChannels GetChannels() const;

    int64_t FileLength = 0;
    int32_t Version = 0;
    int32_t Layer = 0;
    bool Protected = false;
    uint16_t BitRate = 0;
    int32_t SampleRate = 0;
    uint8_t ChannelMode = 0;
    uint8_t ModeExtension = 0;
    uint8_t RightsFlag = 0;
    uint8_t IsOriginalMedia = 0;
    uint8_t Emphasis = 0;
    int32_t Frames = 0;
    double Duration = 0.0;
    bool IsVBR = false;
    bool Valid = false;
    // Starts at -1, a value that no real file position takes.
    int64_t FirstFramePosition = -1;
};

TMpegFrameHeader DecodeFrameHeader(std::string_view Buffer, int64_t Offset);
int32_t MpegFrameLength(int32_t Version, int32_t Layer, bool Padding, int32_t SampleRate, int32_t BitRate);
TXingInfo ReadXingHeader(const TMpegFrameHeader &Header, int64_t Offset, std::string_view Buffer);
bool IsValidFrameID(std::string_view Text);
std::string ResolveGenre(std::string_view Text);

} // namespace zarnic
