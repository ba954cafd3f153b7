#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zarnic {

class ByteSource;

// Result fields and the open file shared by the media readers.
class TMediaInfoBaseClass
{
public:
    TMediaInfoBaseClass();
    virtual ~TMediaInfoBaseClass();
    TMediaInfoBaseClass(const TMediaInfoBaseClass &) = delete;
    TMediaInfoBaseClass &operator=(const TMediaInfoBaseClass &) = delete;

    void Clear();
    // False when the file is missing, cannot be opened or is shorter than 24 bytes.
    virtual bool OpenFile(const std::string &AFileName);
    // Takes the bytes in place of a file; false when they are shorter than 24 bytes.
    bool OpenSource(std::unique_ptr<ByteSource> Source);
    void UpdateContentKind();

    std::unique_ptr<ByteSource> Stream;
    std::string FileName;
    bool Opened = false;
    int32_t ContentKind = 3; // 0 video, 1 audio only, 3 none
    bool HasAudio = false;
    bool HasVideo = false;
    int32_t Duration = 0;
    double DurationExact = 0.0;
    int32_t Width = 0;
    int32_t Height = 0;
    double VideoFramesPerSecond = 0.0;
    TAudioInfoChannels AudioChannels = aicUnknown;
    int32_t AudioSampleRate = 0;
    int32_t ImageCount = 0;
    int32_t Bitrate = 0;
    int32_t ColorDepth = 0;
    bool ReadMetaData = true;
    std::string Artist, Title, Album, Track, Year, Genre, DiscNumber, Comment;
    int32_t Tag = 0;
};

} // namespace zarnic
