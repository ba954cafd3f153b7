#pragma once

#include "fileinfo/QRLAudioInfoConsts.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zarnic {

class ByteSource;

// Reads RealMedia files (RA, RM, RMVB): duration and bit rate, the RealAudio format, the
// RealVideo frame size and rate, and the content texts. No exception leaves ReadFile or
// ReadSource.
class TMediaInfoRM final
{
public:
    TMediaInfoRM();
    ~TMediaInfoRM();
    TMediaInfoRM(const TMediaInfoRM &) = delete;
    TMediaInfoRM &operator=(const TMediaInfoRM &) = delete;

    void Clear();
    bool ReadFile(const std::string &FileName);
    bool ReadSource(std::unique_ptr<ByteSource> Source);

    int32_t Duration = 0;
    double DurationExact = 0.0;
    TAudioInfoChannels AudioChannels = aicUnknown;
    int32_t AudioSampleRate = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    double VideoFramesPerSecond = 0.0;
    int32_t Bitrate = 0;
    bool ReadMetaData = true;
    std::string Artist, Title, Album, Year, Genre, Track, DiscNumber, Comment, Copyright;
    int32_t Tag = 0;

private:
    bool open(std::unique_ptr<ByteSource> Source);
    void readChunks();
    void readPROP(int64_t Chunk);
    void readMDPR(int64_t Chunk, int64_t ChunkEnd);
    void readCONT(int64_t Chunk, int64_t ChunkEnd);
    void readRealAudioHeader(int64_t Position);
    void readRealVideoHeader(int64_t Position);

    std::unique_ptr<ByteSource> m_stream;
    bool m_headerFound = false;
};

} // namespace zarnic
