#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zarnic {

class ByteSource;

// Reads files of the ISO base media family (MP4, M4A, MOV, 3GP, HEIF, AVIF, CR3): the file is
// classified by the major brand of its first box, then a fixed set of box paths is walked.
// No exception leaves ReadFile or ReadSource.
class TMediaInfoMP4 final
{
public:
    TMediaInfoMP4();
    ~TMediaInfoMP4();
    TMediaInfoMP4(const TMediaInfoMP4 &) = delete;
    TMediaInfoMP4 &operator=(const TMediaInfoMP4 &) = delete;
    TMediaInfoMP4(TMediaInfoMP4 &&) noexcept;
    TMediaInfoMP4 &operator=(TMediaInfoMP4 &&) noexcept;

    void Clear();
    bool ReadFile(const std::string &FileName);
    // The same on bytes already open; the object keeps the source until Clear.
    bool ReadSource(std::unique_ptr<ByteSource> Source);
    bool OpenFile(const std::string &FileName);
    bool ParseFile();

    bool Opened = false;
    // 0 video, 1 audio, 2 image, 3 none.
    int32_t ContentKind = 3;
    std::string MajorBrand;
    int32_t Duration = 0;
    double DurationExact = 0.0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool SwapWidthHeight = false;
    uint32_t VideoSampleCount = 0;
    double VideoFramesPerSecond = 0.0;
    TAudioInfoChannels AudioChannels = aicUnknown;
    int32_t AudioSampleRate = 0;
    int32_t ImageCount = 0;
    int32_t Bitrate = 0;
    int32_t ColorDepth = 0;
    int32_t ResolutionX = 0;
    int32_t ResolutionY = 0;
    uint64_t MediaDataSize = 0;
    // Kind of the track being read: 0 video, 1 audio, 3 unknown.
    int32_t TrackKind = 3;
    bool ReadMetaData = true;
    std::string Artist;
    std::string Title;
    std::string Album;
    std::string Track;
    std::string Year;
    std::string Genre;
    std::string DiscNumber;
    std::string Comment;
    int32_t Tag = 0;

private:
    bool openSource();
    void walkBoxes(int Depth, const std::string &ParentPath, int64_t Start, int64_t End);
    void readMovieHeader(int64_t At);
    void readTrackHeader(int64_t At);
    void readMediaHeader(int64_t At);
    void readSampleDescription(int64_t At);
    void readSampleSizes(int64_t At);
    void readImageExtents(int64_t At);
    void readPixelInformation(int64_t At);
    void readMetadataItems(int64_t At);
    void readItem(int64_t At, const std::string &Name, uint32_t Indicator, int64_t Payload);

    std::unique_ptr<ByteSource> m_stream;
    int64_t m_boxCount = 0;
    // The time scale of the current track's media header.
    uint32_t m_trackTimeScale = 0;
};

// The ID3v1 genre of an "gnre" item: 1..80 name the first 80 genres, other numbers none.
std::string GenreIndexToText(int32_t N);

} // namespace zarnic
