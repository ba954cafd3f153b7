#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {

class ByteSource;

inline constexpr int64_t OggPageHeaderMax = 282;

// The fixed part and lacing values of one Ogg page.
struct TOggPageHeader
{
    std::string Bytes;
    int64_t Granule() const;
    int32_t Segments() const;
    int64_t HeaderSize() const { return 27 + Segments(); }
    int64_t BodySize() const;
};

int64_t OggPageHeaderSize(const TOggPageHeader &Header);
int64_t OggPageBodySize(const TOggPageHeader &Header);
int64_t OggPageSize(const TOggPageHeader &Header);

// Reads Ogg pages one after another from a position in the source.
class TOGGStream final
{
public:
    // Peeks the header of the page at Position without moving past it.
    TOGGStream(ByteSource &Stream, int64_t Position);

    // Appends the body of the page at the position to Dest and moves past the page; false
    // (position unchanged) when the page cannot be read whole.
    bool ReadPage(std::string &Dest);
    // Like ReadPage, but only a page that starts with "OggS" is taken, and Dest (when given)
    // receives the whole page.
    bool ReadNextPage(TOggPageHeader &PageHeader, std::string *Dest);

    ByteSource &Stream;
    int64_t Position = 0;
    int64_t PageCount = 0;
    TOggPageHeader Header;
};

// One Vorbis comment item: its upper-cased name and its value bytes.
struct TVorbisTagFrame
{
    std::string Name;
    int32_t Format = 0; // 1 text, 2 picture
    std::string Data;
    int32_t Index = 0;

    std::string GetText() const;
};

// Reads Ogg Vorbis, Opus, Speex and Theora: the codec from the first pages, its
// identification header, the comment packet, duration, bit rate and picture size.
// No exception leaves ReadFile or ReadFromStream.
class TMediaInfoOGG final
{
public:
    enum Kind : int32_t { kindNone, kindVorbis, kindOpus, kindTheora, kindSpeex };

    TMediaInfoOGG() = default;

    void Clear();
    bool ReadFile(const std::string &AFileName);
    // 0 when the stream was recognised and read, 65535 otherwise.
    int32_t ReadFromStream(ByteSource &Stream);

    double GetDuration() const;
    int32_t GetSampleRate() const;
    TAudioInfoChannels GetChannelMode() const;
    int32_t GetVideoWidth() const;
    int32_t GetVideoHeight() const;
    double GetFrameRate() const;
    std::string GetFrameText(std::string_view Name) const;

    std::string Album;
    std::string Artist;
    std::string Comment;
    std::string Genre;
    std::string Title;
    std::string Date;
    std::string Track;
    std::string DiscNumber;
    std::string Vendor;
    std::string FileName;
    bool Valid = false;
    int32_t StreamKind = kindNone;
    std::vector<TVorbisTagFrame> Frames;
    // The identification packets as read, padded with zeros to their fixed sizes.
    std::string VorbisHeader;
    std::string OpusHeader;
    std::string SpeexHeader;
    std::string TheoraHeader;
    uint32_t CommentCount = 0;
    int64_t FileSize = 0;
    int64_t ID3v2Size = 0;
    int64_t AudioStart = 0;
    int64_t LastGranule = 0;
    double Duration = 0.0;
    int32_t BitRate = 0;

private:
    bool parseStream(ByteSource &Stream);
    void readComments(TOGGStream &Pages, std::string Packet, size_t Pos);
    void addCommentItem(std::string_view Item);
    int64_t getLastGranule(ByteSource &Stream) const;
};

// Size of an ID3v2 tag at the start (header included); 0 without one or when it would end
// past the data.
int64_t GetID3v2TagSize(ByteSource &Stream);
// Granule position of the last page near the end of the data; 0 when none is found.
int64_t OggLastGranule(ByteSource &Stream);

} // namespace zarnic
